#pragma once

// A real SMTP server (tests/support/smtp_test_server.py, on aiosmtpd) on
// 127.0.0.1 for the length of a test, with its own test CA. Run the tests
// inside the namespace of scripts/in-netns.sh like every other socket test.
#include "tests/support/wait_until.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>

namespace kelmo::test {

struct SmtpServerOptions {
    QString certificate = "server"; // "server", "rogue", "othername" or "" for no TLS at all
    bool implicitTls = false;       // TLS from the first byte instead of STARTTLS
    QString user;                   // set: AUTH is required, with this user and password
    QString password;
    bool authWithoutTls = false; // the server takes AUTH also before TLS
    double delaySeconds = 0;     // before the reply to the end of a message
    bool silent = false;         // accepts connections and never greets
    double trickleSeconds = 0;   // from MAIL FROM on, replies go a byte at a time
    int port = 0;                // 0: a free one

    SmtpServerOptions& withCertificate(const QString& name) {
        certificate = name;
        return *this;
    }
    SmtpServerOptions& withoutTls() { return withCertificate(""); }
    SmtpServerOptions& withImplicitTls(int onPort) {
        implicitTls = true;
        port = onPort;
        return *this;
    }
    SmtpServerOptions& withUser(const QString& name, const QString& secret) {
        user = name;
        password = secret;
        return *this;
    }
    SmtpServerOptions& withAuthBeforeTls() {
        authWithoutTls = true;
        return *this;
    }
    SmtpServerOptions& withDelay(double seconds) {
        delaySeconds = seconds;
        return *this;
    }
    SmtpServerOptions& trickling(double secondsPerByte) {
        trickleSeconds = secondsPerByte;
        return *this;
    }
    SmtpServerOptions& neverGreeting() {
        silent = true;
        return *this;
    }
};

class SmtpTestServer {
public:
    static QString script() {
        return QString::fromStdString(
            (std::filesystem::path(__FILE__).parent_path() / "smtp_test_server.py").string());
    }

    explicit SmtpTestServer(const SmtpServerOptions& options = {}) {
        const QString folder = folder_.path();
        if (!run({"certs", folder})) {
            error_ = "the openssl tool could not make the test certificates";
            return;
        }
        QStringList arguments{"serve", folder, "--port", QString::number(options.port)};
        if (!options.certificate.isEmpty())
            arguments << "--cert" << folder + "/" + options.certificate + ".pem"
                      << "--key" << folder + "/" + options.certificate + ".key";
        if (options.implicitTls)
            arguments << "--implicit-tls";
        if (!options.user.isEmpty())
            arguments << "--user" << options.user << "--password" << options.password;
        if (options.authWithoutTls)
            arguments << "--auth-without-tls";
        if (options.delaySeconds > 0)
            arguments << "--delay" << QString::number(options.delaySeconds);
        if (options.silent)
            arguments << "--silent";
        if (options.trickleSeconds > 0)
            arguments << "--trickle" << QString::number(options.trickleSeconds);
        process_.setProgram(kPython);
        process_.setArguments(QStringList{script()} + arguments);
        process_.start();
        QByteArray out;
        waitUntil(
            [&] {
                out += process_.readAllStandardOutput();
                return out.contains('\n') || process_.state() == QProcess::NotRunning;
            },
            10000);
        if (out.startsWith("PORT "))
            port_ = quint16(out.mid(5).trimmed().toUInt());
        else
            error_ = QString::fromUtf8(out + process_.readAllStandardError());
    }

    ~SmtpTestServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }

    // Empty when the server listens.
    const QString& error() const { return error_; }
    quint16 port() const { return port_; }
    QString caFile() const { return folder_.filePath("ca.pem"); }

    // The messages received so far, parsed by Python's e-mail package, in
    // the order they came.
    QList<QJsonObject> messages() const {
        QList<QJsonObject> parsed;
        for (int n = 1;; ++n) {
            QFile file(folder_.filePath(QString::number(n) + ".json"));
            if (!file.open(QIODevice::ReadOnly))
                return parsed;
            parsed.append(QJsonDocument::fromJson(file.readAll()).object());
        }
    }

    // "connect", "auth" and "mail" (with "tls" true or false) in the order they came.
    QList<QJsonObject> events() const {
        QList<QJsonObject> events;
        QFile file(folder_.filePath("events.jsonl"));
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (!line.isEmpty())
                    events.append(QJsonDocument::fromJson(line).object());
            }
        }
        return events;
    }

    int count(const QString& event) const {
        int n = 0;
        for (const QJsonObject& e : events())
            n += e["event"].toString() == event;
        return n;
    }

private:
    // The Debian interpreter, which has python3-aiosmtpd.
    static constexpr const char* kPython = "/usr/bin/python3";

    bool run(const QStringList& arguments) {
        QProcess process;
        process.start(kPython, QStringList{script()} + arguments);
        return process.waitForFinished(30000) && process.exitCode() == 0;
    }

    QTemporaryDir folder_;
    QProcess process_;
    quint16 port_ = 0;
    QString error_;
};

} // namespace kelmo::test
