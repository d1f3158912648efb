// The manager's roles on the network, composed: presence tells the serving
// role of serving managers, the user registry of the users' names and the
// exchange of their uploads; the serving choice starts and stops serving,
// and meeting another serving manager ends the program.
#include "manager-app/exchange/manager_exchange.h"
#include "manager-app/manager_form.h"
#include "manager-app/serving/serving_role.h"
#include "manager-app/users/user_registry.h"
#include "platform/app/application.h"
#include "platform/widgets/frame_animator.h"
#include "platform/widgets/radio_group.h"
#include "shared-app/presence/datagrams.h"
#include "shared-app/presence/presence.h"
#include "shared-app/transfer/transfer_ports.h"

#include <QSignalBlocker>

namespace kelmo {

// A name heard during an edit registers no one: the edit holds the group
// calendar.
void ManagerForm::buildRoles() {
    PeerTable& peers = presence().peers();
    serving_ = new ServingRole(peers, MyName, TimerRassylki->interval(), this);
    users_ = new UserRegistry(peers, *rights_, Storage, MyName,
                              [this](const auto& steps) { updateGroupCalendar(steps); }, this);
    connect(&presence(), &Presence::servingManagerHeard, serving_,
            &ServingRole::servingManagerHeard);
    connect(&presence(), &Presence::userNamed, users_,
            [this](const std::string& name, const QString& address) {
                if (!exchange_->EventEditing())
                    users_->nameAnnounced(name, address);
            });
    connect(&presence(), &Presence::userChanged, exchange_.get(), &ManagerExchange::userChanged);
    connect(users_, &UserRegistry::registered, this, [this] {
        exchange_->calendarReplaced();
        edits().setModified(true);
    });
    connect(users_, &UserRegistry::changed, this, [this] { edits().setModified(true); });
    connect(users_, &UserRegistry::rightsChanged, this, [this] {
        exchange_->calendarChanged();
        edits().setModified(true);
    });

    connect(RadioGroup1, &RadioGroup::clicked, serving_,
            [this] { serving_->choose(RadioGroup1->itemIndex() == 0); });
    connect(serving_, &ServingRole::choiceChanged, this, [this] {
        const QSignalBlocker shown(RadioGroup1);
        RadioGroup1->setItemIndex(serving_->online() ? 0 : 1);
        ApplyServerMode();
    });
    connect(serving_, &ServingRole::started, this, &ManagerForm::applyServingChoice);
    connect(serving_, &ServingRole::conflict, this, &ManagerForm::conflictWithManager);
    connect(serving_, &ServingRole::yielding, this, &ManagerForm::yieldToServingManager);
}

void ManagerForm::ApplyServerMode() {
    if (Serving()) {
        // Only on the chosen adapter's network.
        const QHostAddress on = SelectedAdapter ? SelectedAdapter->address : QHostAddress::AnyIPv4;
        if (!exchange_->serve(kManagerPort, on))
            Note("The KelmoManager cannot serve the calendar: port 8764 is in use.");
        serving_->meetListedManagers();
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

void ManagerForm::applyServingChoice() {
    if (Serving() && Broadcast(MyName))
        Broadcast(std::string(kManagerHere));
    ApplyServerMode();
    TimerRassylki->setEnabled(true);
}

// The serving role chose "Offline" already.
void ManagerForm::conflictWithManager(const QString& otherName, const QString& program) {
    TimerRassylki->setEnabled(false);
    Schetchik->setEnabled(false);
    exchange_->holdPublication();
    Application::showFinalMessage("The " + program + " is already loaded by " + otherName + "!");
    EndProgram(0);
}

// It has announced nothing, so it ends without a word on the network.
void ManagerForm::yieldToServingManager(const QString& otherName) {
    Schetchik->setEnabled(false);
    Application::showFinalMessage("The KelmoServer is already loaded by " + otherName + "!");
    EndProgram(0);
}

} // namespace kelmo
