/*
 * Removes finished single events from the program's own calendar up to a chosen date. A press on
 * Delete first checks the server state and stops with a message if that refuses. Otherwise the
 * date becomes a numeric limit, one pass over the storage deletes what finished before it, and the
 * calendar is refreshed whether the pass succeeded or threw. An empty field is held as the field's
 * lowest date and becomes a limit far below ordinary dates.
 */
#include "dialogs/form9_deleting_old_events.h"

#include "calendar-store/core/event.h"
#include "calendar-store/core/storage.h"
#include "platform/app/ask_service.h"
#include "platform/app/guarded_slot.h"
#include "platform/scheduler/control/scheduler_dates.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kelmo {
namespace {

// The field's lowest date stands for the empty field.
const QDate kEmptyFieldDate(1753, 1, 1);

} // namespace

TForm9::TForm9(const MainWindowContext& context, QWidget* parent)
    : DialogForm("Form9", "Deleting Old Events", parent), context_(context) {
    auto* label = new QLabel("Delete Events Older Than:", this);
    label->setObjectName("TextLabel1");
    DateEdit1 = new QDateEdit(this);
    DateEdit1->setObjectName("DateEdit1");
    DateEdit1->setCalendarPopup(true);
    DateEdit1->setMinimumDate(kEmptyFieldDate);
    // Qt shows this text in place of the lowest date. It has to be a blank, since an empty special
    // text would switch the feature off and show the year 1753.
    DateEdit1->setSpecialValueText(" ");
    auto* todayButton = new QPushButton("Today", this);
    connect(todayButton, &QPushButton::clicked, this,
            guardedSlot([this] { DateEdit1->setDate(QDate::currentDate()); }));

    BtnDefault = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), "Delete", this);
    BtnDefault->setObjectName("BtnDefault");
    BtnCancel1 = cancelButton();
    connect(BtnDefault, &QPushButton::clicked, this, guardedSlot(this, &TForm9::BtnDefaultClick));

    auto* date = new QHBoxLayout;
    date->addWidget(label);
    date->addWidget(DateEdit1, 1);
    date->addWidget(todayButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnDefault);
    buttons->addWidget(BtnCancel1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(date);
    layout->addLayout(buttons);
    resize(380, 100);
}

void TForm9::FormCreate() {
    // Starting from today, an immediate press on Delete removes the single events that finished
    // before 0:00 today.
    DateEdit1->setDate(QDate::currentDate());
}

void TForm9::clearDate() {
    DateEdit1->setDate(kEmptyFieldDate);
}

double TForm9::limit() const {
    // Without this step an empty field would act as a real limit of 1 January 1753.
    if (DateEdit1->date() == kEmptyFieldDate)
        return kNullDate;
    return fromQDate(DateEdit1->date());
}

// The state is recognised by its full wording, so these literals must stay identical to what
// serverStateText() returns. Any other text gives an empty answer, which means deletion may go
// ahead.
QString TForm9::serverStateRefusal() const {
    const QString state = context_.serverState.serverStateText();
    if (state == "The KelmoManager is correcting the Calendar, please wait...")
        return "Sorry, the KelmoManager is correcting the Calendar, please try later.";
    if (state == "If the KelmoServer is offline, you can view the KelmoCalendar, but not make "
                 "changes.")
        return "Sorry, the KelmoManager is offline, please try later.";
    return {};
}

int TForm9::deleteSingleEventsBefore(TSchedulerStorage& store, double limit) {
    int deleted = 0;
    store.BeginUpdate();
    try {
        // Counting down keeps the indexes still to be visited valid: deleting event 1 of 0 to 2
        // can only move event 2, which has been dealt with.
        for (int index = store.GetEventCount() - 1; index >= 0; --index) {
            TSchedulerEvent* event = store.GetEvent(index);
            // With a limit of 10 March, an event ending on 9 March at 23:59 goes, but one ending
            // exactly at 0:00 on 10 March stays.
            if (!event->IsRecurring() && event->Finish() < limit) {
                event->Delete();
                ++deleted;
            }
        }
    } catch (...) {
        // The bracket opened by BeginUpdate must be closed on this path too, before the exception
        // travels on to the click handler.
        store.EndUpdateAfterFailure();
        throw;
    }
    store.EndUpdate();
    return deleted;
}

// Either way the window closes; a failure still shows what is left.
void TForm9::BtnDefaultClick() {
    if (const QString refusal = serverStateRefusal(); !refusal.isEmpty()) {
        ask().showMessage(refusal);
        reject();
        return;
    }
    try {
        deleteSingleEventsBefore(context_.calendars.ownCalendar(), limit());
    } catch (...) {
        // Refresh and close come before the rethrow, which would otherwise skip both.
        context_.calendars.refreshOwnCalendar();
        reject();
        throw;
    }
    context_.calendars.refreshOwnCalendar();
    reject();
}

} // namespace kelmo
