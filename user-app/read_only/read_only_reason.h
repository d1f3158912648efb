#pragma once
// Why the personal calendar is read-only, for the bar above it. Three facts
// give a reason: the serving manager is not heard (offline), the manager gave
// the user the right Read, and the manager announced that it corrects the
// calendar ("VsemZakr"). A correction ends with the next own right applied,
// which comes with the calendar the manager publishes after it, and with any
// change of presence, as the server state's text in the status bar does.
#include <QObject>
#include <QString>

namespace kelmo {

enum class ReadOnlyCause { None, ManagerOffline, RightRead, ManagerCorrecting };

// What the bar says for a cause; empty for None.
QString readOnlyText(ReadOnlyCause cause);

class ReadOnlyReason : public QObject {
    Q_OBJECT
public:
    void managerFound();
    void managerLost();
    void correctionBegan();
    // The own right of a calendar from the manager: "W" writable, "R" not.
    void ownRightApplied(bool writable);

    ReadOnlyCause cause() const;

signals:
    // Once per change of the cause.
    void changed(ReadOnlyCause cause);

private:
    void update(bool offline, bool rightRead, bool correcting);

    bool offline_ = false;
    bool rightRead_ = false;
    bool correcting_ = false;
};

} // namespace kelmo
