// The cards page: its objects, the two grids and their loading states, the French toggle and the rabbit-hunt
// options. Display objects change under the stage lock.

#include "client/ui/settings/tabbed/CSettingsTabbedViewPageCards.h"

#include <cstdio>

#include "client/ui/settings/tabbed/CSettingsTabbedViewGridClick.h"
#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageCardsBacksListDataProvider.h"
#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageCardsDecksListDataProvider.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using ktvpokerlib::IKtvPokerTextureServices;
using Page = CSettingsTabbedViewPageCards;
using Set = CSettingsTabbedViewPageCards::__SCardDecksPageDisplayObjectsSet__;

namespace {

// Appended to a deck id to name its French variant. IsFrenchDeckId and FrenchToggleTarget count on
// its length of three characters, so a change here must be made there too.
constexpr const char* FRENCH_SUFFIX = "-fr";

void SetVisibleIf(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

// Gives null for a missing object as well as for one that is not a list view, so callers have to
// test the result.
libzarn::CListView* ListOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return dynamic_cast<libzarn::CListView*>(spObject.get());
}

// Falls back to landscape when there is no device instance.
libzarn::IDevice::eDeviceOrientation CurrentOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

} // namespace

// The page also works without the texture services: each method that uses m_pTextures tests it
// first.
Page::CSettingsTabbedViewPageCards()
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTextureServices::IID, &pService))
        m_pTextures = static_cast<IKtvPokerTextureServices*>(pService);
}

Page::~CSettingsTabbedViewPageCards() = default;

// True when the last dash is followed by exactly "fr" in either case. "classic-fr" has 10
// characters with the dash at 7, and 10 - 7 = 3 passes; "classic-fra" gives 4 and fails, as does
// an id without a dash.
bool Page::IsFrenchDeckId(const TKtvString<char>& strDeckId)
{
    const std::string str(strDeckId.c_str());
    const size_t nDash = str.rfind('-');
    // The length test also guarantees that the two characters read below exist.
    if (nDash == std::string::npos || str.size() - nDash != 3)
        return false;
    return (str[nDash + 1] == 'f' || str[nDash + 1] == 'F') && (str[nDash + 2] == 'r' || str[nDash + 2] == 'R');
}

// Gives the deck id for the wanted toggle state and returns the id unchanged if it already fits,
// so a suffix is never doubled. "classic" switched on becomes "classic-fr"; switched off again,
// the last three characters go and "classic" is left.
TKtvString<char> Page::FrenchToggleTarget(const TKtvString<char>& strDeckId, bool bOn)
{
    const bool bFrench = IsFrenchDeckId(strDeckId);
    if (bOn)
        return bFrench ? strDeckId : TKtvString<char>(strDeckId + FRENCH_SUFFIX);
    if (!bFrench)
        return strDeckId;
    const std::string str(strDeckId.c_str());
    return TKtvString<char>(str.substr(0, str.size() - 3).c_str());
}

CSettingsTabbedViewPageBase::__SDisplayObjectsSet__* Page::CreateDisplayObjectsSet()
{
    return new Set();
}

// Null when there is no current set or it has another type. OnFrenchToggle and OnRabbitHuntClick
// use the result untested, because OnMessage has checked it before calling them.
Set* Page::CardsSet() const
{
    return dynamic_cast<Set*>(GetCurrentSet());
}

// Builds the base page first, then the two list providers. A provider that cannot be initialized
// is dropped and its list is later skipped, but the page itself still counts as created.
bool Page::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    if (!CSettingsTabbedViewPageBase::Create(spContainer, pDefinitions))
        return false;
    m_spBacksProvider = std::make_shared<CSettingsTabbedViewPageCardsBacksListDataProvider>();
    if (!m_spBacksProvider->Initialize(GetDefinitions(), "defSettingsPopupCardBacksDataProviderRow"))
        m_spBacksProvider.reset();
    m_spDecksProvider = std::make_shared<CSettingsTabbedViewPageCardsDecksListDataProvider>();
    if (!m_spDecksProvider->Initialize(GetDefinitions(), "defSettingsPopupCardDecksDataProviderRow"))
        m_spDecksProvider.reset();
    if (const auto spConfig = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableAppConfig()) {
        CKtvVariant value;
        if (spConfig->GetValue("disableRabbitHuntFeature", value))
            m_bRabbitHuntDisabled = dbread::Bool(&value);
    }
    return true;
}

void Page::AssignExtraObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pBaseSet)
{
    auto* pSet = dynamic_cast<Set*>(pBaseSet);
    if (!pStage || !pSet)
        return;
    // Each list is kept twice: the object is compared with message senders and enabled or
    // disabled, while the list pointer takes the data provider and resolves clicks.
    pSet->spDecksContainer = pStage->GetDisplayObjectPtr("settingsPopupCardsPageContainerCardDecks");
    pSet->spDecksListObject = pStage->GetDisplayObjectPtr("settingsPopupCardsPageCardDecksListView");
    pSet->pDecksList = ListOf(pSet->spDecksListObject);
    pSet->spBacksContainer = pStage->GetDisplayObjectPtr("settingsPopupCardsPageContainerCardBacks");
    pSet->spBacksListObject = pStage->GetDisplayObjectPtr("settingsPopupCardsPageCardBacksListView");
    pSet->pBacksList = ListOf(pSet->spBacksListObject);
    pSet->spFrenchDeckContainer = pStage->GetDisplayObjectPtr("settingsPopupCardsPageContainerFrenchDeck");
    pSet->spFrenchDeckToggle = pStage->GetDisplayObjectPtr("settingsPopupCardsPageToggleFrenchDeck");
    pSet->spRabbitHuntMainContainer = pStage->GetDisplayObjectPtr("settingsPopupCardsPageRabbitHuntFeatureMainContainer");
    char szId[96];
    for (int i = 0; i < RABBIT_HUNT_OPTIONS; ++i) {
        std::snprintf(szId, sizeof(szId), "settingsPopupCardsPageRabbitHuntFeatureOptionContainer%d", i);
        auto spContainer = pStage->GetDisplayObjectPtr(szId);
        // Stops at the first missing container, so a position in the vectors equals the option
        // number.
        if (!spContainer)
            break;
        pSet->vecRabbitHuntContainers.push_back(spContainer);
        std::snprintf(szId, sizeof(szId), "settingsPopupCardsPageRadioButtonRabbitHuntFeature%d", i);
        // A missing radio button is stored as null to keep both vectors the same length; users of
        // the radios test for it.
        pSet->vecRabbitHuntRadios.push_back(pStage->GetDisplayObjectPtr(szId));
    }
    SetVisibleIf(pSet->spRabbitHuntMainContainer, !m_bRabbitHuntDisabled);
}

// Brings the provider up to date with the current orientation before the list receives it. If the
// orientation call answers false, the observers are notified here instead. Both provider arguments
// must refer to the same object.
void Page::AttachProvider(libzarn::CListView* pList, CSettingsTabbedViewPageCardsListDataProviderBase* pProvider,
                          const std::shared_ptr<CSettingsTabbedViewPageCardsListDataProviderBase>& spProvider)
{
    if (!pProvider->NotifyOrientationChanged(CurrentOrientation()))
        pProvider->NotifyObserversOnChanged();
    pList->SetDataProvider(spProvider);
}

// Fills and attaches the lists each time the page is about to show, since PageBecomingInvisible
// detaches them. While a deck is loading the ids are not read; the lists are attached with what
// the providers hold, and the message for the loaded deck fills them later.
void Page::PrepareUIBeforeBecomingVisible()
{
    Set* pSet = CardsSet();
    if (!pSet)
        return;
    const bool bLoading = m_pTextures && m_pTextures->IsCardsDeckLoading();
    if (m_spBacksProvider && pSet->pBacksList) {
        if (!bLoading)
            LoadCardBacks();
        AttachProvider(pSet->pBacksList, m_spBacksProvider.get(), m_spBacksProvider);
    }
    if (m_spDecksProvider && pSet->pDecksList) {
        if (!bLoading)
            LoadCardDeckThumbs();
        AttachProvider(pSet->pDecksList, m_spDecksProvider.get(), m_spDecksProvider);
    }
    if (pSet->spFrenchDeckContainer) {
        const auto spToken = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableToken();
        // The French deck option is shown for jurisdiction "FR" only; without a token it stays
        // hidden.
        pSet->spFrenchDeckContainer->SetVisible(spToken && spToken->GetJurisdiction() == "FR");
    }
    // Comes last so that the controls match the loading state, and marks the current deck when
    // nothing is loading.
    DisableUIElementsForCardsDecksLoading(bLoading);
}

// Reads the deck ids on offer and sets the French toggle from the current deck. With that toggle
// present and a French deck in use, the ids are requested with the filter "fr".
void Page::LoadCardDeckThumbs()
{
    Set* pSet = CardsSet();
    if (!m_spDecksProvider || !m_pTextures)
        return;
    const TKtvString<char> strCurrent = m_pTextures->GetCurrentCardsDeckId();
    TKtvString<char> strFilter;
    if (pSet && pSet->spFrenchDeckToggle) {
        const bool bFrench = IsFrenchDeckId(strCurrent);
        pSet->spFrenchDeckToggle->SetSelectedState(bFrench);
        if (bFrench)
            strFilter = "fr";
    }
    std::vector<TKtvString<char>> vecIds;
    // On failure the provider and the container's visibility stay as they were.
    if (!m_pTextures->GetAvailableCardDeckIds(strFilter, vecIds))
        return;
    // One deck is no choice: with fewer than two ids the container is hidden and the provider
    // keeps its former list.
    const bool bChoice = vecIds.size() > 1;
    if (bChoice) {
        m_spDecksProvider->SetAvailableCardDecksList(std::move(vecIds));
        m_spDecksProvider->SetSelectedCardDeckId(strCurrent);
    }
    if (pSet)
        SetVisibleIf(pSet->spDecksContainer, bChoice);
}

// Card backs are those of the current deck, so they must be read again after each deck change. As
// with the decks, fewer than two hide the container.
void Page::LoadCardBacks()
{
    Set* pSet = CardsSet();
    if (!m_spBacksProvider || !m_pTextures)
        return;
    std::vector<CSettingsTabbedViewPageCardsBacksListDataProvider::BackPair> vecBacks;
    if (!m_pTextures->GetAvailableCardBackIdsForTheCurrentDeck(vecBacks))
        return;
    const bool bChoice = vecBacks.size() > 1;
    if (bChoice) {
        m_spBacksProvider->SetAvailableCardBacksList(std::move(vecBacks));
        m_spBacksProvider->SetSelectedCardBackId(m_pTextures->GetCurrentDeckCardBackId());
    }
    if (pSet)
        SetVisibleIf(pSet->spBacksContainer, bChoice);
}

// Locks or frees the controls around a deck load. The lists use the enabled state, which
// OnListClick tests, and the toggle uses the touchable state, which OnFrenchToggle tests.
void Page::DisableUIElementsForCardsDecksLoading(bool bLoading)
{
    if (Set* pSet = CardsSet()) {
        if (pSet->spDecksListObject)
            pSet->spDecksListObject->SetEnabled(!bLoading);
        if (pSet->spBacksListObject)
            pSet->spBacksListObject->SetEnabled(!bLoading);
        if (pSet->spFrenchDeckToggle)
            pSet->spFrenchDeckToggle->SetTouchable(!bLoading);
    }
    if (m_spDecksProvider)
        m_spDecksProvider->SetSelectedCardDeckId(bLoading || !m_pTextures ? TKtvString<char>()
                                                                           : m_pTextures->GetCurrentCardsDeckId());
}

// Selects one option, updates the radio buttons and stores a real change by the user. Choosing the
// current option again does nothing, except during an orientation change, when the radio buttons
// have to be set again.
void Page::SelectRabbitHuntFeatureButton(int nOption)
{
    const bool bReapplying = IsOrientationChangeInProgress();
    if (nOption == m_nSelectedRabbitHunt && !bReapplying)
        return;
    // Must be worked out before the member is overwritten. The value -1 means nothing was selected
    // yet, so the first call only shows the stored option. With 1 stored, the call from
    // SyncObjectsWithSettings moves -1 to 1 without writing; a later click on option 2 writes 2.
    const bool bWrite = m_nSelectedRabbitHunt != -1 && GetVisible() && !bReapplying;
    m_nSelectedRabbitHunt = nOption;
    if (Set* pSet = CardsSet())
        for (size_t n = 0; n < pSet->vecRabbitHuntRadios.size(); ++n)
            if (pSet->vecRabbitHuntRadios[n])
                pSet->vecRabbitHuntRadios[n]->SetSelectedState(static_cast<int>(n) == nOption);
    ktvpokerlib::IKtvCommonDBUserSettingsTable* pUser = GetUserSettings();
    if (!bWrite || !pUser)
        return;
    CKtvVariant stored;
    // An equal value is not written again, but only if it is stored as INT; the same number under
    // another type is replaced by an int32.
    if (pUser->GetValue(RABBIT_HUNT_KEY, stored) && stored.GetType() == CKtvVariant::Type::INT &&
        dbread::Int(&stored, -1) == nOption)
        return;
    pUser->SetValue(RABBIT_HUNT_KEY, CKtvVariant(static_cast<int32_t>(nOption)));
}

void Page::SyncObjectsWithSettings()
{
    CSettingsTabbedViewPageBase::SyncObjectsWithSettings();
    int nOption = RABBIT_HUNT_DEFAULT;
    CKtvVariant stored;
    if (GetUserSettings() && GetUserSettings()->GetValue(RABBIT_HUNT_KEY, stored) && dbread::IsNumber(&stored)) {
        // Read as 64 bits so that the range test sees the whole number. Cut to 32 bits first,
        // 4294967297 would become 1 and pass as a valid option.
        const int64_t llStored = dbread::Int64(&stored, RABBIT_HUNT_DEFAULT);
        // Only the three modes the tables know; anything else counts as missing.
        if (llStored >= 0 && llStored < RABBIT_HUNT_OPTIONS)
            nOption = static_cast<int>(llStored);
    }
    SelectRabbitHuntFeatureButton(nOption);
}

void Page::StoreChangeTime() const
{
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    // A negative timestamp is stored as 0, because the cast to unsigned would turn -1 into the
    // largest 64-bit number.
    if (ktvpokerlib::IKtvCommonDBUserSettingsTable* pUser = GetUserSettings())
        pUser->SetValue(DECK_CHANGED_AT_KEY, CKtvVariant(static_cast<uint64_t>(llNow < 0 ? 0 : llNow)));
}

// Takes the providers from the lists only; the page's members keep them, so
// PrepareUIBeforeBecomingVisible can attach them again.
void Page::DetachProviders()
{
    if (Set* pSet = CardsSet()) {
        if (pSet->pDecksList)
            pSet->pDecksList->SetDataProvider(nullptr);
        if (pSet->pBacksList)
            pSet->pBacksList->SetDataProvider(nullptr);
    }
}

void Page::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    CSettingsTabbedViewPageBase::OnBeforeOrientationChanged(eOrientation);
    // A hidden page needs no detaching here, as PageBecomingInvisible does it.
    if (GetVisible())
        DetachProviders();
}

void Page::PageBecomingInvisible()
{
    DetachProviders();
}

// Handles the texture services' messages, which come without a sender, and those of the page's own
// controls. Unlike clicks on its lists, the former are passed on even after they were handled, so
// that others receive them too.
int Page::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    Set* pSet = CardsSet();
    if (!GetVisible() || !GetStage() || !pSet)
        return MESSAGE_PASSED_ON;
    // Leaving here for a null sender also protects the comparisons below: a missing toggle or list
    // object is null as well and would otherwise match.
    if (!pSender) {
        if (nMessageId == IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED ||
            nMessageId == IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_BACK_CHANGED ||
            nMessageId == IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADING_STARTED)
            OnTextureServicesMessage(nMessageId, payload);
        return MESSAGE_PASSED_ON;
    }
    if (nMessageId == ZRM_KTVPOKERLIB_TOGGLE_CHANGED && pSender == pSet->spFrenchDeckToggle.get())
        return OnFrenchToggle(payload);
    if (nMessageId == libzarn::ZRM_ITEM_SELECTED_CLICKED) {
        if (pSet->pDecksList && pSender == pSet->spDecksListObject.get())
            return OnListClick(pSet->pDecksList, true, payload);
        if (pSet->pBacksList && pSender == pSet->spBacksListObject.get())
            return OnListClick(pSet->pBacksList, false, payload);
    }
    if (nMessageId == libzarn::ZRM_LCLICK_END)
        return OnRabbitHuntClick(pSender);
    return MESSAGE_PASSED_ON;
}

// Updates the lists under one stage lock. A loaded deck reloads decks and backs, since the backs
// depend on the deck; a changed back only moves the mark, and only if the payload holds its id as
// a string.
void Page::OnTextureServicesMessage(int nMessageId, const CKtvVariant& payload)
{
    CKtvStageLock lock(GetStage());
    if (nMessageId == IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED) {
        LoadCardDeckThumbs();
        LoadCardBacks();
    } else if (nMessageId == IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_BACK_CHANGED) {
        if (m_spBacksProvider && payload.GetType() == CKtvVariant::Type::STRING)
            m_spBacksProvider->SetSelectedCardBackId(payload.AsString());
    }
    // Only the start of a load locks the controls. The other two messages free them, which also
    // ends the lock that OnListClick sets after a change of the card back.
    DisableUIElementsForCardsDecksLoading(nMessageId == IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADING_STARTED);
}

// Turns a click on either grid into a change of deck or back. The click is consumed in every case,
// also when the list is disabled, no item was hit or the item is already in use.
int Page::OnListClick(libzarn::CListView* pList, bool bDecks, const CKtvVariant& payload)
{
    if (!pList->GetEnabled())
        return MESSAGE_CONSUMED;
    CKtvStageLock lock(GetStage());
    CSettingsTabbedViewPageCardsListDataProviderBase* pProvider =
        bDecks ? static_cast<CSettingsTabbedViewPageCardsListDataProviderBase*>(m_spDecksProvider.get())
               : m_spBacksProvider.get();
    size_t nIndex = 0;
    TKtvString<char> strId;
    // The provider supplies the items per row and the count needed to find the index, and then the
    // id at that index.
    if (!pProvider || !m_pTextures ||
        !CSettingsTabbedViewGridClick::ItemIndexOf(pList, GetStage(), payload, pProvider->GetItemsPerRow(),
                                                   pProvider->GetCount(), nIndex) ||
        !pProvider->GetItemIdAtIndex(nIndex, strId))
        return MESSAGE_CONSUMED;
    if (bDecks) {
        if (strId == m_pTextures->GetCurrentCardsDeckId())
            return MESSAGE_CONSUMED;
        const int nAnswer = m_pTextures->SetCurrentCardsDeckId(strId);
        // Only the answers 0 and 2 lock the page and store the time; after any other answer the
        // controls stay usable.
        if (nAnswer == 0 || nAnswer == 2) {
            DisableUIElementsForCardsDecksLoading(true);
            StoreChangeTime();
        }
    } else if (strId != m_pTextures->GetCurrentDeckCardBackId() && m_pTextures->SetCurrentDeckCardBackId(strId) >= 0) {
        StoreChangeTime();
        DisableUIElementsForCardsDecksLoading(true);
    }
    return MESSAGE_CONSUMED;
}

int Page::OnFrenchToggle(const CKtvVariant& payload)
{
    Set* pSet = CardsSet();
    // The toggle is not touchable while a deck loads, so a second change cannot start from here
    // meanwhile.
    if (!pSet->spFrenchDeckToggle->GetTouchable() || !m_pTextures)
        return MESSAGE_CONSUMED;
    // The payload decides if it is a bool; otherwise the state shown by the toggle is used.
    const bool bOn = payload.GetType() == CKtvVariant::Type::BOOL ? dbread::Bool(&payload)
                                                                  : pSet->spFrenchDeckToggle->GetSelectedState();
    const TKtvString<char> strTarget = FrenchToggleTarget(m_pTextures->GetCurrentCardsDeckId(), bOn);
    const int nAnswer = m_pTextures->SetCurrentCardsDeckId(strTarget);
    if (nAnswer == 0 || nAnswer == 2) {
        StoreChangeTime();
        CKtvStageLock lock(GetStage());
        DisableUIElementsForCardsDecksLoading(true);
    }
    return MESSAGE_CONSUMED;
}

// Accepts a click on an option's container or on its radio button; the position in the vectors is
// the option number handed on.
int Page::OnRabbitHuntClick(libzarn::IDisplayObject* pSender)
{
    Set* pSet = CardsSet();
    for (size_t i = 0; i < pSet->vecRabbitHuntContainers.size(); ++i) {
        if (pSender == pSet->vecRabbitHuntContainers[i].get() ||
            (pSet->vecRabbitHuntRadios[i] && pSender == pSet->vecRabbitHuntRadios[i].get())) {
            SelectRabbitHuntFeatureButton(static_cast<int>(i));
            return MESSAGE_CONSUMED;
        }
    }
    return MESSAGE_PASSED_ON;
}
