// The manager's side of the presence protocol: the datagram handler with the
// registration and renaming of users and the marks of changed calendars, the
// serving choice and the end on meeting another serving manager.
#include "calendar-store/resources/resources.h"
#include "manager-app/exchange/manager_exchange.h"
#include "manager-app/manager_form.h"
#include "manager-app/resources/resources_table.h"
#include "platform/app/application.h"
#include "platform/text/code_page.h"
#include "platform/widgets/frame_animator.h"
#include "platform/widgets/radio_group.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/calendar/resource_names.h"
#include "shared-app/calendar/resource_rename.h"
#include "shared-app/presence/datagrams.h"
#include "shared-app/presence/presence.h"
#include "shared-app/transfer/transfer_ports.h"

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
        const std::string managerName =
            managerRow >= 0 ? peers.at(managerRow).name : std::string(MyName);
        if (managerName != MyName && ListeningBeforeServing())
            yieldToServingManager(toQString(managerName));
        else if (managerName != MyName)
            conflictWithManager(toQString(managerName), "KelmoServer");
    }
    // A user program's name. Only a name that can head a section of the
    // published calendar becomes a user.
    if (!isDatagramWord(word) && word != MyName && !exchange_->EventEditing() &&
        networkNameProblem(word).empty()) {
        try {
            bool renamed = false;
            for (int row = 0; row < peers.size();) {
                if (peers.at(row).address == address && peers.at(row).name != word) {
                    const std::string oldName = peers.at(row).name;
                    peers.remove(row);
                    ApplyPeerRename(oldName, LastDatagram);
                    renamed = true;
                    continue;
                }
                ++row;
            }
            if (!renamed) {
                EnsureUserResource(LastDatagram);
                edits().setModified(true);
            }
        } catch (const std::exception& error) {
            qWarning("The user %s is not registered: %s", qPrintable(name), error.what());
        }
    }
    if (word == kIChanged)
        exchange_->userChanged(address);
}

// A choice made while the manager still listens replaces the one it read.
void ManagerForm::RadioGroup1Click() {
    listenBeforeServing_->setEnabled(false);
    ApplyServerMode();
}

void ManagerForm::ApplyServerMode() {
    if (Serving()) {
        // Only on the chosen adapter's network.
        const QHostAddress on = SelectedAdapter ? SelectedAdapter->address : QHostAddress::AnyIPv4;
        if (!exchange_->serve(kManagerPort, on))
            Note("The KelmoManager cannot serve the calendar: port 8764 is in use.");
        for (const Peer& peer : presence().peers().rows()) {
            if (peer.manager && peer.name != MyName)
                conflictWithManager(toQString(peer.name), "KelmoManager");
        }
        GIFAnimator1->start();
        TimerRassylki->setEnabled(true);
        if (Broadcast(MyName))
            Broadcast(std::string(kManagerHere));
        exchange_->calendarChanged(); // the users take the calendar served
    } else {
        exchange_->stopServing();
        showOfflinePicture();
        TimerRassylki->setEnabled(false);
        Broadcast(std::string(kLeaving));
    }
    SaveManagerSettings();
}

// This manager stops serving first, so that its next start does not serve.
void ManagerForm::conflictWithManager(const QString& otherName, const QString& program) {
    RadioGroup1->setItemIndex(1);
    TimerRassylki->setEnabled(false);
    Schetchik->setEnabled(false);
    exchange_->holdPublication();
    Application::showFinalMessage("The " + program + " is already loaded by " + otherName + "!");
    EndProgram(0);
}

// A starting manager that hears another one serve leaves it serving: it has
// announced nothing, so it ends without a word on the network and keeps its
// serving choice for the next start.
void ManagerForm::yieldToServingManager(const QString& otherName) {
    listenBeforeServing_->setEnabled(false);
    Schetchik->setEnabled(false);
    Application::showFinalMessage("The KelmoServer is already loaded by " + otherName + "!");
    EndProgram(0);
}

void ManagerForm::EnsureUserResource(const std::string& name) {
    if (tvResources->findName(name, true) >= 0)
        return;
    updateGroupCalendar([&] { AddNamedResource(Storage, name); });
    tvResources->appendRow({name, "Write", "Yes"});
    qInfo("User %s registered", name.c_str());
    exchange_->calendarReplaced();
    edits().setModified(true);
}

// The events move to the new name; resources they share with others stay.
// A name that another row holds would give two rows and two resources one
// name and merge the computer into that user: the old row, its resource and
// its events stay as they are.
void ManagerForm::ApplyPeerRename(const std::string& oldName, const std::string& newName) {
    const int row = tvResources->findName(oldName, false);
    if (tvResources->nameHeldBesides(newName, row)) {
        qWarning("%s renamed itself to %s, the name of another user: the rename is not followed",
                 oldName.c_str(), newName.c_str());
        return;
    }
    if (row >= 0)
        tvResources->setValue(row, ResourcesTable::kNameColumn, newName);
    updateGroupCalendar(
        [&] { renameResource(Storage, oldName, newName, EventsWithoutResource::Keep); });
}

} // namespace kelmo
