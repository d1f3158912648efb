// The thirteen custom fields that every store of both programs declares, in
// their fixed order behind the seventeen standard fields (30 columns in all).
#pragma once

#include <array>
#include <string_view>

namespace kelmo {

class TCustomSchedulerStorage;

struct CustomFieldDecl {
    std::string_view name;
    std::string_view valueType; // caption of the value type
};

const std::array<CustomFieldDecl, 13>& ProgramCustomFields();

// Appends the thirteen custom fields to the store's CustomFields, in order.
void DeclareProgramCustomFields(TCustomSchedulerStorage& storage);

} // namespace kelmo
