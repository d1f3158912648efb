#pragma once
// A tab of the ribbon: its groups side by side. When the tab is narrower than
// its groups want, they give way one step at a time, every group taking a
// gentle step before any takes a harder one, the rightmost group first:
// captions in two lines, then small buttons, then collapsed groups.
#include "platform/widgets/ribbon_group.h"

#include <QPointer>
#include <vector>

namespace kelmo {

class RibbonTab : public QWidget {
    Q_OBJECT
public:
    explicit RibbonTab(QWidget* parent = nullptr);
    RibbonGroup* addGroup(const QString& caption);
    // A group placed before the tab's other groups.
    RibbonGroup* addFirstGroup(const QString& caption);
    // The group with this caption; none when the tab has none.
    RibbonGroup* group(const QString& caption) const;

    // Every group in its full fit.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<RibbonGroup*> groups() const;
    void arrange();

    std::vector<QPointer<RibbonGroup>> groups_;
};

} // namespace kelmo
