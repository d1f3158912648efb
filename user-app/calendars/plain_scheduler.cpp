/*
 * Shows the events of a store as a four-column list under an optional period heading. The rows are
 * a snapshot: FullRefresh() reads the whole store again, and until its next call the list stays as
 * it was. The period calls change the heading alone and filter no events. row() and rowCount()
 * read back what the list shows, not the store.
 */
#include "calendars/plain_scheduler.h"

#include "core/storage.h"
#include "resources/resource_id_codec.h"
#include "text/code_page.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

namespace kelmo {
namespace {

QString dateTimeText(double days) {
    const double whole = std::floor(days);
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    const QTime time = QTime(0, 0).addSecs(static_cast<int>(std::lround((days - whole) * 86400)));
    return QLocale().toString(QDateTime(date, time), QLocale::ShortFormat);
}

QString resourcesText(const Variant& stored) {
    const Variant ids = FieldValueToVariant(stored);
    // A single resource is stored as a plain value, several as an array.
    if (!ids.IsArray())
        return toQString(ids.ToString());
    QStringList names;
    for (const Variant& id : ids.ArrayRef())
        names << toQString(id.ToString());
    return names.join(", ");
}

} // namespace

// The store is held by reference and must outlive the widget.
PlainScheduler::PlainScheduler(const QString& name, const TSchedulerStorage& storage,
                               QWidget* parent)
    : QWidget(parent), storage_(storage), period_(new QLabel(this)), list_(new QTreeWidget(this)) {
    setObjectName(name);
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({"Subject", "Start", "End", "Resources"});
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    period_->hide();
    layout->addWidget(period_);
    layout->addWidget(list_, 1);
}

void PlainScheduler::showWorkWeek(const QDate& day) {
    // Qt counts Monday as 1 and Sunday as 7; the remainder makes Sunday 0, in line with the bits
    // of workDays_. A Wednesday goes back 3 days, a Sunday none.
    const QDate sunday = day.addDays(-(day.dayOfWeek() % 7));
    QDate first, last;
    for (int offset = 0; offset < 7; ++offset) {
        // The first set bit fixes the start and the last one the end; gaps between them do not
        // show. 0x3E and 0x2A both give Monday to Friday, and no bits give an empty text, which
        // hides the heading.
        if (workDays_ & (1 << offset)) {
            last = sunday.addDays(offset);
            if (!first.isValid())
                first = last;
        }
    }
    setPeriod(first.isValid() ? QLocale().toString(first, QLocale::ShortFormat) + " - " +
                                    QLocale().toString(last, QLocale::ShortFormat)
                              : QString());
}

void PlainScheduler::showMonth(const QDate& day) {
    setPeriod(QLocale().toString(day, "MMMM yyyy"));
}

void PlainScheduler::setPeriod(const QString& text) {
    period_->setText(text);
    period_->setVisible(!text.isEmpty());
}

QString PlainScheduler::period() const {
    return period_->text();
}

// In the order of their start, as a calendar shows them.
void PlainScheduler::FullRefresh() {
    std::vector<const TSchedulerEvent*> events;
    for (int index = 0; index < storage_.GetEventCount(); ++index)
        events.push_back(storage_.GetEvent(index));
    // Stable, so events with the same start keep their order in the store.
    std::stable_sort(events.begin(), events.end(), [](const auto* a, const auto* b) {
        return a->Start() < b->Start();
    });
    list_->clear();
    for (const TSchedulerEvent* event : events) {
        list_->addTopLevelItem(new QTreeWidgetItem(
            QStringList{toQString(event->Caption()), dateTimeText(event->Start()),
                        dateTimeText(event->Finish()), resourcesText(event->GetResourceID())}));
    }
    // Column 0 is left out because it stretches over the remaining width.
    for (int column = 1; column < list_->columnCount(); ++column)
        list_->resizeColumnToContents(column);
}

void PlainScheduler::ClearEventSelection() {
    list_->clearSelection();
}

int PlainScheduler::rowCount() const {
    return list_->topLevelItemCount();
}

QStringList PlainScheduler::row(int index) const {
    const QTreeWidgetItem* item = list_->topLevelItem(index);
    QStringList cells;
    for (int column = 0; column < item->columnCount(); ++column)
        cells << item->text(column);
    return cells;
}

} // namespace kelmo
