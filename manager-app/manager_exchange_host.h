/*
 * Forwards the exchange's calls to the form, holding no state but a reference to it, so answers
 * reflect the form at the moment of the call and the form must outlive the adapter. Marks live in
 * the peer rows themselves: MarkChanged sets them and TakeChangedUser clears them one row at a
 * time.
 */
#pragma once
// What the exchange with the user programs takes from the manager's window:
// the serving choice, the marks of the peer list, the resources table, the
// group calendar and its view, the broadcast and the status bar.
#include "manager-app/exchange/exchange_host.h"
#include "manager-app/manager_form.h"
#include "manager-app/resources/resources_table.h"
#include "shared-app/presence/presence.h"

namespace kelmo {

class ManagerForm::ExchangeHostAdapter : public ManagerExchangeHost {
public:
    explicit ExchangeHostAdapter(ManagerForm& form) : form_(form) {}

    bool Serving() const override { return form_.Serving(); }
    // Several rows may share an address: two users at one address are both marked and both
    // returned. An unknown address gives an empty list.
    std::vector<ChangedUser> MarkChanged(const QString& address) override {
        std::vector<ChangedUser> users;
        for (Peer& peer : form_.presence().peers().rows()) {
            if (peer.address == address) {
                peer.changed = true;
                users.push_back({peer.name, peer.address});
            }
        }
        return users;
    }
    // Name and address must both match, so a row that has gone or changed its address gives false.
    bool TakeChangedUser(const ChangedUser& user) override {
        for (Peer& peer : form_.presence().peers().rows()) {
            if (peer.name == user.name && peer.address == user.address) {
                peer.changed = false;
                return true;
            }
        }
        return false;
    }
    std::optional<std::string> RightsOf(const std::string& user) const override {
        const int row = form_.tvResources->findName(user, false);
        // A negative row means the name is not in the table, which callers can tell apart from a
        // row with empty rights.
        if (row < 0)
            return std::nullopt;
        return form_.tvResources->row(row).rights;
    }
    void ChangeGroupCalendar(const std::function<void(TSchedulerStorage&)>& steps) override {
        form_.updateGroupCalendar([&] { steps(form_.Storage); });
        // Reached only when the steps return; an exception from them passes through after the view
        // is refreshed.
        form_.edits().setModified(true);
    }

    const TSchedulerStorage& GroupCalendar() const override { return form_.Storage; }
    int ResourcesPerPage() const override { return form_.GroupView.ResourcesPerPage(); }
    std::vector<ResourceRow> ResourceRows() const override { return form_.tvResources->rows(); }
    bool IsKnownPeer(const QHostAddress& peer) const override { return form_.IsKnownPeer(peer); }
    bool Broadcast(const std::string& datagram) override { return form_.Broadcast(datagram); }

    void Note(const QString& text) override { form_.Note(text); }
    void ShowNote(const QString& text) override { form_.showNote(text); }

private:
    ManagerForm& form_;
};

} // namespace kelmo
