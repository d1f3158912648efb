#pragma once
// What a test gives a program's main window to run on a computer of its
// own: adapters on the loopback network, which is never offered as an
// adapter, and a fresh program folder as the working directory.
#include "platform/net/network_info.h"

#include <QDir>
#include <QHostAddress>
#include <QTemporaryDir>

namespace kelmo::test {

inline NetworkAdapter testAdapter(int index, const char* address) {
    NetworkAdapter adapter;
    adapter.index = index;
    adapter.name = QString("test%1").arg(index);
    adapter.address = QHostAddress(QString::fromLatin1(address));
    return adapter;
}

// Runs a test in a fresh temporary program folder as the working directory.
class ProgramFolder {
public:
    ProgramFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(folder_.path()); }
    ~ProgramFolder() { QDir::setCurrent(previous_); }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    QString previous_;
};

} // namespace kelmo::test
