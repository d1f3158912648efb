#pragma once
// How the rows of the rights model travel in calendar files and in the
// published group calendar: Rights "Write"/"Read" as Rt "W"/"R", Show
// "Yes"/"No" as SW "11"/"22"; any other text goes as it is.
#include "manager-app/resources/rights_model.h"
#include "shared-app/calendar/calendar_file_writer.h"

#include <vector>

namespace kelmo {

ResourceRights RightsOfRow(const ResourceRow& row);
// The publication carries every row.
std::vector<ResourceRights> PublishedRights(const std::vector<ResourceRow>& rows);
// A calendar file carries the rows whose Rights cell is not empty.
std::vector<ResourceRights> FileRights(const std::vector<ResourceRow>& rows);

// Reading back: "W"/"R" and "11"/"22"; any other value gives an empty cell.
std::string RightsFromRt(const std::string& rt);
std::string ShowFromSW(const std::string& sw);

} // namespace kelmo
