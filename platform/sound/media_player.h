#pragma once
// A player of sound files (.wav, .mp3 and whatever else the back end
// decodes): it opens a file, plays it without blocking and tells when a play
// has reached the end of the sound. The programs make their players through a
// factory, so that tests can put in players that make no sound.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace kelmo {

class MediaPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens the sound file; one that cannot be read or decoded reports
    // failed() when it is opened or played.
    virtual void open(const QString& fileName) = 0;
    // Plays the opened sound from its start and returns at once; ended()
    // follows when the play has reached the end of the sound.
    virtual void play() = 0;
    // Ends the play at once; no ended() follows it.
    virtual void stop() = 0;
    // Ends the use of the file; a play still running ends without ended().
    virtual void close() = 0;

signals:
    // The play has reached the end of the sound.
    void ended();
    // The sound cannot be opened or played; no ended() follows.
    void failed(const QString& reason);
};

using MediaPlayerFactory = std::function<std::unique_ptr<MediaPlayer>()>;

// A player on Qt Multimedia that plays into the system's default audio output.
std::unique_ptr<MediaPlayer> createQtMediaPlayer();

} // namespace kelmo
