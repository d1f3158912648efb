#pragma once

#include <string>

namespace kelmo {

// Writes the bytes to a temporary file beside fileName, syncs it and renames
// it over fileName, so that a failure leaves the old file as it was. Raises
// "Cannot create file %s" when the file cannot be created or replaced and
// "Stream write error" when the bytes cannot be written.
void WriteFileReplacing(const std::string& fileName, const std::string& bytes);

// The whole file; "Cannot open file %s" when it cannot be opened.
std::string ReadWholeFile(const std::string& fileName);

} // namespace kelmo
