// The manager's side of the presence protocol: the datagram handler with the
// registration and renaming of users and the marks of changed calendars, the
// serving choice and the end on meeting another serving manager.
#include "platform/app/ask_service.h"
#include "user-app/calendar/calendar_store.h"
#include "user-app/calendar/resource_names.h"
#include "manager-app/manager_form.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/presence/datagrams.h"
#include "user-app/presence/presence.h"
#include "manager-app/resources/resources_table.h"
#include "platform/text/code_page.h"
#include "user-app/transfer/transfer_server.h"
#include "platform/widgets/frame_animator.h"
#include "platform/widgets/radio_group.h"
#include "calendar-store/resources/resources.h"

namespace kelmo {

// The peer table has taken the datagram already.
void ManagerForm::UDPPort1DataIn(const QByteArray& datagram, const QHostAddress& sender) {
    LastDatagram = datagram.toStdString();
    const std::string_view word = LastDatagram;
    const QString address = sender.toString();
    const QString name = toQString(word);
    PeerTable& peers = presence().peers();

    if (word == kManagerHere) {
        const int managerRow = peers.lastRowOf(address);
        if (managerRow >= 0 && peers.at(managerRow).name != MyName)
            conflictWithManager(toQString(peers.at(managerRow).name), "KelmoServer");
    }
    // A user program's name. Only a name that can head a section of the
    // published calendar becomes a user.
    if (!isDatagramWord(word) && word != MyName && !exchange().EventEditing() &&
        networkNameProblem(word).empty()) {
        try {
            bool renamed = false;
            for (int row = 0; row < peers.size();) {
                if (peers.at(row).address == address && peers.at(row).name != word) {
                    OldName = peers.at(row).name;
                    peers.remove(row);
                    ApplyPeerRename();
                    renamed = true;
                    continue;
                }
                ++row;
            }
            if (!renamed) {
                EnsureUserResource();
                Modified = true;
            }
        } catch (const std::exception& error) {
            qWarning("The user %s is not registered: %s", qPrintable(name), error.what());
        }
    }
    if (word == kIChanged)
        setMark(address);
}

// Only users with a row are fetched; the pump starts unless a fetch runs.
void ManagerForm::setMark(const QString& address) {
    bool marked = false;
    for (Peer& peer : presence().peers().rows()) {
        if (peer.address == address) {
            peer.changed = true;
            marked = true;
        }
    }
    if (marked && !FetchInProgress)
        VertushkaZabora->setEnabled(true);
}

void ManagerForm::RadioGroup1Click() {
    ApplyServerMode();
}

void ManagerForm::ApplyServerMode() {
    if (Serving()) {
        // Only on the chosen adapter's network.
        const QHostAddress on = SelectedAdapter ? SelectedAdapter->address : QHostAddress::AnyIPv4;
        if (!ServerSocket1->isListening() && !ServerSocket1->listen(kServerPort, on))
            Note("The KelmoManager cannot serve the calendar: port 8764 is in use.");
        for (const Peer& peer : presence().peers().rows()) {
            if (peer.manager && peer.name != MyName)
                conflictWithManager(toQString(peer.name), "KelmoManager");
        }
        GIFAnimator1->start();
        TimerRassylki->setEnabled(true);
        if (Broadcast(MyName))
            Broadcast(std::string(kManagerHere));
        CalendarPeredacha->setEnabled(true);
    } else {
        ServerSocket1->close();
        showOfflinePicture();
        TimerRassylki->setEnabled(false);
        CalendarPeredacha->setEnabled(false);
        Broadcast(std::string(kLeaving));
    }
    SaveManagerSettings();
}

// This manager stops serving first, so that its next start does not serve.
void ManagerForm::conflictWithManager(const QString& otherName, const QString& program) {
    RadioGroup1->setItemIndex(1);
    TimerRassylki->setEnabled(false);
    Schetchik->setEnabled(false);
    CalendarPeredacha->setEnabled(false);
    ask().showMessage("The " + program + " is already loaded by " + otherName + "!");
    EndProgram(0);
}

void ManagerForm::EnsureUserResource() {
    if (tvResources->findName(LastDatagram, true) >= 0)
        return;
    updateGroupCalendar([&] { AddNamedResource(Storage, LastDatagram); });
    tvResources->appendRow({LastDatagram, "Write", "Yes"});
    qInfo("User %s registered", LastDatagram.c_str());
    if (Serving()) {
        MergePublishFlag = false;
        CalendarPeredacha->setEnabled(true);
    }
    Modified = true;
}

// The events move to the new name; resources they share with others stay.
void ManagerForm::ApplyPeerRename() {
    const std::string& newName = LastDatagram;
    const int row = tvResources->findName(OldName, false);
    if (row >= 0)
        tvResources->setValue(row, ResourcesTable::kNameColumn, newName);
    const Variant oldID(OldName);
    const Variant newID(newName);
    updateGroupCalendar([&] {
        TSchedulerStorageResourceItems& items = Storage.Resources().Items();
        for (int index = 0; index < items.Count(); ++index) {
            TSchedulerStorageResourceItem* item = items.GetItem(index);
            if (sameResourceName(item->Name(), OldName)) {
                item->SetResourceID(newID);
                item->SetName(newName);
                break;
            }
        }
        for (int index = Storage.GetEventCount() - 1; index >= 0; --index) {
            TSchedulerEvent* event = Storage.GetEvent(index);
            if (event->IsSharedWithResource(oldID)) {
                event->UnshareWithResource(oldID);
                event->ShareWithResource(newID);
            }
        }
    });
}

} // namespace kelmo
