// Opening with the desktop's handler, through a stand-in for xdg-open that
// records what it was given and answers as told: a handler that took the
// url, or none found. Nothing real is opened.
#include "platform/app/shell_open.h"
#include "tests/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace kelmo {
namespace {

// PATH names only a folder whose xdg-open, when there is one, writes its
// argument to a file and exits with the given code.
class FakeDesktop {
public:
    explicit FakeDesktop(std::optional<int> exitCode) : path_(qgetenv("PATH")) {
        if (exitCode) {
            QFile script(folder_.filePath("xdg-open"));
            script.open(QIODevice::WriteOnly);
            script.write(QString("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n")
                             .arg(given(), QString::number(*exitCode))
                             .toUtf8());
            script.setPermissions(script.permissions() | QFile::ExeOwner);
        }
        qputenv("PATH", folder_.path().toUtf8());
    }
    ~FakeDesktop() { qputenv("PATH", path_); }
    QString given() const { return folder_.filePath("given"); }
    QByteArray argument() const {
        QFile file(given());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir folder_;
    QByteArray path_;
};

TEST(ShellOpen, TellsWhenNoProgramCouldOpenTheUrl) {
    const QString help = QDir::temp().filePath("Help Kelmo.chm");
    struct Case {
        const char* name;
        std::optional<int> exitCode; // none: no xdg-open on this computer
        QUrl url;
        QByteArray given;
        bool failed;
    };
    const Case cases[] = {
        {"a handler took the link", 0, QUrl("https://kelmo.example/"), "https://kelmo.example/",
         false},
        {"a file is given as a path", 0, QUrl::fromLocalFile(help), help.toUtf8(), false},
        {"no handler for mail", 3, QUrl("mailto:support@kelmo.example"),
         "mailto:support@kelmo.example", true},
        {"the handler failed", 4, QUrl::fromLocalFile(help), help.toUtf8(), true},
        {"no xdg-open at all", std::nullopt, QUrl("https://kelmo.example/"), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FakeDesktop desktop(c.exitCode);
        int failures = 0;
        shellOpen(c.url, [&failures] { ++failures; });
        if (c.exitCode) {
            ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(desktop.given()); }));
        }
        if (c.failed)
            EXPECT_TRUE(test::waitUntil([&] { return failures > 0; }));
        else
            test::runEvents(300);
        EXPECT_EQ(failures, c.failed ? 1 : 0);
        EXPECT_EQ(desktop.argument(), c.given);
    }
}

TEST(ShellOpen, AnInstalledOpenerDecides) {
    QList<QUrl> opened;
    const ShellOpener previous = setShellOpener([&](const QUrl& url) {
        opened << url;
        return url.scheme() == "https";
    });
    int failures = 0;
    shellOpen(QUrl("https://kelmo.example/"), [&failures] { ++failures; });
    EXPECT_EQ(failures, 0);
    shellOpen(QUrl("mailto:sales@kelmo.example"), [&failures] { ++failures; });
    EXPECT_EQ(failures, 1);
    setShellOpener(previous);
    EXPECT_EQ(opened.size(), 2);
}

} // namespace
} // namespace kelmo
