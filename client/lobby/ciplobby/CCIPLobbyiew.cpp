// The casino lobby view: creation, the objects per stage, the entries, the pooled pages the page switch asks for,
// showing and hiding, its own messages (close button, tab clicks, page changes) and orientation changes.

#include "client/lobby/ciplobby/CCIPLobbyiew.h"

#include "client/lobby/ciplobby/CCIPLobbyViewGenericGamesPage.h"
#include "client/lobby/ciplobby/CCIPLobbyViewTree.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/CPagerStrip.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

using ktvpokerlib::CKtvStageLock;
namespace dbread = ktvpokerlib::dbread;
using View = CCIPLobbyiew;

// ---- pager provider and page-switch adapter ------------------------------------------------------------------

void View::CPagerDataProvider::SyncItems()
{
    // Keeps the base class's item list as long as the view's entries. The items are empty
    // placeholders, since titles and icons are read from the entries by position; with 4 entries
    // and 1 item, three placeholders are appended. Without a view the list is emptied.
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    std::vector<std::shared_ptr<CKtvVariant>>& vecItems = ItemsLocked();
    const size_t nCount = m_pView ? m_pView->m_vecEntries.size() : 0;
    if (vecItems.size() > nCount)
        vecItems.resize(nCount);
    while (vecItems.size() < nCount)
        vecItems.push_back(std::make_shared<CKtvVariant>());
}

// Syncs first, so the item list already has the returned length when the strip goes on to ask for
// positions.
int View::CPagerDataProvider::GetCount()
{
    SyncItems();
    return m_pView ? static_cast<int>(m_pView->m_vecEntries.size()) : 0;
}

// The item list is brought up to date before the base class tells the observers, who may read it
// at once.
void View::CPagerDataProvider::NotifyObserversOnChanged()
{
    SyncItems();
    CKtvGenericPagerStripDataProvider::NotifyObserversOnChanged();
}

bool View::CPagerDataProvider::GetTextForPosition(int nPosition, TKtvString<char>& strOut)
{
    const __SSubPageData__* pEntry = m_pView ? m_pView->EntryAt(nPosition) : nullptr;
    if (!pEntry)
        return false;
    strOut.clear();
    // An entry without a title still succeeds, with an empty text; false is kept for positions
    // outside the entries. Without a localizer the title id itself is shown in upper case.
    if (!pEntry->strMenuTitle.empty()) {
        strOut = m_pView->m_pLocalizer ? m_pView->m_pLocalizer->GetText(pEntry->strMenuTitle, false)
                                       : pEntry->strMenuTitle;
        strOut.ToUpper();
    }
    return true;
}

bool View::CPagerDataProvider::GetTextureIdForPosition(int nPosition, TKtvString<char>& strOut)
{
    const __SSubPageData__* pEntry = m_pView ? m_pView->EntryAt(nPosition) : nullptr;
    if (!pEntry)
        return false;
    strOut = pEntry->strMenuIcon;
    return true;
}

int View::CPageSwitchAdapter::GetPagesCount()
{
    return m_pView ? m_pView->PagesCount() : 0;
}

std::shared_ptr<libzarn::IDisplayObject> View::CPageSwitchAdapter::GetPageContainerInstance(int nIndex)
{
    // The switch's page index is used directly as an index into the view's entries, with no
    // translation between the two.
    return m_pView ? m_pView->PageInstanceAt(nIndex) : nullptr;
}

void View::CPageSwitchAdapter::DetachPage(int nIndex, const std::shared_ptr<libzarn::IDisplayObject>&)
{
    if (m_pView)
        m_pView->DetachPageAt(nIndex);
}

// ---- life --------------------------------------------------------------------------------------------------------

View::CCIPLobbyiew()
{
    void* pService = nullptr;
    // Without the service Create refuses, so a view that was created can rely on m_pService.
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerCIPService::IID, &pService))
        m_pService = static_cast<ktvpokerlib::IKtvPokerCIPService*>(pService);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

View::~CCIPLobbyiew()
{
    // The strip and the switch may outlive the view in the stage's tree: they let go of what points back here.
    for (auto& [pStage, upSet] : m_mapSets) {
        CKtvStageLock lock(pStage);
        if (upSet->spPagerStrip) {
            // The provider and the adapter hold a plain pointer to this view and the listener
            // captures it, so all three are taken off, under the lock of the stage whose tree
            // holds the controls.
            upSet->spPagerStrip->SetDataProvider(nullptr);
            if (upSet->spPagerListener)
                upSet->spPagerStrip->RemoveEventListener(upSet->spPagerListener);
        }
        if (upSet->spPageSwitch)
            upSet->spPageSwitch->SetPageSwitchAdapter(nullptr);
    }
    // The pages were created with a set's page switch or root as parent, so they are destroyed
    // while the sets still hold those objects.
    m_mapPool.clear();
    m_pCurrentSet = nullptr;
    m_mapSets.clear();
}

// Has to be called before Create, which reads the definition prefix, the strip suffix and the
// section id from these parameters and fails without the prefix.
void View::SetCreationParams(const CKtvVariant& params)
{
    m_varCreationParams = CKtvVariant().CopyFrom(params);
}

bool View::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    // A view is created once: m_pStage is set at the very end of a successful call, so a second
    // call is refused while a failed one can be repeated.
    if (!spContainer || !pDefinitions || m_pStage || !m_pService || !spContainer->GetStage())
        return false;
    const char* pszId = spContainer->GetID();
    m_strContainerId = pszId ? pszId : "";
    if (m_strContainerId.empty())
        return false;
    m_strDefPrefix = dbread::String(dbread::Find(m_varCreationParams, "pageContainerDefPrefix"));
    if (m_strDefPrefix.empty())
        return false;
    TKtvString<char> strStripPrefix = DEFAULT_PAGER_STRIP_PREFIX;
    // A suffix given in the parameters replaces the default prefix as a whole; it is not appended
    // to it.
    if (const CKtvVariant* pSuffix = dbread::Find(m_varCreationParams, "pagerStripDataProviderSuffix"))
        strStripPrefix = dbread::String(pSuffix);
    auto spProvider = std::make_shared<CPagerDataProvider>(this);
    if (!spProvider->Initialize(pDefinitions, strStripPrefix))
        return false;
    m_spPagerProvider = spProvider;
    // A missing section or list is no failure here. It leaves no supported categories, so
    // SetupAvailablePages finds no entries and Show(true) returns false.
    const CKtvVariant* pSectionId = dbread::Find(m_varCreationParams, "pagesSetupDataSectionId");
    CKtvVariant section;
    if (pSectionId && pSectionId->GetType() == CKtvVariant::Type::STRING &&
        pDefinitions->GetParameter(pSectionId->AsString(), section)) {
        if (const CKtvVariant* pEntries = dbread::Find(section, "supportedCategories"); dbread::IsVector(pEntries))
            m_vecSupportedCategories = pEntries->AsVector();
    }
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    m_spAdapter = std::make_shared<CPageSwitchAdapter>(this);
    return true;
}

// Makes the stage's set of objects current, building it on the first visit. The stage alone is the
// key: for a known stage the existing tree is reused and eOrientation is not looked at.
void View::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage || !m_pDefinitions)
        return;
    if (auto it = m_mapSets.find(pStage); it != m_mapSets.end()) {
        m_pCurrentSet = it->second.get();
        return;
    }
    // Cleared before building, so a failed build leaves no current set instead of the previous
    // stage's objects. The methods that use the set check it for null.
    m_pCurrentSet = nullptr;
    const std::shared_ptr<libzarn::IDisplayObject> spRoot =
        CCIPLobbyViewTree::Build(pStage, m_pDefinitions, m_strDefPrefix, eOrientation, m_strContainerId, m_strRootId);
    if (!spRoot)
        return;
    auto upSet = std::make_unique<__SDisplayObjectsSet__>();
    upSet->spRoot = spRoot;
    // The controls are found under this root by the root id plus a fixed ending. One that is
    // missing or of another type stays null, and the view works without it.
    upSet->spPagerStrip = std::dynamic_pointer_cast<libzarn::CPagerStrip>(
        pStage->GetDisplayObjectPtr(m_strRootId + "PagesSelector", spRoot.get()));
    upSet->spPageSwitch = std::dynamic_pointer_cast<libzarn::CPageSwitch>(
        pStage->GetDisplayObjectPtr(m_strRootId + "PageSwitch", spRoot.get()));
    upSet->spButtonClose = pStage->GetDisplayObjectPtr(m_strRootId + "ButtonClose", spRoot.get());
    if (upSet->spPagerStrip) {
        upSet->spPagerListener = libzarn::CEventListener::Create(
            libzarn::CListView::EVENT_SELECTED_ITEM_CLICKED, [this](libzarn::IEvent* pEvent) {
                OnPagerItemClickedEventHandler(pEvent);
            });
        upSet->spPagerStrip->AddEventListener(upSet->spPagerListener);
    }
    // The pointer is taken before the set moves into the map; it stays valid there because the map
    // holds the set by unique_ptr.
    m_pCurrentSet = upSet.get();
    m_mapSets[pStage] = std::move(upSet);
}

// ---- entries and pages -------------------------------------------------------------------------------------------

void View::SetupAvailablePages()
{
    // Entries are built once and kept over hiding and showing. A user disconnect empties them, and
    // an empty list is tried again at the next Show(true).
    if (!m_vecEntries.empty())
        return;
    m_nLinkEntries = 0;
    std::vector<TKtvString<char>> vecCategories;
    if (m_pService)
        m_pService->GetGamesCategoriesList(vecCategories);
    for (size_t n = 0; n < m_vecSupportedCategories.size(); ++n) {
        const CKtvVariant* pEntry = m_vecSupportedCategories[n].get();
        if (!dbread::IsMap(pEntry))
            continue;
        const CKtvVariant* pFilter = dbread::Find(*pEntry, "availabilityFilter");
        if (pFilter && !ktvpokerlib::CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(*pFilter, true))
            continue;
        const CKtvVariant* pType = dbread::Find(*pEntry, "pageType");
        const int64_t nType = dbread::IsNumber(pType) ? dbread::Int64(pType) : 0;
        if (nType != PAGE_TYPE_LINK && nType != PAGE_TYPE_GAMES_CATEGORY)
            continue;
        __SSubPageData__ data;
        // The position in the definitions' list, which differs from the position in m_vecEntries
        // once something was skipped: if item 0 fails its filter, item 1 becomes entry 0 with
        // nIndex 1.
        data.nIndex = static_cast<int32_t>(n);
        data.nPageType = static_cast<int32_t>(nType);
        data.strCategory = dbread::String(dbread::Find(*pEntry, "category"));
        data.strLinkId = dbread::String(dbread::Find(*pEntry, "linkId"));
        if (nType == PAGE_TYPE_GAMES_CATEGORY) {
            bool bKnown = false;
            for (const TKtvString<char>& strCategory : vecCategories)
                bKnown = bKnown || strCategory == data.strCategory;
            // A games category needs a name that the service lists as well; a category that exists
            // in the definitions alone gets no tab.
            if (data.strCategory.empty() || !bKnown)
                continue;
        } else {
            if (data.strLinkId.empty())
                continue;
            // Links have a tab but no page, so they are counted here for PagesCount to leave out.
            ++m_nLinkEntries;
        }
        data.strMenuTitle = dbread::String(dbread::Find(*pEntry, "menuTitleLangId"));
        data.strMenuIcon = dbread::String(dbread::Find(*pEntry, "menuIconId"));
        if (const CKtvVariant* pCreation = dbread::Find(*pEntry, "pageCreationData"))
            data.varPageCreationData = CKtvVariant().CopyFrom(*pCreation);
        m_vecEntries.push_back(std::move(data));
    }
}

// The common range check for indices from the strip, the switch and messages. The -1 read from a
// payload without a selection ends here as null. The pointer is valid until the entries are
// cleared or rebuilt.
const View::__SSubPageData__* View::EntryAt(int nIndex) const
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecEntries.size())
        return nullptr;
    return &m_vecEntries[static_cast<size_t>(nIndex)];
}

// Pages are the entries without the links, and page n is entry n, so links have to follow the
// categories in the definitions: three categories and one link give pages 0 to 2 and the link at
// tab 3. The min keeps the unsigned subtraction from wrapping.
int View::PagesCount() const
{
    return static_cast<int>(m_vecEntries.size() - std::min(m_nLinkEntries, m_vecEntries.size()));
}

// Makes a page for a games category inside the page switch, or inside the root when there is no
// switch. The caller owns the returned pointer; a page whose Create fails is deleted here.
ILobbyGameSelectorSubPage* View::CreateNewSubPageInstance(const __SSubPageData__& data)
{
    if (data.nPageType != PAGE_TYPE_GAMES_CATEGORY || !m_pCurrentSet)
        return nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spParent =
        m_pCurrentSet->spPageSwitch ? std::shared_ptr<libzarn::IDisplayObject>(m_pCurrentSet->spPageSwitch)
                                    : m_pCurrentSet->spRoot;
    auto upPage = std::make_unique<CCIPLobbyViewGenericGamesPage>();
    upPage->SetCreationParams(data.varPageCreationData);
    if (!upPage->Create(spParent, m_pDefinitions))
        return nullptr;
    return upPage.release();
}

// Hands the switch a page from the pool of the entry's type, filled with the entry's category.
// Pages are reused rather than made per entry: with page 0 current in slot 0, asking for 1 adds
// slot 1; once 1 is current, asking for 2 takes slot 0 over, so two pages can serve a long list.
std::shared_ptr<libzarn::IDisplayObject> View::PageInstanceAt(int nIndex)
{
    if (nIndex < 0 || nIndex >= PagesCount())
        return nullptr;
    const __SSubPageData__& entry = m_vecEntries[static_cast<size_t>(nIndex)];
    __SSubPagesDynamicData__& pool = m_mapPool[entry.nPageType];
    // The slot showing this entry; else one not showing the current page; else a free one.
    size_t nSlot = pool.vecEntries.size();
    // nSlot equal to the size means "none found yet", and each search runs only while that holds,
    // which gives the order of preference.
    for (size_t n = 0; n < pool.vecEntries.size() && nSlot == pool.vecEntries.size(); ++n)
        if (pool.vecEntries[n] == nIndex)
            nSlot = n;
    // Skipped while no page is current (-1), as there is then no telling which slot is on screen;
    // a page is added instead of taking one over.
    for (size_t n = 0; m_nCurrentPage >= 0 && n < pool.vecEntries.size() && nSlot == pool.vecEntries.size(); ++n)
        if (pool.vecEntries[n] != m_nCurrentPage)
            nSlot = n;
    for (size_t n = 0; n < pool.vecEntries.size() && nSlot == pool.vecEntries.size(); ++n)
        if (pool.vecEntries[n] == -1)
            nSlot = n;
    ILobbyGameSelectorSubPage* pPage = nSlot < pool.vecPages.size() ? pool.vecPages[nSlot].get() : nullptr;
    if (!pPage) {
        std::unique_ptr<ILobbyGameSelectorSubPage> upPage(CreateNewSubPageInstance(entry));
        if (!upPage)
            return nullptr;
        pPage = upPage.get();
        if (nSlot < pool.vecPages.size()) {
            pool.vecPages[nSlot] = std::move(upPage);
        } else {
            // Both vectors grow together, because slot n of vecEntries says which entry the page
            // in slot n of vecPages shows.
            pool.vecPages.push_back(std::move(upPage));
            pool.vecEntries.push_back(-1);
            nSlot = pool.vecPages.size() - 1;
        }
    }
    pool.vecEntries[nSlot] = nIndex;
    // Set on every call, also when the slot already showed this index: after a disconnect the
    // rebuilt entries may have another category at the same index. A reused page keeps the
    // creation data it was made with.
    CKtvVariant showParams;
    showParams.Reset(CKtvVariant::Type::MAP);
    showParams.AddToMap("gamesCategory", CKtvVariant(entry.strCategory));
    pPage->SetShowParams(showParams);
    pPage->Show(true);
    auto* pRoot = dynamic_cast<libzarn::CDisplayObject*>(pPage->GetPageContainerDispObject());
    // The page gives a plain pointer, so shared_from_this joins the ownership that already exists;
    // a new shared_ptr from the raw pointer would delete the object a second time.
    return pRoot ? std::shared_ptr<libzarn::IDisplayObject>(pRoot->shared_from_this()) : nullptr;
}

void View::DetachPageAt(int nIndex)
{
    // While the orientation changes, detaching must not hide pages: they are carried over to the
    // new stage and get their own calls before and after the change.
    if (m_bOrientationChanging || !EntryAt(nIndex))
        return;
    if (auto it = m_mapPool.find(m_vecEntries[static_cast<size_t>(nIndex)].nPageType); it != m_mapPool.end()) {
        // The page is hidden but keeps its slot and entry, so asking for the same index again
        // finds it in the first search.
        for (size_t n = 0; n < it->second.vecEntries.size(); ++n)
            if (it->second.vecEntries[n] == nIndex && it->second.vecPages[n])
                it->second.vecPages[n]->Show(false);
    }
}

// Covers every pooled page, including those the switch does not hold at the moment.
void View::HideSubPages()
{
    for (auto& [nType, pool] : m_mapPool)
        for (const std::unique_ptr<ILobbyGameSelectorSubPage>& upPage : pool.vecPages)
            if (upPage)
                upPage->Show(false);
}

// ---- showing -----------------------------------------------------------------------------------------------------

void View::AttachStrip(bool bAttach, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!m_pCurrentSet || !m_pCurrentSet->spPagerStrip || !m_spPagerProvider)
        return;
    if (!bAttach) {
        m_pCurrentSet->spPagerStrip->SetDataProvider(nullptr);
        m_pCurrentSet->spPagerStrip->SetVisible(false);
        return;
    }
    // When the provider reports false, the observers are notified here. That also syncs the item
    // list with entries SetupAvailablePages may just have built.
    if (!m_spPagerProvider->NotifyOrientationChanged(eOrientation))
        m_spPagerProvider->NotifyObserversOnChanged();
    m_pCurrentSet->spPagerStrip->SetDataProvider(m_spPagerProvider);
    // A single tab offers no choice, so the strip shows from two entries on. Links count too: one
    // category and one link are enough.
    m_pCurrentSet->spPagerStrip->SetVisible(m_spPagerProvider->GetCount() >= 2);
}

void View::AttachAdapter(bool bAttach)
{
    if (m_pCurrentSet && m_pCurrentSet->spPageSwitch && m_spAdapter)
        m_pCurrentSet->spPageSwitch->SetPageSwitchAdapter(bAttach ? m_spAdapter : nullptr);
}

void View::SelectStripItem(int nIndex)
{
    if (m_pCurrentSet && m_pCurrentSet->spPagerStrip)
        m_pCurrentSet->spPagerStrip->SetSelectedItem(nIndex);
}

void View::ShowRoot(bool bShow)
{
    if (m_pCurrentSet && m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(bShow);
}

void View::SelectPage(int nIndex)
{
    // A hidden view accepts a selection only while no page is current. Show(true) depends on this,
    // since it selects page 0 before m_bVisible is set.
    if (!EntryAt(nIndex) || (!m_bVisible && m_nCurrentPage != -1) || !m_pCurrentSet)
        return;
    // m_nCurrentPage is left alone here; it follows when the switch reports
    // ZRM_PAGE_CHANGE_COMPLETED. The strip moves to the new tab at once.
    if (m_pCurrentSet->spPageSwitch)
        m_pCurrentSet->spPageSwitch->SetSelectedPageIndex(nIndex);
    SelectStripItem(nIndex);
}

// Returns true when the state really changed. Asking for the present state does nothing and posts
// no message.
bool View::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    libzarn::IStage* pStage = m_pStage;
    {
        CKtvStageLock lock(pStage);
        if (bShow) {
            const auto eOrientation = libzarn::CDevice::GetInstance()->GetDeviceOrientation();
            AssignObjects(pStage, eOrientation);
            SetupAvailablePages();
            // Nothing to show: m_bVisible stays false and the root hidden, so a later call starts
            // over and asks the service again.
            if (m_vecEntries.empty())
                return false;
            // The strip needs its provider before an item is selected, and the switch its adapter
            // before a page is. The root comes last, when its contents are in place.
            AttachStrip(true, eOrientation);
            SelectStripItem(0);
            AttachAdapter(true);
            SelectPage(0);
            ShowRoot(true);
        } else {
            ShowRoot(false);
            // The orientation is not used when detaching, so any value would do.
            AttachStrip(false, libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
            AttachAdapter(false);
            // Back to no page, which lets the next showing select page 0 while the view still
            // counts as hidden.
            m_nCurrentPage = -1;
            HideSubPages();
            if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
                if (libzarn::CAssetsManager* pAssets = pBoss->GetSharedAssetsManager())
                    pAssets->RemoveGroupResources(ICONS_ASSET_GROUP, true);
        }
        m_bVisible = bShow;
    }
    // Posted once the lock is released and m_bVisible is updated, so a receiver finds the view in
    // its new state.
    pStage->PostFrameworkMessage(bShow ? ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_SHOWN : ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_HIDDEN,
                                 CKtvVariant());
    return true;
}

// ---- messages ----------------------------------------------------------------------------------------------------

const View::__SSubPageData__* View::SelectedEntry(const CKtvVariant* pData) const
{
    return pData ? EntryAt(dbread::Int(dbread::Find(*pData, "selection"), -1)) : nullptr;
}

// Handles link tabs alone; a click on a category tab is left to the strip's message in
// HandleOwnMessage, which selects the page.
void View::OnPagerItemClickedEventHandler(libzarn::IEvent* pEvent)
{
    if (!pEvent || !pEvent->GetTarget())
        return;
    const __SSubPageData__* pEntry = SelectedEntry(static_cast<const CKtvVariant*>(pEvent->GetUserData()));
    if (!pEntry || pEntry->nPageType != PAGE_TYPE_LINK)
        return;
    // A copy, because the entry lives in m_vecEntries and would be gone if that list were cleared
    // while the link opens.
    const TKtvString<char> strLink = pEntry->strLinkId;
    CKtvPokerLibApplicationFactory::OpenAppLink(strLink, false);
    // The click moved the strip to the link's tab, which has no page, so the selection returns to
    // the page still on screen.
    SelectStripItem(m_nCurrentPage);
}

bool View::HandleOwnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // Messages count only while the view is shown and when the sender is on the current stage;
    // objects of another stage's set are ignored.
    if (!m_bVisible || !m_pStage || !m_pCurrentSet || !pSender || pSender->GetStage() != m_pStage)
        return false;
    if (nMessageId == ZRM_LCLICK_END && m_pCurrentSet->spButtonClose && pSender == m_pCurrentSet->spButtonClose.get()) {
        // The button only posts the event. Hiding the view is up to whoever receives it and calls
        // Show(false).
        m_pStage->PostFrameworkMessage(GM_KTVPOKER_CIP_LOBBY_EVENT, CKtvVariant());
        return true;
    }
    // The sender is known to be non-null, so a set without a switch cannot match. The payload is
    // the page number itself, unlike the strip's, which is a map with "selection".
    if (nMessageId == ZRM_PAGE_CHANGE_COMPLETED && pSender == m_pCurrentSet->spPageSwitch.get()) {
        CKtvStageLock lock(m_pStage);
        m_nCurrentPage = dbread::Int(&payload, -1);
        SelectStripItem(m_nCurrentPage);
        return true;
    }
    if (nMessageId == ZRM_ITEM_SELECTED_CLICKED && pSender == m_pCurrentSet->spPagerStrip.get()) {
        CKtvStageLock lock(m_pStage);
        const int nSelection = dbread::Int(dbread::Find(payload, "selection"), -1);
        const __SSubPageData__* pEntry = EntryAt(nSelection);
        // A link puts the strip back on the current page. Everything else goes to SelectPage,
        // which ignores a missing selection (-1) because no entry has that index.
        if (pEntry && pEntry->nPageType == PAGE_TYPE_LINK)
            SelectStripItem(m_nCurrentPage);
        else
            SelectPage(nSelection);
        return true;
    }
    return false;
}

// The view tries the message first, then the pooled pages until one consumes it. A disconnect that
// nobody consumed clears the entries and is still passed on, so others receive it as well.
int View::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (HandleOwnMessage(pSender, nMessageId, payload))
        return MESSAGE_CONSUMED;
    for (auto& [nType, pool] : m_mapPool)
        for (const std::unique_ptr<ILobbyGameSelectorSubPage>& upPage : pool.vecPages)
            if (upPage && upPage->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
                return MESSAGE_CONSUMED;
    if (nMessageId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED && m_pStage) {
        CKtvStageLock lock(m_pStage);
        // Goes before the clearing: DetachPageAt looks the entry up to hide its page and would
        // find nothing in an empty list.
        AttachAdapter(false);
        // The pooled pages stay; the entries are built again from the service's categories at the next showing.
        m_vecEntries.clear();
        m_nLinkEntries = 0;
    }
    return MESSAGE_PASSED_ON;
}

// ---- orientation -------------------------------------------------------------------------------------------------

void View::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    // Set before anything else and also for a hidden view; OnOrientationChanged resets it on every
    // path, so the two calls belong together.
    m_bOrientationChanging = true;
    for (auto& [nType, pool] : m_mapPool)
        for (const std::unique_ptr<ILobbyGameSelectorSubPage>& upPage : pool.vecPages)
            if (upPage)
                upPage->OnBeforeOrientationChanged(eOrientation);
    if (!m_bVisible || !m_pCurrentSet)
        return;
    CKtvStageLock lock(m_pStage);
    ShowRoot(false);
    // Strip and switch of the old tree let go of the shared provider and adapter, which the new
    // stage's controls take over.
    if (m_pCurrentSet->spPagerStrip)
        m_pCurrentSet->spPagerStrip->SetDataProvider(nullptr);
    AttachAdapter(false);
}

void View::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // Without a stage the change just ends: the view keeps its old stage and the pages are not
    // told.
    if (!pStage) {
        m_bOrientationChanging = false;
        return;
    }
    // Taken over even while hidden, so the next Show(true) builds or finds the objects of the new
    // stage.
    m_pStage = pStage;
    if (m_bVisible) {
        CKtvStageLock lock(pStage);
        AssignObjects(pStage, eOrientation);
        if (m_spPagerProvider && m_pCurrentSet && m_pCurrentSet->spPagerStrip) {
            m_spPagerProvider->NotifyOrientationChanged(eOrientation);
            m_pCurrentSet->spPagerStrip->SetDataProvider(m_spPagerProvider);
            m_pCurrentSet->spPagerStrip->SetVisible(m_spPagerProvider->GetCount() >= 2);
        }
        AttachAdapter(true);
        // The page is remembered and selected anew in the new switch. On page 2, m_nCurrentPage
        // goes to -1, SelectPage(2) asks for the page and the switch's completion message sets 2
        // again. Without a current page nothing is selected.
        const int nPage = m_nCurrentPage;
        m_nCurrentPage = -1;
        if (nPage >= 0)
            SelectPage(nPage);
        ShowRoot(true);
    }
    // The pages follow after the view's own objects for the new stage are in place, and hidden
    // pages are told too.
    for (auto& [nType, pool] : m_mapPool)
        for (const std::unique_ptr<ILobbyGameSelectorSubPage>& upPage : pool.vecPages)
            if (upPage)
                upPage->OnOrientationChanged(eOrientation, pStage);
    // Reset last, so that detaching during the whole change, the pages' own part included, hides
    // no page.
    m_bOrientationChanging = false;
}
