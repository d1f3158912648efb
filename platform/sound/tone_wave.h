#pragma once
// Sounds of our own making: notes rendered as a mono 16-bit PCM WAV file. The
// default reminder sound "reminder.wav" is made this way when the programs
// are built, and the tests make their short sounds the same way.
#include <string>
#include <vector>

namespace kelmo {

struct ToneNote {
    double frequency; // Hz
    double seconds;
};

// The notes one after the other, each with a soft start and a bell-like
// decay, as the bytes of a WAV file.
std::string toneWave(const std::vector<ToneNote>& notes, int sampleRate = 22050);

// The default reminder sound: a two-note chime of about 0.7 s.
std::string reminderChimeWave();

} // namespace kelmo
