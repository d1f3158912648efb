/*
 * Feeds vCard text to the address book and checks which contacts, groups and addresses come out.
 * One shared sample covers the notations of several programs, and smaller texts built on the spot
 * cover missing files, broken input, quoted-printable line breaks and size. Lookups by id, by
 * address and by group all start from the lists the parser filled, so several tests compare
 * pointers into those lists and not just values.
 */
#include "platform/addressbook/address_book.h"
#include "platform/files/whole_file.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

// Cards as three address programs write them: folded lines, escapes, the
// old version's quoted-printable in another character set, groups of both
// newer kinds, a card inside a card.
const QByteArray kBook = "BEGIN:VCARD\r\n"
                         "VERSION:3.0\r\n"
                         "UID:urn:uuid:AAA-1\r\n"
                         "FN:Anna Smith\\, Sales\r\n"
                         "item1.EMAIL;TYPE=work:anna@\r\n"
                         " example.org\r\n"
                         "EMAIL;TYPE=home:anna@home.example\r\n"
                         "END:VCARD\r\n"
                         "BEGIN:VCARD\n"
                         "VERSION:2.1\n"
                         "UID:bbb-2\n"
                         "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCr=\n"
                         "gen;;Dr.;\n"
                         "EMAIL;INTERNET:juergen@example.org\n"
                         "AGENT:\n"
                         "BEGIN:VCARD\n"
                         "FN:Nested Agent\n"
                         "EMAIL:agent@example.org\n"
                         "END:VCARD\n"
                         "END:VCARD\n"
                         "BEGIN:VCARD\r\n"
                         "VERSION:4.0\r\n"
                         "UID:ccc-3\r\n"
                         "EMAIL:mailto:no.name@example.org\r\n"
                         "END:VCARD\r\n"
                         "BEGIN:VCARD\r\n"
                         "VERSION:4.0\r\n"
                         "FN:Without Address\r\n"
                         "END:VCARD\r\n"
                         "BEGIN:VCARD\r\n"
                         "VERSION:4.0\r\n"
                         "KIND:group\r\n"
                         "UID:urn:uuid:grp-1\r\n"
                         "FN:Team\r\n"
                         "MEMBER:urn:uuid:aaa-1\r\n"
                         "MEMBER:urn:uuid:missing\r\n"
                         "MEMBER:mailto:outside@example.org\r\n"
                         "MEMBER:urn:uuid:#2\r\n"
                         "MEMBER:bbb-2\r\n"
                         "END:VCARD\r\n"
                         "BEGIN:VCARD\r\n"
                         "VERSION:3.0\r\n"
                         "X-ADDRESSBOOKSERVER-KIND:group\r\n"
                         "FN:Apple Group\r\n"
                         "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:ccc-3\r\n"
                         "END:VCARD\r\n";

// The first card joins its folded address from "anna@" and "example.org" and drops the backslash
// before the comma. The second has no FN, so its name is put together from N as prefix, given name
// and family name, with FC in ISO-8859-1 read as ü. The third has no name at all and shows its
// address, without "mailto:". A card without a UID gets an id of its own, "#1".
TEST(Addressbook, ContactsTakeTheirFirstAddressAndAReadableName) {
    const AddressBook book = AddressBook::fromVCards(kBook);
    ASSERT_EQ(book.contacts().size(), 4);
    const struct {
        QString id;
        QString name;
        QString email;
    } expected[] = {
        {"AAA-1", "Anna Smith, Sales", "anna@example.org"},
        {"bbb-2", "Dr. J\u00fcrgen M\u00fcller", "juergen@example.org"},
        {"ccc-3", "no.name@example.org", "no.name@example.org"},
        {"#1", "Without Address", ""},
    };
    // The loop runs over the book and not over the table, so the assertion on the size above keeps
    // it within the four expected rows.
    for (qsizetype i = 0; i < book.contacts().size(); ++i) {
        EXPECT_EQ(book.contacts()[i].id, expected[i].id);
        EXPECT_EQ(book.contacts()[i].name, expected[i].name);
        EXPECT_EQ(book.contacts()[i].email, expected[i].email);
    }
    // The card nested in Jürgen's is skipped whole: it is no contact, and its address does not
    // replace his.
    EXPECT_TRUE(book.contactsWithEmail("agent@example.org").isEmpty());
}

TEST(Addressbook, GroupsListTheirMembersAddressesInOrder) {
    const AddressBook book = AddressBook::fromVCards(kBook);
    ASSERT_EQ(book.groups().size(), 2);
    // The card says "urn:uuid:grp-1", so the lookup has to drop the prefix and ignore case.
    const ContactGroup* team = book.group("GRP-1");
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->name, "Team");
    // Unknown members and a member without an address add nothing.
    EXPECT_EQ(book.memberAddresses(*team),
              QStringList({"anna@example.org", "outside@example.org", "juergen@example.org"}));
    // This group uses the X-ADDRESSBOOKSERVER properties in place of KIND and MEMBER, and its one
    // member is the contact whose name is its address.
    EXPECT_EQ(book.memberAddresses(book.groups()[1]), QStringList({"no.name@example.org"}));
    // Compares pointers: the lookup returns the entry in the book's own list, so the result is
    // good only as long as the book lives.
    EXPECT_EQ(book.contact("aaa-1"), &book.contacts()[0]);
}

TEST(Addressbook, AddressesMatchExactly) {
    const AddressBook book = AddressBook::fromVCards(kBook);
    ASSERT_EQ(book.contactsWithEmail("anna@example.org").size(), 1);
    EXPECT_EQ(book.contactsWithEmail("anna@example.org").front()->id, "AAA-1");
    // Differences in case or a trailing blank are no match, nor is a contact's second address. The
    // empty text must not find the contact that has no address.
    for (const char* other : {"Anna@example.org", "anna@example.org ", "anna@home.example", ""})
        EXPECT_TRUE(book.contactsWithEmail(other).isEmpty()) << other;
}

TEST(Addressbook, NoFileIsAnEmptyBookAndAnUnreadableOneAnError) {
    QTemporaryDir folder;
    const std::filesystem::path missing = folder.filePath("contacts.vcf").toStdString();
    const AddressBook empty = AddressBook::load(missing);
    EXPECT_TRUE(empty.contacts().isEmpty());
    EXPECT_TRUE(empty.groups().isEmpty());
    // The folder exists but cannot be read as a file, which has to be told apart from a missing
    // file: an empty book here would hide the user's contacts without a word.
    EXPECT_THROW(AddressBook::load(folder.path().toStdString()), FileError);

    writeFileAtomically(missing, kBook.toStdString());
    EXPECT_EQ(AddressBook::load(missing).contacts().size(), 4);
    EXPECT_EQ(AddressBook::userFile().filename(), "contacts.vcf");
}

TEST(Addressbook, TextThatIsNoVCardGivesNoContacts) {
    for (const QByteArray& text :
         {QByteArray(), QByteArray("EMAIL:x@y.z\r\n"), QByteArray("BEGIN:VCARD\r\nEMAIL:x@y.z"),
          QByteArray("END:VCARD\r\nEND:VCARD\r\n:\r\n;;;\r\n\xff\xfe")}) {
        // One contact is allowed for the third text, whose card is opened but never closed. The
        // last text has closing lines without an opening one, empty property names and bytes that
        // are not UTF-8.
        const AddressBook book = AddressBook::fromVCards(text);
        EXPECT_LE(book.contacts().size(), 1);
    }
    // A card never closed still counts as far as it goes.
    EXPECT_EQ(AddressBook::fromVCards("BEGIN:VCARD\r\nEMAIL:x@y.z").contacts().front().email,
              "x@y.z");
}

// Quoted-printable text broken into lines of every width, escapes split
// between lines included, as a value of a few characters and of thousands of
// lines.
QByteArray softBroken(const QByteArray& text, int width) {
    // Escapes come first and the cutting second, so a cut can fall inside an escape. "a=" becomes
    // "a=3D", and at width 2 that is written as "a=" and "3D" with a soft break between them,
    // giving "a==" at the end of the first line.
    QByteArray encoded;
    // The cast to uchar matters where char is signed: bytes from 0x80 up would otherwise be
    // negative and pass unescaped.
    for (const char c : text)
        encoded += c == '=' || c == '\n' || static_cast<uchar>(c) >= 0x80
                       ? "=" + QByteArray(1, c).toHex().toUpper()
                       : QByteArray(1, c);
    QByteArray lines;
    // Every piece but the last ends in "=" and a line break. A closing "=" on the last piece would
    // draw the next property into the value.
    for (qsizetype from = 0; from < encoded.size(); from += width)
        lines += encoded.mid(from, width) + (from + width < encoded.size() ? "=\r\n" : "");
    return lines;
}

TEST(Addressbook, QuotedPrintableValuesUnfoldWholeWhereverTheirLinesBreak) {
    // The literal is split because a hex escape takes every hex digit that follows, so "\x9f"
    // would swallow the "e".
    const QByteArray line = "Gr\xc3\xbc\xc3\x9f"
                            "e an J\xc3\xbcrgen = 1 Euro\n";
    for (const int lines : {1, 4000}) {
        // One line is 28 bytes and 44 once escaped, so 4000 of them at width 1 make about 176 000
        // broken lines, enough to make slow joining felt. Trimming takes off only the last line
        // break; those between the lines stay in the name.
        const QByteArray name = line.repeated(lines).trimmed();
        // Widths 1 and 2 part the "=" of an escape from its digits or the digits from each other.
        // Width 75 with the closing "=" gives 76 characters, the longest line quoted-printable
        // allows.
        for (const int width : {1, 2, 3, 4, 75}) {
            const AddressBook book = AddressBook::fromVCards(
                "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" +
                softBroken(name, width) + "\r\nEMAIL:j@example.org\r\nEND:VCARD\r\n");
            ASSERT_EQ(book.contacts().size(), 1);
            EXPECT_EQ(book.contacts().front().name, QString::fromUtf8(name))
                << lines << " lines, width " << width;
            EXPECT_EQ(book.contacts().front().email, "j@example.org");
        }
    }
}

// Only a value whose parameters say quoted-printable goes on after an "=" at
// its end, also when those parameters are folded or quote a colon.
TEST(Addressbook, OnlyQuotedPrintableValuesGoOnAfterAClosingEquals) {
    const struct {
        const char* lines;
        const char* name;
    } cases[] = {
        {"FN:Anna\r\nNOTE:see quoted-printable=\r\n", "Anna"},
        {"FN;ENCODING=QUOTED-\r\n PRINTABLE:Ann=\r\na\r\n", "Anna"},
        {"FN;X-LABEL=\"a:b\";ENCODING=QUOTED-PRINTABLE:Ann=\r\na\r\n", "Anna"},
        {"FN;QUOTED-PRINTABLE:Ann=\r\na\r\n", "Anna"},
        {"FN;X-LABEL=\"QUOTED-PRINTABLE\":Anna=\r\n", "Anna="},
    };
    for (const auto& c : cases) {
        const AddressBook book = AddressBook::fromVCards(QByteArray("BEGIN:VCARD\r\n") + c.lines +
                                                         "EMAIL:a@example.org\r\nEND:VCARD\r\n");
        ASSERT_EQ(book.contacts().size(), 1) << c.lines;
        EXPECT_EQ(book.contacts().front().name, c.name) << c.lines;
        // The EMAIL line follows each case directly, so a value wrongly continued after its "="
        // would swallow it and leave the contact without an address.
        EXPECT_EQ(book.contacts().front().email, "a@example.org") << c.lines;
    }
}

// Every contact of a large book is found by its id, ignoring case, and by its
// address; the first of two equal ids wins.
TEST(Addressbook, ALargeBookFindsEveryContact) {
    QByteArray text;
    // Ids repeat after 4999 and addresses after 2500, so card 4999 has the id of card 0, and card
    // 2500 the address of card 0. Equal ids do not merge: all 5000 contacts stay in the list.
    for (int i = 0; i < 5000; ++i)
        text += "BEGIN:VCARD\r\nUID:Id-" + QByteArray::number(i % 4999) + "\r\nEMAIL:p" +
                QByteArray::number(i % 2500) + "@example.org\r\nEND:VCARD\r\n";
    const AddressBook book = AddressBook::fromVCards(text);
    ASSERT_EQ(book.contacts().size(), 5000);
    // Asking for "ID-0" must give contact 0 and not contact 4999, which has the same id.
    for (int i = 0; i < 4999; ++i)
        ASSERT_EQ(book.contact(QString("ID-%1").arg(i)), &book.contacts()[i]) << i;
    for (int i = 0; i < 2500; ++i) {
        // Both contacts of an address are found, in the order of the book.
        ASSERT_EQ(book.contactsWithEmail(QString("p%1@example.org").arg(i)),
                  QList<const Contact*>({&book.contacts()[i], &book.contacts()[i + 2500]}))
            << i;
    }
}

} // namespace
} // namespace kelmo
