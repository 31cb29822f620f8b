#pragma once
// A poker sounds manager that plays nothing and counts the click, chips-move and notification sounds asked of it,
// and records the poker sounds played (answering -1, or handles from a number the test sets) and stopped; offered
// to the library's service lookup for the lifetime of a CScopedPokerSounds.

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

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
    int64_t PlayPokerSound(const TKtvString<char>& strSoundId, libzarn::IStage*, bool, int64_t, float, bool) override
    {
        std::lock_guard<std::mutex> lock(m_mutexSounds);
        m_vecPlayed.emplace_back(strSoundId.c_str());
        return m_llNextHandle < 0 ? -1 : m_llNextHandle++;
    }
    void StopPokerSound(int64_t llPlayId) override
    {
        std::lock_guard<std::mutex> lock(m_mutexSounds);
        m_vecStopped.push_back(llPlayId);
    }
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
    // The ids of the poker sounds played and the handles stopped, in order.
    std::vector<std::string> Played()
    {
        std::lock_guard<std::mutex> lock(m_mutexSounds);
        return m_vecPlayed;
    }
    std::vector<int64_t> Stopped()
    {
        std::lock_guard<std::mutex> lock(m_mutexSounds);
        return m_vecStopped;
    }
    // From a number of 0 or more, each poker sound played gets the next handle.
    void AnswerHandlesFrom(int64_t llFirst)
    {
        std::lock_guard<std::mutex> lock(m_mutexSounds);
        m_llNextHandle = llFirst;
    }

private:
    std::atomic<int> m_nClicks{0};
    std::atomic<int> m_nChipsMoves{0};
    std::atomic<int> m_nNotifications{0};
    std::atomic<libzarn::IStage*> m_pLastNotificationStage{nullptr};
    std::mutex m_mutexSounds;
    std::vector<std::string> m_vecPlayed;
    std::vector<int64_t> m_vecStopped;
    int64_t m_llNextHandle = -1;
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
