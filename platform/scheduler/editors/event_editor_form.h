#pragma once
// The event editor's base form: subject, location, label, start and end,
// all-day, show time as, reminder, resources of a shared event, message, the
// recurrence editor and "Find available time". A program's own editor derives
// from it, adds its controls to the place holder, and extends the loading and
// saving of values; the program registers its class as the one every
// scheduler control opens.
#include "platform/scheduler/control/event_cache.h"
#include "platform/scheduler/editors/recurrence_status.h"
#include "platform/scheduler/editors/time_field.h"
#include "platform/widgets/dialog_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelmo {

class TSchedulerEvent;

struct TSchedulerEditorSettings {
    bool readOnly = false;
    bool isNew = false;
    // The resources an event may be shared with; empty: no resource choice.
    std::vector<SchedulerResource> resources;
    bool allowSharing = false;
    // Moves start and finish to the first free time after them; false when none.
    std::function<bool(double& start, double& finish, bool allDay, const Variant& resource)>
        findAvailableTime;
};

class TSchedulerEventEditorForm : public DialogForm {
    Q_OBJECT
public:
    // The dialog result of the Delete button.
    static constexpr int DeleteResult = 2;

    explicit TSchedulerEventEditorForm(QWidget* parent = nullptr);

    // Fills the form from the event, which it writes into when saved.
    void Init(TSchedulerEvent* event, const TSchedulerEditorSettings& settings);
    TSchedulerEvent* Event() const { return event_; }
    bool ReadOnly() const { return settings_.readOnly; }
    // OK: checks the values and writes them into the event; false, after
    // telling the user why, when they cannot be saved.
    bool Save();
    bool IsModified() const { return modified_; }
    // Where a derived form puts its own controls.
    QWidget* PlaceHolder() const { return placeHolder_; }

    QLineEdit* teSubject;
    QLineEdit* teLocation;
    QComboBox* icbLabel;
    QDateEdit* deStart;
    TimeField* teStart;
    QDateEdit* deEnd;
    TimeField* teEnd;
    QCheckBox* cbAllDayEvent;
    QComboBox* icbShowTimeAs;
    QCheckBox* cbReminder;
    QComboBox* cbReminderMinutesBeforeStart;
    QListWidget* lbResources;
    QComboBox* cbResource;
    QPlainTextEdit* meMessage;
    QLabel* lbRecurrence;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnDelete;
    QPushButton* btnRecurrence;
    QPushButton* btnFindAvailableTime;

signals:
    // Any control changed: the editor counts as modified.
    void OnChanged();

protected:
    virtual void LoadEventValuesIntoControls();
    virtual void UpdateEventValuesFromControls();
    void accept() override;

private:
    void OpenRecurrenceEditor();
    // The series as the form now holds it.
    PendingSeries Series() const;
    void ShowRecurrence();
    // Moves the times to the first free ones and says which it found, that
    // the time chosen is free, or that nothing is free within 30 days.
    void FindAvailableTime();
    // "Tuesday, May 14, 10:00 AM to 11:00 AM"; whole days without times.
    static QString spanText(double start, double finish, bool allDay);
    void UpdateTimeControls();
    // Moving the start keeps the event's length: the end follows. Moving the
    // end (or switching all-day) sets a new length.
    void FollowStart();
    void StartMoved();
    void MeasureLength();
    // The end as the controls show it: an all-day event's last day.
    void ShowFinish(double finish);
    // Takes times typed but not yet confirmed; false, after saying why, when
    // one is no time of day.
    bool CommitTypedTimes();
    double StartValue() const;
    double FinishValue() const;
    Variant ResourceValue() const;
    void WatchChanges();

    TSchedulerEvent* event_ = nullptr;
    TSchedulerEditorSettings settings_;
    QWidget* placeHolder_;
    QLabel* resourceCaption_;
    std::string recurrence_; // the pattern record being edited
    bool recurring_ = false;
    bool modified_ = false;
    double length_ = 0; // finish minus start, as the form last had them
};

// The class of the event editor that scheduler controls open.
using TSchedulerEventEditorFormClass =
    std::function<std::unique_ptr<TSchedulerEventEditorForm>(QWidget* parent)>;
void SetEventEditorFormClass(TSchedulerEventEditorFormClass formClass);
// A new editor of the registered class (the base form when none is registered).
std::unique_ptr<TSchedulerEventEditorForm> CreateEventEditorForm(QWidget* parent);

} // namespace kelmo
