#pragma once
// Runs one libcurl transfer at a time inside the Qt event loop: libcurl says
// which sockets to watch and when to be woken (its socket and timer
// callbacks), QSocketNotifier and QTimer do the watching, and every wake-up
// is one curl_multi_socket_action call. Nothing waits and no thread is made.
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <curl/curl.h>
#include <map>

namespace kelmo {

// Switches a notifier off at once and frees it once control is back in the
// event loop, since it may be the one whose signal is being handled.
void retireNotifier(QPointer<QSocketNotifier>& notifier);

class CurlTransferDriver : public QObject {
    Q_OBJECT
public:
    explicit CurlTransferDriver(QObject* parent = nullptr);
    ~CurlTransferDriver() override;

    // Starts the transfer of an easy handle that stays the caller's; false
    // while the driver holds another.
    bool start(CURL* easy);
    // Takes the transfer out of the driver, closing its connection at once
    // (no goodbye to the server, so nothing waits); no finished() follows.
    void stop();
    bool busy() const { return easy_ != nullptr; }

signals:
    // The transfer ended. The handle stays in the driver, unwatched, until
    // stop(): a connection made with CURLOPT_CONNECT_ONLY is then the
    // caller's to use with curl_easy_send and curl_easy_recv.
    void finished(CURLcode result);
    // One of the transfer's sockets became ready: bytes can move.
    void activity();

private:
    struct Watch {
        QPointer<QSocketNotifier> read;
        QPointer<QSocketNotifier> write;
    };

    static int socketCallback(CURL* easy, curl_socket_t socket, int what, void* driver, void*);
    static int timerCallback(CURLM* multi, long timeoutMs, void* driver);
    void watch(curl_socket_t socket, int what);
    void watchOne(QPointer<QSocketNotifier>& notifier, curl_socket_t socket,
                  QSocketNotifier::Type type, bool wanted);
    void unwatch(curl_socket_t socket);
    void unwatchAll();
    void act(curl_socket_t socket, int events);
    void collectResult();

    CURLM* multi_;
    CURL* easy_ = nullptr;
    bool ended_ = false;
    QTimer wakeUp_;
    std::map<curl_socket_t, Watch> watches_;
};

} // namespace kelmo
