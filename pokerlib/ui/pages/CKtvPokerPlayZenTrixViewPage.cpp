// The multiplier play page: construction, creation, binding per stage, opening and closing, messages and
// orientation changes.

#include "pokerlib/ui/pages/CKtvPokerPlayZenTrixViewPage.h"

#include <algorithm>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/settings/IKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/IZentBoostPromotionProviderItem.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace ktvpokerlib {

namespace {

using viewlookups::QueryTable;
using viewlookups::QueryService;
using viewlookups::AsText;
using viewlookups::SetVisible;

using Str = TKtvString<char>;

// Asks the service for the provider item registered under TItem::IID. The cast from void* holds
// only while the service hands back a pointer of exactly that interface type. A null service or a
// refused query gives null, so callers must test the result.
template <typename TItem>
TItem* QueryItem(IPromotionsHelperService* pService)
{
    void* pItem = nullptr;
    if (!pService || !pService->QueryProviderItem(TItem::IID, false, &pItem))
        return nullptr;
    return static_cast<TItem*>(pItem);
}

// Null passes through as null. An object without the animation interface is expected to answer
// null as well, which is how ChildAnimations tells animated children from the rest.
libzarn::IAnimation* AsAnimation(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IAnimation*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                   : nullptr;
}

// The animation interfaces of the object's children, each set to its first frame.
std::vector<libzarn::IAnimation*> ChildAnimations(libzarn::IDisplayObject* pParent)
{
    std::vector<libzarn::IAnimation*> vec;
    if (!pParent)
        return vec;
    // Children that are not animations are skipped, so an index in the result need not match the
    // child's index. With children image, animation, animation, result 0 is child 1. The pointers
    // are raw and last only as long as the children do.
    for (int nIndex = 0; nIndex < pParent->GetChildrenCount(); ++nIndex) {
        if (libzarn::IAnimation* pAnimation = AsAnimation(pParent->GetChildAt(nIndex).get())) {
            pAnimation->ShowFrame(0);
            vec.push_back(pAnimation);
        }
    }
    return vec;
}

} // namespace

// Compares the game type and then the tags position by position, so order counts: tags a, b differ
// from b, a. The size test comes first because the loop indexes both vectors by the size of this
// one.
bool CKtvPokerPlayZenTrixViewPage::__SZentrixGameFilter__::operator==(const __SZentrixGameFilter__& other) const
{
    if (m_strGameType != other.m_strGameType || m_vecTags.size() != other.m_vecTags.size())
        return false;
    for (size_t nIndex = 0; nIndex < m_vecTags.size(); ++nIndex) {
        const CKtvVariant* pMine = m_vecTags[nIndex].get();
        const CKtvVariant* pOther = other.m_vecTags[nIndex].get();
        // Two null tags count as equal and a null never equals a value. Both cases are settled
        // here, before the pointers are dereferenced below.
        if (!pMine || !pOther) {
            if (pMine != pOther)
                return false;
            continue;
        }
        // The type is compared as well as the text, so two values of different types do not match
        // even when they read as the same text.
        if (pMine->GetType() != pOther->GetType() || dbread::String(pMine) != dbread::String(pOther))
            return false;
    }
    return true;
}

// Resolves the tables, services and promotion items once, as raw pointers. The database comes
// first because the tables are queried from it, and the promotions service precedes its items
// because QueryItem needs it. A lookup may yield null, so test a pointer before using it.
CKtvPokerPlayZenTrixViewPage::CKtvPokerPlayZenTrixViewPage()
{
    m_spAppDB = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pSNGQueuesTable = QueryTable<IKtvPokerDBSNGQueuesTable>(m_spAppDB);
    m_pUserSettingsTable = QueryTable<IKtvCommonDBUserSettingsTable>(m_spAppDB);
    m_pJPSNGAuxDataTable = QueryTable<IKtvPokerDBJPSNGAuxiliaryDataTable>(m_spAppDB);
    m_pTournamentTicketsTable = QueryTable<IKtvPokerDBTournamentTicketsTable>(m_spAppDB);
    m_pGamesExclusionTable = QueryTable<IKtvPokerGamesExclusionByJurisdictionHelperTable>(m_spAppDB);
    m_pAppConfigTable = QueryTable<IKtvCommonDBAppConfigTable>(m_spAppDB);
    m_pCurrencyFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    m_pTablesManager = QueryService<IKtvPokerTablesManager>();
    m_pJurisdictionService = QueryService<IKtvPokerJurisdictionService>();
    m_pPromotionsHelperService = QueryService<IPromotionsHelperService>();
    m_pAppGlobalThemeService = QueryService<IKtvAppGlobalThemeService>();
    m_pDailySpecialsItem = QueryItem<IDailySpecialsPromotionProviderItem>(m_pPromotionsHelperService);
    m_pZentrixPromoItem = QueryItem<IPromotionProviderItemZentrixPromo>(m_pPromotionsHelperService);
    m_pBingoPromoItem = QueryItem<IBingoPromotionProviderItem>(m_pPromotionsHelperService);
}

// Detaches the slider listeners under the stage lock. The root's weak pointer is the only sign
// that a slider still exists: once the root has expired, the raw slider pointer in that set must
// not be touched.
CKtvPokerPlayZenTrixViewPage::~CKtvPokerPlayZenTrixViewPage()
{
    CKtvStageLock lock(m_pStage.load());
    m_mapDisplayObjectsSets.ForEach([](__SDisplayObjectsSet__& set) {
        if (set.m_pBuyInSlider && set.m_spSliderListener && !set.m_wpRoot.expired())
            set.m_pBuyInSlider->RemoveEventListener(set.m_spSliderListener);
    });
}

// Only stores the values. Create reads them, so this has to be called before Create to have an
// effect.
void CKtvPokerPlayZenTrixViewPage::SetCreationParams(const CKtvVariant& params)
{
    m_varCreationParams = params;
}

// Show reads the stored parameters, so set them before showing the page. The theme section id is
// taken at once, and a map without that key leaves the earlier id in place.
void CKtvPokerPlayZenTrixViewPage::SetShowParams(const CKtvVariant& params)
{
    if (const CKtvVariant* pSection = dbread::Find(params, "appThemeDataSectionId"))
        m_strAppThemeDataSectionId = dbread::String(pSection);
    m_varShowParams = params;
}

// Checks and stores what later steps need but builds no display objects; these are made by
// AssignObjects once the page is shown. Returns false without a container on a stage, without
// definitions, for a container with an empty id, and on a second call after success.
bool CKtvPokerPlayZenTrixViewPage::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                          CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
    if (!pStage || !pDefinitions || m_bCreated)
        return false;
    if (!container->GetID() || !*container->GetID())
        return false;
    // The id is kept rather than the pointer because AssignObjects looks the container up again on
    // whichever stage is current, and that may be a different stage after an orientation change.
    m_strContainerId = container->GetID();
    m_strPageContainerDefPrefix = dbread::String(dbread::Find(m_varCreationParams, "pageContainerDefPrefix"));
    m_bShowBoostThemeForExcludedMarkets =
        dbread::Bool(dbread::Find(m_varCreationParams, "showZentrixBoostPromoThemeForExcludedMarkets"), false);
    m_bVisible = false;
    m_definitions = *pDefinitions;
    m_pStage = pStage;
    m_bCreated = true;
    return true;
}

// The gate before any raw pointer of the current set is used. Those pointers belong to children of
// the root, and the weak reference tells whether the root is still alive.
bool CKtvPokerPlayZenTrixViewPage::IsBound() const
{
    return m_pDisplayObjectsSet && !m_pDisplayObjectsSet->m_wpRoot.expired();
}

// Falls back to landscape when there is no device object.
int CKtvPokerPlayZenTrixViewPage::Orientation() const
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

libzarn::IDisplayObject* CKtvPokerPlayZenTrixViewPage::GetPageContainerDispObject()
{
    return IsBound() ? m_pDisplayObjectsSet->m_pRoot : nullptr;
}

// Reads the title from the root's tag. The key pageTitle is tried only when pageTitleLangId is
// absent. An unbound page or a value that is not a string leaves the last title found, so the
// returned reference to the member stays usable.
const TKtvString<char>& CKtvPokerPlayZenTrixViewPage::GetPageTitle()
{
    if (!IsBound())
        return m_strPageTitle;
    const CKtvVariant& tag = m_pDisplayObjectsSet->m_pRoot->GetTag();
    const CKtvVariant* pTitle = dbread::Find(tag, "pageTitleLangId");
    if (!pTitle)
        pTitle = dbread::Find(tag, "pageTitle");
    if (pTitle && pTitle->GetType() == CKtvVariant::Type::STRING)
        m_strPageTitle = pTitle->AsString();
    return m_strPageTitle;
}

CKtvPokerPlayZenTrixViewPage::__SDisplayObjectsSet__* CKtvPokerPlayZenTrixViewPage::CreateDisplayObjectsSet()
{
    return nullptr;
}

// The four empty hooks run under the stage lock. AssignAdditionalObjects runs once for a newly
// built set, before m_pDisplayObjectsSet points to it, so it must work on the set it is given.
// OnAssignObjectsCompleted also runs when an existing set is bound again.
void CKtvPokerPlayZenTrixViewPage::AssignAdditionalObjects(libzarn::IStage*, __SDisplayObjectsSet__*) {}
void CKtvPokerPlayZenTrixViewPage::OnAssignObjectsCompleted() {}
void CKtvPokerPlayZenTrixViewPage::OnPageBecomingVisible() {}
void CKtvPokerPlayZenTrixViewPage::OnPageBecomingHidden() {}

// Binds the page to the set of display objects kept for this stage, building it if there is none
// or its root has died. The orientation matters only when building: a live set is reused as it is,
// whatever orientation is passed.
void CKtvPokerPlayZenTrixViewPage::AssignObjects(libzarn::IStage* pStage,
                                                 libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    CKtvStageLock lock(pStage);
    __SDisplayObjectsSet__& set = m_mapDisplayObjectsSets.Select(pStage);
    if (!set.m_wpRoot.expired()) {
        m_pDisplayObjectsSet = &set;
        OnAssignObjectsCompleted();
        return;
    }
    // Cleared before the steps that can fail, so each early return below leaves the page unbound
    // and IsBound reports it, rather than leaving it tied to the set of another stage.
    m_pDisplayObjectsSet = nullptr;
    // The layout is picked by name: a prefix of Page gives PageLandscape or PagePortrait, and the
    // definitions must hold a non-empty map under that name.
    const Str strName = m_strPageContainerDefPrefix +
                        (eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? "Landscape" : "Portrait");
    CKtvVariant definition;
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    const std::shared_ptr<libzarn::IDisplayObject> spContainer =
        pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    if (!pCreator || !spContainer || !m_definitions.GetParameter(strName, definition) || !dbread::IsMap(&definition) ||
        definition.AsMap().empty())
        return;
    const std::shared_ptr<libzarn::IDisplayObject> spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
    if (!spRoot)
        return;
    // Taken from the first root built and then kept. The children of the other orientation's
    // layout must therefore carry ids with the same prefix, or LookUpChildren will not find them.
    if (m_strObjectsIdPrefix.empty() && spRoot->GetID())
        m_strObjectsIdPrefix = spRoot->GetID();
    // Hidden before it joins the container, so the layout does not appear while it is still
    // unfilled. Show and OnOrientationChanged reveal it as their last step.
    spRoot->SetVisible(false);
    spContainer->AddChild(spRoot, true);
    // Starts from an empty set. The old one may hold pointers to children that died with their
    // root, and LookUpChildren appends to the vectors, so leftovers would stay in front of the new
    // entries.
    set = __SDisplayObjectsSet__();
    set.m_wpRoot = spRoot;
    set.m_pRoot = spRoot.get();
    // A new set shows no games yet, so the count drops to zero and a rebuild is flagged.
    // OnOrientationChanged clears the flag again because it shows the list itself.
    m_nGamesCount = 0;
    m_bRebuildPending = true;
    LookUpChildren(pStage, set);
    AssignAdditionalObjects(pStage, &set);
    m_pDisplayObjectsSet = &set;
    OnAssignObjectsCompleted();
}

// Fills the set by id, the shared prefix plus the name, searching under the root: with prefix Page
// the info button is PageButtonInfo. A missing child leaves null and is not an error, so layouts
// may omit parts and users of the set must test for null.
void CKtvPokerPlayZenTrixViewPage::LookUpChildren(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const std::string strPrefix(m_strObjectsIdPrefix.c_str());
    libzarn::IDisplayObject* pRoot = set.m_pRoot;
    const auto child = [&](const std::string& strName) { return pStage->GetDisplayObject(TKtvString<char>((strPrefix + strName).c_str()), pRoot); };
    // Returns the text interface and, if asked, the display object behind it. The object is needed
    // where messages are matched, since OnTargetMessage compares targets by display object
    // pointer. A child that is not a text field yields null for both.
    const auto text = [&](const char* pszName, libzarn::IDisplayObject** ppObject) {
        libzarn::IDisplayObject* pObject = child(pszName);
        libzarn::ITextField* pField = AsText(pObject);
        if (ppObject)
            *ppObject = pField ? pObject : nullptr;
        return pField;
    };
    const auto image = [&](const char* pszName) { return dynamic_cast<libzarn::CImage*>(child(pszName)); };
    set.m_pButtonInfo = child("ButtonInfo");
    set.m_pLogotype = image("Logotype");
    set.m_pSelectorContainer = child("SelectorContainer");
    set.m_pPrizePoolValueText = text("PrizePoolValueText", nullptr);
    set.m_pBuyInValueText = text("BuyInValueText", nullptr);
    set.m_pMinBuyInValueText = text("MinBuyInValueText", &set.m_pMinBuyInValueObject);
    set.m_pMaxBuyInValueText = text("MaxBuyInValueText", &set.m_pMaxBuyInValueObject);
    set.m_pBuyInSlider = dynamic_cast<CSlider*>(child("BuyInSlider"));
    set.m_pBuyInChangedAnimation = AsAnimation(child("BuyInChangedAnimation"));
    set.m_pMiniPromoContainer = child("MiniPromoContainer");
    set.m_pMiniPromoFrame = image("MiniPromoFrame");
    set.m_pMiniPromoImage = image("MiniPromoImage");
    set.m_pMiniPromoImageHighlight = image("MiniPromoImageHighlight");
    set.m_vecMiniPromoAnimations = ChildAnimations(set.m_pMiniPromoContainer);
    set.m_pExtraFeatureIndicator = child("ZentrixExtraFeatureIndicator");
    set.m_pBingoPromoIndicator = child("BingoPromoIndicator");
    set.m_pGameDataContainer = child("GameDataContainer");
    // Numbered children are collected from 0 until the first gap, up to the limit. With texts 0, 1
    // and 3 present, two are taken and number 3 is ignored, so layouts must number them without
    // holes. The same holds for the digits and promo elements below.
    for (int nIndex = 0; nIndex < MAX_INDEXED_CHILDREN; ++nIndex) {
        libzarn::IDisplayObject* pObject = nullptr;
        libzarn::ITextField* pText = text(("WinnerDataText" + std::to_string(nIndex)).c_str(), &pObject);
        if (!pText)
            break;
        set.m_vecWinnerDataTexts.push_back(pText);
        set.m_vecWinnerDataObjects.push_back(pObject);
    }
    set.m_pBigWinsLayout = child("BigWinsLayout");
    set.m_pWinnersDataSublayout = child("WinnersDataSublayout");
    set.m_pGameStartCountdownLayout = child("GameStartCountdownLayout");
    for (int nIndex = 0; nIndex < MAX_INDEXED_CHILDREN; ++nIndex) {
        auto* pCell = dynamic_cast<CDigitalDigitCell*>(child("GameStartCountdownDigit" + std::to_string(nIndex)));
        if (!pCell)
            break;
        pCell->SetDigit(0, true);
        set.m_vecCountdownDigits.push_back(pCell);
    }
    set.m_pTicketsDataSublayout = child("TicketsDataSublayout");
    set.m_pStartingLabelLayout = child("StartingLabelLayout");
    set.m_vecStartingLabelAnimations = ChildAnimations(set.m_pStartingLabelLayout);
    set.m_pButtonPlay = child("ButtonPlay");
    set.m_pGameTypeText = text("GameTypeText", nullptr);
    set.m_pPlayingPlayersText = text("PlayingPlayersText", nullptr);
    set.m_pGameInfoLayout = child("GameInfoLayout");
    set.m_pZentrixCounterLayout = child("ZentrixCounterLayout");
    set.m_pZentrixCounterBubbleButton = child("ZentrixCounterBubbleButton");
    for (int nIndex = 0; nIndex < MAX_INDEXED_CHILDREN; ++nIndex) {
        auto* pCell = dynamic_cast<CDigitalDigitCell*>(child("ZentrixPromoDigit" + std::to_string(nIndex)));
        if (!pCell)
            break;
        set.m_vecZentrixPromoDigits.push_back(pCell);
    }
    set.m_pWarningTextAnimation = child("PageSelectGameWarningTextAnimation");
    set.m_pWarningText = text("PageSelectGameWarningText", nullptr);
    set.m_pInfoBubbleView = child("InfoBubbleView");
    for (int nIndex = 0; nIndex < MAX_INDEXED_CHILDREN; ++nIndex) {
        libzarn::IDisplayObject* pElement = child("BoostPromoElement" + std::to_string(nIndex));
        if (!pElement)
            break;
        // Promo elements start hidden, whatever their definition says.
        pElement->SetVisible(false);
        set.m_vecBoostPromoElements.push_back(pElement);
    }
    if (set.m_pBuyInSlider) {
        // The listener runs where the slider moves (the render thread while dragged): it only posts the position
        // to the stage, and OnMessage selects the game on the message thread. Moves made by the page itself post
        // nothing: the page selects their game at once.
        std::shared_ptr<std::atomic<bool>> spByCode = m_spMovingSliderByCode;
        // The lambda captures the shared flag and not the page, so a late slider event cannot
        // reach a destroyed page. The set keeps the listener because the destructor needs it to
        // detach it from the slider.
        set.m_spSliderListener =
            libzarn::CEventListener::Create(CSlider::EVENT_SLIDER_CHANGED, [spByCode](libzarn::IEvent* pEvent) {
                auto* pSlider = pEvent ? dynamic_cast<CSlider*>(pEvent->GetTarget()) : nullptr;
                // Events without a slider target, moves flagged as made by the page, and sliders
                // no longer on a stage are dropped here.
                if (!pSlider || spByCode->load() || !pSlider->GetStage())
                    return;
                pSlider->GetStage()->PostFrameworkMessage(ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_SLIDER_CHANGED,
                                                          CKtvVariant(static_cast<int32_t>(pSlider->GetValue())));
            });
        set.m_pBuyInSlider->AddEventListener(set.m_spSliderListener);
    }
}

// Shows or hides the page under the stage lock. False means nothing was done: the page is not
// created, has no stage, or is already in the requested state.
bool CKtvPokerPlayZenTrixViewPage::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage.load();
    if (!m_bCreated || !pStage || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(pStage);
    // Hiding clears the daily specials state and stops the timer, so the next Show sets both up
    // afresh from its parameters. The boost flag is dropped after the hook, which can therefore
    // still read it.
    if (!bShow) {
        SetVisible(GetPageContainerDispObject(), false);
        m_bVisible = false;
        StopCountdownTimer();
        m_wpDailySpecialsEvent.reset();
        m_bDailySpecialsPromoPage = false;
        m_bSelectedIsDailySpecialsGame = false;
        m_bExcludeNonDailySpecialsGames = false;
        ShowWarningTextAnimation(false);
        ShowInfoBubble(false);
        OnPageBecomingHidden();
        m_bBoostPromoActive = false;
        return true;
    }
    m_strSettingsStoreKey = dbread::String(dbread::Find(m_varShowParams, "settingsStoreKey"));
    const int nOrientation = Orientation();
    // Binding comes first because the updates that follow work on the bound set.
    AssignObjects(pStage, static_cast<libzarn::IDevice::eDeviceOrientation>(nOrientation));
    UpdatedThemedUILayoutObjects(nOrientation);
    m_bBoostPromoActive = GetZentrixBoostPromoActiveStatus();
    UpdateZentrixBoostPromoElements(nOrientation);
    const CKtvVariant* pBanners = dbread::Find(m_varShowParams, "promoBannersData");
    // The banner data is taken from the parameters only while none is held as a map, so later
    // calls of Show keep what the page has by then. The second member keeps the configured value
    // beside it. The starting label buy-ins follow the same rule.
    if (!dbread::IsMap(&m_varPromoBannersData) && pBanners) {
        m_varPromoBannersData = *pBanners;
        m_varPromoBannersDataConfigured = *pBanners;
    }
    const CKtvVariant* pStarting = dbread::Find(m_varShowParams, "startingLabelActiveBuyIns");
    if (!dbread::IsVector(&m_varStartingLabelActiveBuyIns) && pStarting)
        m_varStartingLabelActiveBuyIns = *pStarting;
    // Tickets are requested only when the table holds none. Once the tickets message is broadcast,
    // OnBroadcast refreshes the selected game's values.
    if (m_pTournamentTicketsTable && !m_pTournamentTicketsTable->HasTickets())
        pokerapi::GetTourTickets();
    // Without a gameTypeFilter parameter the filter stays empty. A tags entry that is not a vector
    // is ignored, leaving just the game type.
    __SZentrixGameFilter__ filter;
    if (const CKtvVariant* pFilter = dbread::Find(m_varShowParams, "gameTypeFilter")) {
        filter.m_strGameType = dbread::String(dbread::Find(*pFilter, "gameType"));
        const CKtvVariant* pTags = dbread::Find(*pFilter, "tags");
        if (dbread::IsVector(pTags))
            filter.m_vecTags = pTags->AsVector();
    }
    SetUpDailySpecials(filter);
    const bool bRefilled = FillGamesList(filter);
    UpdateUIByTheAppTheme(nOrientation);
    // Preselect refreshes the values itself when it selects a game, and a refilled list needs no
    // second pass. Only when neither happened are the values of the earlier selection refreshed
    // here.
    if (!Preselect() && !bRefilled)
        UpdateSelectedGameValues(m_uSelectedGameId);
    UpdateDailySpecialsPromoUI();
    UpdatePlayButtonEnablityBehavior();
    // The hook runs while the root is still hidden and m_bVisible is still false. The root is
    // revealed after it, so the page appears with its content in place.
    OnPageBecomingVisible();
    SetVisible(GetPageContainerDispObject(), true);
    m_bVisible = true;
    return true;
}

// Selects the game named by externalParams.gameId. True means a game was selected and its values
// need no further refresh; Show relies on this. An absent or non-numeric id, an unknown queue or a
// game outside the current list gives false and keeps the earlier selection.
bool CKtvPokerPlayZenTrixViewPage::Preselect()
{
    const CKtvVariant* pExternal = dbread::Find(m_varShowParams, "externalParams");
    const CKtvVariant* pGameId = pExternal ? dbread::Find(*pExternal, "gameId") : nullptr;
    if (!dbread::IsNumber(pGameId) || !m_pSNGQueuesTable)
        return false;
    const uint32_t nGameId = dbread::UInt(pGameId);
    if (!m_pSNGQueuesTable->GetQueueById(nGameId))
        return false;
    CSlider* pSlider = IsBound() ? m_pDisplayObjectsSet->m_pBuyInSlider : nullptr;
    if (!pSlider) {
        // As with the slider, only a game the list shows is selected.
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutexGames);
            if (std::none_of(m_vecGames.begin(), m_vecGames.end(),
                             [nGameId](const Game& game) { return game.first == nGameId; }))
                return false;
        }
        // The inner block has released the games mutex by now, so the update runs without it.
        m_uSelectedGameId = nGameId;
        UpdateSelectedGameValues(nGameId);
        return true;
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutexGames);
    // A position in m_vecGames is also the slider position. With game ids 40, 55 and 70, a request
    // for 55 moves the slider to 1.
    for (size_t nIndex = 0; nIndex < m_vecGames.size(); ++nIndex) {
        if (m_vecGames[nIndex].first == nGameId) {
            MoveSliderByCode(static_cast<int64_t>(nIndex), false, 0);
            SelectPosition(nIndex, false);
            return true;
        }
    }
    return false;
}

void CKtvPokerPlayZenTrixViewPage::ShowInfoBubble(bool bShow)
{
    if (IsBound())
        SetVisible(m_pDisplayObjectsSet->m_pInfoBubbleView, bShow);
}

void CKtvPokerPlayZenTrixViewPage::PostToStage(int nId, const CKtvVariant& data)
{
    if (libzarn::IStage* pStage = m_pStage.load())
        pStage->PostFrameworkMessage(nId, data);
}

// Messages are ignored while the page is hidden or unbound; Show refills the list and refreshes,
// which makes up for what was missed. A message without a target is a broadcast and is passed on
// even after it was handled, so that other receivers get it too.
int CKtvPokerPlayZenTrixViewPage::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    if (!m_bVisible || !m_bCreated || !IsBound())
        return MESSAGE_PASSED_ON;
    if (pTarget)
        return OnTargetMessage(pTarget, nId, data);
    OnBroadcast(nId, data);
    return MESSAGE_PASSED_ON;
}

// Called with a non-null target only, so comparing it with a child the layout lacks, which is
// null, cannot match by accident.
int CKtvPokerPlayZenTrixViewPage::OnTargetMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    __SDisplayObjectsSet__& set = *m_pDisplayObjectsSet;
    switch (nId) {
    case ZRM_TIMER:
        // The countdown's timer sits on its layout object. Ticks of other objects are left to
        // their owners.
        if (pTarget != set.m_pGameStartCountdownLayout)
            return MESSAGE_PASSED_ON;
        {
            CKtvStageLock lock(m_pStage.load());
            UpdateDailySpecialsGameStartCountdown();
        }
        return MESSAGE_CONSUMED;
    case ZRM_LCLICK:
        // A press anywhere but on the info button closes the bubble and is then still handled as
        // usual, so one press can both close the bubble and move the slider.
        if (set.m_pInfoBubbleView && set.m_pInfoBubbleView->GetVisible() && pTarget != set.m_pButtonInfo)
            ShowInfoBubble(false);
        if (pTarget == set.m_pMinBuyInValueObject || pTarget == set.m_pMaxBuyInValueObject) {
            OnPress(pTarget);
            return MESSAGE_CONSUMED;
        }
        if (pTarget != set.m_pButtonInfo)
            return MESSAGE_PASSED_ON;
        [[fallthrough]];
    // A press on the info button falls through to here and opens the bubble just as hovering does.
    // The test repeats because hover messages arrive for other objects as well.
    case ZRM_MOUSE_OVER:
        if (pTarget != set.m_pButtonInfo)
            return MESSAGE_PASSED_ON;
        if (set.m_pInfoBubbleView) {
            ShowInfoBubble(true);
            PostToStage(ZRM_KTVPOKERLIB_ZENTRIX_PLAY_PAGE_EVENT_1, CKtvVariant());
        }
        return MESSAGE_CONSUMED;
    case ZRM_MOUSE_LEAVE:
        if (pTarget != set.m_pButtonInfo)
            return MESSAGE_PASSED_ON;
        ShowInfoBubble(false);
        return MESSAGE_CONSUMED;
    case ZRM_LCLICK_END:
        if (pTarget == set.m_pButtonPlay && set.m_pButtonPlay) {
            PostToStage(ZRM_KTVPOKERLIB_ZENTRIX_PLAY, CKtvVariant(m_uSelectedGameId));
            return MESSAGE_CONSUMED;
        }
        if (pTarget && (pTarget == set.m_pZentrixCounterLayout || pTarget == set.m_pZentrixCounterBubbleButton)) {
            PostToStage(ZRM_KTVPOKERLIB_ZENTRIX_PLAY_PAGE_EVENT_2, CKtvVariant());
            return MESSAGE_CONSUMED;
        }
        return MESSAGE_PASSED_ON;
    case ZRM_KTVPOKERLIB_ZENTRIX21_BANNER_SHOWN:
        PostToStage(ZRM_KTVPOKERLIB_ZENTRIX21_BANNER_UPDATE, CKtvVariant(m_uSelectedGameId));
        return MESSAGE_CONSUMED;
    case ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_SLIDER_CHANGED:
        // A payload that holds no usable number is passed as -1, which is no valid position.
        OnMessageBuyInSliderValueChanged(dbread::Int(&data, -1));
        return MESSAGE_CONSUMED;
    default:
        return MESSAGE_PASSED_ON;
    }
}

// Refreshes what each message can have changed. The stage lock is taken per case, around the
// updates of display objects.
void CKtvPokerPlayZenTrixViewPage::OnBroadcast(int nId, const CKtvVariant& data)
{
    libzarn::IStage* pStage = m_pStage.load();
    switch (nId) {
    case ZRM_KTVPOKERLIB_JPSNG_QUEUE_UPDATED:
    case ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED: {
        FillGamesList(m_gameFilter);
        // An id of 0, also used when the payload has none, stands for any game. With game 55
        // selected, 0 or 55 refreshes the promo and the play button, while 56 only refills the
        // list.
        const uint32_t nId32 = dbread::UInt(&data, 0);
        if (nId32 == 0 || nId32 == m_uSelectedGameId) {
            CKtvStageLock lock(pStage);
            UpdateDailySpecialsPromoUI();
            UpdatePlayButtonEnablityBehavior();
        }
        return;
    }
    case ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED:
        FillGamesList(m_gameFilter);
        if (dbread::UInt(&data, 0) == m_uSelectedGameId) {
            CKtvStageLock lock(pStage);
            UpdateSelectedGameValues(m_uSelectedGameId);
        }
        return;
    // These messages are not filtered by game id: the selected game's values are refreshed each
    // time.
    case ZRM_KTVPOKERLIB_JPSNG_AUX_DATA_UPDATED:
    case ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED:
    case ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED:
    case ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED: {
        CKtvStageLock lock(pStage);
        UpdateSelectedGameValues(m_uSelectedGameId);
        return;
    }
    case ZRM_KTVPOKERLIB_APP_THEME_ACTIVATED:
    case ZRM_KTVPOKERLIB_APP_THEME_RESTARTED: {
        CKtvStageLock lock(pStage);
        // The theme is applied first, then the selected game's values and the play button are set
        // again on top of it.
        UpdateUIByTheAppTheme(Orientation());
        UpdateSelectedGameValues(m_uSelectedGameId);
        UpdatePlayButtonEnablityBehavior();
        return;
    }
    case ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED: {
        CKtvStageLock lock(pStage);
        UpdatePlayButtonEnablityBehavior();
        return;
    }
    case ZRM_KTVPOKERLIB_TABLE_MODULE_READY:
    case ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED: {
        CKtvStageLock lock(pStage);
        UpdatePlayButtonEnablityBehavior();
        return;
    }
    // Status changes of other promotions stop here. The boost promotion goes on to the check it
    // shares with the loaded assets message.
    case ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED:
        if (dbread::String(dbread::Find(data, "id")) != IZentBoostPromotionProviderItem::PROVIDER_ID)
            return;
        [[fallthrough]];
    case ZRM_KTVPOKERLIB_ZENTBOOST_PROMO_ASSETS_LOADED: {
        const bool bActive = GetZentrixBoostPromoActiveStatus();
        // The elements are updated only when the status differs from the one held, so repeated
        // messages cause no work.
        if (bActive == m_bBoostPromoActive)
            return;
        m_bBoostPromoActive = bActive;
        CKtvStageLock lock(pStage);
        UpdateZentrixBoostPromoElements(Orientation());
        return;
    }
    default:
        return;
    }
}

void CKtvPokerPlayZenTrixViewPage::OnPress(libzarn::IDisplayObject* pTarget)
{
    // The stage lock is taken before the games mutex, as in OnOrientationChanged and in Preselect
    // when called from Show. Keep this order: taking them the other way round on another thread
    // could deadlock.
    CKtvStageLock lock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> games(m_mutexGames);
    // An empty list must stop here, since size() - 1 would wrap round to a huge index.
    if (m_vecGames.empty() || !m_pDisplayObjectsSet->m_pBuyInSlider)
        return;
    // The lowest buy-in text leads to position 0 and the highest to the last one: 5 in a list of
    // six games.
    const size_t nIndex = pTarget == m_pDisplayObjectsSet->m_pMinBuyInValueObject ? 0 : m_vecGames.size() - 1;
    MoveSliderByCode(static_cast<int64_t>(nIndex), false, 0);
    // The press is the player's choice, as a move of the slider would be.
    OnMessageBuyInSliderValueChanged(static_cast<int32_t>(nIndex));
}

void CKtvPokerPlayZenTrixViewPage::StopCountdownTimer()
{
    if (IsBound() && m_pDisplayObjectsSet->m_pGameStartCountdownLayout)
        m_pDisplayObjectsSet->m_pGameStartCountdownLayout->SetTimer(0, false);
}

// Hides the old layout and stops its timer while the page is still bound to it, since the change
// may bind another stage's set. m_bVisible stays true, which tells OnOrientationChanged to show
// the page again.
void CKtvPokerPlayZenTrixViewPage::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    CKtvStageLock lock(m_pStage.load());
    if (!m_bVisible || !IsBound())
        return;
    SetVisible(m_pDisplayObjectsSet->m_pRoot, false);
    StopCountdownTimer();
    ShowInfoBubble(false);
}

void CKtvPokerPlayZenTrixViewPage::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                        libzarn::IStage* pStage)
{
    // The new stage is stored even when the page is hidden, so that the next Show binds to it.
    if (pStage)
        m_pStage = pStage;
    libzarn::IStage* pCurrent = m_pStage.load();
    CKtvStageLock lock(pCurrent);
    if (!m_bVisible || !pCurrent)
        return;
    // The slider position has to be read before AssignObjects, which may switch to a set with a
    // slider of its own. Without a slider it stays 0.
    int64_t nPosition = 0;
    if (IsBound() && m_pDisplayObjectsSet->m_pBuyInSlider)
        nPosition = m_pDisplayObjectsSet->m_pBuyInSlider->GetValue();
    AssignObjects(pCurrent, eOrientation);
    if (!IsBound())
        return;
    const int nOrientation = static_cast<int>(eOrientation);
    UpdatedThemedUILayoutObjects(nOrientation);
    UpdateZentrixBoostPromoElements(nOrientation);
    UpdateUIByTheAppTheme(nOrientation);
    {
        std::lock_guard<std::recursive_mutex> games(m_mutexGames);
        // The new record shows the list as it stands; the next fill compares against it.
        m_bRebuildPending = false;
        ShowListedGames(false);
        // Puts the player's position on the new slider, passing the last valid index along with
        // it: 5 for six games. An empty list has no such index and is skipped.
        if (!m_vecGames.empty() && m_pDisplayObjectsSet->m_pBuyInSlider)
            MoveSliderByCode(nPosition, true, static_cast<int64_t>(m_vecGames.size()) - 1);
    }
    UpdateSelectedGameValues(m_uSelectedGameId);
    UpdatePlayButtonEnablityBehavior();
    SetVisible(m_pDisplayObjectsSet->m_pRoot, true);
}

// Without a formatter the bare number is returned, so 2500 becomes the text 2500 with no currency
// sign or grouping.
TKtvString<char> CKtvPokerPlayZenTrixViewPage::Euro(int64_t nAmount) const
{
    return m_pCurrencyFormatter ? m_pCurrencyFormatter->FormatEuro(nAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED)
                                : TKtvString<char>(std::to_string(nAmount).c_str());
}

} // namespace ktvpokerlib
