/*
 * Edits one calendar event in a dialog and writes to it only when the user confirms. Init copies
 * the event into the controls, then connects the signals that mark changes and keep the event's
 * length when its start moves. Recurrence is held in the form as pending text beside the controls,
 * and the recurrence editor and the search for free time work on those pending values. Confirming
 * goes through Save, which checks everything before the first write, so a refused or cancelled
 * dialog leaves the event untouched. Programs can register a factory to supply their own form in
 * place of this one.
 */
#include "platform/scheduler/editors/event_editor_form.h"

#include "calendar-store/core/event.h"
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/core/recurrence_info_data.h"
#include "platform/app/ask_service.h"
#include "platform/app/guarded_slot.h"
#include "platform/scheduler/control/event_labels.h"
#include "platform/scheduler/control/scheduler_dates.h"
#include "platform/scheduler/editors/recurrence_editor_form.h"
#include "platform/scheduler/editors/recurrence_status.h"
#include "platform/text/code_page.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelmo {

namespace {
// A static inside the function is built on first use, so a factory can be registered even while
// other globals are still being initialised. An empty function stands for the standard form.
TSchedulerEventEditorFormClass& registeredClass() {
    static TSchedulerEventEditorFormClass formClass;
    return formClass;
}

// An invalid colour, passed for the default label, is drawn white. The rectangle is 13 wide
// because its one-pixel outline adds the last column and row of the 14-pixel image.
QIcon swatch(const QColor& color) {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(color.isValid() ? color : QColor(Qt::white));
    painter.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

// Splits a date-time at the day and rounds the rest to minutes: 45000.5625 shows day 45000 and 810
// minutes, 13:30. The two controls are set one after the other, so handlers of their signals can
// see the new date with the old time.
void showDateTime(QDateEdit* date, TimeField* time, double value) {
    date->setDate(toQDate(dayOf(value)));
    time->setTime(QTime(0, 0).addSecs(int(std::lround((value - dayOf(value)) * 1440)) * 60));
}

// Uses the largest unit that divides evenly, so weeks must be tried before days and days before
// hours: 10080 gives "1 week", 90 stays "90 minutes". Zero divides by everything, and the tests
// for a positive value send it on to "0 minutes".
QString reminderText(int minutes) {
    if (minutes % 10080 == 0 && minutes > 0)
        return QStringLiteral("%1 week%2").arg(minutes / 10080).arg(minutes == 10080 ? "" : "s");
    if (minutes % 1440 == 0 && minutes > 0)
        return QStringLiteral("%1 day%2").arg(minutes / 1440).arg(minutes == 1440 ? "" : "s");
    if (minutes % 60 == 0 && minutes > 0)
        return QStringLiteral("%1 hour%2").arg(minutes / 60).arg(minutes == 60 ? "" : "s");
    return QStringLiteral("%1 minute%2").arg(minutes).arg(minutes == 1 ? "" : "s");
}
} // namespace

// Replaces any earlier factory; passing an empty one brings the standard form back.
void SetEventEditorFormClass(TSchedulerEventEditorFormClass formClass) {
    registeredClass() = std::move(formClass);
}

std::unique_ptr<TSchedulerEventEditorForm> CreateEventEditorForm(QWidget* parent) {
    if (registeredClass())
        return registeredClass()(parent);
    return std::make_unique<TSchedulerEventEditorForm>(parent);
}

TSchedulerEventEditorForm::TSchedulerEventEditorForm(QWidget* parent)
    : DialogForm(QStringLiteral("SchedulerEventEditorForm"), QStringLiteral("Event"), parent) {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    // Captures row by reference and uses its current value, so it has to be called before the last
    // control of a row raises the number.
    auto label = [&](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text);
        l->setBuddy(buddy);
        grid->addWidget(l, row, 0);
    };
    teSubject = new QLineEdit;
    label(QStringLiteral("&Subject:"), teSubject);
    grid->addWidget(teSubject, row++, 1, 1, 4);
    teLocation = new QLineEdit;
    icbLabel = new QComboBox;
    label(QStringLiteral("&Location:"), teLocation);
    grid->addWidget(teLocation, row, 1, 1, 2);
    auto* labelCaption = new QLabel(QStringLiteral("La&bel:"));
    labelCaption->setBuddy(icbLabel);
    grid->addWidget(labelCaption, row, 3);
    grid->addWidget(icbLabel, row++, 4);
    deStart = new QDateEdit;
    deStart->setCalendarPopup(true);
    teStart = new TimeField;
    cbAllDayEvent = new QCheckBox(QStringLiteral("&All day event"));
    label(QStringLiteral("S&tart time:"), deStart);
    grid->addWidget(deStart, row, 1);
    grid->addWidget(teStart, row, 2);
    grid->addWidget(cbAllDayEvent, row++, 3, 1, 2);
    deEnd = new QDateEdit;
    deEnd->setCalendarPopup(true);
    teEnd = new TimeField;
    label(QStringLiteral("E&nd time:"), deEnd);
    grid->addWidget(deEnd, row, 1);
    grid->addWidget(teEnd, row++, 2);
    icbShowTimeAs = new QComboBox;
    // The position in this list is the event's state value, both when loading and when saving, so
    // the order cannot change.
    for (const char* s : {"Free", "Tentative", "Busy", "Out Of Office"})
        icbShowTimeAs->addItem(QString::fromLatin1(s));
    cbReminder = new QCheckBox(QStringLiteral("&Reminder:"));
    cbReminderMinutesBeforeStart = new QComboBox;
    // The minutes are kept as item data, which is what loading searches and saving reads; the text
    // is for display.
    for (int minutes :
         {0, 5, 10, 15, 30, 60, 120, 180, 240, 480, 720, 1440, 2880, 4320, 10080, 20160})
        cbReminderMinutesBeforeStart->addItem(reminderText(minutes), minutes);
    label(QStringLiteral("Show time as:"), icbShowTimeAs);
    grid->addWidget(icbShowTimeAs, row, 1);
    grid->addWidget(cbReminder, row, 2, Qt::AlignRight);
    grid->addWidget(cbReminderMinutesBeforeStart, row++, 3, 1, 2);
    cbResource = new QComboBox;
    lbResources = new QListWidget;
    lbResources->setMaximumHeight(64);
    resourceCaption_ = new QLabel(QStringLiteral("Resource(s):"));
    grid->addWidget(resourceCaption_, row, 0);
    grid->addWidget(cbResource, row, 1, 1, 4);
    // Shares its grid cell with the combo box; loading shows at most one of the two, depending on
    // whether sharing is allowed.
    grid->addWidget(lbResources, row++, 1, 1, 4);
    lbRecurrence = new QLabel;
    lbRecurrence->setWordWrap(true);
    grid->addWidget(lbRecurrence, row++, 1, 1, 4);
    grid->setColumnStretch(4, 1);
    layout->addLayout(grid);
    meMessage = new QPlainTextEdit;
    layout->addWidget(meMessage, 1);
    placeHolder_ = new QWidget;
    placeHolder_->setObjectName(QStringLiteral("PlaceHolder"));
    layout->addWidget(placeHolder_);

    btnOk = new QPushButton(QStringLiteral("OK"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"));
    btnDelete = new QPushButton(QStringLiteral("&Delete"));
    btnRecurrence = new QPushButton(QStringLiteral("Re&currence..."));
    btnFindAvailableTime = new QPushButton(QStringLiteral("&Find available time"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnRecurrence);
    buttons->addWidget(btnFindAvailableTime);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnDelete);
    layout->addLayout(buttons);
    setMinimumWidth(488);

    connect(btnOk, &QPushButton::clicked, this,
            guardedSlot(this, &TSchedulerEventEditorForm::accept));
    connect(btnCancel, &QPushButton::clicked, this,
            guardedSlot(this, &TSchedulerEventEditorForm::reject));
    // Closes with a result of its own and skips Save, so changes made in the form are not written
    // to the event.
    connect(btnDelete, &QPushButton::clicked, this, guardedSlot([this] { done(DeleteResult); }));
    connect(btnRecurrence, &QPushButton::clicked, this,
            guardedSlot(this, &TSchedulerEventEditorForm::OpenRecurrenceEditor));
    connect(btnFindAvailableTime, &QPushButton::clicked, this,
            guardedSlot(this, &TSchedulerEventEditorForm::FindAvailableTime));
    connect(cbAllDayEvent, &QCheckBox::toggled, this,
            &TSchedulerEventEditorForm::UpdateTimeControls);
    connect(cbReminder, &QCheckBox::toggled, cbReminderMinutesBeforeStart, &QWidget::setEnabled);
    // Can be connected this early because the controls do not raise OnChanged until WatchChanges
    // ties them to it.
    connect(this, &TSchedulerEventEditorForm::OnChanged, this, [this] { modified_ = true; });
}

// Must run after the controls are loaded. Text edits, combo choices and check box clicks are
// signalled just for the user's actions, but the date, message and resource list signals also fire
// when code sets a value, and would mark a freshly opened event as changed.
void TSchedulerEventEditorForm::WatchChanges() {
    for (QLineEdit* e : {teSubject, teLocation})
        connect(e, &QLineEdit::textEdited, this, &TSchedulerEventEditorForm::OnChanged);
    for (QComboBox* c : {icbLabel, icbShowTimeAs, cbReminderMinutesBeforeStart, cbResource})
        connect(c, &QComboBox::activated, this, &TSchedulerEventEditorForm::OnChanged);
    for (QCheckBox* c : {cbAllDayEvent, cbReminder})
        connect(c, &QCheckBox::clicked, this,
                guardedSlot(this, &TSchedulerEventEditorForm::OnChanged));
    for (QDateEdit* e : {deStart, deEnd})
        connect(e, &QDateTimeEdit::dateTimeChanged, this, &TSchedulerEventEditorForm::OnChanged);
    for (TimeField* e : {teStart, teEnd})
        connect(e, &TimeField::timeChanged, this, &TSchedulerEventEditorForm::OnChanged);
    connect(meMessage, &QPlainTextEdit::textChanged, this, &TSchedulerEventEditorForm::OnChanged);
    connect(lbResources, &QListWidget::itemChanged, this, &TSchedulerEventEditorForm::OnChanged);
}

// Keeps the pointer, so the event has to outlive the form's use of it. Call it once per form: a
// second call would connect the same signals again. Loading comes before WatchChanges and
// FollowStart, or filling in the start would already count as a change and push the end along.
void TSchedulerEventEditorForm::Init(TSchedulerEvent* event,
                                     const TSchedulerEditorSettings& settings) {
    event_ = event;
    settings_ = settings;
    LoadEventValuesIntoControls();
    modified_ = false;
    WatchChanges();
    FollowStart();
    const bool ro = settings_.readOnly;
    for (QWidget* w : std::initializer_list<QWidget*>{
             teSubject, teLocation, icbLabel, deStart, teStart, deEnd, teEnd, cbAllDayEvent,
             icbShowTimeAs, cbReminder, cbResource, lbResources, btnOk, btnFindAvailableTime})
        w->setEnabled(!ro);
    meMessage->setReadOnly(ro);
    // Needs both conditions; the check box's own connection covers later toggles.
    cbReminderMinutesBeforeStart->setEnabled(!ro && cbReminder->isChecked());
    btnDelete->setEnabled(!ro && !settings_.isNew);
    const TEventType type = event_->EventType();
    // Single events and patterns can open the recurrence editor, occurrences and changed
    // occurrences cannot. The read-only setting does not count here, since it is handed on to that
    // editor.
    btnRecurrence->setEnabled(type == etNone || type == etPattern);
    // FindAvailableTime calls the function without testing it, so the button must stay disabled
    // when none was supplied.
    btnFindAvailableTime->setEnabled(!ro && static_cast<bool>(settings_.findAvailableTime));
    if (ro)
        setWindowTitle(windowTitle() + QStringLiteral(" [Read only]"));
}

void TSchedulerEventEditorForm::LoadEventValuesIntoControls() {
    TSchedulerEvent& e = *event_;
    const QString caption = toQString(e.Caption());
    setWindowTitle((caption.isEmpty() ? QStringLiteral("Untitled") : caption) +
                   QStringLiteral(" - Event"));
    teSubject->setText(caption);
    teLocation->setText(toQString(e.Location()));
    icbLabel->clear();
    const TSchedulerEventLabels& labels = EventLabels();
    // The colour goes along as item data, because saving reads back the colour and not the
    // position.
    for (int i = 0; i < labels.Count(); ++i) {
        const int color = labels.Item(i).Color;
        icbLabel->addItem(swatch(color == clDefault ? QColor() : fromTColor(color)),
                          labels.Item(i).Caption, color);
    }
    // A colour outside the label list gets a "Custom" entry of its own at the end, which the
    // negative index then selects. Without it, saving would replace the event's colour with that
    // of some label.
    const int labelIndex = labels.IndexOfColor(e.LabelColor());
    if (labelIndex < 0 && e.LabelColor() != clDefault)
        icbLabel->addItem(swatch(fromTColor(e.LabelColor())), QStringLiteral("Custom"),
                          e.LabelColor());
    icbLabel->setCurrentIndex(labelIndex >= 0 ? labelIndex : icbLabel->count() - 1);
    if (e.LabelColor() == clDefault)
        icbLabel->setCurrentIndex(std::max(0, labels.IndexOfColor(clDefault)));

    cbAllDayEvent->setChecked(e.AllDayEvent());
    const double start = e.Start();
    // An all-day event ends at midnight after its last day; the form shows that day.
    const double finish = e.AllDayEvent() ? std::max(start, e.Finish() - 1) : e.Finish();
    // With the day taken off above, an all-day event from 45000 to 45001 shows 45000 as both start
    // and end; FinishValue adds the day back.
    showDateTime(deStart, teStart, start);
    showDateTime(deEnd, teEnd, finish);
    icbShowTimeAs->setCurrentIndex(std::clamp(e.State(), 0, 3));
    cbReminder->setChecked(e.Reminder());
    const int minutes = e.ReminderMinutesBeforeStart();
    // An interval the list lacks, such as 45 minutes, is added at the end so that it survives
    // saving.
    int reminderIndex = cbReminderMinutesBeforeStart->findData(minutes);
    if (reminderIndex < 0) {
        cbReminderMinutesBeforeStart->addItem(reminderText(minutes), minutes);
        reminderIndex = cbReminderMinutesBeforeStart->count() - 1;
    }
    cbReminderMinutesBeforeStart->setCurrentIndex(reminderIndex);
    meMessage->setPlainText(toQString(e.Message()));

    cbResource->clear();
    lbResources->clear();
    // Both controls are filled in the order of settings_.resources, and ResourceValue relies on
    // that to turn a position back into an id.
    for (const SchedulerResource& r : settings_.resources) {
        cbResource->addItem(r.name);
        auto* item = new QListWidgetItem(r.name, lbResources);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(e.IsSharedWithResource(r.id) ? Qt::Checked : Qt::Unchecked);
        if (e.IsSharedWithResource(r.id) && cbResource->currentIndex() <= 0)
            cbResource->setCurrentIndex(cbResource->count() - 1);
    }
    const bool hasResources = !settings_.resources.empty();
    cbResource->setVisible(hasResources && !settings_.allowSharing);
    lbResources->setVisible(hasResources && settings_.allowSharing);
    resourceCaption_->setVisible(hasResources);

    // The recurrence text is kept for patterns alone and stays in the form until saving, so
    // cancelling also drops what the recurrence editor changed.
    recurring_ = e.EventType() == etPattern;
    std::string value;
    e.GetRecurrenceInfoValue(value);
    recurrence_ = recurring_ ? value : std::string();
    // Builds its description from the date and time controls, so these must already be filled.
    ShowRecurrence();
    UpdateTimeControls();
}

// Hidden time fields keep their values, which count again once the box is cleared.
void TSchedulerEventEditorForm::UpdateTimeControls() {
    teStart->setVisible(!cbAllDayEvent->isChecked());
    teEnd->setVisible(!cbAllDayEvent->isChecked());
}

// The length is measured before anything is connected, so the first move of the start has a value
// to work with. An event from 9:00 to 10:30 moved to 14:00 then ends at 15:30.
void TSchedulerEventEditorForm::FollowStart() {
    MeasureLength();
    connect(deStart, &QDateEdit::dateChanged, this, &TSchedulerEventEditorForm::StartMoved);
    connect(teStart, &TimeField::timeChanged, this, &TSchedulerEventEditorForm::StartMoved);
    connect(deEnd, &QDateEdit::dateChanged, this, &TSchedulerEventEditorForm::MeasureLength);
    connect(teEnd, &TimeField::timeChanged, this, &TSchedulerEventEditorForm::MeasureLength);
    connect(cbAllDayEvent, &QCheckBox::toggled, this, &TSchedulerEventEditorForm::MeasureLength);
}

// The new finish is computed before the end controls change. Setting them measures the length
// again, possibly halfway between date and time, but the finish being shown is no longer affected.
void TSchedulerEventEditorForm::StartMoved() {
    ShowFinish(StartValue() + length_);
}

// Runs on the all-day box too, because ticking it turns an hour on one day into a whole day.
void TSchedulerEventEditorForm::MeasureLength() {
    length_ = FinishValue() - StartValue();
}

// The reverse of FinishValue: an all-day finish of 45003 shows 45002, the last day covered.
void TSchedulerEventEditorForm::ShowFinish(double finish) {
    showDateTime(deEnd, teEnd, cbAllDayEvent->isChecked() ? finish - 1 : finish);
}

double TSchedulerEventEditorForm::StartValue() const {
    double start = fromQDate(deStart->date());
    if (!cbAllDayEvent->isChecked())
        start += QTime(0, 0).secsTo(teStart->time()) / 60 / 1440.0;
    return start;
}

double TSchedulerEventEditorForm::FinishValue() const {
    if (cbAllDayEvent->isChecked())
        return fromQDate(deEnd->date()) + 1;
    return fromQDate(deEnd->date()) + QTime(0, 0).secsTo(teEnd->time()) / 60 / 1440.0;
}

// With no resources to choose from, the event keeps the id it has. Otherwise the result is null
// for no choice, a plain id for one, and an array for several ticked resources, so a single tick
// never yields an array of one.
Variant TSchedulerEventEditorForm::ResourceValue() const {
    if (settings_.resources.empty())
        return event_->GetResourceID();
    if (!settings_.allowSharing) {
        const int index = cbResource->currentIndex();
        return index >= 0 ? settings_.resources[index].id : Variant::Null();
    }
    VariantArray ids;
    for (int i = 0; i < lbResources->count(); ++i) {
        if (lbResources->item(i)->checkState() == Qt::Checked)
            ids.push_back(settings_.resources[i].id);
    }
    if (ids.empty())
        return Variant::Null();
    return ids.size() == 1 ? ids.front() : Variant(std::move(ids));
}

void TSchedulerEventEditorForm::UpdateEventValuesFromControls() {
    TSchedulerEvent& e = *event_;
    e.SetCaption(toCodePage(teSubject->text()));
    e.SetLocation(toCodePage(teLocation->text()));
    e.SetLabelColor(icbLabel->currentData().toInt());
    e.SetAllDayEvent(cbAllDayEvent->isChecked());
    e.SetStart(StartValue());
    e.SetFinish(FinishValue());
    e.SetState(icbShowTimeAs->currentIndex());
    e.SetReminderMinutesBeforeStart(cbReminderMinutesBeforeStart->currentData().toInt());
    e.SetReminder(cbReminder->isChecked());
    e.SetMessage(toCodePage(meMessage->toPlainText()));
    const Variant resource = ResourceValue();
    // Sets the resource only if it differs, so saving other fields does not assign it again.
    if (!VarEquals(resource, e.GetResourceID()))
        e.SetResourceID(resource);
    // An occurrence or changed occurrence keeps its type. A pattern whose recurrence was removed
    // becomes a single event, and a single event given one becomes a pattern.
    const TEventType type = e.EventType();
    if (recurring_) {
        e.SetEventType(etPattern);
        e.RecurrenceInfo().SetValue(recurrence_);
    } else if (type == etPattern) {
        e.SetEventType(etNone);
    }
}

// Typed times are committed first because the comparison below reads the fields' values. Each
// refusal returns before any write, and false keeps the dialog open.
bool TSchedulerEventEditorForm::Save() {
    if (settings_.readOnly || !CommitTypedTimes())
        return false;
    // Equal times pass, so an event of no length is accepted.
    if (FinishValue() < StartValue()) {
        ask().showMessage(QStringLiteral("The event cannot end before it starts."));
        return false;
    }
    if (recurring_) {
        // Judges the pending recurrence with the times now in the form, not those stored in the
        // event. Just the two statuses tested below block saving; any other result lets it go on.
        const TRecurrenceValidStatus status = RecurrencePatternStatus(*event_, Series());
        if (status == rvsInvalidPattern || status == rvsInvalidDuration) {
            ask().showMessage(RecurrenceStatusMessage(status, recurrence_));
            return false;
        }
    }
    UpdateEventValuesFromControls();
    return true;
}

void TSchedulerEventEditorForm::accept() {
    if (Save())
        QDialog::accept();
}

// Starts from the pending values, so reopening it shows earlier changes not yet saved. Removal
// also arrives as an accepted dialog and is therefore told apart by RemoveRequested.
void TSchedulerEventEditorForm::OpenRecurrenceEditor() {
    TSchedulerRecurrenceEventEditorForm form(this);
    form.Init(*event_, Series(), settings_.readOnly);
    if (ask().runModal(form) != QDialog::Accepted)
        return;
    if (form.RemoveRequested()) {
        recurring_ = false;
        recurrence_.clear();
    } else {
        recurring_ = true;
        recurrence_ = form.Value();
    }
    ShowRecurrence();
    // No watched control changed, so the form has to be marked as modified by hand.
    emit OnChanged();
}

PendingSeries TSchedulerEventEditorForm::Series() const {
    return {recurrence_, StartValue(), FinishValue(), cbAllDayEvent->isChecked()};
}

void TSchedulerEventEditorForm::ShowRecurrence() {
    lbRecurrence->setText(recurring_ ? RecurrenceDescription(*event_, Series()) : QString());
    lbRecurrence->setVisible(recurring_);
}

// The time fields are hidden for all-day events and are left out. If the start fails to commit,
// the end is not tried.
bool TSchedulerEventEditorForm::CommitTypedTimes() {
    return cbAllDayEvent->isChecked() || (teStart->commit() && teEnd->commit());
}

void TSchedulerEventEditorForm::FindAvailableTime() {
    if (!CommitTypedTimes())
        return;
    const bool allDay = cbAllDayEvent->isChecked();
    const double chosenStart = StartValue();
    const double chosenFinish = FinishValue();
    double start = chosenStart;
    double finish = chosenFinish;
    if (!settings_.findAvailableTime(start, finish, allDay, ResourceValue())) {
        ask().showMessage(QStringLiteral("No available time was found within 30 days."));
        return;
    }
    // Compares in whole minutes, because a search that returns the same time may differ in the
    // last bits of the fraction.
    const auto minute = [](double dateTime) { return std::llround(dateTime * 1440); };
    if (minute(start) == minute(chosenStart) && minute(finish) == minute(chosenFinish)) {
        ask().showMessage(QStringLiteral("The time chosen is free."));
        return;
    }
    // Setting the start drags the end along through StartMoved, so the finish found has to be
    // shown after it.
    showDateTime(deStart, teStart, start);
    ShowFinish(finish);
    emit OnChanged();
    ask().showMessage(QStringLiteral("The next available time is %1.")
                          .arg(spanText(start, finish, allDay)));
}

// The finish of an all-day span is exclusive: 45000 to 45001 names one day, 45000 to 45003 runs to
// day 45002. A timed span names the second date only if it ends on another day, which includes
// ending at midnight.
QString TSchedulerEventEditorForm::spanText(double start, double finish, bool allDay) {
    if (allDay) {
        const int last = dayOf(finish) - 1;
        return last <= dayOf(start)
                   ? formatLongDay(dayOf(start))
                   : QStringLiteral("%1 to %2").arg(formatLongDay(dayOf(start)),
                                                    formatLongDay(last));
    }
    const QString from = formatLongDay(dayOf(start)) + QStringLiteral(", ") + formatTime(start);
    if (dayOf(finish) == dayOf(start))
        return QStringLiteral("%1 to %2").arg(from, formatTime(finish));
    return QStringLiteral("%1 to %2, %3").arg(from, formatLongDay(dayOf(finish)), formatTime(finish));
}

} // namespace kelmo
