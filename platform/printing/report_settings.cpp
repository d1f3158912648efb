/*
 * Turns stored thousandths of an inch into Qt page sizes and points, and the print range into
 * whole hours. Point sizes come by way of pageSize, so a nearly standard paper is measured as the
 * standard one. The room check measures the same rectangle that contentPoints gives.
 */
#include "platform/printing/report_settings.h"

#include <algorithm>
#include <cmath>

namespace kelmo {
namespace {

// A day's report needs at least a ruler and a column beside it, and a few hours.
constexpr double kMinContentWidth = 144;
// In points, as is the width: the least content area is 2 by 3 inches.
constexpr double kMinContentHeight = 216;

} // namespace

QPageSize ReportSettings::pageSize() const {
    return QPageSize(QSizeF(paperWidth / 1000.0, paperHeight / 1000.0), QPageSize::Inch, QString(),
                     QPageSize::FuzzyMatch);
}

void ReportSettings::setPaper(const QPageSize& paper) {
    const QSizeF inches = paper.size(QPageSize::Inch);
    paperWidth = static_cast<int>(std::lround(inches.width() * 1000));
    paperHeight = static_cast<int>(std::lround(inches.height() * 1000));
}

QSizeF ReportSettings::paperPoints() const {
    return pageSize().size(QPageSize::Point);
}

QRectF ReportSettings::contentPoints(const QSizeF& paper) const {
    return QRectF(pointsOf(marginLeft), pointsOf(marginTop),
                  paper.width() - pointsOf(marginLeft) - pointsOf(marginRight),
                  paper.height() - pointsOf(marginTop) - pointsOf(marginBottom));
}

void ReportSettings::checkRoom(const QSizeF& paper) const {
    const QRectF content = contentPoints(paper);
    if (std::min({marginLeft, marginTop, marginRight, marginBottom, header, footer}) < 0 ||
        content.width() < kMinContentWidth || content.height() < kMinContentHeight)
        throw ReportError("The margins leave no room for the report on the paper.");
}

int ReportSettings::firstHour() const {
    return printRangeStart.isValid() ? printRangeStart.hour() : 0;
}

int ReportSettings::endHour() const {
    if (!printRangeFinish.isValid())
        return 24;
    const QTime& finish = printRangeFinish;
    // A started hour counts whole: 23:59 gives 24, while 17:00:00 gives 17. A finish at or before
    // the start still leaves one hour, so 18:00 to 09:00 prints 18 to 19.
    const int end = finish.hour() + (finish.minute() || finish.second() ? 1 : 0);
    return std::max(end, firstHour() + 1);
}

} // namespace kelmo
