/*
 * Renders notes to 16-bit samples and puts a 44-byte WAV header in front of them. Each note runs
 * on its own clock from zero, so its wave and envelope start anew. The samples are collected
 * before any byte is written, because the header states their total size.
 */
#include "platform/sound/tone_wave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace kelmo {
namespace {

constexpr double kAttackSeconds = 0.005;
constexpr double kDecayPerSecond = 6.0;
constexpr double kLoudness = 0.5;

void appendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

std::string toneWave(const std::vector<ToneNote>& notes, int sampleRate) {
    std::vector<std::int16_t> samples;
    for (const ToneNote& note : notes) {
        // A note of 0.3 s at 22050 Hz gives 6615 samples.
        const auto count = static_cast<std::size_t>(std::lround(note.seconds * sampleRate));
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            // This reaches zero at the last sample, so a note ends in silence as it began. A count
            // of zero never enters the loop, so count - 1 cannot wrap.
            const double left = static_cast<double>(count - 1 - i) / sampleRate;
            // Rising and falling edges keep the note from clicking.
            const double edges = std::min({1.0, t / kAttackSeconds, left / kAttackSeconds});
            const double envelope = edges * std::exp(-kDecayPerSecond * t);
            const double wave = std::sin(2 * std::numbers::pi * note.frequency * t) +
                                0.3 * std::sin(4 * std::numbers::pi * note.frequency * t);
            // The two sines add up to 1.3 at the most; dividing by that keeps the peak within half
            // of the 16-bit range.
            samples.push_back(
                static_cast<std::int16_t>(std::lround(kLoudness / 1.3 * envelope * wave * 32767)));
        }
    }
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36.
    appendLittleEndian(bytes, 36 + dataSize, 4);
    bytes += "WAVEfmt ";
    appendLittleEndian(bytes, 16, 4); // format chunk size
    appendLittleEndian(bytes, 1, 2);  // PCM
    appendLittleEndian(bytes, 1, 2);  // mono
    appendLittleEndian(bytes, static_cast<std::uint32_t>(sampleRate), 4);
    appendLittleEndian(bytes, static_cast<std::uint32_t>(sampleRate) * 2, 4); // bytes per second
    appendLittleEndian(bytes, 2, 2);                                          // bytes per frame
    appendLittleEndian(bytes, 16, 2);                                         // bits per sample
    bytes += "data";
    appendLittleEndian(bytes, dataSize, 4);
    for (const std::int16_t sample : samples)
        appendLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
    return bytes;
}

std::string reminderChimeWave() {
    return toneWave({{1046.5, 0.3}, {784.0, 0.45}}); // C6, then G5
}

} // namespace kelmo
