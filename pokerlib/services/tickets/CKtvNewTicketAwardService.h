#pragma once
// CKtvNewTicketAwardService: matches the player's active tickets against configured award records and announces,
// per record, the best ticket newer than the record's seen mark; the marks live in the user settings. Runs on the
// root window's message thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "pokerlib/services/tickets/IKtvNewTicketAwardService.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvCommonDBUserSettingsTable;
class IKtvPokerDBCashGamesTicketsTable;
class IKtvPokerDBTournamentTicketsTable;
class CCashGameTicketDBTableRecord;

class CKtvNewTicketAwardService : public IKtvNewTicketAwardService {
public:
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
    static constexpr int ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED = 109217;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED = 108699;
    // Broadcast once per login when the start-up checks of both kinds are done; empty payload.
    static constexpr int ZRM_KTVPOKERLIB_NEW_TICKET_AWARD = 110304;
    // The lobby's new-ticket gift scene: {"ticketId", "newTicketsCount"}.
    static constexpr int ZRM_KTVPOKERLIB_NEW_TICKET_GIFT_SCENE_SHOW = 110305;
    static const TKtvString<char> KEY_SETTINGS_STORAGE;

    struct __STicketFilterRecordBase__ {
        bool m_bCheckOnceOnStart = false;
        std::vector<TKtvString<char>> m_vecPromoCodes;
        TKtvString<char> m_strNameStartsWith;
        TKtvString<char> m_strNameConsists;
        TKtvString<char> m_strNameStartsWithNoCase;
        TKtvString<char> m_strNameConsistsNoCase;
        uint64_t m_uTimeCreatedFrom = 0;
        uint64_t m_uTimeCreatedUpTo = 0;
        std::vector<std::shared_ptr<CKtvVariant>> m_vecBroadcastMessages;
        std::vector<std::shared_ptr<CKtvVariant>> m_vecCompletionMsgIds;
    };
    struct __SCashGameTicketFilterRecord__ : __STicketFilterRecordBase__ {
        int32_t m_nCurrentTurnOver = -1;
        TKtvString<char> m_strGameType;
        TKtvString<char> m_strGameVariant;
    };
    struct __STournamentsTicketFilterRecord__ : __STicketFilterRecordBase__ {
        std::vector<std::shared_ptr<CKtvVariant>> m_vecInclusiveTags;
        std::vector<std::shared_ptr<CKtvVariant>> m_vecExclusiveTags;
    };
    struct STempTicketDataForSort {
        int64_t m_llTicketId = 0;
        int64_t m_llPrimaryKey = 0;
        uint64_t m_uExpiry = 0;
    };

    CKtvNewTicketAwardService() = default;
    ~CKtvNewTicketAwardService() override = default;
    CKtvNewTicketAwardService(const CKtvNewTicketAwardService&) = delete;
    CKtvNewTicketAwardService& operator=(const CKtvNewTicketAwardService&) = delete;

    // Always -1.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // False without the "newTicketAwardService" entry.
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override;
    // Stores the seen marks and forgets the records and the announcements waiting for their completion.
    bool StopService() override;
    void OnCashGamesTicketsUpdateMessageHandler() override;
    void OnTournamentsGamesTicketsUpdateMessageHandler() override;
    void HandleCashGamesTicketsUpdate(bool bFirstCheck) override;
    void HandleTournamentsTicketsUpdate(bool bFirstCheck) override;

    bool IsStarted() const { return m_bStarted; }
    const std::map<int32_t, __SCashGameTicketFilterRecord__>& GetCashRecords() const { return m_mapCashRecords; }
    const std::map<int32_t, __STournamentsTicketFilterRecord__>& GetTournamentsRecords() const
    {
        return m_mapTournamentsRecords;
    }
    const CKtvVariant& GetSeenMarks() const { return m_varSeenMarks; }

    // Whether a cash ticket passes a record's filter (the seen mark aside).
    static bool CashTicketPasses(const __SCashGameTicketFilterRecord__& record, const CCashGameTicketDBTableRecord& ticket);
    // The name, time and id tests both kinds share.
    static bool CommonFilterPasses(const __STicketFilterRecordBase__& record, const TKtvString<char>& strName,
                                   uint64_t uCreated, uint32_t uId);

protected:
    virtual void Broadcast(int nId, const CKtvVariant& payload);
    virtual bool RequestCashGamesTickets();
    virtual bool RequestTournamentsTickets();

private:
    void BuildCashRecords();
    void BuildTournamentsRecords();
    static void ReadCommonFilter(__STicketFilterRecordBase__& record, const CKtvVariant* pFilter,
                                 const CKtvVariant* pOverrideFilter);
    bool IsDisabled(const std::vector<std::shared_ptr<CKtvVariant>>* pDisabled, int32_t nId) const;
    const CKtvVariant* FindOverride(int32_t nId) const;
    uint64_t SeenMark(int32_t nRecordId) const;
    void StoreMark(int32_t nRecordId, uint64_t uMark);
    void LoadSeenMarks();
    // Sorts the matches, announces the best one unless a completion is pending and stores the mark when no
    // completion is awaited.
    void Announce(int32_t nRecordId, const __STicketFilterRecordBase__& record,
                  std::vector<STempTicketDataForSort>& vecMatches, uint64_t uMark, bool bWithCount);
    void CloseStartupCheck(bool& bThisPending, bool bOtherPending);
    void Complete(int nId);

    bool m_bStarted = false;
    bool m_bRequestCashGamesTickets = true;
    bool m_bRequestTournamentsTickets = true;
    bool m_bCashFirstCheckPending = true;
    bool m_bTournamentsFirstCheckPending = true;
    bool m_bSettingsSynced = false;
    bool m_bCashUpdateReceived = false;
    bool m_bTournamentsUpdateReceived = false;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecCashGamesDefs;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecTournamentsDefs;
    CKtvVariant m_varSeenMarks{CKtvVariant::VariantMap{}};
    const std::vector<std::shared_ptr<CKtvVariant>>* m_pDisabledCashRecords = nullptr;
    const std::vector<std::shared_ptr<CKtvVariant>>* m_pDisabledTournamentsRecords = nullptr;
    const CKtvVariant* m_pRecordOverrides = nullptr;
    std::map<int32_t, __SCashGameTicketFilterRecord__> m_mapCashRecords;
    std::map<int32_t, __STournamentsTicketFilterRecord__> m_mapTournamentsRecords;
    std::map<int32_t, std::pair<int32_t, uint64_t>> m_mapPendingCompletions;
    IKtvCommonDBUserSettingsTable* m_pUserSettingsTable = nullptr;
    IKtvPokerDBTournamentTicketsTable* m_pTournamentTicketsTable = nullptr;
    IKtvPokerDBCashGamesTicketsTable* m_pCashGamesTicketsTable = nullptr;
};

} // namespace ktvpokerlib
