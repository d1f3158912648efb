// Conflict marks of shown events against the plain rule: two events that are
// not free, share a resource (or one has none) and overlap strictly.
#include "platform/scheduler/control/conflict_marks.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace kelmo {
namespace {

// The resources are a set of bits: 1 and 2 are different resources, 3 is both. A state of 0 is
// free, and the default of 2 is not.
struct Box {
    double start;
    double finish;
    std::uint64_t resources; // 0: none
    int state = 2;
};

std::vector<DisplayEvent> shown(const std::vector<Box>& boxes) {
    std::vector<DisplayEvent> events;
    for (const Box& b : boxes) {
        DisplayEvent e;
        e.start = b.start;
        e.finish = b.finish;
        e.resources = b.resources;
        e.noResource = b.resources == 0;
        e.state = b.state;
        events.push_back(e);
    }
    // The cache's order: long events first, each part by start.
    const auto isLong = [](const DisplayEvent& e) { return e.finish - e.start >= 1; };
    // An event of a day or more counts as long. The sort is stable, so equal starts keep the order
    // in which they were given.
    std::stable_sort(events.begin(), events.end(), [&](const auto& a, const auto& b) {
        return isLong(a) != isLong(b) ? isLong(a) : a.start < b.start;
    });
    return events;
}

// Takes a copy, so the caller's events stay unmarked and can be given to byTheRule() as well.
std::vector<bool> marked(std::vector<DisplayEvent> events) {
    markConflicts(events);
    std::vector<bool> result;
    for (const DisplayEvent& e : events)
        result.push_back(e.conflict);
    return result;
}

// Compares each event with each other one. The strict comparisons keep touching spans apart: 2 to
// 2 against 2 to 3 fails because 2 < 2 is false, while 2 to 2 inside 1 to 3 passes both.
std::vector<bool> byTheRule(const std::vector<DisplayEvent>& events) {
    std::vector<bool> result(events.size(), false);
    for (std::size_t i = 0; i < events.size(); ++i) {
        for (std::size_t j = 0; j < events.size(); ++j) {
            const DisplayEvent& a = events[i];
            const DisplayEvent& b = events[j];
            const bool shared = a.noResource || b.noResource || (a.resources & b.resources);
            if (i != j && a.state && b.state && shared && a.start < b.finish &&
                b.start < a.finish)
                result[i] = true;
        }
    }
    return result;
}

TEST(ConflictMarks, FollowThePlainRule) {
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        std::vector<bool> expected; // in the cache's order
    };
    const Case cases[] = {
        {"touching spans", {{1, 2, 1}, {2, 3, 1}}, {false, false}},
        {"overlap of one resource", {{1, 3, 1}, {2, 4, 1}}, {true, true}},
        {"different resources", {{1, 3, 1}, {2, 4, 2}}, {false, false}},
        {"one without resource", {{1, 3, 0}, {2, 4, 2}}, {true, true}},
        {"a free event", {{1, 3, 1, 0}, {2, 4, 1}}, {false, false}},
        {"inside a long one, marked through it",
         {{0, 10, 1}, {1, 2, 1}, {3, 4, 1}}, {true, true, true}},
        {"no length at a shared start", {{2, 2, 1}, {2, 3, 1}}, {false, false}},
        {"no length inside", {{1, 3, 1}, {2, 2, 1}}, {true, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(marked(shown(c.boxes)), c.expected) << c.name;
}

TEST(ConflictMarks, AgreeWithThePairwiseRuleOnRandomDays) {
    // The fixed seed repeats the same days on every run, so a failing round can be found again.
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        std::vector<Box> boxes;
        const int count = 1 + int(random() % 30);
        for (int i = 0; i < count; ++i) {
            // Quarters of a day are exact in a double, so spans that touch really compare equal,
            // and the few possible starts make that frequent.
            const double start = int(random() % 20) / 4.0;
            // Lengths run from 0 to 1.25 days, with a day added about one time in eight, which
            // mixes empty, short and long events.
            const double length = int(random() % 6) / 4.0 + (random() % 8 == 0 ? 1 : 0);
            // About one in five has no resource; the others get a set of up to three. About one in
            // four is free.
            boxes.push_back({start, start + length, random() % 5 == 0 ? 0 : 1u + random() % 7,
                             int(random() % 4)});
        }
        const std::vector<DisplayEvent> events = shown(boxes);
        ASSERT_EQ(marked(events), byTheRule(events)) << "round " << round;
    }
}

} // namespace
} // namespace kelmo
