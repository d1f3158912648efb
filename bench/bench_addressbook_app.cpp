// What the event editor's address-book button costs on the window's thread:
// reading an 800 KB address book and building the "Select Recipients"
// window on it. Three books of that size: cards as an old phone writes them
// (quoted-printable names, addresses and notes in folded lines), the same
// with one card whose note runs to 780 KB of quoted-printable, and 9 000 small cards.
#include "platform/addressbook/address_book.h"
#include "platform/addressbook/address_book_picker.h"

#include <QByteArray>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using namespace kelmo;

constexpr qsizetype kBookBytes = 800 * 1024;

// Text as quoted-printable in lines of at most 76 characters, each but the
// last ending in the soft line break "=".
QByteArray quotedPrintable(const QByteArray& text) {
    QByteArray encoded;
    qsizetype column = 0;
    for (const char c : text) {
        const uchar byte = static_cast<uchar>(c);
        const QByteArray piece = byte >= 0x80 || c == '=' || c == '\n'
                                     ? "=" + QByteArray(1, c).toHex().toUpper()
                                     : QByteArray(1, c);
        if (column + piece.size() > 75) {
            encoded += "=\r\n";
            column = 0;
        }
        encoded += piece;
        column += piece.size();
    }
    return encoded;
}

QByteArray note(qsizetype bytes) {
    const QByteArray sentence = "Ruft meist vormittags an; Lieferung \xc3\xbc"
                                "ber das Lager in M\xc3\xbcnchen.\n";
    QByteArray text;
    while (text.size() < bytes)
        text += sentence;
    return text.left(bytes);
}

QByteArray phoneCard(int number, const QByteArray& noteText) {
    const QByteArray n = QByteArray::number(number);
    return "BEGIN:VCARD\r\nVERSION:2.1\r\nUID:phone-" + n +
           "\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" +
           quotedPrintable("M\xc3\xbcller-" + n + ";J\xc3\xbcrgen;;Dr.;") +
           "\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" +
           quotedPrintable("Dr. J\xc3\xbcrgen M\xc3\xbcller-" + n) +
           "\r\nADR;WORK;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" +
           quotedPrintable(";;Stra\xc3\x9f"
                           "e des 17. Juni 135;Berlin;;10623;Deutschland") +
           "\r\nEMAIL;INTERNET:juergen." + n + "@example.org\r\nTEL;WORK:+49 30 1234" + n +
           "\r\nNOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + quotedPrintable(noteText) +
           "\r\nEND:VCARD\r\n";
}

QByteArray phoneBook() {
    QByteArray book;
    for (int number = 1; book.size() < kBookBytes; ++number)
        book += phoneCard(number, note(200));
    return book;
}

QByteArray bookWithLongNote() {
    QByteArray book = phoneCard(0, note(640 * 1024));
    for (int number = 1; book.size() < kBookBytes; ++number)
        book += phoneCard(number, note(200));
    return book;
}

QByteArray manySmallCards() {
    QByteArray book;
    for (int number = 1; book.size() < kBookBytes; ++number) {
        const QByteArray n = QByteArray::number(number);
        book += "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + n + "\r\nFN:Person " + n + "\r\nEMAIL:p" +
                n + "@example.org\r\nEND:VCARD\r\n";
    }
    return book;
}

void pick(benchmark::State& state, const QByteArray& bytes) {
    qsizetype contacts = 0;
    for (auto _ : state) {
        const AddressBook book = AddressBook::fromVCards(bytes);
        const AddressBookPicker picker(book);
        contacts = book.contacts().size();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["contacts"] = static_cast<double>(contacts);
}

void BM_PickerOfPhoneBook(benchmark::State& state) {
    static const QByteArray bytes = phoneBook();
    pick(state, bytes);
}
void BM_PickerOfBookWithLongNote(benchmark::State& state) {
    static const QByteArray bytes = bookWithLongNote();
    pick(state, bytes);
}
void BM_PickerOfManySmallCards(benchmark::State& state) {
    static const QByteArray bytes = manySmallCards();
    pick(state, bytes);
}

double best(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_PickerOfPhoneBook)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", best);
BENCHMARK(BM_PickerOfBookWithLongNote)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", best);
BENCHMARK(BM_PickerOfManySmallCards)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", best);

} // namespace
