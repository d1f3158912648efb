/*
 * Implements the copies of events that are handed out in place of the store's own. A copy carries
 * a set of field values and links to its source and, in a series, to its pattern, through which
 * null fields can be read. Occurrences of a series start from one prepared set of values and keep
 * only their start, finish and index apart. The first write moves these three into the copy's
 * values, and from then on it reads like any other copy.
 */
#include "calendar-store/core/control_event.h"

#include "calendar-store/core/errors.h"
#include "calendar-store/core/storage.h"

#include <utility>

namespace kelmo {

// Expects values prepared by OccurrenceValuesOf, which puts the pattern's ID into the ParentID
// field. The record ID is read from the member, as the parameter of the same name has been moved
// from; the member must therefore be declared before recordID.
TOccurrenceSeries::TOccurrenceSeries(TSchedulerEvent* pattern, TCopyValues values)
    : pattern(pattern), values(std::move(values)),
      // The pattern's record ID stands in its occurrences' ParentID.
      recordID(pattern->RecordIndex() >= 0
                   ? this->values[pattern->Storage()->ParentIDField()->Index()]
                   : Variant::Null()),
      options(pattern->Options()),
      patternIsCopy(dynamic_cast<TSchedulerControlEvent*>(pattern) != nullptr) {
}

TSchedulerControlEvent::TSchedulerControlEvent(TCustomSchedulerStorage* storage)
    : TSchedulerEvent(storage, -1), values_(storage->GetFieldCount()) {
    AssignDefaultValues();
}

TSchedulerControlEvent::TSchedulerControlEvent(TSchedulerEvent* source)
    : TSchedulerControlEvent(source, ValuesOf(*source)) {
}

TSchedulerControlEvent::TSchedulerControlEvent(TSchedulerEvent* source, TCopyValues values)
    : TSchedulerEvent(source->Storage(), source->RecordIndex()),
      sourceIsCopy_(dynamic_cast<TSchedulerControlEvent*>(source) != nullptr),
      values_(std::move(values)) {
    // FollowPattern decides by sourceIsCopy_, which the initializers above have already set.
    values_.SetSource(source);
    FollowPattern(*source);
}

TSchedulerControlEvent::TSchedulerControlEvent(TSchedulerEvent* source, double start, double finish)
    : TSchedulerControlEvent(source) {
    SetStart(start);
    SetFinish(finish);
}

TSchedulerControlEvent::TSchedulerControlEvent(const TOccurrenceSeries& series, double start,
                                               double finish, int index)
    : TSchedulerEvent(series.pattern->Storage(), series.pattern->RecordIndex(), series.recordID),
      sourceIsCopy_(series.patternIsCopy), ownTimes_(true), occurrenceIndex_(index),
      occurrenceStart_(start), occurrenceFinish_(finish), values_(series.values) {
    SetPattern(series.pattern);
    // The field values keep the times as given, while the temporary data gets them less the bias:
    // a start of 10.5 with a bias of 0.125 becomes 10.375.
    const double bias = values_.TimeBias();
    SetTemporaryData(start - bias, finish - bias, series.options, etOccurrence);
}

TCopyValues TSchedulerControlEvent::ValuesOf(TSchedulerEvent& source) {
    TCopyValues values(source.ValueCount());
    for (int i = 0; i < values.Count(); ++i)
        values.Set(i, source.GetValueByIndex(i));
    values.SetSource(&source);
    values.SetTimeBias(source.TimeBias());
    return values;
}

// Prepares what all occurrences of a pattern have in common. A pattern without a record has no ID
// to pass on, so its ParentID value stays as it was.
TCopyValues TSchedulerControlEvent::OccurrenceValuesOf(TSchedulerEvent& pattern) {
    TCopyValues values = ValuesOf(pattern);
    const TCustomSchedulerStorage& storage = *pattern.Storage();
    if (pattern.RecordIndex() >= 0)
        values.Set(storage.ParentIDField()->Index(), pattern.ID());
    values.Set(storage.EventTypeField()->Index(), Variant(static_cast<int>(etOccurrence)));
    return values;
}

TSchedulerControlEvent::~TSchedulerControlEvent() {
    // The source copy is told that its clone is gone. If the source link is already null, the cast
    // gives null and nothing is touched.
    if (sourceIsCopy_) {
        if (auto* copy = dynamic_cast<TSchedulerControlEvent*>(Source()))
            copy->SetHasClone(false);
    }
    // A copy is never in a series' chain of exceptions: it only lets go of
    // its pattern.
    ClearSeriesLinks();
}

Variant TSchedulerControlEvent::GetValueByIndex(int index) const {
    CheckIndex(index, values_.Count());
    const TCustomSchedulerStorage& storage = *Storage();
    // These three must be answered before values_ is looked at, which still holds the series'
    // values for them.
    if (ownTimes_) {
        if (index == storage.StartField()->Index())
            return Variant::Date(occurrenceStart_);
        if (index == storage.FinishField()->Index())
            return Variant::Date(occurrenceFinish_);
        if (index == storage.RecurrenceIndexField()->Index())
            return Variant(occurrenceIndex_);
    }
    const Variant& value = values_[index];
    // A null is final unless the storage lets this field be read from the pattern; without a
    // pattern the null is returned.
    if (!value.IsNull() || !storage.CanGetValueFromPattern(index))
        return value;
    const TSchedulerEvent* pattern = Pattern();
    return pattern ? pattern->GetValueByIndex(index) : value;
}

void TSchedulerControlEvent::SetValueByIndex(int index, const Variant& value) {
    CheckIndex(index, values_.Count());
    Modified();
    // Must come before the write. While ownTimes_ is set, GetValueByIndex answers start, finish
    // and index from the separate members, so a new value for one of them would stay hidden.
    OwnValues();
    values_.Set(index, value);
    InvalidateCache();
}

// Has an effect only once: clearing ownTimes_ makes values_ the only source for the three fields.
void TSchedulerControlEvent::OwnValues() {
    if (!ownTimes_)
        return;
    const TCustomSchedulerStorage& storage = *Storage();
    values_.Set(storage.StartField()->Index(), Variant::Date(occurrenceStart_));
    values_.Set(storage.FinishField()->Index(), Variant::Date(occurrenceFinish_));
    values_.Set(storage.RecurrenceIndexField()->Index(), Variant(occurrenceIndex_));
    ownTimes_ = false;
}

void TSchedulerControlEvent::Delete() {
    // A series or event the store has already freed is deleted already.
    if (EventType() == etOccurrence) {
        // An occurrence bears its pattern's record index, so it goes through the base class
        // instead of deleting a source.
        if (Pattern())
            TSchedulerEvent::Delete();
    } else if (TSchedulerEvent* source = Source()) {
        source->Delete();
    }
}

void TSchedulerControlEvent::Assign(const TSchedulerEvent& source) {
    // Fields are matched by position up to the shorter list: with 12 fields here and 10 in the
    // source, the last two keep their values.
    const int count = std::min(values_.Count(), source.ValueCount());
    OwnValues();
    for (int i = 0; i < count; ++i)
        values_.Set(i, source.GetValueByIndex(i));
    FollowPattern(source);
}

// A copy of a copy takes over that copy's pattern, while a copy of a store event is linked only if
// the event is itself a pattern. The choice depends on what this copy was made from, even when
// Assign passes another event.
void TSchedulerControlEvent::FollowPattern(const TSchedulerEvent& source) {
    InvalidateCache();
    if (sourceIsCopy_)
        SetPattern(source.Pattern());
    else
        SetPattern(source.EventType() == etPattern ? const_cast<TSchedulerEvent*>(&source)
                                                   : nullptr);
}

bool TSchedulerControlEvent::GetSelected() {
    if (selectionAdapter_)
        return selectionAdapter_->IsSelected(this);
    // Without an adapter, a copy counts as selected if it has no source or was made from another
    // copy.
    return !Source() || sourceIsCopy_;
}

void TSchedulerControlEvent::SetSelected(bool value) {
    // The same call serves to select and to deselect, so it may be made only when the state really
    // differs.
    if (value != GetSelected() && selectionAdapter_)
        selectionAdapter_->Add(this, ssCtrl);
}

// Makes the copy independent of its source and pattern. Values read through the pattern must be
// fetched before the link is cut, or those fields would turn null.
void TSchedulerControlEvent::Detach() {
    if (const TSchedulerEvent* pattern = Pattern()) {
        const TCustomSchedulerStorage& storage = *Storage();
        for (int i = 0; i < values_.Count(); ++i) {
            if (!values_[i].IsNull() || !storage.CanGetValueFromPattern(i))
                continue;
            // Only a value read through the pattern is written: the copy keeps
            // sharing its series' values where it can.
            Variant value = pattern->GetValueByIndex(i);
            if (!value.IsNull())
                values_.Set(i, std::move(value));
        }
    }
    // Keeps the destructor from reaching for the former source.
    sourceIsCopy_ = false;
    SetSource(nullptr);
    SetPattern(nullptr);
}

} // namespace kelmo
