/*
 * Writes the group calendar to one file and serves that same file to known peers through a
 * TransferServer. Writing and serving never call each other: the owner decides when to write, and
 * the step observer tells it when the server is in the middle of a step.
 */
#include "manager-app/exchange/group_calendar_publication.h"

#include "calendar-store/core/storage.h"
#include "manager-app/resources/resource_rights.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/transfer/transfer_server.h"

namespace kelmo {

GroupCalendarPublication::GroupCalendarPublication(ManagerExchangeHost& host,
                                                   std::function<void(bool)> stepRuns,
                                                   QObject* parent)
    : QObject(parent), ServerSocket1(new TransferServer(kPublishedCalendar, this)), host_(host) {
    // Only the programs heard on the network are served.
    ServerSocket1->setAcceptFilter(
        [this](const QHostAddress& peer) { return host_.IsKnownPeer(peer); });
    ServerSocket1->setStepObserver(std::move(stepRuns));
    connect(ServerSocket1, &TransferEndpoint::abandoned, this, [](const QString& reason) {
        qWarning("Serving the group calendar is abandoned: %s", qPrintable(reason));
    });
}

bool GroupCalendarPublication::Serve(quint16 port, const QHostAddress& address) {
    // Already listening counts as success, and the port and address passed are then ignored; a
    // change of either needs StopServing first.
    return ServerSocket1->isListening() || ServerSocket1->listen(port, address);
}

void GroupCalendarPublication::StopServing() {
    ServerSocket1->close();
}

// The file is replaced in one rename.
void GroupCalendarPublication::WriteGroupCalendar() {
    // A failure leaves here as an exception, which PublishGroupCalendar catches to schedule the
    // next try.
    const TSchedulerStorage& group = host_.GroupCalendar();
    WriteCalendarFile(kPublishedCalendar, group, host_.ResourcesPerPage(),
                      group.GetResourceCount() > 0, PublishedRights(host_.ResourceRows()));
}

} // namespace kelmo
