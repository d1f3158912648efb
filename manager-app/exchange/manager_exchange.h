#pragma once
// The manager's exchange with the user programs, one role: it fetches the
// calendars that users announce as changed with "IamIzmen", merges them into
// the group calendar, and publishes the group calendar as ".\kelmoschLAN",
// announced with "ZabirVGr" after merges and with "Zabiraite" after the
// manager's own changes. It owns the timers and flags of both: the pump
// VertushkaZabora, the publication timer CalendarPeredacha, the edit in
// progress, MergePublishFlag, RecurringDeletePending and TransferBusy. The
// edit session and the commands tell it that an edit began or ended or that
// the calendar changed; when it fetches, merges and publishes is its own rule
// (exchange_timing.cpp).
#include "manager-app/exchange/changed_users.h"
#include "manager-app/exchange/exchange_host.h"
#include "platform/widgets/timer.h"
#include "shared-app/exchange/retry_pause.h"

#include <QObject>
#include <memory>

namespace kelmo {

class EditSession;
class GroupCalendarPublication;
class TransferServer;
class UserCalendarFetch;

class ManagerExchange : public QObject {
    Q_OBJECT
public:
    static constexpr int kPumpMs = 1000;
    static constexpr int kPublicationDelayMs = 100;
    // Merged changes wait for their publication this many ticks of the pump
    // at the most, however busy the users keep it.
    static constexpr int kMergesWaitTicks = 2;

    explicit ManagerExchange(ManagerExchangeHost& host, QObject* parent = nullptr);
    ~ManagerExchange() override;

    // What the edit session and the commands tell. An edit of the group calendar
    // runs from editBegan to editEnded, which publishes its change;
    // editDropped ends an edit that never reached its end (the window went to
    // the tray) without a publication.
    void editBegan();
    void editEnded();
    void editDropped();
    // Follows the edits of the group calendar (exchange_edits.cpp).
    void followEdits(const EditSession& edits);
    // A change of the group calendar made by the manager.
    void calendarChanged();
    // A change of the whole calendar or of its users (a calendar opened or
    // restored, a user registered or deleted): its publication is announced
    // with "Zabiraite" even when it follows a merge.
    void calendarReplaced();
    // A command holds the publication back until it tells calendarChanged.
    void holdPublication();
    // An event is about to be deleted; a recurring one is published once the
    // store's deletion notices (eventDeleted) come.
    void deletionBegins(bool recurring);
    void eventDeleted();

    // What the presence tells: "IamIzmen" from the address.
    void userChanged(const QString& address);

    // ServerSocket1 listens on the address; false when the port cannot be had.
    bool serve(quint16 port, const QHostAddress& address);
    // ServerSocket1 closed and the publication stopped.
    void stopServing();
    // Every transfer dropped, as when the manager leaves the network.
    void close();

    // The pump's tick.
    void VertushkaZaboraTimer();
    // The publication timer's tick, and one publication of the group calendar.
    // While a transfer step runs it waits for the next tick; a failed write
    // announces nothing and is tried again after a growing pause, and the
    // first failure of a run is noted in the status bar.
    void CalendarPeredachaTimer();
    void PublishGroupCalendar();

    bool EventEditing() const { return eventEditing_; }
    bool FetchInProgress() const;
    UserCalendarFetch& fetch() { return *fetch_; }

    // The next publication is announced as a merge of users' changes.
    bool MergePublishFlag = false;
    // A series is being deleted while serving: the store's deletion notices
    // start the publication; each tick of CalendarPeredacha clears it.
    bool RecurringDeletePending = false;
    // A read or write step of ServerSocket1 runs.
    bool TransferBusy = false;
    // The fetch pump, ticking while users wait, downloads run or merges wait
    // for their publication.
    Timer* VertushkaZabora;
    // The one-shot timer of the publication: each enabling gives one
    // publication 100 ms later; enabling it while it runs does not restart it.
    Timer* CalendarPeredacha;
    TransferServer* ServerSocket1;

private:
    // "VsemZakr" while serving: the users' calendars stay read-only until
    // the publication that follows.
    void announceChange();
    void fetchWaitingUsers();
    void downloadEnded(const ChangedUser& user, bool received);
    void publishMergesWhenDue();
    void keepPumpGoing();

    ManagerExchangeHost& host_;
    std::unique_ptr<UserCalendarFetch> fetch_;
    std::unique_ptr<GroupCalendarPublication> publication_;
    ChangedUsers waiting_;
    RetryPause retry_;
    bool eventEditing_ = false;
    bool mergesUnpublished_ = false;
    int ticksUnpublished_ = 0;
};

} // namespace kelmo
