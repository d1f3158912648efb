#pragma once
// The manager's resources table tvResources: the view of the rights model,
// one row per row of it.
//
// Rows that the program writes into the model (registration, rename, opening
// a file) are shown and post nothing; a value the user picks in a drop-down
// is written into the model at once and reported by posted(), which runs the
// after-post steps; leaving the grid posts an edit in progress and leaves no
// row focused. Under the grid a navigator moves the focused row and deletes
// it; the table asks nothing itself, its before-delete step may.
#include "manager-app/resources/rights_model.h"

#include <QWidget>
#include <functional>

class QLabel;
class QTableWidget;

namespace kelmo {

class ResourcesTable : public QWidget {
    Q_OBJECT
public:
    ResourcesTable(RightsModel& model, const QString& name, QWidget* parent = nullptr);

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

private:
    void buildNavigator();
    void showRow(int row);
    void showValue(int row, int column);
    void focusRow(int row);
    void updateFooter();

    RightsModel& model_;
    QTableWidget* grid_;
    QWidget* navigator_;
    QLabel* footer_;
    std::function<void(int)> beforeDelete_;
    bool writing_ = false;
};

} // namespace kelmo
