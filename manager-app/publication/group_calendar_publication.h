#pragma once
// The publication of the group calendar: ".\kelmoschLAN" replaced whole by
// the calendar stream and its sections with every user's Rt and SW, then
// announced with "Zabiraite", or with "ZabirVGr" after a merge of users'
// changes; ServerSocket1 serves the published file to the programs of the
// peer list.
#include "manager-app/publication/publication_host.h"
#include "platform/widgets/timer.h"
#include "user-app/exchange/retry_pause.h"

#include <QObject>

namespace kelmo {

class TransferServer;

class GroupCalendarPublication : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kPublishedCalendar = "kelmoschLAN";

    static constexpr int kDelayMs = 100;

    explicit GroupCalendarPublication(PublicationHost& host, QObject* parent = nullptr);

    // Listens for downloads on the address; false when the port cannot be had.
    bool Serve(quint16 port, const QHostAddress& address);
    // Stops listening and drops every download.
    void StopServing();
    bool Serving() const;

    void CalendarPeredachaTimer();
    // One publication; while a transfer step runs it waits for the next tick.
    // A failed write announces nothing and is tried again after a growing
    // pause; the first failure of a run is noted in the status bar.
    void PublishGroupCalendar();

    // The next publication is announced as a merge of users' changes.
    bool MergePublishFlag = false;
    // A series is being deleted while serving: the store's deletion notices
    // start the publication; each tick clears it.
    bool RecurringDeletePending = false;
    // A read or write step of ServerSocket1 runs.
    bool TransferBusy = false;
    // The one-shot timer of the publication: each enabling gives one
    // publication 100 ms later; enabling it while it runs does not restart it.
    Timer* CalendarPeredacha;
    TransferServer* ServerSocket1;

private:
    PublicationHost& host_;
    RetryPause retry_;
};

} // namespace kelmo
