#pragma once
// Stands in for a scheduler control until the views exist: the events of its
// store as a plain list, and the view settings that start-up restores and
// applies (work days, work start and finish, always showing event times,
// read-only event operations). The property store keeps the view settings
// under the control's name. The calendar files and the group exchange reach
// it as a CalendarView.
#include "calendar/calendar_view.h"

#include <QDate>
#include <QTime>
#include <QWidget>

class QLabel;
class QTreeWidget;

namespace kelmo {

class TSchedulerStorage;

class PlainScheduler : public QWidget, public CalendarView {
    Q_OBJECT
    // Bit 0 Sunday ... bit 6 Saturday.
    Q_PROPERTY(int workDays READ workDays WRITE setWorkDays)
    Q_PROPERTY(QTime workStart READ workStart WRITE setWorkStart)
    Q_PROPERTY(QTime workFinish READ workFinish WRITE setWorkFinish)
    Q_PROPERTY(bool alwaysShowEventTime READ alwaysShowEventTime WRITE setAlwaysShowEventTime)
public:
    PlainScheduler(const QString& name, const TSchedulerStorage& storage,
                   QWidget* parent = nullptr);

    int workDays() const { return workDays_; }
    void setWorkDays(int days) { workDays_ = days & 0x7F; }
    QTime workStart() const { return workStart_; }
    void setWorkStart(const QTime& time) { workStart_ = time; }
    QTime workFinish() const { return workFinish_; }
    void setWorkFinish(const QTime& time) { workFinish_ = time; }
    bool alwaysShowEventTime() const { return alwaysShowEventTime_; }
    void setAlwaysShowEventTime(bool on) { alwaysShowEventTime_ = on; }
    // Event operations: creating, deleting, editing, moving and sizing.
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // The period the list is headed with: the work days of the week that
    // holds the day, or the month that holds it.
    void showWorkWeek(const QDate& day);
    void showMonth(const QDate& day);
    QString period() const;

    // CalendarView. The resources per page are kept for the views to come;
    // the list shows every event whatever its resources.
    int ResourcesPerPage() const override { return resourcesPerPage_; }
    void SetResourcesPerPage(int count) override { resourcesPerPage_ = count; }
    // Rebuilds the list from the store.
    void FullRefresh() override;
    void ClearEventSelection() override;
    void SetEnabled(bool enabled) override { setEnabled(enabled); }
    int rowCount() const;
    // Caption, start, finish and resources of a listed event.
    QStringList row(int index) const;

private:
    void setPeriod(const QString& text);

    const TSchedulerStorage& storage_;
    QLabel* period_;
    QTreeWidget* list_;
    int workDays_ = 0x3E; // Monday to Friday
    QTime workStart_{8, 0};
    QTime workFinish_{17, 0};
    bool alwaysShowEventTime_ = false;
    bool readOnly_ = false;
    int resourcesPerPage_ = 0;
};

} // namespace kelmo
