#include "core/control_event.h"

#include "core/storage.h"

namespace kelmo {

TSchedulerControlEvent::TSchedulerControlEvent(TSchedulerEvent* source)
    : TSchedulerEvent(source->Storage(), source->RecordIndex()),
      sourceIsCopy_(dynamic_cast<TSchedulerControlEvent*>(source) != nullptr), source_(source),
      timeBias_(source->TimeBias()), values_(source->ValueCount(), Variant::Null()) {
    Assign(*source);
}

TSchedulerControlEvent::TSchedulerControlEvent(TSchedulerEvent* source, double start, double finish)
    : TSchedulerControlEvent(source) {
    SetStart(start);
    SetFinish(finish);
}

Variant TSchedulerControlEvent::GetValueByIndex(int index) const {
    const Variant& value = values_[index];
    if (value.IsNull() && Pattern() && Storage()->CanGetValueFromPattern(index))
        return Pattern()->GetValueByIndex(index);
    return value;
}

void TSchedulerControlEvent::SetValueByIndex(int index, const Variant& value) {
    Modified();
    values_[index] = value;
    InvalidateCache();
}

void TSchedulerControlEvent::Delete() {
    if (EventType() == etOccurrence)
        TSchedulerEvent::Delete();
    else if (source_)
        source_->Delete();
}

void TSchedulerControlEvent::Assign(const TSchedulerEvent& source) {
    const int count = std::min<int>(static_cast<int>(values_.size()), source.ValueCount());
    for (int i = 0; i < count; ++i)
        values_[i] = source.GetValueByIndex(i);
    InvalidateCache();
    if (sourceIsCopy_)
        SetPattern(source.Pattern());
    else
        SetPattern(source.EventType() == etPattern ? const_cast<TSchedulerEvent*>(&source)
                                                   : nullptr);
}

} // namespace kelmo
