// Free spans of time found by a conflict calculation.
#pragma once

#include <vector>

namespace kelmo {

struct TSchedulerTimeRange {
    double Finish = 0;
    double Start = 0;
    double GetDuration() const { return Finish - Start; }
};

class TSchedulerTimeRanges {
public:
    void Add(double start, double finish) { items_.push_back({finish, start}); }
    int Count() const { return static_cast<int>(items_.size()); }
    const TSchedulerTimeRange& GetItem(int index) const { return items_[index]; }
    void Clear() { items_.clear(); }

private:
    std::vector<TSchedulerTimeRange> items_;
};

} // namespace kelmo
