#pragma once
// The state of the serving manager as the secondary windows test it: the text
// of the main window's first status panel.
#include <QString>

namespace kelmo {

class ServerStateContext {
public:
    virtual ~ServerStateContext() = default;

    virtual QString serverStateText() const = 0;
};

} // namespace kelmo
