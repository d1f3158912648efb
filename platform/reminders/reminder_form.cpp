/*
 * Shows the reminders the engine lists and turns button clicks into calls on that engine. Rows are
 * rebuilt from the engine's list by reload, and a selected row is mapped back to its reminder by
 * position, so both must follow the same order. The commands leave the rows alone; these change
 * when ShowWithoutActivation or RestoreSelection reloads them. Showing and closing are reported
 * back to the engine.
 */
#include "platform/reminders/reminder_form.h"

#include "calendar-store/core/storage.h"
#include "platform/app/guarded_slot.h"
#include "platform/text/code_page.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace kelmo {

namespace {

// Times and spans here are counted in days, so a minute is 1/1440; "30 minutes" becomes 30/1440,
// about 0.0208.
constexpr double kMinute = 1.0 / 1440;

struct SnoozeChoice {
    const char* text;
    double days;
};

// The order here is the order in the combo box, whose first entry is the initial choice. The hours
// divide 1.0, not 1, since integer division would give 0.
const SnoozeChoice kSnoozeChoices[] = {{"5 minutes", 5 * kMinute},
                                       {"10 minutes", 10 * kMinute},
                                       {"15 minutes", 15 * kMinute},
                                       {"30 minutes", 30 * kMinute},
                                       {"1 hour", 1.0 / 24},
                                       {"2 hours", 2.0 / 24},
                                       {"4 hours", 4.0 / 24},
                                       {"8 hours", 8.0 / 24},
                                       {"0.5 days", 0.5},
                                       {"1 day", 1},
                                       {"2 days", 2},
                                       {"3 days", 3},
                                       {"4 days", 4},
                                       {"1 week", 7},
                                       {"2 weeks", 14}};

// The date counts as well as the event: a key saved for one reminder date does not match the same
// event with another.
bool SameReminder(const TSchedulerReminderEventID& a, const TSchedulerReminderEventID& b) {
    return a.Equals(b) && a.ReminderDate() == b.ReminderDate();
}

} // namespace

// The engine is held by reference and must outlive the form. The child widgets belong to their Qt
// parent, so the raw pointers need no delete. The list stays empty until the first reload.
TSchedulerReminderForm::TSchedulerReminderForm(TSchedulerReminders& owner, QWidget* parent)
    : QWidget(parent, Qt::Window), owner_(owner) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName("ReminderForm");

    // Captions come from other computers: shown as they are, never as markup.
    subject_ = new QLabel(this);
    subject_->setTextFormat(Qt::PlainText);
    list_ = new QTreeWidget(this);
    list_->setColumnCount(2);
    list_->setHeaderLabels({tr("Subject"), tr("Due in")});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    dismissAll_ = new QPushButton(tr("Dismiss All"), this);
    open_ = new QPushButton(tr("Open Item"), this);
    dismiss_ = new QPushButton(tr("Dismiss"), this);
    snoozeChoice_ = new QComboBox(this);
    // The length in days travels as item data, so snoozeTime never has to parse the translated
    // text.
    for (const SnoozeChoice& choice : kSnoozeChoices)
        snoozeChoice_->addItem(tr(choice.text), choice.days);
    snooze_ = new QPushButton(tr("Snooze"), this);
    snoozeAll_ = new QPushButton(tr("Snooze All"), this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(subject_, 0, 0, 1, 4);
    layout->addWidget(list_, 1, 0, 1, 4);
    layout->addWidget(dismissAll_, 2, 0);
    layout->setColumnStretch(1, 1);
    layout->addWidget(open_, 2, 2);
    layout->addWidget(dismiss_, 2, 3);
    layout->addWidget(new QLabel(tr("Click Snooze to be reminded again in:"), this), 3, 0, 1, 4);
    layout->addWidget(snoozeChoice_, 4, 0, 1, 2);
    layout->addWidget(snooze_, 4, 2);
    layout->addWidget(snoozeAll_, 4, 3);
    resize(440, 300);

    connect(dismissAll_, &QPushButton::clicked, this,
            guardedSlot(this, &TSchedulerReminderForm::dismissAll));
    connect(open_, &QPushButton::clicked, this,
            guardedSlot(this, &TSchedulerReminderForm::openSelected));
    connect(dismiss_, &QPushButton::clicked, this,
            guardedSlot(this, &TSchedulerReminderForm::dismissSelected));
    connect(snooze_, &QPushButton::clicked, this,
            guardedSlot(this, &TSchedulerReminderForm::snoozeSelected));
    connect(snoozeAll_, &QPushButton::clicked, this,
            guardedSlot(this, &TSchedulerReminderForm::snoozeAll));
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &TSchedulerReminderForm::openSelected);
    connect(list_, &QTreeWidget::itemSelectionChanged, this,
            &TSchedulerReminderForm::updateButtons);
}

// Rows and title are filled before the window appears; raise then lifts it without asking for the
// focus.
void TSchedulerReminderForm::ShowWithoutActivation() {
    reload();
    show();
    raise();
}

void TSchedulerReminderForm::Close() {
    close();
}

// Keeps keys, not rows or pointers, so the selection can be found again after the list changes.
// Call it while the rows still match the engine's list.
void TSchedulerReminderForm::SaveSelection() {
    savedSelection_.clear();
    for (TSchedulerReminder* reminder : selectedReminders())
        savedSelection_.push_back(reminder->Key());
}

void TSchedulerReminderForm::RestoreSelection() {
    reload();
    // Cleared only after reload has used the keys; left in place, they would select the same
    // reminders again at a later reload.
    savedSelection_.clear();
}

void TSchedulerReminderForm::FlashCaption() {
    QApplication::alert(this);
}

void TSchedulerReminderForm::reload() {
    // Clearing and selecting would otherwise run updateButtons on a half-built list; the call at
    // the end does it once.
    const QSignalBlocker blocker(list_);
    list_->clear();
    // Read once, so that every row is measured against the same moment.
    const double now = owner_.Storage()->Clock().Now();
    for (TSchedulerReminder* reminder : owner_.ListedReminders()) {
        // A reminder without an event still gets a row, with an empty subject, because skipping it
        // would shift the positions selectedReminders relies on.
        TSchedulerControlEvent* event = reminder->Event();
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, event ? toQString(event->Caption()) : QString());
        item->setText(1, toQString(owner_.GetEventDueTimeText(reminder, now)));
        for (const TSchedulerReminderEventID& key : savedSelection_) {
            if (SameReminder(key, reminder->Key()))
                item->setSelected(true);
        }
    }
    // When no saved key matches, the first row is selected, so a filled list always offers
    // something to act on.
    if (list_->selectedItems().isEmpty() && list_->topLevelItemCount() > 0)
        list_->topLevelItem(0)->setSelected(true);
    setWindowTitle(toQString(owner_.GetReminderWindowCaption()));
    updateButtons();
}

void TSchedulerReminderForm::updateButtons() {
    const std::vector<TSchedulerReminder*> selected = selectedReminders();
    const bool any = !selected.empty();
    dismiss_->setEnabled(any);
    snooze_->setEnabled(any);
    open_->setEnabled(selected.size() == 1);
    const bool listed = list_->topLevelItemCount() > 0;
    dismissAll_->setEnabled(listed);
    snoozeAll_->setEnabled(listed);
    // The subject is shown for a single selection only: with two of three rows selected it is
    // empty and Open is disabled, while the other buttons work.
    TSchedulerControlEvent* event = selected.size() == 1 ? selected[0]->Event() : nullptr;
    subject_->setText(event ? toQString(event->Caption()) : QString());
}

std::vector<TSchedulerReminder*> TSchedulerReminderForm::selectedReminders() const {
    const std::vector<TSchedulerReminder*> listed = owner_.ListedReminders();
    std::vector<TSchedulerReminder*> reminders;
    // Row i stands for entry i of the engine's list. Stopping at the shorter of the two keeps the
    // index in range: with five rows and three entries, only rows 0 to 2 are looked at.
    for (int i = 0; i < list_->topLevelItemCount() && i < static_cast<int>(listed.size()); ++i) {
        if (list_->topLevelItem(i)->isSelected())
            reminders.push_back(listed[i]);
    }
    return reminders;
}

void TSchedulerReminderForm::dismissSelected() {
    owner_.Dismiss(selectedReminders());
}

void TSchedulerReminderForm::dismissAll() {
    owner_.DismissAll();
}

void TSchedulerReminderForm::snoozeSelected() {
    owner_.Snooze(selectedReminders(), snoozeTime());
}

void TSchedulerReminderForm::snoozeAll() {
    owner_.SnoozeAll(snoozeTime());
}

void TSchedulerReminderForm::openSelected() {
    const std::vector<TSchedulerReminder*> selected = selectedReminders();
    // A double click gets here without passing the Open button's enabled state, so the count is
    // tested again, along with the event, which may be null.
    if (selected.size() == 1 && selected[0]->Event())
        owner_.DoOpenEvent(selected[0]->Event());
}

double TSchedulerReminderForm::snoozeTime() const {
    return snoozeChoice_->currentData().toDouble();
}

void TSchedulerReminderForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimized window is restored;
    // only a show made by the program is reported.
    if (!event->spontaneous())
        owner_.DoShowReminderWindow();
}

void TSchedulerReminderForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Reached from Close() as well as from the user closing the window. Qt hides the widget after
    // this handler, so IsShown() is still true during the call.
    owner_.DoHideReminderWindow();
}

// Sets the shared factory from which windows are made. The form gets no Qt parent, leaving the
// returned unique_ptr as its only owner.
void InstallReminderWindow() {
    ReminderWindowClass = [](TSchedulerReminders& owner) {
        return std::make_unique<TSchedulerReminderForm>(owner);
    };
}

} // namespace kelmo
