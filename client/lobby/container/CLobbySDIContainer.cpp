// The container's configuration, its available views, the container's own showing and the switch between child
// views. Display objects change under the stage lock, which is always taken before the children's mutex.

#include "client/lobby/container/CLobbySDIContainer.h"

#include <cstring>
#include <utility>

#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopView.h"
#include "client/lobby/ciplobby/CCIPLobbyiew.h"
#include "client/lobby/container/CLobbySDIContainerMainMenuDataProvider.h"
#include "client/lobby/container/CTalvekLobbyCombinedPromoView.h"
#include "client/lobby/container/CTalvekLobbyIdentityCreateView.h"
#include "client/lobby/container/CTalvekLobbySettingsTabbedView.h"
#include "client/lobby/container/ILobbySDIContainerChildView.h"
#include "client/lobby/dashboard/CTalvekLobbyDashboardView.h"
#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGamesSelectorCashGamesPage.h"
#include "client/lobby/gamesSelector/pages/mttGames/CLobbyGamesSelectorMttPage.h"
#include "client/lobby/gamesSelector/pages/sngGames/CLobbyGamesSelectorSngPage.h"
#include "client/lobby/gamesSelector/pages/vortan20Games/CLobbyGamesSelectorVortan20Page.h"
#include "client/lobby/gamesSelector/pages/zentrixGames/CLobbyGamesSelectorZenTrixPage.h"
#include "client/lobby/playerProfile/gameLab/CLobbyPlayerProfileGameLabView.h"
#include "client/lobby/playerProfile/loyalty/CLobbyPlayerProfileLoyaltyFrView.h"
#include "client/lobby/promo/CTalvekLobbyPromoPackageOverlayView.h"
#include "client/lobby/tickets/CTalvekLobbySDITicketsView.h"
#include "client/lobby/tickets/playBonus/CPlaythroughBonusViewPage.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CPagerStrip.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/startup/IKtvPokerValidUserStartupService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

using ktvpokerlib::CKtvStageLock;

// Keeps a mutex-guarded table of factories by view type and runs a container that shows one child
// view at a time. Create reads the configuration block and must succeed first, since showing does
// nothing without a stage. Showing builds the list of available views from the stored
// configuration, picks a type and passes it to ShowChildView, which creates the view on first use
// and reuses it afterwards. The available list, the main menu indexes into it and the message map
// are built and cleared together, while the created views outlive a hide.
struct SFactories {
    std::mutex mutex;
    std::map<int32_t, CLobbySDIContainer::ChildViewFactory> map;
};

// The classes that exist for the view types; the other types join as their classes land.
void FillDefaultFactories(std::map<int32_t, CLobbySDIContainer::ChildViewFactory>& map)
{
    // Clearing first lets ResetChildViewFactories drop registered extras as well as restore
    // replaced defaults. The function takes no lock itself: a reset already holds the mutex, and
    // the first fill is covered by the once flag.
    map.clear();
    map[CLobbyGamesSelectorZenTrixPage::VIEW_TYPE] = [] { return std::make_unique<CLobbyGamesSelectorZenTrixPage>(); };
    map[CLobbyGamesSelectorCashGamesPage::VIEW_TYPE] = [] {
        return std::make_unique<CLobbyGamesSelectorCashGamesPage>();
    };
    map[CLobbyGamesSelectorSngPage::VIEW_TYPE] = [] { return std::make_unique<CLobbyGamesSelectorSngPage>(); };
    map[CLobbyGamesSelectorMttPage::VIEW_TYPE] = [] { return std::make_unique<CLobbyGamesSelectorMttPage>(); };
    map[CLobbyGamesSelectorVortan20Page::VIEW_TYPE] = [] {
        return std::make_unique<CLobbyGamesSelectorVortan20Page>();
    };
    map[CTalvekLobbyIdentityCreateView::VIEW_TYPE] = [] { return std::make_unique<CTalvekLobbyIdentityCreateView>(); };
    map[CTalvekLobbySettingsTabbedView::VIEW_TYPE] = [] { return std::make_unique<CTalvekLobbySettingsTabbedView>(); };
    map[CTalvekLobbyCombinedPromoView::VIEW_TYPE] = [] { return std::make_unique<CTalvekLobbyCombinedPromoView>(); };
    map[CLobbySDIContainer::SDI_CHILD_VIEW_PROMO_PACKAGE] = [] {
        return std::unique_ptr<ILobbySDIContainerChildView>(std::make_unique<CTalvekLobbyPromoPackageOverlayView>());
    };
    map[CTalvekLobbyDashboardView::VIEW_TYPE] = [] { return std::make_unique<CTalvekLobbyDashboardView>(); };
    map[CCIPLobbyiew::VIEW_TYPE] = [] { return std::make_unique<CCIPLobbyiew>(); };
    map[CTalvekLobbySDITicketsView::VIEW_TYPE] = [] {
        return std::unique_ptr<ILobbySDIContainerChildView>(std::make_unique<CTalvekLobbySDITicketsView>());
    };
    map[CTalvekLobbySDIBonusShopView::VIEW_TYPE] = [] { return std::make_unique<CTalvekLobbySDIBonusShopView>(); };
    map[CPlaythroughBonusViewPage::VIEW_TYPE] = [] { return std::make_unique<CPlaythroughBonusViewPage>(); };
    map[CLobbyPlayerProfileGameLabView::VIEW_TYPE] = [] { return std::make_unique<CLobbyPlayerProfileGameLabView>(); };
    map[CLobbyPlayerProfileLoyaltyFrView::VIEW_TYPE] = [] { return std::make_unique<CLobbyPlayerProfileLoyaltyFrView>(); };
}

// Every access to the table goes through here, so the defaults are in place before a registration
// can change them. Filling them later would wipe that registration.
SFactories& Factories()
{
    static SFactories factories;
    static std::once_flag once;
    std::call_once(once, [] { FillDefaultFactories(factories.map); });
    return factories;
}

// Returns a copy of the factory, or an empty one for an unknown type. The caller runs it after the
// mutex is released, so a view's constructor may itself use the table without blocking.
CLobbySDIContainer::ChildViewFactory FindFactory(int32_t nType)
{
    SFactories& factories = Factories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    auto it = factories.map.find(nType);
    return it == factories.map.end() ? CLobbySDIContainer::ChildViewFactory() : it->second;
}

// The weak reference lets the destructor find out whether the stage still exists, which the raw
// stage pointer cannot tell. A stage that is not a CStage gives an empty reference and is then
// treated as gone.
std::weak_ptr<libzarn::IStage> StageOwner(libzarn::IStage* pStage)
{
    auto* pCStage = dynamic_cast<libzarn::CStage*>(pStage);
    return pCStage ? pCStage->weak_from_this() : std::weak_ptr<libzarn::IStage>();
}

// Scalars count as values even when they are false or 0; just a missing value, an empty map and an
// empty array are empty. Show parameters that are empty by this test never replace or join others.
bool IsEmptyValue(const CKtvVariant& value)
{
    switch (value.GetType()) {
    case CKtvVariant::Type::NONE:
        return true;
    case CKtvVariant::Type::MAP:
        return value.AsMap().empty();
    case CKtvVariant::Type::VECTOR:
        return value.AsVector().empty();
    default:
        return false;
    }
}

// Appends to the output without clearing it, so ReadConfiguration can gather the ids of several
// views in one list. Elements that are null or not numbers are skipped.
void ReadIds(const CKtvVariant* pList, std::vector<int32_t>& out)
{
    if (!dbread::IsVector(pList))
        return;
    for (const std::shared_ptr<CKtvVariant>& spId : pList->AsVector()) {
        if (spId && dbread::IsNumber(spId.get()))
            out.push_back(dbread::Int(spId.get()));
    }
}

// A bool sets both orientations; an array sets portrait from element 0 and landscape from element 1.
void ReadPerOrientation(const CKtvVariant* pValue, bool (&aOut)[2])
{
    if (!pValue)
        return;
    if (pValue->GetType() == CKtvVariant::Type::BOOL) {
        aOut[0] = aOut[1] = pValue->AsBool();
        return;
    }
    // Slots without a usable element keep what they held: the array [true] sets portrait and
    // leaves landscape at its default.
    for (size_t n = 0; n < 2 && n < dbread::VectorSize(pValue); ++n) {
        if (const CKtvVariant* pElement = dbread::At(*pValue, n); pElement && dbread::IsScalar(pElement))
            aOut[n] = dbread::Bool(pElement, aOut[n]);
    }
}

} // namespace

// An empty function removes the type from the table. A change affects views created afterwards; a
// container goes on using an instance it has already made.
void CLobbySDIContainer::RegisterChildViewFactory(int32_t nType, ChildViewFactory fnFactory)
{
    SFactories& factories = Factories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    if (fnFactory)
        factories.map[nType] = std::move(fnFactory);
    else
        factories.map.erase(nType);
}

void CLobbySDIContainer::ResetChildViewFactories()
{
    SFactories& factories = Factories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    FillDefaultFactories(factories.map);
}

bool CLobbySDIContainer::HasChildViewFactory(int32_t nType)
{
    return static_cast<bool>(FindFactory(nType));
}

CLobbySDIContainer::CLobbySDIContainer()
{
    if (std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase()) {
        void* pTable = nullptr;
        if (spDatabase->QueryAppDBTable(ktvpokerlib::IKtvCommonDBUserSettingsTable::IID, &pTable))
            m_pUserSettings = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(pTable);
    }
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerValidUserStartupService::IID,
                                                                &pService))
        m_pValidUserStartup = static_cast<ktvpokerlib::IKtvPokerValidUserStartupService*>(pService);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

CLobbySDIContainer::~CLobbySDIContainer()
{
    // Holding the stage by a shared pointer keeps it alive until the destructor ends. When it is
    // already gone, the lock gets null and the menu strips are left alone.
    std::shared_ptr<libzarn::IStage> spStage = m_wpStage.lock();
    CKtvStageLock lock(spStage.get());
    for (auto& [pStage, set] : m_mapObjects) {
        if (set.pMainMenu && spStage)
            set.pMainMenu->SetDataProvider(nullptr);
    }
    // The views go after the children lock is left: a view's parts take their own stage's lock as they go, and
    // a message being offered to the children holds that lock before the children lock.
    decltype(m_mapCreated) mapViews;
    {
        std::lock_guard<std::recursive_mutex> lockChildren(m_mutexChildren);
        // The raw pointer is dropped before the map that owns the view is emptied, so it never
        // points at a destroyed view.
        m_pCurrentView = nullptr;
        mapViews.swap(m_mapCreated);
        m_mapObjects.clear();
    }
    mapViews.clear();
    // The provider was built with a pointer to this container, which is why the strips are
    // detached from it above before it is released here.
    m_spProvider.reset();
}

// The container's tag names its configuration block through "configurationId". Members are written
// after all checks have passed, so a failed call leaves the container as it was. The definitions
// are kept as a raw pointer and used again whenever a child view is created, so they must outlive
// the container.
bool CLobbySDIContainer::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    if (!spContainer || !pDefinitions || !spContainer->GetStage())
        return false;
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    const TKtvString<char> strConfigurationId = dbread::String(dbread::Find(spContainer->GetTag(), "configurationId"));
    CKtvVariant block;
    if (strConfigurationId.empty() || !pDefinitions->GetParameter(strConfigurationId, block) ||
        block.GetType() != CKtvVariant::Type::MAP)
        return false;
    m_strContainerId = pszId;
    ReadConfiguration(block, pDefinitions);
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    m_wpStage = StageOwner(m_pStage);
    return true;
}

void CLobbySDIContainer::ReadConfiguration(const CKtvVariant& block, CKtvObject* pDefinitions)
{
    m_strSettingsKey = dbread::String(dbread::Find(block, "settingsKeyStoreMainMenuLastVisitedViewValue"));
    if (const CKtvVariant* pViews = dbread::Find(block, "supportedViews"); dbread::IsVector(pViews)) {
        // The whole array is kept because availability is worked out again on each rebuild, when a
        // filter may give a different answer.
        m_varSupportedViews = *pViews;
        for (const std::shared_ptr<CKtvVariant>& spEntry : pViews->AsVector()) {
            // Collects the ids of every configured view, including those whose filter does not
            // pass at the moment.
            if (spEntry && dbread::IsMap(spEntry.get()))
                ReadIds(dbread::Find(*spEntry, "messagesToShow"), m_vecAllShowIds);
        }
    }
    ReadIds(dbread::Find(block, "messagesRefreshAvailableViews"), m_vecRefreshIds);
    if (const CKtvVariant* pPrefix = dbread::Find(block, "mainMenuDataProviderPrefix")) {
        auto spProvider = std::make_shared<CLobbySDIContainerMainMenuDataProvider>(this);
        // A provider that cannot be initialised is not stored, and the main menu strip then gets
        // no data.
        if (spProvider->Initialize(pDefinitions, dbread::String(pPrefix)))
            m_spProvider = spProvider;
    }
    const CKtvVariant* pTouch = dbread::Find(block, "mainMenuExtraTouchAreaData");
    for (size_t n = 0; n < 2 && n < dbread::VectorSize(pTouch); ++n) {
        const CKtvVariant* pElement = dbread::At(*pTouch, n);
        const CKtvVariant* pOriginal = pElement ? dbread::Find(*pElement, "originalHeightValue") : nullptr;
        const CKtvVariant* pExtended = pElement ? dbread::Find(*pElement, "extendedHeightValue") : nullptr;
        // Both heights are required for a slot to become valid; an element lacking either is
        // skipped, while the margins are optional.
        if (!dbread::IsNumber(pOriginal) || !dbread::IsNumber(pExtended))
            continue;
        STouchArea& area = m_aTouchArea[n];
        area.bValid = true;
        area.fOriginalHeight = static_cast<float>(dbread::Double(pOriginal));
        area.fExtendedHeight = static_cast<float>(dbread::Double(pExtended));
        area.fOriginalTopMargin = static_cast<float>(dbread::Double(dbread::Find(*pElement, "originalTopMarginValue")));
        area.fExtendedTopMargin = static_cast<float>(dbread::Double(dbread::Find(*pElement, "extendedTopMarginValue")));
    }
}

bool CLobbySDIContainer::GetVisible() const
{
    return m_bVisible;
}

// Gives the index into the per-orientation arrays, 0 for portrait and 1 for landscape. Orientation
// value 1 maps to 0 and the others to 1, and a missing device counts as landscape.
int CLobbySDIContainer::DeviceOrientationIndex()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    const int nOrientation = pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                                     : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    return nOrientation == 1 ? 0 : 1;
}

// The objects are looked up once per stage and remembered, and m_pObjects then points into the map
// entry. The ids derive from the container's own: "abc" leads to "abcMainMenu" and "abcPageView".
void CLobbySDIContainer::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    auto it = m_mapObjects.find(pStage);
    if (it == m_mapObjects.end()) {
        __SDisplayObjectsSet__ set;
        set.spRoot = pStage->GetDisplayObjectPtr(std::string(m_strContainerId));
        if (libzarn::IDisplayObject* pRoot = set.spRoot.get()) {
            set.spMainMenuContainer = pStage->GetDisplayObjectPtr(m_strContainerId + "MainMenuContainer", pRoot);
            set.spMainMenu = pStage->GetDisplayObjectPtr(m_strContainerId + "MainMenu", pRoot);
            set.pMainMenu = dynamic_cast<libzarn::CPagerStrip*>(set.spMainMenu.get());
            // Keeps the two menu pointers in step: either both are set, with the shared one
            // keeping the strip alive, or both are null.
            if (!set.pMainMenu)
                set.spMainMenu.reset();
            set.spPageView = pStage->GetDisplayObjectPtr(m_strContainerId + "PageView", pRoot);
        }
        it = m_mapObjects.emplace(pStage, std::move(set)).first;
    }
    m_pObjects = &it->second;
}

bool CLobbySDIContainer::IsValidChildViewType(int32_t nType) const
{
    return nType >= SDI_CHILD_VIEW_ZENTRIX_GAMES && nType <= SDI_CHILD_VIEW_PROMO_PACKAGE;
}

// The entry handed out points into m_vecAvailable and is valid until that list is cleared or
// rebuilt. When the type is not found, the output is left untouched.
bool CLobbySDIContainer::IsAvailableChildViewType(int32_t nType, const __SChildViewData__** ppEntry) const
{
    for (const __SChildViewData__& entry : m_vecAvailable) {
        if (entry.nViewType != nType)
            continue;
        if (ppEntry)
            *ppEntry = &entry;
        return true;
    }
    return false;
}

// The index is the position in the configured array, which differs from the position in
// m_vecAvailable once an earlier entry has been left out.
CLobbySDIContainer::__SChildViewData__ CLobbySDIContainer::ReadEntry(int32_t nIndex, int32_t nType,
                                                                     const CKtvVariant& entry)
{
    __SChildViewData__ data;
    data.nIndex = nIndex;
    data.nViewType = nType;
    data.bAvailableInMainMenu = dbread::Bool(dbread::Find(entry, "availableInMainMenu"));
    data.strMenuTitleLangId = dbread::String(dbread::Find(entry, "menuTitleLangId"));
    data.strSettingsStoreValue = dbread::String(dbread::Find(entry, "settingsStoreValue"));
    ReadPerOrientation(dbread::Find(entry, "bannerVisible"), data.aBannerVisible);
    ReadPerOrientation(dbread::Find(entry, "avatarVisible"), data.aAvatarVisible);
    data.nAvatarPlacementSet = dbread::Int(dbread::Find(entry, "avatarPlacementSet"));
    ReadIds(dbread::Find(entry, "messagesToClose"), data.vecMessagesToClose);
    if (const CKtvVariant* pCreation = dbread::Find(entry, "viewCreationData"))
        data.varCreationParams = *pCreation;
    if (const CKtvVariant* pShow = dbread::Find(entry, "viewShowData"))
        data.varShowParams = *pShow;
    return data;
}

void CLobbySDIContainer::SetupAvailableChildViews()
{
    // A filled list is left as it is, so ClearAvailable has to run before a rebuild.
    // ShowOrSelectChildViewByType relies on this to keep parameters it has stored in the entries.
    if (!m_vecAvailable.empty() || !dbread::IsVector(&m_varSupportedViews))
        return;
    m_vecMainMenu.clear();
    m_mapMessageToType.clear();
    const CKtvVariant::VariantVector& views = m_varSupportedViews.AsVector();
    for (size_t n = 0; n < views.size(); ++n) {
        const CKtvVariant* pEntry = views[n].get();
        if (!dbread::IsMap(pEntry))
            continue;
        // An entry without a filter is available.
        if (const CKtvVariant* pFilter = dbread::Find(*pEntry, "availabilityFilter");
            pFilter && !ktvpokerlib::CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(*pFilter, true))
            continue;
        const CKtvVariant* pType = dbread::Find(*pEntry, "viewType");
        if (!dbread::IsNumber(pType) || !IsValidChildViewType(dbread::Int64(pType)))
            continue;
        const int32_t nType = dbread::Int(pType);
        m_vecAvailable.push_back(ReadEntry(static_cast<int32_t>(n), nType, *pEntry));
        // Stores positions, since pointers would dangle when the vector grows. If the first and
        // third of three available views are in the menu, m_vecMainMenu holds 0 and 2.
        if (m_vecAvailable.back().bAvailableInMainMenu)
            m_vecMainMenu.push_back(m_vecAvailable.size() - 1);
        std::vector<int32_t> vecShowIds;
        ReadIds(dbread::Find(*pEntry, "messagesToShow"), vecShowIds);
        // When two views list the same message id, the later one in the configuration gets it.
        for (int32_t nId : vecShowIds)
            m_mapMessageToType[nId] = nType;
    }
}

// The three go together because the menu indexes are meaningless without the list they point into.
// Show parameters still waiting in the entries are lost as well.
void CLobbySDIContainer::ClearAvailable()
{
    m_vecAvailable.clear();
    m_vecMainMenu.clear();
    m_mapMessageToType.clear();
}

int32_t CLobbySDIContainer::FirstMainMenuType() const
{
    return m_vecMainMenu.empty() ? -1 : m_vecAvailable[m_vecMainMenu.front()].nViewType;
}

// A stored type of 0 or below counts as nothing stored and gives way to the first main menu view,
// or to -1 when the menu is empty.
int32_t CLobbySDIContainer::LastVisitedOrFirstType()
{
    const int32_t nType = GetMainMenuLastVisitedChildViewTypeFromSettings();
    return nType > 0 ? nType : FirstMainMenuType();
}

int CLobbySDIContainer::GetMainMenuCount() const
{
    return static_cast<int>(m_vecMainMenu.size());
}

// The position counts menu entries, not available views: with m_vecMainMenu holding 0 and 2,
// position 1 returns m_vecAvailable[2]. A position out of range gives null.
const CLobbySDIContainer::__SChildViewData__* CLobbySDIContainer::GetMainMenuEntry(int nPosition) const
{
    if (nPosition < 0 || static_cast<size_t>(nPosition) >= m_vecMainMenu.size())
        return nullptr;
    return &m_vecAvailable[m_vecMainMenu[static_cast<size_t>(nPosition)]];
}

int32_t CLobbySDIContainer::GetCurrentChildViewType() const
{
    return m_nCurrentType;
}

// Null until the view has been shown for the first time. The container keeps ownership of the view
// returned.
ILobbySDIContainerChildView* CLobbySDIContainer::GetCreatedChildView(int32_t nType) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexChildren);
    auto it = m_mapCreated.find(nType);
    return it == m_mapCreated.end() ? nullptr : it->second.get();
}

void CLobbySDIContainer::Post(int nMessageId, const CKtvVariant& payload)
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nMessageId, payload);
}

void CLobbySDIContainer::NotifyProvider()
{
    if (m_spProvider && m_pObjects && m_pObjects->pMainMenu)
        m_spProvider->NotifyObserversOnChanged();
}

// Returns true when the container's own visibility changed, whether or not a child view could be
// shown with it.
bool CLobbySDIContainer::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        // Has to come before ShowChildView, because a new child view takes its host from
        // m_pObjects.
        AssignObjects(m_pStage);
        SetupAvailableChildViews();
        if (m_pObjects->spMainMenuContainer)
            m_pObjects->spMainMenuContainer->SetVisible(!m_vecMainMenu.empty());
        if (m_pObjects->pMainMenu && m_spProvider) {
            // The provider learns the orientation before the strip is attached to it.
            if (libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance())
                m_spProvider->NotifyOrientationChanged(pDevice->GetDeviceOrientation());
            m_pObjects->pMainMenu->SetDataProvider(m_spProvider);
        }
        // Shown before the child, so that a request made while hidden opens the container on that view.
        m_bVisible = true;
        const int32_t nType = m_nPendingType > 0 ? m_nPendingType : LastVisitedOrFirstType();
        ShowChildView(nType);
    } else {
        // The child view is hidden but stays in m_mapCreated, so the next showing reuses it.
        if (m_pCurrentView)
            m_pCurrentView->Show(false);
        m_pCurrentView = nullptr;
        m_nCurrentType = -1;
        m_bCurrentInMainMenu = false;
        m_nPendingType = -1;
        // Detached before the list is cleared, so the strip is not left showing entries that no
        // longer exist.
        if (m_pObjects && m_pObjects->pMainMenu)
            m_pObjects->pMainMenu->SetDataProvider(nullptr);
        ClearAvailable();
        m_bVisible = false;
    }
    // The root changes last, so on showing the child view is already in place when the container
    // appears.
    if (m_pObjects && m_pObjects->spRoot)
        m_pObjects->spRoot->SetVisible(bShow);
    Post(bShow ? GM_KTVPOKER_SDI_CONTAINER_SHOWN : GM_KTVPOKER_SDI_CONTAINER_HIDDEN);
    return true;
}

void CLobbySDIContainer::ShowOrSelectChildViewByType(int32_t nType, const CKtvVariant& showParams, bool bForcedReshow)
{
    if (!m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    // The list is needed even while hidden, because the show parameters are stored in its entry.
    // The later Show(true) finds it filled and leaves it, and so the parameters reach
    // ShowChildView.
    if (m_vecAvailable.empty())
        SetupAvailableChildViews();
    for (__SChildViewData__& entry : m_vecAvailable) {
        if (entry.nViewType != nType)
            continue;
        // Empty parameters do not erase ones that are still waiting from an earlier request.
        if (!IsEmptyValue(showParams))
            entry.varPendingShowParams = showParams;
        break;
    }
    if (!IsAvailableChildViewType(nType))
        return;
    if (m_bVisible) {
        // Without this reset ShowChildView returns early for the type already current. With it,
        // the same view gets its parameters and Show(true) again without being hidden first.
        if (bForcedReshow)
            m_nCurrentType = -1;
        ShowChildView(nType);
        return;
    }
    m_nPendingType = nType;
    // Show takes the stage lock again while it is held here, so that lock has to nest.
    Show(true);
}

std::unique_ptr<ILobbySDIContainerChildView>
CLobbySDIContainer::CreateNewChildViewInstance(const __SChildViewData__& entry)
{
    ChildViewFactory fnFactory = IsValidChildViewType(entry.nViewType) ? FindFactory(entry.nViewType) : nullptr;
    std::unique_ptr<ILobbySDIContainerChildView> upView = fnFactory ? fnFactory() : nullptr;
    if (!upView || !m_pObjects)
        return nullptr;
    // The page view is the preferred host, and the container's root stands in where there is none.
    std::shared_ptr<libzarn::IDisplayObject> spHost = m_pObjects->spPageView ? m_pObjects->spPageView : m_pObjects->spRoot;
    // The creation parameters go in before Create, so the view can read them while it builds
    // itself.
    upView->SetCreationParams(entry.varCreationParams);
    if (!upView->Create(spHost, m_pDefinitions))
        return nullptr;
    return upView;
}

CKtvVariant CLobbySDIContainer::MergedShowParams(__SChildViewData__& entry)
{
    CKtvVariant params = entry.varShowParams;
    // Taking the pending parameters out of the entry makes them count for one showing; the next
    // one starts from the configured ones again.
    CKtvVariant pending = std::exchange(entry.varPendingShowParams, CKtvVariant());
    if (IsEmptyValue(pending))
        return params;
    if (IsEmptyValue(params))
        return pending;
    // Two maps are joined: configured {"a": 1} with pending {"b": 2} gives both keys. If either is
    // not a map, the configured value is used and the pending one is dropped.
    if (params.GetType() == CKtvVariant::Type::MAP && pending.GetType() == CKtvVariant::Type::MAP) {
        for (const auto& [strKey, spValue] : pending.AsMap())
            params.AddToMap(strKey.c_str(), spValue ? *spValue : CKtvVariant());
    }
    return params;
}

// Returns false when the type is already current, is not available or its view cannot be created.
// These checks come before anything is hidden, so on failure the current view stays in place.
bool CLobbySDIContainer::ShowChildView(int32_t nType)
{
    if (m_nCurrentType == nType)
        return false;
    __SChildViewData__* pEntry = nullptr;
    for (__SChildViewData__& entry : m_vecAvailable) {
        if (entry.nViewType == nType) {
            pEntry = &entry;
            break;
        }
    }
    if (!pEntry)
        return false;
    CKtvStageLock lock(m_pStage);
    ILobbySDIContainerChildView* pView = nullptr;
    {
        // The children lock covers finding or creating the view and is released before any view is
        // shown or hidden.
        std::lock_guard<std::recursive_mutex> lockChildren(m_mutexChildren);
        auto it = m_mapCreated.find(nType);
        if (it == m_mapCreated.end()) {
            std::unique_ptr<ILobbySDIContainerChildView> upView = CreateNewChildViewInstance(*pEntry);
            if (!upView)
                return false;
            it = m_mapCreated.emplace(nType, std::move(upView)).first;
        }
        pView = it->second.get();
    }
    // On a forced reshow both pointers are the same, and the view is not hidden.
    if (m_pCurrentView && m_pCurrentView != pView)
        m_pCurrentView->Show(false);
    m_pCurrentView = pView;
    // Set before the view is shown, so GetCurrentChildViewType already gives the new type to code
    // that runs during Show.
    m_nCurrentType = nType;
    m_bCurrentInMainMenu = pEntry->bAvailableInMainMenu;
    pView->SetShowParams(MergedShowParams(*pEntry));
    pView->Show(true);
    StoreMainMenuLastVisitedChildViewTypeInSettings(nType);
    if (m_spProvider) {
        if (m_pObjects && m_pObjects->pMainMenu)
            SetupMainMenuExtraTouchArea(*pEntry);
        // The selection is set before the observers are told, so they read the new one.
        m_spProvider->SetSelectedViewType(nType);
        m_spProvider->NotifyObserversOnChanged();
    }
    Post(GM_KTVPOKER_SDI_CONTAINER_CHILD_VIEW_SHOWN);
    Post(m_bCurrentInMainMenu ? GM_KTVPOKER_SDI_CONTAINER_MAIN_MENU_VIEW_CHANGED
                              : GM_KTVPOKER_SDI_CONTAINER_CHILD_VIEW_CHANGED);
    return true;
}

void CLobbySDIContainer::RefreshAvailableChildViews()
{
    if (m_vecAvailable.empty())
        return;
    // Both values are saved because the reset below erases them. Without the reset, ShowChildView
    // would refuse to show the same type again. m_pCurrentView is kept so that the old view can
    // still be hidden if another takes its place.
    const int32_t nPreviousType = m_nCurrentType;
    const bool bWasInMainMenu = m_bCurrentInMainMenu;
    m_nCurrentType = -1;
    m_bCurrentInMainMenu = false;
    ClearAvailable();
    // While hidden, clearing is enough, since the next Show builds the list anew.
    if (!m_bVisible)
        return;
    SetupAvailableChildViews();
    // A main menu view gives way to the last visited one in the settings, while a view outside the
    // menu is kept. If the type chosen is no longer available, the first main menu view replaces
    // it.
    int32_t nType = bWasInMainMenu ? GetMainMenuLastVisitedChildViewTypeFromSettings() : nPreviousType;
    if (!IsAvailableChildViewType(nType))
        nType = FirstMainMenuType();
    // Sent before the view is shown, so the strip gets the new entries even if ShowChildView
    // returns early.
    NotifyProvider();
    ShowChildView(nType);
}
