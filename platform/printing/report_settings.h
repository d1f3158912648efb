#pragma once
// What a report link prints and how its pages are set up. Lengths are in
// thousandths of an inch, as page setups of printed reports count them; the
// header and footer are the distances of their lines from the paper's top
// and bottom edges, inside the margins.
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QTime>
#include <stdexcept>

namespace kelmo {

// A report that cannot be made: nothing has been printed or shown.
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReportSettings {
    QString title; // the report's caption, on every page; empty: none
    int paperWidth = 8300;
    int paperHeight = 11700;
    int marginLeft = 500;
    int marginTop = 500;
    int marginRight = 500;
    int marginBottom = 500;
    int header = 100;
    int footer = 200;
    // Each day prints the hours from the start's to the finish's hour.
    QTime printRangeStart{0, 0, 1};
    QTime printRangeFinish{23, 59};

    // The standard paper of the size, when it is one (within a few points).
    QPageSize pageSize() const;
    void setPaper(const QPageSize& paper);
    // The paper in points (1/72 inch) and the part inside the margins.
    QSizeF paperPoints() const;
    QRectF contentPoints(const QSizeF& paper) const;
    // Throws ReportError when the margins leave too little room on paper.
    void checkRoom(const QSizeF& paper) const;
    // The first and the end hour printed of each day, 0..24.
    int firstHour() const;
    int endHour() const;
};

// Thousandths of an inch in points.
inline double pointsOf(int thousandths) {
    return thousandths * 72.0 / 1000.0;
}

} // namespace kelmo
