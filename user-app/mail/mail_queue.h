#pragma once
// The queue of reminder e-mails, TreeListEmail: one row per event ID, in the
// order queued; the first row is the next e-mail to send.
#include <algorithm>
#include <vector>

namespace kelmo {

class MailQueue {
public:
    const std::vector<int>& rows() const { return rows_; }
    bool empty() const { return rows_.empty(); }
    int first() const { return rows_.front(); }
    // A second alert of a queued event keeps its one row.
    void append(int eventId) {
        if (std::find(rows_.begin(), rows_.end(), eventId) == rows_.end())
            rows_.push_back(eventId);
    }
    void remove(int eventId) { std::erase(rows_, eventId); }
    void clear() { rows_.clear(); }

private:
    std::vector<int> rows_;
};

} // namespace kelmo
