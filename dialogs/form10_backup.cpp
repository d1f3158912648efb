#include "dialogs/form10_backup.h"

namespace kelmo {

TForm10::TForm10(const MainWindowContext& context, QWidget* parent)
    : DialogForm("Form10", "Backup", parent), context_(context) {
}

} // namespace kelmo
