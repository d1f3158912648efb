// A copy of a stored event or of one occurrence of a pattern, holding its own
// values. Views, conflict searches and reminders work on such copies, never on
// the store's own event objects, and write back only what changed. A copy must
// not outlive its store.
#pragma once

#include "core/event.h"

#include <vector>

namespace kelmo {

class TSchedulerControlEvent : public TSchedulerEvent {
public:
    // A copy of source with source's values and record index.
    explicit TSchedulerControlEvent(TSchedulerEvent* source);
    TSchedulerControlEvent(TSchedulerEvent* source, double start, double finish);

    Variant GetValueByIndex(int index) const override;
    // Marks the copy modified and keeps the value; nothing is posted.
    void SetValueByIndex(int index, const Variant& value) override;
    double TimeBias() const override { return timeBias_; }
    void SetTimeBias(double value) { timeBias_ = value; }
    void BeginEditing() override {}
    void EndEditing() override {}
    // An occurrence becomes a deleted exception; any other copy deletes its source.
    void Delete() override;
    void Assign(const TSchedulerEvent& source) override;

    TSchedulerEvent* Source() const { return source_; }
    bool SourceIsCopy() const { return sourceIsCopy_; }

private:
    bool sourceIsCopy_;
    TSchedulerEvent* source_;
    double timeBias_;
    std::vector<Variant> values_;
};

} // namespace kelmo
