// What one event keeps of another (a copy of its source, an occurrence or
// exception of its pattern): the event while it lives, none once it is freed.
// The store frees event objects on every deletion, load and rebuild, while
// views, conflict searches and reminders still hold copies made from them, so
// a link never reaches a freed event.
#pragma once

#include <cstddef>

namespace kelmo {

class TSchedulerEvent;

// Shared by an event and the links to it. The event forgets itself here when
// it is freed; the anchor goes with the last of them.
struct TSchedulerEventAnchor {
    TSchedulerEvent* event;
    std::size_t links;
};

class TSchedulerEventLink {
public:
    TSchedulerEventLink() = default;
    explicit TSchedulerEventLink(TSchedulerEvent* event);
    TSchedulerEventLink(const TSchedulerEventLink& other);
    TSchedulerEventLink(TSchedulerEventLink&& other) noexcept : anchor_(other.anchor_) {
        other.anchor_ = nullptr;
    }
    TSchedulerEventLink& operator=(const TSchedulerEventLink& other);
    TSchedulerEventLink& operator=(TSchedulerEventLink&& other) noexcept;
    ~TSchedulerEventLink();

    // The linked event; none when there is none or it has been freed.
    TSchedulerEvent* Get() const { return anchor_ ? anchor_->event : nullptr; }

private:
    void Release();

    TSchedulerEventAnchor* anchor_ = nullptr;
};

} // namespace kelmo
