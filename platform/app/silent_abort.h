#pragma once
// Ends a handler without any message: the error box ignores it. A save
// question answered with Cancel, for example, ends the command this way.
#include <exception>

namespace kelmo {

class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return ""; }
};

} // namespace kelmo
