/*
 * Plays one user on a virtual host: it writes and serves a calendar, announces itself by datagram
 * and measures how long its changes take to come back. change() notes a send time; a publication
 * by the manager starts a download, and examineGroupCalendar() matches the captions found there
 * with those times. Timer, datagrams and transfers arrive as signals, so after start() an event
 * loop has to run.
 */
#include "tests/lan/support/virtual_user.h"

#include "calendar-store/core/storage.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/transfer/transfer_ports.h"
#include "tests/support/scheduler_sample.h"

#include <QDir>
#include <algorithm>
#include <stdexcept>

namespace kelmo::lan {
namespace {

constexpr int kAnnouncementMs = 2000;
constexpr double kFirstDay = 46010.0;

// Event 2 of lanhost3 written by change 7 reads "lanhost3 e2 v7", from which changeOf() gets 7
// back.
std::string caption(const std::string& user, int event, int change) {
    return user + " e" + std::to_string(event) + " v" + std::to_string(change);
}

// The change number at the end of a caption written above; 0 for any other.
int changeOf(const std::string& text) {
    const std::size_t mark = text.rfind(" v");
    if (mark == std::string::npos || mark + 2 == text.size())
        return 0;
    int number = 0;
    for (std::size_t i = mark + 2; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

} // namespace

// The LAN and the clock are kept by reference and must outlive the user.
VirtualUser::VirtualUser(const VirtualLan& lan, int host, const QString& folder,
                         const QElapsedTimer& clock)
    : lan_(lan), host_(host), name_(VirtualLan::hostName(host).toStdString()), folder_(folder),
      clock_(clock) {
    server_.setFolder(folder_);
    client_.setFolder(folder_);
    announcement_.setInterval(kAnnouncementMs);
    connect(&announcement_, &QTimer::timeout, this,
            [this] { endpoint_.send(QByteArray::fromStdString(name_)); });
    connect(&endpoint_, &UdpEndpoint::dataIn, this,
            [this](const QByteArray& datagram, const QHostAddress& sender, quint16) {
                heard(datagram, sender);
            });
    connect(&client_, &TransferClient::disconnected, this, &VirtualUser::downloadEnded);
    // A failed transfer ends like any other, so a download postponed meanwhile still takes place.
    connect(&client_, &TransferClient::failed, this, [this] { downloadEnded(false); });
}

void VirtualUser::start() {
    // The file is in place before the first announcement can bring the manager to fetch it.
    writeCalendar();
    const VirtualLan::Inside inside(lan_, host_);
    endpoint_.setLocalHost(lan_.address(host_));
    if (!endpoint_.open())
        throw std::runtime_error(name_ + ": " + endpoint_.errorString().toStdString());
    if (!server_.listen(kUserPort, lan_.address(host_)))
        throw std::runtime_error(name_ + " cannot serve its calendar");
    endpoint_.send(QByteArray::fromStdString(name_));
    announcement_.start();
}

void VirtualUser::change(unsigned which) {
    // Numbers run across all events, and change n has its send time in sentAt_[n - 1]. If the
    // third change is given which = 8, event 8 % 6 = 2 gets number 3. The number must be taken
    // before sentAt_ grows, and the file written before the notice goes out.
    eventChanges_[which % kChangingEvents] = changes() + 1;
    writeCalendar();
    sentAt_.push_back(clock_.elapsed());
    endpoint_.send("IamIzmen");
}

void VirtualUser::repeatNotice() {
    endpoint_.send("IamIzmen");
}

// Written whole and renamed into place, as the user program uploads.
void VirtualUser::writeCalendar() {
    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    InUpdate(*store, [&] {
        AddNamedResource(*store, name_);
        sample::AddStandUpWithDeletedOccurrence(*store, name_);
        for (int event = 0; event < kChangingEvents; ++event) {
            TSchedulerEvent* created = store->createEvent();
            created->SetCaption(caption(name_, event, eventChanges_[size_t(event)]));
            // Each change shifts the start by half an hour, wrapping after 20: change 7 starts 3.5
            // hours into the event's day, change 23 at 1.5 hours.
            const double start = kFirstDay + event + eventChanges_[size_t(event)] % 20 / 48.0;
            created->SetStart(start);
            created->SetFinish(start + 1.0 / 24);
            created->SetResourceID(Variant(name_));
            created->Post();
        }
    });
    WriteCalendarFile(QDir(folder_).filePath("kelmoschLAN2").toStdString(), *store, 2, true);
}

std::vector<std::string> VirtualUser::ownCaptions() const {
    std::vector<std::string> captions{"Stand-up", "Stand-up"}; // the series and its exception
    for (int event = 0; event < kChangingEvents; ++event)
        captions.push_back(caption(name_, event, eventChanges_[size_t(event)]));
    std::sort(captions.begin(), captions.end());
    return captions;
}

bool VirtualUser::holdsOwnCalendar() const {
    // Both lists are sorted, so a missing, stale or doubled event makes them differ. Before the
    // first calendar is read the received list is empty and the answer is false.
    return receivedCaptions_ == ownCaptions();
}

// The manager is the program that announces itself with "O!M".
void VirtualUser::heard(const QByteArray& datagram, const QHostAddress& sender) {
    if (datagram == "O!M") {
        manager_ = sender;
    } else if ((datagram == "Zabiraite" || datagram == "ZabirVGr") && sender == manager_) {
        ++publications_;
        download();
    }
}

void VirtualUser::download() {
    if (client_.isActive()) {
        // One flag is enough: several publications during a transfer lead to a single further
        // download, which fetches the latest state.
        downloadAgain_ = true;
        return;
    }
    const VirtualLan::Inside inside(lan_, host_);
    client_.request(manager_, kManagerPort);
}

void VirtualUser::downloadEnded(bool received) {
    if (received) {
        try {
            examineGroupCalendar();
        } catch (const std::exception& error) {
            qWarning("%s cannot read the group calendar: %s", name_.c_str(), error.what());
        }
    }
    // The flag is cleared before download() runs, since that call may set it again.
    if (std::exchange(downloadAgain_, false))
        download();
}

// Throws when the calendar cannot be read.
void VirtualUser::examineGroupCalendar() {
    const CalendarFileReader file(QDir(folder_).filePath("kelmoschLAN").toStdString());
    const std::vector<std::string>& sections = file.ResourceSections();
    registered_ =
        registered_ || std::find(sections.begin(), sections.end(), name_) != sections.end();
    const std::unique_ptr<TSchedulerStorage> group =
        file.LoadEvents(LoadFallback::WithoutSyncIDField);
    // Cleared only after loading succeeded, so an unreadable file leaves the captions of the
    // previous calendar.
    receivedCaptions_.clear();
    int standing = 0;
    for (int index = 0; index < group->GetEventCount(); ++index) {
        const TSchedulerEvent* event = group->GetEvent(index);
        if (!event->IsSharedWithResource(Variant(name_)))
            continue;
        receivedCaptions_.push_back(event->Caption());
        standing = std::max(standing, changeOf(event->Caption()));
    }
    std::sort(receivedCaptions_.begin(), receivedCaptions_.end());
    // One calendar can confirm several changes: with published_ at 2 and standing at 5, changes 3,
    // 4 and 5 get delays from sentAt_[2] to sentAt_[4]. An older calendar adds nothing, so each
    // change is timed once, at its first appearance.
    for (; published_ < standing; ++published_)
        delaysMs_.push_back(clock_.elapsed() - sentAt_.at(size_t(published_)));
}

} // namespace kelmo::lan
