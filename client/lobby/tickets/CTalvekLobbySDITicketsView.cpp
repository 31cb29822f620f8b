/*
 * Shows the player's tickets by category, with a filter list, selector controls and one page per
 * category type, made on first use by a registered factory. Create reads the settings and keeps
 * the stage. Show(true) finds or builds that stage's display objects, then the categories and the
 * filter tree; Show(false) drops categories and tree but keeps pages and objects. A page receives
 * its tickets as pointers into the filter tree, along with the tree's generation number. Showing,
 * hiding and orientation changes run under the stage lock.
 */
#include "client/lobby/tickets/CTalvekLobbySDITicketsView.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "client/lobby/tickets/CTalvekLobbySDITicketsViewFilterListDataProvider.h"
#include "client/lobby/tickets/TicketsCategoryPages.h"
#include "client/lobby/tickets/TicketsMessageIds.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "client/lobby/tickets/CTicketsStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using View = CTalvekLobbySDITicketsView;

namespace {

// One table for the whole process, from category type to page factory. After the first fill, the
// map is touched only with the mutex held.
struct SPageFactories {
    std::mutex mutex;
    std::map<int32_t, View::PageFactory> map;
};

SPageFactories& PageFactories()
{
    static SPageFactories factories;
    static std::once_flag once;
    // The defaults go in before any caller gets the table, so a later registration replaces a
    // default and is not overwritten by it. They are filled in once only: after
    // ResetCategoryPageFactories the map stays empty until something is registered.
    std::call_once(once, [] { FillDefaultTicketsCategoryPages(factories.map); });
    return factories;
}

libzarn::IDevice::eDeviceOrientation DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device the view counts as landscape, which makes AssignObjects pick the landscape
    // definition.
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

// Gives null for a null object and for one of another type, so a display object of the wrong type
// is treated as absent.
template <typename T>
std::shared_ptr<T> As(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return std::dynamic_pointer_cast<T>(spObject);
}

// A message id written in decimal: its leading digits, 0 without any; false for a value no id can have.
bool MessageIdOfKey(const TKtvString<char>& strKey, int32_t& nOut)
{
    const char* psz = strKey.c_str();
    while (*psz == ' ' || (*psz >= '\t' && *psz <= '\r'))
        ++psz;
    char* pEnd = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good key.
    errno = 0;
    const long long ll = std::strtoll(psz, &pEnd, 10);
    // Two kinds of overflow are caught: "3000000000" fits a long long and fails the int32 bounds,
    // while a number of 30 digits fails through ERANGE.
    if (errno == ERANGE || ll < INT32_MIN || ll > INT32_MAX)
        return false;
    // "120abc" gives 120. "abc" gives 0 and still returns true, because only a value out of range
    // is refused.
    nOut = pEnd == psz ? 0 : static_cast<int32_t>(ll);
    return true;
}

} // namespace

void View::RegisterCategoryPageFactory(int32_t nType, PageFactory factory)
{
    SPageFactories& factories = PageFactories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    // Replaces the type's earlier factory. A page that a view has already made stays in that
    // view's map and is not rebuilt.
    factories.map[nType] = std::move(factory);
}

void View::ResetCategoryPageFactories()
{
    SPageFactories& factories = PageFactories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    factories.map.clear();
}

View::CTalvekLobbySDITicketsView()
{
    using namespace ktvpokerlib;
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    m_spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pCashGamesTicketsTable = viewlookups::QueryTable<IKtvPokerDBCashGamesTicketsTable>(spDatabase);
    m_pCashGamesTable = viewlookups::QueryTable<IKtvPokerDBCashGamesTable>(spDatabase);
    m_pTournamentTicketsTable = viewlookups::QueryTable<IKtvPokerDBTournamentTicketsTable>(spDatabase);
}

View::~CTalvekLobbySDITicketsView()
{
    // A list still drawing the rows lets go of the provider, and a provider someone else still holds reads no rows
    // of a view that is gone; a shown view's stage is alive.
    if (m_spFilterListProvider) {
        // The lock gets no stage for a hidden view: HideView has already detached its list, so
        // nothing on the stage has to change.
        CTicketsStageLock lock(m_bVisible ? m_pStage : nullptr);
        if (m_bVisible && m_pCurrentSet && m_pCurrentSet->spFilterList)
            m_pCurrentSet->spFilterList->SetDataProvider(nullptr);
        m_spFilterListProvider->ForgetView();
    }
    // The popup and the pages go before the other members, while the display objects and the
    // filter tree that pages were given pointers into still exist.
    m_upPopup.reset();
    m_mapCategoryPages.clear();
}

// Create reads its settings from these parameters, so they must be set before it is called.
void View::SetCreationParams(const CKtvVariant& params) { m_varCreationParams = CKtvVariant().CopyFrom(params); }

// ShowView takes the category to open from these parameters, so they must be set before Show(true)
// to count for that showing.
void View::SetShowParams(const CKtvVariant& params) { m_varShowParams = CKtvVariant().CopyFrom(params); }

bool View::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    // m_pStage marks a view that has been created. It is set as the last step, so a Create that
    // failed can be tried again, while one that got a stage refuses a second call.
    if (!spContainer || !pDefinitions || m_pStage)
        return false;
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId || !m_pCashGamesTicketsTable || !m_pTournamentTicketsTable)
        return false;
    const CKtvVariant* pSectionId = dbread::Find(m_varCreationParams, "pagesSetupDataSectionId");
    if (!pSectionId)
        return false;
    m_varSection = CKtvVariant();
    // A missing section is no failure: the view keeps its default settings and has no supported
    // categories.
    if (pDefinitions->GetParameter(dbread::String(pSectionId), m_varSection))
        ReadSection(m_varSection, pDefinitions);
    m_strPageContainerDefPrefix = dbread::String(dbread::Find(m_varCreationParams, "pageContainerDefPrefix"));
    // The prefix is required because AssignObjects forms the names of both page definitions from
    // it.
    if (m_strPageContainerDefPrefix.empty())
        return false;
    if (const CKtvVariant* pNoHeader = dbread::Find(m_varCreationParams, "noHeaderViewMode"))
        m_bNoHeaderViewMode = dbread::Bool(pNoHeader);
    if (const CKtvVariant* pNoPreSelect = dbread::Find(m_varCreationParams, "noHanldeMessagesToPreSelectCategory"))
        m_bHandlePreSelectMessages = !dbread::Bool(pNoPreSelect);
    m_strContainerId = pszId;
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    return true;
}

void View::ReadSection(const CKtvVariant& section, CKtvObject* pDefinitions)
{
    const CKtvVariant* pCategories = dbread::Find(section, "supportedCategories");
    // This points into the section and copies nothing, so the section must outlive the view's use
    // of it. Create passes the member m_varSection for that reason.
    m_pSupportedCategories = dbread::IsVector(pCategories) ? &pCategories->AsVector() : nullptr;
    if (const CKtvVariant* pPrefix = dbread::Find(section, "prefixFilterListDataProvider")) {
        m_spFilterListProvider = std::make_shared<CTalvekLobbySDITicketsViewFilterListDataProvider>(this);
        // A provider that cannot initialize is dropped. The rest of the view accepts a null
        // provider and then shows the filter list without rows.
        if (!m_spFilterListProvider->Initialize(pDefinitions, dbread::String(pPrefix)))
            m_spFilterListProvider.reset();
    }
    m_nDefaultCategoryType = dbread::Int(dbread::Find(section, "defaultCategoryType"), m_nDefaultCategoryType);
    m_strBuyInLangId = dbread::String(dbread::Find(section, "langIdBuyIn"), m_strBuyInLangId);
    m_strAllLangId = dbread::String(dbread::Find(section, "langIdAll"), m_strAllLangId);
    if (const CKtvVariant* pMessages = dbread::Find(section, "messagesToPreSelectCategory"))
        ReadPreSelectMessages(*pMessages);
}

void View::ReadPreSelectMessages(const CKtvVariant& map)
{
    if (!dbread::IsMap(&map))
        return;
    for (const auto& [strKey, spValue] : map.AsMap()) {
        int32_t nId = 0;
        // Entries with a null value or a key outside the id range are skipped. Keys such as "12"
        // and "012" give the same id, and the one later in the map's order wins.
        if (spValue && MessageIdOfKey(strKey, nId))
            m_mapPreSelectMessages[nId] = dbread::Int(spValue.get());
    }
}

// ---- objects

void View::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    // Each stage keeps the set built for it, so going back to a stage reuses its objects. The
    // orientation matters only on the first successful call for a stage.
    if (auto it = m_mapSets.find(pStage); it != m_mapSets.end()) {
        m_pCurrentSet = it->second.get();
        return;
    }
    // Cleared before anything can fail, so that an early return leaves no set and the objects of
    // another stage are not used by mistake.
    m_pCurrentSet = nullptr;
    const bool bLandscape = eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    CKtvVariant definition;
    // The definition's name is the prefix plus the orientation: "tickets" in portrait reads
    // "ticketsPortrait". A definition that is missing, not a map or empty ends the attempt.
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
    // Taken from the first root built and kept for later sets. FindSetObjects puts it before each
    // child's name, so the roots of both orientations must share one id.
    if (m_strRootName.empty() && spRoot->GetID())
        m_strRootName = spRoot->GetID();
    // Hidden before it joins the container, so the player does not see it unfilled. ShowView or
    // OnOrientationChanged reveals it when its contents are ready.
    spRoot->SetVisible(false);
    spContainer->AddChild(spRoot, true);
    auto upSet = std::make_unique<__SDisplayObjectsSet__>();
    upSet->spRoot = spRoot;
    FindSetObjects(pStage, *upSet);
    m_pCurrentSet = upSet.get();
    m_mapSets[pStage] = std::move(upSet);
}

void View::FindSetObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    // A child's name is the root's id plus a suffix: root "tickets" with "FilterList" looks for
    // "ticketsFilterList".
    auto find = [&](const char* pszSuffix) { return pStage->GetDisplayObjectPtr(m_strRootName + pszSuffix, set.spRoot.get()); };
    set.spButtonClose = find("ButtonClose");
    set.spHeader = find("ContainerViewHeader");
    set.spPageContainer = find("ContainerViews");
    set.spFilterList = As<libzarn::CListView>(find("FilterList"));
    set.spButtonCategorySelector = find("ButtonFilterCategorySelector");
    set.spTextCategorySelector = As<libzarn::CTextField>(find("TextFilterCategorySelector"));
    set.spButtonSubTypeSelector = find("ButtonFilterGameSubTypeSelector");
    set.spTextSubTypeSelector = As<libzarn::CTextField>(find("TextFilterGameSubTypeSelector"));
    set.spButtonBuyInSelector = find("ButtonFilterBuyInSelector");
    set.spTextBuyInSelector = As<libzarn::CTextField>(find("TextFilterBuyInSelector"));
}

libzarn::IDisplayObject* View::GetPageContainerDispObject()
{
    return m_pCurrentSet ? m_pCurrentSet->spRoot.get() : nullptr;
}

const TKtvString<char>& View::GetPageTitle() { return CKtvVariant::ms_strEmpty; }

const TKtvString<char>& View::GetPageThumbnail() { return CKtvVariant::ms_strEmpty; }

libzarn::IDisplayObject* View::PageParent() const
{
    if (!m_pCurrentSet)
        return nullptr;
    // A layout without its own container for the pages puts them directly into the root.
    return m_pCurrentSet->spPageContainer ? m_pCurrentSet->spPageContainer.get() : m_pCurrentSet->spRoot.get();
}

void View::SetPagesParent()
{
    libzarn::IDisplayObject* pParent = PageParent();
    // Pages outlive hiding and stage changes, so those already made must be moved to the container
    // of the current set.
    for (auto& [nType, upPage] : m_mapCategoryPages)
        upPage->SetParentContainerView(pParent);
}

// ---- categories

bool View::IsPassedAvailabilityFilter(const CKtvVariant& filter)
{
    return ktvpokerlib::CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(filter, true);
}

void View::SetupAvailableCategories()
{
    // A filled list is kept for the whole showing. HideView empties it, so the availability
    // filters are asked again at the next one.
    if (!m_vecAvailableCategories.empty() || !m_pSupportedCategories || m_pSupportedCategories->empty())
        return;
    for (const auto& spEntry : *m_pSupportedCategories) {
        if (!spEntry || !dbread::IsMap(spEntry.get()))
            continue;
        const CKtvVariant& entry = *spEntry;
        // An entry without a filter is available to everyone.
        if (const CKtvVariant* pFilter = dbread::Find(entry, "availabilityFilter"); pFilter && !IsPassedAvailabilityFilter(*pFilter))
            continue;
        const CKtvVariant* pType = dbread::Find(entry, "categoryType");
        if (!pType || !IsValidCategoryType(dbread::Int(pType)))
            continue;
        // The tree keeps one ticket copy per type: a second entry of a type would free the first one's records.
        if (IsAvailableCategoryType(dbread::Int(pType), nullptr) >= 0)
            continue;
        __SCategoryViewData__ record;
        record.nCategoryType = dbread::Int(pType);
        record.strTitleLangId = dbread::String(dbread::Find(entry, "titleLangId"));
        if (const CKtvVariant* pCreation = dbread::Find(entry, "viewCreationData"))
            record.varCreationData = *pCreation;
        if (const CKtvVariant* pShow = dbread::Find(entry, "viewShowData"))
            record.varShowData = *pShow;
        // ShowCategoryView keeps a pointer to an element of this vector in m_pCurrentCategory, so
        // the vector may grow only while no category is current.
        m_vecAvailableCategories.push_back(std::move(record));
    }
}

// Returns the index, or -1 when the type is not available. The record pointer is written only on a
// match and holds until the vector changes.
int View::IsAvailableCategoryType(int32_t nType, __SCategoryViewData__** ppRecord)
{
    for (size_t i = 0; i < m_vecAvailableCategories.size(); ++i) {
        if (m_vecAvailableCategories[i].nCategoryType != nType)
            continue;
        if (ppRecord)
            *ppRecord = &m_vecAvailableCategories[i];
        return static_cast<int>(i);
    }
    return -1;
}

ITicketsCategoryView* View::CreateNewCategoryViewInstance(const __SCategoryViewData__& record)
{
    PageFactory factory;
    {
        SPageFactories& factories = PageFactories();
        std::lock_guard<std::mutex> lock(factories.mutex);
        // The factory is copied under the lock and called after it is released. The mutex is not
        // recursive, so a factory that registers another one would otherwise deadlock.
        if (auto it = factories.map.find(record.nCategoryType); it != factories.map.end())
            factory = it->second;
    }
    std::unique_ptr<ITicketsCategoryView> upPage = factory ? factory() : nullptr;
    libzarn::IDisplayObject* pParent = PageParent();
    if (!upPage || !pParent)
        return nullptr;
    upPage->SetCreationParams(record.varCreationData);
    upPage->SetParentContainerView(pParent);
    if (!upPage->Create(pParent->GetSelfDisplayObjectPtr(), m_pDefinitions))
        return nullptr;
    ITicketsCategoryView* pPage = upPage.get();
    // Only a page whose Create succeeded is stored. A failed one is destroyed on return, and the
    // next request for the type tries again.
    m_mapCategoryPages[record.nCategoryType] = std::move(upPage);
    return pPage;
}

void View::HideSubViews()
{
    for (auto& [nType, upPage] : m_mapCategoryPages)
        upPage->Show(false);
}

bool View::ShowCategoryView(int32_t nType)
{
    __SCategoryViewData__* pRecord = nullptr;
    ITicketsCategoryView* pPage = nullptr;
    if (IsAvailableCategoryType(nType, &pRecord) >= 0) {
        auto it = m_mapCategoryPages.find(nType);
        pPage = it != m_mapCategoryPages.end() ? it->second.get() : CreateNewCategoryViewInstance(*pRecord);
    }
    // An unavailable type and a page that could not be made end alike: the former page is hidden
    // and nothing remains current.
    if (!pPage) {
        if (m_pCurrentPage)
            m_pCurrentPage->Show(false);
        m_pCurrentPage = nullptr;
        m_pCurrentCategory = nullptr;
        return false;
    }
    // A page shown again for its own category is not hidden first; it just receives its new
    // tickets.
    if (m_pCurrentPage && m_pCurrentPage != pPage)
        m_pCurrentPage->Show(false);
    m_pCurrentCategory = pRecord;
    m_pCurrentPage = pPage;
    pPage->SetShowParams(pRecord->varShowData);
    // Only ids above 0 name a selected filter item. The page gets the address of that item's own
    // ticket vector, not a copy, so the item must stay in place while the page reads it.
    __SFilterItemData__* pItem = m_llCurrentFilterId > 0 ? FindFilterItem(m_llCurrentFilterId) : nullptr;
    if (pItem && pItem->bTournament)
        pPage->ShowTournamentTickets(&pItem->vecTournamentTickets, m_uTreeGeneration);
    else if (pItem)
        pPage->ShowCashGamesTickets(&pItem->vecCashGamesTickets, m_uTreeGeneration);
    else {
        // With no item selected both kinds are cleared, since nothing here tells which kind of
        // ticket the page shows.
        pPage->ShowTournamentTickets(nullptr, m_uTreeGeneration);
        pPage->ShowCashGamesTickets(nullptr, m_uTreeGeneration);
    }
    pPage->Show(true);
    // Sent after the current category and page are set, so rows redrawn in answer to it see the
    // new choice.
    if (m_spFilterListProvider)
        m_spFilterListProvider->NotifyObserversOnChanged();
    return true;
}

// ---- showing

bool View::Show(bool bShow) { return bShow ? ShowView() : HideView(); }

bool View::ShowView()
{
    if (m_bVisible || !m_pStage)
        return false;
    {
        CTicketsStageLock lock(m_pStage);
        const libzarn::IDevice::eDeviceOrientation eOrientation = DeviceOrientation();
        AssignObjects(m_pStage, eOrientation);
        SetupAvailableCategories();
        // Without display objects the view stays hidden and no message is posted.
        if (!m_pCurrentSet)
            return false;
        ktvpokerlib::viewlookups::SetVisible(m_pCurrentSet->spHeader.get(), !m_bNoHeaderViewMode);
        SetPagesParent();
        if (const CKtvVariant* pType = dbread::Find(m_varShowParams, "showCategoryType"))
            m_nCurrentCategoryType = dbread::Int(pType);
        // A pending type wins over the show parameters, these over the type last used, and the
        // default comes last; -1 means none. With a parameter of 2 and a pending 3 the view opens
        // 3; with neither, and a current type of -1, it opens the default.
        if (m_nPendingCategoryType != -1)
            m_nCurrentCategoryType = m_nPendingCategoryType;
        else if (m_nCurrentCategoryType == -1)
            m_nCurrentCategoryType = m_nDefaultCategoryType;
        FillFilterList();
        if (m_pCurrentSet->spFilterList) {
            // The provider learns the orientation before the list gets it, so the first rows are
            // already made for the right one.
            if (m_spFilterListProvider)
                m_spFilterListProvider->NotifyOrientationChanged(eOrientation);
            m_pCurrentSet->spFilterList->SetDataProvider(m_spFilterListProvider);
        }
        RefreshFilterControls();
        m_pCurrentSet->spRoot->SetVisible(true);
        m_bVisible = true;
    }
    // Posted after the lock's block has ended and with m_bVisible already true.
    m_pStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_SDI_TICKETS_VIEW_SHOWN, CKtvVariant());
    return true;
}

bool View::HideView()
{
    if (!m_bVisible || !m_pStage)
        return false;
    {
        CTicketsStageLock lock(m_pStage);
        if (m_upPopup)
            m_upPopup->Show(false);
        m_bAwaitingPopupChoice = false;
        HideSubViews();
        // Both pointers are cleared before the categories they depend on are emptied below.
        // m_nCurrentCategoryType is left alone, so the next showing can return to the same
        // category.
        m_pCurrentPage = nullptr;
        m_pCurrentCategory = nullptr;
        m_nPendingCategoryType = -1;
        // The list lets go of the provider before the filter tree is cleared, so it cannot ask for
        // rows that are gone.
        if (m_pCurrentSet && m_pCurrentSet->spFilterList)
            m_pCurrentSet->spFilterList->SetDataProvider(nullptr);
        m_vecAvailableCategories.clear();
        ClearFilterTree();
        if (m_pCurrentSet)
            m_pCurrentSet->spRoot->SetVisible(false);
        m_bVisible = false;
    }
    m_pStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_SDI_TICKETS_VIEW_HIDDEN, CKtvVariant());
    return true;
}

// ---- orientation (under the stage lock: the provider is detached and texts change)

void View::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    CTicketsStageLock lock(m_pStage);
    // Pages are told even while the view is hidden, because they are kept between showings.
    for (auto& [nType, upPage] : m_mapCategoryPages)
        upPage->OnBeforeOrientationChanged(eOrientation);
    if (!m_bVisible || !m_pCurrentSet)
        return;
    if (m_upPopup)
        m_upPopup->OnBeforeOrientationChanged(eOrientation);
    // The list is detached here because the new orientation may bring another stage with its own
    // set and list. m_bVisible stays true, which tells OnOrientationChanged to bring the view
    // back.
    if (m_pCurrentSet->spFilterList)
        m_pCurrentSet->spFilterList->SetDataProvider(nullptr);
    m_pCurrentSet->spRoot->SetVisible(false);
}

void View::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // Stored for a hidden view too, so its next ShowView works on the new stage.
    m_pStage = pStage;
    CTicketsStageLock lock(m_pStage);
    if (m_bVisible) {
        AssignObjects(pStage, eOrientation);
        if (m_pCurrentSet) {
            ktvpokerlib::viewlookups::SetVisible(m_pCurrentSet->spHeader.get(), !m_bNoHeaderViewMode);
            if (m_spFilterListProvider)
                m_spFilterListProvider->NotifyOrientationChanged(eOrientation);
            RefreshFilterControls();
            if (m_pCurrentSet->spFilterList)
                m_pCurrentSet->spFilterList->SetDataProvider(m_spFilterListProvider);
            m_pCurrentSet->spRoot->SetVisible(true);
            // Pages get their new parent before the loop at the end tells them about the
            // orientation.
            SetPagesParent();
        }
    }
    if (m_upPopup) {
        // The popup moves to the new root before it handles the change itself.
        if (m_pCurrentSet)
            m_upPopup->SetParentView(m_pCurrentSet->spRoot.get());
        m_upPopup->OnOrientationChanged(eOrientation, pStage);
    }
    if (m_pCurrentSet)
        ShowMainFilterSelector();
    for (auto& [nType, upPage] : m_mapCategoryPages)
        upPage->OnOrientationChanged(eOrientation, pStage);
}
