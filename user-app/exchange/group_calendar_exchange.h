#pragma once
// The user program's group calendar exchange: a calendar file is loaded into
// the hidden transit calendar and from there distributed into the personal
// and the group calendar; the user's rights in the received group calendar
// switch the personal calendar between writable and read-only; after each
// change the personal calendar is uploaded as "kelmoschLAN2" and announced.
#include "user-app/calendar/calendar_view.h"
#include "user-app/exchange/retry_pause.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace kelmo {

class ExchangeHost;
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
    GroupCalendarExchange(ExchangeHost& host, ShownCalendar personal, ShownCalendar group,
                          ShownCalendar transit, std::filesystem::path folder = {});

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
    bool DistributionSkipped() const { return distributionSkipped_; }
    // When a received download is there: "kelmoschLAN" loaded, then
    // distributed. False when there is none.
    bool ReloadReceivedCalendar();

    // The own Rt of "kelmoschLAN": "W" writable, "R" read-only, else no change.
    void ApplyOwnRights();
    void SetMyResourceWritable();
    void SetMyResourceReadOnly();
    // Adds the resource MyName to the personal calendar (the callers add it once).
    void AddOwnResource();

    // The upload timer's tick, and the upload: the personal calendar and its
    // sections written as "kelmoschLAN2" in one write, then "IamIzmen". A
    // failed write announces nothing and is tried again after a growing
    // pause; the first failure of a run is noted in the status bar.
    void CalendarPeredachaTimer();
    void UploadOwnCalendar();

    std::filesystem::path ReceivedFile() const { return folder_ / "kelmoschLAN"; }
    std::filesystem::path UploadFile() const { return folder_ / "kelmoschLAN2"; }

private:
    void LoadIntoTransit(const std::filesystem::path& file, bool received);
    void ReadIntoTransit(const std::filesystem::path& file, bool received);
    void ApplyRights(const std::string& rt);
    void DistributePersonal();
    void DistributeGroup();

    ExchangeHost& host_;
    ShownCalendar personal_;
    ShownCalendar group_;
    ShownCalendar transit_;
    std::filesystem::path folder_;
    bool distributionSkipped_ = false;
    RetryPause uploadRetry_;
};

} // namespace kelmo
