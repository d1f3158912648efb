#include "dialogs/form9_deleting_old_events.h"

namespace kelmo {

TForm9::TForm9(const MainWindowContext& context, QWidget* parent)
    : DialogForm("Form9", "Deleting Old Events", parent), context_(context) {
}

} // namespace kelmo
