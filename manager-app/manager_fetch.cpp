// Fetching the calendars of users who announced a change, one at a time,
// and merging each into the group calendar; the end of the cycle publishes
// the group calendar.
//
// Whose events a file replaces is decided by the peer row it was fetched
// from, never by the file: a file that names anyone else, and a user whose
// rights read "Read", are not merged.
#include "user-app/exchange/event_copy.h"
#include "manager-app/manager_form.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/presence/presence.h"
#include "manager-app/resources/resources_table.h"
#include "platform/text/code_page.h"
#include "user-app/transfer/transfer_client.h"

#include <stdexcept>

namespace kelmo {
namespace {

class MergeRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace

void ManagerForm::VertushkaZaboraTimer() {
    if (!exchange().EventEditing() && !FetchInProgress)
        FetchNextChangedCalendar();
}

void ManagerForm::FetchNextChangedCalendar() {
    FetchInProgress = true;
    for (Peer& peer : presence().peers().rows()) {
        if (peer.changed) {
            UserIP = peer.address;
            FetchedUserName = peer.name;
            peer.changed = false;
            RequestUserCalendar();
            return;
        }
    }
    FetchInProgress = false;
    VertushkaZabora->setEnabled(false);
    MergePublishFlag = true;
    PublishGroupCalendar();
}

void ManagerForm::RequestUserCalendar() {
    if (ClientSocket2->isActive())
        return; // its end clears FetchInProgress
    if (!ClientSocket2->request(QHostAddress(UserIP), kUserPort)) {
        Note("The calendar of " + UserIP + " could not be fetched.");
        endFetch(false);
    }
}

void ManagerForm::ClientSocket2Disconnect(bool received) {
    if (!received)
        Note("The calendar of " + toQString(FetchedUserName) + " did not arrive whole.");
    endFetch(received);
}

// Every way a download ends comes here, so the pump goes on. Only a file that
// this download brought whole is merged; during an edit the user stays
// marked and is fetched again when the edit is over.
void ManagerForm::endFetch(bool received) {
    if (received && exchange().EventEditing()) {
        setMark(UserIP);
    } else if (received) {
        try {
            LoadTransitCalendar();
            MergeTransitCalendar();
        } catch (const std::exception& error) {
            Note("The calendar of " + toQString(FetchedUserName) +
                 " is not merged: " + toQString(error.what()));
        }
    }
    FetchInProgress = false;
}

void ManagerForm::refuseIfNotMergeable() const {
    const QString user = toQString(FetchedUserName);
    const int row = tvResources->findName(FetchedUserName, false);
    if (FetchedUserName.empty() || row < 0)
        throw MergeRefused(toCodePage(user + " is no user of the group calendar."));
    if (tvResources->row(row).rights == "Read")
        throw MergeRefused(toCodePage(user + " may only read the group calendar."));
    if (StorageTransit.GetResourceCount() == 0)
        throw MergeRefused("the file names no user.");
    for (int index = 0; index < StorageTransit.GetResourceCount(); ++index) {
        if (StorageTransit.GetResourceName(index) != FetchedUserName)
            throw MergeRefused(toCodePage("the file fetched from " + UserIP + " names " +
                                          toQString(StorageTransit.GetResourceName(index)) +
                                          ", not " + user + "."));
    }
}

void ManagerForm::MergeTransitCalendar() {
    refuseIfNotMergeable();
    const Variant user(FetchedUserName);
    updateGroupCalendar([&] {
        for (int index = Storage.GetEventCount() - 1; index >= 0; --index) {
            if (Storage.GetEvent(index)->IsSharedWithResource(user))
                Storage.GetEvent(index)->Delete();
        }
        AddEventsByCopies(
            StorageTransit, Storage, CopyOrder::LastToFirst,
            [&](const TSchedulerEvent& event) { return event.IsSharedWithResource(user); }, &user);
    });
    Modified = true;
    qInfo("Calendar of %s merged", FetchedUserName.c_str());
}

} // namespace kelmo
