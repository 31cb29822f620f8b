/*
 * Answers the library's lookup for a HUD service with this object, so code that asks the
 * application factory for one reads the maps and sets the test fills directly. Stats and notes are
 * looked up by alias and subscriptions by table id, while the remaining requests report a fixed
 * result and keep nothing.
 */
#pragma once
// A table HUD service whose mode, subscriptions, statistics, notes and tags the test sets, installed as the
// library's HUD service while it lives.

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/hud/IKtvPokerTableHUDService.h"

namespace ktvpokertest {

class CFakeHUDService : public ktvpokerlib::IKtvPokerTableHUDService {
public:
    // The query captures this, so the object must stay at one address for as long as it is
    // installed.
    CFakeHUDService()
    {
        ::CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // Another interface id is declined and ppService is left as the caller set it.
            if (std::strcmp(pszIID, IKtvPokerTableHUDService::IID) != 0)
                return false;
            *ppService = static_cast<IKtvPokerTableHUDService*>(this);
            return true;
        });
    }
    // Without this the query would outlive the object it points to. An earlier query is not put
    // back.
    ~CFakeHUDService() override { ::CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr); }

    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }

    eHUDUIMode GetHUDUIMode() override { return m_eMode; }
    void SetHUDUIMode(int32_t nMode) override { m_eMode = static_cast<eHUDUIMode>(nMode); }
    bool IsShowHUDIconOnTable() override { return true; }
    bool IsSubscribedToTable(uint64_t uTableId) override { return m_setSubscribed.count(uTableId) > 0; }
    bool SubscribeToTable(uint64_t uTableId, const AliasList&, const TKtvString<char>&) override
    {
        // Aliases are ignored, and subscribing twice to one table leaves a single entry.
        m_setSubscribed.insert(uTableId);
        return true;
    }
    bool SubscribeToMTT(uint64_t, bool) override { return true; }
    bool RequestPlayersInfo(const AliasList&) override { return true; }
    bool GetPlayerStats(uint64_t, const TKtvString<char>& strAlias, bool, SPlayerStats& statsOut) override
    {
        const auto it = m_mapStats.find(strAlias.c_str());
        // For an unknown alias statsOut stays untouched, so callers have to check the result.
        if (it == m_mapStats.end())
            return false;
        statsOut = it->second;
        return true;
    }
    bool GetPlayerNoteAndTag(const TKtvString<char>& strAlias, bool, TKtvString<char>& strNoteOut,
                             int32_t& nTagOut) override
    {
        // Notes are kept apart from stats, so an alias may have either one without the other.
        const auto it = m_mapNotes.find(strAlias.c_str());
        if (it == m_mapNotes.end())
            return false;
        strNoteOut = it->second.first.c_str();
        nTagOut = it->second.second;
        return true;
    }
    bool SetPlayerTag(const TKtvString<char>&, int32_t) override { return true; }
    bool SetPlayerNote(const TKtvString<char>&, const TKtvString<char>&) override { return true; }
    // Gives small tags distinct colours: tag 3 becomes 0xFF000030, and a negative tag gives 0.
    uint32_t GetProfileTagColor(int32_t nTag) override { return nTag >= 0 ? 0xFF000000u | (0x10u * nTag) : 0u; }

    eHUDUIMode m_eMode = HUD_UI_MODE_1;
    std::set<uint64_t> m_setSubscribed;
    std::map<std::string, SPlayerStats> m_mapStats;
    std::map<std::string, std::pair<std::string, int32_t>> m_mapNotes;
};

} // namespace ktvpokertest
