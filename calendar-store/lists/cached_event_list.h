// The event list of one scheduler view: the copies it shows, the user's
// selection among them and, while the user drags or sizes events, clones of
// the selected copies that follow the mouse until they are posted back into
// the store or dropped. Drawing and mouse handling belong to the view; this
// class computes and decides.
#pragma once

#include "calendar-store/core/event_list.h"
#include "calendar-store/core/selection_adapter.h"
#include "calendar-store/lists/event_selection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kelmo {

class TSchedulerCachedEventList : public TSchedulerFilteredEventList {
public:
    TSchedulerCachedEventList();
    ~TSchedulerCachedEventList() override;

    // The range is widened to the span that clones and selected copies
    // cover, so that they stay in the list while they are dragged.
    void Init(double start, double finish, TCustomSchedulerStorage* storage) override;
    // The copies and the visible items are both sorted.
    void Sort(const TSchedulerEventCompare& compare) override;
    // Called after every re-fill: the visible items, the pending new event,
    // the selection and the clones follow the new copies.
    void Changed() override;

    // Whether the event is shown: an event without resource when
    // includeUnassigned is set, any event when the store has no resources,
    // else an event of at least one visible resource. The list leaves out
    // the events it does not show.
    bool CheckEventVisibility(TSchedulerEvent* event, bool includeUnassigned) const;

    // --- Making, deleting and posting -----------------------------------------
    // A brand-new copy with the defaults of a new event, not yet in the store.
    TSchedulerControlEvent* CreateEvent();
    // Deletes the stored event behind the copy (an occurrence becomes a
    // deleted exception); a brand-new copy, or one whose event is already
    // gone, is simply dropped.
    void DeleteEvent(TSchedulerControlEvent* event);
    // Remembers which event is edited so that LastEditedEvent finds it again.
    void BeforeEditing(TSchedulerControlEvent* event, bool dragging);
    void BeforeUpdate();
    // Follows the changes of single events: on a list that the store's
    // GetEvents filled without resource for [start, finish] when the store
    // stood at the versions given (ChangeVersion, ListingVersion), the copies
    // of events changed since, and brand-new copies, go (told to dropping
    // before they are freed), the changed events are offered again, and the
    // visible items and the selection follow, as after a re-fill. The
    // position of the first new copy; -1, with nothing done, when the change
    // calls for a re-fill (the listing changed, or clones or selected copies
    // widen the span). Call it after BeforeUpdate, as a re-fill.
    int RelistChanged(
        double start, double finish, std::uint64_t changeVersion, std::uint64_t listingVersion,
        const std::function<void(const std::vector<TSchedulerControlEvent*>& going)>& dropping =
            {});
    // Clones of the selected copies; the clones list is returned.
    TSchedulerFilteredEventList& CreateClones();
    void CancelClones();
    // Writes the clones back in one update bracket: moved, or with copy set
    // as new events (a clone of a brand-new copy always as a new event). The
    // selection is cleared and clone mode ends.
    void PostClones(bool copy);
    // Writes back one copy that the view changed: a brand-new copy becomes a
    // new event (selected at the next re-fill), a changed occurrence a custom
    // occurrence of its series. A copy whose event (or series) the store has
    // freed meanwhile raises EScheduler and writes nothing.
    void PostEvent(TSchedulerControlEvent* event);

    // --- Questions ------------------------------------------------------------
    // Whether selected copies or clones collide with other copies (strict
    // overlap, neither free, a shared resource or one without).
    bool HasConflict(bool copy, bool selectedOnly) const;
    // The copy of the event edited last, found again after a re-fill; none
    // when it is not in the list.
    TSchedulerControlEvent* LastEditedEvent() const;
    // The whole days of the range on which at least one copy lies, in order.
    void ExtractUsedDays(std::vector<double>& dates) const;
    // The visible items that lie on the day of date.
    void ExtractEvents(double date, TSchedulerEventList& list) const;

    // --- Selection ----------------------------------------------------------------
    // Each passed to the selection; every copy of the list reads and toggles
    // its Selected state through these (the list's selection adapter).
    virtual void SelectionAdd(TSchedulerControlEvent* event, TShiftState shift);
    virtual void SelectionClear();
    virtual void SelectionUpdate();
    // A clone always; another copy while it is selected and either no clones
    // exist or KeepSourcesSelected is set.
    virtual bool IsSelected(TSchedulerControlEvent* event) const;
    TSchedulerEventSelection& Selection() { return *selection_; }
    const TSchedulerEventSelection& Selection() const { return *selection_; }
    ISchedulerSelectionAdapter& SelectionAdapter() { return adapter_; }

    // --- Visible span -----------------------------------------------------------
    void SetSelStart(double value);
    void SetSelFinish(double value);
    double VisibleStart() const { return visibleStart_; }
    double VisibleFinish() const { return visibleFinish_; }

    // --- Items --------------------------------------------------------------------
    int GetAbsoluteCount() const { return static_cast<int>(absoluteItems_.size()); }
    TSchedulerControlEvent* GetAbsoluteItem(int index) const {
        CheckIndex(index, absoluteItems_.size());
        return absoluteItems_[index];
    }
    TSchedulerControlEvent* GetItem(int index) const { return GetEvent(index); }
    TSchedulerFilteredEventList& Clones() { return *clones_; }
    bool CloneMode() const { return cloneMode_; }

    bool KeepSourcesSelected() const { return keepSourcesSelected_; }
    void SetKeepSourcesSelected(bool value) { keepSourcesSelected_ = value; }
    bool IncludeEventsWithoutResource() const { return includeEventsWithoutResource_; }
    void SetIncludeEventsWithoutResource(bool value) { includeEventsWithoutResource_ = value; }
    // The view's time zone; -1 names the current zone, the only one a store
    // of these programs uses.
    int TimeZone() const { return timeZone_; }
    void SetTimeZone(int value) { timeZone_ = value; }
    double ListTimeBias() const { return timeBias_; }

protected:
    bool Shows(const TCopyValues& values) const override;
    // The list's time bias.
    double CopyTimeBias(const TSchedulerEvent&) const override { return timeBias_; }
    void EventAdded(TSchedulerEvent* event) override;
    void DoClear(bool freeItems) override;

    virtual void PostCloneForRecurrenceEvent(TSchedulerControlEvent* event, bool copy);
    virtual void PostCloneForSimpleEvent(TSchedulerControlEvent* event, bool asNew,
                                         TEventType type);
    void PostNewEvent(TSchedulerControlEvent* event);

private:
    class Adapter : public ISchedulerSelectionAdapter {
    public:
        explicit Adapter(TSchedulerCachedEventList& list) : list_(list) {}
        void Add(TSchedulerControlEvent* event, TShiftState shift) override {
            list_.SelectionAdd(event, shift);
        }
        void Clear() override { list_.SelectionClear(); }
        bool IsSelected(TSchedulerControlEvent* event) override { return list_.IsSelected(event); }
        void Update() override { list_.SelectionUpdate(); }

    private:
        TSchedulerCachedEventList& list_;
    };

    // CheckEventVisibility of an event whose ResourceID reads resourceID.
    bool ShowsResource(const Variant& resourceID, bool includeUnassigned) const;
    bool IsVisibleItem(const TSchedulerControlEvent& event) const;
    void PopulateAbsoluteItems();
    // The pending new event is selected, and the selection finds its copies.
    void FollowSelection();
    bool CalculateNecessaryDate(double& start, double& finish) const;
    void CalculateTimeBias();
    void FreeClones();
    TSchedulerControlEvent*
    FindAbsoluteItem(const std::function<bool(const TSchedulerControlEvent&)>& of,
                     int recurrenceIndex) const;

    Adapter adapter_{*this};
    std::vector<TSchedulerControlEvent*> absoluteItems_;
    bool keepSourcesSelected_ = false;
    std::unique_ptr<TSchedulerFilteredEventList> clones_;
    // The key of the event PostNewEvent made: the event object itself may be
    // gone by the next re-fill.
    std::unique_ptr<TSchedulerControlEventID> pendingNewEvent_;
    double visibleStart_ = 0;
    double visibleFinish_ = 0;
    std::unique_ptr<TSchedulerEventSelection> selection_;
    bool includeEventsWithoutResource_ = true;
    double timeBias_ = 0;
    int timeZone_ = -1;
    int countBeforePost_ = 0;
    int changeDepth_ = 0;
    bool necessarySpanKnown_ = false;
    bool cloneMode_ = false;
    int editedRecurrenceIndex_ = -1;
    Variant editedPatternID_;
    Variant editedSourceID_;
    double necessaryStart_ = 0;
    double necessaryFinish_ = 0;
};

} // namespace kelmo
