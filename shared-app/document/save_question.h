#pragma once
// The question both programs ask before unsaved changes would be lost: "Yes"
// saves, "No" goes on without saving, "Cancel" ends the command (SilentAbort).
#include <QString>

namespace kelmo {

// True when the answer is "Yes".
bool askToSaveChanges(const QString& question);

} // namespace kelmo
