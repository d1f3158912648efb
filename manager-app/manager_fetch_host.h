#pragma once
// What the fetch of changed user calendars takes from the manager's window:
// the marks of the peer list, the edit guard, the resources table's rights,
// the group calendar and the publication that ends a fetch cycle.
#include "manager-app/fetch/fetch_host.h"
#include "manager-app/manager_form.h"
#include "manager-app/publication/group_calendar_publication.h"
#include "manager-app/resources/resources_table.h"
#include "user-app/presence/presence.h"

namespace kelmo {

class ManagerForm::FetchHostAdapter : public FetchHost {
public:
    explicit FetchHostAdapter(ManagerForm& form) : form_(form) {}

    bool MarkChanged(const QString& address) override {
        bool marked = false;
        for (Peer& peer : form_.presence().peers().rows()) {
            if (peer.address == address) {
                peer.changed = true;
                marked = true;
            }
        }
        return marked;
    }
    std::optional<ChangedUser> TakeChangedUser() override {
        for (Peer& peer : form_.presence().peers().rows()) {
            if (peer.changed) {
                peer.changed = false;
                return ChangedUser{peer.name, peer.address};
            }
        }
        return std::nullopt;
    }
    bool GroupCalendarEditing() const override { return form_.EventEditing; }
    std::optional<std::string> RightsOf(const std::string& user) const override {
        const int row = form_.tvResources->findName(user, false);
        if (row < 0)
            return std::nullopt;
        return form_.tvResources->row(row).rights;
    }
    void ChangeGroupCalendar(const std::function<void(TSchedulerStorage&)>& steps) override {
        form_.updateGroupCalendar([&] { steps(form_.Storage); });
        form_.Modified = true;
    }
    void FetchCycleEnded() override {
        form_.publication_->MergePublishFlag = true;
        form_.PublishGroupCalendar();
    }
    void Note(const QString& text) override { form_.Note(text); }

private:
    ManagerForm& form_;
};

} // namespace kelmo
