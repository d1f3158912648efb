// The manager's side of the presence protocol: the datagram handler with the
// registration and renaming of users and the marks of changed calendars, the
// announcement while serving, the ageing of the peer list, the serving choice
// and the end on meeting another serving manager.
#include "platform/app/ask_service.h"
#include "user-app/calendar/calendar_store.h"
#include "user-app/calendar/resource_names.h"
#include "manager-app/manager_form.h"
#include "user-app/presence/datagrams.h"
#include "user-app/presence/peer_list.h"
#include "manager-app/resources/resources_table.h"
#include "platform/text/code_page.h"
#include "user-app/transfer/transfer_server.h"
#include "platform/widgets/frame_animator.h"
#include "platform/widgets/radio_group.h"

namespace kelmo {

void ManagerForm::UDPPort1DataIn(const QByteArray& datagram, const QHostAddress& sender) {
    LastDatagram = datagram.toStdString();
    const std::string_view word = LastDatagram;
    const QString address = sender.toString();
    const QString name = toQString(word);

    const int managerRow = TreeList1->takeDatagram(word, address, LeavingRows::FirstOnly);
    if (managerRow >= 0) {
        const QString managerName = TreeList1->hostName(managerRow);
        if (managerName != toQString(MyName))
            conflictWithManager(managerName, "KelmoServer");
    }
    // A user program's name. Only a name that can head a section of the
    // published calendar becomes a user.
    if (!isDatagramWord(word) && word != MyName && !EventEditing &&
        networkNameProblem(word).empty()) {
        try {
            bool renamed = false;
            for (int row = 0; row < TreeList1->rowCount();) {
                if (TreeList1->ipAddress(row) == address && TreeList1->hostName(row) != name) {
                    OldName = toCodePage(TreeList1->hostName(row));
                    TreeList1->removeRow(row);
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
    for (int row = 0; row < TreeList1->rowCount(); ++row) {
        if (TreeList1->ipAddress(row) == address) {
            TreeList1->setCell(row, kChangedColumn, "X");
            marked = true;
        }
    }
    if (marked && !FetchInProgress)
        VertushkaZabora->setEnabled(true);
}

void ManagerForm::TimerRassylkiTimer() {
    if (Serving() && Broadcast(MyName))
        Broadcast(std::string(kManagerHere));
}

void ManagerForm::SchetchikTimer() {
    TreeList1->ageRows();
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
        for (int row = 0; row < TreeList1->rowCount(); ++row) {
            if (TreeList1->isManager(row) && TreeList1->hostName(row) != toQString(MyName))
                conflictWithManager(TreeList1->hostName(row), "KelmoManager");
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
