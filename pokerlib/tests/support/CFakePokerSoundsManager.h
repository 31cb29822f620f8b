/*
 * Gives code that plays sounds a manager whose calls end up in lists and counters. Poker sounds
 * and feature sounds take handles from two separate sequences, both answering -1 until the test
 * starts them, while stops of either kind land in one list. PlayingHandles works out from the
 * feature records and the stops which feature sounds still run. The lists share one mutex and are
 * returned as copies; the counters are atomics. CScopedPokerSounds connects a manager to the
 * library's service lookup, so the manager has to be created before it and destroyed after it.
 */
#pragma once
// A poker sounds manager that plays nothing and counts the click, chips-move and notification sounds asked of it,
// and records the poker and feature sounds played, the stops and the stage moves (each answered -1 unless the test
// hands out handles); offered to the library's service lookup for the lifetime of a CScopedPokerSounds.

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
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecPlayed.emplace_back(strSoundId.c_str());
        // The sign of the next handle is the switch: while it is negative the answer is -1 and the
        // field stays put; after AnswerHandlesFrom(5) successive sounds get 5, 6 and 7.
        return m_llNextPokerHandle < 0 ? -1 : m_llNextPokerHandle++;
    }
    // One feature sound asked for, with the handle it got.
    struct SFeatureSound {
        // The two methods that build this record fill it by position, so the order of the fields
        // must match their braces. llHandle stays last because it is left out there and set later
        // in RecordFeatureSound.
        std::string strFeature;
        std::string strSoundId;
        libzarn::IStage* pStage = nullptr;
        bool bLoop = false;
        int64_t llPlayAfterId = 0;
        float fVolume = 0.0f;
        bool bWithoutWindow = false;
        int64_t llHandle = -1;
    };
    // One request to play a sound in another stage; the handle is kept as given, without a check
    // that it was handed out.
    struct SStageMove {
        int64_t llHandle = -1;
        libzarn::IStage* pStage = nullptr;
    };

    void StopPokerSound(int64_t llPlayId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Handles of poker and feature sounds are mixed here with nothing to tell them apart, so a
        // test that hands out both kinds should start them well apart, for example at 100 and
        // 1000.
        m_vecStops.push_back(llPlayId);
    }
    void SetPokerSoundPlayVolume(int64_t, float) override {}
    void SetPokerSoundLooping(int64_t, bool) override {}
    void SetPokerSoundPlayingStage(int64_t llPlayId, libzarn::IStage* pStage) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecStageMoves.push_back({llPlayId, pStage});
    }
    int64_t PlayZenTrixFeatureSound(const TKtvString<char>& strSoundId, libzarn::IStage* pStage, bool bLoop,
                                    int64_t llPlayAfterId, float fVolume, bool bWithoutWindow) override
    {
        // Shares its record type and handle sequence with PlayRegisteredFeatureSound, so
        // FeatureSounds shows both kinds in the order they were asked for.
        return RecordFeatureSound({"", strSoundId.c_str(), pStage, bLoop, llPlayAfterId, fVolume, bWithoutWindow});
    }
    int64_t PlayTableActionSoundByID(const TKtvString<char>&, ktvpokerlib::ePokerGameVariant, libzarn::IStage*) override
    {
        return -1;
    }
    int64_t PlayNotificationsSound(libzarn::IStage* pStage) override
    {
        // The stage is stored before the count goes up, so a thread that has seen the new count
        // does not read the stage from before this call.
        m_pLastNotificationStage = pStage;
        return ++m_nNotifications;
    }
    int64_t PlayCardsMoveSound(libzarn::IStage*) override { return -1; }
    // The count doubles as the handle: the first sound answers 1, the second 2. These numbers do
    // not enter PlayingHandles.
    int64_t PlayChipsMoveSound(libzarn::IStage*) override { return ++m_nChipsMoves; }
    int64_t PlayClickSound() override { return ++m_nClicks; }
    int64_t PlayAlertSound() override { return -1; }
    int64_t PlayTurnToActSound() override { return -1; }
    int64_t PlayRegisteredFeatureSound(const TKtvString<char>& strFeature, const TKtvString<char>& strSoundId,
                                       libzarn::IStage* pStage, bool bLoop, int64_t llPlayAfterId, float fVolume,
                                       bool bWithoutWindow) override
    {
        return RecordFeatureSound(
            {strFeature.c_str(), strSoundId.c_str(), pStage, bLoop, llPlayAfterId, fVolume, bWithoutWindow});
    }
    void ReadSoundsSettings(const CKtvVariant*) override {}
    void ReadLocalSoundsSettings(const CKtvVariant*) override {}
    int64_t PlayShortSoundInVisibleStage(const TKtvString<char>&, libzarn::IStage*) override { return -1; }

    // The ids of the poker sounds played and the handles stopped, in order.
    std::vector<std::string> Played() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecPlayed;
    }
    // Same list as Stops, under a name that pairs with Played. The lock is left to Stops, since
    // one thread cannot lock this mutex twice.
    std::vector<int64_t> Stopped() const { return Stops(); }
    // From a number of 0 or more, each poker sound played gets the next handle.
    void AnswerHandlesFrom(int64_t llFirst)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_llNextPokerHandle = llFirst;
    }
    // From now on feature sounds get the handles first, first + 1, ...
    void HandOutFeatureHandlesFrom(int64_t llFirst)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bHandOut = true;
        m_llNextHandle = llFirst;
    }
    std::vector<SFeatureSound> FeatureSounds() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecFeatureSounds;
    }
    std::vector<int64_t> Stops() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecStops;
    }
    std::vector<SStageMove> StageMoves() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecStageMoves;
    }
    // The handles handed out and not stopped since.
    std::vector<int64_t> PlayingHandles() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Works by counting: a handle is playing while it was handed out more often than it was
        // stopped. With 10, 11 and 12 handed out and 11 stopped, the starts and stops are 1 and 0,
        // 1 and 1, 1 and 0, which leaves 10 and 12. Stops of other handles match no record and
        // change nothing.
        std::vector<int64_t> vecPlaying;
        for (const SFeatureSound& sound : m_vecFeatureSounds) {
            // Sounds asked for before handles were handed out carry -1, which names no single
            // sound, so they are not listed as playing.
            if (sound.llHandle < 0)
                continue;
            size_t nStarts = 0;
            size_t nStops = 0;
            for (const SFeatureSound& other : m_vecFeatureSounds)
                nStarts += other.llHandle == sound.llHandle ? 1 : 0;
            for (int64_t llStop : m_vecStops)
                nStops += llStop == sound.llHandle ? 1 : 0;
            if (nStarts > nStops)
                vecPlaying.push_back(sound.llHandle);
        }
        return vecPlaying;
    }

    int Clicks() const { return m_nClicks; }
    int ChipsMoves() const { return m_nChipsMoves; }
    int Notifications() const { return m_nNotifications; }
    libzarn::IStage* LastNotificationStage() const { return m_pLastNotificationStage; }

private:
    int64_t RecordFeatureSound(SFeatureSound sound)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Handle and record are made under one lock, so the records stay in the order of their
        // handles even when several threads ask at once.
        sound.llHandle = m_bHandOut ? m_llNextHandle++ : -1;
        m_vecFeatureSounds.push_back(sound);
        return sound.llHandle;
    }

    mutable std::mutex m_mutex;
    bool m_bHandOut = false;
    int64_t m_llNextHandle = 0;
    std::vector<SFeatureSound> m_vecFeatureSounds;
    std::vector<int64_t> m_vecStops;
    std::vector<SStageMove> m_vecStageMoves;
    std::vector<std::string> m_vecPlayed;
    int64_t m_llNextPokerHandle = -1;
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
        // The lambda keeps a reference, not a copy, so the manager must outlive this object. The
        // cast to the interface comes before the pointer becomes void*, because the receiver reads
        // it back as that interface. For other ids the output pointer is left as it was.
        CKtvPokerLibApplicationFactory::SetServiceQuery([&sounds](const char* iid, void** service) {
            if (std::strcmp(iid, ktvpokerlib::IKtvPokerSoundsManager::IID) != 0)
                return false;
            *service = static_cast<ktvpokerlib::IKtvPokerSoundsManager*>(&sounds);
            return true;
        });
    }
    // Clears the query instead of putting back an earlier one, so keep one such object alive at a
    // time.
    ~CScopedPokerSounds() { CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr); }
    CScopedPokerSounds(const CScopedPokerSounds&) = delete;
    CScopedPokerSounds& operator=(const CScopedPokerSounds&) = delete;
};

} // namespace ktvpokertest
