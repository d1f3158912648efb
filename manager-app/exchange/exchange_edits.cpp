// The exchange follows the edits of the group calendar. While serving, a
// change is announced by "VsemZakr" when it begins, which keeps the users'
// calendars read-only, and published 100 ms after it ends, whose "Zabiraite"
// lets them reload; a deletion and a pop-up menu choice are announced and
// published at once. While an edit runs, the fetch of user calendars waits.
#include "manager-app/exchange/manager_exchange.h"
#include "shared-app/editing/edit_session.h"
#include "shared-app/presence/datagrams.h"

namespace kelmo {

void ManagerExchange::followEdits(const EditSession& edits) {
    connect(&edits, &EditSession::editBegan, this, [this] {
        editBegan();
        announceChange();
    });
    connect(&edits, &EditSession::editEnded, this, &ManagerExchange::editEnded);
    connect(&edits, &EditSession::editDropped, this, &ManagerExchange::editDropped);
    connect(&edits, &EditSession::deletionBegins, this, [this](bool recurring) {
        announceChange();
        deletionBegins(recurring);
    });
    connect(&edits, &EditSession::calendarChanged, this, [this] {
        announceChange();
        calendarChanged();
    });
    connect(&edits, &EditSession::eventDeleted, this, &ManagerExchange::eventDeleted);
}

void ManagerExchange::announceChange() {
    if (host_.Serving())
        host_.Broadcast(std::string(kAllClose));
}

} // namespace kelmo
