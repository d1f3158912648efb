// The order in which views lay out copies.
#pragma once

namespace kelmo {

class TSchedulerEvent;

// Negative when a comes first: long events (all-day or a day or more) first,
// then the earlier start, then the later finish, then the lower record index.
int CompareSchedulerControlEvents(TSchedulerEvent* a, TSchedulerEvent* b);

} // namespace kelmo
