/*
 * Keeps the board cards on screen in step with the table state. A listener on the state, or Show
 * when the container becomes visible, compares the number of cards in the state with the number
 * the deck has dealt, then replaces the board, clears it or deals the newest street. Create must
 * succeed first, since it makes the deck and the listener and takes the stage. The container
 * object is held weakly per orientation and looked up again by its id when needed. Messages bring
 * changes of card back, deck and animation setting, which are passed on to the deck.
 */
#include "pokerlib/table/cards/CKtvPokerTableCardsContainer.h"

#include <cstdio>
#include <utility>

#include "framework/app/CDevice.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/cards/CKtvPokerCardDeck.h"
#include "pokerlib/table/cards/CardDeckParts.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"

namespace ktvpokerlib {

using carddeck::CScopedStageLock;

// The texture service is optional: if the query fails the pointer is left as it was, and later
// code tests it before asking for deck ids.
CKtvPokerTableCardsContainer::CKtvPokerTableCardsContainer(IKtvPokerTable* pTable) : m_pTable(pTable)
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTextureServices::IID, &pService))
        m_pTextureServices = static_cast<IKtvPokerTextureServices*>(pService);
}

// The listener's callback reaches into the deck, so this object's hold on the listener is given up
// before the deck is destroyed.
CKtvPokerTableCardsContainer::~CKtvPokerTableCardsContainer()
{
    m_spBoardCardsListener.reset();
    m_pCardDeck.reset();
}

std::unique_ptr<CKtvPokerCardDeck> CKtvPokerTableCardsContainer::MakeCardDeck()
{
    return std::make_unique<CKtvPokerCardDeck>();
}

// Without a device the landscape slot is used, so callers get a usable orientation in either case.
int CKtvPokerTableCardsContainer::CurrentOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

// Animations count as on when there is no table or the table has no settings cache.
bool CKtvPokerTableCardsContainer::CardAnimationsSetting() const
{
    CKtvPokerTableSettingsCache* pSettings = m_pTable ? m_pTable->GetCachedSettings() : nullptr;
    return pSettings ? pSettings->GetCardsAnimationsEnabled() : true;
}

// Succeeds once; a second call returns false because the deck exists. The container needs a
// non-empty id, as the object is later found on the stage by that id.
bool CKtvPokerTableCardsContainer::Create(const DisplayObjectPtr& spContainer, CKtvObject* pDefinitions)
{
    if (!spContainer || m_pCardDeck)
        return false;
    m_strContainerId = spContainer->GetID();
    if (m_strContainerId.empty())
        return false;
    // The deck stays in a local pointer until its own Create succeeds. A failure therefore
    // destroys it and leaves m_pCardDeck null, so Create can be called again.
    std::unique_ptr<CKtvPokerCardDeck> upDeck = MakeCardDeck();
    upDeck->SetVisibleMode(false);
    upDeck->SetNumberOfCards(BOARD_CARDS);
    if (m_pTextureServices) {
        upDeck->SetCardBackId(m_pTextureServices->GetCurrentDeckCardBackId());
        upDeck->SetDeckId(m_pTextureServices->GetCurrentCardsDeckId());
    }
    m_bCardsAnimationsOn = CardAnimationsSetting();
    upDeck->SetCardsAnimationsOn(m_bCardsAnimationsOn);
    // The deck's three finishing notices are mapped to this container's message ids before the
    // deck is created.
    upDeck->RegisterNotificationMessage(CKtvPokerCardDeck::MESSAGE_NOTIFY_FLOP_FINISHED,
                                        ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_1);
    upDeck->RegisterNotificationMessage(CKtvPokerCardDeck::MESSAGE_NOTIFY_TURN_FINISHED,
                                        ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_2);
    upDeck->RegisterNotificationMessage(CKtvPokerCardDeck::MESSAGE_NOTIFY_RIVER_FINISHED,
                                        ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_3);
    if (!upDeck->Create(spContainer, pDefinitions))
        return false;
    m_pCardDeck = std::move(upDeck);
    m_bVisible = spContainer->GetVisible();
    // The stage has to be set before AssignContainerObject, which finds the object through it;
    // with no stage the slot stays empty.
    m_pStage = spContainer->GetStage();
    AssignContainerObject(CurrentOrientation());
    m_spBoardCardsListener = libzarn::CEventListener::Create(
        Str(CKtvPokerDataTableState::EVENT_TABLE_CARDS_CHANGED),
        [this](libzarn::IEvent* pEvent) { OnTableCardsDataChanged(pEvent); });
    // If the table has no state yet, the listener is made but attached to nothing, and Create
    // still returns true.
    if (CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr)
        pState->AddEventListener(m_spBoardCardsListener);
    return true;
}

// Null when the slot was not filled or the object has since been destroyed, so callers test the
// result.
CKtvPokerTableCardsContainer::DisplayObjectPtr CKtvPokerTableCardsContainer::ContainerObject(int nOrientation) const
{
    return m_arrContainerObjects[SlotOf(nOrientation)].lock();
}

void CKtvPokerTableCardsContainer::ShowContainerObject(int nOrientation, bool bVisible) const
{
    if (DisplayObjectPtr spObject = ContainerObject(nOrientation))
        spObject->SetVisible(bVisible);
}

// Returns true only when the visibility changed; without a stage, or when already in the asked
// state, nothing happens.
bool CKtvPokerTableCardsContainer::Show(bool bVisible)
{
    if (!m_pStage || bVisible == m_bVisible)
        return false;
    CScopedStageLock lock(m_pStage);
    // The flag must be set before the cards are updated below, because OnTableCardsDataChanged
    // returns at once while it is false. The object itself is shown last, after the board has
    // caught up with changes made while it was hidden.
    m_bVisible = bVisible;
    const int nOrientation = CurrentOrientation();
    if (bVisible) {
        AssignContainerObject(nOrientation);
        OnTableCardsDataChanged(nullptr);
    }
    ShowContainerObject(nOrientation, bVisible);
    return true;
}

// Looks the object up only when the slot holds no living one, then applies the layout for the
// known number of players again, even if the object was already there.
void CKtvPokerTableCardsContainer::AssignContainerObject(int nOrientation)
{
    std::weak_ptr<libzarn::IDisplayObject>& wpObject = m_arrContainerObjects[SlotOf(nOrientation)];
    if (!wpObject.lock() && m_pStage)
        wpObject = m_pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    if (m_nNumPlayers > 0)
        SetNumPlayers(m_nNumPlayers);
}

void CKtvPokerTableCardsContainer::SetNumPlayers(int nCount)
{
    // The count is kept even if there is no object yet; AssignContainerObject uses it once one is
    // found.
    m_nNumPlayers = nCount;
    DisplayObjectPtr spObject = ContainerObject(CurrentOrientation());
    if (!spObject)
        return;
    char szKey[16];
    std::snprintf(szKey, sizeof(szKey), "%d", nCount);
    const CKtvVariant& tag = spObject->GetTag();
    if (tag.GetType() != CKtvVariant::Type::MAP)
        return;
    // The object's tag maps a player count in decimal to a set of properties: for 6 players the
    // entry "6" is applied. A count with no entry leaves the layout as it is.
    if (const CKtvVariant* pLayout = tag.GetFromMap(szKey))
        spObject->SetPropertiesAsVariant(*pLayout);
}

// Hides the object but leaves m_bVisible alone, so that OnOrientationChanged can tell the
// container is meant to be shown and brings it back.
void CKtvPokerTableCardsContainer::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_pCardDeck)
        m_pCardDeck->OnBeforeOrientationChanged(eOrientation);
    if (m_bVisible)
        ShowContainerObject(static_cast<int>(eOrientation), false);
}

void CKtvPokerTableCardsContainer::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                        libzarn::IStage* pStage)
{
    // The new stage is taken even while hidden, since a later Show looks up the object and takes
    // its lock on it.
    m_pStage = pStage;
    if (m_pCardDeck)
        m_pCardDeck->OnOrientationChanged(eOrientation, pStage);
    if (!m_bVisible)
        return;
    AssignContainerObject(static_cast<int>(eOrientation));
    ShowContainerObject(static_cast<int>(eOrientation), true);
}

void CKtvPokerTableCardsContainer::HighlightCardsByString(const Str& strCards)
{
    // An empty text changes nothing and does not remove an earlier highlight; that is the work of
    // ClearCardsHighlight.
    if (CKtvPokerCardDeck* pDeck = GetCardDeck(); pDeck && !strCards.empty())
        pDeck->HighlightTableWinCards(strCards);
}

// Joins the cards of the winning hands into one text for the deck. Each entry must be a vector of
// at least two elements with the card text at index 1; others are skipped. Hands "ahkh" and "qd"
// give "ahkhqd", and a card shared by two hands appears twice.
void CKtvPokerTableCardsContainer::HighlightWinningHands(const CKtvVariant::VariantVector& vecWinningHands)
{
    // Each hand's text is read in whole two-character codes, so an odd text cannot shift the next hand's codes.
    Str strAll;
    for (const auto& spEntry : vecWinningHands) {
        if (!spEntry || spEntry->GetType() != CKtvVariant::Type::VECTOR || spEntry->GetSize() < 2)
            continue;
        const CKtvVariant* pText = std::as_const(*spEntry).VectorAt(1);
        if (!pText || pText->GetType() != CKtvVariant::Type::STRING)
            continue;
        std::vector<Str> vecCodes;
        CKtvPokerLibHelpersCollection::VectorizeCards(pText->AsString(), vecCodes);
        for (const Str& strCode : vecCodes)
            if (strCode.size() == 2)
                strAll += strCode;
    }
    // With no usable code left, the old highlight is removed, so the cards of an earlier win do
    // not stay marked.
    if (strAll.empty())
        ClearCardsHighlight();
    else
        HighlightCardsByString(strAll);
}

void CKtvPokerTableCardsContainer::ClearCardsHighlight()
{
    if (CKtvPokerCardDeck* pDeck = GetCardDeck())
        pDeck->ClearHighlightTableWinCards();
}

void CKtvPokerTableCardsContainer::ClearTableCards(bool bAnimate)
{
    if (m_pCardDeck)
        m_pCardDeck->ClearTableCards(bAnimate);
}

bool CKtvPokerTableCardsContainer::IsFlopCardsDealt() const
{
    return m_pCardDeck && m_pCardDeck->IsFlopDealt(true);
}

bool CKtvPokerTableCardsContainer::IsTurnCardDealt() const
{
    return m_pCardDeck && m_pCardDeck->IsTurnDealt(true);
}

bool CKtvPokerTableCardsContainer::IsRiverCardDealt() const
{
    return m_pCardDeck && m_pCardDeck->IsRiverDealt(true);
}

// Brings the deck up to the state's board. An event supplies the state as its target and asks for
// animation; a call with null, as from Show, takes the table's current state and lets
// m_bDelayedShow decide.
void CKtvPokerTableCardsContainer::OnTableCardsDataChanged(libzarn::IEvent* pEvent)
{
    if (!m_bVisible || !m_pCardDeck)
        return;
    CKtvPokerDataTableState* pState = nullptr;
    bool bAnimate = true;
    if (pEvent) {
        pState = dynamic_cast<CKtvPokerDataTableState*>(pEvent->GetTarget());
    } else {
        pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
        bAnimate = m_bDelayedShow;
    }
    if (!pState)
        return;
    const std::vector<Str>& vecCards = pState->GetTableCards();
    const int nCards = static_cast<int>(vecCards.size());
    const int nDealt = m_pCardDeck->GetCardsNumberDealtOnTable();
    // Equal counts do not prove equal cards, so the board is placed again without animation. This
    // also covers an empty board with nothing dealt: 0 equals 0, and ReplaceBoard then resets the
    // deck.
    if (nCards == nDealt) {
        ReplaceBoard(vecCards);
        return;
    }
    // Reached only when the deck still has cards dealt, as the equal case has returned. Clearing
    // is animated even if the caller asked for no animation.
    if (nCards == 0) {
        m_pCardDeck->ClearTableCards(true);
        return;
    }
    const bool bReplayer = m_pTable && m_pTable->IsReplayerTable();
    DealNewestStreet(vecCards, DealArgumentsOf(*pState, bAnimate, nDealt), bReplayer);
}

// Puts down a whole board at once, street by street: 4 cards mean the flop, then the card at index
// 3 as the turn. Counts outside 3 to 5 return the deck to its initial state.
void CKtvPokerTableCardsContainer::ReplaceBoard(const std::vector<Str>& vecCards)
{
    const Str strNone;
    const size_t nCards = vecCards.size();
    if (nCards < 3 || nCards > 5) {
        m_pCardDeck->SetupDeckInitialState();
        return;
    }
    m_pCardDeck->DealFlop(vecCards, strNone, false, 0, -1, false);
    if (nCards >= 4)
        m_pCardDeck->DealTurn(vecCards[3], strNone, false, 0, -1, false);
    if (nCards == 5)
        m_pCardDeck->DealRiver(vecCards[4], strNone, false, 0, -1, false);
}

CKtvPokerTableCardsContainer::SDealArguments CKtvPokerTableCardsContainer::DealArgumentsOf(
    const CKtvPokerDataTableState& state, bool bAnimate, int nDealt) const
{
    SDealArguments args;
    CKtvPokerDataTableState::TagPtr spTag = state.GetTagData();
    // Without tag data or with a negative situation the arguments keep their initial values, and
    // the caller's wish to animate is not carried over.
    if (!spTag || spTag->GetBoardDealSituation() < 0)
        return args;
    if (m_pTable && m_pTable->IsReplayerTable()) {
        // Stepping back in a replay never animates.
        args.bAnimate = bAnimate && nDealt < static_cast<int>(state.GetTableCards().size());
        return args;
    }
    char szSituation[32];
    // The name is built from the number, so situation 2 becomes "situation2"; the buffer has room
    // for any int.
    std::snprintf(szSituation, sizeof(szSituation), "situation%d", static_cast<int>(spTag->GetBoardDealSituation()));
    args.strSituation = szSituation;
    args.nTime = static_cast<int>(spTag->GetBoardDealParameter());
    args.bAnimate = bAnimate;
    return args;
}

// Animates at most the street that the card count ends on. Five cards on an empty table place the
// flop and the turn at once and then deal the river with the caller's animation choice.
void CKtvPokerTableCardsContainer::DealNewestStreet(const std::vector<Str>& vecCards, const SDealArguments& args,
                                                    bool bReplayer)
{
    CKtvPokerCardDeck& deck = *m_pCardDeck;
    const Str& strName = args.strSituation;
    // Streets missing below the newest one are placed at once.
    auto placeFlop = [&] {
        // A replayer table deals the lower streets again even if they are down, because a jump in
        // the replay can bring different cards.
        if (!deck.IsFlopDealt(false) || bReplayer)
            deck.DealFlop(vecCards, strName, false, args.nTime, -1, false);
    };
    switch (vecCards.size()) {
    case 5:
        placeFlop();
        if (!deck.IsTurnDealt(false) || bReplayer)
            deck.DealTurn(vecCards[3], strName, false, args.nTime, -1, false);
        deck.DealRiver(vecCards[4], strName, args.bAnimate, args.nTime, -1, false);
        break;
    case 4:
        // A shorter board can follow a longer one, so later streets are taken back first. With
        // three cards the river goes before the turn, the reverse of the dealing order.
        deck.RollbackRiver();
        placeFlop();
        deck.DealTurn(vecCards[3], strName, args.bAnimate, args.nTime, -1, false);
        break;
    case 3:
        deck.RollbackRiver();
        deck.RollbackTurn();
        deck.DealFlop(vecCards, strName, args.bAnimate, args.nTime, -1, false);
        break;
    default:
        // One, two or more than five board cards are no board.
        break;
    }
}

// Hands the current card back, deck id and animation flag to the deck under the stage lock.
// Without the texture service the deck's own id is set again and its card back is left alone.
void CKtvPokerTableCardsContainer::RefreshCardDeck()
{
    if (!m_pCardDeck)
        return;
    const Str strDeckId = m_pTextureServices ? m_pTextureServices->GetCurrentCardsDeckId() : m_pCardDeck->GetDeckId();
    CScopedStageLock lock(m_pStage);
    if (m_pTextureServices)
        m_pCardDeck->SetCardBackId(m_pTextureServices->GetCurrentDeckCardBackId());
    m_pCardDeck->SetDeckId(strDeckId);
    m_pCardDeck->SetCardsAnimationsOn(m_bCardsAnimationsOn);
}

// Returns 0 only when the deck answers 0; the messages handled here still return -1. A message
// with no target is checked just for the two texture notices and does not reach the deck.
int CKtvPokerTableCardsContainer::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value)
{
    if (!pTarget) {
        if (nId == IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_BACK_CHANGED ||
            nId == IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED)
            RefreshCardDeck();
        return -1;
    }
    if (!m_pTable)
        return -1;
    if (nId == ZRM_KTVPOKERLIB_TABLE_GAME_READY) {
        const bool bOn = CardAnimationsSetting();
        // The setting is read again when the game is ready, and the deck is refreshed only if it
        // differs from the stored flag, which must be updated first because RefreshCardDeck passes
        // it on.
        if (bOn != m_bCardsAnimationsOn) {
            m_bCardsAnimationsOn = bOn;
            RefreshCardDeck();
        }
        return -1;
    }
    if (!m_pCardDeck)
        return -1;
    return m_pCardDeck->OnMessage(pTarget, nId, value) == 0 ? 0 : -1;
}

} // namespace ktvpokerlib
