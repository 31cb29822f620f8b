#pragma once
// Applies a table's server messages, one at a time, to its data state and tells the table what follows: events,
// hand history, a new hand, a table id, and one stage update per batch ("blinds" at once, a street's or a hand's
// end before the message after it); a table update naming another table instance is dropped. The state is updated
// whether or not the table has seats yet; what touches seats is the table's part. Message thread only.

#include <atomic>
#include <cstdint>
#include <memory>

#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

class CKtvPokerTableStateFeed {
public:
    using Str = TKtvString<char>;
    using Parameters = IKtvPokerTable::CPokerTableParameters;

    // What the table does around the state. Every hook has a neutral default.
    class IHooks {
    public:
        virtual ~IHooks() = default;
        virtual void OnManualTimeBank() {}                     // the action panel re-reads the time bank
        virtual void OnEmote(const CKtvVariant& /*payload*/) {}
        virtual void OnHeroActionApplied() {}                  // the hero's last action went through
        virtual void OnHandJidChanged(const Str& /*strHandJid*/) {}
        // False for a payload that names another table instance.
        virtual bool IsForThisTable(const CKtvVariant& /*payload*/) { return true; }
        virtual void LockGameStage() {}
        virtual void UnlockGameStage() {}
        virtual void OnTableIdKnown(uint64_t /*uTableId*/) {}
        virtual void HandleEvent(const CKtvObject& /*message*/, const Str& /*strKind*/, const Str& /*strSubKind*/) {}
        virtual void AddToHandHistory(const CKtvObject& /*message*/) {}
        virtual void OnNewHand() {}
        // The dealer moved to a local seat; false while the table has no seats (the seat is not remembered).
        virtual bool OnDealerSeat(int32_t /*nLocalSeat*/) { return false; }
        virtual void PostStageUpdate() {}                      // asks for OnStageUpdateRequested
        virtual void UpdateStageState() {}
    };

    explicit CKtvPokerTableStateFeed(IHooks& hooks);

    // A new state, told the table's kind by the parameters; the hand address, the table id and the chip-count
    // rule are taken from them.
    void CreateCurrentTableState(const Parameters& params);
    CKtvPokerDataTableState* GetState() const { return m_upState.get(); }

    void UpdateGameState(const CKtvObject& message);
    // The posted stage update; a stale one (already run by "blinds") does nothing.
    void OnStageUpdateRequested();
    // Runs the stage update now and withdraws a posted one.
    void RunStageUpdate();

    bool IsTableActionSkipped() const { return m_bActionSkipped.load(std::memory_order_relaxed); }
    int64_t GetCachedHandBigBlindValue() const { return m_nCachedBigBlind.load(std::memory_order_relaxed); }
    // A big blind known before any hand (a tournament's data); taken only while none is cached.
    void SeedCachedBigBlind(int64_t nBigBlind)
    {
        int64_t nNone = 0;
        m_nCachedBigBlind.compare_exchange_strong(nNone, nBigBlind, std::memory_order_relaxed);
    }
    int64_t GetWinningsBase() const { return m_nWinningsBase; }
    int32_t GetDealerSeat() const { return m_nDealerSeat; }
    const Str& GetHandJid() const { return m_strHandJid; }
    bool IsStageUpdatePosted() const { return m_bStageUpdatePosted; }

private:
    // What follows values applied, under the game stage's lock: the state's events, the skipped-action flag and a
    // table id learnt; given the action id and street before the values.
    void CompleteApply(int32_t nAidBefore, int32_t nStreetBefore);
    // The state's last record moves chips: a street's bets into the pots, or a hand's end (a winner record).
    bool HoldsChipMoves() const;
    // False, logged once per table, for a message whose payload names another table instance.
    bool IsForThisTable(const CKtvObject& message);
    void CacheBigBlind();
    void FollowDealer();
    // The message's first two tags (empty where a tag is missing or not a string), through one look-up.
    static void ReadTags(const CKtvObject& message, Str& strKind, Str& strSubKind);

    IHooks& m_hooks;
    std::unique_ptr<CKtvPokerDataTableState> m_upState;
    Str m_strHandJid;
    uint64_t m_uTableId = 0;
    bool m_bChipCountTable = false;
    bool m_bStageUpdatePosted = false;
    bool m_bOtherTableLogged = false;
    std::atomic<bool> m_bActionSkipped{false};
    std::atomic<int64_t> m_nCachedBigBlind{0};
    int64_t m_nWinningsBase = 0;
    int32_t m_nDealerSeat = -1;
};

} // namespace ktvpokerlib
