// A copy of a stored event or of one occurrence of a pattern, holding its own
// values. Views, conflict searches and reminders work on such copies, never on
// the store's own event objects, and write back only what changed. A copy may
// outlive the events it was made from (its source and pattern read none once
// the store has freed them), but not its store. The copies a list makes of
// one event share what they take from it, its values among them; the
// occurrence copies of a series hold only their times and number besides,
// until they are written to (core/copy_values.h).
#pragma once

#include "calendar-store/core/copy_values.h"
#include "calendar-store/core/event.h"
#include "calendar-store/core/selection_adapter.h"

namespace kelmo {

// What the occurrence copies of one series, made by one list, share.
struct TOccurrenceSeries {
    // values: TSchedulerControlEvent::OccurrenceValuesOf(*pattern), with the
    // time bias the list gives its copies.
    TOccurrenceSeries(TSchedulerEvent* pattern, TCopyValues values);

    TSchedulerEvent* pattern;
    TCopyValues values;
    Variant recordID;
    // The pattern's options, which its occurrences show.
    int options;
    bool patternIsCopy;
};

class TSchedulerControlEvent : public TSchedulerEvent {
public:
    // A brand-new copy for the store: no source, no record, the defaults of a
    // new event.
    explicit TSchedulerControlEvent(TCustomSchedulerStorage* storage);
    // A copy of source with source's values, time bias and record index.
    explicit TSchedulerControlEvent(TSchedulerEvent* source);
    // The same with what it takes from source read already: ValuesOf(*source).
    TSchedulerControlEvent(TSchedulerEvent* source, TCopyValues values);
    TSchedulerControlEvent(TSchedulerEvent* source, double start, double finish);
    // Occurrence number index of the series, from start to finish (stored
    // times): a copy whose source and pattern are the series' pattern.
    TSchedulerControlEvent(const TOccurrenceSeries& series, double start, double finish, int index);
    // What a copy of source takes from it.
    static TCopyValues ValuesOf(TSchedulerEvent& source);
    // What the occurrence copies of a pattern take from it: its values, with
    // its identifier as ParentID (when it has a record) and the type of an
    // occurrence.
    static TCopyValues OccurrenceValuesOf(TSchedulerEvent& pattern);
    // A clone tells its source that it is gone.
    ~TSchedulerControlEvent() override;

    Variant GetValueByIndex(int index) const override;
    // Marks the copy modified and keeps the value; nothing is posted.
    void SetValueByIndex(int index, const Variant& value) override;
    double TimeBias() const override { return values_.TimeBias(); }
    void SetTimeBias(double value) {
        values_.SetTimeBias(value);
        InvalidateCache();
    }
    void BeginEditing() override {}
    void EndEditing() override {}
    // An occurrence becomes a deleted exception; any other copy deletes its source.
    void Delete() override;
    void Assign(const TSchedulerEvent& source) override;

    // The event copied; none for a brand-new copy, or once the store (or the
    // list, for a copy of a copy) has freed it.
    TSchedulerEvent* Source() const { return values_.Source(); }
    void SetSource(TSchedulerEvent* source) { values_.SetSource(source); }
    // The source is itself a copy: this copy is a clone.
    bool SourceIsCopy() const { return sourceIsCopy_; }
    void SetSourceIsCopy(bool value) { sourceIsCopy_ = value; }
    // Set while the copy is being dragged or sized.
    bool Dragging() const { return dragging_; }
    void SetDragging(bool value) { dragging_ = value; }
    // Set while a clone of this copy exists.
    bool HasClone() const { return hasClone_; }
    void SetHasClone(bool value) { hasClone_ = value; }

    ISchedulerSelectionAdapter* SelectionAdapter() const { return selectionAdapter_; }
    void SetSelectionAdapter(ISchedulerSelectionAdapter* adapter) { selectionAdapter_ = adapter; }
    // Read and toggled through the selection of the list that made the copy.
    bool GetSelected();
    void SetSelected(bool value);

    // Keeps every value it reads through its pattern, then forgets pattern
    // and source, so that the copy stays readable after the store has freed
    // or rebuilt the events it came from.
    void Detach();

private:
    void FollowPattern(const TSchedulerEvent& source);
    // The values become the copy's own, its times and number among them.
    void OwnValues();

    bool sourceIsCopy_ = false;
    bool dragging_ = false;
    bool hasClone_ = false;
    // An occurrence reads its times and number from the members below, and
    // every other value from its series' values, until it is written to.
    bool ownTimes_ = false;
    int occurrenceIndex_ = 0;
    ISchedulerSelectionAdapter* selectionAdapter_ = nullptr;
    double occurrenceStart_ = 0;
    double occurrenceFinish_ = 0;
    TCopyValues values_;
};

} // namespace kelmo
