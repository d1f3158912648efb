/*
 * Keeps the online choice and turns the end of a timer and the announcements of other managers
 * into signals. start() opens the listening when the choice is online; the timer, another manager
 * or a changed choice closes it. With no listening open, another manager leads to meet(), which
 * goes offline before it reports the conflict.
 */
#include "manager-app/serving/serving_role.h"

#include "platform/text/code_page.h"
#include "shared-app/presence/peer_table.h"

namespace kelmo {
namespace {

// A late timer on either side of the announcement period.
constexpr int kLateTimerMarginMs = 500;

} // namespace

ServingRole::ServingRole(const PeerTable& peers, const std::string& ownName, int announcementMs,
                         QObject* parent)
    : QObject(parent), peers_(peers), ownName_(ownName),
      listening_(new Timer(announcementMs + kLateTimerMarginMs, false, this)) {
    connect(listening_, &Timer::timeout, this, &ServingRole::listened);
}

void ServingRole::choose(bool online) {
    if (online == online_)
        return;
    listening_->setEnabled(false);
    online_ = online;
    emit choiceChanged();
}

void ServingRole::start() {
    if (online_)
        listening_->setEnabled(true);
    else
        emit started();
}

void ServingRole::listened() {
    listening_->setEnabled(false);
    emit started();
}

void ServingRole::servingManagerHeard(const std::string& name) {
    if (name == ownName_)
        return;
    if (listening()) {
        // Stopped first, so that listened() cannot emit started() after this manager has yielded;
        // online_ is left alone.
        listening_->setEnabled(false);
        emit yielding(toQString(name));
    } else {
        meet(name, "KelmoServer");
    }
}

// The rows are copied: meeting a manager goes offline, which is announced.
void ServingRole::meetListedManagers() {
    const std::vector<Peer> listed = peers_.rows();
    for (const Peer& peer : listed) {
        if (peer.manager && peer.name != ownName_)
            meet(peer.name, "KelmoManager");
    }
}

void ServingRole::meet(const std::string& otherName, const QString& program) {
    // choose() emits nothing when the choice is offline already; the conflict is reported either
    // way.
    choose(false);
    emit conflict(toQString(otherName), program);
}

} // namespace kelmo
