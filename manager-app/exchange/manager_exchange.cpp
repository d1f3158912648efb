/*
 * Ties the fetch of user calendars, the publication of the group calendar and the two timers
 * together, and carries out a single publication. A publication writes the file first and
 * broadcasts only after that succeeded, so users are never told to take a file that was not
 * written. A busy server or a failed write leads back to the publication timer instead.
 */
#include "manager-app/exchange/manager_exchange.h"

#include "manager-app/exchange/group_calendar_publication.h"
#include "manager-app/exchange/user_calendar_fetch.h"
#include "shared-app/presence/datagrams.h"

#include <utility>

namespace kelmo {

ManagerExchange::ManagerExchange(ManagerExchangeHost& host, QObject* parent)
    : QObject(parent), VertushkaZabora(new Timer(kPumpMs, false, this)),
      CalendarPeredacha(new Timer(kPublicationDelayMs, false, this)), host_(host),
      fetch_(std::make_unique<UserCalendarFetch>(host)),
      publication_(std::make_unique<GroupCalendarPublication>(
          host, [this](bool running) { TransferBusy = running; })) {
    ServerSocket1 = publication_->ServerSocket1;
    connect(VertushkaZabora, &Timer::timeout, this, &ManagerExchange::VertushkaZaboraTimer);
    connect(CalendarPeredacha, &Timer::timeout, this, &ManagerExchange::CalendarPeredachaTimer);
    // The merge relies on this being a direct connection: UserCalendarFetch drops the received
    // file as soon as the signal returns, so a queued downloadEnded would find nothing to merge.
    connect(fetch_.get(), &UserCalendarFetch::ended, this, &ManagerExchange::downloadEnded);
}

// No transfer may end into an exchange that is going.
ManagerExchange::~ManagerExchange() {
    close();
}

bool ManagerExchange::serve(quint16 port, const QHostAddress& address) {
    return publication_->Serve(port, address);
}

void ManagerExchange::stopServing() {
    publication_->StopServing();
    CalendarPeredacha->setEnabled(false);
}

void ManagerExchange::close() {
    fetch_->close();
    publication_->StopServing();
}

bool ManagerExchange::FetchInProgress() const {
    return fetch_->FetchInProgress();
}

void ManagerExchange::PublishGroupCalendar() {
    // The timer is stopped first, so a tick gives one publication unless a branch below enables it
    // again.
    CalendarPeredacha->setEnabled(false);
    if (TransferBusy) {
        CalendarPeredacha->setEnabled(true);
        return;
    }
    try {
        publication_->WriteGroupCalendar();
    } catch (const std::exception& error) {
        const QString text = "The group calendar cannot be published (" +
                             QString::fromLocal8Bit(error.what()) + "); it is tried again.";
        qWarning("%s", qPrintable(text));
        // Asked before failed() records this failure, so only the first of a run shows the note.
        if (!retry_.failing())
            host_.ShowNote(text);
        CalendarPeredacha->setInterval(retry_.failed());
        CalendarPeredacha->setEnabled(true);
        return;
    }
    if (retry_.succeeded()) {
        host_.ShowNote({});
        CalendarPeredacha->setInterval(kPublicationDelayMs);
    }
    host_.Broadcast(std::string(MergePublishFlag ? kTakeGroupOnly : kTakeCalendar));
    // Only a publication announced as a merge settles the merges. After one announced with
    // kTakeCalendar, mergesUnpublished_ stays set and the pump publishes them on a later tick.
    if (std::exchange(MergePublishFlag, false))
        mergesUnpublished_ = false;
}

} // namespace kelmo
