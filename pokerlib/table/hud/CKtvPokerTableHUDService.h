#pragma once
// CKtvPokerTableHUDService: while started (the HUD address known), asks the HUD server for statistics and notes,
// keeps its answers for open tables in memory, announces changes and keeps the display mode in the user settings.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/table/hud/IKtvPokerTableHUDService.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class IEvent;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerTablesManager;

class CKtvPokerTableHUDService : public IKtvPokerTableHUDService {
public:
    // Framework messages the service listens to.
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;

    struct SPlayerNote {
        TKtvString<char> strNote;
        int32_t nTag = 0;
    };

    using PlayersStats = std::map<TKtvString<char>, SPlayerStats>;

    CKtvPokerTableHUDService();
    ~CKtvPokerTableHUDService() override;
    CKtvPokerTableHUDService(const CKtvPokerTableHUDService&) = delete;
    CKtvPokerTableHUDService& operator=(const CKtvPokerTableHUDService&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override;
    bool StopService() override;

    eHUDUIMode GetHUDUIMode() override;
    void SetHUDUIMode(int32_t nMode) override;
    bool IsShowHUDIconOnTable() override;
    bool IsSubscribedToTable(uint64_t uTableId) override;
    bool SubscribeToTable(uint64_t uTableId, const AliasList& vecAliases,
                          const TKtvString<char>& strGameType) override;
    // An unsubscription drops the count by one; "unsubscribeFromMttLobby" goes out when it reaches 0.
    bool SubscribeToMTT(uint64_t uTournamentId, bool bUnsubscribe) override;
    bool RequestPlayersInfo(const AliasList& vecAliases) override;
    bool GetPlayerStats(uint64_t uTableId, const TKtvString<char>& strAlias, bool bLevel2,
                        SPlayerStats& statsOut) override;
    bool GetPlayerNoteAndTag(const TKtvString<char>& strAlias, bool bRequest, TKtvString<char>& strNoteOut,
                             int32_t& nTagOut) override;
    bool SetPlayerTag(const TKtvString<char>& strAlias, int32_t nTag) override;
    bool SetPlayerNote(const TKtvString<char>& strAlias, const TKtvString<char>& strNote) override;
    uint32_t GetProfileTagColor(int32_t nTag) override;

    // The 108996 record: 0 when the HUD stored something from it, -1 to pass it on.
    virtual int32_t OnMessageXmppMessageHandler(const CKtvVariant& record);
    virtual int32_t HandleHudStatsUpdateServerMessage(const CKtvVariant& payLoad);
    virtual int32_t HandleGetLevel2StatsServerMessage(const CKtvVariant& payLoad);
    virtual int32_t HandleGetNotesServerMessage(const CKtvVariant& payLoad);
    virtual int32_t HandleSetNoteServerResponse(const CKtvVariant& payLoad);
    virtual int32_t HandleSubscribeToMttLobby(const CKtvVariant& payLoad);
    // Level 1 from the entry ("hands" and "profileTag" only when present, each ratio -1.0 when it has no number);
    // level 2 the same way with bLevel2, otherwise left as it was.
    virtual void FillPlayerStatsData(const CKtvVariant& entry, bool bLevel2, SPlayerStats& stats);
    // Asks again for the updates of every table with statistics.
    virtual void OnAppResumeEventHandler(libzarn::IEvent* pEvent);

    bool IsInitialized();
    bool IsStarted();
    // The bare JID the server messages must come from; empty while stopped.
    TKtvString<char> GetHUDAddress();
    // The tables with statistics, in id order.
    std::vector<uint64_t> GetTablesWithStats();
    // How often the tournament is subscribed; 0 when it is not.
    uint32_t GetMTTSubscriptionCount(uint64_t uTournamentId);
    size_t GetNotesCount();

private:
    // The part of a JID before its resource.
    static TKtvString<char> BareJID(const TKtvString<char>& strJID);
    // Stores the entries of a notes list (or a single entry) under the lock and announces their aliases.
    void StoreNotes(const CKtvVariant* pEntries, const CKtvVariant* pSingle);
    int32_t StoreStats(uint64_t uTableId, const CKtvVariant& entries, bool bLevel2);
    int32_t HandleLeave(const CKtvVariant& payLoad);
    // Whether the tables manager (when there is one) has the table open.
    bool IsTableOpen(uint64_t uTableId);
    // The tables manager, looked up on first use outside the service lock.
    IKtvPokerTablesManager* TablesManager();
    void OnSettingsUpdated(const CKtvVariant& changes);
    void OnSetModeRequest(const CKtvVariant& data);

    TKtvString<char> m_strHUDAddress;
    std::atomic<IKtvPokerTablesManager*> m_pTablesManager{nullptr};
    std::vector<uint32_t> m_vecTagColors;
    std::map<uint64_t, PlayersStats> m_mapTableStats;
    std::map<TKtvString<char>, SPlayerNote> m_mapNotes;
    std::map<uint64_t, uint32_t> m_mapMTTSubscriptions;
    // Guards the fields above and the flag.
    std::recursive_mutex m_mutex;
    bool m_bInitialized = false;
    std::shared_ptr<libzarn::CEventListener> m_spAppResumeListener;
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
