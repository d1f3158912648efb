#pragma once
// What the publication of the group calendar takes from the manager's window:
// the group calendar and its view, the resources table, the peer list and
// the broadcast.
#include "manager-app/manager_form.h"
#include "manager-app/publication/publication_host.h"
#include "manager-app/resources/resources_table.h"

namespace kelmo {

class ManagerForm::PublicationHostAdapter : public PublicationHost {
public:
    explicit PublicationHostAdapter(ManagerForm& form) : form_(form) {}

    const TSchedulerStorage& GroupCalendar() const override { return form_.Storage; }
    int ResourcesPerPage() const override { return form_.GroupView.ResourcesPerPage(); }
    std::vector<ResourceRow> ResourceRows() const override { return form_.tvResources->rows(); }
    bool IsKnownPeer(const QHostAddress& peer) const override { return form_.IsKnownPeer(peer); }
    bool Broadcast(const std::string& datagram) override { return form_.Broadcast(datagram); }
    void ShowNote(const QString& text) override { form_.showNote(text); }

private:
    ManagerForm& form_;
};

} // namespace kelmo
