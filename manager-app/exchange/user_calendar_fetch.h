#pragma once
// The downloads of changed user calendars and their merge. Up to four
// downloads of ".\kelmoschLAN2" run side by side, each from another user
// through a ClientSocket2 of its own, so that a slow or stalled user holds
// up only its own download, which the transfer's deadline ends. Each one
// tells its end at once, in the step that put the received file in place, so
// the file is merged before any other download can replace it.
//
// Whose events a file replaces is decided by the peer row it was fetched
// from, never by the file: a file that names anyone else, and a user whose
// rights read "Read", are not merged.
#include "manager-app/exchange/exchange_host.h"
#include "shared-app/transfer/transfer_endpoint.h"

#include <QObject>
#include <memory>
#include <string>
#include <vector>

namespace kelmo {

class TransferClient;
struct TransitCalendarFile;

class UserCalendarFetch : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t kDownloadsAtOnce = 4;

    explicit UserCalendarFetch(ManagerExchangeHost& host, QObject* parent = nullptr);
    ~UserCalendarFetch() override;

    // A download can start beside the running ones.
    bool hasRoom() const;
    // A download of the user's calendar runs.
    bool fetching(const ChangedUser& user) const;
    // A download runs.
    bool FetchInProgress() const;
    // Requests the user's calendar through a free ClientSocket2; false, with
    // a note, when no request could be made.
    bool RequestUserCalendar(const ChangedUser& user);
    // Within the handlers of ended(user, true): the calendar just received
    // from the user into the transit calendar, and the user's events in the
    // group calendar replaced by its copies; false, with a note, when it may
    // not be merged (or nothing has just arrived).
    bool MergeTransitCalendar(const ChangedUser& user);
    // Drops every download without telling, as when the manager leaves the network.
    void close();

    // The time the downloads' deadlines and progress are measured in.
    void setClock(TransferEndpoint::Clock clock);

signals:
    // A download of the user ended; received: it brought the whole file,
    // which lies in place, and its calendar is there to be merged until
    // this signal's handlers return.
    void ended(const kelmo::ChangedUser& user, bool received);

private:
    struct Download {
        TransferClient* socket;
        ChangedUser user;
        // Why the transfer was given up, when it was.
        QString trouble;
    };

    void watch(std::size_t index);
    void finish(const Download& download, bool received);
    // The fetched file as the transit calendar.
    static std::unique_ptr<TSchedulerStorage>
    TransitCalendar(std::unique_ptr<TransitCalendarFile> file);
    void refuseIfNotMergeable(const ChangedUser& user,
                              const std::vector<std::string>& sections) const;

    ManagerExchangeHost& host_;
    std::vector<Download> downloads_;
    // While a download that brought its file whole tells its end: the file
    // as the download loaded it, until the merge takes it in.
    std::unique_ptr<TransitCalendarFile> received_;
};

} // namespace kelmo
