// The card deck's deals: pre-flop passes, flop, turn and river off the pile, their starts and completions, the
// watchdog and the early finish.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "framework/displayobj/CDisplayObject.h"
#include "pokerlib/displayobject/cards/CKtvPokerPlayingCard3D.h"
#include "pokerlib/table/cards/CKtvPokerCardDeck.h"
#include "pokerlib/table/cards/CKtvPokerTableCardBase.h"
#include "pokerlib/table/cards/CardDeckParts.h"

namespace ktvpokerlib {

using namespace carddeck;

namespace {

// A code the deck shows: the lower-cased two-character code, or "" (the back) for anything without a face.
TKtvString<char> FaceOf(const TKtvString<char>& code)
{
    const TKtvString<char> normal = CKtvPokerTableCardBase::NormalizeCardCode(code);
    return normal.size() == 2 ? normal : TKtvString<char>();
}

// Ten minutes, 600000 ms: the longest wait RemainingMs reports, also used when the speed gives no
// usable answer.
constexpr long long MAX_WATCHDOG_MS = 10 * 60 * 1000;
constexpr int MAX_PREFLOP_CARD_DELAY_MS = 10 * 1000;

// Timeline keys by flop position: entry j belongs to m_vecFlopWrappers[j] and m_aFlopIndices[j].
const char* const FLOP_KEYS[3] = {"flopCard0", "flopCard1", "flopCard2"};

} // namespace

// Halts a card without it counting as a finished deal. The flag is raised around Play(false)
// because the stop event can be raised inside that call. Callers may already hold the stage lock,
// so it has to allow re-entry.
void CKtvPokerCardDeck::StopWrapper(const DisplayObjectPtr& wrapper)
{
    libzarn::IAnimation* animation = AnimationOf(wrapper.get());
    if (!animation || !animation->IsPlaying())
        return;
    CScopedStageLock lock(m_pStage);
    m_bSelfStop = true;
    animation->Play(false);
    m_bSelfStop = false;
}

// The card is stopped before the frame is shown, so the animation cannot run on from it. A
// timeline of length 0 simply shows frame 0.
void CKtvPokerCardDeck::ShowLastAnimationFrame(const DisplayObjectPtr& wrapper)
{
    libzarn::IAnimation* animation = AnimationOf(wrapper.get());
    if (!animation)
        return;
    CScopedStageLock lock(m_pStage);
    StopWrapper(wrapper);
    animation->ShowFrame(static_cast<int>(animation->GetTimeLength()));
}

// Decides between flying a card and placing it at once. The caller's wish, the deck-wide switch
// and a timeline longer than 0 must all agree.
bool CKtvPokerCardDeck::IsPlayable(const DisplayObjectPtr& wrapper, bool animate) const
{
    libzarn::IAnimation* animation = AnimationOf(wrapper.get());
    return animate && m_bCardAnimationsOn && animation && animation->GetTimeLength() > 0;
}

long long CKtvPokerCardDeck::RemainingMs(const DisplayObjectPtr& wrapper) const
{
    libzarn::IAnimation* animation = AnimationOf(wrapper.get());
    if (!animation)
        return 0;
    CScopedStageLock lock(m_pStage);
    const float speed = animation->GetSpeed();
    // Frames left are taken as milliseconds at speed 1: 300 frames left at speed 0.5 give 601. A
    // current frame past the end counts as nothing left.
    const long long left = std::max<long long>(animation->GetTimeLength() - animation->GetCurrentFrame(), 0);
    // Written as a negation so that a speed that is not a number also lands here, along with zero
    // and negative speeds, before the division.
    if (!(speed > 0.0f))
        return MAX_WATCHDOG_MS;
    return std::min(static_cast<long long>(static_cast<double>(left) / speed) + 1, MAX_WATCHDOG_MS);
}

// One watchdog runs at a time: arming drops the previous one. Since SetSituation disarms it, arm
// only after the situation has been set.
void CKtvPokerCardDeck::ArmWatchdog(const DisplayObjectPtr& wrapper, long long milliseconds)
{
    DisarmWatchdog();
    if (!wrapper)
        return;
    m_spWatchdogTarget = wrapper;
    // At least 1 ms, because DisarmWatchdog uses 0 to switch the timer off.
    wrapper->SetTimer(std::max<long long>(milliseconds, 1), false);
}

void CKtvPokerCardDeck::DisarmWatchdog()
{
    if (m_spWatchdogTarget)
        m_spWatchdogTarget->SetTimer(0, false);
    m_spWatchdogTarget.reset();
}

// The stop notice of some card did not arrive in time, so the situation is closed by force. The
// owner is notified as for a normal end, otherwise it would wait for the deal for good.
void CKtvPokerCardDeck::OnWatchdog()
{
    m_spWatchdogTarget.reset();
    if (m_nSituation == SITUATION_CLEAR)
        FinishClear();
    else if (m_nSituation != SITUATION_IDLE)
        FinishValidCardsAnimations(true);
}

// The one place here that changes the situation. It drops the watchdog of the old one and outdates
// its stop notices, so call it once per deal and before the cards start.
void CKtvPokerCardDeck::SetSituation(int situation)
{
    DisarmWatchdog();
    m_nSituation = situation;
    ++m_nSituationSerial;
}

// Resets the counters, enters the pre-flop situation and gives out the first card; the rest follow
// by timer, or at once in the loop of DealNextPreFlopCard.
bool CKtvPokerCardDeck::DealPreFlop(const std::vector<Str>& holeCards, const std::vector<Str>& seats, bool animate)
{
    if (!m_pCurrentSet || m_bDealingActive || seats.empty())
        return false;
    // A deal never overlaps another: what still runs ends at its last frame first (a clear's end may start a
    // deal that waited for it, which ends the same way).
    for (int i = 0; i < 4 && m_nSituation != SITUATION_IDLE; ++i) {
        if (m_nSituation == SITUATION_CLEAR)
            FinishClear();
        else
            FinishValidCardsAnimations(true);
    }
    m_vecHoleCards = holeCards;
    m_vecSeats = seats;
    // The orientation snapshot gets the cards and seats as well, so ReplaySnapshot works from a
    // copy of its own.
    m_snapshot.m_vecHoleCards = holeCards;
    m_snapshot.m_vecSeats = seats;
    m_nCardsDealt = 0;
    m_vecPreFlopFinished.clear();
    m_nPreFlopTarget = m_nCardsToDeal;
    // A configured delay is forced into 1 to 10000 ms; without one the current value stays. Zero
    // would not do as a timer interval, since 0 switches timers off in this class.
    if (const CKtvVariant* delay = Animation("preflop_card_delay"))
        m_nCardDelay = std::clamp(delay->AsInt(), 1, MAX_PREFLOP_CARD_DELAY_MS);
    m_pCurrentSet->m_vecDealtHoleWrappers.clear();
    SetSituation(SITUATION_PREFLOP);
    m_bDealingActive = true;
    DealNextPreFlopCard(animate);
    return true;
}

// Gives out cards until one is really flying, then leaves; the timer set on that card brings
// control back for the next. With a target of 0 the loop is skipped and the deal ends at once.
void CKtvPokerCardDeck::DealNextPreFlopCard(bool animate)
{
    // Cards placed at once are dealt in this loop, one after the other, rather than by recursion.
    while (m_bDealingActive && m_nSituation == SITUATION_PREFLOP && m_nCardsDealt < m_nPreFlopTarget) {
        bool played = false;
        if (!DealOnePreFlopCard(animate, played)) {
            if (!m_bShortPileLogged)
                std::fprintf(stderr, "card deck: the pile of %zu cards has none left for pre-flop card %d of %d\n",
                             m_pCurrentSet ? m_pCurrentSet->m_vecWrappers.size() : size_t(0), m_nCardsDealt + 1,
                             m_nPreFlopTarget);
            m_bShortPileLogged = true;
            // The deal shrinks to what the pile could give, so the end test can still be met. With
            // 18 cards wanted from a pile of 10, nine are dealt and the target becomes 9.
            m_nPreFlopTarget = m_nCardsDealt;
            break;
        }
        if (played)
            return;
    }
    // Reached when no card of this call is in flight. If earlier cards still fly, their stop
    // notices end the deal through OnPreFlopCardFinished instead.
    if (m_bDealingActive && m_nSituation == SITUATION_PREFLOP &&
        static_cast<int>(m_vecPreFlopFinished.size()) >= m_nPreFlopTarget)
        EndPreFlop();
}

bool CKtvPokerCardDeck::DealOnePreFlopCard(bool animate, bool& played)
{
    SCardDeckDisplayObjectsSet& set = *m_pCurrentSet;
    const size_t index = static_cast<size_t>(m_nNextCardIndex);
    // The last card of the pile never leaves it.
    if (index + 1 >= set.m_vecWrappers.size())
        return false;
    const size_t seatCount = m_vecSeats.size();
    // Cards go round the seats one at a time. With 3 seats, the deal's fifth card (m_nCardsDealt
    // 4) goes to seat entry 1 as card number 1, that player's second.
    const Str& seat = m_vecSeats[static_cast<size_t>(m_nCardsDealt) % seatCount];
    const int player = std::atoi(seat.c_str());
    const int cardNumber = m_nCardsDealt / static_cast<int>(seatCount);
    DisplayObjectPtr wrapper = set.m_vecWrappers[index];
    CKtvVariant tag;
    tag.Reset(CKtvVariant::Type::MAP);
    // The tag tells the owner which seat and card finished. It is read back from the object when
    // the animation ends, or sent directly below for a card placed at once.
    tag.AddToMap("idxPlayer", CKtvVariant(player));
    {
        CScopedStageLock lock(m_pStage);
        const CKtvVariant* timelines = Member(Animation("preflop"), seat.c_str());
        if (timelines && timelines->GetType() == CKtvVariant::Type::VECTOR) {
            tag.AddToMap("idxCard", CKtvVariant(cardNumber));
            if (static_cast<size_t>(cardNumber) < timelines->GetSize())
                SetDealingCardAnimationTweensFrom(wrapper, timelines->VectorAt(cardNumber));
        }
        // Without a code for this card only its visibility is set: it keeps the face it has on the
        // pile, which after a reset is the back.
        if (static_cast<size_t>(m_nCardsDealt) < m_vecHoleCards.size())
            SetDealingCardProperties(index, m_pCurrentConfig->m_varHandCardProperties,
                                     m_vecHoleCards[static_cast<size_t>(m_nCardsDealt)], false);
        else
            set.m_vecCards[index]->SetVisible(true);
        ++m_nNextCardIndex;
        ++m_nCardsDealt;
        wrapper->SetTag(tag);
        // While this is set, IsPreFlopDealt stays false. EndPreFlop or an early finish releases
        // it.
        set.m_spLastPreFlopWrapper = wrapper;
        set.m_vecDealtHoleWrappers.push_back(wrapper);
        played = IsPlayable(wrapper, animate);
        if (played) {
            AnimationOf(wrapper.get())->SetSpeed(1.0f);
            AnimationOf(wrapper.get())->ShowFrame(0);
            AnimationOf(wrapper.get())->Play(true);
        } else {
            ShowLastAnimationFrame(wrapper);
        }
        wrapper->SetVisible(true);
    }
    if (played) {
        // The same wrapper's timer has two uses: between cards it paces the deal, and on the last
        // card it serves as the watchdog.
        if (m_nCardsDealt < m_nPreFlopTarget) {
            wrapper->SetTimer(m_nCardDelay, false);
        } else {
            // An earlier card may have a longer timeline than the last one, so the wait covers the
            // slowest of them.
            long long longest = 0;
            for (const DisplayObjectPtr& hole : set.m_vecDealtHoleWrappers)
                longest = std::max(longest, RemainingMs(hole));
            ArmWatchdog(wrapper, longest + WATCHDOG_SLACK_MS);
        }
        return true;
    }
    // A card placed at once raises no stop event, so it is counted and reported here.
    m_vecPreFlopFinished.push_back(wrapper.get());
    SendNotificationMessage(MESSAGE_NOTIFY_PREFLOP_CARD_FINISHED, tag);
    return true;
}

// Counts a landed hole card once. Foreign objects and repeated notices are dropped, since a double
// count would end the deal while a card still flies.
void CKtvPokerCardDeck::OnPreFlopCardFinished(libzarn::IDisplayObject* object)
{
    const auto& dealt = m_pCurrentSet->m_vecDealtHoleWrappers;
    const bool ours =
        std::any_of(dealt.begin(), dealt.end(), [&](const DisplayObjectPtr& w) { return w.get() == object; });
    if (!ours || std::find(m_vecPreFlopFinished.begin(), m_vecPreFlopFinished.end(), object) !=
                     m_vecPreFlopFinished.end())
        return;
    m_vecPreFlopFinished.push_back(object);
    SendNotificationMessage(MESSAGE_NOTIFY_PREFLOP_CARD_FINISHED, object->GetTag());
    // Cards overlap, so the first ones can land before the last has left the pile. Both counts
    // must have reached the target.
    if (m_nCardsDealt >= m_nPreFlopTarget && static_cast<int>(m_vecPreFlopFinished.size()) >= m_nPreFlopTarget)
        EndPreFlop();
}

// Closes the deal in an order that matters: the state is cleared before CheckDealingQueue, which
// may start a waiting flop straight away. The target is kept, because IsPreFlopDealt compares
// against it for the rest of the hand.
void CKtvPokerCardDeck::EndPreFlop()
{
    SendNotificationMessage(MESSAGE_NOTIFY_PREFLOP_FINISHED, CKtvVariant());
    SetSituation(SITUATION_IDLE);
    m_nCardsDealt = 0;
    m_bDealingActive = false;
    if (m_pCurrentSet)
        m_pCurrentSet->m_spLastPreFlopWrapper.reset();
    CheckDealingQueue();
}

void CKtvPokerCardDeck::SetDealingCardAnimationTweensFrom(const DisplayObjectPtr& wrapper,
                                                         const CKtvVariant* timeline)
{
    libzarn::ITweenAnimation* tweens = TweensOf(wrapper.get());
    if (!tweens)
        return;
    CScopedStageLock lock(m_pStage);
    // The card is halted before its keys are exchanged, so no animation runs on over a replaced
    // timeline.
    StopWrapper(wrapper);
    // Without a timeline of its own the card keeps no other's keys: it is placed at once.
    if (!IsNonEmptyList(timeline) || tweens->ReplaceTweensFromDef(*timeline) != 0)
        tweens->ReplaceTweensFromDef(std::vector<std::shared_ptr<CKtvVariant>>());
}

void CKtvPokerCardDeck::SetDealingCardAnimationTweens(const DisplayObjectPtr& wrapper, const Str& situation,
                                                      const Str& cardKey)
{
    // The situation's own entry for the card wins. If the situation is empty or has no such entry,
    // the entry of the same key at the top level of the animations is taken.
    const CKtvVariant* timeline = nullptr;
    if (!situation.empty())
        timeline = Member(Animation(situation.c_str()), cardKey.c_str());
    if (!timeline)
        timeline = Animation(cardKey.c_str());
    SetDealingCardAnimationTweensFrom(wrapper, timeline);
}

// Turns a pile card into the given face and makes it visible. An empty face shows the back.
void CKtvPokerCardDeck::SetDealingCardProperties(size_t pileIndex, const CKtvVariant& properties, const Str& code,
                                                 bool rabbit)
{
    if (!m_pCurrentSet || pileIndex >= m_pCurrentSet->m_vecCards.size())
        return;
    CKtvPokerPlayingCard3D& card = *m_pCurrentSet->m_vecCards[pileIndex];
    const Str face = FaceOf(code);
    CScopedStageLock lock(m_pStage);
    card.SetFaceId(face, face.empty());
    card.ShowRabbit(rabbit);
    card.SetVisible(true);
    if (IsMap(&properties))
        card.SetPropertiesAsVariant(properties);
    // Kept in step with the shown face, because SetHighlight compares these codes and not the
    // cards.
    m_pCurrentSet->m_vecCodes[pileIndex] = face;
}

// Starts one card of a street or places it at its end. Callers pass first and last so that a
// three-card flop changes the situation once and completes once.
void CKtvPokerCardDeck::StartDealingCardAnimation(const DisplayObjectPtr& wrapper, bool first, bool last,
                                                  int situation, bool animate, int time, int startFrame)
{
    libzarn::IAnimation* animation = AnimationOf(wrapper.get());
    if (!animation)
        return;
    if (animate) {
        // A second change within one deal would bump the serial again and turn the stop notices of
        // cards already started stale.
        if (first)
            SetSituation(situation);
        {
            CScopedStageLock lock(m_pStage);
            const int frames = animation->GetFrameCount();
            // The timeline is stretched to the asked time: 300 frames in 600 ms give speed 0.5. A
            // time below 1 or an empty timeline plays at speed 1.
            animation->SetSpeed(time < 1 || frames <= 0 ? 1.0f : static_cast<float>(frames) / static_cast<float>(time));
            wrapper->SetVisible(true);
            // The clamp turns a start frame of -1 into 0 and keeps a resumed frame inside the
            // timeline.
            animation->ShowFrame(std::clamp(startFrame, 0, static_cast<int>(animation->GetTimeLength())));
            animation->Play(true);
        }
        // With 300 frames left at speed 0.5 this waits 601 + 500 = 1101 ms.
        if (last)
            ArmWatchdog(wrapper, RemainingMs(wrapper) + WATCHDOG_SLACK_MS);
        return;
    }
    ShowLastAnimationFrame(wrapper);
    {
        CScopedStageLock lock(m_pStage);
        wrapper->SetVisible(true);
    }
    // Placed cards raise no stop event, so the street is completed here. In that case the street's
    // own situation was not entered, but the owner is notified all the same.
    if (last)
        CompleteStreet(situation);
}

// The deck is idle before the queue is looked at, because waiting deals start only then. A new
// deal may already be running when this returns.
void CKtvPokerCardDeck::CompleteStreet(int situation)
{
    const int kind = situation == SITUATION_FLOP    ? MESSAGE_NOTIFY_FLOP_FINISHED
                     : situation == SITUATION_TURN  ? MESSAGE_NOTIFY_TURN_FINISHED
                     : situation == SITUATION_RIVER ? MESSAGE_NOTIFY_RIVER_FINISHED
                                                    : MESSAGE_NOTIFY_CLEAR_TABLE_FINISHED;
    SendNotificationMessage(kind, CKtvVariant());
    SetSituation(SITUATION_IDLE);
    CheckDealingQueue();
}

// Routes a card's stop to the running situation. For a street or a clear the result is true even
// when the object is not one of its cards; in the pre-flop and idle situations it is false.
bool CKtvPokerCardDeck::HandleAnimationStopSituation(libzarn::IDisplayObject* object)
{
    if (!m_pCurrentSet || !object)
        return false;
    CScopedStageLock lock(m_pStage);
    SCardDeckDisplayObjectsSet& set = *m_pCurrentSet;
    switch (m_nSituation) {
    case SITUATION_PREFLOP:
        OnPreFlopCardFinished(object);
        return false;
    case SITUATION_FLOP:
        for (size_t j = 0; j < set.m_vecFlopWrappers.size() && j < 3; ++j) {
            // The per-card flag makes a repeated stop of the same card harmless to the count.
            if (set.m_vecFlopWrappers[j].get() != object || m_aFlopFinished[j])
                continue;
            m_aFlopFinished[j] = true;
            object->SetVisible(true);
            if (++m_nFlopCardsFinished >= m_nFlopCardsExpected)
                CompleteStreet(SITUATION_FLOP);
        }
        return true;
    case SITUATION_TURN:
    case SITUATION_RIVER: {
        // A stop only completes the street if it comes from the street's own card, so a late one
        // from another card changes nothing.
        const DisplayObjectPtr& street = m_nSituation == SITUATION_TURN ? set.m_spTurnWrapper : set.m_spRiverWrapper;
        if (street.get() == object) {
            object->SetVisible(true);
            CompleteStreet(m_nSituation);
        }
        return true;
    }
    case SITUATION_CLEAR: {
        auto it = std::find_if(m_vecClearing.begin(), m_vecClearing.end(),
                               [&](const DisplayObjectPtr& w) { return w.get() == object; });
        if (it != m_vecClearing.end()) {
            // The clear ends with the last card to stop, whatever the order in which they land.
            m_vecClearing.erase(it);
            if (m_vecClearing.empty())
                FinishClear();
        }
        return true;
    }
    default:
        return false;
    }
}

// Deals three new cards, updates a flop that already lies, or queues the request while another
// situation runs.
void CKtvPokerCardDeck::DealFlop(const std::vector<Str>& cards, const Str& situation, bool animate, int time,
                                 int startFrame, bool rabbit)
{
    if (!m_pCurrentSet)
        return;
    SCardDeckDisplayObjectsSet& set = *m_pCurrentSet;
    std::vector<Str> codes;
    // Codes are normalized before they are stored or queued, so later comparisons see one form.
    // Cards beyond the third are ignored.
    for (size_t j = 0; j < cards.size() && j < 3; ++j)
        codes.push_back(FaceOf(cards[j]));
    // While the board is being cleared its cards belong to the hand that ended: a new flop waits for the reset.
    if (set.m_vecFlopWrappers.size() == 3 && m_nSituation != SITUATION_CLEAR) {
        DealFlopAgain(codes, situation, animate, time, startFrame, rabbit);
        return;
    }
    if (m_nSituation != SITUATION_IDLE) {
        // The entry has no room for a start frame, so a deal that waited does not resume at the
        // frame given here.
        Enqueue({QUEUE_KIND_FLOP, codes, situation, animate, time, rabbit});
        return;
    }
    const size_t next = static_cast<size_t>(m_nNextCardIndex);
    // The highest of the three indices must still be in the pile: with 52 cards the last possible
    // start is 49.
    if (next + 2 >= set.m_vecWrappers.size()) {
        std::fprintf(stderr, "card deck: the pile of %zu cards has no flop left at card %zu\n",
                     set.m_vecWrappers.size(), next);
        return;
    }
    m_vecFlopCodes = codes;
    set.m_vecFlopWrappers.assign(3, nullptr);
    // Without a situation name the stored name and time stay as they are. After a reset the name
    // is empty, and an orientation change then places the flop without animation.
    if (!situation.empty()) {
        m_aStreets[0].m_strSituation = situation;
        m_aStreets[0].m_nTime = time;
    }
    m_aStreets[0].m_bRabbit = rabbit;
    bool playable = true;
    {
        CScopedStageLock lock(m_pStage);
        for (size_t j = 0; j < 3; ++j) {
            // The flop is laid out from the lowest of its three cards: with the next card at 4,
            // positions 0, 1 and 2 take indices 6, 5 and 4.
            const size_t k = next + 2 - j;
            set.m_vecFlopWrappers[j] = set.m_vecWrappers[k];
            m_aFlopIndices[j] = static_cast<int>(k);
            SetDealingCardAnimationTweens(set.m_vecWrappers[k], situation, FLOP_KEYS[j]);
            SetDealingCardProperties(k, m_pCurrentConfig->m_varTableCardProperties, j < codes.size() ? codes[j] : Str(),
                                     rabbit);
            // The three cards share one answer. If one of them has no timeline, all are placed at
            // once, so the flop does not end up half flying.
            playable = playable && IsPlayable(set.m_vecWrappers[k], animate);
        }
    }
    m_nFlopCardsFinished = 0;
    m_nFlopCardsExpected = 3;
    m_aFlopFinished = {false, false, false};
    // The pile index moves on before the cards start, because a flop placed at once completes
    // inside the loop and a waiting turn may then take its card from this index.
    m_nNextCardIndex += 3;
    for (size_t j = 0; j < 3; ++j)
        StartDealingCardAnimation(set.m_vecFlopWrappers[j], j == 0, j == 2, SITUATION_FLOP, playable, time,
                                  startFrame);
}

// Handles a flop that is already on the board. Faces are changed in place, and the animation is
// replayed only for an animated rabbit deal with a situation name and at least one different code.
void CKtvPokerCardDeck::DealFlopAgain(const std::vector<Str>& codes, const Str& situation, bool animate, int time,
                                      int startFrame, bool rabbit)
{
    SCardDeckDisplayObjectsSet& set = *m_pCurrentSet;
    bool changed = false;
    // A card that had no code before counts as changed: {2c, kd} followed by {2c, kd, 9s} differs
    // at the third.
    for (size_t j = 0; j < codes.size(); ++j)
        changed = changed || j >= m_vecFlopCodes.size() || codes[j] != m_vecFlopCodes[j];
    const bool again = animate && rabbit && !situation.empty() && changed && !codes.empty();
    // Queued before a face or stored code is touched. Otherwise the codes would already match when
    // the entry is taken out, and the replay would be skipped.
    if (again && m_nSituation != SITUATION_IDLE) {
        Enqueue({QUEUE_KIND_FLOP, codes, situation, animate, time, rabbit});
        return;
    }
    for (size_t j = 0; j < codes.size(); ++j)
        SetDealingCardProperties(static_cast<size_t>(m_aFlopIndices[j]), m_pCurrentConfig->m_varTableCardProperties,
                                 codes[j], rabbit);
    for (size_t j = 0; j < codes.size(); ++j)
        if (j < m_vecFlopCodes.size())
            m_vecFlopCodes[j] = codes[j];
        else
            m_vecFlopCodes.push_back(codes[j]);
    if (!again)
        return;
    m_aStreets[0] = {situation, time, rabbit};
    bool playable = true;
    for (size_t j = 0; j < codes.size(); ++j) {
        SetDealingCardAnimationTweens(set.m_vecFlopWrappers[j], situation, FLOP_KEYS[j]);
        playable = playable && IsPlayable(set.m_vecFlopWrappers[j], animate);
    }
    m_nFlopCardsFinished = 0;
    // Only the cards that came with a code play again. Expecting three when two were given would
    // leave the flop open until the watchdog closes it.
    m_nFlopCardsExpected = static_cast<int>(codes.size());
    m_aFlopFinished = {false, false, false};
    for (size_t j = 0; j < codes.size(); ++j)
        StartDealingCardAnimation(set.m_vecFlopWrappers[j], j == 0, j + 1 == codes.size(), SITUATION_FLOP, playable,
                                  time, startFrame);
}

void CKtvPokerCardDeck::DealTurn(const Str& card, const Str& situation, bool animate, int time, int startFrame,
                                 bool rabbit)
{
    DealBoardCard(QUEUE_KIND_TURN, card, situation, animate, time, startFrame, rabbit);
}

void CKtvPokerCardDeck::DealRiver(const Str& card, const Str& situation, bool animate, int time, int startFrame,
                                  bool rabbit)
{
    DealBoardCard(QUEUE_KIND_RIVER, card, situation, animate, time, startFrame, rabbit);
}

// Shared path of turn and river, working through references to the street's own slots. False means
// the deal was queued or could not be made; true means the card was dealt or updated.
bool CKtvPokerCardDeck::DealBoardCard(int kind, const Str& card, const Str& situation, bool animate, int time,
                                      int startFrame, bool rabbit)
{
    if (!m_pCurrentSet)
        return false;
    SCardDeckDisplayObjectsSet& set = *m_pCurrentSet;
    const bool turn = kind == QUEUE_KIND_TURN;
    DisplayObjectPtr& wrapper = turn ? set.m_spTurnWrapper : set.m_spRiverWrapper;
    int& pileIndex = turn ? m_nTurnIndex : m_nRiverIndex;
    Str& lastCode = turn ? m_strTurnCode : m_strRiverCode;
    SStreet& street = m_aStreets[turn ? 1 : 2];
    const int streetSituation = turn ? SITUATION_TURN : SITUATION_RIVER;
    const char* key = turn ? "turn" : "river";
    const Str code = FaceOf(card);
    // During a clear the slot still holds the card of the ended hand, so the request falls through
    // to the queue.
    if (wrapper && m_nSituation != SITUATION_CLEAR) {
        const bool again = animate && rabbit && !situation.empty() && code != lastCode;
        // As with the flop, the request waits with the old code still stored, so that the
        // difference is still there when its turn comes.
        if (again && m_nSituation != SITUATION_IDLE) {
            Enqueue({kind, {code}, situation, animate, time, rabbit});
            return false;
        }
        // A card already on the board changes its face where it lies and takes no new card from
        // the pile.
        SetDealingCardProperties(static_cast<size_t>(pileIndex), m_pCurrentConfig->m_varTableCardProperties, code,
                                 rabbit);
        lastCode = code;
        if (!again)
            return true;
        street = {situation, time, rabbit};
        SetDealingCardAnimationTweens(wrapper, situation, key);
        StartDealingCardAnimation(wrapper, true, true, streetSituation, IsPlayable(wrapper, animate), time,
                                  startFrame);
        return true;
    }
    if (m_nSituation != SITUATION_IDLE) {
        Enqueue({kind, {code}, situation, animate, time, rabbit});
        return false;
    }
    const size_t next = static_cast<size_t>(m_nNextCardIndex);
    // A single card is needed, so the last index of the pile still passes: 51 with 52 cards.
    if (next >= set.m_vecWrappers.size()) {
        std::fprintf(stderr, "card deck: the pile of %zu cards has no %s left\n", set.m_vecWrappers.size(), key);
        return false;
    }
    lastCode = code;
    pileIndex = static_cast<int>(next);
    if (!situation.empty()) {
        street.m_strSituation = situation;
        street.m_nTime = time;
    }
    street.m_bRabbit = rabbit;
    wrapper = set.m_vecWrappers[next];
    SetDealingCardAnimationTweens(wrapper, situation, key);
    SetDealingCardProperties(next, m_pCurrentConfig->m_varTableCardProperties, code, rabbit);
    // Advanced before the start, since a card placed at once completes the street and may let a
    // queued river take the next index.
    ++m_nNextCardIndex;
    StartDealingCardAnimation(wrapper, true, true, streetSituation, IsPlayable(wrapper, animate), time, startFrame);
    return true;
}

// Lists the cards of the running deal. It depends on m_nSituation, so it must be called before the
// situation is changed; idle and clear give an empty list.
std::vector<CKtvPokerCardDeck::DisplayObjectPtr> CKtvPokerCardDeck::RunningWrappers() const
{
    std::vector<DisplayObjectPtr> running;
    if (!m_pCurrentSet)
        return running;
    const SCardDeckDisplayObjectsSet& set = *m_pCurrentSet;
    if (m_nSituation == SITUATION_PREFLOP)
        running = set.m_vecDealtHoleWrappers;
    else if (m_nSituation == SITUATION_FLOP)
        running = set.m_vecFlopWrappers;
    else if (m_nSituation == SITUATION_TURN && set.m_spTurnWrapper)
        running.push_back(set.m_spTurnWrapper);
    else if (m_nSituation == SITUATION_RIVER && set.m_spRiverWrapper)
        running.push_back(set.m_spRiverWrapper);
    return running;
}

// Cuts the running deal short at its final picture. A clear is left alone, as it has its own end
// in FinishClear.
void CKtvPokerCardDeck::FinishRunningDeal(bool notify)
{
    const int situation = m_nSituation;
    if (situation == SITUATION_IDLE || situation == SITUATION_CLEAR)
        return;
    CScopedStageLock lock(m_pStage);
    const std::vector<DisplayObjectPtr> running = RunningWrappers();
    // Idle comes before the cards are stopped, so stop notices already posted are stale and cannot
    // complete the deal a second time.
    SetSituation(SITUATION_IDLE);
    for (const DisplayObjectPtr& wrapper : running) {
        if (!wrapper)
            continue;
        ShowLastAnimationFrame(wrapper);
        wrapper->SetVisible(true);
    }
    if (situation == SITUATION_PREFLOP && m_pCurrentSet) {
        m_pCurrentSet->m_spLastPreFlopWrapper.reset();
        // Every card had left the pile: the deal is complete. Otherwise the rest stays until the deck is reset.
        if (m_nCardsDealt >= m_nPreFlopTarget)
            m_bDealingActive = false;
    }
    if (!notify)
        return;
    // The owner gets one notification for the whole deal. Hole cards cut short here are not
    // reported one by one.
    const int kind = situation == SITUATION_PREFLOP ? MESSAGE_NOTIFY_PREFLOP_FINISHED
                     : situation == SITUATION_FLOP  ? MESSAGE_NOTIFY_FLOP_FINISHED
                     : situation == SITUATION_TURN  ? MESSAGE_NOTIFY_TURN_FINISHED
                                                    : MESSAGE_NOTIFY_RIVER_FINISHED;
    SendNotificationMessage(kind, CKtvVariant());
}

void CKtvPokerCardDeck::FinishValidCardsAnimations(bool notify)
{
    CScopedStageLock lock(m_pStage);
    std::lock_guard<std::recursive_mutex> queueLock(m_queueMutex);
    // The earlier value is put back at the end, so a call made from inside another drain does not
    // lift that drain's mark.
    const bool draining = m_bDrainingQueue;
    m_bDrainingQueue = true;
    FinishRunningDeal(notify);
    // Every waiting deal is played to its end at once; each entry is taken once, so this ends.
    SCardsDealQueue entry;
    // Each entry is started and brought to its end before the next one is taken. In a clear the
    // deck is not idle, so the loop does not run and the waiting deals stay queued.
    while (m_nSituation == SITUATION_IDLE && DequeueOne(entry)) {
        DispatchQueued(entry);
        FinishRunningDeal(notify);
    }
    m_bDrainingQueue = draining;
}

} // namespace ktvpokerlib
