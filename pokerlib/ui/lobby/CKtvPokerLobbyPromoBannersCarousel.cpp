// The carousel's settings, its page list built from the banners service and the supported banner kinds, showing
// and hiding, and the page instances the page switch asks for (recycled per banner type, only once detached).

#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"

#include <algorithm>
#include <mutex>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/pages/IPageSwitch.h"
#include "framework/displayobj/pages/IZarneloPageControl.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/promotions/IKtvPokerPromoBannersService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/CLobbySingleStaticPromoBannerPage.h"
#include "pokerlib/ui/lobby/CPokerBODefinedBannerPage.h"
#include "pokerlib/ui/lobby/CZentrix21BannerPage.h"
#include "pokerlib/ui/lobby/CZentrixPromoBannerPage.h"
#include "pokerlib/ui/lobby/IKtvPokerLobbyPromoBannerPage.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

// The map is shared by all carousels. After its first filling, each access here takes the mutex,
// because factories can be registered while pages are being created.
struct SPageFactories {
    std::mutex mutex;
    std::map<int32_t, CKtvPokerLobbyPromoBannersCarousel::BannerPageFactory> map;
};

// The page classes that exist; the other banner types join as their classes land.
void FillDefaultPageFactories(std::map<int32_t, CKtvPokerLobbyPromoBannersCarousel::BannerPageFactory>& map)
{
    map.clear();
    map[PROMO_BANNERS_PROVIDER_SINGLE_STATIC] = [] { return std::make_unique<CLobbySingleStaticPromoBannerPage>(); };
    map[PROMO_BANNERS_PROVIDER_POKER_BO_DEFINED] = [] { return std::make_unique<CPokerBODefinedBannerPage>(); };
    map[PROMO_BANNERS_PROVIDER_ZENTRIX_PROMO] = [] { return std::make_unique<CZentrixPromoBannerPage>(); };
    map[PROMO_BANNERS_PROVIDER_ZENTRIX21] = [] { return std::make_unique<CZentrix21BannerPage>(); };
}

// The defaults are filled in once, on the first use from any thread. The reference is handed out
// unlocked: the caller takes the mutex before touching the map.
SPageFactories& PageFactories()
{
    static SPageFactories factories;
    static std::once_flag once;
    std::call_once(once, [] { FillDefaultPageFactories(factories.map); });
    return factories;
}

// Answers a copy, so the factory runs after the mutex is released and may itself register
// factories without locking up. A type nobody registered gives an empty function.
CKtvPokerLobbyPromoBannersCarousel::BannerPageFactory FindPageFactory(int32_t nType)
{
    SPageFactories& factories = PageFactories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    auto it = factories.map.find(nType);
    return it == factories.map.end() ? CKtvPokerLobbyPromoBannersCarousel::BannerPageFactory() : it->second;
}

int64_t ClampDelay(int64_t nMs)
{
    return std::clamp(nMs, CKtvPokerLobbyPromoBannersCarousel::MIN_SWITCH_DELAY_MS,
                      CKtvPokerLobbyPromoBannersCarousel::MAX_SWITCH_DELAY_MS);
}

// The client configuration's delay in seconds, as milliseconds; none when it is absent or not a number.
bool ClientConfigDelayMs(int64_t& nOut)
{
    std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    void* pTable = nullptr;
    if (!spDatabase || !spDatabase->QueryAppDBTable(IKtvCommonDBAppConfigTable::IID, &pTable) || !pTable)
        return false;
    CKtvVariant value;
    if (!static_cast<IKtvCommonDBAppConfigTable*>(pTable)->GetValue(
            CKtvPokerLobbyPromoBannersCarousel::CLIENT_CONFIG_SWITCH_DELAY, value) ||
        !dbread::IsNumber(&value))
        return false;
    // Clamped before the multiplication, so that no value overflows.
    const int64_t nSeconds = std::clamp<int64_t>(dbread::Int64(&value), 0, 3600);
    // A setting of 7 gives 7000, 5000 is cut to 3600 and gives 3600000, and a negative one gives
    // 0; ClampDelay narrows the result later.
    nOut = nSeconds * 1000;
    return true;
}

std::vector<std::shared_ptr<CKtvVariant>> VectorOf(const CKtvVariant* pValue)
{
    return dbread::IsVector(pValue) ? pValue->AsVector() : std::vector<std::shared_ptr<CKtvVariant>>();
}

bool ListsType(const CKtvVariant& creationData, int32_t nType)
{
    const CKtvVariant* pList = dbread::Find(creationData, "bannerListForHidingBanner");
    for (size_t n = 0; n < dbread::VectorSize(pList); ++n) {
        const CKtvVariant* pType = dbread::At(*pList, n);
        if (dbread::IsNumber(pType) && dbread::Int64(pType) == nType)
            return true;
    }
    return false;
}

} // namespace

void CKtvPokerLobbyPromoBannersCarousel::RegisterBannerPageFactory(int32_t nType, BannerPageFactory fnFactory)
{
    SPageFactories& factories = PageFactories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    if (fnFactory)
        factories.map[nType] = std::move(fnFactory);
    else
        factories.map.erase(nType);
}

void CKtvPokerLobbyPromoBannersCarousel::ResetBannerPageFactories()
{
    SPageFactories& factories = PageFactories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    FillDefaultPageFactories(factories.map);
}

int CKtvPokerLobbyPromoBannersCarousel::CPageSwitchAdapter::GetPagesCount()
{
    // Loaded once into a local, so that the check and the use see the same pointer even if Clear
    // runs in between. Without a carousel the switch sees 0 pages.
    CKtvPokerLobbyPromoBannersCarousel* pCarousel = m_pCarousel.load();
    return pCarousel ? static_cast<int>(pCarousel->m_vecPages.size()) : 0;
}

std::shared_ptr<libzarn::IDisplayObject>
CKtvPokerLobbyPromoBannersCarousel::CPageSwitchAdapter::GetPageContainerInstance(int nIndex)
{
    // Not a plain lookup: PageInstanceAt may create a page or rebind a detached one, and it shows
    // the page before answering.
    CKtvPokerLobbyPromoBannersCarousel* pCarousel = m_pCarousel.load();
    return pCarousel ? pCarousel->PageInstanceAt(nIndex) : nullptr;
}

void CKtvPokerLobbyPromoBannersCarousel::CPageSwitchAdapter::DetachPage(int nIndex,
                                                                      const std::shared_ptr<libzarn::IDisplayObject>&)
{
    if (CKtvPokerLobbyPromoBannersCarousel* pCarousel = m_pCarousel.load())
        pCarousel->DetachPageAt(nIndex);
}

CKtvPokerLobbyPromoBannersCarousel::CKtvPokerLobbyPromoBannersCarousel()
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerPromoBannersService::IID, &pService))
        m_pBannersService = static_cast<IKtvPokerPromoBannersService*>(pService);
}

CKtvPokerLobbyPromoBannersCarousel::~CKtvPokerLobbyPromoBannersCarousel()
{
    // The stage may be gone by now, so it is reached through the weak pointer and not through
    // m_pStage. If it is gone, the loop skips all sets and calls none of their objects.
    std::shared_ptr<libzarn::IStage> spStage = m_wpStage.lock();
    CKtvStageLock lock(spStage.get());
    for (auto& [pStage, upSet] : m_mapObjects) {
        if (!spStage || pStage != spStage.get())
            continue;
        // Another adapter may have been set on this switch meanwhile, and that one has to stay.
        if (upSet->pPageSwitch && m_spAdapter && upSet->pPageSwitch->GetPageSwitchAdapter() == m_spAdapter)
            upSet->pPageSwitch->SetPageSwitchAdapter(nullptr);
        if (upSet->spRoot)
            upSet->spRoot->SetTimer(0, false);
    }
    // A page switch that outlives the carousel (on another stage, or unseen) finds an adapter that answers nothing.
    if (m_spAdapter)
        m_spAdapter->Clear();
    // Comes after Clear, so that a page switch cannot ask through the adapter for pages from a
    // cache being emptied; m_pObjects is nulled before the set it points into goes.
    m_mapPageCache.clear();
    m_pObjects = nullptr;
    m_mapObjects.clear();
}

// The raw pointer serves the normal work, the weak one the destructor. For a stage that is not a
// CStage the weak pointer is empty, and the destructor then leaves its objects alone.
void CKtvPokerLobbyPromoBannersCarousel::KeepStage(libzarn::IStage* pStage)
{
    m_pStage = pStage;
    auto* pCStage = dynamic_cast<libzarn::CStage*>(pStage);
    m_wpStage = pCStage ? pCStage->weak_from_this() : std::weak_ptr<libzarn::IStage>();
}

void CKtvPokerLobbyPromoBannersCarousel::SetParentContainer(const std::shared_ptr<libzarn::IDisplayObject>& spParent)
{
    m_spParentContainer = spParent;
}

bool CKtvPokerLobbyPromoBannersCarousel::HasValidContainer() const
{
    return m_pObjects && m_pObjects->spRoot;
}

// The objects are looked up on the first call for a stage and reused afterwards. The sets are held
// by unique_ptr, so m_pObjects stays valid when the map grows.
void CKtvPokerLobbyPromoBannersCarousel::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapObjects[pStage];
    if (!upSet) {
        upSet = std::make_unique<__SDisplayObjectsSet__>();
        upSet->spRoot = m_spParentContainer ? pStage->GetDisplayObjectPtr(m_strContainerId, m_spParentContainer.get())
                                            : pStage->GetDisplayObjectPtr(std::string(m_strContainerId));
        if (libzarn::IDisplayObject* pRoot = upSet->spRoot.get()) {
            // Child ids are built from the container's: for "promo" they are "promoPageIndicator"
            // and "promoPageSwitch". The interface pointers own nothing and rely on the shared
            // pointers stored beside them.
            upSet->spIndicatorObject = pStage->GetDisplayObjectPtr(m_strContainerId + "PageIndicator", pRoot);
            upSet->pIndicator = upSet->spIndicatorObject
                                    ? static_cast<libzarn::IZarneloPageControl*>(upSet->spIndicatorObject->QueryInterface(
                                          libzarn::DISPLAY_OBJECT_INTERFACE_PAGE_CONTROL))
                                    : nullptr;
            upSet->spPageSwitchObject = pStage->GetDisplayObjectPtr(m_strContainerId + "PageSwitch", pRoot);
            upSet->pPageSwitch = upSet->spPageSwitchObject
                                     ? static_cast<libzarn::IPageSwitch*>(upSet->spPageSwitchObject->QueryInterface(
                                           libzarn::DISPLAY_OBJECT_INTERFACE_PAGE_SWITCH))
                                     : nullptr;
        }
    }
    m_pObjects = upSet.get();
}

// If the root is to be searched under a parent, SetParentContainer has to be called before, since
// AssignObjects caches what it finds here. The adapter is only made here; Show attaches it.
bool CKtvPokerLobbyPromoBannersCarousel::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                                CKtvObject* pDefinitions)
{
    if (!m_pBannersService || !spContainer || !pDefinitions || !spContainer->GetStage())
        return false;
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    m_strContainerId = pszId;
    m_pDefinitions = pDefinitions;
    KeepStage(spContainer->GetStage());
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    if (!HasValidContainer())
        return false;
    // The flag and the root have to agree from the start, because Show does nothing when asked for
    // the state it already has.
    m_bVisible = false;
    m_pObjects->spRoot->SetVisible(false);
    ReadSettings(m_pObjects->spRoot->GetTag());
    m_spAdapter = std::make_shared<CPageSwitchAdapter>(this);
    return true;
}

// Settings come from the section the root's tag names, and the tag's own category then wins over
// the section's. Without a section the other members keep their values.
void CKtvPokerLobbyPromoBannersCarousel::ReadSettings(const CKtvVariant& rootTag)
{
    const CKtvVariant* pSectionId = dbread::Find(rootTag, "pagesSetupDataSectionId");
    CKtvVariant section;
    if (pSectionId && pSectionId->GetType() == CKtvVariant::Type::STRING &&
        m_pDefinitions->GetParameter(pSectionId->AsString(), section) && section.GetType() == CKtvVariant::Type::MAP) {
        m_vecSupportedBanners = VectorOf(dbread::Find(section, "supportedBanners"));
        int64_t nDelay = DEFAULT_SWITCH_DELAY_MS;
        // The client's delay wins over the section's, and DEFAULT_SWITCH_DELAY_MS is the last
        // resort. The client gives seconds and the section milliseconds: 5 in the one and 5000 in
        // the other both mean 5000 before clamping.
        if (!ClientConfigDelayMs(nDelay)) {
            const CKtvVariant* pDelay = dbread::Find(section, "bannerSwitchDelay");
            nDelay = dbread::IsNumber(pDelay) ? dbread::Int64(pDelay) : DEFAULT_SWITCH_DELAY_MS;
        }
        m_nSwitchDelayMs = ClampDelay(nDelay);
        m_bIncludeUncategorised = dbread::Bool(dbread::Find(section, "includeNonCategorizedBanners"), true);
        m_strCategory = dbread::String(dbread::Find(section, "gameTypeCategory"));
    }
    if (const CKtvVariant* pCategory = dbread::Find(rootTag, "gameTypeCategory"))
        m_strCategory = dbread::String(pCategory);
    ReadDynamicCategory(rootTag);
}

void CKtvPokerLobbyPromoBannersCarousel::ReadDynamicCategory(const CKtvVariant& rootTag)
{
    m_bDynamicCategory = dbread::Bool(dbread::Find(rootTag, "dynamicGameTypeCategory"));
    if (!m_bDynamicCategory)
        return;
    m_vecCategoryListeners = VectorOf(dbread::Find(rootTag, "dynamicGameTypeCategoryMessageListeners"));
    // An id of 0 or less switches the request off, since Show posts it only when it is positive.
    m_nRequestMessageId = dbread::Int(dbread::Find(rootTag, "msgIdRequestCurrentGameCategory"));
    m_nResponseMessageId = dbread::Int(dbread::Find(rootTag, "msgIdResponseCurrentGameCategory"));
    m_vecCategoriesByResponse = VectorOf(dbread::Find(rootTag, "gameTypeCategoryByResponseMsg"));
}

// Builds the new list in a local vector and swaps it in only if the banner ids differ. The answer
// true tells UpdateBanners to reconnect the page switch.
bool CKtvPokerLobbyPromoBannersCarousel::SetupAvailableBanners()
{
    if (!m_pBannersService)
        return false;
    std::vector<SKtvPokerPromoBannerRecord> vecRecords;
    m_pBannersService->GetBannersList(m_strCategory, m_bIncludeUncategorised, vecRecords);
    std::vector<__SBannerPageData__> vecPages;
    for (const SKtvPokerPromoBannerRecord& record : vecRecords) {
        // The loop goes on after a match: a type listed twice among the supported banners gives
        // two pages for one record, with the same banner id. Pages follow the service's order
        // first, then that of the supported list.
        for (size_t n = 0; n < m_vecSupportedBanners.size(); ++n) {
            const CKtvVariant* pEntry = m_vecSupportedBanners[n].get();
            const CKtvVariant* pType = pEntry ? dbread::Find(*pEntry, "bannerType") : nullptr;
            if (!dbread::IsNumber(pType) || dbread::Int64(pType) != record.nProviderType)
                continue;
            __SBannerPageData__ page;
            page.nSupportedBannerIndex = static_cast<int>(n);
            page.nBannerType = record.nProviderType;
            if (const CKtvVariant* pCreation = dbread::Find(*pEntry, "pageCreationData"))
                page.varPageCreationData = *pCreation;
            page.varBannerData = record.varData;
            page.strBannerId = record.strId;
            vecPages.push_back(std::move(page));
        }
    }
    // A page goes if its own list names the type of a page still present, itself included. Pages
    // already removed no longer count: if types 1 and 2 list each other and 1 comes first, 1 is
    // removed and 2 then stays.
    for (size_t n = 0; n < vecPages.size();) {
        const CKtvVariant& creation = vecPages[n].varPageCreationData;
        const bool bHidden = std::any_of(vecPages.begin(), vecPages.end(), [&](const __SBannerPageData__& other) {
            return ListsType(creation, other.nBannerType);
        });
        if (bHidden)
            vecPages.erase(vecPages.begin() + static_cast<long>(n));
        else
            ++n;
    }
    // The page switch reads m_vecPages through the adapter, so the comparison and the swap happen
    // under the stage's lock; the service call and the filtering are done before it is taken.
    CKtvStageLock lock(m_pStage);
    // The sizes are compared first because this form of std::equal would read past the end of a
    // shorter second list. New data under unchanged ids in the same order counts as the same list.
    const bool bSame = vecPages.size() == m_vecPages.size() &&
                       std::equal(vecPages.begin(), vecPages.end(), m_vecPages.begin(),
                                  [](const __SBannerPageData__& a, const __SBannerPageData__& b) {
                                      return a.strBannerId == b.strBannerId;
                                  });
    if (bSame)
        return false;
    // The cached instances are still bound to indexes of the old list; marked as detached, they
    // can be taken over for the new one.
    HideBanners();
    m_vecPages = std::move(vecPages);
    return true;
}

void CKtvPokerLobbyPromoBannersCarousel::HideBanners()
{
    for (auto& [nType, cache] : m_mapPageCache) {
        for (size_t n = 0; n < cache.vecInstances.size(); ++n) {
            cache.vecInstances[n]->Show(false);
            cache.vecDetached[n] = true;
        }
    }
}

void CKtvPokerLobbyPromoBannersCarousel::SetupPageIndicatorControl()
{
    if (!m_pObjects || !m_pObjects->pIndicator)
        return;
    const int nCount = static_cast<int>(m_vecPages.size());
    // A single page needs no indicator. An index below 0 means no selection and is not passed on.
    if (nCount >= 2) {
        m_pObjects->pIndicator->SetPageCount(nCount);
        if (m_nSelectedIndex >= 0)
            m_pObjects->pIndicator->SetSelectedPage(m_nSelectedIndex);
    }
    m_pObjects->spIndicatorObject->SetVisible(nCount >= 2);
}

// An index past the end selects the last page: 5 with three pages becomes 2. m_nSelectedIndex is
// not written here.
void CKtvPokerLobbyPromoBannersCarousel::SelectPage(int nIndex)
{
    if (!m_pObjects || !m_pObjects->pPageSwitch || m_vecPages.empty() || nIndex < 0)
        return;
    m_pObjects->pPageSwitch->SetSelectedPageIndex(std::min(nIndex, static_cast<int>(m_vecPages.size()) - 1));
}

void CKtvPokerLobbyPromoBannersCarousel::AttachAdapter(bool bAttach)
{
    if (m_pObjects && m_pObjects->pPageSwitch)
        m_pObjects->pPageSwitch->SetPageSwitchAdapter(bAttach ? m_spAdapter : nullptr);
}

void CKtvPokerLobbyPromoBannersCarousel::StopTimer()
{
    if (m_pObjects && m_pObjects->spRoot)
        m_pObjects->spRoot->SetTimer(0, false);
}

void CKtvPokerLobbyPromoBannersCarousel::ShowRoot(bool bShow)
{
    if (!m_pObjects || !m_pObjects->spRoot)
        return;
    m_pObjects->spRoot->SetVisible(bShow);
    if (!bShow)
        StopTimer();
}

void CKtvPokerLobbyPromoBannersCarousel::UpdateBanners()
{
    const bool bChanged = SetupAvailableBanners();
    if (!bChanged)
        return;
    CKtvStageLock lock(m_pStage);
    if (m_pObjects && m_pObjects->pPageSwitch) {
        // Read before the reset to -1. If the list has shrunk, SelectPage limits it: 4 with two
        // pages left selects 1, while -1 and 0 both select the first page.
        const int nRemembered = m_nSelectedIndex;
        m_nSelectedIndex = -1;
        AttachAdapter(false);
        AttachAdapter(true);
        SelectPage(nRemembered > 0 ? nRemembered : 0);
        ShowRoot(!m_vecPages.empty());
    }
    SetupPageIndicatorControl();
}

bool CKtvPokerLobbyPromoBannersCarousel::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    // SetupAvailableBanners and UpdateBanners take this lock again, so it has to allow nesting on
    // one thread.
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage);
        // The list is filled before the adapter is attached, so the switch finds the right number
        // of pages from its first question. The result is not needed, as everything below runs
        // anyway.
        SetupAvailableBanners();
        m_nSelectedIndex = -1;
        AttachAdapter(true);
        SelectPage(0);
        SetupPageIndicatorControl();
        if (m_bDynamicCategory && m_nRequestMessageId > 0)
            m_pStage->PostFrameworkMessage(m_nRequestMessageId, CKtvVariant());
        ShowRoot(!m_vecPages.empty());
        m_bVisible = true;
        // Acts only if the banners changed since the call above; otherwise it returns at once.
        UpdateBanners();
    } else {
        ShowRoot(false);
        m_bVisible = false;
        // The adapter goes before the pages are hidden, so the switch cannot ask for one through
        // it and have it shown again. m_vecPages is kept, and the next showing compares the
        // service's list with it.
        AttachAdapter(false);
        m_nSelectedIndex = -1;
        HideBanners();
    }
    return true;
}

size_t CKtvPokerLobbyPromoBannersCarousel::GetPageInstancesCount() const
{
    size_t nCount = 0;
    for (const auto& [nType, cache] : m_mapPageCache)
        nCount += cache.vecInstances.size();
    return nCount;
}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerLobbyPromoBannersCarousel::PageParent() const
{
    if (!m_pObjects)
        return nullptr;
    return m_pObjects->spPageSwitchObject ? m_pObjects->spPageSwitchObject : m_pObjects->spRoot;
}

std::unique_ptr<IKtvPokerLobbyPromoBannerPage>
CKtvPokerLobbyPromoBannersCarousel::CreateNewBannerPageInstance(const __SBannerPageData__& page)
{
    // An unregistered type gives null, and so does a page whose Create refuses; PageInstanceAt
    // then answers null for the index and stores no instance.
    BannerPageFactory fnFactory = FindPageFactory(page.nBannerType);
    std::unique_ptr<IKtvPokerLobbyPromoBannerPage> upPage = fnFactory ? fnFactory() : nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spParent = PageParent();
    if (!upPage || !spParent)
        return nullptr;
    // Set before Create, because a page may read its settings from these parameters there, as the
    // base class does with its prefix.
    upPage->SetCreationParams(page.varPageCreationData);
    upPage->SetParentContainer(spParent);
    if (!upPage->Create(spParent, m_pDefinitions))
        return nullptr;
    return upPage;
}

// Looks for an instance of the banner's type in three steps: one already bound to the index, then
// a detached one, then a new one. With indexes 0, 1 and 2 of one type, 0 and 1 create slots 0 and
// 1; once page 0 is detached, index 2 takes over slot 0.
std::shared_ptr<libzarn::IDisplayObject> CKtvPokerLobbyPromoBannersCarousel::PageInstanceAt(int nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecPages.size())
        return nullptr;
    __SBannerPageData__& page = m_vecPages[static_cast<size_t>(nIndex)];
    __SBannersPagesDynamicData__& cache = m_mapPageCache[page.nBannerType];
    // The size of the cache stands for "no slot found"; both searches end as soon as nSlot differs
    // from it.
    size_t nSlot = cache.vecInstances.size();
    for (size_t n = 0; n < cache.vecInstances.size() && nSlot == cache.vecInstances.size(); ++n) {
        // Checked first, so that an index is bound to at most one instance of its type, which
        // DetachPageAt relies on when it stops at the first match.
        if (cache.vecBoundIndexes[n] == nIndex)
            nSlot = n;
    }
    // Only an instance whose page was detached is taken over: a neighbour's page may still be on screen.
    for (size_t n = 0; n < cache.vecInstances.size() && nSlot == cache.vecInstances.size(); ++n) {
        if (cache.vecDetached[n])
            nSlot = n;
    }
    if (nSlot == cache.vecInstances.size()) {
        std::unique_ptr<IKtvPokerLobbyPromoBannerPage> upPage = CreateNewBannerPageInstance(page);
        if (!upPage)
            return nullptr;
        // The four vectors run in parallel and must grow together, since one slot number indexes
        // them all.
        cache.vecInstances.push_back(std::move(upPage));
        cache.vecBoundIndexes.push_back(nIndex);
        cache.vecDetached.push_back(false);
        cache.vecRoots.emplace_back();
    }
    IKtvPokerLobbyPromoBannerPage* pPage = cache.vecInstances[nSlot].get();
    cache.vecBoundIndexes[nSlot] = nIndex;
    cache.vecDetached[nSlot] = false;
    pPage->SetParentContainer(PageParent());
    // The parameters are put together once per page and again only when the category has changed,
    // so a page coming back into view uses the ones it had.
    if (!page.bShowParamsMade || page.strShowParamsCategory != m_strCategory) {
        page.varShowParams =
            page.varBannerData.GetType() == CKtvVariant::Type::MAP ? page.varBannerData : CKtvVariant();
        CKtvVariant parentData;
        parentData.AddToMap("gameTypeCategory", m_strCategory);
        page.varShowParams.AddToMap(PARENT_DATA_KEY, parentData);
        page.strShowParamsCategory = m_strCategory;
        page.bShowParamsMade = true;
    }
    pPage->SetShowParams(page.varShowParams);
    pPage->Show(true);
    // The page answers its root as a plain pointer; the pager keeps it shared.
    libzarn::IDisplayObject* pRoot = pPage->GetPageContainerDispObject();
    std::shared_ptr<libzarn::IDisplayObject>& spRoot = cache.vecRoots[nSlot];
    // The shared pointer is renewed only when the page answers another root, for instance one
    // built for another stage.
    if (spRoot.get() != pRoot) {
        // shared_from_this joins the ownership that already exists; a shared_ptr made from the
        // plain pointer would delete the root a second time. A null root gives null here.
        auto* pObject = dynamic_cast<libzarn::CDisplayObject*>(pRoot);
        spRoot = pObject ? std::shared_ptr<libzarn::IDisplayObject>(pObject->shared_from_this()) : nullptr;
    }
    return spRoot;
}

void CKtvPokerLobbyPromoBannersCarousel::DetachPageAt(int nIndex)
{
    // During an orientation change detaching is ignored, so the instances stay shown and bound to
    // their indexes.
    if (m_bOrientationChangeInProgress || nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecPages.size())
        return;
    auto it = m_mapPageCache.find(m_vecPages[static_cast<size_t>(nIndex)].nBannerType);
    if (it == m_mapPageCache.end())
        return;
    __SBannersPagesDynamicData__& cache = it->second;
    // If the instance has meanwhile been taken over for another index, no slot matches and the
    // page now using it stays visible.
    for (size_t n = 0; n < cache.vecInstances.size(); ++n) {
        if (cache.vecBoundIndexes[n] != nIndex)
            continue;
        cache.vecInstances[n]->Show(false);
        cache.vecDetached[n] = true;
        return;
    }
}

} // namespace ktvpokerlib
