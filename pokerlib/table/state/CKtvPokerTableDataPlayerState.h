#pragma once
// What the client knows of one seat: who sits there, status, money, cards, hand strength and all-in equity by
// street, and the actions of this hand and the last, page by street. Updated by the table state on the table's
// thread; every field is guarded by one recursive mutex, so the seat may be read from other threads too.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/events/CEventDispatcher.h"
#include "pokerlib/table/state/CKtvPokerTableCommonData.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/table/state/PokerTableStateTypes.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

// The values of one seat's record but its place, its lock and its action pages: what a copy of the record carries
// whole.
struct SKtvPokerSeatValues {
    using Str = TKtvString<char>;
    using TagPtr = std::shared_ptr<CKtvPokerTableTagData>;
    using EquityEntry = std::pair<float, int32_t>;

    int32_t m_nServerSeat = 0;
    int32_t m_nActiveGameType = POKER_GAME_TYPE_UNKNOWN;
    Str m_strScreenName;
    int32_t m_nStatus = POKER_TABLE_PLAYER_STATUS_NO_PLAYER;
    int64_t m_nBalance = 0;
    int64_t m_nMot = 0;
    std::vector<Str> m_vecReceivedCards;
    std::vector<Str> m_vecHandCards;
    std::vector<Str> m_vecPreviousHandCards;
    std::vector<int64_t> m_vecPotContributions;
    std::vector<int64_t> m_vecPotWinnings;
    Str m_strLastMessageKind;
    Str m_strHandStrength;
    std::map<int32_t, Str> m_mapHandStrength;
    Str m_strShowdownHandStrength;
    Str m_strWinningHandCards;
    int32_t m_nAvatarId = 0;
    bool m_bDealer = false;
    bool m_bChanged = false;
    bool m_bHero = false;
    bool m_bTournamentSeat = false;
    std::map<int32_t, EquityEntry> m_mapEquity;
    TagPtr m_spCurrentRecord;
};

class CKtvPokerTableDataPlayerState : public libzarn::CEventDispatcher, private SKtvPokerSeatValues {
public:
    using Str = TKtvString<char>;
    using TagPtr = std::shared_ptr<CKtvPokerTableTagData>;
    using ActionPage = std::vector<TagPtr>;
    using ActionPages = std::vector<ActionPage>;
    // Equity in percent and its colour code.
    using EquityEntry = std::pair<float, int32_t>;

    static constexpr const char* CARD_NONE = "none";
    static constexpr const char* CARD_UNKNOWN = "unknown";
    static constexpr const char* EVENT_PLAYER_CHANGED = "event_player_change";
    static constexpr int32_t EQUITY_COLOR_WINNING = 1;
    static constexpr int32_t EQUITY_COLOR_LOSING = 2;

    explicit CKtvPokerTableDataPlayerState(int32_t nClientSeat) : m_nClientSeat(nClientSeat) {}
    ~CKtvPokerTableDataPlayerState() override = default;

    virtual void SetActiveGameType(int32_t nGameType);

    int32_t GetClientSideSeatPosition() const { return m_nClientSeat; }
    int32_t GetServerSideSeatPosition() const;
    int32_t GetStatus() const;
    Str GetScreenName() const;
    int64_t GetBalance() const;
    int64_t GetMot() const;
    std::vector<int64_t> GetPotContributions() const;
    Str GetShowdownHandStrength() const;
    Str GetWinningHandCards() const;
    std::vector<int64_t> GetPotWinnings() const;
    std::map<int32_t, EquityEntry> GetAllInEquity() const;
    ActionPages GetCurrentHandActions() const;
    ActionPages GetPreviousHandActions() const;
    std::vector<Str> GetHandCards() const;
    std::vector<Str> GetPreviousHandCards() const;
    int32_t GetAvatarId() const;
    bool IsLocalPlayer() const;
    bool IsDealer() const;
    bool IsTournamentSeat() const;
    int32_t GetActiveGameType() const;
    TagPtr GetCurrentMessageRecord() const;
    bool IsChanged() const { return true; }
    void FinishHand() {}

    // From the player turn record of the current message record; 0 (turn mode 3) when there is none.
    int32_t GetTimeToAct() const;
    int64_t GetTimestampToAct() const;
    std::chrono::steady_clock::time_point GetChronoTimeToAct() const;
    int32_t GetTurnMode() const;

    // The received card at the index; else "unknown" for a seat that holds cards face down, else "none".
    Str GetHandCardAt(size_t nIndex) const;
    bool IsPostDeal() const;
    bool IsInPlay() const;
    int32_t GetHandCardsCount() const;
    Str GetHandStrength(int32_t nStreet) const;
    // Null when nothing is stored; street 5 gives the latest street's entry.
    std::shared_ptr<EquityEntry> GetAllInEquityForStreet(int32_t nStreet) const;
    // The last action of this hand (of the last hand while this one has no page), else the status rule.
    int32_t GetMostRecentAction() const;

    void SetLocalPlayer(bool bLocal);
    void UpdateCards(const std::vector<Str>& vecCards);
    void UpdateHandStrengthText(const Str& strText, int32_t nStreet);
    void ClearHandStrength();
    void UpdateAllInEquityData(int32_t nStreet, float fEquity, int32_t nColor);
    void StartNewHand();
    void CreateNewHandActionHistoryPage();
    // The seat's part of the common data; ends with "event_player_change" (this state as the data).
    void UpdateCommonData(const Str& strKind, const CKtvPokerTableCommonData& data, int32_t nServerSeat,
                          const Str& strName, bool bNewHand);
    void UpdateMessageSpecificData(const TagPtr& spTag);
    // A new hand seen by UpdateFromTable only sets aside the pages of the hand before the last: they are freed
    // here, so that a caller holding a lock readers wait on can free them after letting it go.
    void ReleaseRetiredPages();
    // The table state's walk over its seats in one go, as SetLocalPlayer, UpdateCommonData (with its event),
    // UpdateCards, ClearHandStrength on a new hand and an emptied current hand-strength text would; answers the mot.
    int64_t UpdateFromTable(const Str& strKind, const CKtvPokerTableCommonData& data, int32_t nServerSeat,
                            const Str& strName, bool bNewHand, bool bLocal, const std::vector<Str>& vecCards);
    // A record of the same seat holding a copy of this one's values, taken in one hold of its lock; it has no
    // listeners, and this record's later updates leave it as it was. Of the action pages it keeps their count and
    // each one's last record, all its reads but the pages' own getters need: a long hand costs it no more.
    std::shared_ptr<const CKtvPokerTableDataPlayerState> CopyValues() const;

private:
    using Lock = std::lock_guard<std::recursive_mutex>;

    void DispatchChanged();
    void ApplyCards(const std::vector<Str>& vecCards);
    void ApplyHandStrengthText(const Str& strText, int32_t nStreet);
    // bRetire: a new hand's dropped pages are set aside for ReleaseRetiredPages.
    void ApplyCommonData(const Str& strKind, const CKtvPokerTableCommonData& data, int32_t nServerSeat,
                         const Str& strName, bool bNewHand, bool bRetire);
    // bRetire: the pages dropped are set aside for ReleaseRetiredPages (unless some still wait there).
    void MovePagesToPreviousHand(bool bRetire = false);
    bool TakeTurnOrAction(const TagPtr& spTag);
    void ReadPotContributions(const CKtvPokerTableTagData& tag);
    void ReadWinnings(const CKtvPokerTableTagFinishedWinner& finished);
    // The text of the first [seat, text] entry for this seat; empty when there is none.
    Str FirstTextForSeat(const CKtvVariant::VariantVector& vecEntries) const;
    CKtvPokerTableTagPturn* CurrentTurn() const;
    static int32_t LastActionOf(const ActionPages& pages);

    // The pages with each one's last record only.
    static ActionPages LastOfEachPage(const ActionPages& pages);

    mutable std::recursive_mutex m_mutex;
    const int32_t m_nClientSeat;
    ActionPages m_vecCurrentPages;
    ActionPages m_vecPreviousPages;
    ActionPages m_vecRetiredPages;
};

} // namespace ktvpokerlib
