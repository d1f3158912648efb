// The event editor's e-mail panel in both programs: what it loads and saves,
// which controls the reminder, the e-mail box, the server and a read-only
// calendar leave usable, the attachments per server and the picker.
#include "calendar-store/core/custom_fields.h"
#include "calendar-store/core/event.h"
#include "dialogs/event_editor_form.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/files/whole_file.h"
#include "tests/support/fake_window_context.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

std::string value(const TSchedulerEvent& event, const char* name) {
    return event.GetCustomFieldValueByName(name).ToString();
}

// Tests add an event to the store, open the editor on it, work the controls and read the custom
// fields back from the same event after Save().
class EventEditorMail : public testing::Test {
protected:
    // The fields are declared before a test creates its first event, because events are filled and
    // read by field name.
    EventEditorMail() { DeclareProgramCustomFields(store); }

    // Each pair is a field name and its text; boxes too are given as words such as "True". Fields
    // left out stay unset, which the tests use to see how the editor treats an event that never
    // had them.
    TSchedulerEvent* addEvent(std::initializer_list<std::pair<const char*, const char*>> values,
                              bool reminder = true) {
        TSchedulerEvent* event = store.createEvent();
        event->SetCaption("Meeting");
        event->SetStart(46000.375);
        event->SetFinish(46000.4);
        event->SetReminder(reminder);
        for (const auto& [name, text] : values)
            event->SetCustomFieldValueByName(name, Variant(text));
        // Posted only after the fields are set, so the editor opens on a finished event.
        event->Post();
        return event;
    }

    // Each call replaces the editor, so a reference from an earlier call is dead afterwards. The
    // address book path need not exist; only the picker test writes it. All editors share one
    // attachment record, which lets an approval from one Save() be seen by the next window.
    TMySchedulerEventEditorForm& open(TSchedulerEvent* event, bool readOnly = false) {
        editor = std::make_unique<TMySchedulerEventEditorForm>(
            window.context(), nullptr, record,
            std::filesystem::path(dir.filePath("book.vcf").toStdString()));
        TSchedulerEditorSettings settings;
        settings.readOnly = readOnly;
        editor->Init(event, settings);
        return *editor;
    }

    static QStringList shown(const QComboBox* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }

    test::FakeWindowContext window;
    // Bound to the calendar inside window, so window has to be declared above it. In the same way
    // the record below takes its path from dir, and the editor stands last to be destroyed before
    // all it uses.
    TSchedulerStorage& store = window.calendar;
    ScriptedAskService asked;
    QTemporaryDir dir;
    AttachmentRecord record{std::filesystem::path(dir.filePath("record").toStdString())};
    std::unique_ptr<TMySchedulerEventEditorForm> editor;
};

TEST_F(EventEditorMail, ANewEventSavesTheOwnServerAndNoAttachments) {
    TSchedulerEvent* event = addEvent({}, false);
    TMySchedulerEventEditorForm& form = open(event);
    EXPECT_FALSE(form.cbEmail->isChecked());
    // The event has no reminder, and without one the e-mail box cannot be used.
    EXPECT_FALSE(form.cbEmail->isEnabled());
    EXPECT_EQ(form.CmBoxServer->currentText(), "User's mail server");
    EXPECT_EQ(form.ComboBoxAttachments->count(), 0);
    EXPECT_EQ(form.EditSubject->maxLength(), 80);
    ASSERT_TRUE(form.Save());
    EXPECT_EQ(value(*event, "FThrough"), "User's mail server");
    EXPECT_EQ(value(*event, "FCBoxAttach"), "");
    EXPECT_TRUE(event->GetCustomFieldValueByName("FcbEmail").IsEmptyOrNull())
        << "a box never set keeps no value";

    // An event without a stored server gets the one of the running program, so the same steps now
    // save the manager's name.
    window.mailServer = "Manager's mail server";
    TSchedulerEvent* managers = addEvent({}, false);
    ASSERT_TRUE(open(managers).Save());
    EXPECT_EQ(value(*managers, "FThrough"), "Manager's mail server");
}

TEST_F(EventEditorMail, FieldsLoadAndSaveBackUnchanged) {
    TSchedulerEvent* event = addEvent({{"FcbEmail", "True"},
                                       {"FEditTo", "a@x.test,b@x.test"},
                                       {"FEditBcc", "c@x.test"},
                                       {"FCBoxAttach", "/tmp/one*/tmp/two*"},
                                       {"FEditSubject", "Due"},
                                       {"FMemoInfo", "<b>sent</b>\nyes"},
                                       {"FLblOwner", "Created by <i>WS07</i>"},
                                       {"FLblStatus", "y"},
                                       {"FThrough", "User's mail server"}});
    TMySchedulerEventEditorForm& form = open(event);
    EXPECT_TRUE(form.cbEmail->isChecked());
    // The star ends each path and does not merely separate two, so the last one adds no empty
    // third item.
    EXPECT_EQ(shown(form.ComboBoxAttachments), (QStringList{"/tmp/one", "/tmp/two"}));
    EXPECT_EQ(form.ComboBoxAttachments->currentText(), "/tmp/two")
        << "the last path after the server step";
    // As plain text, the tags in the stored owner line are shown as they stand and come back
    // unchanged on Save.
    EXPECT_EQ(form.LblOwner->textFormat(), Qt::PlainText);
    EXPECT_EQ(form.MemoInfo->toPlainText(), "<b>sent</b>\nyes");
    EXPECT_TRUE(form.ButtonAdd->isEnabled());
    ASSERT_TRUE(form.Save());
    // FEditCc was never set and reads back as empty text.
    for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"FcbEmail", "True"},
             {"FEditTo", "a@x.test,b@x.test"},
             {"FEditCc", ""},
             {"FCBoxAttach", "/tmp/one*/tmp/two*"},
             {"FMemoInfo", "<b>sent</b>\nyes"},
             {"FLblOwner", "Created by <i>WS07</i>"},
             {"FLblStatus", "y"}})
        EXPECT_EQ(value(*event, name), text) << name;
}

TEST_F(EventEditorMail, TheOtherProgramsAttachmentsShowReadOnlyAndStayItsOwn) {
    // The program here is the user's, while the event goes through the manager's server. The
    // stored paths therefore belong to the other program: they can be looked at but not edited.
    TSchedulerEvent* event = addEvent({{"FcbEmail", "True"},
                                       {"FCBoxAttach", "C:\\theirs.doc*"},
                                       {"FThrough", "Manager's mail server"}});
    TMySchedulerEventEditorForm& form = open(event);
    EXPECT_EQ(shown(form.ComboBoxAttachments), QStringList{"C:\\theirs.doc"});
    EXPECT_FALSE(form.ComboBoxAttachments->isEditable());
    EXPECT_TRUE(form.ComboBoxAttachments->isEnabled());
    EXPECT_FALSE(form.Image2->isHidden());
    EXPECT_FALSE(form.ButtonAdd->isEnabled());

    // The text is set by code, so the handler that follows a choice from the list is called by
    // hand.
    form.CmBoxServer->setCurrentText("User's mail server");
    form.CmBoxServerPropertiesCloseUp();
    EXPECT_EQ(form.ComboBoxAttachments->count(), 0);
    EXPECT_TRUE(form.ComboBoxAttachments->isEditable());
    EXPECT_TRUE(form.Image2->isHidden());
    EXPECT_EQ(form.cbVirtualManFiles, QStringList{"C:\\theirs.doc"}) << "the other list is kept";
    // Only the list of the chosen server is written. The manager's path is still in the form's
    // memory, but the saved field is empty.
    ASSERT_TRUE(form.Save());
    EXPECT_EQ(value(*event, "FCBoxAttach"), "");
    EXPECT_EQ(value(*event, "FThrough"), "User's mail server");
}

TEST_F(EventEditorMail, EnablingFollowsReminderEmailBoxAndReadOnlyCalendar) {
    // The first three members are the input, the rest the expected states. The e-mail box needs a
    // reminder and a writable calendar; the server, Add and Remove also need the box ticked; the
    // fields need only a writable calendar.
    struct Case {
        bool reminder;
        bool email;
        bool readOnly;
        bool emailBox;
        bool server;
        bool add;
        bool fields;
    };
    // The first row shows that a ticked e-mail box does not help without a reminder, while the
    // fields stay usable. The last row has all that the third has, but a read-only calendar turns
    // everything off.
    const std::vector<Case> cases{
        {false, true, false, false, false, false, true},
        {true, false, false, true, false, false, true},
        {true, true, false, true, true, true, true},
        {true, true, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The state comes from the context, set before the editor opens; the readOnly argument of
        // open() stays false throughout.
        window.readOnly = c.readOnly;
        TSchedulerEvent* event = addEvent({{"FcbEmail", c.email ? "True" : "False"}}, c.reminder);
        TMySchedulerEventEditorForm& form = open(event);
        // Names the case in a failure message: 110 is reminder on, e-mail on, calendar writable.
        const std::string name =
            std::to_string(c.reminder) + std::to_string(c.email) + std::to_string(c.readOnly);
        EXPECT_EQ(form.cbEmail->isEnabled(), c.emailBox) << name;
        EXPECT_EQ(form.CmBoxServer->isEnabled(), c.server) << name;
        EXPECT_EQ(form.ButtonAdd->isEnabled(), c.add) << name;
        EXPECT_EQ(form.ButtonRemove->isEnabled(), c.add) << name;
        EXPECT_EQ(form.EditTo->isEnabled(), c.fields) << name;
        EXPECT_EQ(form.ComboBoxAttachments->isEnabled(), c.fields) << name;
        EXPECT_EQ(form.TextLabel2->isEnabled(), c.server) << name;
    }
}

TEST_F(EventEditorMail, AddRecordsTheChosenFileForTheRecipientsAndRemoveEmptiesTheList) {
    TSchedulerEvent* event = addEvent({{"FcbEmail", "True"}, {"FEditTo", "a@x.test"}});
    TMySchedulerEventEditorForm& form = open(event);
    // A star in the name would end the path early when the field is read back, giving "/tmp/bad"
    // and "name", so such a file is not added.
    asked.chooseFile(QString("/tmp/bad*name"));
    form.ButtonAddClick();
    EXPECT_EQ(form.ComboBoxAttachments->count(), 0);
    asked.chooseFile(std::nullopt);
    form.ButtonAddClick();
    asked.chooseFile(QString("/tmp/report.pdf"));
    form.ButtonAddClick();
    EXPECT_EQ(form.ComboBoxAttachments->currentText(), "/tmp/report.pdf");
    EXPECT_FALSE(
        record.allows("/tmp/report.pdf", AttachmentRecord::recipientsKey("a@x.test", "", "")))
        << "only OK records it";
    ASSERT_TRUE(form.Save());
    EXPECT_EQ(value(*event, "FCBoxAttach"), "/tmp/report.pdf*");
    EXPECT_TRUE(
        record.allows("/tmp/report.pdf", AttachmentRecord::recipientsKey("a@x.test", "", "")));

    // Approved for the old recipients, the path follows them to new ones;
    // one typed into a calendar file elsewhere is never approved.
    event->SetCustomFieldValueByName("FCBoxAttach", Variant("/tmp/report.pdf*/etc/shadow*"));
    // From here on the first form no longer exists.
    TMySchedulerEventEditorForm& again = open(event);
    again.EditCc->setText("b@x.test");
    ASSERT_TRUE(again.Save());
    // An approval belongs to a path together with its To, Cc and Bcc addresses. Adding a Cc makes
    // another key, so Save() has to record the known path again under it.
    const QString key = AttachmentRecord::recipientsKey("a@x.test", "b@x.test", "");
    EXPECT_TRUE(record.allows("/tmp/report.pdf", key));
    EXPECT_FALSE(record.allows("/etc/shadow", key));

    TMySchedulerEventEditorForm& third = open(event);
    // The stored field holds two paths and one click removes one, so it takes two clicks to empty
    // the list.
    third.ButtonRemoveClick();
    third.ButtonRemoveClick();
    EXPECT_EQ(third.ComboBoxAttachments->count(), 0);
    EXPECT_EQ(third.ComboBoxAttachments->currentText(), "");
    ASSERT_TRUE(third.Save());
    EXPECT_EQ(value(*event, "FCBoxAttach"), "");
}

TEST_F(EventEditorMail, ThePickerKeepsUnknownAddressesAndCancelChangesNothing) {
    // Only one of the two addresses used below is in the book.
    writeFileAtomically(dir.filePath("book.vcf").toStdString(),
                        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:anna\r\nFN:Anna\r\n"
                        "EMAIL:anna@x.test\r\nEND:VCARD\r\n");
    TSchedulerEvent* event =
        addEvent({{"FcbEmail", "True"}, {"FEditTo", "anna@x.test, typed@y.test,"}});
    TMySchedulerEventEditorForm& form = open(event);
    // Scripted before the button, because the picker is modal and is answered while the click
    // handler runs.
    asked.closeModal(QDialog::Rejected);
    form.EditToPropertiesButtonClick();
    // Cancel leaves even the space and the trailing comma as typed.
    EXPECT_EQ(form.EditTo->text(), "anna@x.test, typed@y.test,");
    asked.closeModal(QDialog::Accepted);
    form.EditCcPropertiesButtonClick();
    EXPECT_EQ(asked.modalWindows().last(), "Select Recipients");
    // The picker was opened from the Cc field, yet OK rewrites To as well. The space and the last
    // comma are gone, and the address missing from the book is kept.
    EXPECT_EQ(form.EditTo->text(), "anna@x.test,typed@y.test");
    EXPECT_EQ(form.EditCc->text(), "");
}

TEST_F(EventEditorMail, TheManagersOwnEventsAreAlwaysMailedByTheManager) {
    window.mailServer = "Manager's mail server";
    // An event counts as the manager's own when its resource is the program's network name. The
    // stored server is then overruled and the choice locked.
    window.name = "BOSS";
    TSchedulerEvent* own = addEvent({{"FcbEmail", "True"}, {"FThrough", "User's mail server"}});
    own->SetResourceID(Variant("BOSS"));
    TMySchedulerEventEditorForm& form = open(own);
    EXPECT_EQ(form.CmBoxServer->currentText(), "Manager's mail server");
    EXPECT_FALSE(form.CmBoxServer->isEnabled());

    // Another person's event keeps its stored server and the choice stays open. Its attachments
    // are the user's, so this time it is the manager who may only look at them.
    TSchedulerEvent* users = addEvent({{"FcbEmail", "True"},
                                       {"FCBoxAttach", "/home/anna/a.txt*"},
                                       {"FThrough", "User's mail server"}});
    users->SetResourceID(Variant("Anna"));
    TMySchedulerEventEditorForm& other = open(users);
    EXPECT_TRUE(other.CmBoxServer->isEnabled());
    EXPECT_FALSE(other.ComboBoxAttachments->isEditable());
    EXPECT_FALSE(other.ButtonAdd->isEnabled());
    // Switching to the program's own server brings up its own list, empty but open to Add.
    other.CmBoxServer->setCurrentText("Manager's mail server");
    other.CmBoxServerPropertiesCloseUp();
    EXPECT_EQ(other.ComboBoxAttachments->count(), 0);
    EXPECT_TRUE(other.ButtonAdd->isEnabled());
}

} // namespace
} // namespace kelmo
