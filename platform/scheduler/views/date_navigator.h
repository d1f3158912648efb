#pragma once
// The date navigator: rows of month panes in which the user selects days (a
// click, a drag over days, Ctrl for more days, a click left of a week for the
// week). The owner may draw the month panes, the day-name captions and the
// day numbers itself through the custom-draw hooks.
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <set>

namespace kelmo {

class TSchedulerDateNavigator;

// What a custom-draw hook may change before the navigator draws the part
// itself, or draw on its own and set done.
struct TDateNavigatorDrawInfo {
    QRectF rect;
    int month = 0; // the pane's month, 1..12
    int year = 0;
    int date = 0;   // day numbers: the day drawn (days since 1899-12-30)
    int column = 0; // captions: 0..6 from the left of the pane
    bool selected = false;
    QColor brush; // background; invalid: the navigator's
    QColor textColor;
    QFont font;
    bool transparent = false; // content: draw days over what the hook drew
};

class TSchedulerDateNavigator : public QWidget {
    Q_OBJECT
public:
    using CustomDraw = std::function<void(TSchedulerDateNavigator* navigator, QPainter& painter,
                                          TDateNavigatorDrawInfo& info, bool& done)>;

    explicit TSchedulerDateNavigator(QWidget* parent = nullptr);

    int rowCount() const { return rows_; }
    void setRowCount(int rows);
    void setFirstDayOfWeek(int weekday); // 0 Sunday
    int firstDayOfWeek() const { return firstDayOfWeek_; }
    // Shows the month of day first (days since 1899-12-30).
    void setFirstMonth(int day);
    // Makes the month of day visible, keeping the panes if it already is.
    void makeVisible(int day);
    const std::set<int>& selection() const { return selection_; }
    void setSelection(const std::set<int>& days);
    QSize paneSize() const;
    QSize sizeHint() const override;

    // The days of [first, last] that hold events: their numbers are bold.
    using EventDaysQuery = std::function<std::set<int>(int first, int last)>;
    void setEventDays(EventDaysQuery query);

    CustomDraw OnCustomDrawContent;
    CustomDraw OnCustomDrawDayCaption;
    CustomDraw OnCustomDrawDayNumber;

signals:
    // The user changed the selection.
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Pane {
        int monthStart; // first day of the month
        QRectF rect;
        QRectF days; // the grid of days
    };
    std::vector<Pane> panes() const;
    int dayAt(const QPointF& pos, bool* weekSelector = nullptr) const;
    int gridStart(int monthStart) const;
    void paintPane(QPainter& painter, const Pane& pane, bool first, bool last);
    void shiftMonths(int months);

    int rows_ = 2;
    int firstDayOfWeek_ = 1;
    int firstMonth_;
    std::set<int> selection_;
    int anchor_ = -1;
    bool dragging_ = false;
    EventDaysQuery eventDaysQuery_;
    std::set<int> eventDays_; // of the panes being painted
    QRectF previousArrow_;
    QRectF nextArrow_;
};

} // namespace kelmo
