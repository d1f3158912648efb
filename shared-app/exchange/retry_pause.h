#pragma once
// How long a file that could not be written (a full disk, a read-only file)
// waits before it is written again: 100 ms after the first failure, twice as
// long after each further one, at most 30 s; a success starts again from the
// beginning. The user's upload and the manager's publication both follow it,
// and show only the first failure of a run.
namespace kelmo {

class RetryPause {
public:
    static constexpr int kFirstMs = 100;
    static constexpr int kLongestMs = 30000;

    // Counts a failure; answers the pause before the next try.
    int failed();
    // Counts a success; answers whether failures came before it.
    bool succeeded();
    // Whether the last try failed.
    bool failing() const { return pauseMs_ > 0; }

private:
    int pauseMs_ = 0;
};

} // namespace kelmo
