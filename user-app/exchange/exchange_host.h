#pragma once
// What the group calendar exchange needs from the main window: its state, the
// personal scheduler's event operations, the status panels, the command
// buttons, the upload timer and the broadcast.
#include <string>
#include <string_view>

namespace kelmo {

class ExchangeHost {
public:
    virtual ~ExchangeHost() = default;

    virtual std::string MyName() const = 0;
    virtual bool GroupEventEditing() const = 0;
    virtual bool MergedUpdateReceived() const = 0;
    virtual void ClearMergedUpdateReceived() = 0;
    virtual void SetMyResourceWritableFlag(bool writable) = 0;
    virtual void ClearRecurringDeletePending() = 0;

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

    // The one-shot upload timer CalendarPeredacha: 100 ms after a change,
    // longer while uploads fail.
    virtual void SetUploadTimerEnabled(bool enabled) = 0;
    virtual void SetUploadTimerInterval(int ms) = 0;
    // A note in the status bar (8-bit text); empty clears it.
    virtual void ShowNote(const std::string& text) = 0;
    // Broadcasts a datagram; false when it could not be sent.
    virtual bool Broadcast(const std::string& datagram) = 0;
};

} // namespace kelmo
