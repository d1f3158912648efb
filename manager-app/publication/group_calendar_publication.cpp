/*
 * Writes the group calendar to a file, serves that file to known peers and broadcasts that it can
 * be fetched. A timer tick leads into PublishGroupCalendar, which puts itself off while a transfer
 * step runs and otherwise writes first and broadcasts second. TransferBusy, kept by the server's
 * step observer, is what holds a write back. The timer's interval doubles as the retry pause: it
 * grows out of failed writes and returns to kDelayMs after a success.
 */
#include "manager-app/publication/group_calendar_publication.h"

#include "calendar-store/core/storage.h"
#include "manager-app/resources/resource_rights.h"
#include "user-app/calendar/calendar_file_writer.h"
#include "user-app/presence/datagrams.h"
#include "user-app/transfer/transfer_server.h"

namespace kelmo {

GroupCalendarPublication::GroupCalendarPublication(PublicationHost& host, QObject* parent)
    : QObject(parent), host_(host) {
    CalendarPeredacha = new Timer(kDelayMs, false, this);
    connect(CalendarPeredacha, &Timer::timeout, this,
            &GroupCalendarPublication::CalendarPeredachaTimer);
    ServerSocket1 = new TransferServer(kPublishedCalendar, this);
    // Only the programs heard on the network are served.
    ServerSocket1->setAcceptFilter(
        [this](const QHostAddress& peer) { return host_.IsKnownPeer(peer); });
    ServerSocket1->setStepObserver([this](bool running) { TransferBusy = running; });
    connect(ServerSocket1, &TransferEndpoint::abandoned, this, [](const QString& reason) {
        qWarning("Serving the group calendar is abandoned: %s", qPrintable(reason));
    });
}

bool GroupCalendarPublication::Serve(quint16 port, const QHostAddress& address) {
    // A server that already listens counts as success whatever port and address are passed, so
    // moving to another port needs StopServing first.
    return ServerSocket1->isListening() || ServerSocket1->listen(port, address);
}

void GroupCalendarPublication::StopServing() {
    ServerSocket1->close();
}

bool GroupCalendarPublication::Serving() const {
    return ServerSocket1->isListening();
}

void GroupCalendarPublication::CalendarPeredachaTimer() {
    RecurringDeletePending = false;
    PublishGroupCalendar();
}

// The file is replaced in one rename, so a download in progress goes on
// sending the version it started with.
void GroupCalendarPublication::PublishGroupCalendar() {
    // Drops a tick still pending, so this call stands in for it; enabling the timer further down
    // then starts a full interval.
    CalendarPeredacha->setEnabled(false);
    if (TransferBusy) {
        CalendarPeredacha->setEnabled(true);
        return;
    }
    const TSchedulerStorage& group = host_.GroupCalendar();
    try {
        WriteCalendarFile(kPublishedCalendar, group, host_.ResourcesPerPage(),
                          group.GetResourceCount() > 0, PublishedRights(host_.ResourceRows()));
    } catch (const std::exception& error) {
        const QString text = "The group calendar cannot be published (" +
                             QString::fromLocal8Bit(error.what()) + "); it is tried again.";
        qWarning("%s", qPrintable(text));
        // Asked before failed() records this failure, so that only the first of a run shows the
        // note.
        if (!retry_.failing())
            host_.ShowNote(text);
        CalendarPeredacha->setInterval(retry_.failed());
        CalendarPeredacha->setEnabled(true);
        return;
    }
    if (retry_.succeeded()) {
        host_.ShowNote({});
        CalendarPeredacha->setInterval(kDelayMs);
    }
    host_.Broadcast(std::string(MergePublishFlag ? kTakeGroupOnly : kTakeCalendar));
    // Lowered only after the broadcast: an attempt put off or failed returns earlier and leaves
    // the flag up, so the retry still announces a merge.
    MergePublishFlag = false;
}

} // namespace kelmo
