#pragma once
// Players that make no sound: each records what it was asked, and the test
// says when its play ends or fails. The factory keeps every player it made.
#include "platform/sound/media_player.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace kelmo::test {

class FakeMediaPlayer : public MediaPlayer {
public:
    QStringList calls; // "open FILE", "play", "stop", "close"
    bool playing = false;
    int plays = 0;

    void open(const QString& fileName) override { calls << "open " + fileName; }
    void play() override {
        calls << "play";
        playing = true;
        ++plays;
    }
    void stop() override {
        calls << "stop";
        playing = false;
    }
    void close() override {
        calls << "close";
        playing = false;
    }

    // The play running now reaches its end.
    void endPlay() {
        playing = false;
        emit ended();
    }
    // Ends every play that follows too; answers how many plays ended.
    int endAllPlays() {
        int ended = 0;
        for (; playing && ended < 100000; ++ended)
            endPlay();
        return ended;
    }
    void fail() {
        playing = false;
        emit failed("No decoder for this file");
    }
};

class FakeMediaPlayers {
public:
    MediaPlayerFactory factory() {
        return [this] { return make(); };
    }
    std::unique_ptr<MediaPlayer> make() {
        auto player = std::make_unique<FakeMediaPlayer>();
        made_.push_back(player.get());
        return player;
    }
    // The players made, in order; none until the first play.
    const std::vector<FakeMediaPlayer*>& made() const { return made_; }
    int plays() const {
        int plays = 0;
        for (const FakeMediaPlayer* player : made_)
            plays += player->plays;
        return plays;
    }

private:
    std::vector<FakeMediaPlayer*> made_;
};

} // namespace kelmo::test
