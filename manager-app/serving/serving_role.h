#pragma once
// Whether this manager serves the group calendar: the choice "Online" or
// "Offline", and what the manager does on meeting another serving manager.
//
// A manager that is to serve listens for one announcement period before it
// serves: when another manager announces itself meanwhile, this one yields
// to it, ending without a word on the network and keeping its choice for the
// next start. Any other manager met later, announcing itself or found in the
// peer table when serving begins, is one too many: this manager chooses
// "Offline", so that its next start does not serve either, and ends.
#include "platform/widgets/timer.h"

#include <QObject>
#include <QString>
#include <string>

namespace kelmo {

class PeerTable;

class ServingRole : public QObject {
    Q_OBJECT
public:
    // ownName is the manager's name on the network, which its own "O!M"
    // carries; announcementMs the period of the announcements listened to.
    ServingRole(const PeerTable& peers, const std::string& ownName, int announcementMs,
                QObject* parent = nullptr);

    bool online() const { return online_; }
    // "Online" is chosen and the start is no longer listening.
    bool serving() const { return online_ && !listening(); }
    bool listening() const { return listening_->enabled(); }

    // The choice, by the manager or read from the settings; one made while
    // the start listens replaces the one read. The same choice again does
    // nothing.
    void choose(bool online);
    // The start: a manager that is to serve listens first; started() follows
    // at once otherwise, and when the listening is over.
    void start();
    void listened();
    // "O!M" of a serving manager of the name.
    void servingManagerHeard(const std::string& name);
    // Serving began: every other manager in the peer table is one too many.
    void meetListedManagers();

signals:
    void choiceChanged();
    void started();
    // This manager ends: it listened and heard the other manager serve.
    void yielding(const QString& otherName);
    // This manager ends: it chose "Offline" on meeting the other manager in
    // the program named.
    void conflict(const QString& otherName, const QString& program);

private:
    void meet(const std::string& otherName, const QString& program);

    const PeerTable& peers_;
    const std::string& ownName_;
    bool online_ = true;
    Timer* listening_;
};

} // namespace kelmo
