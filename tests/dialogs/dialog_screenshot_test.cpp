// Pictures of the secondary windows, for people to look at. Runs only when
// KELMO_SCREENSHOT_DIR names a folder (under Xvfb, for example).
#include "dialogs/form3_reminder_sound.h"
#include "platform/widgets/arrow_spin_edit.h"
#include "platform/widgets/button_edit.h"
#include "tests/support/fake_window_context.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

TEST(DialogScreenshots, ReminderSoundOptions) {
    const QString folder = qEnvironmentVariable("KELMO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KELMO_SCREENSHOT_DIR not set";
    test::FakeWindowContext program;
    TForm3 form(program.context());
    form.ButtonEdit1->setText("/home/anna/KelmoScheduler/reminder.wav");
    form.SpinEdit1->setValue(3);
    form.show();
    QApplication::processEvents();
    ASSERT_TRUE(form.grab().save(QDir(folder).filePath("reminder_sound_options.png")));
}

} // namespace
} // namespace kelmo
