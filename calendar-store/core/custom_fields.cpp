/*
 * Keeps the table of custom fields and appends them to a store inside one update.
 */
#include "calendar-store/core/custom_fields.h"

#include "calendar-store/core/storage.h"

#include <string>

namespace kelmo {

const std::array<CustomFieldDecl, 13>& ProgramCustomFields() {
    static const std::array<CustomFieldDecl, 13> fields{{
        {"SyncIDField", "String"},
        {"FcbEmail", "String"},
        {"FEditTo", "String"},
        {"FEditCc", "String"},
        {"FEditBcc", "String"},
        {"FCBoxAttach", "String"},
        {"FMemoInfo", "String"},
        {"FLblOwner", "String"},
        {"FEditSubject", "String"},
        {"IconIndex", "Integer"},
        {"FLblStatus", "String"},
        {"FThrough", "String"},
        {"IDD", "String"},
    }};
    return fields;
}

void DeclareProgramCustomFields(TCustomSchedulerStorage& storage) {
    storage.BeginUpdate();
    for (const CustomFieldDecl& decl : ProgramCustomFields()) {
        // Add appends, so the order of the table becomes the order of the columns; a row put in
        // the middle would shift the index of those after it.
        TSchedulerStorageField* field = storage.CustomFields().Add();
        field->SetName(std::string(decl.name));
        field->SetValueType(std::string(decl.valueType));
    }
    storage.EndUpdate();
}

} // namespace kelmo
