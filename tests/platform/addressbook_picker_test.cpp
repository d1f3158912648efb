/*
 * Drives the recipient picker as a user would, by selecting rows, clicking its buttons and running
 * it as a modal dialog, then reads the lists for To, Cc and Bcc back as recipients. A recipient is
 * a kind with an id or a typed address, so the last test resolves such pairs against the same book
 * into plain mail addresses. Each test gets a new book and picker from the fixture.
 */
#include "platform/addressbook/address_book_picker.h"
#include "platform/app/scripted_ask_service.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

using Field = AddressBookPicker::Field;
using Kind = Recipient::Kind;

// The order of the cards is the order of the rows, so tests select Anna as 0, Bert as 1, Carl as 2
// and the group as 3. Carl has no address, and the group holds him next to Bert and an outside
// address.
const QByteArray kBook = "BEGIN:VCARD\r\nUID:a\r\nFN:Anna\r\nEMAIL:anna@x.org\r\nEND:VCARD\r\n"
                         "BEGIN:VCARD\r\nUID:b\r\nFN:Bert\r\nEMAIL:bert@x.org\r\nEND:VCARD\r\n"
                         "BEGIN:VCARD\r\nUID:c\r\nFN:Carl\r\nEND:VCARD\r\n"
                         "BEGIN:VCARD\r\nKIND:group\r\nUID:g\r\nFN:Team\r\n"
                         "MEMBER:urn:uuid:b\r\nMEMBER:urn:uuid:c\r\nMEMBER:mailto:ext@y.org\r\n"
                         "END:VCARD\r\n";

class AddressbookPicker : public testing::Test {
protected:
    // Replaces the selection instead of adding to it. The rows must exist, because item() returns
    // null beyond the end of the list.
    void select(std::initializer_list<int> rows) {
        picker.bookList()->clearSelection();
        for (const int row : rows)
            picker.bookList()->item(row)->setSelected(true);
    }

    // Must stay above the picker, since members are built in the order of their declaration and
    // the picker is built from the book.
    AddressBook book = AddressBook::fromVCards(kBook);
    AddressBookPicker picker{book};
};

TEST_F(AddressbookPicker, ShowsTheBooksContactsAndGroups) {
    QStringList shown;
    for (int row = 0; row < picker.bookList()->count(); ++row)
        shown.append(picker.bookList()->item(row)->text());
    EXPECT_EQ(shown,
              QStringList({"Anna <anna@x.org>", "Bert <bert@x.org>", "Carl", "Team (group)"}));
    EXPECT_EQ(picker.windowTitle(), "Select Recipients");
}

TEST_F(AddressbookPicker, EntriesGoToTheChosenListOnceAndLeaveTheFocusedOne) {
    picker.setRecipients(Field::To, {{Kind::Contact, "a"}, {Kind::Address, "typed@z.org"}});
    select({1, 3});
    picker.findChild<QPushButton*>("AddCc")->click();
    // Both entries are still selected and already in Cc, so this second click must add nothing.
    picker.findChild<QPushButton*>("AddCc")->click();
    EXPECT_EQ(picker.recipients(Field::Cc),
              QList<Recipient>({{Kind::Contact, "b"}, {Kind::Group, "g"}}));
    EXPECT_EQ(picker.focusedField(), Field::Cc);

    // A double click adds to the list in focus.
    picker.setFocusedField(Field::Bcc);
    select({2});
    emit picker.bookList()->itemDoubleClicked(picker.bookList()->item(2));
    EXPECT_EQ(picker.recipients(Field::Bcc), QList<Recipient>({{Kind::Contact, "c"}}));

    picker.setFocusedField(Field::To);
    picker.list(Field::To)->item(0)->setSelected(true);
    picker.findChild<QPushButton*>("Remove")->click();
    EXPECT_EQ(picker.recipients(Field::To), QList<Recipient>({{Kind::Address, "typed@z.org"}}));
    EXPECT_EQ(picker.list(Field::To)->item(0)->text(), "typed@z.org");
}

TEST_F(AddressbookPicker, RunsThroughTheAskServiceAndKeepsItsListsAfterwards) {
    ScriptedAskService ask;
    ask.closeModal(QDialog::Accepted);
    picker.setRecipients(Field::Bcc, {{Kind::Group, "g"}});
    EXPECT_EQ(AskService::current().runModal(picker), QDialog::Accepted);
    EXPECT_EQ(ask.modalWindows(), QStringList({"Select Recipients"}));
    EXPECT_EQ(picker.recipients(Field::Bcc), QList<Recipient>({{Kind::Group, "g"}}));
}

TEST_F(AddressbookPicker, RecipientsStandForTheirNonEmptyAddresses) {
    const QList<Recipient> recipients{
        {Kind::Contact, "a"},       {Kind::Group, "g"},       {Kind::Contact, "c"},
        {Kind::Contact, "unknown"}, {Kind::Group, "unknown"}, {Kind::Address, "typed@z.org"},
        {Kind::Address, ""},
    };
    // Seven recipients give four addresses: the group adds Bert and the outside address but
    // nothing for Carl, while Carl himself, both unknown ids and the empty address drop out.
    EXPECT_EQ(recipientAddresses(book, recipients),
              QStringList({"anna@x.org", "bert@x.org", "ext@y.org", "typed@z.org"}));
}

} // namespace
} // namespace kelmo
