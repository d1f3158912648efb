#include "calendar-store/core/control_event.h"

#include "calendar-store/core/storage.h"

namespace kelmo {

TSchedulerControlEvent::TSchedulerControlEvent(TCustomSchedulerStorage* storage)
    : TSchedulerEvent(storage, -1), values_(storage->GetFieldCount(), Variant::Null()) {
    AssignDefaultValues();
}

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

TSchedulerControlEvent::~TSchedulerControlEvent() {
    if (sourceIsCopy_) {
        if (auto* copy = dynamic_cast<TSchedulerControlEvent*>(source_))
            copy->SetHasClone(false);
    }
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

bool TSchedulerControlEvent::GetSelected() {
    if (selectionAdapter_)
        return selectionAdapter_->IsSelected(this);
    return !source_ || sourceIsCopy_;
}

void TSchedulerControlEvent::SetSelected(bool value) {
    if (value != GetSelected() && selectionAdapter_)
        selectionAdapter_->Add(this, ssCtrl);
}

void TSchedulerControlEvent::Detach() {
    if (Pattern()) {
        for (int i = 0; i < static_cast<int>(values_.size()); ++i) {
            if (values_[i].IsNull() && Storage()->CanGetValueFromPattern(i))
                values_[i] = Pattern()->GetValueByIndex(i);
        }
    }
    // A clone's source copy may go first: the has-clone mark must not be
    // cleared through a pointer forgotten here.
    sourceIsCopy_ = false;
    source_ = nullptr;
    SetPattern(nullptr);
}

} // namespace kelmo
