/*
 * Lays out and paints a report with one day to a page: a heading, a column for each resource, a
 * band of long events and, below it, the hours with the timed events. The constructor puts the
 * days in order and sets the event cache to the span they cover. For each page, paintPage works
 * out a PageFrame, and the grid and both event passes draw from it, so their edges agree. Lengths
 * are in points from the paper's corner; days are whole numbers and times of day are fractions of
 * one.
 */
#include "platform/printing/daily_report.h"

#include "platform/scheduler/control/scheduler_dates.h"
#include "platform/scheduler/views/side_by_side.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <algorithm>

namespace kelmo {
namespace {

const QColor kHeaderFill(0xE4, 0xEC, 0xF7);
const QColor kAllDayFill(0xF1, 0xF3, 0xF8);
const QColor kFrame(0x80, 0x90, 0xA8);
const QColor kHourLine(0xB4, 0xC2, 0xD8);
const QColor kHalfHourLine(0xDD, 0xE3, 0xEE);
const QColor kText(0x10, 0x10, 0x10);

constexpr int kTitleSize = 10;
constexpr int kDaySize = 14;
constexpr int kTextSize = 7;
// The ruler is the strip to the left of the columns that holds the hour labels. A lane is the
// height of one long event in the all-day band.
constexpr double kRulerWidth = 40;
constexpr double kLaneHeight = 13;
constexpr double kDayHeadingHeight = 24;
constexpr double kResourceHeaderHeight = 15;

// Fonts are sized in the page's unit, the point, whatever the device.
QFont reportFont(int size, bool bold = false) {
    QFont font = QGuiApplication::font();
    // A pixel size, because the painter is already scaled so that one unit is a point. A point
    // size would be converted by the device's resolution and then scaled again.
    font.setPixelSize(size);
    font.setBold(bold);
    // Hinting fits glyphs to the device's grid and can change their widths, so text elided to a
    // measured width might no longer fit.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString dayHeading(int day) {
    return QLocale().toString(toQDate(day), QStringLiteral("dddd, MMMM d, yyyy"));
}

// Earlier starts come first and, at the same start, the longer event. Two events with equal times
// give false both ways, as std::sort requires.
bool startsBefore(const DisplayEvent& event, const DisplayEvent& other) {
    return event.start != other.start ? event.start < other.start : event.finish > other.finish;
}

} // namespace

DailyReport::DailyReport(const DailyReportSource& source, ReportSettings settings, QSizeF paper)
    : days_(source.days), settings_(std::move(settings)), paper_(paper) {
    if (days_.empty())
        throw ReportError("No day is chosen for the report.");
    settings_.checkRoom(paper_);
    // unique drops only neighbouring duplicates, so the sort must come first: days 5, 3, 5 become
    // 3, 5 and make two pages.
    std::sort(days_.begin(), days_.end());
    days_.erase(std::unique(days_.begin(), days_.end()), days_.end());
    cache_.setResources(source.resources);
    cache_.setStorage(source.storage);
    // The span runs from the first day to the end of the last, so days 3 and 5 give 3 to 6. Events
    // of day 4 may then be in the cache too; the tests for each day keep them off the pages.
    cache_.setRange(days_.front(), days_.back() + 1);
}

// Hours from 8 put noon (0.5) at four hour heights below the top of the hours. A time outside the
// printed hours gives a position outside that area, so callers clip first.
double DailyReport::yOfTime(const PageFrame& frame, double timeOfDay) const {
    return frame.hours.top() + (timeOfDay * 24 - settings_.firstHour()) * frame.hourHeight;
}

std::vector<int> DailyReport::longEventsOf(int day, int resource) const {
    std::vector<int> result;
    for (int i = 0; i < cache_.count(); ++i) {
        const DisplayEvent& e = cache_.at(i);
        // The day is half-open: an event that finishes at the midnight opening this day is not on
        // it, while one from 10 to 12 is on days 10 and 11.
        if (e.longEvent && e.sharedWith(resource) && e.start < day + 1 && e.finish > day)
            result.push_back(i);
    }
    std::sort(result.begin(), result.end(),
              [this](int a, int b) { return startsBefore(cache_.at(a), cache_.at(b)); });
    return result;
}

std::vector<int> DailyReport::timedEventsOf(int day, int resource) const {
    const double from = day + settings_.firstHour() / 24.0;
    const double to = day + settings_.endHour() / 24.0;
    std::vector<int> result;
    for (int i = 0; i < cache_.count(); ++i) {
        const DisplayEvent& e = cache_.at(i);
        if (e.longEvent || !e.sharedWith(resource))
            continue;
        // An event that ends as the printed hours begin is left out. One without length exactly at
        // that moment would fail the same test, so it has its own condition: with hours from 8,
        // 7:00 to 8:00 is out but 8:00 to 8:00 is in.
        if (e.start < to && (e.finish > from || (e.finish == e.start && e.start >= from)))
            result.push_back(i);
    }
    std::sort(result.begin(), result.end(),
              [this](int a, int b) { return startsBefore(cache_.at(a), cache_.at(b)); });
    return result;
}

// Stacks the page from the top: day heading, resource names if there are resources, all-day band,
// hours. Without resources there is still one column, marked with resource -1. Columns start above
// the resource names, so their dividing lines run through that row as well.
DailyReport::PageFrame DailyReport::frameOf(int day) const {
    PageFrame frame;
    frame.content = settings_.contentPoints(paper_);
    const QRectF& content = frame.content;
    const double left = content.left() + kRulerWidth;
    double top = content.top() + kDayHeadingHeight;
    const double columnsTop = top;

    const std::vector<SchedulerResource>& resources = cache_.resources();
    const int columnCount = std::max<int>(1, static_cast<int>(resources.size()));
    const double columnWidth = (content.right() - left) / columnCount;
    if (!resources.empty()) {
        frame.resourceHeader = QRectF(left, top, content.right() - left, kResourceHeaderHeight);
        top += kResourceHeaderHeight;
    }

    // Starting from one keeps a lane for the band on a day without long events. The fullest column
    // decides the number for the whole page.
    std::size_t lanes = 1;
    for (int c = 0; c < columnCount; ++c) {
        const int resource = resources.empty() ? -1 : c;
        frame.columns.push_back(
            {resource, QRectF(left + c * columnWidth, columnsTop, columnWidth, 0)});
        lanes = std::max(lanes, longEventsOf(day, resource).size());
    }
    // The hours keep at least three quarters of the page.
    const int maxLanes = std::max(1, static_cast<int>(content.height() / 4 / kLaneHeight));
    // With 700 points of content the limit is 700 / 4 / 13 = 13 lanes. Twenty long events then get
    // 13 lanes and a band 13 * 13 + 4 = 173 points high.
    frame.allDayLanes = std::min(static_cast<int>(lanes), maxLanes);
    frame.allDay = QRectF(left, top, content.right() - left, frame.allDayLanes * kLaneHeight + 4);
    top = frame.allDay.bottom();
    frame.hours = QRectF(content.left(), top, content.width(), content.bottom() - top);
    // The hours share whatever height is left: 600 points for 8 to 18 make 60 an hour. The end
    // hour must lie after the first, as their difference is the divisor.
    frame.hourHeight = frame.hours.height() / (settings_.endHour() - settings_.firstHour());
    for (Column& column : frame.columns)
        column.rect.setBottom(content.bottom());
    return frame;
}

// page counts from 0 and must be a valid index into days_. The grid goes before the events, since
// its fills and lines would otherwise cover them, and the painter's state is restored for the next
// page.
void DailyReport::paintPage(QPainter& painter, int page) const {
    const int day = days_[page];
    const PageFrame frame = frameOf(day);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    paintHeaderAndFooter(painter, page);
    painter.setFont(reportFont(kDaySize, true));
    painter.setPen(kText);
    painter.drawText(
        QRectF(frame.content.left(), frame.content.top(), frame.content.width(), kDayHeadingHeight),
        Qt::AlignLeft | Qt::AlignVCenter, dayHeading(day));
    paintGrid(painter, frame);
    // Both event passes take their text metrics from the painter's current font, so it has to be
    // set before they run.
    painter.setFont(reportFont(kTextSize));
    paintLongEvents(painter, frame, day);
    paintTimedEvents(painter, frame, day);
    painter.restore();
}

// Title and footer are placed from the paper's edges by their own distances, not from the content
// area: the title's top lies the header distance below the upper edge, the footer's bottom the
// footer distance above the lower one.
void DailyReport::paintHeaderAndFooter(QPainter& painter, int page) const {
    const QFont titleFont = reportFont(kTitleSize, true);
    const double width =
        paper_.width() - pointsOf(settings_.marginLeft) - pointsOf(settings_.marginRight);
    const double left = pointsOf(settings_.marginLeft);
    painter.setPen(kText);
    if (!settings_.title.isEmpty()) {
        painter.setFont(titleFont);
        const double line = QFontMetricsF(titleFont).height();
        painter.drawText(
            QRectF(left, pointsOf(settings_.header), width, line), Qt::AlignHCenter,
            QFontMetricsF(titleFont).elidedText(settings_.title, Qt::ElideRight, width));
    }
    const QFont footerFont = reportFont(kTextSize);
    painter.setFont(footerFont);
    const double line = QFontMetricsF(footerFont).height();
    const QRectF footer(left, paper_.height() - pointsOf(settings_.footer) - line, width, line);
    painter.drawText(footer, Qt::AlignRight,
                     QStringLiteral("Page %1 of %2").arg(page + 1).arg(pageCount()));
}

void DailyReport::paintGrid(QPainter& painter, const PageFrame& frame) const {
    const QFont font = reportFont(kTextSize);
    painter.setFont(font);
    const QFontMetricsF fm(font);
    if (!frame.resourceHeader.isNull()) {
        painter.fillRect(frame.resourceHeader, kHeaderFill);
        for (const Column& column : frame.columns) {
            const QRectF cell(column.rect.left(), frame.resourceHeader.top(), column.rect.width(),
                              frame.resourceHeader.height());
            // The index is not -1 here, because the header rectangle is set only when there are
            // resources.
            const QString name = cache_.resources()[column.resource].name;
            painter.setPen(kText);
            painter.drawText(cell, Qt::AlignCenter,
                             fm.elidedText(name, Qt::ElideRight, cell.width() - 4));
        }
    }
    painter.fillRect(frame.allDay, kAllDayFill);

    // Hour and half-hour lines, the hour's time on the ruler.
    const int first = settings_.firstHour();
    const int end = settings_.endHour();
    // Stops before the end hour, whose line is the lower edge of the frame drawn below.
    for (int hour = first; hour < end; ++hour) {
        const double y = yOfTime(frame, hour / 24.0);
        // A pen of width 0 is one device pixel wide at any scale, so the lines stay fine on a
        // high-resolution printer.
        painter.setPen(QPen(kHourLine, 0));
        painter.drawLine(QPointF(frame.hours.left(), y), QPointF(frame.hours.right(), y));
        painter.setPen(QPen(kHalfHourLine, 0));
        const double half = y + frame.hourHeight / 2;
        // Starts at the band's left edge, which is where the ruler ends, so the line does not run
        // through the hour labels.
        painter.drawLine(QPointF(frame.allDay.left(), half), QPointF(frame.hours.right(), half));
        painter.setPen(kText);
        painter.drawText(QRectF(frame.hours.left(), y + 1, kRulerWidth - 4, frame.hourHeight - 1),
                         Qt::AlignRight | Qt::AlignTop, formatTime(hour / 24.0));
    }
    painter.setPen(QPen(kFrame, 0));
    for (const Column& column : frame.columns)
        painter.drawLine(column.rect.topLeft(), column.rect.bottomLeft());
    painter.drawLine(frame.allDay.bottomLeft(), frame.allDay.bottomRight());
    // There is at least one column, so front() is valid. The frame begins at the columns' top and
    // leaves the day heading outside.
    const double top = frame.columns.front().rect.top();
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(
        QRectF(frame.content.left(), top, frame.content.width(), frame.content.bottom() - top));
}

void DailyReport::paintLongEvents(QPainter& painter, const PageFrame& frame, int day) const {
    const QFontMetricsF fm(painter.font());
    for (const Column& column : frame.columns) {
        const std::vector<int> events = longEventsOf(day, column.resource);
        const int count = static_cast<int>(events.size());
        // Lanes that do not fit give their last one to the count of the rest.
        const int shown = count > frame.allDayLanes ? frame.allDayLanes - 1 : count;
        // Five events in three lanes show two, and the third lane reads "3 more". With a single
        // lane and two events none is shown and the lane reads "2 more".
        for (int lane = 0; lane < shown; ++lane) {
            // A copy, so that clearing the selection for paper leaves the cached event as it is.
            DisplayEvent event = cache_.at(events[lane]);
            event.selected = false;
            EventPaintStyle style;
            // On day 10, an event from 9 to 12 continues on both sides: 9 is before 10, and 12 is
            // after 11.
            style.continuesLeft = event.start < day;
            style.continuesRight = event.finish > day + 1;
            const QRectF rect(column.rect.left() + 2, frame.allDay.top() + 2 + lane * kLaneHeight,
                              column.rect.width() - 4, kLaneHeight - 2);
            eventPainter_.paint(painter, rect, event, style);
        }
        if (shown < count) {
            painter.setPen(kText);
            painter.drawText(QRectF(column.rect.left() + 4,
                                    frame.allDay.top() + 2 + shown * kLaneHeight,
                                    column.rect.width() - 8, kLaneHeight - 2),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             fm.elidedText(QStringLiteral("%1 more").arg(count - shown),
                                           Qt::ElideRight, column.rect.width() - 8));
        }
    }
}

void DailyReport::paintTimedEvents(QPainter& painter, const PageFrame& frame, int day) const {
    const double line = QFontMetricsF(painter.font()).height();
    const double rangeFrom = day + settings_.firstHour() / 24.0;
    const double rangeTo = day + settings_.endHour() / 24.0;
    // An event shorter than a line of text still gets a line.
    const double minLength = (line + 2) / frame.hourHeight / 24;
    for (const Column& column : frame.columns) {
        const std::vector<int> events = timedEventsOf(day, column.resource);
        std::vector<TimeSpan> spans;
        for (int i : events)
            spans.push_back({cache_.at(i).start, cache_.at(i).finish});
        // places[k] belongs to events[k], as the spans were added in the same order. minLength is
        // the least drawn height turned into days: 11 points at 60 an hour are 11 / 60 / 24 of a
        // day, or 11 minutes.
        const std::vector<SideBySidePlace> places = placeSideBySide(spans, minLength);
        for (std::size_t k = 0; k < events.size(); ++k) {
            DisplayEvent event = cache_.at(events[k]);
            event.selected = false;
            // Clips the event to the printed hours: with hours from 8, one from 7:00 to 9:30 is
            // drawn from 8:00, though its time text still says 7:00.
            const double from = std::max(event.start, rangeFrom) - day;
            const double to = std::min(event.finish, rangeTo) - day;
            double top = yOfTime(frame, from);
            double bottom = std::max(yOfTime(frame, to), top + line + 2);
            // An event at the very end moves up to keep its line of text. With a line of 9 and the
            // hours ending at 700, a top of 697 gives a bottom of 708, which becomes 700, and the
            // top becomes 689.
            if (bottom > frame.hours.bottom()) {
                bottom = frame.hours.bottom();
                top = std::min(top, bottom - line - 2);
            }
            // A column 186 points wide with three lanes gives each 60: lane 1 starts 62 points
            // from the column's left edge and is drawn 59 wide, leaving a gap to the next.
            const double laneWidth = (column.rect.width() - 6) / places[k].lanes;
            const QRectF rect(column.rect.left() + 2 + places[k].lane * laneWidth, top + 0.5,
                              laneWidth - 1, bottom - top - 1);
            EventPaintStyle style;
            style.vertical = true;
            style.timeText =
                formatTime(event.start) + QStringLiteral(" - ") + formatTime(event.finish);
            eventPainter_.paint(painter, rect, event, style);
        }
    }
}

} // namespace kelmo
