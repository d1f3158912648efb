// Fetching the calendars of users who announced a change, one at a time,
// and merging each into the group calendar; the end of the cycle publishes
// the group calendar.
//
// Whose events a file replaces is decided by the peer row it was fetched
// from, never by the file: a file that names anyone else, and a user whose
// rights read "Read", are not merged.
#include "manager-app/manager_form.h"
#include "manager-app/resources/resources_table.h"
#include "platform/text/code_page.h"
#include "user-app/exchange/event_copy.h"
#include "user-app/presence/peer_list.h"
#include "user-app/transfer/transfer_client.h"

#include <stdexcept>
#include <vector>

namespace kelmo {
namespace {

class MergeRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Deleting a series deletes its exceptions at once, wherever they stand in
// the calendar: the events are gathered first, and the single events and
// exceptions go before the series, so no gathered event is freed by another.
void deleteEventsSharedWith(TSchedulerStorage& store, const Variant& resource) {
    std::vector<TSchedulerEvent*> single;
    std::vector<TSchedulerEvent*> series;
    for (int index = 0; index < store.GetEventCount(); ++index) {
        TSchedulerEvent* event = store.GetEvent(index);
        if (event->IsSharedWithResource(resource))
            (event->EventType() == etPattern ? series : single).push_back(event);
    }
    for (TSchedulerEvent* event : single)
        event->Delete();
    for (TSchedulerEvent* event : series)
        event->Delete();
}

} // namespace

void ManagerForm::VertushkaZaboraTimer() {
    if (!EventEditing && !FetchInProgress)
        FetchNextChangedCalendar();
}

void ManagerForm::FetchNextChangedCalendar() {
    FetchInProgress = true;
    for (int row = 0; row < TreeList1->rowCount(); ++row) {
        if (TreeList1->cell(row, kChangedColumn) == "X") {
            UserIP = TreeList1->ipAddress(row);
            FetchedUserName = toCodePage(TreeList1->hostName(row));
            TreeList1->setCell(row, kChangedColumn, QString());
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
    if (received && EventEditing) {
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
        deleteEventsSharedWith(Storage, user);
        AddEventsByCopies(
            StorageTransit, Storage, CopyOrder::LastToFirst,
            [&](const TSchedulerEvent& event) { return event.IsSharedWithResource(user); }, &user);
    });
    Modified = true;
    qInfo("Calendar of %s merged", FetchedUserName.c_str());
}

} // namespace kelmo
