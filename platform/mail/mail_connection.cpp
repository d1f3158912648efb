/*
 * Opens a mail server connection with libcurl and then moves raw bytes over it without blocking.
 * open() sets up an easy handle and gives it to the driver; openingEnded() finds the connected
 * socket and puts a read and a write notifier on it. From then on readAvailable() and
 * writePending() call libcurl until it answers CURLE_AGAIN, and the notifiers resume them. Every
 * way out passes through release(), which frees the handle and forgets unsent bytes.
 */
#include "platform/mail/mail_connection.h"

#include "platform/mail/mail_errors.h"

#include <memory>
#include <optional>

namespace kelmo {
namespace {

constexpr int kImplicitTlsPort = 465;
// The most offered to libcurl in one call, so a long message reports activity() piece by piece.
constexpr std::size_t kSendChunk = 64 * 1024;

// The server's URL, built part by part so that libcurl checks the host name
// and nothing in it can add a user, a path or another port.
std::optional<QByteArray> serverUrl(const QString& server, int port) {
    QByteArray host = server.trimmed().toUtf8();
    // A bare IPv6 address needs brackets in a URL: "::1" becomes "[::1]". A name with a port typed
    // after it gets them too, and libcurl then refuses it as no IPv6 address.
    if (host.contains(':') && !host.startsWith('['))
        host = '[' + host + ']';
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    char* text = nullptr;
    if (!url ||
        curl_url_set(url.get(), CURLUPART_SCHEME, port == kImplicitTlsPort ? "smtps" : "smtp", 0) !=
            CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_HOST, host.constData(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PORT, QByteArray::number(port).constData(), 0) !=
            CURLUE_OK ||
        curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK)
        return std::nullopt;
    // Copied because libcurl allocated the text and curl_free must release it.
    const QByteArray result(text);
    curl_free(text);
    return result;
}

long encryptionLevel(const MailServerSettings& settings) {
    // ALL makes the opening fail when STARTTLS cannot be had, TRY goes on in clear. On port 465
    // TLS comes first in either case.
    return settings.requireEncryption ? CURLUSESSL_ALL : CURLUSESSL_TRY;
}

} // namespace

MailConnection::MailConnection(QObject* parent) : QObject(parent) {
    connect(&driver_, &CurlTransferDriver::finished, this, &MailConnection::openingEnded);
    connect(&driver_, &CurlTransferDriver::activity, this, &MailConnection::activity);
}

MailConnection::~MailConnection() {
    release();
}

QString MailConnection::open(const MailServerSettings& settings, int connectLimitMs) {
    // Drops an earlier connection without a signal, and takes its handle out of the driver, so
    // that driver_.start() below finds it free.
    release();
    if (settings.host.trimmed().isEmpty())
        return QStringLiteral("No mail server is set");
    if (settings.port < 1 || settings.port > 65535)
        return QStringLiteral("Invalid mail server port %1").arg(settings.port);
    const std::optional<QByteArray> url = serverUrl(settings.host, settings.port);
    if (!url)
        return QStringLiteral("Invalid mail server name: %1").arg(settings.host);

    easy_ = curl_easy_init();
    errorBuffer_[0] = '\0';
    // libcurl copies string options, so the temporary byte arrays here and below may die after
    // each call.
    curl_easy_setopt(easy_, CURLOPT_URL, url->constData());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(easy_, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // Unlike the strings this buffer is not copied: libcurl writes to it as long as the handle
    // lives, hence a member.
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, long(connectLimitMs));
    curl_easy_setopt(easy_, CURLOPT_USE_SSL, encryptionLevel(settings));
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.isEmpty())
        curl_easy_setopt(easy_, CURLOPT_CAINFO, settings.caFile.toLocal8Bit().constData());
    if (!settings.user.isEmpty()) {
        curl_easy_setopt(easy_, CURLOPT_USERNAME, settings.user.toUtf8().constData());
        curl_easy_setopt(easy_, CURLOPT_PASSWORD, settings.password.toUtf8().constData());
    }
    driver_.start(easy_);
    return {};
}

void MailConnection::openingEnded(CURLcode result) {
    if (result != CURLE_OK) {
        // The system error and the buffer text are read before fail(), whose release() frees the
        // handle.
        long osError = 0;
        curl_easy_getinfo(easy_, CURLINFO_OS_ERRNO, &osError);
        fail(transferErrorText(result, osError, QString::fromUtf8(errorBuffer_)));
        return;
    }
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(easy_, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK ||
        socket == CURL_SOCKET_BAD) {
        fail(QStringLiteral("The mail server closed the connection"));
        return;
    }
    // Set before opened() is emitted, since a slot may call send() at once and send() drops bytes
    // while this is false.
    open_ = true;
    readable_ = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    connect(readable_, &QSocketNotifier::activated, this, &MailConnection::readAvailable);
    writable_ = new QSocketNotifier(socket, QSocketNotifier::Write, this);
    // A connected socket is writable nearly all the time, so the notifier would fire without pause
    // while nothing waits to be sent.
    writable_->setEnabled(false);
    connect(writable_, &QSocketNotifier::activated, this, &MailConnection::writePending);
    emit opened();
}

void MailConnection::send(const QByteArray& bytes) {
    if (!open_)
        return;
    // Appended behind bytes still waiting, which keeps the order when the socket is full.
    pending_ += bytes;
    writePending();
}

void MailConnection::writePending() {
    // sentUpTo_ counts the bytes of pending_ already taken. For 150000 bytes the first offer is
    // 65536; if all are taken and the next call gives CURLE_AGAIN, the rest waits, and the
    // notifier's next call goes on from 65536.
    while (sentUpTo_ < pending_.size()) {
        std::size_t sent = 0;
        const std::size_t size = std::min<std::size_t>(pending_.size() - sentUpTo_, kSendChunk);
        const CURLcode result =
            curl_easy_send(easy_, pending_.constData() + sentUpTo_, size, &sent);
        if (result == CURLE_AGAIN)
            break;
        if (result != CURLE_OK) {
            fail(transferErrorText(result, 0, QString::fromUtf8(errorBuffer_)));
            return;
        }
        sentUpTo_ += qsizetype(sent);
        emit activity();
    }
    // The buffer is emptied only once all of it is sent, so partial sends move an offset and not
    // the bytes.
    if (sentUpTo_ == pending_.size()) {
        pending_.clear();
        sentUpTo_ = 0;
    }
    if (writable_)
        writable_->setEnabled(!pending_.isEmpty());
}

void MailConnection::readAvailable() {
    // TLS keeps decrypted bytes of its own, which no socket signal announces:
    // everything is read until libcurl has no more.
    const QPointer<MailConnection> alive(this);
    char buffer[16384];
    // A slot on received() may close the connection, as a mailer does after the last reply;
    // release() then clears open_ and the loop ends before touching the freed handle.
    while (open_) {
        std::size_t got = 0;
        const CURLcode result = curl_easy_recv(easy_, buffer, sizeof buffer, &got);
        if (result == CURLE_AGAIN)
            return;
        if (result != CURLE_OK) {
            fail(transferErrorText(result, 0, QString::fromUtf8(errorBuffer_)));
            return;
        }
        if (got == 0) {
            // Success with no bytes is how libcurl reports that the other side closed.
            fail(QStringLiteral("The mail server closed the connection"));
            return;
        }
        emit activity();
        // The byte array is a copy, so the slot may keep it while the buffer is filled again.
        emit received(QByteArray(buffer, qsizetype(got)));
        // The slot may also have deleted this object, and then even open_ must not be read.
        if (!alive)
            return;
    }
}

void MailConnection::fail(const QString& text) {
    // Released first, so a slot on failed() finds the connection closed and may call open() again.
    release();
    emit failed(text);
}

void MailConnection::close() {
    release();
}

// The order matters: the notifiers go before the socket they watch is closed, and the driver gives
// up the handle before curl_easy_cleanup frees it. A repeated call finds easy_ null and frees
// nothing twice.
void MailConnection::release() {
    retireNotifier(readable_);
    retireNotifier(writable_);
    open_ = false;
    pending_.clear();
    sentUpTo_ = 0;
    driver_.stop();
    if (easy_) {
        curl_easy_cleanup(easy_);
        easy_ = nullptr;
    }
}

} // namespace kelmo
