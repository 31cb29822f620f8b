#pragma once
// The model of one table: what the server last said of the hand, blinds, board, pots and every seat, with the
// seats in client order (the hero's first). Fed every server message in order on the table's thread; announces
// changes by named events. A message that describes an impossible table (more than ten seats, a hero seat outside
// the table, records shorter than their layout) is refused whole and changes nothing.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/events/CEventDispatcher.h"
#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/table/state/CKtvPokerTableCommonData.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerDataTableState : public libzarn::CEventDispatcher {
    // Everything one message will change, read and checked first.
    struct SUpdate;

public:
    using Str = TKtvString<char>;
    using SeatPtr = std::shared_ptr<CKtvPokerTableDataPlayerState>;
    using TagPtr = std::shared_ptr<CKtvPokerTableTagData>;

    static constexpr const char* EVENT_TABLE_CARDS_CHANGED = "event_table_cards_change";
    static constexpr const char* EVENT_PLAYER_TURN = "event_table_player_turn";
    static constexpr const char* EVENT_HAND_CHANGED = "event_table_hand_changed";
    static constexpr const char* EVENT_TABLE_BACKGROUND_CHANGED = "event_table_background_changed";

    CKtvPokerDataTableState() = default;
    ~CKtvPokerDataTableState() override = default;

    virtual void ClearTable() {}
    // Raises the board and background events the last updates flagged.
    virtual void DispatchChanges();
    // Applies one server message of the kind (tags[0]); true when it carried common data and was applied.
    virtual bool UpdateFromMessageData(const CKtvObject& message, const Str& strKind);

    // One message read and checked but not yet applied; empty when the message is refused. It holds the message's
    // payload by reference: the message must outlive it.
    class CPrepared {
    public:
        CPrepared();
        CPrepared(CPrepared&&) noexcept;
        CPrepared& operator=(CPrepared&&) noexcept;
        ~CPrepared();

    private:
        friend class CKtvPokerDataTableState;
        std::unique_ptr<SUpdate> m_upUpdate;
        const CKtvVariant* m_pPayload = nullptr;
    };
    // The reading half of UpdateFromMessageData: it reads only the message, never this state, so it needs no
    // guard of the state's readers.
    CPrepared PrepareUpdate(const CKtvObject& message, const Str& strKind) const;
    // The writing half: UpdateFromMessageData of the message the update was prepared from, with the same kind,
    // except that the action records of the hand before the last, which a new hand drops, are only set aside.
    bool ApplyPrepared(const CPrepared& prepared, const Str& strKind);
    // ApplyPrepared in two steps, for a caller that holds a lock only while the table's listeners run: the values
    // and the seats' records (each seat's event raised as its record changes), and then, only after values that
    // answered true, the update's table events ("event_table_player_turn", "event_table_hand_changed" on a new
    // hand), after which the seats count is the update's.
    bool ApplyPreparedValues(const CPrepared& prepared, const Str& strKind);
    void DispatchAppliedEvents();
    // Frees what ApplyPrepared set aside; called once the state's readers may go on.
    void ReleaseRetiredRecords();
    // The integer under "tabletype" of a map, when present.
    virtual void UpdateTableType(const CKtvVariant& value);
    virtual void UpdateTableType(ePokerTableTypes eType) { m_nTableType.store(eType, std::memory_order_relaxed); }
    // The hero's seat (client position 0) while the hero sits at this table; null otherwise.
    virtual SeatPtr GetLocalPlayerData() const;
    // The seat at a client position, made on first need; null outside the largest table.
    virtual SeatPtr GetPlayerData(int32_t nClientSeat);
    virtual int32_t GetPlayerStatesCount() const { return static_cast<int32_t>(m_vecSeats.size()); }
    virtual int64_t GetPlayerMot(int32_t nClientSeat) const;
    virtual int32_t GetHandCardsCount() const;
    virtual TagPtr GetTagData() const { return m_spTagData; }
    virtual const std::vector<Str>& GetTableCards() const { return m_vecTableCards; }
    virtual const CKtvVariant::VariantVector& GetPots() const { return m_vecPots; }
    virtual int32_t GetStreet() const { return m_nStreet; }
    virtual int64_t GetTotalMot() const { return m_nTotalMot; }
    virtual int64_t GetBigBlind() const { return m_nBigBlind; }
    virtual int64_t GetSmallBlind() const { return m_nSmallBlind; }
    virtual int64_t GetPreviousHandSmallBlind() const { return m_nPreviousSmallBlind; }
    virtual int64_t GetPreviousHandBigBlind() const { return m_nPreviousBigBlind; }
    virtual int32_t GetLocalDealerPosition() const { return m_nLocalDealer; }
    virtual int32_t GetSeatsCount() const { return m_nSeats; }
    virtual uint64_t GetHandID() const { return m_uHandId; }
    virtual uint64_t GetTableID() const { return m_uTableId; }
    virtual uint64_t GetTournamentId() const { return m_uTournamentId; }
    virtual int32_t GetAId() const { return m_nActionId; }
    virtual int32_t GetGameVariant() const { return m_nGameVariant; }
    virtual int32_t GetGameType() const { return m_nGameType; }
    virtual const Str& GetInstance() const { return m_strInstance; }
    // Any thread: the tables' money formats and the lobby's tabs read the kind beside the message thread's writes.
    virtual int32_t GetTableType() const { return m_nTableType.load(std::memory_order_relaxed); }
    virtual int32_t GetMTTBackgroundId() const { return m_nBackgroundId; }
    virtual bool IsAllPlayersActionsForHandFinished() const { return m_bAllActionsFinished; }
    virtual bool IsNewHand() const { return m_bNewHand; }
    virtual bool IsPostFlop() const { return !m_vecPots.empty(); }
    virtual bool IsEarlyBird() const { return m_bEarlyBird; }
    virtual bool IsTournamentTable() const
    {
        const int32_t nType = m_nTableType.load(std::memory_order_relaxed);
        return nType >= 1 && nType <= 3;
    }
    // Back to "no hand" (the user's tournament ended); street, game, table kind, seats, pots and records stay.
    virtual void ResetState();
    // The board text as received.
    virtual const Str& GetAssignedServerCards() const { return m_strTableCards; }
    virtual bool ShouldPlayVortanSoundOnAllIn() const { return m_bPlayVortanSoundOnAllIn; }
    virtual void SetPlayVortanSoundOnAllIn(bool bPlay) { m_bPlayVortanSoundOnAllIn = bPlay; }
    virtual void SetActiveGameType(int32_t nGameType);
    // True and the slot's value only when it holds a value of exactly that kind; false and null otherwise.
    virtual bool GetKeyOfTypeRaw(const CKtvPokerTableCommonData& data, int32_t nIndex, CKtvVariant::Type eType,
                                 const CKtvVariant*& pOut) const;
    // As above, a copy of the value (sharing its elements); empty on failure.
    std::shared_ptr<CKtvVariant> GetKeyOfType(const CKtvPokerTableCommonData& data, int32_t nIndex,
                                              CKtvVariant::Type eType) const;

    int32_t GetHeroServerSeat() const { return m_nHeroSeat; }

private:
    struct SHeroBlock;

    // Reads and checks the whole message; false when it must be refused.
    bool Prepare(const CKtvVariant& payload, const Str& strKind, SUpdate& update) const;
    static bool ReadHeroBlock(const CKtvVariant* pHero, SHeroBlock& hero);
    void ApplyHeroBlock(const SHeroBlock& hero);
    void ApplyHand(const CKtvVariant& payload);
    void ApplyTableKeys(const CKtvPokerTableCommonData& data);
    void ApplyBoard(const CKtvPokerTableCommonData& data);
    void ApplyDealer(const CKtvPokerTableCommonData& data, int32_t nSeats, int32_t nRotation);
    void ApplyBlinds(const CKtvPokerTableCommonData& data);
    void UpdateSeats(const SUpdate& update, const Str& strKind);
    // The place of a client seat (0 to POKER_TABLE_MAX_SEATS - 1) in m_vecSeats, its record made when missing.
    size_t SeatSlot(int32_t nClientSeat);
    void UpdateHeroSeat(const SHeroBlock& hero);
    void CompleteTagData(const CKtvVariant& payload);

    std::vector<SeatPtr> m_vecSeats;
    std::vector<Str> m_vecTableCards;
    CKtvVariant::VariantVector m_vecPots;
    TagPtr m_spTagData;
    int32_t m_nStreet = POKER_TABLE_STREET_NONE;
    int32_t m_nGameVariant = 0;
    int32_t m_nGameType = POKER_GAME_TYPE_UNKNOWN;
    std::atomic<int32_t> m_nTableType{POKER_TABLE_TYPE_NONE};
    Str m_strInstance;
    uint64_t m_uHandId = 0;
    uint64_t m_uTableId = 0;
    uint64_t m_uTournamentId = 0;
    int32_t m_nHeroSeat = -1;
    int32_t m_nActionId = 0;
    int32_t m_nSeats = 0;
    // The seat count of the last update applied, set before its seats are walked (the seats count follows only
    // after its events): the hero's seat must lie below it.
    int32_t m_nSeatsInUpdate = 0;
    int32_t m_nLocalDealer = -1;
    bool m_bNewHand = false;
    bool m_bEarlyBird = false;
    int64_t m_nBigBlind = 0;
    int64_t m_nSmallBlind = 0;
    int64_t m_nTotalMot = 0;
    int64_t m_nPreviousSmallBlind = 0;
    int64_t m_nPreviousBigBlind = 0;
    // A sentinel no board text equals, so that the first update counts as a board change.
    Str m_strTableCards{"3141513513"};
    bool m_bCardsChanged = false;
    int32_t m_nBackgroundId = 0;
    bool m_bBackgroundChanged = false;
    bool m_bPlayVortanSoundOnAllIn = false;
    bool m_bAllActionsFinished = false;
    // The names and shown cards of the update being applied; kept to reuse their storage.
    std::vector<Str> m_vecNames;
    std::vector<Str> m_vecCardTokens;
    // The texts m_vecNames and m_vecCardTokens were split from (the common block sends them with every message).
    Str m_strNamesText;
    Str m_strCardsText;
    std::vector<std::vector<Str>> m_vecSeatCards;
    // The hero block's cards, split from their text, which most messages send again unchanged.
    Str m_strHeroCardsText;
    std::vector<Str> m_vecHeroCards;
};

} // namespace ktvpokerlib
