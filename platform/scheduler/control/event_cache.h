#pragma once
// What a scheduler control shows of its store, kept in the view's cached event
// list: the copies of the events and occurrences of the visible span, each
// with the few values drawing needs read once per rebuild (never per paint),
// the selection, the conflicts between events of one resource, and the clone
// that follows the mouse. Every change the control makes to its store goes
// through here, so that the cached list writes it back.
#include "calendar-store/core/event.h"
#include "calendar-store/core/variant.h"
#include "calendar-store/lists/cached_event_list.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelmo {

class TCustomSchedulerStorage;

struct SchedulerResource {
    Variant id;
    QString name;
};

struct DisplayEvent {
    TSchedulerControlEvent* event = nullptr;
    double start = 0;
    double finish = 0;
    // The copy's record, which orders copies of equal times.
    int record = -1;
    QString caption;
    QString location;
    QColor label; // invalid: no label
    int state = 0;
    TEventType type = etNone;
    bool allDay = false;
    // All-day or lasting a day or more: drawn in the all-day area and first.
    bool longEvent = false;
    bool selected = false;
    bool conflict = false;
    bool hasReminder = false;
    std::vector<int> images;
    // Bit r: shared with resource r (of the first 64); noResource: with none.
    std::uint64_t resources = 0;
    bool noResource = false;

    bool sharedWith(int resourceIndex) const {
        return noResource || resourceIndex < 0 ||
               (resourceIndex < 64 && (resources >> resourceIndex) & 1);
    }
};

// Whether two resource lists name the same resources in the same order.
bool sameResourceIDs(const std::vector<SchedulerResource>& a,
                     const std::vector<SchedulerResource>& b);

class SchedulerEventCache {
public:
    using ImagesHandler =
        std::function<void(TSchedulerControlEvent* event, std::vector<int>& images)>;

    SchedulerEventCache() = default;
    SchedulerEventCache(const SchedulerEventCache&) = delete;
    SchedulerEventCache& operator=(const SchedulerEventCache&) = delete;

    void setStorage(TCustomSchedulerStorage* storage);
    TCustomSchedulerStorage* storage() const { return storage_; }
    void setResources(std::vector<SchedulerResource> resources);
    const std::vector<SchedulerResource>& resources() const { return resources_; }
    void setImagesHandler(ImagesHandler handler) { imagesHandler_ = std::move(handler); }

    // Shows the copies of [start, finish] of the store.
    void setRange(double start, double finish);
    // Follows the store: after changes of single events only their copies
    // are made again, after any other change every copy.
    void rebuild();
    // The next rebuild makes every copy again (what they show changed
    // outside the store).
    void invalidate() { listed_ = false; }

    const std::vector<DisplayEvent>& events() const { return events_; }
    int count() const { return static_cast<int>(events_.size()); }
    const DisplayEvent& at(int index) const { return events_[index]; }
    // The copy of the same stored event or occurrence as the given copy; -1
    // when there is none.
    int indexOf(const TSchedulerEvent& event) const;

    // Selection: without add the event becomes the only one; with toggle it
    // changes state. -1 clears.
    void select(int index, bool add, bool toggle);
    void clearSelection();
    std::vector<int> selectedIndexes() const;

    // --- Changes of the store -------------------------------------------------
    // A brand-new copy with the defaults of a new event, not yet in the store.
    TSchedulerControlEvent* newCopy();
    // Drops a brand-new copy that was not saved.
    void dropNewCopy(TSchedulerControlEvent* copy);
    // Writes a changed copy back: a brand-new one becomes an event (selected
    // after the rebuild), a changed occurrence a custom occurrence, a plain
    // event made recurring the pattern of its series.
    void post(TSchedulerControlEvent* copy);
    // Writes a copy of a series' pattern back into the pattern.
    void postSeries(TSchedulerControlEvent& copy);
    // An occurrence becomes a deleted exception; with series its whole series goes.
    void remove(TSchedulerControlEvent* copy, bool series);

    // --- Dragging and sizing ------------------------------------------------
    // The event at index, alone selected, gets a clone that follows the mouse.
    void beginDrag(int index);
    // Puts the clone at a new place, shared with to instead of from when
    // they are given; whether it collides there.
    bool dragTo(double start, double finish, const Variant* from, const Variant* to);
    // Posts the clone (one change of the store) or drops it.
    void endDrag(bool accepted);

private:
    void relistAll();
    // False when the change since the last listing needs relistAll.
    bool relistChanged();
    // Appends what the copies from index first of the list show.
    void describeFrom(int first);
    DisplayEvent describe(TSchedulerControlEvent* copy);
    void readSelection();

    TCustomSchedulerStorage* storage_ = nullptr;
    TSchedulerCachedEventList list_;
    std::vector<SchedulerResource> resources_;
    std::vector<DisplayEvent> events_;
    ImagesHandler imagesHandler_;
    double start_ = 0;
    double finish_ = 0;
    // The last texts converted for display, and what they were converted from.
    std::string captionBytes_;
    std::string locationBytes_;
    QString caption_;
    QString location_;
    // The store's versions when the copies were made.
    bool listed_ = false;
    std::uint64_t changeVersion_ = 0;
    std::uint64_t listingVersion_ = 0;
};

} // namespace kelmo
