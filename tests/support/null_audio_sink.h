#pragma once
// A sound server of the test's own: PulseAudio with one null sink, which
// takes every sound and plays it nowhere, listening only on a socket in a
// temporary folder. The test process plays into it from construction on;
// the server ends with the object.
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace kelmo::test {

class NullAudioSink {
public:
    static constexpr const char* kSinkName = "kelmo_null";

    NullAudioSink() {
        const QString program = QStandardPaths::findExecutable("pulseaudio");
        if (program.isEmpty()) {
            error_ = "pulseaudio is not installed (scripts/install-deps.sh installs it)";
            return;
        }
        const QString folder = folder_.path();
        const QString socket = folder + "/native";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "PULSE_RUNTIME_PATH",
                                 "PULSE_STATE_PATH"})
            environment.insert(name, folder);
        // No display and no message bus to find or start.
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder + "/no-bus");
        server_.setProcessEnvironment(environment);
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(program, {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                "--system=no", "--disable-shm=yes", "--log-level=error", "-L",
                                QString("module-null-sink sink_name=%1").arg(kSinkName), "-L",
                                "module-native-protocol-unix auth-anonymous=1 socket=" + socket});
        for (int wait = 0; wait < 100 && !QFileInfo::exists(socket); ++wait)
            QThread::msleep(50);
        if (!QFileInfo::exists(socket)) {
            error_ = "pulseaudio did not start: " + server_.errorString();
            return;
        }
        qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
    }
    ~NullAudioSink() {
        qunsetenv("PULSE_SERVER");
        server_.terminate();
        if (!server_.waitForFinished(3000))
            server_.kill();
        server_.waitForFinished(3000);
    }
    NullAudioSink(const NullAudioSink&) = delete;
    NullAudioSink& operator=(const NullAudioSink&) = delete;

    // Empty when the server runs.
    const QString& error() const { return error_; }

private:
    QTemporaryDir folder_;
    QProcess server_;
    QString error_;
};

} // namespace kelmo::test
