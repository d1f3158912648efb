#include "dialogs/form3_reminder_sound.h"

namespace kelmo {

TForm3::TForm3(const MainWindowContext& context, QWidget* parent)
    : DialogForm("Form3", "Reminder Sound Options ", parent), context_(context) {
}

} // namespace kelmo
