#pragma once
// A sounds manager that plays nothing and records every Playsound call, to put behind the boss in tests of the
// objects that play sounds (CBoss::SetSoundsManager). Answers ascending play ids, or -1 for ids it was told fail;
// also records stops, volume changes and the master volume.

#include <mutex>
#include <set>
#include <string>
#include <utility>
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

    bool StopSound(long long playId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecStops.push_back(playId);
        return true;
    }
    bool SetPlayingVolume(long long playId, float volume) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecVolumes.emplace_back(playId, volume);
        return true;
    }
    std::vector<long long> Stops() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecStops;
    }
    std::vector<std::pair<long long, float>> Volumes() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecVolumes;
    }
    float MasterVolume() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_fMasterVolume;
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
    std::vector<long long> m_vecStops;
    std::vector<std::pair<long long, float>> m_vecVolumes;
    long long m_llLastPlayId = 0;
    float m_fMasterVolume = 1.0f;
};

} // namespace ktvtest
