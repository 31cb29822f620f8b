/*
 * Builds and keeps the piles of 3D cards a table deals from, one per orientation, and routes their
 * animation and timer messages. Create reads both configurations and builds the pile of the
 * present orientation; AssignObjects builds the other when first given its container, and switches
 * the current pointers. A stopped card animation is posted back to the deck with the situation
 * serial, and OnMessage acts on it if that serial still holds. Flop, turn and river deals that
 * have to wait sit in a mutex-guarded queue, which CheckDealingQueue drains while the deck is
 * idle.
 */
#include "pokerlib/table/cards/CKtvPokerCardDeck.h"

#include <algorithm>
#include <cstdio>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/displayobject/cards/CKtvPokerPlayingCard3D.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/table/cards/CardDeckParts.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

using namespace carddeck;

namespace {

// The orientation form of a key ("...Portrait", "...Landscape") first, then the plain one.
const CKtvVariant* ReadDefinition(CKtvObject& definitions, const char* key, const char* suffix, CKtvVariant& holder)
{
    // A NONE value under the orientation name counts as missing, so the plain name is tried next.
    // The result points into the caller's holder and is valid as long as that is.
    const TKtvString<char> names[] = {TKtvString<char>(key) + TKtvString<char>(suffix), TKtvString<char>(key)};
    for (const TKtvString<char>& name : names) {
        if (definitions.GetParameter(name, holder) && holder.GetType() != CKtvVariant::Type::NONE)
            return &holder;
    }
    return nullptr;
}

} // namespace

CKtvPokerCardDeck::CKtvPokerCardDeck()
{
    void* service = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerSoundsManager::IID, &service))
        m_pSounds = static_cast<IKtvPokerSoundsManager*>(service);
}

CKtvPokerCardDeck::~CKtvPokerCardDeck()
{
    // The wrappers stay with their container; they must not call back into a deck that is gone.
    for (SCardDeckDisplayObjectsSet& set : m_aSets)
        for (const DisplayObjectPtr& wrapper : set.m_vecWrappers)
            if (wrapper && m_spStopListener)
                wrapper->RemoveEventListener(m_spStopListener);
}

bool CKtvPokerCardDeck::ReadConfig(CKtvObject& definitions, const char* suffix, SCardDeckConfigData& out) const
{
    struct SKey {
        const char* name;
        CKtvVariant* target;
        bool required;
    } keys[] = {
        {"defTableCard3dObject", &out.m_varCardObject, true},
        {"defTable3dCardsAnimations", &out.m_varAnimations, true},
        {"defTableCardDeckDefaultSetup", &out.m_varDefaultSetup, true},
        {"defTableCard3DObjectPropertiesTableCard", &out.m_varTableCardProperties, false},
        {"defTableCard3DObjectPropertiesHandCard", &out.m_varHandCardProperties, false},
    };
    for (const SKey& key : keys) {
        CKtvVariant holder;
        const CKtvVariant* value = ReadDefinition(definitions, key.name, suffix, holder);
        // Required definitions must be maps, while an optional one is copied if found. A failure
        // can leave out partly filled, so callers should pass a scratch object.
        if (key.required && !IsMap(value))
            return false;
        if (value)
            key.target->CopyFrom(*value);
    }
    return true;
}

bool CKtvPokerCardDeck::Create(const DisplayObjectPtr& container, CKtvObject* definitions)
{
    if (m_bCreated || !container || !container->GetStage() || !container->GetID() || !*container->GetID() ||
        !definitions || definitions->GetParameters().empty())
        return false;
    // Both orientations are read into locals first, so a missing definition in either leaves the
    // deck as it was and Create can be called again.
    SCardDeckConfigData portrait, landscape;
    if (!ReadConfig(*definitions, "Portrait", portrait) || !ReadConfig(*definitions, "Landscape", landscape))
        return false;
    m_aConfigs[0] = std::move(portrait);
    m_aConfigs[1] = std::move(landscape);
    m_pStage = container->GetStage();
    m_strContainerId = container->GetID();
    m_bContainerVisible = container->GetVisible();
    libzarn::CDevice* device = libzarn::CDevice::GetInstance();
    // Without a device the deck starts in landscape, which is 2 here; 1 is portrait.
    m_nOrientation = device ? static_cast<int>(device->GetDeviceOrientation()) : 2;
    AssignObjects(container, m_nOrientation);
    m_bCreated = true;
    return true;
}

CKtvPokerCardDeck::SCardDeckDisplayObjectsSet& CKtvPokerCardDeck::SetOf(int orientation)
{
    return m_aSets[orientation == 1 ? 0 : 1];
}

void CKtvPokerCardDeck::AssignObjects(const DisplayObjectPtr& container, int orientation)
{
    // Any value other than 1 is treated as landscape, matching SetOf and the config index below.
    if (orientation != 1)
        orientation = 2;
    SCardDeckDisplayObjectsSet& set = SetOf(orientation);
    SCardDeckConfigData& config = m_aConfigs[orientation == 1 ? 0 : 1];
    // A pile is built once per orientation, and later calls just switch to it. A null container
    // still switches, even to a set whose pile has not been built.
    if (!set.m_spContainer && container) {
        set.m_spContainer = container;
        // One listener serves both piles. It captures this, which is why the destructor takes it
        // off the wrappers.
        if (!m_spStopListener)
            m_spStopListener = libzarn::CEventListener::Create(
                libzarn::CEvent::EVENT_ANIMATION_STOP,
                [this](libzarn::IEvent* event) { OnCardAnimationStopEventHandler(event); });
        CScopedStageLock lock(container->GetStage());
        BuildPile(set, config);
    }
    m_pCurrentSet = &set;
    m_pCurrentConfig = &config;
    m_nOrientation = orientation;
}

void CKtvPokerCardDeck::BuildPile(SCardDeckDisplayObjectsSet& set, const SCardDeckConfigData& config)
{
    libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
    if (!creator)
        return;
    // A reference into the set, so the depth read from the first card is kept for the pile.
    float& baseDepth = set.m_fBaseDepth;
    const size_t count = static_cast<size_t>(m_nNumberOfCards);
    for (size_t i = 0; i < count; ++i) {
        DisplayObjectPtr wrapper = creator->CreateDisplayObjectFromDefWithChildren(config.m_varCardObject);
        // A wrapper without an animation or tweens, or whose first child is not a playing card, is
        // dropped before anything is stored. Wrappers, cards and codes therefore stay parallel,
        // and one index serves all three.
        if (!wrapper || !AnimationOf(wrapper.get()) || !TweensOf(wrapper.get()))
            continue;
        auto card = std::dynamic_pointer_cast<CKtvPokerPlayingCard3D>(wrapper->GetChildAt(0));
        if (!card)
            continue;
        set.m_vecWrappers.push_back(wrapper);
        wrapper->AddEventListener(m_spStopListener);
        card->SetPropertiesAsVariant(config.m_varDefaultSetup);
        // Read after the default setup has placed the card and before RestackCard moves it, so
        // this is the depth from the definition.
        if (baseDepth == 0.0f)
            baseDepth = card->GetPos3D().z;
        // Uses the number of cards kept so far, not i, so a skipped wrapper leaves no gap in the
        // stack.
        RestackCard(*card, set.m_vecCards.size(), baseDepth, count);
        card->SetScale3DInDeck(card->GetScale(), false);
        // A pile built later, for instance after a turn, picks up the ids that were set before it
        // existed.
        if (!m_strDeckId.empty()) {
            card->SetCardBackId(m_strCardBackId);
            card->SetDeckId(m_strDeckId);
        }
        set.m_spContainer->AddChild(wrapper, false);
        card->SetVisible(m_bPileVisible);
        set.m_vecCards.push_back(card);
        set.m_vecCodes.emplace_back();
    }
}

void CKtvPokerCardDeck::RestackCard(CKtvPokerPlayingCard3D& card, size_t index, float baseDepth, size_t count)
{
    const libzarn::TPoint3D<float>& pos = card.GetPos3D();
    // The first card gets the largest z. With 10 cards of thickness 2 and base 100, index 0 lies
    // at 120 and index 9 at 102.
    const float z = static_cast<float>(count - index) * card.GetCardThickness() + baseDepth;
    card.SetPos3DInDeck(libzarn::TPoint3D<float>(pos.x, pos.y, z), true);
}

void CKtvPokerCardDeck::SetVisibleMode(bool visible)
{
    // Stored before the check for a current set, so that BuildPile applies it to cards created
    // later.
    m_bPileVisible = visible;
    if (!m_pCurrentSet)
        return;
    CScopedStageLock lock(m_pStage);
    // Starts at the next card to deal, so dealt cards keep their own visibility. A negative index
    // is raised to 0, since as size_t it would become huge and the loop would touch no card.
    for (size_t i = static_cast<size_t>(std::max(m_nNextCardIndex, 0)); i < m_pCurrentSet->m_vecCards.size(); ++i)
        m_pCurrentSet->m_vecCards[i]->SetVisible(visible);
}

void CKtvPokerCardDeck::SetNumberOfCards(int count)
{
    // Takes effect when a pile is built; piles that already exist keep their size.
    m_nNumberOfCards = std::clamp(count, 0, MAX_NUMBER_OF_CARDS);
}

void CKtvPokerCardDeck::SetDeckId(const Str& deckId)
{
    m_strDeckId = deckId;
    CScopedStageLock lock(m_pStage);
    // Both piles are updated, so a turn does not bring back cards with the old deck.
    for (SCardDeckDisplayObjectsSet& set : m_aSets)
        for (const auto& card : set.m_vecCards)
            card->SetDeckId(deckId);
}

void CKtvPokerCardDeck::SetCardBackId(const Str& backId)
{
    if (backId == m_strCardBackId)
        return;
    m_strCardBackId = backId;
    CScopedStageLock lock(m_pStage);
    for (SCardDeckDisplayObjectsSet& set : m_aSets)
        for (const auto& card : set.m_vecCards)
            card->SetCardBackId(backId);
}

void CKtvPokerCardDeck::SetDeckPos(const libzarn::TPoint3D<float>& pos)
{
    if (pos == m_ptDeckPos)
        return;
    m_ptDeckPos = pos;
    if (!m_pCurrentSet)
        return;
    CScopedStageLock lock(m_pStage);
    const size_t count = m_pCurrentSet->m_vecCards.size();
    // Moves the undealt cards of the current pile, with pos.z as the base of the stack. With 10
    // cards and 4 dealt, card 4 lies 6 thicknesses above pos.z and card 9 lies one above it.
    for (size_t i = static_cast<size_t>(std::max(m_nNextCardIndex, 0)); i < count; ++i) {
        CKtvPokerPlayingCard3D& card = *m_pCurrentSet->m_vecCards[i];
        const float z = static_cast<float>(count - i) * card.GetCardThickness() + pos.z;
        card.SetPos3DInDeck(libzarn::TPoint3D<float>(pos.x, pos.y, z), true);
    }
}

void CKtvPokerCardDeck::SetHandCardsCount(int count)
{
    m_nHandCardsCount = std::clamp(count, 0, MAX_NUMBER_OF_CARDS);
    RecomputeCardsToDeal();
}

void CKtvPokerCardDeck::SetActivePlayersOnTable(int count)
{
    m_nPlayers = std::clamp(count, 0, MAX_NUMBER_OF_CARDS);
    RecomputeCardsToDeal();
}

void CKtvPokerCardDeck::RecomputeCardsToDeal()
{
    // Two cards for 9 players give 18. The product is capped because both factors may be in range
    // while together they ask for more cards than a deck may have.
    m_nCardsToDeal = std::min(m_nHandCardsCount * m_nPlayers, MAX_NUMBER_OF_CARDS);
}

void CKtvPokerCardDeck::RegisterNotificationMessage(int kind, int messageId)
{
    // A second registration for the same kind replaces the first.
    m_mapNotifications[kind] = messageId;
}

void CKtvPokerCardDeck::SendNotificationMessage(int kind, const CKtvVariant& value)
{
    // A kind nobody registered is dropped silently; find keeps the lookup from adding an entry
    // with message id 0.
    auto it = m_mapNotifications.find(kind);
    if (it != m_mapNotifications.end() && m_pStage)
        m_pStage->PostFrameworkMessage(it->second, value);
}

const CKtvVariant* CKtvPokerCardDeck::Animation(const char* key) const
{
    return m_pCurrentConfig ? Member(&m_pCurrentConfig->m_varAnimations, key) : nullptr;
}

// Searches the current pile by address, so a wrapper of the other orientation's pile gives -1. The
// index found is also valid for the cards and codes.
int CKtvPokerCardDeck::PileIndexOf(const libzarn::IDisplayObject* wrapper) const
{
    if (!m_pCurrentSet || !wrapper)
        return -1;
    const auto& wrappers = m_pCurrentSet->m_vecWrappers;
    for (size_t i = 0; i < wrappers.size(); ++i)
        if (wrappers[i].get() == wrapper)
            return static_cast<int>(i);
    return -1;
}

int CKtvPokerCardDeck::OnMessage(libzarn::IDisplayObject* target, int id, const CKtvVariant& value)
{
    // Messages without a target, or from a stage other than the deck's, are left to other
    // receivers.
    if (!target || !m_pStage || target->GetStage() != m_pStage)
        return MESSAGE_PASSED_ON;
    switch (id) {
    case libzarn::ZRM_STAGE_TIMER:
        // Two timers arrive under the same message id and are told apart by target: the watchdog
        // has its own object, while the pre-flop deal runs on the wrapper it dealt last.
        if (target == m_spWatchdogTarget.get()) {
            OnWatchdog();
            return MESSAGE_CONSUMED;
        }
        if (m_nSituation == SITUATION_PREFLOP && m_pCurrentSet &&
            target == m_pCurrentSet->m_spLastPreFlopWrapper.get()) {
            DealNextPreFlopCard(true);
            return MESSAGE_CONSUMED;
        }
        return MESSAGE_PASSED_ON;
    case ZRM_KTVPOKERLIB_CARD_DECK_CARD_MOVED:
        PlayCardsMoveSound();
        return MESSAGE_CONSUMED;
    case ZRM_KTVPOKERLIB_CARD_DECK_CARD_STOPPED:
        if (PileIndexOf(target) < 0)
            return MESSAGE_PASSED_ON;
        // A stop posted with serial 7 that arrives when the serial is 8 belongs to an earlier
        // situation. It is consumed without effect, so it cannot complete the current one.
        if (value.AsInt() == m_nSituationSerial.load())
            HandleAnimationStopSituation(target);
        return MESSAGE_CONSUMED;
    default:
        return MESSAGE_PASSED_ON;
    }
}

void CKtvPokerCardDeck::PlayCardsMoveSound()
{
    if (m_bCardsMoveSounds && m_pSounds)
        m_pSounds->PlayCardsMoveSound(m_pStage);
}

void CKtvPokerCardDeck::OnCardAnimationStopEventHandler(libzarn::IEvent* event)
{
    // Stops that arrive while m_bSelfStop is set are not reported, so they do not count as a card
    // reaching its place.
    if (!event || m_bSelfStop.load())
        return;
    auto* wrapper = dynamic_cast<libzarn::IDisplayObject*>(event->GetTarget());
    // Posted instead of handled here, so the situation advances in OnMessage and not inside the
    // animation's event call. The serial is read now, because it may have changed by the time the
    // message arrives.
    if (wrapper)
        wrapper->PostFrameworkMessage(ZRM_KTVPOKERLIB_CARD_DECK_CARD_STOPPED, CKtvVariant(m_nSituationSerial.load()));
}

size_t CKtvPokerCardDeck::GetQueueSize() const
{
    std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
    return m_queue.size();
}

void CKtvPokerCardDeck::Enqueue(SCardsDealQueue entry)
{
    std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
    // At most one entry waits per kind. A newer one takes the old one's place in line: with flop
    // and turn waiting, a new flop still comes before the turn.
    for (SCardsDealQueue& waiting : m_queue) {
        if (waiting.m_nKind == entry.m_nKind) {
            waiting = std::move(entry);
            return;
        }
    }
    m_queue.push_back(std::move(entry));
}

bool CKtvPokerCardDeck::DequeueOne(SCardsDealQueue& out)
{
    std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
    if (m_queue.empty())
        return false;
    // The entry is moved out under the lock, so it can be dispatched after the mutex is released.
    // When the queue is empty, out is left untouched.
    out = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

void CKtvPokerCardDeck::DispatchQueued(const SCardsDealQueue& entry)
{
    // Turn and river take a single card, the first code. The empty check matters because front()
    // on an empty vector is undefined.
    const Str first = entry.m_vecCards.empty() ? Str() : entry.m_vecCards.front();
    if (entry.m_nKind == QUEUE_KIND_FLOP)
        DealFlop(entry.m_vecCards, entry.m_strSituation, entry.m_bAnimate, entry.m_nTime, -1, entry.m_bRabbit);
    else if (entry.m_nKind == QUEUE_KIND_TURN)
        DealTurn(first, entry.m_strSituation, entry.m_bAnimate, entry.m_nTime, -1, entry.m_bRabbit);
    else if (entry.m_nKind == QUEUE_KIND_RIVER)
        DealRiver(first, entry.m_strSituation, entry.m_bAnimate, entry.m_nTime, -1, entry.m_bRabbit);
}

void CKtvPokerCardDeck::CheckDealingQueue()
{
    // A deal placed at once comes back here through its completion: the loop below goes on with the next entry.
    if (m_bDrainingQueue)
        return;
    m_bDrainingQueue = true;
    SCardsDealQueue entry;
    // Stops as soon as a dispatched deal leaves the deck in a situation other than idle; the
    // remaining entries wait for the next call.
    while (m_nSituation == SITUATION_IDLE && DequeueOne(entry))
        DispatchQueued(entry);
    m_bDrainingQueue = false;
}

} // namespace ktvpokerlib
