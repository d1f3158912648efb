#include "platform/scheduler/control/conflict_marks.h"

#include <algorithm>
#include <array>
#include <bit>

namespace kelmo {

namespace {

// Bits 0..63: the first 64 resources; bit 64: the events without resource,
// which every other event shares.
constexpr int kUnassigned = 64;

// One resource's sweep: of the events begun so far, the one that runs
// longest, and the same over the events begun before the latest start met
// (an event of no length at that start collides only with those).
struct Lane {
    double finish = 0;
    int holder = -1;
    double finishBefore = 0;
    int holderBefore = -1;
    double groupStart = 0;
};

} // namespace

void markConflicts(std::vector<DisplayEvent>& events) {
    // Start order, by merging the two parts of the cache's order.
    std::vector<int> order;
    order.reserve(events.size());
    for (int i = 0; i < static_cast<int>(events.size()); ++i) {
        events[i].conflict = false;
        if (events[i].state != 0)
            order.push_back(i);
    }
    const auto byStart = [&](int a, int b) { return events[a].start < events[b].start; };
    const auto longEnd = std::partition_point(order.begin(), order.end(), [&](int i) {
        return events[i].allDay || events[i].finish - events[i].start >= 1;
    });
    std::inplace_merge(order.begin(), longEnd, order.end(), byStart);

    std::array<Lane, kUnassigned + 1> lanes;
    const auto lanesOf = [](const DisplayEvent& e, auto&& visit) {
        if (e.noResource) {
            for (int r = 0; r <= kUnassigned; ++r)
                visit(r);
            return;
        }
        for (std::uint64_t bits = e.resources; bits; bits &= bits - 1)
            visit(std::countr_zero(bits));
    };
    for (int i : order) {
        DisplayEvent& e = events[i];
        const bool empty = e.finish <= e.start;
        // An event overlaps the longest-running one before it whenever it
        // overlaps any: whoever else it overlaps overlaps that one too, and
        // was marked with it.
        const auto check = [&](int r) {
            const Lane& lane = lanes[r];
            const bool sameStart = lane.holder >= 0 && lane.groupStart == e.start;
            const double finish = empty && sameStart ? lane.finishBefore : lane.finish;
            const int holder = empty && sameStart ? lane.holderBefore : lane.holder;
            if (holder >= 0 && finish > e.start) {
                e.conflict = true;
                events[holder].conflict = true;
            }
        };
        lanesOf(e, check);
        if (!e.noResource)
            check(kUnassigned);
        lanesOf(e, [&](int r) {
            Lane& lane = lanes[r];
            if (lane.holder < 0 || lane.groupStart != e.start) {
                lane.finishBefore = lane.finish;
                lane.holderBefore = lane.holder;
                lane.groupStart = e.start;
            }
            if (lane.holder < 0 || e.finish > lane.finish) {
                lane.finish = e.finish;
                lane.holder = i;
            }
        });
    }
}

} // namespace kelmo
