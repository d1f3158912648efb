// Writes the default reminder sound to the file named on the command line.
#include "platform/files/whole_file.h"
#include "platform/sound/tone_wave.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.wav\n", argv[0]);
        return 2;
    }
    try {
        kelmo::writeFileAtomically(argv[1], kelmo::reminderChimeWave());
    } catch (const kelmo::FileError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
