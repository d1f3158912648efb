#pragma once
// The users' rights in the group calendar: one row per resource of it with
// the resource's name, the user's rights ("Write" or "Read") and whether the
// users are shown the resource ("Yes" or "No"). Saving, the publication and
// the group calendar read these rows; the resources table shows and edits
// them, and follows every change through the signals.
#include <QObject>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

struct ResourceRow {
    std::string name;
    std::string rights; // "Write", "Read", or empty
    std::string show;   // "Yes", "No", or empty
};

class RightsModel : public QObject {
    Q_OBJECT
public:
    static constexpr int kNameColumn = 0;   // tvColumnResources
    static constexpr int kRightsColumn = 1; // tvColumnRights
    static constexpr int kShowColumn = 2;   // tvShow
    static constexpr int kColumns = 3;

    explicit RightsModel(QObject* parent = nullptr) : QObject(parent) {}

    int rowCount() const { return static_cast<int>(rows_.size()); }
    const ResourceRow& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    const std::vector<ResourceRow>& rows() const { return rows_; }
    std::string value(int row, int column) const;

    int appendRow(const ResourceRow& row);
    void setValue(int row, int column, const std::string& value);
    void removeRow(int row);
    void clear();

    // The first row whose name equals the text, exactly or as resource names
    // compare ignoring case (resource_names.h); -1 when there is none.
    int findName(std::string_view name, bool ignoreCase) const;
    // Whether a row other than the given one holds the name, ignoring case.
    bool nameHeldBesides(std::string_view name, int row) const;

signals:
    void rowAppended(int row);
    void valueChanged(int row, int column);
    void rowRemoved(int row);
    void cleared();

private:
    std::vector<ResourceRow> rows_;
};

} // namespace kelmo
