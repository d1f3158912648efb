#pragma once
// The Qt Multimedia back end of the media player. Its reports come from the
// event loop, never from inside a call, and only for the play they belong
// to: the end of a play that was stopped, closed or replaced by another file
// is dropped.
#include "platform/sound/media_player.h"

#include <QAudioOutput>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QTimer>

namespace kelmo {

class QtMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    explicit QtMediaPlayer(QObject* parent = nullptr);

    void open(const QString& fileName) override;
    void play() override;
    void stop() override;
    void close() override;

private:
    void statusChanged(QMediaPlayer::MediaStatus status);
    void reportEnd();
    void watchPlay();
    void reportFailure(const QString& reason);

    // The output outlives the player that plays into it.
    QAudioOutput output_;
    QMediaPlayer player_;
    // Counts opens, stops and closes; a report carries the count it was made
    // under and is dropped when the count has moved on.
    quint64 generation_ = 0;
    bool failed_ = false;
    bool endReported_ = false; // the play that runs now has told its end
    // Now and then the sound server takes the whole sound and never tells
    // the end of it, and the play stands in "playing" for ever: a play that
    // has run well past the length of its sound counts as ended.
    QTimer watchdog_;
    QElapsedTimer playClock_;
};

} // namespace kelmo
