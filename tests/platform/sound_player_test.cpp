// The Qt Multimedia player against a real sound server: a PulseAudio null
// sink that the test starts, in the test's own network namespace.
#include "platform/files/whole_file.h"
#include "platform/sound/qt_media_player.h"
#include "platform/sound/tone_wave.h"
#include "tests/support/null_audio_sink.h"
#include "tests/support/wait_until.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

TEST(ToneWave, IsAMono16BitPcmWaveOfTheNotesLength) {
    const std::string wave = toneWave({{880, 0.2}, {440, 0.1}}, 8000);
    ASSERT_EQ(wave.size(), 44u + 2 * 2400);
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    EXPECT_EQ(littleEndian(wave, 4, 4), wave.size() - 8);
    EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(littleEndian(wave, 20, 2), 1u);    // PCM
    EXPECT_EQ(littleEndian(wave, 22, 2), 1u);    // mono
    EXPECT_EQ(littleEndian(wave, 24, 4), 8000u); // samples per second
    EXPECT_EQ(littleEndian(wave, 34, 2), 16u);   // bits per sample
    EXPECT_EQ(wave.substr(36, 4), "data");
    EXPECT_EQ(littleEndian(wave, 40, 4), 4800u);
    // Soft edges: the first and the last sample are silent.
    EXPECT_EQ(littleEndian(wave, 44, 2), 0u);
    EXPECT_EQ(littleEndian(wave, wave.size() - 2, 2), 0u);
}

class QtPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sink_.error().isEmpty()) << sink_.error().toStdString();
        connect();
    }
    QString write(const char* name, const std::string& bytes) {
        const QString path = folder_.filePath(name);
        writeFileAtomically(path.toStdString(), bytes);
        return path;
    }
    void connect() {
        QObject::connect(&player_, &MediaPlayer::ended, [this] { ++ended_; });
        QObject::connect(&player_, &MediaPlayer::failed,
                         [this](const QString& reason) { failures_ << reason; });
    }

    test::NullAudioSink sink_;
    QTemporaryDir folder_;
    QtMediaPlayer player_;
    int ended_ = 0;
    QStringList failures_;
};

// As the reminder sound repeats: each end closes the player, and the next
// play opens the file again.
TEST_F(QtPlayer, PlaysAShortWaveThreeTimesBackToBackIntoTheNullSink) {
    EXPECT_EQ(QMediaDevices::defaultAudioOutput().id(), test::NullAudioSink::kSinkName);
    const QString wave = write("beep.wav", toneWave({{880, 0.2}}));
    int left = 3;
    QObject::connect(&player_, &MediaPlayer::ended, [&] {
        player_.close();
        if (--left > 0) {
            player_.open(wave);
            player_.play();
        }
    });
    QElapsedTimer clock;
    clock.start();
    player_.open(wave);
    player_.play();
    ASSERT_TRUE(test::waitUntil([&] { return ended_ == 3 || !failures_.isEmpty(); }, 20000));
    EXPECT_TRUE(failures_.isEmpty()) << failures_.join("; ").toStdString();
    EXPECT_GE(clock.elapsed(), 600); // three plays of 0.2 s, in real time
    std::printf("Three plays of 0.2 s took %lld ms\n", static_cast<long long>(clock.elapsed()));
    test::runEvents(600);
    EXPECT_EQ(ended_, 3);
}

TEST_F(QtPlayer, AFileItCannotDecodeReportsAFailureAndNoEnd) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"noise.wav", std::string(3000, '\x5a')},
        // No MIDI decoder is installed: every .mid file fails the same way.
        {"tune.mid", std::string("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\0\xff\x2f\0", 26)},
    };
    for (const Case& c : cases) {
        failures_.clear();
        player_.open(write(c.name, c.bytes));
        player_.play();
        EXPECT_TRUE(test::waitUntil([&] { return !failures_.isEmpty(); }, 10000)) << c.name;
        player_.close();
        test::runEvents(300);
        EXPECT_EQ(failures_.size(), 1) << c.name;
        EXPECT_EQ(ended_, 0) << c.name;
    }
}

// A play that is stopped, or replaced by another, reports no end.
TEST_F(QtPlayer, AStoppedPlayEndsWithoutAReport) {
    const QString wave = write("long.wav", toneWave({{660, 1.0}}));
    player_.open(wave);
    player_.play();
    test::runEvents(300);
    player_.stop();
    test::runEvents(1200);
    EXPECT_EQ(ended_, 0);
    EXPECT_TRUE(failures_.isEmpty());
}

} // namespace
} // namespace kelmo
