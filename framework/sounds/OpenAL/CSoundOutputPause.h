#pragma once
// Keeps the open output device paused while no OpenAL source exists, so that its mixer does no work in silence; the
// first source made resumes it before it can play. Any thread, under one lock.

#include <AL/alc.h>

#include <cstddef>

namespace libzarn {

class CSoundOutputPause {
public:
    // The device the sounds manager opened, and whether it may be paused: it needs the library's pause extension,
    // and the library's file writer is never paused (it rewrites its header on every stop and then goes on writing
    // over it). Starts unpaused.
    static void Attach(ALCdevice* pDevice);
    // Before the device closes; a paused device closes as it is.
    static void Detach(ALCdevice* pDevice);
    // Each OpenAL source made and deleted; the first made resumes a paused device.
    static void SourceMade();
    static void SourceDeleted();
    // Pauses the attached device when no source exists; the audio thread's step.
    static void PauseWhenSilent();
    static bool IsPaused();
    static size_t SourceCount();
};

} // namespace libzarn
