#pragma once
// A connection to an SMTP server, made by libcurl up to the point where mail
// can be sent: TCP, TLS from the start on port 465 or STARTTLS on the other
// ports, the greeting, EHLO and AUTH, with certificates and host names
// checked. From then the caller speaks SMTP over it with send() and
// received(), in the event loop like the opening.
//
// libcurl is asked to open only, because its own mail transaction waits for
// the server's last reply without returning to the event loop.
#include "platform/mail/curl_transfer_driver.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <curl/curl.h>

namespace kelmo {

struct MailServerSettings {
    QString host;
    int port = 25;
    QString user; // empty: the server is not asked to authenticate
    QString password;
    // Nothing is authenticated or sent before the connection is encrypted: a
    // server without STARTTLS is refused. Cleared, such a server gets the
    // message, and the password, in clear.
    bool requireEncryption = true;
    QString caFile; // certificates to trust instead of the system's
};

class MailConnection : public QObject {
    Q_OBJECT
public:
    explicit MailConnection(QObject* parent = nullptr);
    ~MailConnection() override;

    // Starts opening; opened() or failed() follows. connectLimitMs bounds
    // the whole opening, authentication included. An empty text when it
    // started, else why it could not (nothing follows then).
    QString open(const MailServerSettings& settings, int connectLimitMs);
    // Bytes to the server, in order; what the socket does not take now
    // goes when it can.
    void send(const QByteArray& bytes);
    // Closes at once; nothing follows.
    void close();
    bool isOpen() const { return open_; }

signals:
    void opened();
    void received(const QByteArray& bytes);
    // The opening failed, or the open connection broke or was closed by
    // the server; the connection is closed already.
    void failed(const QString& text);
    // Bytes moved or a socket became ready: the connection is not stalled.
    void activity();

private:
    void openingEnded(CURLcode result);
    void readAvailable();
    void writePending();
    void fail(const QString& text);
    void release();

    CurlTransferDriver driver_;
    CURL* easy_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    bool open_ = false;
    QByteArray pending_;
    qsizetype sentUpTo_ = 0;
    QPointer<QSocketNotifier> readable_;
    QPointer<QSocketNotifier> writable_;
};

} // namespace kelmo
