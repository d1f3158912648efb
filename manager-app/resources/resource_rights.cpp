/*
 * Turns the words of the resources table into the short codes of calendar files and back. Both
 * list builders keep the order of the rows and differ only in whether a row without rights is left
 * out.
 */
#include "manager-app/resources/resource_rights.h"

namespace kelmo {

ResourceRights RightsOfRow(const ResourceRow& row) {
    const std::string rt = row.rights == "Write" ? "W" : row.rights == "Read" ? "R" : row.rights;
    const std::string sw = row.show == "Yes" ? "11" : row.show == "No" ? "22" : row.show;
    return {row.name, rt, sw};
}

std::vector<ResourceRights> PublishedRights(const std::vector<ResourceRow>& rows) {
    std::vector<ResourceRights> rights;
    for (const ResourceRow& row : rows)
        rights.push_back(RightsOfRow(row));
    return rights;
}

std::vector<ResourceRights> FileRights(const std::vector<ResourceRow>& rows) {
    std::vector<ResourceRights> rights;
    for (const ResourceRow& row : rows) {
        if (!row.rights.empty())
            rights.push_back(RightsOfRow(row));
    }
    return rights;
}

std::string RightsFromRt(const std::string& rt) {
    // Not a full inverse of RightsOfRow: a text such as "Other" is written as it is but comes back
    // empty.
    return rt == "W" ? "Write" : rt == "R" ? "Read" : "";
}

std::string ShowFromSW(const std::string& sw) {
    return sw == "11" ? "Yes" : sw == "22" ? "No" : "";
}

} // namespace kelmo
