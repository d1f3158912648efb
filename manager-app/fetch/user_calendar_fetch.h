#pragma once
// The fetch of changed user calendars: "IamIzmen" marks a user, the pump
// VertushkaZabora takes the marked users one at a time, ClientSocket2
// downloads each one's ".\kelmoschLAN2", and the download replaces that
// user's events in the group calendar. When no marked user is left, the cycle
// ends with the publication of the group calendar.
//
// Whose events a file replaces is decided by the peer row it was fetched
// from, never by the file: a file that names anyone else, and a user whose
// rights read "Read", are not merged.
#include "manager-app/fetch/fetch_host.h"
#include "platform/widgets/timer.h"

#include <QObject>
#include <memory>
#include <string>
#include <vector>

namespace kelmo {

class TSchedulerStorage;
class TransferClient;

class UserCalendarFetch : public QObject {
    Q_OBJECT
public:
    static constexpr int kPumpMs = 1000;

    explicit UserCalendarFetch(FetchHost& host, QObject* parent = nullptr);
    ~UserCalendarFetch() override;

    // "IamIzmen" from the address: its users are marked, and the pump starts
    // unless a download runs.
    void MarkChanged(const QString& address);

    // The pump's tick: the next marked user, unless a download runs or the
    // group calendar is being edited.
    void VertushkaZaboraTimer();
    // Takes the next marked user and requests its calendar, or ends the cycle.
    void FetchNextChangedCalendar();
    void RequestUserCalendar();
    // A download has ended; received: it brought the whole file.
    void ClientSocket2Disconnect(bool received);
    // The fetched file into the transit calendar; its error goes on.
    void LoadTransitCalendar();
    // The transit calendar's events of the fetched user replace the user's
    // events in the group calendar; a file that may not be merged throws.
    void MergeTransitCalendar();
    // Drops a running download, as when the manager leaves the network.
    void close();

    // A download runs: set when a user is taken, cleared when its download ends.
    bool FetchInProgress = false;
    Timer* VertushkaZabora;
    TransferClient* ClientSocket2;
    // The user being fetched, or fetched last.
    const ChangedUser& fetchedUser() const { return user_; }
    // The calendar fetched last.
    const TSchedulerStorage* StorageTransit() const { return transit_.get(); }

private:
    // Every way a download ends comes here, so the pump goes on.
    void endFetch(bool received);
    void refuseIfNotMergeable(const std::vector<std::string>& sections) const;

    FetchHost& host_;
    ChangedUser user_;
    std::unique_ptr<TSchedulerStorage> transit_;
};

} // namespace kelmo
