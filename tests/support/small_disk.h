#pragma once

// A folder on a small disk of its own, for tests of what a full disk does: a
// tmpfs of the given size, mounted in the private mount namespace of a helper
// process, so that no other process sees the mount and it vanishes with the
// helper. The test reaches the folder through the helper's root directory.
// Mounting needs root (or a user namespace); elsewhere the disk is not ready
// and the test skips.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kelmo::test {

class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes) {
        if (!mountPoint_.isValid()) {
            why_ = "no temporary folder for the mount point";
            return;
        }
        const QString script = QStringLiteral("mount -t tmpfs -o size=%1 kelmo-small-disk \"$0\""
                                              " && echo ready && exec sleep 600")
                                   .arg(bytes);
        helper_.start("unshare", {"--mount", "--propagation", "private", "--", "sh", "-c", script,
                                  mountPoint_.path()});
        if (!helper_.waitForReadyRead(5000) || !helper_.readAll().startsWith("ready")) {
            why_ = "a tmpfs cannot be mounted here: " +
                   QString::fromLocal8Bit(helper_.readAllStandardError()).trimmed();
            stop();
        }
    }
    ~SmallDisk() { stop(); }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ready() const { return why_.isEmpty(); }
    // Why the disk is not ready.
    const QString& why() const { return why_; }
    // The folder on the small disk, as this process reaches it.
    QString folder() const {
        return QStringLiteral("/proc/%1/root%2").arg(helper_.processId()).arg(mountPoint_.path());
    }

private:
    void stop() {
        if (helper_.state() != QProcess::NotRunning) {
            helper_.kill();
            helper_.waitForFinished(5000);
        }
    }

    QTemporaryDir mountPoint_;
    QProcess helper_;
    QString why_;
};

} // namespace kelmo::test
