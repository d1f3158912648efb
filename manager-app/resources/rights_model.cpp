/*
 * Keeps the rows in a vector and emits a signal after each change, so a listener that reads the
 * model back finds the new state. Rows are known by index alone, and names are not checked for
 * duplicates here; nameHeldBesides lets a caller ask first.
 */
#include "manager-app/resources/rights_model.h"

#include "shared-app/calendar/resource_names.h"

namespace kelmo {
namespace {

template <typename Row>
auto& cellOf(Row& row, int column) {
    // Any column other than the first two falls through to show, so callers must pass a valid one.
    return column == RightsModel::kNameColumn     ? row.name
           : column == RightsModel::kRightsColumn ? row.rights
                                                  : row.show;
}

} // namespace

std::string RightsModel::value(int row, int column) const {
    return cellOf(this->row(row), column);
}

int RightsModel::appendRow(const ResourceRow& row) {
    rows_.push_back(row);
    emit rowAppended(rowCount() - 1);
    return rowCount() - 1;
}

void RightsModel::setValue(int row, int column, const std::string& value) {
    std::string& held = cellOf(rows_.at(static_cast<std::size_t>(row)), column);
    // Writing the value already held emits nothing.
    if (held == value)
        return;
    held = value;
    emit valueChanged(row, column);
}

void RightsModel::removeRow(int row) {
    // The row must exist, as erase checks no range. Later rows move up by one, so indexes kept
    // from before no longer fit.
    rows_.erase(rows_.begin() + row);
    emit rowRemoved(row);
}

void RightsModel::clear() {
    rows_.clear();
    emit cleared();
}

int RightsModel::findName(std::string_view name, bool ignoreCase) const {
    for (int index = 0; index < rowCount(); ++index) {
        const std::string& text = row(index).name;
        if (ignoreCase ? sameResourceName(text, name) : text == name)
            return index;
    }
    return -1;
}

bool RightsModel::nameHeldBesides(std::string_view name, int row) const {
    for (int index = 0; index < rowCount(); ++index) {
        // Skipping the given row lets it keep its own name in a rename; -1 skips none.
        if (index != row && sameResourceName(this->row(index).name, name))
            return true;
    }
    return false;
}

} // namespace kelmo
