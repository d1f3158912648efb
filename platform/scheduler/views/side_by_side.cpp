/*
 * Places overlapping spans side by side in one sweep, which needs them sorted by start. Each takes
 * the first lane free at its start, and spans linked by overlaps share one lane count.
 */
#include "platform/scheduler/views/side_by_side.h"

#include <algorithm>

namespace kelmo {

std::vector<SideBySidePlace> placeSideBySide(const std::vector<TimeSpan>& spans, double minLength) {
    std::vector<SideBySidePlace> places(spans.size());
    std::size_t begin = 0;
    while (begin < spans.size()) {
        std::vector<double> laneEnd;
        double clusterEnd = spans[begin].finish;
        std::size_t end = begin;
        // The first span always enters, so even an empty one advances the loop. With no minimum,
        // 9-11, 9:30-10 and 10-12 get lanes 0, 1 and 1 of 2.
        while (end < spans.size() && (end == begin || spans[end].start < clusterEnd)) {
            const double finish = std::max(spans[end].finish, spans[end].start + minLength);
            int lane = 0;
            while (lane < static_cast<int>(laneEnd.size()) && laneEnd[lane] > spans[end].start)
                ++lane;
            if (lane == static_cast<int>(laneEnd.size()))
                laneEnd.push_back(finish);
            else
                laneEnd[lane] = finish;
            places[end].lane = lane;
            clusterEnd = std::max(clusterEnd, finish);
            ++end;
        }
        for (std::size_t k = begin; k < end; ++k)
            places[k].lanes = static_cast<int>(laneEnd.size());
        begin = end;
    }
    return places;
}

} // namespace kelmo
