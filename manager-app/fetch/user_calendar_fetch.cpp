/*
 * Works as a small state machine driven by timer ticks and transfer signals. MarkChanged enables
 * the timer, a tick takes at most one user and requests its file, and the signals of ClientSocket2
 * lead to endFetch, which loads and merges a whole file. FetchInProgress is the lock between these
 * steps: while it is set no tick takes another user, so user_ keeps naming the one whose file is
 * arriving. A tick that finds nobody marked stops the timer and ends the cycle.
 */
#include "manager-app/fetch/user_calendar_fetch.h"

#include "calendar-store/core/storage.h"
#include "manager-app/fetch/user_events_merge.h"
#include "platform/text/code_page.h"
#include "user-app/calendar/calendar_file_reader.h"
#include "user-app/calendar/calendar_store.h"
#include "user-app/transfer/group_calendar_transfer.h"
#include "user-app/transfer/transfer_client.h"

#include <stdexcept>

namespace kelmo {
namespace {

// Derives from std::runtime_error so that the catch in endFetch turns a refusal into a note
// instead of letting it escape the signal handler.
class MergeRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace

UserCalendarFetch::UserCalendarFetch(FetchHost& host, QObject* parent)
    : QObject(parent), host_(host) {
    VertushkaZabora = new Timer(kPumpMs, false, this);
    connect(VertushkaZabora, &Timer::timeout, this, &UserCalendarFetch::VertushkaZaboraTimer);
    ClientSocket2 = new TransferClient("kelmoschLAN2", this);
    // A download given up (too slow, a full disk...) then ends as any other.
    connect(ClientSocket2, &TransferEndpoint::abandoned, this, [this](const QString& reason) {
        qWarning("The fetch of the calendar from %s is abandoned: %s", qPrintable(user_.address),
                 qPrintable(reason));
    });
    connect(ClientSocket2, &TransferClient::disconnected, this,
            &UserCalendarFetch::ClientSocket2Disconnect);
    // Without endFetch here FetchInProgress would stay set after a failed connection, and each
    // later tick would do nothing.
    connect(ClientSocket2, &TransferClient::failed, this, [this] {
        host_.Note("The calendar of " + user_.address + " could not be fetched: no connection.");
        endFetch(false);
    });
}

UserCalendarFetch::~UserCalendarFetch() = default;

void UserCalendarFetch::MarkChanged(const QString& address) {
    // The host is asked first, so the row is marked even while a download runs; a later tick then
    // finds it.
    if (host_.MarkChanged(address) && !FetchInProgress)
        VertushkaZabora->setEnabled(true);
}

void UserCalendarFetch::VertushkaZaboraTimer() {
    if (!host_.GroupCalendarEditing() && !FetchInProgress)
        FetchNextChangedCalendar();
}

void UserCalendarFetch::FetchNextChangedCalendar() {
    // Set before the request, because a request that fails at once already clears it through
    // endFetch.
    FetchInProgress = true;
    if (std::optional<ChangedUser> next = host_.TakeChangedUser()) {
        user_ = std::move(*next);
        RequestUserCalendar();
        return;
    }
    // The flag and the timer are reset before the host is told, so a mark that arrives during the
    // publication can start the timer again.
    FetchInProgress = false;
    VertushkaZabora->setEnabled(false);
    host_.FetchCycleEnded();
}

void UserCalendarFetch::RequestUserCalendar() {
    if (ClientSocket2->isActive())
        return; // its end clears FetchInProgress
    if (!ClientSocket2->request(QHostAddress(user_.address), GroupCalendarTransfer::kUserPort)) {
        host_.Note("The calendar of " + user_.address + " could not be fetched.");
        endFetch(false);
    }
}

void UserCalendarFetch::ClientSocket2Disconnect(bool received) {
    if (!received)
        host_.Note("The calendar of " + toQString(user_.name) + " did not arrive whole.");
    endFetch(received);
}

// Only a file that this download brought whole is merged; during an edit the
// user stays marked and is fetched again when the edit is over.
void UserCalendarFetch::endFetch(bool received) {
    if (received && host_.GroupCalendarEditing()) {
        MarkChanged(user_.address);
    } else if (received) {
        try {
            LoadTransitCalendar();
            MergeTransitCalendar();
        } catch (const std::exception& error) {
            host_.Note("The calendar of " + toQString(user_.name) +
                       " is not merged: " + toQString(error.what()));
        }
    }
    FetchInProgress = false;
}

void UserCalendarFetch::LoadTransitCalendar() {
    const CalendarFileReader file(toCodePage(ClientSocket2->filePath()));
    // A file without events still gives a store with its sections as resources, so a user who has
    // none left passes the check and can be merged.
    std::unique_ptr<TSchedulerStorage> transit =
        file.HoldsEvents() ? file.LoadEvents(LoadFallback::WithoutSyncIDField) : MakeProgramStore();
    InUpdate(*transit, [&] {
        for (const std::string& section : file.ResourceSections())
            AddNamedResource(*transit, section);
    });
    // Kept only once complete: if reading throws, the previous transit calendar stays and endFetch
    // skips the merge.
    transit_ = std::move(transit);
}

void UserCalendarFetch::refuseIfNotMergeable(const std::vector<std::string>& sections) const {
    const QString user = toQString(user_.name);
    const std::optional<std::string> rights = host_.RightsOf(user_.name);
    if (user_.name.empty() || !rights)
        throw MergeRefused(toCodePage(user + " is no user of the group calendar."));
    if (*rights == "Read")
        throw MergeRefused(toCodePage(user + " may only read the group calendar."));
    if (sections.empty())
        throw MergeRefused("the file names no user.");
    // Each section must equal the row's name exactly: for a row "Anna", sections "Anna" and
    // "Boris" are refused at the second.
    for (const std::string& section : sections) {
        if (section != user_.name)
            throw MergeRefused(toCodePage("the file fetched from " + user_.address + " names " +
                                          toQString(section) + ", not " + user + "."));
    }
}

void UserCalendarFetch::MergeTransitCalendar() {
    std::vector<std::string> sections;
    // Without a transit calendar the list stays empty and the check below throws, so the merge
    // never dereferences null.
    for (int index = 0; transit_ && index < transit_->GetResourceCount(); ++index)
        sections.push_back(transit_->GetResourceName(index));
    refuseIfNotMergeable(sections);
    host_.ChangeGroupCalendar(
        [&](TSchedulerStorage& group) { ReplaceUserEvents(group, *transit_, user_.name); });
    qInfo("Calendar of %s merged", user_.name.c_str());
}

void UserCalendarFetch::close() {
    ClientSocket2->close();
}

} // namespace kelmo
