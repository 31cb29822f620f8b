// The card deck's board state: clearing and resetting the pile, rollbacks, the winning-card highlight, what is
// dealt, and the snapshot kept across an orientation change.

#include <algorithm>
#include <set>

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/displayobject/cards/CKtvPokerPlayingCard3D.h"
#include "pokerlib/table/cards/CKtvPokerCardDeck.h"
#include "pokerlib/table/cards/CKtvPokerTableCardBase.h"
#include "pokerlib/table/cards/CardDeckParts.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

using namespace carddeck;

namespace {

CKtvPokerPlayingCard3D* CardOf(const std::shared_ptr<libzarn::IDisplayObject>& wrapper)
{
    // The card is the wrapper's first child. A null wrapper or a first child of another type gives
    // null, so callers must test the result.
    return wrapper ? dynamic_cast<CKtvPokerPlayingCard3D*>(wrapper->GetChildAt(0).get()) : nullptr;
}

} // namespace

// Loads the leaving timeline into one card and enlists it in m_vecClearing, but does not start it:
// ClearTableCards plays the enlisted cards together once the situation has changed. False means
// the card has nothing to play and the clear will not wait for it.
bool CKtvPokerCardDeck::StartClearOf(const DisplayObjectPtr& wrapper, const CKtvVariant* timeline, bool animate)
{
    if (!wrapper || !animate)
        return false;
    SetDealingCardAnimationTweensFrom(wrapper, timeline);
    if (!IsPlayable(wrapper, animate))
        return false;
    m_vecClearing.push_back(wrapper);
    return true;
}

// Ends whatever runs, then either flies the dealt cards away or resets the pile at once. An
// animated clear ends in FinishClear, reached when the last card in m_vecClearing reports its stop
// or when the watchdog fires.
void CKtvPokerCardDeck::ClearTableCards(bool animate)
{
    if (!m_pCurrentSet)
        return;
    CScopedStageLock lock(m_pStage);
    if (m_nSituation == SITUATION_CLEAR)
        FinishClear();
    else if (m_nSituation != SITUATION_IDLE)
        FinishValidCardsAnimations(false);
    ClearHighlightTableWinCards();
    m_strWinningCards.clear();
    SCardDeckDisplayObjectsSet& set = *m_pCurrentSet;
    const bool animated = animate && m_bCardAnimationsOn;
    m_vecClearing.clear();
    // The running deal was finished above, so a pre-flop deal whose cards had all left the pile
    // counts as dealt here even if its last card was still flying a moment ago.
    if (IsPreFlopDealt()) {
        const CKtvVariant* timeline = Member(Animation("clear_preflop_cards"), "default");
        if (timeline)
            for (const DisplayObjectPtr& wrapper : set.m_vecDealtHoleWrappers)
                StartClearOf(wrapper, timeline, animated);
    }
    // Flop, turn and river count 5 and pick the list named "river"; a flop alone counts 3 and
    // picks "flop". A list whose length differs from the count is not used, and the board cards
    // then take no part in the animated clear.
    const int count = (set.m_vecFlopWrappers.size() == 3 ? 3 : 0) + (set.m_spTurnWrapper ? 1 : 0) +
                      (set.m_spRiverWrapper ? 1 : 0);
    const char* name = count == 5 ? "river" : count == 4 ? "turn" : "flop";
    const CKtvVariant* timelines = Member(Animation("clear_table_cards"), name);
    if (count >= 3 && set.m_vecFlopWrappers.size() == 3 && timelines &&
        timelines->GetType() == CKtvVariant::Type::VECTOR && timelines->GetSize() == static_cast<size_t>(count)) {
        // One timeline per card on the board, in the order flop 1-3, turn, river (a river without a turn takes
        // the fourth).
        std::vector<DisplayObjectPtr> board = set.m_vecFlopWrappers;
        for (const DisplayObjectPtr& street : {set.m_spTurnWrapper, set.m_spRiverWrapper})
            if (street)
                board.push_back(street);
        for (size_t j = 0; j < board.size(); ++j)
            StartClearOf(board[j], timelines->VectorAt(static_cast<int>(j)), animated);
    }
    // No card can fly, so the pile is reset right here and the clear situation is not entered.
    // MESSAGE_NOTIFY_CLEAR_TABLE_FINISHED is not sent on this path.
    if (m_vecClearing.empty()) {
        SetupDeckInitialState();
    } else {
        // The situation changes before the cards play, because SetSituation bumps the serial that
        // marks older stop notices as stale. It also drops the watchdog, which is why that is
        // armed last.
        SetSituation(SITUATION_CLEAR);
        long long longest = 0;
        for (const DisplayObjectPtr& wrapper : m_vecClearing) {
            libzarn::IAnimation* animation = AnimationOf(wrapper.get());
            animation->SetSpeed(1.0f);
            animation->ShowFrame(0);
            animation->Play(true);
            longest = std::max(longest, RemainingMs(wrapper));
        }
        // If the slowest card has 400 frames left at speed 1, RemainingMs gives 401 and the
        // watchdog waits 901 ms.
        ArmWatchdog(m_vecClearing.back(), longest + WATCHDOG_SLACK_MS);
    }
    if (m_pStage)
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_CARDS_CLEARED, CKtvVariant());
}

// Closes a running clear, whether its last card stopped, the watchdog fired, or a new deal or
// clear cut it short. In other situations it does nothing, so a late second call has no effect.
void CKtvPokerCardDeck::FinishClear()
{
    if (m_nSituation != SITUATION_CLEAR)
        return;
    SendNotificationMessage(MESSAGE_NOTIFY_CLEAR_TABLE_FINISHED, CKtvVariant());
    SetSituation(SITUATION_IDLE);
    m_vecClearing.clear();
    // Deals that arrived while the cards were leaving belong to the next hand: they outlive the reset.
    std::deque<SCardsDealQueue> waiting;
    {
        // SetupDeckInitialState empties m_queue, so the waiting deals are swapped out before the
        // reset and back in after it. CheckDealingQueue comes last, when the pile is whole and the
        // deck is idle.
        std::lock_guard<std::recursive_mutex> queueLock(m_queueMutex);
        waiting.swap(m_queue);
    }
    {
        CScopedStageLock lock(m_pStage);
        SetupDeckInitialState();
    }
    {
        std::lock_guard<std::recursive_mutex> queueLock(m_queueMutex);
        m_queue.swap(waiting);
    }
    CheckDealingQueue();
}

// Takes the deck back to an undealt pile. Waiting deals are dropped too, so a caller that wants to
// keep them must set them aside first, as FinishClear does.
void CKtvPokerCardDeck::SetupDeckInitialState()
{
    {
        std::lock_guard<std::recursive_mutex> queueLock(m_queueMutex);
        m_queue.clear();
    }
    CScopedStageLock lock(m_pStage);
    m_nNextCardIndex = 0;
    SetSituation(SITUATION_IDLE);
    m_nCardsDealt = 0;
    m_vecPreFlopFinished.clear();
    m_nPreFlopTarget = 0;
    m_bDealingActive = false;
    m_aFlopIndices = {-1, -1, -1};
    m_vecHoleCards.clear();
    m_nTurnIndex = -1;
    m_nRiverIndex = -1;
    m_aStreets = {};
    m_vecFlopCodes.clear();
    m_strTurnCode.clear();
    m_strRiverCode.clear();
    m_vecClearing.clear();
    // Both orientations are reset, because the indices and codes cleared above are shared by the
    // two sets.
    for (size_t i = 0; i < m_aSets.size(); ++i)
        if (m_aSets[i].m_spContainer)
            ResetSet(m_aSets[i], m_aConfigs[i]);
}

void CKtvPokerCardDeck::ResetSet(SCardDeckDisplayObjectsSet& set, const SCardDeckConfigData& config)
{
    // Cards of the current set may still be playing. They are stopped at their last frame while
    // the lists still name them, since the lists are emptied next. The default setup below then
    // replaces what that frame left.
    if (&set == m_pCurrentSet) {
        std::vector<DisplayObjectPtr> dealt = set.m_vecDealtHoleWrappers;
        dealt.insert(dealt.end(), set.m_vecFlopWrappers.begin(), set.m_vecFlopWrappers.end());
        dealt.push_back(set.m_spTurnWrapper);
        dealt.push_back(set.m_spRiverWrapper);
        for (const DisplayObjectPtr& wrapper : dealt)
            if (wrapper)
                ShowLastAnimationFrame(wrapper);
    }
    set.m_vecDealtHoleWrappers.clear();
    set.m_spLastPreFlopWrapper.reset();
    set.m_vecFlopWrappers.clear();
    set.m_spTurnWrapper.reset();
    set.m_spRiverWrapper.reset();
    const size_t count = set.m_vecCards.size();
    for (size_t i = 0; i < count; ++i) {
        CKtvPokerPlayingCard3D& card = *set.m_vecCards[i];
        card.ShowCardHighlight(false);
        card.SetPropertiesAsVariant(config.m_varDefaultSetup);
        // The default setup is the same for each card, so it goes on first and RestackCard then
        // places the card by its own index.
        RestackCard(card, i, set.m_fBaseDepth, count);
        card.SetScale3DInDeck(card.GetScale(), false);
        card.SetFaceId(Str(), true);
        card.ShowRabbit(false);
        card.SetVisible(m_bPileVisible);
        // The stored code has to follow the face: the card shows its back again, and SetHighlight
        // treats an empty code as no match.
        set.m_vecCodes[i].clear();
    }
}

// Turns one dealt card back into a face-down pile card. The street's slot and m_nNextCardIndex are
// left to the caller.
void CKtvPokerCardDeck::PutBackOnPile(const DisplayObjectPtr& wrapper)
{
    CKtvPokerPlayingCard3D* card = CardOf(wrapper);
    libzarn::IAnimation* animation = AnimationOf(wrapper.get());
    if (!card)
        return;
    StopWrapper(wrapper);
    // Frame 0 is shown before the pile position is set, so the position has the last word over
    // what the timeline moved.
    if (animation)
        animation->ShowFrame(0);
    card->ShowCardHighlight(false);
    card->SetPos3D(card->GetPos3DInDeck());
    card->SetFaceId(Str(), true);
    card->ShowRabbit(false);
    card->SetVisible(m_bPileVisible);
    const int index = PileIndexOf(wrapper.get());
    if (index >= 0)
        m_pCurrentSet->m_vecCodes[static_cast<size_t>(index)].clear();
}

void CKtvPokerCardDeck::RollbackStreet(bool turn)
{
    if (!m_pCurrentSet)
        return;
    // A reference to the slot itself, so the reset below empties the street in the current set.
    DisplayObjectPtr& wrapper = turn ? m_pCurrentSet->m_spTurnWrapper : m_pCurrentSet->m_spRiverWrapper;
    if (!wrapper)
        return;
    bool wentIdle = false;
    {
        CScopedStageLock lock(m_pStage);
        if (m_nSituation == (turn ? SITUATION_TURN : SITUATION_RIVER)) {
            // Going idle before the card is stopped makes stop notices already on their way stale.
            // No finished notification is sent for a street that is taken back.
            SetSituation(SITUATION_IDLE);
            wentIdle = true;
        }
        PutBackOnPile(wrapper);
        int& index = turn ? m_nTurnIndex : m_nRiverIndex;
        // The next deal starts at the freed card. With the turn at 7 and the river at 8, taking
        // back the river sets 8, and taking back the turn after it sets 7.
        m_nNextCardIndex = index;
        index = -1;
        wrapper.reset();
        (turn ? m_strTurnCode : m_strRiverCode).clear();
    }
    // Waiting deals start only now, when the slot, index and code are cleared, so a queued deal of
    // this street finds it undealt.
    if (wentIdle)
        CheckDealingQueue();
}

void CKtvPokerCardDeck::RollbackRiver()
{
    RollbackStreet(false);
}

void CKtvPokerCardDeck::RollbackTurn()
{
    // The river lies above the turn on the pile's order: it goes back first, so the next turn takes its own card.
    RollbackStreet(false);
    RollbackStreet(true);
}

// Sets the highlight of every candidate card on or off in one pass. With useText false the winners
// stay empty, so the same loop switches them all off.
void CKtvPokerCardDeck::SetHighlight(bool useText)
{
    if (!m_pCurrentSet)
        return;
    std::set<Str> winners;
    std::vector<Str> codes;
    if (useText && CKtvPokerLibHelpersCollection::VectorizeCards(m_strWinningCards, codes)) {
        for (const Str& code : codes) {
            // The pile's codes went through the same normalization in FaceOf, so the two sides
            // compare equal whatever form the text came in.
            const Str normal = CKtvPokerTableCardBase::NormalizeCardCode(code);
            if (normal.size() == 2)
                winners.insert(normal);
        }
    }
    SCardDeckDisplayObjectsSet& set = *m_pCurrentSet;
    std::vector<int> indices;
    // Pre-flop cards come off the pile from index 0, so hole card i lies at pile index i.
    for (size_t i = 0; i < m_vecHoleCards.size() && i < set.m_vecCards.size(); ++i)
        indices.push_back(static_cast<int>(i));
    indices.insert(indices.end(), m_aFlopIndices.begin(), m_aFlopIndices.end());
    indices.push_back(m_nTurnIndex);
    indices.push_back(m_nRiverIndex);
    CScopedStageLock lock(m_pStage);
    for (int index : indices) {
        // Undealt streets hold -1 and are passed over.
        if (index < 0 || static_cast<size_t>(index) >= set.m_vecCards.size())
            continue;
        const Str& code = set.m_vecCodes[static_cast<size_t>(index)];
        set.m_vecCards[static_cast<size_t>(index)]->ShowCardHighlight(!code.empty() && winners.count(code) > 0);
    }
}

void CKtvPokerCardDeck::HighlightTableWinCards(const Str& cards)
{
    // Cards in flight are brought to rest and waiting deals are placed first, so that a street
    // still queued can be highlighted too.
    FinishValidCardsAnimations(true);
    m_strWinningCards = cards;
    SetHighlight(true);
}

void CKtvPokerCardDeck::ClearHighlightTableWinCards()
{
    SetHighlight(false);
}

// Hole cards count as well: two seats with two cards each and a flop give 7. Cards still flying
// are included.
int CKtvPokerCardDeck::GetCardsNumberDealtOnTable() const
{
    if (!m_pCurrentSet)
        return 0;
    return static_cast<int>(m_pCurrentSet->m_vecFlopWrappers.size() + m_pCurrentSet->m_vecDealtHoleWrappers.size()) +
           (m_pCurrentSet->m_spTurnWrapper ? 1 : 0) + (m_pCurrentSet->m_spRiverWrapper ? 1 : 0);
}

bool CKtvPokerCardDeck::IsPreFlopDealt() const
{
    // The last pre-flop wrapper stays set until the deal ends, so a deal whose cards have all left
    // the pile but still fly is not yet dealt. The target drops when the pile runs short, and a
    // target of 0 does not count as dealt.
    return m_pCurrentSet && m_nPreFlopTarget > 0 &&
           static_cast<int>(m_pCurrentSet->m_vecDealtHoleWrappers.size()) >= m_nPreFlopTarget &&
           !m_pCurrentSet->m_spLastPreFlopWrapper;
}

bool CKtvPokerCardDeck::IsFlopDealt(bool finished) const
{
    return m_pCurrentSet && m_pCurrentSet->m_vecFlopWrappers.size() == 3 &&
           !(finished && m_nSituation == SITUATION_FLOP);
}

bool CKtvPokerCardDeck::IsTurnDealt(bool finished) const
{
    return m_pCurrentSet && m_pCurrentSet->m_spTurnWrapper && !(finished && m_nSituation == SITUATION_TURN);
}

bool CKtvPokerCardDeck::IsRiverDealt(bool finished) const
{
    return m_pCurrentSet && m_pCurrentSet->m_spRiverWrapper && !(finished && m_nSituation == SITUATION_RIVER);
}

namespace {

// Returns the current frame only while the street's own situation runs. A card that plays for
// another reason, such as a clear, reads as dealt and still.
int DealingTime(const std::shared_ptr<libzarn::IDisplayObject>& wrapper, bool running, libzarn::IStage* stage)
{
    libzarn::IAnimation* animation = AnimationOf(wrapper.get());
    if (!wrapper)
        return -1;
    CScopedStageLock lock(stage);
    return running && animation && animation->IsPlaying() ? animation->GetCurrentFrame() : -2;
}

} // namespace

int CKtvPokerCardDeck::GetFlopCardsCurrentDealingTime() const
{
    if (!m_pCurrentSet || m_pCurrentSet->m_vecFlopWrappers.size() != 3)
        return -1;
    // The third card is started last and stands for the whole flop.
    return DealingTime(m_pCurrentSet->m_vecFlopWrappers[2], m_nSituation == SITUATION_FLOP, m_pStage);
}

int CKtvPokerCardDeck::GetTurnCardCurrentDealingTime() const
{
    if (!m_pCurrentSet)
        return -1;
    return DealingTime(m_pCurrentSet->m_spTurnWrapper, m_nSituation == SITUATION_TURN, m_pStage);
}

int CKtvPokerCardDeck::GetRiverCardCurrentDealingTime() const
{
    if (!m_pCurrentSet)
        return -1;
    return DealingTime(m_pCurrentSet->m_spRiverWrapper, m_nSituation == SITUATION_RIVER, m_pStage);
}

void CKtvPokerCardDeck::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    m_snapshot = {};
    // A clear in progress has no hand worth keeping: the snapshot stays invalid and nothing is
    // replayed after the change.
    if (!m_pCurrentSet || m_nSituation == SITUATION_CLEAR) {
        ClearTableCards(false);
        return;
    }
    SOrientationSnapshot& snap = m_snapshot;
    snap.m_bValid = m_nNextCardIndex > 0;
    snap.m_bPreFlop = IsPreFlopDealt() || m_bDealingActive;
    snap.m_bFlop = IsFlopDealt(false);
    snap.m_bTurn = IsTurnDealt(false);
    snap.m_bRiver = IsRiverDealt(false);
    // Frames, codes and the winning text must be read before ClearTableCards below, which ends the
    // animations and wipes this state.
    snap.m_aFrames = {GetFlopCardsCurrentDealingTime(), GetTurnCardCurrentDealingTime(),
                      GetRiverCardCurrentDealingTime()};
    snap.m_aStreets = m_aStreets;
    snap.m_nSituation = m_nSituation;
    snap.m_vecHoleCards = m_vecHoleCards;
    snap.m_vecSeats = m_vecSeats;
    snap.m_vecFlopCodes = m_vecFlopCodes;
    snap.m_strTurnCode = m_strTurnCode;
    snap.m_strRiverCode = m_strRiverCode;
    snap.m_strWinningCards = m_strWinningCards;
    ClearTableCards(false);
}

void CKtvPokerCardDeck::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation orientation, libzarn::IStage* stage)
{
    if (stage)
        m_pStage = stage;
    DisplayObjectPtr container =
        m_pStage ? m_pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str())) : nullptr;
    AssignObjects(container, static_cast<int>(orientation));
    if (!m_strDeckId.empty() && m_pCurrentSet) {
        CScopedStageLock lock(m_pStage);
        for (const auto& card : m_pCurrentSet->m_vecCards) {
            card->SetCardBackId(m_strCardBackId);
            card->SetDeckId(m_strDeckId);
        }
    }
    // The set just assigned starts from a full pile, so the replay deals from index 0 and puts the
    // cards on the same pile indices in the same order.
    SetupDeckInitialState();
    if (m_snapshot.m_bValid)
        ReplaySnapshot();
    m_snapshot = {};
}

void CKtvPokerCardDeck::ReplaySnapshot()
{
    // A copy, because DealPreFlop writes into m_snapshot while the replay still reads from it.
    const SOrientationSnapshot snap = m_snapshot;
    if (snap.m_bPreFlop)
        DealPreFlop(snap.m_vecHoleCards, snap.m_vecSeats, false);
    auto replay = [&](size_t street, auto&& deal) {
        const SStreet& s = snap.m_aStreets[street];
        const int frame = snap.m_aFrames[street];
        // Only the street that was in flight has a frame of 0 or more, and it resumes from there.
        // A street at -2 is placed at once without animation; so is one without a stored situation
        // name.
        if (frame >= 0 && !s.m_strSituation.empty())
            deal(s.m_strSituation, true, s.m_nTime, frame, s.m_bRabbit);
        else
            deal(Str(), false, 0, -1, s.m_bRabbit);
    };
    if (snap.m_bFlop)
        replay(0, [&](const Str& name, bool animate, int time, int frame, bool rabbit) {
            DealFlop(snap.m_vecFlopCodes, name, animate, time, frame, rabbit);
        });
    if (snap.m_bTurn)
        replay(1, [&](const Str& name, bool animate, int time, int frame, bool rabbit) {
            DealTurn(snap.m_strTurnCode, name, animate, time, frame, rabbit);
        });
    if (snap.m_bRiver)
        replay(2, [&](const Str& name, bool animate, int time, int frame, bool rabbit) {
            DealRiver(snap.m_strRiverCode, name, animate, time, frame, rabbit);
        });
    // This ends a resumed street at its last frame, since the highlight finishes running deals
    // first.
    if (!snap.m_strWinningCards.empty())
        HighlightTableWinCards(snap.m_strWinningCards);
}

} // namespace ktvpokerlib
