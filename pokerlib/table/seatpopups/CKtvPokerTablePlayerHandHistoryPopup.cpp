/*
 * Shows what one seat did in a hand, street by street, with that seat's hand cards, for either the
 * current or the previous hand. Create binds the layout objects and must succeed first;
 * ShowForPlayer then copies the seat's records through GetData, and DisplayData turns them into
 * text and card pictures. The flag m_bShowPreviousHand decides which hand's actions, cards and big
 * blind are read. Seat events, the toggle button, language, table and deck messages and rotation
 * all end in a redraw of the same members. Opening goes through ShowForPlayer alone, since Show
 * can just hide.
 */
#include "pokerlib/table/seatpopups/CKtvPokerTablePlayerHandHistoryPopup.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/layouts/CGravity.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/ui/onetouchlayer/CKtvOneTouchCloseUILayer.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

// Indexed by the street number in an action record, 0 for preflop up to 4 for hand cards.
// BuildHistoryText takes its upper bound from this array's size, so order and length both matter.
const std::array<const char*, 5> CKtvPokerTablePlayerHandHistoryPopup::sm_vecStreetIdStrings = {
    "table.player.actions.streets.preflop", "table.player.actions.streets.flop",
    "table.player.actions.streets.turn", "table.player.actions.streets.river",
    "table.player.actions.streets.handcards"};

namespace {

// Entry i is loaded into m_aTexts[i], which GetActionDescString reads by constants such as FOLD
// and RAISE. A reordered key here would put the wrong word on an action without any error.
constexpr const char* kCachedTextKeys[] = {
    "table.player.actions.smallBlind", "table.player.actions.bigBlind", "table.player.actions.fold",
    "table.player.actions.check",      "table.player.actions.call",     "table.player.actions.bet",
    "table.player.actions.raise",      "table.player.actions.allin"};

// Looks at the first street's list alone: a hand with an empty first list counts as having no
// actions, whatever the later lists hold.
bool HasActions(const CKtvPokerTablePlayerHandHistoryPopup::Streets& streets)
{
    return !streets.empty() && !streets.front().empty();
}

// Compares identity, not ancestry. The null check keeps an object that the layout lacks from
// matching a null sender.
bool IsSender(const std::shared_ptr<libzarn::IDisplayObject>& spObject, const libzarn::IDisplayObject* pSender)
{
    return spObject && spObject.get() == pSender;
}

} // namespace

// Both services may be missing: without a localizer the texts show their keys, and without texture
// services the cards stay hidden while the history text still works.
CKtvPokerTablePlayerHandHistoryPopup::CKtvPokerTablePlayerHandHistoryPopup(IKtvPokerTable* pTable) : m_pTable(pTable)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    m_pTextureServices = viewlookups::QueryService<IKtvPokerTextureServices>();
}

CKtvPokerTablePlayerHandHistoryPopup::~CKtvPokerTablePlayerHandHistoryPopup() = default;

bool CKtvPokerTablePlayerHandHistoryPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                                  CKtvObject*)
{
    // The id is required because the other objects are looked up by it plus a suffix; an empty one
    // would search for bare names such as "ToggleButton".
    if (!container || !container->GetStage() || !container->GetID() || !*container->GetID())
        return false;
    m_strContainerId = container->GetID();
    container->SetVisible(false);
    m_bVisible = false;
    // The layout's tag can override the member's initial value; when the entry is absent that
    // value stands.
    if (const CKtvVariant* pDynamic = dbread::Find(container->GetTag(), "dynamicDataUpdate"))
        m_bDynamicDataUpdate = dbread::Bool(pDynamic);
    m_pStage = container->GetStage();
    AssignObjects(m_pStage);
    return true;
}

// Fills the record of one stage at most once. If the root is not found nothing else is stored, so
// a later call tries again.
void CKtvPokerTablePlayerHandHistoryPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    SObjects& set = m_sets.Select(pStage);
    // A set root means the record was filled earlier; going on would append the same card images a
    // second time.
    if (set.spRoot)
        return;
    set.spRoot = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    if (!set.spRoot)
        return;
    auto find = [&](const char* pszSuffix) { return pStage->GetDisplayObjectPtr(std::string((m_strContainerId + pszSuffix).c_str())); };
    set.spToggleButton = find("ToggleButton");
    set.spHandCardsContainer = find("HandCardsContainer");
    set.spScrollLayout = find("ScrollLayout");
    set.spTextHistory = find("TextHistory");
    // An object that is not a text is dropped here, so later code finds either a usable text or
    // null.
    if (!viewlookups::AsText(set.spTextHistory.get()))
        set.spTextHistory.reset();
    // Card images must be numbered from 0 without gaps. With container id "Hist" the search runs
    // HistCard0, HistCard1 and so on, and ends at the first id that is missing or is not a CImage.
    for (int n = 0;; ++n) {
        std::shared_ptr<libzarn::IDisplayObject> spCard =
            pStage->GetDisplayObjectPtr(KtvFormatString("%sCard%d", m_strContainerId.c_str(), n), set.spRoot.get());
        if (!dynamic_cast<libzarn::CImage*>(spCard.get()))
            break;
        set.vecCardImages.push_back(spCard);
    }
}

// Hides the popup and returns true only if it was visible. Show(true) does nothing and returns
// false, because opening needs a seat.
bool CKtvPokerTablePlayerHandHistoryPopup::Show(bool bShow)
{
    if (bShow || m_bVisible == bShow || !m_pStage)
        return false;
    // DisplayData can call Show while its caller already holds this lock, so the lock has to allow
    // nested use on one thread.
    CKtvStageLock lock(m_pStage);
    // Cleared before the layer is told, so a call back into CloseItemByOneTouchLayer would stop at
    // the check above.
    m_bVisible = false;
    if (SObjects* pSet = m_sets.Current())
        viewlookups::SetVisible(pSet->spRoot.get(), false);
    if (CKtvOneTouchCloseUILayer* pLayer = m_pTable ? m_pTable->GetOneTouchCloseLayer() : nullptr)
        pLayer->SetShownOneTouchCloseLayerItem(nullptr, this);
    return true;
}

void CKtvPokerTablePlayerHandHistoryPopup::CloseItemByOneTouchLayer()
{
    Show(false);
}

// Matches just the root, the toggle button and the scroll layout by identity; a press reported on
// a card image or on the text object does not count as inside.
bool CKtvPokerTablePlayerHandHistoryPopup::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed)
{
    const SObjects* pSet = m_sets.Current();
    return pPressed && pSet &&
           (IsSender(pSet->spRoot, pPressed) || IsSender(pSet->spToggleButton, pPressed) ||
            IsSender(pSet->spScrollLayout, pPressed));
}

// Opens the popup for a seat, or moves an open one to another seat. If table, seat, state or stage
// is missing, it only remembers the index, which OnOrientationChanged uses to reopen the same
// seat.
void CKtvPokerTablePlayerHandHistoryPopup::ShowForPlayer(int nLocalIndex, int)
{
    std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    if (!m_pTable || !m_pTable->GetPlayerContainer(nLocalIndex, spSeat) || !spSeat || !pState || !m_pStage) {
        m_nShownLocalIndex = nLocalIndex;
        return;
    }
    {
        CKtvStageLock lock(m_pStage);
        // An open popup keeps its current record; OnOrientationChanged therefore selects the new
        // stage's record itself before it calls this method.
        if (!m_bVisible)
            AssignObjects(m_pStage);
        const auto spData = pState->GetPlayerData(nLocalIndex);
        if (spData) {
            // Must be known before DisplayData, which matches blind posts against it, and it is
            // also the filter for seat events.
            m_nServerSeat = spData->GetServerSideSeatPosition();
            // Reset before GetData, which may set it again: a seat without actions in the running
            // hand opens on its previous hand.
            m_bShowPreviousHand = false;
            GetData(*spData);
        }
        // Texts and the unit setting are reloaded on each opening because OnMessage ignores
        // changes while the popup is hidden. Both have to be in place before DisplayData formats
        // the amounts.
        UpdatedCachedActionStrings();
        m_bValuesInBB = m_pTable->IsShowValuesInBBUnits(false);
        if (spData && DisplayData()) {
            PlaceNextToSeat(spSeat->GetPlateImageObj());
            // Without this setting the popup keeps the records it read at opening.
            if (m_bDynamicDataUpdate)
                ListenToSeat(*spData);
            // Moving an open popup to another seat skips this block, so the close layer is told
            // once per opening.
            if (!m_bVisible) {
                m_bVisible = true;
                if (SObjects* pSet = m_sets.Current())
                    viewlookups::SetVisible(pSet->spRoot.get(), true);
                if (CKtvOneTouchCloseUILayer* pLayer = m_pTable->GetOneTouchCloseLayer())
                    pLayer->SetShownOneTouchCloseLayerItem(this, nullptr);
            }
        }
    }
    m_nShownLocalIndex = nLocalIndex;
}

void CKtvPokerTablePlayerHandHistoryPopup::ListenToSeat(CKtvPokerTableDataPlayerState& seat)
{
    m_spPlayerListener = libzarn::CEventListener::Create(CKtvPokerTableDataPlayerState::EVENT_PLAYER_CHANGED,
                                                         [this](libzarn::IEvent* pEvent) { OnPlayerDataChanged(pEvent); });
    seat.AddEventListener(m_spPlayerListener);
}

// Anchors the popup at the seat plate's left edge and at its bottom or top edge, with margins
// given as fractions. With a designed size of 2000 in landscape, a stage height of 1000 and a
// plate at left 500 and bottom 900, the left margin is 500 / 2000 = 0.25 and the bottom margin
// (1000 - 900) / 2000 = 0.05.
void CKtvPokerTablePlayerHandHistoryPopup::PlaceNextToSeat(const std::shared_ptr<libzarn::IDisplayObject>& spPlate)
{
    libzarn::CStage* pGameStage = m_pTable->GetTableGameStage();
    SObjects* pSet = m_sets.Current();
    if (!pGameStage || !spPlate || !pSet || !pSet->spRoot)
        return;
    libzarn::CLayoutParams* pParams = pSet->spRoot->GetLayoutParams();
    if (!pParams)
        return;
    libzarn::TRect<int> bounds;
    spPlate->GetBounds(pGameStage, bounds);
    const int nW = pGameStage->GetWidth();
    const int nH = pGameStage->GetHeight();
    const bool bLandscape = libzarn::CDevice::GetInstance() &&
                            libzarn::CDevice::GetInstance()->GetDeviceOrientation() == 2;
    float fDivisorX = static_cast<float>(nW);
    float fDivisorY = static_cast<float>(nH);
    // With a designed aspect ratio, one designed dimension divides both axes, in line with the
    // single margin mode chosen below. The fallback value keeps the divisor positive when the
    // designed size is not.
    if (m_pStage->GetLayoutDesignedAspectRatio() > 0.0f) {
        const auto& designed = m_pStage->GetLayoutDesignedSize();
        const int nDesigned = bLandscape ? designed.width : designed.height;
        fDivisorX = fDivisorY = static_cast<float>(nDesigned > 0 ? nDesigned : 2048);
    }
    // A stage not laid out yet has no size to measure against: keep the placement at the seat's edge.
    if (fDivisorX <= 0.0f || fDivisorY <= 0.0f)
        return;
    const int nMode = bLandscape ? libzarn::CLayoutParams::MARGIN_VIEWPORT_WIDTH : libzarn::CLayoutParams::MARGIN_VIEWPORT_HEIGHT;
    // Starts from a copy of the present parameters so that settings other than margins and gravity
    // survive.
    libzarn::CLayoutParams params(*pParams);
    params.m_nMarginModeLeft = params.m_nMarginModeTop = params.m_nMarginModeBottom = nMode;
    params.m_fMarginValueLeft = static_cast<float>(bounds.left) / fDivisorX;
    // A plate whose bottom lies in the lower half makes the popup grow upwards from it, otherwise
    // downwards. The opposite margin is zeroed because it may still hold the value of an earlier
    // seat.
    if (bounds.bottom > nH / 2) {
        params.m_nGravity = libzarn::CGravity::LEFT | libzarn::CGravity::BOTTOM;
        params.m_fMarginValueBottom = static_cast<float>(nH - bounds.bottom) / fDivisorY;
        params.m_fMarginValueTop = 0.0f;
    } else {
        params.m_nGravity = libzarn::CGravity::LEFT | libzarn::CGravity::TOP;
        params.m_fMarginValueTop = static_cast<float>(bounds.top) / fDivisorY;
        params.m_fMarginValueBottom = 0.0f;
    }
    pSet->spRoot->SetLayoutParams(params);
    // The flag is set on the parameters the root now holds, not on the local copy, and before the
    // layout is requested.
    if (libzarn::CLayoutParams* pApplied = pSet->spRoot->GetLayoutParams())
        pApplied->m_bRelativeMarginsChanged = true;
    pSet->spRoot->RequestLayout();
}

void CKtvPokerTablePlayerHandHistoryPopup::OnPlayerDataChanged(libzarn::IEvent* pEvent)
{
    auto* pSeat = pEvent ? dynamic_cast<CKtvPokerTableDataPlayerState*>(pEvent->GetTarget()) : nullptr;
    if (!pSeat || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    // Another seat's change (the listener of an earlier opening) is not this popup's.
    if (pSeat->GetServerSideSeatPosition() != m_nServerSeat)
        return;
    // Records are refreshed even while the popup is hidden; just the drawing depends on
    // visibility.
    GetData(*pSeat);
    if (m_bVisible)
        DisplayData();
}

// Can switch the view to the previous hand but not back: once there, new actions in the current
// hand leave the view alone until the toggle is pressed or ShowForPlayer resets it.
void CKtvPokerTablePlayerHandHistoryPopup::GetData(const CKtvPokerTableDataPlayerState& seat)
{
    m_vecCurrentActions = seat.GetCurrentHandActions();
    m_vecPreviousActions = seat.GetPreviousHandActions();
    m_vecCurrentCards = seat.GetHandCards();
    m_vecPreviousCards = seat.GetPreviousHandCards();
    if (!HasActions(m_vecCurrentActions) && HasActions(m_vecPreviousActions))
        m_bShowPreviousHand = true;
}

CKtvPokerTablePlayerHandHistoryPopup::Str CKtvPokerTablePlayerHandHistoryPopup::LangText(const char* pszKey) const
{
    return m_pLocalizer ? m_pLocalizer->GetText(pszKey, true) : Str(pszKey);
}

void CKtvPokerTablePlayerHandHistoryPopup::UpdatedCachedActionStrings()
{
    for (size_t i = 0; i < CACHED_TEXTS; ++i)
        m_aTexts[i] = LangText(kCachedTextKeys[i]);
}

bool CKtvPokerTablePlayerHandHistoryPopup::IsTournamentTable() const
{
    const IKtvPokerTable::CPokerTableParameters params = m_pTable->GetTableParameters();
    return params.m_uTournamentId != 0 || params.m_nSngId > 0 || params.m_uSngTournamentId != 0;
}

// Formats an amount in big blinds when that unit is on, otherwise as money. Needs m_pTable, which
// ShowForPlayer has checked before anything is drawn.
CKtvPokerTablePlayerHandHistoryPopup::Str CKtvPokerTablePlayerHandHistoryPopup::FormatAmount(int64_t nCost)
{
    CKtvPokerDataTableState* pState = m_pTable->GetCurrentTableState();
    if (m_bValuesInBB && pState) {
        // A previous hand is measured by its own big blind, since the level may have changed
        // since.
        int64_t nBigBlind = m_bShowPreviousHand ? pState->GetPreviousHandBigBlind() : pState->GetBigBlind();
        const bool bTournament = IsTournamentTable();
        // Integer division: a tournament blind of 10000 becomes 100, while 50 becomes 0 and falls
        // through to the money format.
        if (bTournament)
            nBigBlind /= 100;
        // No big blind known yet (before the first hand, or a tournament blind under one chip): as money.
        if (nBigBlind > 0)
            return bTournament ? CKtvPokerLibHelpersCollection::GetTournamentChipsValueInBB(
                                     nCost, nBigBlind, IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_SPACED)
                               : CKtvPokerLibHelpersCollection::GetCentsChipsValueInBB(
                                     nCost, nBigBlind, IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_SPACED);
    }
    return m_pTable->FormatMoney(nCost, static_cast<eMoneyFormat>(0), IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_SPACED);
}

// Describes one record from this seat's point of view. An empty result means there is nothing to
// say, and BuildHistoryText skips the record.
void CKtvPokerTablePlayerHandHistoryPopup::GetActionDescString(const TagPtr& spRecord, Str& strOut)
{
    strOut.clear();
    if (!spRecord)
        return;
    // One blinds record covers both posts, so the seat decides the text: with the small blind at 3
    // and the big blind at 5, seat 5 gets the big blind text and seat 4 gets none. These amounts
    // are shown as money even when big blind units are on.
    if (const CKtvPokerTableTagBlinds* pBlinds = spRecord->GetBlindsData()) {
        const auto nSeat = static_cast<int64_t>(m_nServerSeat);
        if (static_cast<int64_t>(pBlinds->GetSmallBlindPosition()) == nSeat) {
            const Str strAmount = m_pTable->FormatMoney(pBlinds->GetSmallBlind(), static_cast<eMoneyFormat>(0),
                                                        IKtvPokerTable::SPECIAL_CHIPS_FORMAT_NONE);
            strOut = FormatStringWithTags(m_aTexts[SMALL_BLIND].c_str(), strAmount.c_str());
        } else if (static_cast<int64_t>(pBlinds->GetBigBlindPosition()) == nSeat) {
            const Str strAmount = m_pTable->FormatMoney(pBlinds->GetBigBlind(), static_cast<eMoneyFormat>(0),
                                                        IKtvPokerTable::SPECIAL_CHIPS_FORMAT_NONE);
            strOut = FormatStringWithTags(m_aTexts[BIG_BLIND].c_str(), strAmount.c_str());
        }
        return;
    }
    const CKtvPokerTableTagAct* pAct = spRecord->GetActData();
    if (!pAct)
        return;
    // Fold and check carry no amount. The leading tag groups the actions: c1 for fold, c2 for
    // check and call, c3 for bet, raise and all-in. An unknown code leaves the text empty.
    switch (pAct->GetActionType()) {
    case 0:
        strOut = Str("{c1}") + m_aTexts[FOLD];
        break;
    case 1:
        strOut = Str("{c2}") + m_aTexts[CHECK];
        break;
    case 2:
        strOut = Str("{c2}") + m_aTexts[CALL] + " " + FormatAmount(pAct->GetActionCost());
        break;
    case 3:
        strOut = Str("{c3}") + m_aTexts[BET] + " " + FormatAmount(pAct->GetActionCost());
        break;
    case 4:
        strOut = Str("{c3}") + m_aTexts[ALLIN] + " " + FormatAmount(pAct->GetActionCost());
        break;
    case 5:
        strOut = Str("{c3}") + m_aTexts[RAISE] + " " + FormatAmount(pAct->GetActionCost());
        break;
    default:
        break;
    }
}

// Builds one line per street, such as "{d}Flop: {c2}Check, {c3}Bet 20", joined by line breaks. The
// first record of a list names its street, and records of another street in that list are skipped.
void CKtvPokerTablePlayerHandHistoryPopup::BuildHistoryText()
{
    const Streets& source = m_bShowPreviousHand ? m_vecPreviousActions : m_vecCurrentActions;
    m_strHistory.clear();
    for (const auto& street : source) {
        // The street comes from the server's data: a record outside the five streets names no line.
        const int32_t nStreet = street.empty() || !street.front() ? -1 : street.front()->GetStreet();
        if (nStreet < 0 || static_cast<size_t>(nStreet) >= sm_vecStreetIdStrings.size())
            continue;
        Str strLine;
        for (const TagPtr& spRecord : street) {
            if (!spRecord || spRecord->GetStreet() != nStreet)
                continue;
            Str strDesc;
            GetActionDescString(spRecord, strDesc);
            if (strDesc.empty())
                continue;
            if (!strLine.empty())
                strLine += ", ";
            strLine += strDesc;
        }
        // A street whose records give no text, for example just blinds posted by other seats, gets
        // no heading either.
        if (strLine.empty())
            continue;
        if (!m_strHistory.empty())
            m_strHistory += "\n";
        m_strHistory += Str("{d}") + LangText(sm_vecStreetIdStrings[static_cast<size_t>(nStreet)]) + ": " + strLine;
    }
}

// Returns the index of the first image to use, or -1 if the layout has too few. Two cards take
// images 1 and 2, so they need three images; four cards take 0 to 3.
int CKtvPokerTablePlayerHandHistoryPopup::FirstCardImage(const std::vector<Str>& vecCards) const
{
    const SObjects* pSet = m_sets.Current();
    if (!pSet || vecCards.empty())
        return -1;
    const size_t nFirst = vecCards.size() == 2 ? 1 : 0;
    return pSet->vecCardImages.size() >= nFirst + vecCards.size() ? static_cast<int>(nFirst) : -1;
}

// Relies on nFirst coming from FirstCardImage for the same cards, which guarantees that every
// index used below exists.
void CKtvPokerTablePlayerHandHistoryPopup::TextureCards(const std::vector<Str>& vecCards, int nFirst, bool bShow)
{
    SObjects* pSet = m_sets.Current();
    if (!pSet || !m_pTextureServices || nFirst < 0)
        return;
    const Str strDeck = m_pTextureServices->GetCurrentCardsDeckId();
    for (size_t j = 0; j < vecCards.size(); ++j) {
        const auto& spImage = pSet->vecCardImages[static_cast<size_t>(nFirst) + j];
        if (auto* pImage = static_cast<libzarn::IImage*>(spImage->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE)))
            pImage->SetTexture(std::string((strDeck + "/card-" + vecCards[j]).c_str()));
        if (bShow)
            spImage->SetVisible(true);
    }
}

// Redraws everything from the copied records. False means there was nothing to show, and
// ShowForPlayer then does not open the popup.
bool CKtvPokerTablePlayerHandHistoryPopup::DisplayData()
{
    SObjects* pSet = m_sets.Current();
    if (!pSet)
        return false;
    // The caption names the hand a press would lead to, not the one on display.
    if (libzarn::ITextField* pToggle = viewlookups::AsText(pSet->spToggleButton.get()))
        pToggle->SetText(LangText(m_bShowPreviousHand ? "table.player.actions.buttons.current"
                                                      : "table.player.actions.buttons.previous"));
    const Streets& source = m_bShowPreviousHand ? m_vecPreviousActions : m_vecCurrentActions;
    // With no streets at all, an open popup closes itself, so callers must check m_bVisible again
    // afterwards.
    if (source.empty()) {
        Show(false);
        return false;
    }
    BuildHistoryText();
    if (libzarn::ITextField* pText = viewlookups::AsText(pSet->spTextHistory.get()))
        pText->SetText(m_strHistory);
    // All cards are hidden first; otherwise a switch from a four-card hand to a two-card hand
    // would leave old pictures on images 0 and 3.
    viewlookups::SetVisible(pSet->spHandCardsContainer.get(), false);
    for (const auto& spImage : pSet->vecCardImages)
        spImage->SetVisible(false);
    const std::vector<Str>& vecCards = m_bShowPreviousHand ? m_vecPreviousCards : m_vecCurrentCards;
    const int nFirst = FirstCardImage(vecCards);
    if (nFirst >= 0 && m_pTextureServices) {
        TextureCards(vecCards, nFirst, true);
        viewlookups::SetVisible(pSet->spHandCardsContainer.get(), true);
    } else if (vecCards.empty() && m_strHistory.empty() && !HasActions(m_vecPreviousActions)) {
        return false;
    }
    viewlookups::SetVisible(pSet->spToggleButton.get(), HasActions(m_vecPreviousActions));
    return true;
}

// Swaps the pictures without touching visibility, so images hidden by DisplayData stay hidden.
void CKtvPokerTablePlayerHandHistoryPopup::OnCardsDeckChangedNotify()
{
    const std::vector<Str>& vecCards = m_bShowPreviousHand ? m_vecPreviousCards : m_vecCurrentCards;
    TextureCards(vecCards, FirstCardImage(vecCards), false);
}

// Hides the root but leaves m_bVisible set, which tells OnOrientationChanged to bring the popup
// back.
void CKtvPokerTablePlayerHandHistoryPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (m_bVisible)
        if (SObjects* pSet = m_sets.Current())
            viewlookups::SetVisible(pSet->spRoot.get(), false);
}

void CKtvPokerTablePlayerHandHistoryPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                               libzarn::IStage* pStage)
{
    // Stored even for a hidden popup, because the next opening looks up its objects on this stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    // ShowForPlayer resets the choice of hand, so it is saved here, restored afterwards and drawn
    // again.
    const bool bPrevious = m_bShowPreviousHand;
    AssignObjects(pStage);
    ShowForPlayer(m_nShownLocalIndex, static_cast<int>(eOrientation));
    m_bShowPreviousHand = bPrevious;
    DisplayData();
    // ShowForPlayer does not show the root of a popup already marked visible, so that happens
    // here. The flag is checked again because DisplayData may have closed the popup.
    if (m_bVisible)
        if (SObjects* pSet = m_sets.Current())
            viewlookups::SetVisible(pSet->spRoot.get(), true);
}

// A hidden popup ignores every message. The toggle click alone returns 0; the refresh messages
// return -1 just like unrelated ones.
int CKtvPokerTablePlayerHandHistoryPopup::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    SObjects* pSet = m_sets.Current();
    if (!pSet || !m_bVisible)
        return -1;
    if (nId == libzarn::ZRM_LCLICK_END && pSender && IsSender(pSet->spToggleButton, pSender)) {
        CKtvStageLock lock(m_pStage);
        m_bShowPreviousHand = !m_bShowPreviousHand;
        DisplayData();
        return 0;
    }
    if (nId == libzarn::ZRM_LANGUAGE_CHANGED && !pSender) {
        CKtvStageLock lock(m_pStage);
        UpdatedCachedActionStrings();
        DisplayData();
    } else if (nId == ZRM_KTVPOKERLIB_TABLE_GAME_READY && m_pTable) {
        CKtvStageLock lock(m_pStage);
        // The unit setting is read again before the redraw, since FormatAmount relies on the
        // stored flag.
        m_bValuesInBB = m_pTable->IsShowValuesInBBUnits(false);
        DisplayData();
    } else if (nId == IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED) {
        CKtvStageLock lock(m_pStage);
        OnCardsDeckChangedNotify();
    }
    return -1;
}

} // namespace ktvpokerlib
