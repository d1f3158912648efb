#include "platform/widgets/ribbon_tab.h"

#include <QEvent>
#include <algorithm>
#include <array>
#include <optional>

namespace kelmo {
namespace {

constexpr int kMargin = 2;
constexpr int kGroupSpacing = 2;
constexpr std::array kFits{RibbonFit::Full, RibbonFit::TwoLineCaptions, RibbonFit::SmallButtons,
                           RibbonFit::Collapsed};
using FitWidths = std::array<int, kFits.size()>;

// The next fit of a group that is narrower than its present one.
std::optional<std::size_t> narrowerFit(const FitWidths& widths, std::size_t fit) {
    for (std::size_t next = fit + 1; next < widths.size(); ++next) {
        if (widths[next] < widths[fit])
            return next;
    }
    return std::nullopt;
}

// The fit of every group for the room: step by step, the group whose next
// narrower fit is the gentlest gives way, the rightmost of equals first,
// until the groups fit or none can give way any more.
std::vector<std::size_t> fitsForRoom(const std::vector<FitWidths>& widths, int room) {
    std::vector<std::size_t> fits(widths.size(), 0);
    int total = 0;
    for (const FitWidths& group : widths)
        total += group[0];
    while (total > room) {
        std::optional<std::size_t> giving;
        std::size_t givingTo = 0;
        for (std::size_t group = widths.size(); group-- > 0;) {
            const std::optional<std::size_t> next = narrowerFit(widths[group], fits[group]);
            if (next && (!giving || *next < givingTo)) {
                giving = group;
                givingTo = *next;
            }
        }
        if (!giving)
            break;
        total -= widths[*giving][fits[*giving]] - widths[*giving][givingTo];
        fits[*giving] = givingTo;
    }
    return fits;
}

} // namespace

RibbonTab::RibbonTab(QWidget* parent) : QWidget(parent) {
}

RibbonGroup* RibbonTab::addGroup(const QString& caption) {
    auto* group = new RibbonGroup(caption, this);
    groups_.emplace_back(group);
    updateGeometry();
    return group;
}

RibbonGroup* RibbonTab::addFirstGroup(const QString& caption) {
    auto* group = new RibbonGroup(caption, this);
    groups_.emplace(groups_.begin(), group);
    updateGeometry();
    return group;
}

RibbonGroup* RibbonTab::group(const QString& caption) const {
    for (RibbonGroup* group : groups()) {
        if (group->caption() == caption)
            return group;
    }
    return nullptr;
}

std::vector<RibbonGroup*> RibbonTab::groups() const {
    std::vector<RibbonGroup*> present;
    for (const QPointer<RibbonGroup>& group : groups_) {
        if (group)
            present.push_back(group);
    }
    return present;
}

QSize RibbonTab::sizeHint() const {
    const std::vector<RibbonGroup*> shown = groups();
    int width = shown.empty() ? 0 : kGroupSpacing * int(shown.size() - 1);
    int height = 0;
    for (RibbonGroup* group : shown) {
        width += group->widthFor(RibbonFit::Full);
        height = std::max(height, group->sizeHint().height());
    }
    return QSize(width + 2 * kMargin, height + 2 * kMargin);
}

// Narrower than the groups can give way to, the tab cuts off what is beyond
// its right edge; the window's width is not held up by its ribbon.
QSize RibbonTab::minimumSizeHint() const {
    return QSize(0, sizeHint().height());
}

void RibbonTab::arrange() {
    const std::vector<RibbonGroup*> shown = groups();
    std::vector<FitWidths> widths;
    for (RibbonGroup* group : shown) {
        FitWidths& fitWidths = widths.emplace_back();
        for (std::size_t fit = 0; fit < kFits.size(); ++fit)
            fitWidths[fit] = group->widthFor(kFits[fit]);
    }
    const QRect area = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const int spacing = shown.empty() ? 0 : kGroupSpacing * int(shown.size() - 1);
    const std::vector<std::size_t> fits = fitsForRoom(widths, area.width() - spacing);
    int x = area.left();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i]->setFit(kFits[fits[i]]);
        const int width = widths[i][fits[i]];
        shown[i]->setGeometry(x, area.top(), width, area.height());
        x += width + kGroupSpacing;
    }
}

// A group that changed its size, came or went.
bool RibbonTab::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildRemoved) {
        updateGeometry();
        arrange();
    }
    return QWidget::event(event);
}

void RibbonTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

} // namespace kelmo
