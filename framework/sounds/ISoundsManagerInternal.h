#pragma once
// The lifecycle of the sounds manager, reached by a dynamic cast from ISoundsManager; only the main thread
// calls the lifecycle (boss initialisation and shut-down, application background and foreground notifications).

#include <memory>

namespace libzarn {

class ISound;

class ISoundsManagerInternal {
public:
    virtual ~ISoundsManagerInternal() = default;

    // Opens the default audio device and a context on it, then resumes; without either nothing runs.
    virtual void Start() = 0;
    // Suspends with join, destroys the context and closes the device.
    virtual void Stop() = 0;
    // Tells the audio thread to end, waits for it when bJoin is set, and suspends the context.
    virtual void Suspend(bool bJoin) = 0;
    // Makes the context current and starts a fresh audio thread; does nothing without a context.
    virtual void Resume() = 0;
    // A new, unconnected sound source (any thread).
    virtual std::shared_ptr<ISound> CreateSoundSource() = 0;
};

} // namespace libzarn
