/*
 * Runs one libcurl transfer at a time on the Qt event loop. libcurl tells the two callbacks which
 * sockets and what delay it waits for; notifiers and a timer then lead through act back into
 * libcurl, and collectResult looks for the end. An ended transfer stays attached until stop, which
 * must come before the next start.
 */
#include "platform/mail/curl_transfer_driver.h"

namespace kelmo {
namespace {

void initialiseCurlOnce() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(initialised);
}

} // namespace

// This can run inside the notifier's own signal, through act and the socket callback, so deletion
// waits for the event loop; disabling it stops further signals at once.
void retireNotifier(QPointer<QSocketNotifier>& notifier) {
    if (notifier) {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    notifier.clear();
}

CurlTransferDriver::CurlTransferDriver(QObject* parent) : QObject(parent) {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &CurlTransferDriver::socketCallback);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &CurlTransferDriver::timerCallback);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
    wakeUp_.setSingleShot(true);
    connect(&wakeUp_, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
}

CurlTransferDriver::~CurlTransferDriver() {
    stop();
    // The cleanup may still call the socket callback, so the notifiers go after it.
    curl_multi_cleanup(multi_);
    unwatchAll();
}

bool CurlTransferDriver::start(CURL* easy) {
    if (easy_)
        return false;
    easy_ = easy;
    // Cleared before the handle is added, because watch refuses sockets while it is set.
    ended_ = false;
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        easy_ = nullptr;
        return false;
    }
    return true;
}

void CurlTransferDriver::stop() {
    if (!easy_)
        return;
    CURL* easy = easy_;
    // Cleared first, so that act does nothing from here on. Removing the handle may call the
    // callbacks, hence the timer and notifiers are stopped after it.
    easy_ = nullptr;
    curl_multi_remove_handle(multi_, easy);
    wakeUp_.stop();
    unwatchAll();
}

int CurlTransferDriver::socketCallback(CURL*, curl_socket_t socket, int what, void* driver, void*) {
    static_cast<CurlTransferDriver*>(driver)->watch(socket, what);
    return 0;
}

// libcurl must not be called back from here: a due time of 0 is a wake-up
// on the next turn of the event loop.
int CurlTransferDriver::timerCallback(CURLM*, long timeoutMs, void* driver) {
    QTimer& wakeUp = static_cast<CurlTransferDriver*>(driver)->wakeUp_;
    // A negative time asks for no timer. Longer waits are cut to a day, 86,400,000 ms, which fits
    // an int.
    if (timeoutMs < 0)
        wakeUp.stop();
    else
        wakeUp.start(int(std::min<long>(timeoutMs, 24L * 3600 * 1000)));
    return 0;
}

void CurlTransferDriver::watch(curl_socket_t socket, int what) {
    if (what == CURL_POLL_REMOVE || ended_) {
        unwatch(socket);
        return;
    }
    Watch& watch = watches_[socket];
    // CURL_POLL_INOUT holds both bits, so it turns on both notifiers.
    watchOne(watch.read, socket, QSocketNotifier::Read, what & CURL_POLL_IN);
    watchOne(watch.write, socket, QSocketNotifier::Write, what & CURL_POLL_OUT);
}

void CurlTransferDriver::watchOne(QPointer<QSocketNotifier>& notifier, curl_socket_t socket,
                                  QSocketNotifier::Type type, bool wanted) {
    if (!notifier) {
        if (!wanted)
            return;
        notifier = new QSocketNotifier(socket, type, this);
        const int events = type == QSocketNotifier::Read ? CURL_CSELECT_IN : CURL_CSELECT_OUT;
        connect(notifier, &QSocketNotifier::activated, this,
                [this, socket, events] { act(socket, events); });
    }
    // A direction no longer wanted keeps its notifier, disabled, for the next time libcurl asks.
    notifier->setEnabled(wanted);
}

void CurlTransferDriver::unwatch(curl_socket_t socket) {
    const auto found = watches_.find(socket);
    if (found == watches_.end())
        return;
    retireNotifier(found->second.read);
    retireNotifier(found->second.write);
    watches_.erase(found);
}

void CurlTransferDriver::unwatchAll() {
    while (!watches_.empty())
        unwatch(watches_.begin()->first);
}

void CurlTransferDriver::act(curl_socket_t socket, int events) {
    // A signal that arrives after stop or after the end is dropped.
    if (!easy_ || ended_)
        return;
    if (socket != CURL_SOCKET_TIMEOUT)
        emit activity();
    int running = 0;
    curl_multi_socket_action(multi_, socket, events, &running);
    collectResult();
}

void CurlTransferDriver::collectResult() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE || message->easy_handle != easy_)
            continue;
        const CURLcode result = message->data.result;
        ended_ = true;
        wakeUp_.stop();
        unwatchAll();
        // Comes last, with timer and notifiers already stopped, so a slot may call stop and start
        // another transfer.
        emit finished(result);
        return;
    }
}

} // namespace kelmo
