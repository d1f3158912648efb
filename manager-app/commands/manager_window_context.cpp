// What the secondary windows use of the manager's main window.
#include "manager-app/manager_form.h"
#include "manager-app/resources/resources_table.h"
#include "user-app/calendar/resource_names.h"

#include <QStyle>

namespace kelmo {

QIcon ManagerForm::programIcon() const {
    return style()->standardIcon(QStyle::SP_DriveNetIcon);
}

// The own row is the one named MyName, wherever it stands: a file whose
// resources were reordered does not list it first.
bool ManagerForm::resourceNameTaken(const std::string& name) const {
    for (const ResourceRow& row : tvResources->rows()) {
        if (row.name != MyName && sameResourceName(row.name, name))
            return true;
    }
    return false;
}

} // namespace kelmo
