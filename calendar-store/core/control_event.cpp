#include "calendar-store/core/control_event.h"

#include "calendar-store/core/errors.h"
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

TSchedulerControlEvent::TSchedulerControlEvent(TSchedulerEvent* source,
                                               const std::vector<Variant>& values)
    : TSchedulerEvent(source->Storage(), source->RecordIndex()),
      sourceIsCopy_(dynamic_cast<TSchedulerControlEvent*>(source) != nullptr), source_(source),
      timeBias_(source->TimeBias()), values_(values) {
    values_.resize(source->ValueCount(), Variant::Null());
    FollowPattern(*source);
}

std::vector<Variant> TSchedulerControlEvent::ValuesOf(const TSchedulerEvent& source) {
    std::vector<Variant> values;
    values.reserve(source.ValueCount());
    for (int i = 0; i < source.ValueCount(); ++i)
        values.push_back(source.GetValueByIndex(i));
    return values;
}

TSchedulerControlEvent::TSchedulerControlEvent(TSchedulerEvent* source, double start, double finish)
    : TSchedulerControlEvent(source) {
    SetStart(start);
    SetFinish(finish);
}

TSchedulerControlEvent::~TSchedulerControlEvent() {
    if (sourceIsCopy_) {
        if (auto* copy = dynamic_cast<TSchedulerControlEvent*>(Source()))
            copy->SetHasClone(false);
    }
}

Variant TSchedulerControlEvent::GetValueByIndex(int index) const {
    CheckIndex(index, values_.size());
    const Variant& value = values_[index];
    if (!value.IsNull() || !Storage()->CanGetValueFromPattern(index))
        return value;
    const TSchedulerEvent* pattern = Pattern();
    return pattern ? pattern->GetValueByIndex(index) : value;
}

void TSchedulerControlEvent::SetValueByIndex(int index, const Variant& value) {
    CheckIndex(index, values_.size());
    Modified();
    values_[index] = value;
    InvalidateCache();
}

void TSchedulerControlEvent::Delete() {
    // A series or event the store has already freed is deleted already.
    if (EventType() == etOccurrence) {
        if (Pattern())
            TSchedulerEvent::Delete();
    } else if (TSchedulerEvent* source = Source()) {
        source->Delete();
    }
}

void TSchedulerControlEvent::Assign(const TSchedulerEvent& source) {
    const int count = std::min<int>(static_cast<int>(values_.size()), source.ValueCount());
    for (int i = 0; i < count; ++i)
        values_[i] = source.GetValueByIndex(i);
    FollowPattern(source);
}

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
    return !Source() || sourceIsCopy_;
}

void TSchedulerControlEvent::SetSelected(bool value) {
    if (value != GetSelected() && selectionAdapter_)
        selectionAdapter_->Add(this, ssCtrl);
}

void TSchedulerControlEvent::Detach() {
    if (const TSchedulerEvent* pattern = Pattern()) {
        for (int i = 0; i < static_cast<int>(values_.size()); ++i) {
            if (values_[i].IsNull() && Storage()->CanGetValueFromPattern(i))
                values_[i] = pattern->GetValueByIndex(i);
        }
    }
    sourceIsCopy_ = false;
    SetSource(nullptr);
    SetPattern(nullptr);
}

} // namespace kelmo
