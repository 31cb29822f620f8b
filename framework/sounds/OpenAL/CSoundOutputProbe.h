#pragma once
// Whether this machine offers a sound output OpenAL could open (a sound server's socket or a sound card), and the
// choice of OpenAL's silent output where it offers none, made before the first OpenAL call so nothing is probed.

#include <string>

namespace libzarn {

class CSoundOutputProbe {
public:
    // Where outputs show themselves: the kernel's list of sound cards, the user's runtime folder with the sound
    // servers' sockets, and a sound server named by the environment.
    struct SPlaces {
        std::string strSoundCards = "/proc/asound/cards";
        std::string strRuntimeFolder;
        bool bServerNamed = false;
    };

    // The places of this process: XDG_RUNTIME_DIR, PULSE_SERVER.
    static SPlaces FromEnvironment();
    static bool HasOutput(const SPlaces& places);

    // When the user named no OpenAL driver (ALSOFT_DRIVERS unset or empty) and the machine has no output, selects
    // OpenAL's silent output so that opening the device probes no hardware (and prints nothing). Call it before any
    // thread starts: it changes the environment. Answers whether it chose the silent output.
    static bool ChooseSilentOutputWhereNone();
    // Whether ChooseSilentOutputWhereNone chose the silent output in this process.
    static bool ChoseSilentOutput();
};

} // namespace libzarn
