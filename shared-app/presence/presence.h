#pragma once
// The program's presence on the network: the UDP endpoint, the announcement
// broadcast every 2000 ms, the table of the programs heard, aged every
// 4000 ms, and, in the user program, the online state that follows from a
// serving manager's row. Listeners learn what was heard; the user program's
// also learn when the manager announces itself, when it is found and lost,
// and its notices, which are taken from the manager's row alone: any other
// computer could otherwise make every user fetch a calendar from it. The
// manager's listeners learn of serving managers, of the names user programs
// announce and of the users' uploads.
#include "platform/widgets/timer.h"
#include "shared-app/presence/datagram_port.h"
#include "shared-app/presence/peer_table.h"

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelmo {

// The user program follows the serving manager and drops every row of a
// leaving address; the manager keeps the table alone and drops the first
// row of a leaving address.
enum class PresenceRole { User, Manager };

// Neither state is shown before the first ageing tick.
enum class OnlineState { Unknown, Online, Offline };

class Presence : public QObject {
    Q_OBJECT
public:
    static constexpr int kBroadcastMs = 2000;
    static constexpr int kAgeingMs = 4000;

    explicit Presence(PresenceRole role, QObject* parent = nullptr);
    ~Presence() override;

    void setRole(PresenceRole role) { role_ = role; }
    void setPort(std::unique_ptr<DatagramPort> port);
    // Opens the endpoint on the adapter's address; false with errorString().
    bool open(const QHostAddress& adapter);
    QString errorString() const { return port_->errorString(); }
    // The endpoint was opened: there is something to broadcast through.
    bool isOpen() const { return open_; }
    // Broadcasts one datagram; false when it could not be sent.
    bool broadcast(std::string_view datagram);

    // The words the broadcast timer sends at each tick, in order; a failed
    // send skips the rest of the tick.
    void setAnnouncement(std::function<std::vector<std::string>()> words);
    // The broadcast timer's tick.
    void announce();
    // The program took a new name: the first row of the old name (its own)
    // takes the new one, and the program announces itself at once, with the
    // broadcast timer restarted. A manager that announces anything first says
    // "n!o", so that the users take it anew under its new name.
    void renamed(const std::string& oldName, const std::string& newName, bool leaveFirst);
    // One datagram from the endpoint; a new name that the full table leaves
    // out is not heard at all.
    void receive(const QByteArray& datagram, const QHostAddress& sender);
    // The ageing timer's tick; it also counts on standard error the new
    // names that the full table left out since the last tick.
    void age();

    const PeerTable& peers() const { return peers_; }
    PeerTable& peers() { return peers_; }
    OnlineState state() const { return state_; }
    bool online() const { return state_ == OnlineState::Online; }

    // The announcement broadcast, off until start-up has ended, and the
    // ageing of the table.
    Timer* broadcastTimer() const { return broadcastTimer_; }
    Timer* ageingTimer() const { return ageingTimer_; }

signals:
    // Every datagram, after the table took it.
    void heard(const QByteArray& datagram, const QHostAddress& sender);
    // The table changed, or may have, also by what the listeners of heard did.
    void tableChanged();
    // User program: "O!M" marked the sender's row as the serving manager's.
    void managerAnnounced(const QString& address);
    // User program: the ageing tick found the manager's row (online), or
    // found none (offline); once per change.
    void managerFound();
    void managerLost();
    // User program: "Zabiraite", "ZabirVGr" or "VsemZakr" from the manager's row.
    void noticeFromManager(const QByteArray& notice, const QString& address);
    // Manager: "O!M" marked the row of the serving manager of the name, which
    // may be this manager's own.
    void servingManagerHeard(const std::string& name);
    // Manager: a name announcement that can head a section of the published
    // calendar, and so be a user's name; it may be this manager's own.
    void userNamed(const std::string& name, const QString& address);
    // Manager: "IamIzmen", the user program at the address uploaded its calendar.
    void userChanged(const QString& address);

private:
    bool fromManager(const QString& address) const;
    void tellManager(std::string_view word, const QString& address, int managerRow);

    PresenceRole role_;
    std::unique_ptr<DatagramPort> port_;
    std::function<std::vector<std::string>()> announcement_;
    PeerTable peers_;
    OnlineState state_ = OnlineState::Unknown;
    bool open_ = false;
    Timer* broadcastTimer_;
    Timer* ageingTimer_;
};

} // namespace kelmo
