/*
 * Runs the bonus shop view: it builds the layout for a stage, picks a category, creates that
 * category's page on demand and hands it the bundles of the selected filter node.
 * SetCreationParams has to come before Create, which reads the setup section and must succeed
 * before Show works. ShowView prepares objects, categories, filter list and page under a stage
 * lock and then announces itself; HideView undoes this but keeps the pages and the object sets for
 * reuse. Orientation changes come as a pair of calls, the first detaching and hiding, the second
 * switching to the new stage and restoring. m_pCurrentSet, m_pCurrentPage and m_pCurrentCategory
 * are plain pointers into containers of the view, so they must be reset or replaced before what
 * they point to goes away.
 */
#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopView.h"

#include <mutex>

#include "client/lobby/bonusShop/BonusShopCategoryPages.h"
#include "client/lobby/bonusShop/BonusShopMessageIds.h"
#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopViewFilterListDataProvider.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBBonusShopBundlesTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using View = CTalvekLobbySDIBonusShopView;
using ktvpokerlib::CKtvStageLock;

namespace {

// The factories are shared by all views, so each access to the map after the first fill takes the
// mutex.
struct SPageFactories {
    std::mutex mutex;
    std::map<int32_t, View::PageFactory> map;
};

// The defaults are filled in once, on first use. Register and Reset call this before their own
// change, so the defaults cannot overwrite a later registration.
SPageFactories& PageFactories()
{
    static SPageFactories factories;
    static std::once_flag once;
    std::call_once(once, [] { FillDefaultBonusShopCategoryPages(factories.map); });
    return factories;
}

libzarn::IDevice::eDeviceOrientation DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

template <typename T>
std::shared_ptr<T> As(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return std::dynamic_pointer_cast<T>(spObject);
}

} // namespace

void View::RegisterCategoryPageFactory(int32_t nPageClass, PageFactory factory)
{
    SPageFactories& factories = PageFactories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    factories.map[nPageClass] = std::move(factory);
}

// The defaults do not come back afterwards, because their one-time fill has already run. Pages can
// be created again after new factories are registered.
void View::ResetCategoryPageFactories()
{
    SPageFactories& factories = PageFactories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    factories.map.clear();
}

// Maps category types to page classes; both cash game types share one class, as do both tournament
// types. An unknown type gives 0.
int32_t View::PageClassOfCategoryType(int32_t nType)
{
    switch (nType) {
    case BONUS_SHOP_CATEGORY_ZENTRIX:
        return PAGE_ZENTRIX;
    case BONUS_SHOP_CATEGORY_CASH_GAMES:
    case BONUS_SHOP_CATEGORY_CASH_GAMES_2:
        return PAGE_CASH_GAMES;
    case BONUS_SHOP_CATEGORY_SNG:
        return PAGE_SNG;
    case BONUS_SHOP_CATEGORY_MTT:
    case BONUS_SHOP_CATEGORY_MTT_2:
        return PAGE_MTT;
    case BONUS_SHOP_CATEGORY_CASH_VOUCHER:
        return PAGE_CASH_VOUCHER;
    case BONUS_SHOP_CATEGORY_PLAY_BONUS:
        return PAGE_PLAY_BONUS;
    default:
        return 0;
    }
}

View::CTalvekLobbySDIBonusShopView()
{
    using namespace ktvpokerlib;
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    m_spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pBundlesTable = viewlookups::QueryTable<IKtvPokerDBBonusShopBundlesTable>(spDatabase);
    m_pBalanceTable = viewlookups::QueryTable<IKtvPokerDBBalanceTable>(spDatabase);
    m_pSNGQueuesTable = viewlookups::QueryTable<IKtvPokerDBSNGQueuesTable>(spDatabase);
    m_pCashGamesTable = viewlookups::QueryTable<IKtvPokerDBCashGamesTable>(spDatabase);
}

View::~CTalvekLobbySDIBonusShopView()
{
    // A list still drawing the rows lets go of the provider, and a provider someone else still holds reads no rows
    // of a view that is gone; a shown view's stage is alive.
    if (m_spFilterListProvider) {
        CKtvStageLock lock(m_bVisible ? m_pStage : nullptr);
        if (m_bVisible && m_pCurrentSet && m_pCurrentSet->spFilterList)
            m_pCurrentSet->spFilterList->SetDataProvider(nullptr);
        m_spFilterListProvider->ForgetView();
    }
    // Released here while the object sets still exist, because the popup was given a plain pointer
    // to a set's root as its parent.
    m_upPopup.reset();
    m_mapPages.clear();
}

void View::SetCreationParams(const CKtvVariant& params) { m_varCreationParams = CKtvVariant().CopyFrom(params); }

void View::SetShowParams(const CKtvVariant& params) { m_varShowParams = CKtvVariant().CopyFrom(params); }

bool View::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    // A stage that is already set marks a view that has been created, so a second Create is
    // refused.
    if (!spContainer || !pDefinitions || m_pStage)
        return false;
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId || !m_pBundlesTable)
        return false;
    const CKtvVariant* pSectionId = dbread::Find(m_varCreationParams, "pagesSetupDataSectionId");
    if (!pSectionId)
        return false;
    m_varSection = CKtvVariant();
    // A missing section is accepted: the defaults stay in force and there are no supported
    // categories.
    if (pDefinitions->GetParameter(dbread::String(pSectionId), m_varSection))
        ReadSection(m_varSection, pDefinitions);
    m_strPageContainerDefPrefix = dbread::String(dbread::Find(m_varCreationParams, "pageContainerDefPrefix"));
    if (m_strPageContainerDefPrefix.empty())
        return false;
    m_strContainerId = pszId;
    m_pDefinitions = pDefinitions;
    // Set as the last step. Show does nothing without a stage, so a Create that failed earlier
    // leaves a view that cannot be shown.
    m_pStage = spContainer->GetStage();
    return true;
}

void View::ReadSection(const CKtvVariant& section, CKtvObject* pDefinitions)
{
    const CKtvVariant* pCategories = dbread::Find(section, "supportedCategories");
    // Points into m_varSection rather than to a copy, so the section must stay unchanged while the
    // categories are in use.
    m_pSupportedCategories = dbread::IsVector(pCategories) ? &pCategories->AsVector() : nullptr;
    if (const CKtvVariant* pPrefix = dbread::Find(section, "prefixFilterListDataProvider")) {
        // The provider gets a plain pointer to this view and may outlive it, which is why the
        // destructor calls ForgetView. If its setup fails it is dropped, and the list is later
        // given a null provider.
        m_spFilterListProvider = std::make_shared<CTalvekLobbySDIBonusShopViewFilterListDataProvider>(this);
        if (!m_spFilterListProvider->Initialize(pDefinitions, dbread::String(pPrefix)))
            m_spFilterListProvider.reset();
    }
    m_nDefaultCategoryType = dbread::Int(dbread::Find(section, "defaultCategoryType"), m_nDefaultCategoryType);
    m_strBuyInLangId = dbread::String(dbread::Find(section, "langIdBuyIn"), m_strBuyInLangId);
    m_strAllLangId = dbread::String(dbread::Find(section, "langIdAll"), m_strAllLangId);
}

// ---- objects

void View::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    // Each stage keeps its set, so turning the device back finds the earlier objects again and
    // adds no second root.
    if (auto it = m_mapSets.find(pStage); it != m_mapSets.end()) {
        m_pCurrentSet = it->second.get();
        return;
    }
    m_pCurrentSet = nullptr;
    const bool bLandscape = eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    // The definition's name is the prefix followed by the orientation: the prefix "Shop" would
    // give "ShopLandscape" or "ShopPortrait".
    CKtvVariant definition;
    if (!m_pDefinitions ||
        !m_pDefinitions->GetParameter(m_strPageContainerDefPrefix + (bLandscape ? "Landscape" : "Portrait"),
                                      definition) ||
        !dbread::IsMap(&definition) || definition.AsMap().empty())
        return;
    const std::shared_ptr<libzarn::IDisplayObject> spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId));
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spRoot =
        spContainer && pCreator ? pCreator->CreateDisplayObjectFromDefWithChildren(definition) : nullptr;
    if (!spRoot)
        return;
    // Taken from the first root built and then kept. The child lookups on every stage use it as
    // their prefix, so the layouts of both orientations have to name their children alike.
    if (m_strViewId.empty() && spRoot->GetID())
        m_strViewId = spRoot->GetID();
    // Hidden before it joins the container, so it does not appear until ShowView or
    // OnOrientationChanged has filled it.
    spRoot->SetVisible(false);
    spContainer->AddChild(spRoot, true);
    auto upSet = std::make_unique<__SDisplayObjectsSet__>();
    upSet->spRoot = spRoot;
    FindSetObjects(pStage, *upSet);
    m_pCurrentSet = upSet.get();
    m_mapSets[pStage] = std::move(upSet);
}

// Looks up the controls by the view id plus a suffix, below the set's own root. An object that is
// absent or of another type leaves a null entry, so a layout may omit controls and users of the
// set must check for them.
void View::FindSetObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    auto find = [&](const char* pszSuffix) { return pStage->GetDisplayObjectPtr(m_strViewId + pszSuffix, set.spRoot.get()); };
    set.spButtonClose = find("ButtonClose");
    set.spFilterList = As<libzarn::CListView>(find("FilterList"));
    set.spPageContainer = find("ContainerViews");
    set.spTextBonusPoints = As<libzarn::CTextField>(find("TextBonusPointsValue"));
    set.spButtonCategorySelector = find("ButtonFilterCategorySelector");
    set.spTextCategorySelector = As<libzarn::CTextField>(find("TextFilterCategorySelector"));
    set.spButtonSubTypeSelector = find("ButtonFilterGameSubTypeSelector");
    set.spTextSubTypeSelector = As<libzarn::CTextField>(find("TextFilterGameSubTypeSelector"));
    set.spButtonBuyInSelector = find("ButtonFilterBuyInSelector");
    set.spTextBuyInSelector = As<libzarn::CTextField>(find("TextFilterBuyInSelector"));
}

// Pages go into the page container, or directly under the root when the layout has none.
libzarn::IDisplayObject* View::PageParent() const
{
    if (!m_pCurrentSet)
        return nullptr;
    return m_pCurrentSet->spPageContainer ? m_pCurrentSet->spPageContainer.get() : m_pCurrentSet->spRoot.get();
}

// ---- categories and pages

bool View::IsPassedAvailabilityFilter(const CKtvVariant& filter)
{
    return ktvpokerlib::CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(filter, true);
}

// Builds the records once per showing, in the order of the section. HideView empties them, so the
// availability filters are evaluated afresh next time. They must not change while
// m_pCurrentCategory points at one of them.
void View::SetupAvailableCategories()
{
    if (!m_vecCategoryRecords.empty() || !m_pSupportedCategories || m_pSupportedCategories->empty())
        return;
    for (const auto& spEntry : *m_pSupportedCategories) {
        if (!spEntry || !dbread::IsMap(spEntry.get()))
            continue;
        const CKtvVariant& entry = *spEntry;
        if (const CKtvVariant* pFilter = dbread::Find(entry, "availabilityFilter"); pFilter && !IsPassedAvailabilityFilter(*pFilter))
            continue;
        const CKtvVariant* pType = dbread::Find(entry, "categoryType");
        // An entry without a type, or with one that is not valid, is passed over and the rest are
        // still read.
        if (!pType || !IsValidCategoryType(dbread::Int(pType)))
            continue;
        __SCategoryViewData__ record;
        record.nCategoryType = dbread::Int(pType);
        record.strTitleLangId = dbread::String(dbread::Find(entry, "titleLangId"));
        if (const CKtvVariant* pCreation = dbread::Find(entry, "viewCreationData"))
            record.varCreationData = *pCreation;
        if (const CKtvVariant* pShow = dbread::Find(entry, "viewShowData"))
            record.varShowData = *pShow;
        m_vecCategoryRecords.push_back(std::move(record));
    }
}

// Returns the index of the first record with this type, or -1. The record handed out is a pointer
// into the vector and is good until the records are cleared.
int View::IsAvailableCategoryType(int32_t nType, __SCategoryViewData__** ppRecord)
{
    for (size_t i = 0; i < m_vecCategoryRecords.size(); ++i) {
        if (m_vecCategoryRecords[i].nCategoryType != nType)
            continue;
        if (ppRecord)
            *ppRecord = &m_vecCategoryRecords[i];
        return static_cast<int>(i);
    }
    return -1;
}

IBonusShopBundlesCategoryView* View::CreateNewCategoryViewInstance(const __SCategoryViewData__& record)
{
    PageFactory factory;
    {
        // The factory is copied under the mutex and called after its release, so a factory may
        // itself register another without blocking.
        SPageFactories& factories = PageFactories();
        std::lock_guard<std::mutex> lock(factories.mutex);
        if (auto it = factories.map.find(PageClassOfCategoryType(record.nCategoryType)); it != factories.map.end())
            factory = it->second;
    }
    std::unique_ptr<IBonusShopBundlesCategoryView> upPage = factory ? factory() : nullptr;
    libzarn::IDisplayObject* pParent = PageParent();
    if (!upPage || !pParent)
        return nullptr;
    upPage->SetCreationParams(record.varCreationData);
    // A page whose Create fails is destroyed and not stored, so the next request for the category
    // tries again.
    if (!upPage->Create(pParent->GetSelfDisplayObjectPtr(), m_pDefinitions))
        return nullptr;
    IBonusShopBundlesCategoryView* pPage = upPage.get();
    // Stored by category type and not by page class, so the two cash game categories each get
    // their own page.
    m_mapPages[record.nCategoryType] = std::move(upPage);
    return pPage;
}

void View::HideSubViews()
{
    for (auto& [nType, upPage] : m_mapPages)
        upPage->Show(false);
}

// Gives the page the bundles of the selected filter node, or null when nothing is selected or the
// node is not found. The list is passed as a pointer into the tree together with the tree's
// generation number, not as a copy.
void View::HandOverBundles(IBonusShopBundlesCategoryView* pPage)
{
    const __SFilterItemData__* pNode = m_llSelectedFilterId > 0 ? FindFilterItem(m_llSelectedFilterId) : nullptr;
    pPage->ShowBundles(pNode ? &pNode->vecBundles : nullptr, m_uTreeGeneration);
}

// Switches to the category's page, reusing an existing one. When the category is unavailable or
// its page cannot be made, the current page is hidden and both current pointers are cleared, while
// m_nShownCategoryType keeps its old value.
bool View::ShowCategoryView(int32_t nType)
{
    __SCategoryViewData__* pRecord = nullptr;
    IBonusShopBundlesCategoryView* pPage = nullptr;
    if (IsAvailableCategoryType(nType, &pRecord) >= 0) {
        auto it = m_mapPages.find(nType);
        pPage = it != m_mapPages.end() ? it->second.get() : CreateNewCategoryViewInstance(*pRecord);
    }
    if (!pPage) {
        if (m_pCurrentPage)
            m_pCurrentPage->Show(false);
        m_pCurrentPage = nullptr;
        m_pCurrentCategory = nullptr;
        return false;
    }
    // The old page is hidden before the new one appears. If the page is the same, it stays up and
    // just receives fresh data.
    if (m_pCurrentPage && m_pCurrentPage != pPage)
        m_pCurrentPage->Show(false);
    m_pCurrentCategory = pRecord;
    m_pCurrentPage = pPage;
    pPage->SetShowParams(pRecord->varShowData);
    // Show parameters and bundles are handed over before Show(true), so the page has them when it
    // appears.
    HandOverBundles(pPage);
    pPage->Show(true);
    m_nShownCategoryType = pRecord->nCategoryType;
    return true;
}

// ---- showing

bool View::Show(bool bShow) { return bShow ? ShowView() : HideView(); }

bool View::ShowView()
{
    if (m_bVisible || !m_pStage)
        return false;
    {
        CKtvStageLock lock(m_pStage);
        const libzarn::IDevice::eDeviceOrientation eOrientation = DeviceOrientation();
        const bool bEmptyTable = !m_pBundlesTable->HasRecords();
        // With nothing in the table the bundles are requested, and a tree from earlier records is
        // dropped together with its selection. The stale mark is cleared because there is nothing
        // to sort in yet.
        if (bEmptyTable) {
            pokerapi::GetBundles();
            ClearFilterTree();
            m_llSelectedFilterId = -1;
            m_bTreeStale = false;
        }
        AssignObjects(m_pStage, eOrientation);
        SetupAvailableCategories();
        // Bundles that came while the view was hidden (or before it was first shown) are sorted in now.
        if (!bEmptyTable && m_bTreeStale)
            FillFilterList();
        // A requested category comes first, then the one shown last, then the default. With no
        // request (-1), type 3 shown last and 1 as the default, the view opens on 3.
        const int32_t nTarget = m_nRequestedCategoryType != -1 ? m_nRequestedCategoryType
                                : m_nShownCategoryType != -1 ? m_nShownCategoryType
                                                             : m_nDefaultCategoryType;
        if (m_pCurrentSet && m_pCurrentSet->spFilterList) {
            // The provider learns the orientation before it is attached, so the list's first rows
            // already use the right layouts.
            if (m_spFilterListProvider)
                m_spFilterListProvider->NotifyOrientationChanged(eOrientation);
            m_pCurrentSet->spFilterList->SetDataProvider(m_spFilterListProvider);
        }
        const __SFilterItemData__* pSelected = FindFilterItem(m_llSelectedFilterId);
        // The rows are rebuilt when the target differs from the category shown last, or when the
        // selected node belongs to another category.
        if ((m_nShownCategoryType != -1 && nTarget != m_nShownCategoryType) ||
            (pSelected && pSelected->nCategoryType != nTarget))
            BuildRows(m_llSelectedFilterId, -1, nTarget);
        ShowCategoryView(nTarget);
        RefreshFilterControls();
        UpdateBonusPointsBalance();
        if (m_pCurrentSet)
            m_pCurrentSet->spRoot->SetVisible(true);
        // Set after everything is in place and before the lock is released, so the message below
        // finds the view marked as visible.
        m_bVisible = true;
    }
    m_pStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_SDI_BONUS_SHOP_VIEW_SHOWN, CKtvVariant());
    return true;
}

bool View::HideView()
{
    if (!m_bVisible || !m_pStage)
        return false;
    {
        CKtvStageLock lock(m_pStage);
        // The popup closes first, while the view still counts as visible, and the mark for an
        // awaited choice is then cleared.
        if (m_upPopup)
            m_upPopup->Show(false);
        m_bAwaitingPopupChoice = false;
        HideSubViews();
        m_pCurrentPage = nullptr;
        m_pCurrentCategory = nullptr;
        // A request holds for one showing. m_nShownCategoryType is left alone, so the next plain
        // Show returns to the same category.
        m_nRequestedCategoryType = -1;
        // Detaching the provider stops the hidden list from drawing rows of a tree that may change
        // meanwhile.
        if (m_pCurrentSet && m_pCurrentSet->spFilterList)
            m_pCurrentSet->spFilterList->SetDataProvider(nullptr);
        // Safe to empty only now, after m_pCurrentCategory, which pointed into these records, has
        // been cleared.
        m_vecCategoryRecords.clear();
        if (m_pCurrentSet)
            m_pCurrentSet->spRoot->SetVisible(false);
        m_bVisible = false;
    }
    m_pStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_SDI_BONUS_SHOP_VIEW_HIDDEN, CKtvVariant());
    return true;
}

// Opens the view on a category, or switches to it if the view is already visible. A category that
// is not available is ignored and the view stays as it is.
void View::ShowOrSelectSpecificCategoryViewByType(int32_t nType)
{
    if (!m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    // A hidden view has no records, so they are built here for the check; ShowView then finds them
    // filled and keeps them.
    if (m_vecCategoryRecords.empty())
        SetupAvailableCategories();
    if (IsAvailableCategoryType(nType, nullptr) < 0)
        return;
    if (m_bVisible) {
        BuildRows(m_llSelectedFilterId, -1, nType);
        ShowCategoryView(nType);
        RefreshFilterControls();
    } else {
        // ShowView reads the request when it chooses its target, where it takes precedence over
        // the category shown last.
        m_nRequestedCategoryType = nType;
        Show(true);
    }
}

void View::UpdateBonusPointsBalance()
{
    if (!m_pBalanceTable || !m_pCurrentSet || !m_pCurrentSet->spTextBonusPoints)
        return;
    const int64_t llPoints = m_pBalanceTable->GetBonusPoints();
    // Without a formatter the plain number is shown, so 12500 points read "12500".
    m_pCurrentSet->spTextBonusPoints->SetText(
        m_spFormatter ? m_spFormatter->FormatCredits(llPoints, static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(10))
                      : KtvFormatString("%lld", static_cast<long long>(llPoints)));
}

// ---- orientation (under the stage lock: the provider is detached and texts change)

void View::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    CKtvStageLock lock(m_pStage);
    // Pages are told even when the view is hidden, since they stay in the map and have objects of
    // their own to adapt.
    for (auto& [nType, upPage] : m_mapPages)
        upPage->OnBeforeOrientationChanged(eOrientation);
    if (!m_bVisible || !m_pCurrentSet)
        return;
    if (m_upPopup)
        m_upPopup->OnBeforeOrientationChanged(eOrientation);
    // The old stage's list lets go of the provider here, because the same provider is attached to
    // the new stage's list afterwards. m_bVisible stays true and tells OnOrientationChanged to
    // show the view again.
    if (m_pCurrentSet->spFilterList)
        m_pCurrentSet->spFilterList->SetDataProvider(nullptr);
    m_pCurrentSet->spRoot->SetVisible(false);
}

void View::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // Replaced before locking, so the lock is taken on the new stage. A hidden view stops at this
    // for its own objects; ShowView assigns them later.
    m_pStage = pStage;
    CKtvStageLock lock(m_pStage);
    if (m_bVisible) {
        AssignObjects(pStage, eOrientation);
        if (m_pCurrentSet) {
            // As in ShowView, the provider changes its layouts before the list gets it, and the
            // root is shown after the texts are up to date.
            if (m_spFilterListProvider)
                m_spFilterListProvider->NotifyOrientationChanged(eOrientation);
            RefreshFilterControls();
            if (m_pCurrentSet->spFilterList)
                m_pCurrentSet->spFilterList->SetDataProvider(m_spFilterListProvider);
            UpdateBonusPointsBalance();
            m_pCurrentSet->spRoot->SetVisible(true);
        }
    }
    if (m_upPopup) {
        // The parent must be set first, because the popup searches for its root below it during
        // its own orientation change.
        if (m_pCurrentSet)
            m_upPopup->SetParentView(m_pCurrentSet->spRoot.get());
        m_upPopup->OnOrientationChanged(eOrientation, pStage);
    }
    if (m_pCurrentSet)
        UpdateMainFilterSelector(true);
    // The pages follow last, when a visible view has already made its objects for the new stage.
    for (auto& [nType, upPage] : m_mapPages)
        upPage->OnOrientationChanged(eOrientation, pStage);
}
