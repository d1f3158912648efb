/*
 * Runs a fixed set of download slots and merges what they bring into the group calendar.
 * RequestUserCalendar starts a transfer in an idle slot; the socket's signals, connected in watch,
 * report its end through finish, which emits ended. The merge has to happen inside that signal,
 * because received_ holds the loaded file only while it is emitted.
 */
#include "manager-app/exchange/user_calendar_fetch.h"

#include "calendar-store/core/storage.h"
#include "manager-app/exchange/user_events_merge.h"
#include "platform/text/code_page.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/calendar/transit_calendar_file.h"
#include "shared-app/transfer/transfer_client.h"
#include "shared-app/transfer/transfer_ports.h"

#include <algorithm>
#include <stdexcept>

namespace kelmo {
namespace {

// Leaves the merge from any depth: MergeTransitCalendar catches it like every other std::exception
// and turns its text into the note.
class MergeRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace

UserCalendarFetch::UserCalendarFetch(ManagerExchangeHost& host, QObject* parent)
    : QObject(parent), host_(host) {
    for (std::size_t index = 0; index < kDownloadsAtOnce; ++index) {
        downloads_.push_back({new TransferClient("kelmoschLAN2", this), {}, {}});
        watch(index);
    }
}

UserCalendarFetch::~UserCalendarFetch() = default;

// The handlers capture the index, not a reference to the slot: the constructor calls this while
// downloads_ is still growing, and a later push_back may move the earlier slots.
void UserCalendarFetch::watch(std::size_t index) {
    TransferClient* socket = downloads_[index].socket;
    connect(socket, &TransferEndpoint::abandoned, this, [this, index](const QString& reason) {
        downloads_[index].trouble = reason;
        qWarning("The fetch of the calendar from %s is abandoned: %s",
                 qPrintable(downloads_[index].user.address), qPrintable(reason));
    });
    connect(socket, &TransferClient::disconnected, this, [this, index](bool received) {
        const Download& download = downloads_[index];
        if (!received) {
            host_.Note("The calendar of " + toQString(download.user.name) +
                       " did not arrive whole" +
                       (download.trouble.isEmpty() ? "." : ": " + download.trouble + "."));
        }
        // Handed over before the signal and reset after it, so a file that no handler merged
        // cannot be taken for the next user's.
        received_ = download.socket->takeReceived();
        finish(download, received);
        received_.reset();
    });
    connect(socket, &TransferClient::failed, this, [this, index] {
        host_.Note("The calendar of " + downloads_[index].user.address +
                   " could not be fetched: no connection.");
        finish(downloads_[index], false);
    });
}

// The user is copied: the signal's handlers may start the next download here.
void UserCalendarFetch::finish(const Download& download, bool received) {
    const ChangedUser user = download.user;
    emit ended(user, received);
}

bool UserCalendarFetch::hasRoom() const {
    return std::any_of(downloads_.begin(), downloads_.end(),
                       [](const Download& download) { return !download.socket->isActive(); });
}

bool UserCalendarFetch::fetching(const ChangedUser& user) const {
    return std::any_of(downloads_.begin(), downloads_.end(), [&](const Download& download) {
        // A slot keeps its last user after the download ends, so the user alone proves nothing
        // without the active test.
        return download.socket->isActive() && download.user == user;
    });
}

// Not the opposite of hasRoom: with one of the four slots active both are true, and only with all
// four active is there no room.
bool UserCalendarFetch::FetchInProgress() const {
    return std::any_of(downloads_.begin(), downloads_.end(),
                       [](const Download& download) { return download.socket->isActive(); });
}

bool UserCalendarFetch::RequestUserCalendar(const ChangedUser& user) {
    const auto free = std::find_if(downloads_.begin(), downloads_.end(), [](const auto& download) {
        return !download.socket->isActive();
    });
    if (free != downloads_.end()) {
        // Set before the request, because the socket's handlers read the user and the trouble from
        // the slot; the old trouble would otherwise appear in this user's note.
        free->user = user;
        free->trouble.clear();
        if (free->socket->request(QHostAddress(user.address), kUserPort))
            return true;
    }
    host_.Note("The calendar of " + user.address + " could not be fetched.");
    return false;
}

void UserCalendarFetch::close() {
    for (Download& download : downloads_)
        download.socket->close();
}

void UserCalendarFetch::setClock(TransferEndpoint::Clock clock) {
    for (Download& download : downloads_)
        download.socket->setClock(clock);
}

// Every download receives into the same file, ".\kelmoschLAN2", and the
// calendar is taken as the download loaded it: the file is not read again.
bool UserCalendarFetch::MergeTransitCalendar(const ChangedUser& user) {
    try {
        if (!received_)
            throw MergeRefused("no calendar of " + user.name + " has just arrived.");
        // The move empties received_, so a second merge within the same signal is refused.
        const std::unique_ptr<TSchedulerStorage> transit = TransitCalendar(std::move(received_));
        std::vector<std::string> sections;
        for (int index = 0; index < transit->GetResourceCount(); ++index)
            sections.push_back(transit->GetResourceName(index));
        // Checked before the group calendar is touched, so a refused file neither deletes events
        // nor marks the calendar as modified.
        refuseIfNotMergeable(user, sections);
        host_.ChangeGroupCalendar(
            [&](TSchedulerStorage& group) { ReplaceUserEvents(group, *transit, user.name); });
    } catch (const std::exception& error) {
        host_.Note("The calendar of " + toQString(user.name) +
                   " is not merged: " + toQString(error.what()));
        return false;
    }
    qInfo("Calendar of %s merged", user.name.c_str());
    return true;
}

std::unique_ptr<TSchedulerStorage>
UserCalendarFetch::TransitCalendar(std::unique_ptr<TransitCalendarFile> file) {
    // A file without events gives an empty store; merging it deletes the user's events from the
    // group calendar and copies none in.
    std::unique_ptr<TSchedulerStorage> transit =
        file->events ? std::move(file->events) : MakeProgramStore();
    InUpdate(*transit, [&] {
        for (const std::string& section : file->file.ResourceSections())
            AddNamedResource(*transit, section);
    });
    return transit;
}

// Returns only when the file may be merged. For a user "A" with rights other than "Read", the
// sections {"A"} pass, while {} and {"A", "B"} are refused. The texts are put into the code page
// because the exception carries a std::string, which the catching method turns back with
// toQString.
void UserCalendarFetch::refuseIfNotMergeable(const ChangedUser& user,
                                             const std::vector<std::string>& sections) const {
    const QString name = toQString(user.name);
    const std::optional<std::string> rights = host_.RightsOf(user.name);
    if (user.name.empty() || !rights)
        throw MergeRefused(toCodePage(name + " is no user of the group calendar."));
    if (*rights == "Read")
        throw MergeRefused(toCodePage(name + " may only read the group calendar."));
    if (sections.empty())
        throw MergeRefused("the file names no user.");
    for (const std::string& section : sections) {
        if (section != user.name)
            throw MergeRefused(toCodePage("the file fetched from " + user.address + " names " +
                                          toQString(section) + ", not " + name + "."));
    }
}

} // namespace kelmo
