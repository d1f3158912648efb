#pragma once
// What the group calendar exchange needs of the main window: the network
// name, the personal scheduler's event operations, the active page, the
// status bar and the command buttons.
#include <string>
#include <string_view>

namespace kelmo {

class ExchangeHost {
public:
    virtual ~ExchangeHost() = default;

    virtual std::string MyName() const = 0;
    virtual void SetMyResourceWritableFlag(bool writable) = 0;
    virtual bool MyResourceWritableFlag() const = 0;
    // The own right of a calendar from the manager was applied, "W" or "R".
    virtual void OwnRightApplied(bool writable) = 0;

    // Creating, deleting, editing in a dialog and in place, moving (also
    // between resources) and sizing events of the personal scheduler; read
    // only turns them all off.
    virtual void SetPersonalEventOperations(bool allowed) = 0;
    // Whether the "My Resource" tab is the active page.
    virtual bool MyResourcePageActive() const = 0;
    // Status panels 1 to 4: the lit indicator is green, the other off; the
    // text beside the lit one is black, the other gray (8421504).
    virtual void ShowAccessIndicators(bool readWriteLit) = 0;
    // One of the command buttons named in group_calendar_exchange.h.
    virtual void SetCommandButtonEnabled(std::string_view name, bool enabled) = 0;
    // A note in the status bar (8-bit text); empty clears it.
    virtual void ShowNote(const std::string& text) = 0;
    // A received group calendar was loaded and distributed after its download.
    virtual void ReceivedCalendarLoaded() = 0;
};

} // namespace kelmo
