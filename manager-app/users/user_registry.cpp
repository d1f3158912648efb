/*
 * Keeps three things in step as names are announced or rows edited: the peer table, the rights
 * rows and the resources of the group calendar. An announced name is first tried as a rename of
 * its address and registered just when no rename was found. Changes to the calendar's resources go
 * through update_, while the signals tell the rest of the program what happened.
 */
#include "manager-app/users/user_registry.h"

#include "manager-app/resources/resource_visibility.h"
#include "manager-app/resources/rights_model.h"
#include "manager-app/resources/user_removal.h"
#include "manager-app/resources/user_removal_question.h"
#include "platform/app/silent_abort.h"
#include "shared-app/calendar/resource_names.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/calendar/resource_rename.h"
#include "shared-app/presence/peer_table.h"

namespace kelmo {

UserRegistry::UserRegistry(PeerTable& peers, RightsModel& rights, TSchedulerStorage& calendar,
                           const std::string& ownName, CalendarUpdate update, QObject* parent)
    : QObject(parent), peers_(peers), rights_(rights), calendar_(calendar), ownName_(ownName),
      update_(std::move(update)) {}

void UserRegistry::nameAnnounced(const std::string& name, const QString& address) {
    if (name == ownName_)
        return;
    // A failure ends here with a warning, so one name that cannot be registered does not stop the
    // caller.
    try {
        if (renameAddress(name, address))
            return;
        registerUser(name);
        emit changed();
    } catch (const std::exception& error) {
        qWarning("The user %s is not registered: %s", name.c_str(), error.what());
    }
}

bool UserRegistry::renameAddress(const std::string& name, const QString& address) {
    bool renamed = false;
    for (int row = 0; row < peers_.size();) {
        if (peers_.at(row).address == address && peers_.at(row).name != name) {
            // Copied before the row goes, since rename() still needs the old name.
            const std::string oldName = peers_.at(row).name;
            peers_.remove(row);
            rename(oldName, name);
            renamed = true;
            // The row number stays: after the removal the next peer stands at this position.
            continue;
        }
        ++row;
    }
    return renamed;
}

void UserRegistry::registerUser(const std::string& name) {
    if (rights_.findName(name, true) >= 0)
        return;
    // The resource comes before the row: if adding it throws, no rights row is left without a
    // resource.
    update_([&] { AddNamedResource(calendar_, name); });
    rights_.appendRow({name, "Write", "Yes"});
    qInfo("User %s registered", name.c_str());
    emit registered();
}

// A name that another row holds would give two rows and two resources one
// name and merge the computer into that user: the old row, its resource and
// its events stay as they are.
void UserRegistry::rename(const std::string& oldName, const std::string& newName) {
    const int row = rights_.findName(oldName, false);
    if (rights_.nameHeldBesides(newName, row)) {
        qWarning("%s renamed itself to %s, the name of another user: the rename is not followed",
                 oldName.c_str(), newName.c_str());
        return;
    }
    // A user without a rights row still has the resource renamed below.
    if (row >= 0)
        rights_.setValue(row, RightsModel::kNameColumn, newName);
    update_([&] { renameResource(calendar_, oldName, newName, EventsWithoutResource::Keep); });
}

void UserRegistry::removeUser(int row) {
    const std::string name = rights_.value(row, RightsModel::kNameColumn);
    // The own name is tested first, so the question is not even asked for the own row. Throwing
    // here leaves the calendar untouched and changed() unsent.
    if (sameResourceName(name, ownName_) || !ConfirmUserRemoval(calendar_, name))
        throw SilentAbort();
    emit changed();
    update_([&] { RemoveUser(calendar_, name); });
}

void UserRegistry::rightsChosen(int row) {
    // Put back to "Write" before the visibility is applied and rightsChanged() goes out, so
    // neither works with a lesser right for the own row.
    if (sameResourceName(rights_.value(row, RightsModel::kNameColumn), ownName_))
        rights_.setValue(row, RightsModel::kRightsColumn, "Write");
    ApplyTableVisibility(rights_, calendar_);
    emit rightsChanged();
}

} // namespace kelmo
