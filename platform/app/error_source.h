#pragma once
// One source of failures, such as the reload of a received calendar. Its
// failure is shown in the standard error box. The box runs a modal loop in
// which timers and datagrams go on arriving, so the same source can fail
// again meanwhile: such a failure goes to standard error and to the source's
// note (a status panel) instead of into a second box inside the first, which
// a source failing many times a second would nest until the stack ran out.
#include <QString>
#include <functional>

namespace kelmo {

class ErrorSource {
public:
    explicit ErrorSource(std::function<void(const QString& text)> note);

    // Runs the handler; an exception escaping it is reported as above
    // (SilentAbort is not). Answers whether the handler ran without one.
    bool guarded(const std::function<void()>& handler);

private:
    std::function<void(const QString&)> note_;
    bool boxOpen_ = false;
};

} // namespace kelmo
