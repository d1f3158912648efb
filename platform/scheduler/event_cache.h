#pragma once
// What a scheduler control shows of its store: the copies of the events and
// occurrences of the visible span, each with the few values drawing needs read
// once per rebuild (never per paint), the selection kept by identity across
// rebuilds, and the conflicts between events of one resource.
#include "core/event.h"
#include "core/event_list.h"
#include "core/variant.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kelmo {

class TCustomSchedulerStorage;

struct SchedulerResource {
    Variant id;
    QString name;
    QColor color; // invalid: the control chooses
};

struct DisplayEvent {
    TSchedulerControlEvent* event = nullptr;
    double start = 0;
    double finish = 0;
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

    int firstDay() const;
    // The last day the event covers (an event ending at midnight ends the day before).
    int lastDay() const;
    bool sharedWith(int resourceIndex) const {
        return noResource || resourceIndex < 0 ||
               (resourceIndex < 64 && (resources >> resourceIndex) & 1);
    }
    bool recurring() const { return type == etOccurrence || type == etCustom || type == etPattern; }
};

// Display order: long events first, then earlier start, then later finish.
bool displayBefore(const DisplayEvent& a, const DisplayEvent& b);

// The identity of a copy that survives a rebuild.
struct EventKey {
    Variant id;
    Variant parentID;
    int recurrenceIndex = -1;
    static EventKey of(const TSchedulerEvent& event);
    bool matches(const TSchedulerEvent& event) const;
};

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
    // Events without a resource are shown (with every resource).
    void setShowEventsWithoutResource(bool value) { showWithoutResource_ = value; }
    void setImagesHandler(ImagesHandler handler) { imagesHandler_ = std::move(handler); }

    // Re-reads the copies of [start, finish] from the store.
    void setRange(double start, double finish);
    void rebuild();
    double rangeStart() const { return start_; }
    double rangeFinish() const { return finish_; }

    const std::vector<DisplayEvent>& events() const { return events_; }
    int count() const { return static_cast<int>(events_.size()); }
    const DisplayEvent& at(int index) const { return events_[index]; }
    int indexOf(const TSchedulerEvent* event) const;

    // Selection: without add the event becomes the only one; with toggle it
    // changes state. -1 clears.
    void select(int index, bool add, bool toggle);
    void clearSelection();
    std::vector<int> selectedIndexes() const;
    // After the next rebuild the event of this key is the one selected.
    void selectAfterRebuild(const EventKey& key);

    // Whether a non-free event of span [start, finish] (strict overlap) would
    // collide with another non-free event of one of its resources; the event
    // at except (and its own series member) is not counted.
    bool collides(double start, double finish, int state, const DisplayEvent& like,
                  int except) const;

private:
    DisplayEvent describe(TSchedulerControlEvent* copy) const;
    void markConflicts();

    TCustomSchedulerStorage* storage_ = nullptr;
    TSchedulerFilteredEventList list_;
    std::vector<SchedulerResource> resources_;
    std::vector<DisplayEvent> events_;
    std::vector<EventKey> selection_;
    ImagesHandler imagesHandler_;
    double start_ = 0;
    double finish_ = 0;
    bool showWithoutResource_ = true;
};

} // namespace kelmo
