#pragma once
// A poker sounds manager that plays nothing and counts the click, chips-move and notification sounds asked of it;
// offered to the library's service lookup for the lifetime of a CScopedPokerSounds.

#include <atomic>
#include <cstring>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"

namespace ktvpokertest {

class CFakePokerSoundsManager : public ktvpokerlib::IKtvPokerSoundsManager {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    int64_t PlayPokerSound(const TKtvString<char>&, libzarn::IStage*, bool, int64_t, float, bool) override { return -1; }
    void StopPokerSound(int64_t) override {}
    void SetPokerSoundPlayVolume(int64_t, float) override {}
    void SetPokerSoundLooping(int64_t, bool) override {}
    void SetPokerSoundPlayingStage(int64_t, libzarn::IStage*) override {}
    int64_t PlayZenTrixFeatureSound(const TKtvString<char>&, libzarn::IStage*, bool, int64_t, float, bool) override
    {
        return -1;
    }
    int64_t PlayTableActionSoundByID(const TKtvString<char>&, ktvpokerlib::ePokerGameVariant, libzarn::IStage*) override
    {
        return -1;
    }
    int64_t PlayNotificationsSound(libzarn::IStage* pStage) override
    {
        m_pLastNotificationStage = pStage;
        return ++m_nNotifications;
    }
    int64_t PlayCardsMoveSound(libzarn::IStage*) override { return -1; }
    int64_t PlayChipsMoveSound(libzarn::IStage*) override { return ++m_nChipsMoves; }
    int64_t PlayClickSound() override { return ++m_nClicks; }
    int64_t PlayAlertSound() override { return -1; }
    int64_t PlayTurnToActSound() override { return -1; }
    int64_t PlayRegisteredFeatureSound(const TKtvString<char>&, const TKtvString<char>&, libzarn::IStage*, bool,
                                       int64_t, float, bool) override
    {
        return -1;
    }
    void ReadSoundsSettings(const CKtvVariant*) override {}
    void ReadLocalSoundsSettings(const CKtvVariant*) override {}
    int64_t PlayShortSoundInVisibleStage(const TKtvString<char>&, libzarn::IStage*) override { return -1; }

    int Clicks() const { return m_nClicks; }
    int ChipsMoves() const { return m_nChipsMoves; }
    int Notifications() const { return m_nNotifications; }
    libzarn::IStage* LastNotificationStage() const { return m_pLastNotificationStage; }

private:
    std::atomic<int> m_nClicks{0};
    std::atomic<int> m_nChipsMoves{0};
    std::atomic<int> m_nNotifications{0};
    std::atomic<libzarn::IStage*> m_pLastNotificationStage{nullptr};
};

// Answers the sounds manager's interface id with the fake while it lives; every other lookup fails.
class CScopedPokerSounds {
public:
    explicit CScopedPokerSounds(CFakePokerSoundsManager& sounds)
    {
        CKtvPokerLibApplicationFactory::SetServiceQuery([&sounds](const char* iid, void** service) {
            if (std::strcmp(iid, ktvpokerlib::IKtvPokerSoundsManager::IID) != 0)
                return false;
            *service = static_cast<ktvpokerlib::IKtvPokerSoundsManager*>(&sounds);
            return true;
        });
    }
    ~CScopedPokerSounds() { CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr); }
    CScopedPokerSounds(const CScopedPokerSounds&) = delete;
    CScopedPokerSounds& operator=(const CScopedPokerSounds&) = delete;
};

} // namespace ktvpokertest
