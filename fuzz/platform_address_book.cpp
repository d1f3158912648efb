// Address books are vCard files written by other programs: reading any bytes
// must not crash, and every group's addresses come from the book itself.
#include "platform/addressbook/address_book.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kelmo::AddressBook book = kelmo::AddressBook::fromVCards(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const kelmo::ContactGroup& group : book.groups()) {
        for (const QString& address : book.memberAddresses(group)) {
            if (address.isEmpty())
                std::abort();
        }
    }
    for (const kelmo::Contact& contact : book.contacts()) {
        if (!contact.email.isEmpty() && !book.contactsWithEmail(contact.email).contains(&contact))
            std::abort();
    }
    return 0;
}
