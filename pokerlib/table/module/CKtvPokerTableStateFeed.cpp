/*
 * Takes each server message through a fixed path: early exits for kinds that leave the state
 * alone, a stage update still owed, values applied without the stage's lock, then events and seat
 * work under it, and last the hand history and the next stage update. The hooks carry out whatever
 * touches the table itself. One posted flag joins the messages of a batch into a single stage
 * update, and the cached big blind and action flag are atomics.
 */
#include "pokerlib/table/module/CKtvPokerTableStateFeed.h"

#include "framework/app/CBoss.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/CKtvPokerTableRules.h"
#include "pokerlib/table/state/CKtvPokerTableTagAct.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/table/state/CKtvPokerTableTagFinishedWinner.h"

namespace ktvpokerlib {

CKtvPokerTableStateFeed::CKtvPokerTableStateFeed(IHooks& hooks)
    : m_hooks(hooks), m_upState(std::make_unique<CKtvPokerDataTableState>())
{
}

void CKtvPokerTableStateFeed::CreateCurrentTableState(const Parameters& params)
{
    auto upState = std::make_unique<CKtvPokerDataTableState>();
    if (const auto eType = CKtvPokerTableRules::StateTableType(params))
        upState->UpdateTableType(*eType);
    // The old state is destroyed here, so a pointer taken earlier from GetState is no longer
    // valid. The cached big blind, the dealer seat and a posted stage update carry over.
    m_upState = std::move(upState);
    m_strHandJid = params.m_strHandJid;
    m_uTableId = params.m_uTableId;
    m_bChipCountTable = CKtvPokerTableRules::IsChipCountTable(params);
}

void CKtvPokerTableStateFeed::ReadTags(const CKtvObject& message, Str& strKind, Str& strSubKind)
{
    const auto it = message.GetParameters().find("tags");
    if (it == message.GetParameters().end() || !it->second || it->second->GetType() != CKtvVariant::Type::VECTOR)
        return;
    // A missing tag leaves its output untouched, so a message with one tag gives a kind and an
    // empty sub-kind.
    const auto fnTag = [&](size_t nIndex, Str& strOut) {
        if (it->second->GetSize() <= nIndex)
            return;
        const CKtvVariant* pTag = it->second->VectorAt(static_cast<int>(nIndex));
        if (pTag && pTag->GetType() == CKtvVariant::Type::STRING)
            strOut = pTag->AsString();
    };
    fnTag(0, strKind);
    fnTag(1, strSubKind);
}

void CKtvPokerTableStateFeed::UpdateGameState(const CKtvObject& message)
{
    const auto& parameters = message.GetParameters();
    if (parameters.empty())
        return;
    Str strKind;
    Str strSubKind;
    ReadTags(message, strKind, strSubKind);
    if (strKind == "manualtb") {
        m_hooks.OnManualTimeBank();
        return;
    }
    if (strKind == "emote") {
        const auto it = parameters.find("payLoad");
        if (it != parameters.end() && it->second)
            m_hooks.OnEmote(*it->second);
        return;
    }
    // The payload is checked only for "tupdate", and before anything is changed: a dropped message
    // touches neither the record nor the hand address.
    if (strKind == "tupdate" && !IsForThisTable(message))
        return;
    // A street's or a hand's end waits for no batch: it is staged before the next message replaces its record.
    if (m_bStageUpdatePosted && HoldsChipMoves())
        RunStageUpdate();
    // The record is still the one from an earlier message, so the hero's action is reported when
    // the next message arrives, before that message replaces it.
    if (const auto spTag = m_upState->GetTagData())
        if (const CKtvPokerTableTagAct* pAct = spTag->GetActData(); pAct && pAct->IsHero())
            m_hooks.OnHeroActionApplied();
    const auto itJid = parameters.find("hjid");
    const bool bHasHandJid = itJid != parameters.end() && itJid->second;
    // A hand address that is not a string leaves the remembered one alone, yet the message still
    // counts as one for the state below.
    if (bHasHandJid && itJid->second->GetType() == CKtvVariant::Type::STRING &&
        itJid->second->AsString() != m_strHandJid) {
        m_strHandJid = itJid->second->AsString();
        m_hooks.OnHandJidChanged(m_strHandJid);
    }
    // No display object shows the state directly and no reader on another thread takes the stage's lock for it:
    // the message is read, checked and its values applied before the stage is locked. The lock is held for what
    // writes display objects: the listeners of the state's events, the message's events, a new hand, the dealer.
    const int32_t nAidBefore = m_upState->GetAId();
    // Both values must be read before the new ones are applied, as CompleteApply compares old with
    // new.
    const int32_t nStreetBefore = m_upState->GetStreet();
    bool bApplied = false;
    if (bHasHandJid || strKind == "tupdate")
        bApplied = m_upState->ApplyPreparedValues(m_upState->PrepareUpdate(message, strKind), strKind);
    m_hooks.LockGameStage();
    if (bApplied)
        CompleteApply(nAidBefore, nStreetBefore);
    // A "tupdate" reaches HandleEvent whether or not its values were applied; any other kind does
    // so only when the state did not take it.
    if (!bApplied || strKind == "tupdate")
        m_hooks.HandleEvent(message, strKind, strSubKind);
    // A message that was only an event ends here, with no history entry and no stage update. This
    // exit has to release the stage's lock itself.
    if (!bApplied && strKind != "tupdate") {
        m_hooks.UnlockGameStage();
        return;
    }
    CacheBigBlind();
    FollowDealer();
    m_hooks.UnlockGameStage();
    // A new hand drops the records of the hand before the last: they are freed now that the stage may draw.
    if (m_upState->IsNewHand())
        m_upState->ReleaseRetiredRecords();
    // The hand history reads the message and the state, which only this thread writes: the stage need not wait.
    m_hooks.AddToHandHistory(message);
    // Running at once also clears the posted flag, so a request already on its way finds nothing
    // to do. For other kinds the first message posts and later ones share that request.
    if (strKind == "blinds") {
        RunStageUpdate();
    } else if (!m_bStageUpdatePosted) {
        m_bStageUpdatePosted = true;
        m_hooks.PostStageUpdate();
    }
}

void CKtvPokerTableStateFeed::CompleteApply(int32_t nAidBefore, int32_t nStreetBefore)
{
    m_upState->DispatchAppliedEvents();
    // Actions count as skipped on a new hand, on a jump of two streets or more (1 to 3), or when
    // the action id falls (7 to 4). A step from street 1 to 2 does not count.
    const bool bSkipped = m_upState->IsNewHand() || m_upState->GetStreet() - nStreetBefore >= 2 ||
                          m_upState->GetAId() < nAidBefore;
    m_bActionSkipped.store(bSkipped, std::memory_order_relaxed);
    // An id is learnt only while none is known, so the hook runs once for a table opened without
    // one.
    if (m_uTableId == 0 && m_upState->GetTableID() != 0) {
        m_uTableId = m_upState->GetTableID();
        m_hooks.OnTableIdKnown(m_uTableId);
    }
}

bool CKtvPokerTableStateFeed::HoldsChipMoves() const
{
    const auto spTag = m_upState->GetTagData();
    if (!spTag)
        return false;
    if (spTag->GetFinishedWinnerData())
        return true;
    // Amounts of zero move nothing: contributions of 0, 0, 250 hold chip moves, while 0, 0 do not.
    for (const auto& spPot : spTag->GetPotContributions()) {
        if (!dbread::IsVector(spPot.get()))
            continue;
        for (const auto& spAmount : spPot->AsVector())
            if (dbread::UInt64(spAmount.get()) > 0)
                return true;
    }
    return false;
}

bool CKtvPokerTableStateFeed::IsForThisTable(const CKtvObject& message)
{
    const auto it = message.GetParameters().find("payLoad");
    // A message without a payload names no other table and is accepted.
    if (it == message.GetParameters().end() || !it->second || m_hooks.IsForThisTable(*it->second))
        return true;
    if (!m_bOtherTableLogged) {
        m_bOtherTableLogged = true;
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->WriteToExternalLog("table: a table update of another table instance is dropped");
    }
    return false;
}

void CKtvPokerTableStateFeed::CacheBigBlind()
{
    // Chip tables keep a hundredth of the state's value in whole numbers: 20000 is cached as 200,
    // while 50 becomes 0 and so still reads as unknown.
    const int64_t nBigBlind = m_bChipCountTable ? m_upState->GetBigBlind() / 100 : m_upState->GetBigBlind();
    // A new hand overwrites the cached blind and clears the winnings base before the hook runs.
    // Within a hand only a missing value is filled in, so a known blind stays fixed until the next
    // hand.
    if (m_upState->IsNewHand()) {
        m_nCachedBigBlind.store(nBigBlind, std::memory_order_relaxed);
        m_nWinningsBase = 0;
        m_hooks.OnNewHand();
    } else if (m_nCachedBigBlind.load(std::memory_order_relaxed) == 0) {
        m_nCachedBigBlind.store(nBigBlind, std::memory_order_relaxed);
    }
}

void CKtvPokerTableStateFeed::FollowDealer()
{
    const int32_t nDealer = m_upState->GetLocalDealerPosition();
    if (nDealer == -1 || nDealer == m_nDealerSeat)
        return;
    // The seat is remembered only once the table accepts it; until then each message that gets
    // this far offers it again.
    if (m_hooks.OnDealerSeat(nDealer))
        m_nDealerSeat = nDealer;
}

void CKtvPokerTableStateFeed::OnStageUpdateRequested()
{
    if (m_bStageUpdatePosted)
        RunStageUpdate();
}

void CKtvPokerTableStateFeed::RunStageUpdate()
{
    // The flag is cleared before the hook, so the request posted earlier does not run the update a
    // second time.
    m_bStageUpdatePosted = false;
    m_hooks.UpdateStageState();
}

} // namespace ktvpokerlib
