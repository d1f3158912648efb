#pragma once
// The manager's resources table tvResources: one row per resource of the
// group calendar with the resource's name, the user's rights ("Write" or
// "Read") and whether the users are shown the resource ("Yes" or "No").
//
// Rows that the program writes (registration, rename, opening a file) are
// written straight into the table and post nothing; a value the user picks
// in a drop-down is posted at once and reported by posted(), which runs the
// after-post steps. Under the grid a navigator moves the focused row and
// deletes it; the table asks nothing itself, its before-delete step may.
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QTableWidget;

namespace kelmo {

struct ResourceRow {
    std::string name;
    std::string rights; // "Write", "Read", or empty
    std::string show;   // "Yes", "No", or empty
};

class ResourcesTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNameColumn = 0;   // tvColumnResources
    static constexpr int kRightsColumn = 1; // tvColumnRights
    static constexpr int kShowColumn = 2;   // tvShow

    explicit ResourcesTable(const QString& name, QWidget* parent = nullptr);

    int rowCount() const;
    ResourceRow row(int index) const;
    std::vector<ResourceRow> rows() const;
    std::string value(int row, int column) const;

    // Program writes: no after-post step runs for them.
    int appendRow(const ResourceRow& row);
    void setValue(int row, int column, const std::string& value);
    void clear();

    // The first row whose name equals the text, exactly or as resource names
    // compare ignoring case (resource_names.h); -1 when there is none.
    int findName(std::string_view name, bool ignoreCase) const;
    // Whether a row other than the given one holds the name, ignoring case.
    bool nameHeldBesides(std::string_view name, int row) const;

    QTableWidget* grid() const { return grid_; }

    // The focused row, -1 when none is.
    int focusedRow() const;
    // No row is focused any more; an edit in progress is posted first.
    void clearFocusedRow();
    // The navigator's Delete: the before-delete step may keep the row by
    // raising, which then goes on to the caller; otherwise the row goes and
    // deleted() follows.
    void deleteFocusedRow();
    void setBeforeDelete(std::function<void(int row)> step) { beforeDelete_ = std::move(step); }
    QWidget* navigator() const { return navigator_; }

signals:
    // The user's choice in the Rights or Show drop-down of the row was posted.
    void posted(int row);
    void deleted();
    // The keyboard focus went from the grid to another widget.
    void left();

private:
    void buildNavigator();
    void focusRow(int row);
    void updateFooter();

    QTableWidget* grid_;
    QWidget* navigator_;
    QLabel* footer_;
    std::function<void(int)> beforeDelete_;
    bool writing_ = false;
};

} // namespace kelmo
