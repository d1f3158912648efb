// The run command as a newcomer uses it: scripts/run.sh starts an office on
// one computer (the manager and the users, each on a computer of its own on a
// virtual LAN, each window in a tile of the screen), the users go online, and
// Ctrl+C ends every program and removes every namespace it made.
#include "tests/lan/support/virtual_lan.h"
#include "tests/support/wait_until.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <map>

#if defined(KELMO_USER_BIN) && defined(KELMO_MANAGER_BIN) && defined(KELMO_RUN_SCRIPT)

namespace kelmo {
namespace {

// The script started as from a terminal without a display, on the programs
// of this build, with its program folders in folder.
struct RunScript {
    explicit RunScript(const QStringList& arguments, const QString& folder) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SUDO_UID"})
            environment.remove(name);
        environment.insert("KELMO_BUILD_DIR", QFileInfo(KELMO_USER_BIN).dir().filePath(".."));
        environment.insert("KELMO_RUN_FOLDER", folder);
        script.setProcessEnvironment(environment);
        script.setProcessChannelMode(QProcess::MergedChannels);
        // Ctrl+C must reach the script even when this test was started with
        // the interrupt ignored.
        script.setChildProcessModifier([] { std::signal(SIGINT, SIG_DFL); });
        script.start("bash", QStringList{KELMO_RUN_SCRIPT} + arguments);
    }
    ~RunScript() {
        if (script.state() != QProcess::NotRunning) {
            ::kill(pid_t(script.processId()), SIGTERM);
            script.waitForFinished(15000);
        }
    }
    QString output() {
        said += QString::fromLocal8Bit(script.readAll());
        return said;
    }
    QProcess script;
    QString said;
};

QStringList namespacesOf(qint64 scriptId) {
    QProcess ip;
    ip.start("ip", {"netns", "list"});
    ip.waitForFinished(10000);
    QStringList names;
    const QString prefix = QString("kelmo-%1-").arg(scriptId);
    for (const QString& line : QString::fromLocal8Bit(ip.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(prefix))
            names << line.section(' ', 0, 0);
    }
    return names;
}

// The processes working in a folder below the given one, by their folders
// in /proc, with the folders they work in.
std::map<QString, QString> processesIn(const QString& folder) {
    std::map<QString, QString> found;
    const QString root = QFileInfo(folder).canonicalFilePath();
    QDirIterator proc("/proc", QDir::Dirs | QDir::NoDotAndDotDot);
    while (proc.hasNext()) {
        const QString process = proc.next();
        const QString cwd = QFileInfo(process + "/cwd").symLinkTarget();
        if (!cwd.isEmpty() && cwd.startsWith(root + "/"))
            found[process] = cwd;
    }
    return found;
}

// The tile of the screen each program was told to take, by its folder's name.
std::map<QString, QString> tilesIn(const QString& folder) {
    std::map<QString, QString> tiles;
    for (const auto& [process, cwd] : processesIn(folder)) {
        QFile environment(process + "/environ");
        if (!environment.open(QIODevice::ReadOnly))
            continue;
        const QByteArray name = "KELMO_WINDOW_TILE=";
        for (const QByteArray& entry : environment.readAll().split('\0')) {
            if (entry.startsWith(name))
                tiles[QFileInfo(cwd).fileName()] = QString::fromLatin1(entry.mid(name.size()));
        }
    }
    return tiles;
}

TEST(RunScript, RefusesWrongArgumentsBeforeStartingAnything) {
    QTemporaryDir folder;
    for (const QStringList& arguments : {QStringList{"--users", "0"},
                                         {"--users", "many"},
                                         {"--users"},
                                         {"KelmoUser"},
                                         {"--manager"}}) {
        RunScript run(arguments, folder.path());
        ASSERT_TRUE(run.script.waitForFinished(10000));
        EXPECT_EQ(run.script.exitCode(), 2) << arguments.join(' ').toStdString();
        EXPECT_FALSE(run.output().isEmpty());
        EXPECT_TRUE(QDir(folder.path()).isEmpty());
    }
}

TEST(RunScript, AnOfficeOnOneComputerGoesOnlineAndCtrlCEndsAllOfIt) {
    const QString why = lan::unavailableReason();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir folder;
    RunScript run({"--users", "2"}, folder.path());
    const qint64 id = run.script.processId();

    // Each user hears the manager, and the manager tells the users apart by
    // the names of their computers.
    const QStringList online{"[manager] User user1 registered", "[manager] User user2 registered",
                             "[user1] Online: the KelmoManager is at 10.212.0.1",
                             "[user2] Online: the KelmoManager is at 10.212.0.1"};
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const QString said = run.output();
            return std::all_of(online.begin(), online.end(),
                               [&](const QString& line) { return said.contains(line); });
        },
        30000))
        << run.output().toStdString();
    EXPECT_TRUE(run.output().contains("No display: the programs run headless"));
    EXPECT_EQ(namespacesOf(id).size(), 4) << "a bridge and three computers";
    const QDir programs(folder.path());
    for (const char* program :
         {"KelmoManager/KelmoManager", "KelmoUser-1/KelmoUser", "KelmoUser-2/KelmoUser"}) {
        EXPECT_TRUE(QFileInfo(programs.filePath(program)).isExecutable()) << program;
        // The default reminder sound and the guide lie beside each program.
        const QDir folder = QFileInfo(programs.filePath(program)).dir();
        EXPECT_TRUE(QFileInfo(folder.filePath("reminder.wav")).isFile()) << program;
        EXPECT_TRUE(QFileInfo(folder.filePath("help/index.html")).isFile()) << program;
    }
    EXPECT_EQ(processesIn(folder.path()).size(), 3u);
    // Side by side: the manager in the left half, the users above each other
    // in the right one.
    EXPECT_EQ(tilesIn(folder.path()), (std::map<QString, QString>{{"KelmoManager", "2x1+0+0"},
                                                                  {"KelmoUser-1", "2x2+1+0"},
                                                                  {"KelmoUser-2", "2x2+1+1"}}));

    ::kill(pid_t(id), SIGINT);
    ASSERT_TRUE(run.script.waitForFinished(20000)) << run.output().toStdString();
    EXPECT_TRUE(run.output().contains("The office is closed")) << run.output().toStdString();
    EXPECT_TRUE(namespacesOf(id).isEmpty());
    EXPECT_TRUE(processesIn(folder.path()).empty());
}

} // namespace
} // namespace kelmo

#endif
