#include "platform/sound/qt_media_player.h"

#include <QTimer>
#include <QUrl>

namespace kelmo {
namespace {

constexpr int kWatchIntervalMs = 500;
// Well over the latency of a sound server under load (an end normally comes
// within 1.5 s of the start of the first play).
constexpr qint64 kEndGraceMs = 4000;

} // namespace

QtMediaPlayer::QtMediaPlayer(QObject* parent) : MediaPlayer(parent) {
    player_.setAudioOutput(&output_);
    watchdog_.setInterval(kWatchIntervalMs);
    connect(&watchdog_, &QTimer::timeout, this, &QtMediaPlayer::watchPlay);
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, &QtMediaPlayer::statusChanged);
    // A play started again at once may find the status still at its last end,
    // so that the status does not change when this play ends too: the stop
    // of the playback tells it then.
    connect(&player_, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                if (state == QMediaPlayer::StoppedState &&
                    player_.mediaStatus() == QMediaPlayer::EndOfMedia)
                    reportEnd();
            });
    connect(&player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) { reportFailure(text); });
}

// Opening the file that is open already keeps its decoder, which takes a
// good second to set up: the plays of a repeated sound follow each other at
// once. A file that failed is opened afresh.
void QtMediaPlayer::open(const QString& fileName) {
    ++generation_;
    const QUrl source = QUrl::fromLocalFile(fileName);
    if (source == player_.source() && !failed_)
        return;
    failed_ = false;
    player_.setSource(source);
}

void QtMediaPlayer::play() {
    endReported_ = false;
    player_.setPosition(0);
    player_.play();
    playClock_.start();
    watchdog_.start();
}

void QtMediaPlayer::stop() {
    ++generation_;
    watchdog_.stop();
    player_.stop();
}

void QtMediaPlayer::close() {
    ++generation_;
    watchdog_.stop();
    player_.stop();
}

// The handlers of the reports may open, play and close this player again,
// which Qt's player does not take from inside its own signals.
void QtMediaPlayer::statusChanged(QMediaPlayer::MediaStatus status) {
    if (status == QMediaPlayer::InvalidMedia) {
        reportFailure(player_.errorString());
        return;
    }
    if (status == QMediaPlayer::EndOfMedia)
        reportEnd();
}

// Until the length is known the play is still loading, and a failure to load
// is told as a failure.
void QtMediaPlayer::watchPlay() {
    if (endReported_ || failed_) {
        watchdog_.stop();
        return;
    }
    const qint64 length = player_.duration();
    if (length <= 0 || playClock_.elapsed() < length + kEndGraceMs)
        return;
    player_.stop();
    reportEnd();
}

void QtMediaPlayer::reportEnd() {
    if (endReported_)
        return;
    endReported_ = true;
    watchdog_.stop();
    const quint64 generation = generation_;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == generation_)
            emit ended();
    });
}

// Qt reports a failure both as an error and as invalid media: it is told once.
void QtMediaPlayer::reportFailure(const QString& reason) {
    if (failed_)
        return;
    failed_ = true;
    const quint64 generation = generation_;
    const QString text = reason.isEmpty() ? QStringLiteral("The sound cannot be played") : reason;
    QTimer::singleShot(0, this, [this, generation, text] {
        if (generation == generation_)
            emit failed(text);
    });
}

std::unique_ptr<MediaPlayer> createQtMediaPlayer() {
    return std::make_unique<QtMediaPlayer>();
}

} // namespace kelmo
