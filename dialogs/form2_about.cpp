#include "dialogs/form2_about.h"

namespace kelmo {

TForm2::TForm2(const MainWindowContext& context, QWidget* parent)
    : DialogForm("Form2", "About KelmoScheduler LAN", parent), context_(context) {
}

} // namespace kelmo
