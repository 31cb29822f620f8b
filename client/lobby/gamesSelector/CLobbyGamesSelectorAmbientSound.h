#pragma once
// A looping lobby sound of a games-selector page: it plays exactly while a handle (0 or more) is held; a start while
// one is held starts nothing, and a stop ends whatever handle is held. Without a sounds manager nothing plays.

#include <cstdint>
#include <functional>

namespace libzarn {
class IStage;
}

namespace ktvpokerlib {
class IKtvPokerSoundsManager;
}

class CLobbyGamesSelectorAmbientSound {
public:
    static constexpr int64_t NO_HANDLE = -1;
    // Starts the loop on the manager for the stage and gives its handle (below 0 when it does not play).
    using Starter = std::function<int64_t(ktvpokerlib::IKtvPokerSoundsManager& manager, libzarn::IStage* pStage)>;

    CLobbyGamesSelectorAmbientSound(ktvpokerlib::IKtvPokerSoundsManager* pManager, Starter fnStart);

    // True when a loop was started now.
    bool Start(libzarn::IStage* pStage);
    // Stops the held loop, if any.
    void Stop();
    // Moves the held loop to the stage.
    void MoveToStage(libzarn::IStage* pStage);

    bool IsPlaying() const { return m_llHandle >= 0; }
    int64_t GetHandle() const { return m_llHandle; }
    bool HasManager() const { return m_pManager != nullptr; }

private:
    ktvpokerlib::IKtvPokerSoundsManager* m_pManager;
    Starter m_fnStart;
    int64_t m_llHandle = NO_HANDLE;
};
