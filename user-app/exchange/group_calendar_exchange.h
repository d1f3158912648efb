#pragma once
// The user program's group calendar exchange: a calendar file is loaded into
// the hidden transit calendar and from there distributed into the personal
// and the group calendar; the user's rights in the received group calendar
// switch the personal calendar between writable and read-only; after each
// change made while online the personal calendar is uploaded as
// "kelmoschLAN2" and announced. The exchange keeps its own timing: the upload
// timer, and the edits of the personal and group calendars that a received
// calendar waits for.
#include "platform/app/error_source.h"
#include "platform/widgets/timer.h"
#include "shared-app/calendar/calendar_view.h"
#include "shared-app/calendar/transit_calendar_file.h"
#include "shared-app/exchange/retry_pause.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace kelmo {

class ExchangeHost;
class Presence;
class TSchedulerStorage;

// A calendar store and the scheduler control showing it.
struct ShownCalendar {
    TSchedulerStorage& store;
    CalendarView& view;
};

// The command buttons that only a writable personal calendar allows: "New",
// "Open...", "Rename...", "Restore", "Outlook" import, "Import...",
// "Synchronize with Outlook", "All Events" delete, "Events Older Than...".
inline constexpr std::array<std::string_view, 9> kMyResourceCommandButtons = {
    "BarLargeButton4", "BarLargeButton5",  "BarLargeButton28", "BarLargeButton30", "BarButton37",
    "BarButton105",    "BarLargeButton13", "BarLargeButton11", "BarButton92"};

// The pause between a change of the personal calendar and its upload.
inline constexpr int kUploadDelayMs = 100;

class GroupCalendarExchange {
public:
    // The files live in the program folder (empty: the working directory).
    // The presence tells whether the program is online and broadcasts.
    GroupCalendarExchange(ExchangeHost& host, Presence& presence, ShownCalendar personal,
                          ShownCalendar group, ShownCalendar transit,
                          std::filesystem::path folder = {});

    // What the edit session and the network tell the exchange. An edit of the
    // personal calendar runs from editBegan to editEnded: a calendar received
    // meanwhile waits for its end, and its end uploads the calendar when
    // online, 100 ms later, or at once when a received calendar waits, which
    // then updates the group calendar and leaves the change in the personal
    // one. editDropped ends an edit that never reached its end (the window
    // went to the tray) without either.
    void editBegan();
    void editEnded();
    void editDropped();
    // An edit of the group calendar holds back the distribution of what
    // arrives meanwhile until it ends.
    void groupEditBegan();
    void groupEditEnded();
    // A change of the personal calendar other than an edit: uploaded when
    // online; answers whether it is.
    bool personalCalendarChanged();
    // An event of the personal calendar is about to be deleted. A recurring
    // one goes up once the store's deletion notices (eventDeleted) come.
    void deletionBegins(bool recurring);
    void eventDeleted();
    // The manager published the group calendar, for the group part alone
    // after a merge of users' changes; its download starts now.
    void publicationAnnounced(bool groupOnly);
    // The download of the group calendar ended; received tells whether it
    // brought a whole new "kelmoschLAN", which is loaded unless an edit runs
    // (then at its end). The calendar that the download loaded from the new
    // file, when given, is the one taken in, so the file is not read again.
    void downloadEnded(bool received, std::unique_ptr<TransitCalendarFile> calendar = nullptr);

    bool EventEditing() const { return eventEditing_; }
    bool GroupEventEditing() const { return groupEventEditing_; }
    bool GroupReloadPending() const { return groupReloadPending_; }
    bool MergedUpdateReceived() const { return mergedUpdateReceived_; }
    bool RecurringDeletePending() const { return recurringDeletePending_; }

    // The received group calendar "kelmoschLAN" into the transit calendar:
    // resources for the sections with SW "11" and the own section; the own
    // Rt applied. A file that cannot be read changes nothing and its error
    // goes on. Both loads clear the transit view's selection and disable it
    // while they run.
    void LoadReceivedCalendar();
    // The own last upload "kelmoschLAN2" into the transit calendar: every
    // section is a resource, no rights are applied.
    void LoadTransitCalendar();
    // The transit calendar into the personal calendar (its events of the own
    // resource, unless a merge of users' changes was announced) and into the
    // group calendar (all resources and events). Copies get new IDs, and a
    // copied exception follows its copied pattern. Skipped during a group
    // edit, whose end runs it when it was skipped.
    void DistributeTransitCalendar();

    // The own Rt of "kelmoschLAN": "W" writable, "R" read-only, else no change.
    void ApplyOwnRights();
    void SetMyResourceWritable();
    void SetMyResourceReadOnly();
    // Adds the resource MyName to the personal calendar (the callers add it once).
    void AddOwnResource();

    // The one-shot upload timer CalendarPeredacha: 100 ms after a change,
    // longer while uploads fail.
    Timer& uploadTimer() { return uploadTimer_; }
    // The upload timer's tick, and the upload: the personal calendar and its
    // sections written as "kelmoschLAN2" in one write, then "IamIzmen". A
    // failed write announces nothing and is tried again after a growing
    // pause; the first failure of a run is noted in the status bar.
    void CalendarPeredachaTimer();
    void UploadOwnCalendar();

    std::filesystem::path ReceivedFile() const { return folder_ / "kelmoschLAN"; }
    std::filesystem::path UploadFile() const { return folder_ / "kelmoschLAN2"; }

    // When a received download is there: "kelmoschLAN" loaded, then
    // distributed. False when there is none.
    bool ReloadReceivedCalendar();

private:
    // ReloadReceivedCalendar at the end of an edit: when the edit's change
    // was uploaded before, the personal calendar keeps it while the user
    // may write.
    void ReloadAfterOwnChange(bool changeUploaded);
    // A file given as loaded is not read again.
    void LoadIntoTransit(const std::filesystem::path& file, bool received,
                         std::unique_ptr<TransitCalendarFile> loaded);
    void ReadIntoTransit(const TransitCalendarFile& calendar, bool received);
    void ApplyRights(const std::string& rt);
    void DistributePersonal();
    void DistributeGroup();

    ExchangeHost& host_;
    Presence& presence_;
    ShownCalendar personal_;
    ShownCalendar group_;
    ShownCalendar transit_;
    std::filesystem::path folder_;
    // The received "kelmoschLAN" as its download loaded it, until it is taken in.
    std::unique_ptr<TransitCalendarFile> received_;
    Timer uploadTimer_{kUploadDelayMs, false};
    RetryPause uploadRetry_;
    // Loads of a received calendar: after a download and at the end of an edit.
    ErrorSource reloadErrors_;
    bool eventEditing_ = false;
    bool groupEventEditing_ = false;
    bool groupReloadPending_ = false;
    bool mergedUpdateReceived_ = false;
    bool recurringDeletePending_ = false;
    bool distributionSkipped_ = false;
};

} // namespace kelmo
