// Pictures of the Email Reminder Options window and the event editor with its
// e-mail panel, for people to look at. Runs only when KELMO_SCREENSHOT_DIR
// names a folder.
#include "calendar-store/core/custom_fields.h"
#include "calendar-store/core/event.h"
#include "dialogs/email_reminder_form.h"
#include "dialogs/event_editor_form.h"
#include "tests/support/fake_window_context.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

// Pending events run between show() and grab(), so the layout has settled before the picture is
// taken. The suffix of the name chooses the image format, here PNG, and an existing picture of the
// same name is overwritten.
void shoot(QWidget& window, const QString& name) {
    window.show();
    QApplication::processEvents();
    window.grab().save(QDir(qEnvironmentVariable("KELMO_SCREENSHOT_DIR")).filePath(name));
}

TEST(MailWindowsScreenshots, OptionsWindowAndEventEditor) {
    if (qEnvironmentVariableIsEmpty("KELMO_SCREENSHOT_DIR"))
        GTEST_SKIP() << "KELMO_SCREENSHOT_DIR names no folder";
    test::FakeWindowContext window;
    // The mail settings go into the fake window before the form is built on its context and
    // created() runs, so the picture is taken of a filled-in window.
    window.mailSettings = MailSettings{"Yes", "smtp.example.com", "587",    "office@example.com",
                                       "Yes", "office",           "secret", "Yes"};
    TEReminderForm options(window.context());
    options.created();
    shoot(options, "email_reminder_options.png");

    TSchedulerStorage& store = window.calendar;
    // The fields are declared before the event is made, because the loop below addresses them by
    // name.
    DeclareProgramCustomFields(store);
    TSchedulerEvent* event = store.createEvent();
    event->SetCaption("Quarterly review");
    // The whole part of a date-time is the day and the fraction is the time of day: 0.375 * 24 =
    // 9, so the event starts at 09:00, and 0.4375 * 24 = 10.5 ends it at 10:30.
    event->SetStart(46000.375);
    event->SetFinish(46000.4375);
    event->SetReminder(true);
    for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"FcbEmail", "True"},
             {"FEditTo", "anna@example.com,boris@example.com"},
             {"FEditSubject", "Quarterly review tomorrow"},
             {"FCBoxAttach", "/home/office/agenda.pdf*"},
             {"FMemoInfo", "14.05.2026 9:41:07\nThe email is successfully sent."},
             {"FLblOwner", "Created by WS07 on 14.05.2026 at 9:41:07"},
             {"FThrough", "User's mail server"}})
        event->SetCustomFieldValueByName(name, Variant(text));
    event->Post();
    // Declared before the editor and so destroyed after it: the paths handed to the editor stay
    // valid as long as it lives. The folder starts empty, so neither "r" nor "book.vcf" exists
    // when the editor is built.
    QTemporaryDir dir;
    TMySchedulerEventEditorForm editor(window.context(), nullptr,
                                       AttachmentRecord(dir.filePath("r").toStdString()),
                                       dir.filePath("book.vcf").toStdString());
    editor.Init(event, {});
    shoot(editor, "event_editor_email_panel.png");
}

} // namespace
} // namespace kelmo
