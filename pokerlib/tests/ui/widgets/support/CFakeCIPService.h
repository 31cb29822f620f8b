/*
 * Lets a test play the casino games service: it writes records with SetGame, the widget reads them
 * through the library's service lookup, and the test reads back which games were launched.
 * Questions about a single game go through GetGameData, so they agree with the stored record. The
 * records and the launches share one mutex, while the flags are atomics outside it. No setter
 * sends a message, so a test has to post the update itself before a widget looks again. The scoped
 * object hands raw pointers to the lookup, so the fakes must outlive it.
 */
#pragma once
// A casino games service with scripted answers: availability, free spins over all games and the record of each
// known game; launches are recorded. Offered (with a promotions service when given) through the library's service
// lookup for its lifetime. Any thread.

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/cip/IKtvPokerCIPService.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"

namespace ktvpokertest {

class CFakeCIPService : public ktvpokerlib::IKtvPokerCIPService {
public:
    using IKtvPokerCIPService::GetShortGamesListByCategoryOrdered;

    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    bool IsAvailable() override { return m_bAvailable.load(); }
    size_t GetActiveGamesCount() override { return 0; }
    bool GetGamesCategoriesList(std::vector<TKtvString<char>>&) override { return false; }
    bool GetShortGamesListByCategoryOrdered(const TKtvString<char>&, std::vector<SGameEntry>&) override
    {
        return false;
    }
    bool GetGamesListByCategoryOrdered(const TKtvString<char>&, std::vector<SGameData>&) override { return false; }
    // For an unknown game this returns false and leaves count as the caller set it. GetGameData
    // takes the lock itself, so it must not be held here: the mutex is not recursive.
    bool GetFreespinsCount(const TKtvString<char>& strGameId, uint32_t& count) override
    {
        SGameData game;
        if (!GetGameData(strGameId, game))
            return false;
        count = game.m_nFreeSpinsCount;
        return true;
    }
    bool IsGameNew(const TKtvString<char>& strGameId) override
    {
        SGameData game;
        return GetGameData(strGameId, game) && game.m_bNew;
    }
    uint32_t GetOverallFreeSpinsCount() override { return m_uFreeSpins.load(); }
    bool GetGameData(const TKtvString<char>& strGameId, SGameData& out) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // find adds no record for an unknown id, as the index operator would. The id is read as a
        // C string and so ends at its first zero byte.
        auto it = m_mapGames.find(strGameId.c_str());
        if (it == m_mapGames.end())
            return false;
        // Copied under the lock, so a later SetGame does not change what the caller holds.
        out = it->second;
        return true;
    }
    bool LaunchGame(const TKtvString<char>& strGameId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Recorded before availability is looked at, and for unknown ids too. The list therefore
        // shows each call that was made, and the return value tells whether it was accepted.
        m_vecLaunched.emplace_back(strGameId.c_str());
        return m_bAvailable.load();
    }
    void SetGame(const std::string& strId, bool bNew, uint32_t uFreeSpins)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Creates the record or reuses the one with this id. A second call for the same game
        // replaces these three fields and leaves the others as they were.
        SGameData& game = m_mapGames[strId];
        game.m_strGameId = strId.c_str();
        game.m_bNew = bNew;
        game.m_nFreeSpinsCount = uFreeSpins;
    }
    std::vector<std::string> Launched()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecLaunched;
    }

    std::atomic<bool> m_bAvailable{true};
    // Set apart from the records: SetGame with 3 free spins leaves this total at 0 until a test
    // stores a value of its own.
    std::atomic<uint32_t> m_uFreeSpins{0};

private:
    std::mutex m_mutex;
    std::map<std::string, SGameData> m_mapGames;
    std::vector<std::string> m_vecLaunched;
};

// A promotions service whose only answer is the attention flag.
class CFakeAttentionPromotionsService : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
    bool HasActiveUserAttention() override { return m_bAttention.load(); }
    std::atomic<bool> m_bAttention{false};
};

// Offers the services to the library's lookups while it lives; either may be null (not offered).
class CScopedWidgetServices {
public:
    CScopedWidgetServices(CFakeCIPService* pCIP, CFakeAttentionPromotionsService* pPromotions)
    {
        // The pointers are captured by value, so the lookup does not depend on this object's own
        // address, but the services behind them must still exist whenever it is called.
        CKtvPokerLibApplicationFactory::SetServiceQuery([pCIP, pPromotions](const char* pszIID, void** ppService) {
            // The cast to the interface comes before the pointer is stored as void*, because the
            // caller turns it back into that interface and no adjustment is possible after that.
            if (pCIP && std::strcmp(pszIID, ktvpokerlib::IKtvPokerCIPService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerCIPService*>(pCIP);
                return true;
            }
            if (pPromotions && std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(pPromotions);
                return true;
            }
            return false;
        });
    }
    // Clears the query and does not restore an earlier one, so when scopes are nested the outer
    // one offers nothing after the inner one has ended.
    ~CScopedWidgetServices() { CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr); }
    // A copy would clear the query at its own end while the original still counts on it.
    CScopedWidgetServices(const CScopedWidgetServices&) = delete;
    CScopedWidgetServices& operator=(const CScopedWidgetServices&) = delete;
};

} // namespace ktvpokertest
