// The three calendars of the main window: the own resource, the loads of a
// calendar file into the transit calendar and its distribution to the
// personal and group calendars, the access state of the personal calendar
// with its status panels and command buttons, and the upload of the personal
// calendar. The group calendar exchange does the work and keeps the timing;
// the main window gives it its scheduler controls, status bar and buttons.
#include "calendar-store/reminders/reminders.h"
#include "platform/text/code_page.h"
#include "platform/widgets/ribbon.h"
#include "shared-app/calendar/scheduler_calendar_view.h"
#include "user-app/exchange/exchange_host.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"
#include "user-app/read_only/read_only_reason.h"
#include "user-app/transfer/group_calendar_transfer.h"

#include <QLabel>

namespace kelmo {

// What the group calendar exchange reaches of the main window: its network
// name and access flag, the personal scheduler's event operations, the status
// panels, the command buttons by name.
class TForm1::ExchangeHostAdapter : public ExchangeHost {
public:
    explicit ExchangeHostAdapter(TForm1& form) : form_(form) {}

    std::string MyName() const override { return form_.MyName; }
    void SetMyResourceWritableFlag(bool writable) override { form_.MyResourceWritable = writable; }
    bool MyResourceWritableFlag() const override { return form_.MyResourceWritable; }
    void OwnRightApplied(bool writable) override {
        form_.readOnlyReason_->ownRightApplied(writable);
    }
    void SetPersonalEventOperations(bool allowed) override {
        form_.Scheduler->SetReadOnly(!allowed);
    }
    bool MyResourcePageActive() const override {
        return form_.PageControl1->activePage() == form_.TabSheet1;
    }
    void ShowAccessIndicators(bool readWriteLit) override {
        form_.showAccessIndicators(readWriteLit);
    }
    // A command whose button the ribbon does not hold yet has nothing to switch.
    void SetCommandButtonEnabled(std::string_view name, bool enabled) override {
        form_.ribbon().setItemEnabled(QString::fromLatin1(name.data(), qsizetype(name.size())),
                                      enabled);
    }
    void ShowNote(const std::string& text) override { form_.showNote(toQString(text)); }
    void ReceivedCalendarLoaded() override { form_.receivedCalendarLoaded(); }

private:
    TForm1& form_;
};

namespace {

QString resourceNames(const TSchedulerStorage& store) {
    QStringList names;
    for (int index = 0; index < store.GetResourceCount(); ++index)
        names << toQString(store.GetResourceName(index));
    return names.join(", ");
}

} // namespace

// Called by the constructor once the scheduler controls exist. The group
// calendar and the transit calendar never remind: their events are the
// personal calendar's or other users'.
void TForm1::buildExchange() {
    for (TSchedulerStorage* store : {&GroupStorage, &StorageTransit}) {
        store->Reminders().SetActive(false);
        store->Reminders().SetUseReminderWindow(false);
    }
    exchangeHost_ = std::make_unique<ExchangeHostAdapter>(*this);
    exchange_ = std::make_unique<GroupCalendarExchange>(
        *exchangeHost_, presence(), ShownCalendar{Storage, *personalView_},
        ShownCalendar{GroupStorage, *groupView_}, ShownCalendar{StorageTransit, *transitView_});
    CalendarPeredacha = &exchange_->uploadTimer();
    connect(CalendarPeredacha, &Timer::timeout, this, [this] { CalendarPeredachaTimer(); });
    connect(Transfer, &GroupCalendarTransfer::downloadEnded, this,
            [this](bool received) {
                exchange_->downloadEnded(received, Transfer->ClientSocket1.takeReceived());
            });
}

// A calendar received during an edit of either scheduler waits for its end.
void TForm1::followEdits() {
    edits().setRules({.connected = [this] { return Online(); }});
    EditSession* edits = &this->edits();
    GroupCalendarExchange* exchange = exchange_.get();
    connect(edits, &EditSession::editBegan, this, [exchange] { exchange->editBegan(); });
    connect(edits, &EditSession::editEnded, this, [exchange] { exchange->editEnded(); });
    connect(edits, &EditSession::editDropped, this, [exchange] { exchange->editDropped(); });
    connect(edits, &EditSession::deletionBegins, this,
            [exchange](bool recurring) { exchange->deletionBegins(recurring); });
    connect(edits, &EditSession::calendarChanged, this,
            [exchange] { exchange->personalCalendarChanged(); });
    connect(edits, &EditSession::eventDeleted, this, [exchange] { exchange->eventDeleted(); });
    for (auto began : {&TScheduler::beforeEditing, &TScheduler::beforeSizingEvent})
        connect(GroupScheduler, began, this, [exchange] { exchange->groupEditBegan(); });
    for (auto ended : {&TScheduler::afterEditing, &TScheduler::afterSizingEvent})
        connect(GroupScheduler, ended, this, [exchange] { exchange->groupEditEnded(); });
}

void TForm1::AddOwnResource() {
    exchange_->AddOwnResource();
}

void TForm1::LoadReceivedCalendar() {
    exchange_->LoadReceivedCalendar();
}

void TForm1::LoadTransitCalendar() {
    exchange_->LoadTransitCalendar();
}

void TForm1::DistributeTransitCalendar() {
    exchange_->DistributeTransitCalendar();
}

void TForm1::ApplyOwnRights() {
    exchange_->ApplyOwnRights();
}

void TForm1::SetMyResourceWritable() {
    exchange_->SetMyResourceWritable();
}

void TForm1::SetMyResourceReadOnly() {
    exchange_->SetMyResourceReadOnly();
}

void TForm1::CalendarPeredachaTimer() {
    exchange_->CalendarPeredachaTimer();
}

void TForm1::UploadOwnCalendar() {
    exchange_->UploadOwnCalendar();
}

void TForm1::receivedCalendarLoaded() {
    statusPanels().setPanelText(kServerStatePanel, QString());
    qInfo("Group calendar loaded: %d events in the group calendar (resources %s), %d in the "
          "personal calendar, which is %s",
          GroupStorage.GetEventCount(), qPrintable(resourceNames(GroupStorage)),
          Storage.GetEventCount(), MyResourceWritable ? "read/write" : "read-only");
}

void TForm1::ShowMyResourceAccessState() {
    StatusBar& bar = statusPanels();
    bar.panel(kReadWriteIndicator)->show();
    bar.panel(kReadWriteText)->show();
    showAccessIndicators(MyResourceWritable);
}

void TForm1::ShowGroupAccessState() {
    showAccessIndicators(false);
    StatusBar& bar = statusPanels();
    bar.panel(kReadWriteIndicator)->hide();
    bar.panel(kReadWriteText)->hide();
}

} // namespace kelmo
