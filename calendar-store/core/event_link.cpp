/*
 * Links to an event share one counted anchor, made by the first of them. ForgetAnchor empties it,
 * after which the links hold no event; it is freed there if no link is left, otherwise by the last
 * link to let go.
 */
#include "calendar-store/core/event_link.h"

#include "calendar-store/core/event.h"

namespace kelmo {

TSchedulerEventLink::TSchedulerEventLink(TSchedulerEvent* event) {
    if (!event)
        return;
    if (!event->anchor_)
        event->anchor_ = new TSchedulerEventAnchor{event, 0};
    anchor_ = event->anchor_;
    ++anchor_->links;
}

TSchedulerEventLink::TSchedulerEventLink(const TSchedulerEventLink& other)
    : anchor_(other.anchor_) {
    if (anchor_)
        ++anchor_->links;
}

TSchedulerEventLink& TSchedulerEventLink::operator=(const TSchedulerEventLink& other) {
    // Counted before the release, so that assigning a link to itself cannot free the anchor.
    if (other.anchor_)
        ++other.anchor_->links;
    Release();
    anchor_ = other.anchor_;
    return *this;
}

TSchedulerEventLink& TSchedulerEventLink::operator=(TSchedulerEventLink&& other) noexcept {
    if (this != &other) {
        Release();
        anchor_ = other.anchor_;
        other.anchor_ = nullptr;
    }
    return *this;
}

TSchedulerEventLink::~TSchedulerEventLink() {
    Release();
}

void TSchedulerEventLink::Release() {
    // While its event lives, an anchor without links is kept for the next one.
    if (anchor_ && --anchor_->links == 0 && !anchor_->event)
        delete anchor_;
    anchor_ = nullptr;
}

void TSchedulerEvent::ForgetAnchor() {
    if (!anchor_)
        return;
    anchor_->event = nullptr;
    if (anchor_->links == 0)
        delete anchor_;
    anchor_ = nullptr;
}

} // namespace kelmo
