/*
 * Assembles the user's main window on top of the shared shell and passes changes made outside an
 * edit, a dismissed reminder or a restored backup, to the exchange for upload. The exchange_
 * pointer starts out null, so nothing that reaches it may run before the constructor has built it.
 */
#include "user-app/main_window.h"

#include "calendar-store/core/custom_fields.h"
#include "platform/text/code_page.h"
#include "shared-app/calendar/open_calendar_file.h"
#include "shared-app/calendar/scheduler_calendar_view.h"
#include "shared-app/commands/commands_host.h"
#include "shared-app/commands/main_window_commands.h"
#include "shared-app/document/document_commands.h"
#include "shared-app/document/document_host.h"
#include "shared-app/printing/report_links.h"
#include "user-app/exchange/exchange_host.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/outlook/personal_outlook_host.h"
#include "user-app/read_only/read_only_bar.h"
#include "user-app/read_only/read_only_reason.h"
#include "user-app/transfer/group_calendar_transfer.h"

namespace kelmo {

TForm1::TForm1(const ProgramSettings& settings, QWidget* parent)
    : MainWindowShell(settings, parent) {
    for (TSchedulerStorage* store : {&GroupStorage, &StorageTransit})
        DeclareProgramCustomFields(*store);
    buildGroupPage();
    readOnlyReason_ = std::make_unique<ReadOnlyReason>();
    addReadOnlyBar(TabSheet1, *readOnlyReason_);
    // The manager merges from a user only that user's events: an event of
    // the personal calendar that belonged to no resource would be lost.
    Scheduler->SetNewEventResource([this] { return Variant(MyName); });
    connectSchedulerViews(GroupScheduler);
    followManager();
    buildTransfer();
    buildExchange();
    useOutlookHost(std::make_unique<PersonalOutlookHost>(*this));
    followEdits();
    buildPersonalCommands();
    buildDocument();
    buildPrinting(personalAndGroupReportLinks(Scheduler, GroupScheduler));
    propertiesStore().add(GroupScheduler, {"viewOptions"});
}

// No download may end into a window that is going.
TForm1::~TForm1() {
    // This runs while the members still exist; exchange_ and the views are destroyed only after
    // the destructor's body.
    Transfer->close();
}

void TForm1::StorageRemindersDismissReminder(TSchedulerReminder*) {
    // Offline the answer is false: no upload starts, and the dismissal alone does not mark the
    // document modified.
    if (exchange_->personalCalendarChanged())
        edits().setModified(true);
}

void TForm1::restoreFromBackup(const std::string& file) {
    // If this throws, the document name, the current file and the pending upload stay as they
    // were.
    OpenCalendarFile(file, MyName, Storage, *personalView_);
    setDocumentName(toQString(MyName));
    CurrentFile.clear();
    edits().setModified(true);
    // An upload already waiting is cancelled; the next call starts the timer again only when
    // online.
    CalendarPeredacha->setEnabled(false);
    exchange_->personalCalendarChanged();
}

} // namespace kelmo
