#pragma once
// A sounds manager that plays nothing and records every Playsound call, to put behind the boss in tests of the
// objects that play sounds (CBoss::SetSoundsManager). Answers ascending play ids, or -1 for ids it was told fail.

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "framework/sounds/ISoundsManager.h"

namespace ktvtest {

class CFakeSoundsManager : public libzarn::ISoundsManager {
public:
    struct SPlay {
        std::string assetId;
        bool loop = false;
        long long playAfterId = 0;
        void* playWindow = nullptr;
        float volume = 0.0f;
        libzarn::IStage* stage = nullptr;
    };

    bool IsInitialized() override { return true; }
    void SetMasterVolume(float volume) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fMasterVolume = volume;
    }
    long long Playsound(const TKtvString<char>& assetId, bool loop, long long playAfterId, void* playWindow,
                        float volume, libzarn::IStage* stage) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecPlays.push_back(SPlay{std::string(assetId.c_str()), loop, playAfterId, playWindow, volume, stage});
        if (m_setFailing.count(m_vecPlays.back().assetId))
            return -1;
        return ++m_llLastPlayId;
    }

    // Playsound of this id answers -1 from now on.
    void FailFor(const std::string& assetId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_setFailing.insert(assetId);
    }
    std::vector<SPlay> Plays() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecPlays;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<SPlay> m_vecPlays;
    std::set<std::string> m_setFailing;
    long long m_llLastPlayId = 0;
    float m_fMasterVolume = 1.0f;
};

} // namespace ktvtest
