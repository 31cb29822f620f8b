// The page frame's sub-pages: the available list from "supportedPages", the pool of instances per page type that
// the page switch draws from, the strip's tabs, the banners carousel rule and the last visited page.

#include <algorithm>

#include "client/lobby/gamesSelector/CLobbyGamesSelectorDynamicSubPagesContainerPageBase.h"
#include "client/lobby/gamesSelector/ILobbyGameSelectorSubPage.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CLobbyGamesSelectorDynamicSubPagesContainerPageBase;

// Fits the records to the pages under the base's mutex: five records for three pages are cut to
// three, one record for three pages gets two blank ones. Records that stay are not replaced.
void Page::CPagerDataProvider::SyncItems()
{
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    std::vector<std::shared_ptr<CKtvVariant>>& vecItems = ItemsLocked();
    const size_t nCount = m_pPage->m_vecAvailablePages.size();
    if (vecItems.size() > nCount)
        vecItems.resize(nCount);
    while (vecItems.size() < nCount)
        vecItems.push_back(std::make_shared<CKtvVariant>());
}

int Page::CPagerDataProvider::GetCount()
{
    SyncItems();
    return static_cast<int>(m_pPage->m_vecAvailablePages.size());
}

void Page::CPagerDataProvider::NotifyObserversOnChanged()
{
    // Done before the base notifies, so that observers find as many records as there are pages.
    SyncItems();
    CKtvGenericPagerStripDataProvider::NotifyObserversOnChanged();
}

bool Page::CPagerDataProvider::GetTextForPosition(int nPosition, TKtvString<char>& strOut)
{
    const __SSubPageData__* pData = m_pPage->PageAt(nPosition);
    if (!pData)
        return false;
    // A fixed title wins over a dynamic one; without a localizer its language id itself is shown.
    if (!pData->strTitleLangId.empty()) {
        strOut = m_pPage->m_pLocalizer ? m_pPage->m_pLocalizer->GetText(pData->strTitleLangId, false)
                                       : pData->strTitleLangId;
        return true;
    }
    strOut.clear();
    // Whatever the page answers, the tab shows the text it filled: a recycled tab never keeps an earlier title.
    m_pPage->GetSubPageTitle(*pData, strOut);
    return true;
}

// An existing page gives true even with an empty icon id, whereas the full image's method gives
// false when none is configured.
bool Page::CPagerDataProvider::GetTextureIdForPosition(int nPosition, TKtvString<char>& strOut)
{
    const __SSubPageData__* pData = m_pPage->PageAt(nPosition);
    if (!pData)
        return false;
    strOut = pData->strIconId;
    return true;
}

bool Page::CPagerDataProvider::GetHighlightColorForPosition(int nPosition, libzarn::SColor& colorOut)
{
    const __SSubPageData__* pData = m_pPage->PageAt(nPosition);
    if (!pData)
        return false;
    colorOut = libzarn::SColor(pData->uHighlightColor);
    return true;
}

bool Page::CPagerDataProvider::GetFullImageTextureIdForPosition(int nPosition, TKtvString<char>& strOut)
{
    const __SSubPageData__* pData = m_pPage->PageAt(nPosition);
    if (!pData || pData->strFullImageId.empty())
        return false;
    strOut = pData->strFullImageId;
    return true;
}

int Page::CPageSwitchAdapter::GetPagesCount()
{
    return static_cast<int>(m_pPage->m_vecAvailablePages.size());
}

std::shared_ptr<libzarn::IDisplayObject> Page::CPageSwitchAdapter::GetPageContainerInstance(int nIndex)
{
    return m_pPage->PageInstanceAt(nIndex);
}

void Page::CPageSwitchAdapter::DetachPage(int nIndex, const std::shared_ptr<libzarn::IDisplayObject>&)
{
    m_pPage->DetachPageAt(nIndex);
}

// Null for an index outside the list, -1 included, so callers may pass a current index that is not
// set yet. The pointer refers into the vector and must not be kept across a change of the list.
const Page::__SSubPageData__* Page::PageAt(int nIndex) const
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecAvailablePages.size())
        return nullptr;
    return &m_vecAvailablePages[static_cast<size_t>(nIndex)];
}

// An entry without a filter passes that step. The type must lie between 1 and the supported count,
// 3 unless a subclass says otherwise: 0 and 4 are refused. It is compared as 64 bits, so an
// oversized number is refused before PageFromEntry reads it as an int.
bool Page::PassesPageChecks(const CKtvVariant* pEntry) const
{
    if (!dbread::IsMap(pEntry))
        return false;
    if (const CKtvVariant* pFilter = dbread::Find(*pEntry, "availabilityFilter");
        pFilter && !ktvpokerlib::CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(*pFilter, true))
        return false;
    const CKtvVariant* pType = dbread::Find(*pEntry, "pageType");
    if (!dbread::IsNumber(pType))
        return false;
    const int64_t nType = dbread::Int64(pType);
    return nType > 0 && nType <= GetSupportedPageTypesCount();
}

Page::__SSubPageData__ Page::PageFromEntry(const CKtvVariant& entry, int nConfigIndex)
{
    __SSubPageData__ page;
    page.nConfigIndex = nConfigIndex;
    page.nPageType = dbread::Int(dbread::Find(entry, "pageType"), -1);
    page.strTitleLangId = dbread::String(dbread::Find(entry, "menuTitleLangId"));
    page.strDynamicTitleLangId = dbread::String(dbread::Find(entry, "menuDynamicTitleLangId"));
    page.strIconId = dbread::String(dbread::Find(entry, "menuIconId"));
    page.strFullImageId = dbread::String(dbread::Find(entry, "menuIconFullImageId"));
    page.uHighlightColor = dbread::UInt(dbread::Find(entry, "menuHighlightColor"), DEFAULT_HIGHLIGHT_COLOR);
    if (const CKtvVariant* pCreation = dbread::Find(entry, "pageCreationData"))
        page.varCreationData = CKtvVariant().CopyFrom(*pCreation);
    if (const CKtvVariant* pShow = dbread::Find(entry, "pageShowData"))
        page.varShowData = CKtvVariant().CopyFrom(*pShow);
    page.strSettingsValue = dbread::String(dbread::Find(entry, "settingsStoreValue"));
    return page;
}

// A filled list is left alone, so a new evaluation needs ResetAvailablePages first. Page indexes
// count accepted entries only: with entries 0, 1, 2 and entry 1 refused, entry 2 becomes page 1
// and keeps 2 as its nConfigIndex.
void Page::SetupAvailablePages()
{
    if (!m_vecAvailablePages.empty())
        return;
    for (size_t n = 0; n < m_vecSupportedPages.size(); ++n) {
        const CKtvVariant* pEntry = m_vecSupportedPages[n].get();
        if (PassesPageChecks(pEntry))
            m_vecAvailablePages.push_back(PageFromEntry(*pEntry, static_cast<int>(n)));
    }
}

// Page indexes lose their meaning with the list, so each instance is unbound and marked detached
// but kept, and FindReusableSlot can give it to another page of its type. External parameters not
// yet handed over go with the list.
void Page::ResetAvailablePages()
{
    m_vecAvailablePages.clear();
    for (auto& [nType, pool] : m_mapPools) {
        std::fill(pool.vecPageIndexes.begin(), pool.vecPageIndexes.end(), -1);
        std::fill(pool.vecDetached.begin(), pool.vecDetached.end(), true);
    }
}

// The page indexes stay, so an instance can go back to its own page when that page is asked for
// again.
void Page::HideSubPages()
{
    for (auto& [nType, pool] : m_mapPools) {
        for (size_t n = 0; n < pool.vecInstances.size(); ++n) {
            pool.vecInstances[n]->Show(false);
            pool.vecDetached[n] = true;
        }
    }
}

void Page::SetExternalParams(int nIndex, const CKtvVariant& params)
{
    if (nIndex >= 0 && static_cast<size_t>(nIndex) < m_vecAvailablePages.size())
        m_vecAvailablePages[static_cast<size_t>(nIndex)].varExternalParams = CKtvVariant().CopyFrom(params);
}

ILobbyGameSelectorSubPage* Page::GetSubPageInstanceByIndex(int nIndex)
{
    const __SSubPageData__* pData = PageAt(nIndex);
    if (!pData)
        return nullptr;
    auto it = m_mapPools.find(pData->nPageType);
    if (it == m_mapPools.end())
        return nullptr;
    for (size_t n = 0; n < it->second.vecInstances.size(); ++n) {
        if (it->second.vecPageIndexes[n] == nIndex)
            return it->second.vecInstances[n].get();
    }
    return nullptr;
}

// The default leaves the text untouched, so a page without a fixed title gets an empty tab text
// unless a subclass fills it.
bool Page::GetSubPageTitle(const __SSubPageData__&, TKtvString<char>&)
{
    return false;
}

// Gives the slot to use, or the slot count when a new instance is needed. The page's own instance
// comes first, attached or not, then a detached one that does not serve the current page. While no
// page is current, unbound slots are preferred: with detached slots bound to 0 and -1, a request
// for page 2 takes the second; with 0 and 1, the last loop takes the first.
size_t Page::FindReusableSlot(const __SSubPagesDynamicData__& pool, int nIndex) const
{
    const size_t nCount = pool.vecInstances.size();
    for (size_t n = 0; n < nCount; ++n) {
        if (pool.vecPageIndexes[n] == nIndex)
            return n;
    }
    // Only an instance whose page was detached moves: a neighbour still attached during a swipe keeps its own.
    for (size_t n = 0; n < nCount; ++n) {
        const bool bFree = m_nCurrentPageIndex >= 0 ? pool.vecPageIndexes[n] != m_nCurrentPageIndex
                                                    : pool.vecPageIndexes[n] == -1;
        if (pool.vecDetached[n] && bFree)
            return n;
    }
    for (size_t n = 0; n < nCount; ++n) {
        if (pool.vecDetached[n] && pool.vecPageIndexes[n] != m_nCurrentPageIndex)
            return n;
    }
    return nCount;
}

// Turns the sub-page's raw root into a shared pointer kept per slot, converting again only when
// the raw pointer changed. shared_from_this needs an object already owned by a shared_ptr; a root
// that is no CDisplayObject gives null.
std::shared_ptr<libzarn::IDisplayObject> Page::RootOf(ILobbyGameSelectorSubPage* pInstance,
                                                      std::shared_ptr<libzarn::IDisplayObject>& spKept)
{
    libzarn::IDisplayObject* pRoot = pInstance->GetPageContainerDispObject();
    if (spKept.get() != pRoot) {
        auto* pObject = dynamic_cast<libzarn::CDisplayObject*>(pRoot);
        spKept = pObject ? std::shared_ptr<libzarn::IDisplayObject>(pObject->shared_from_this()) : nullptr;
    }
    return spKept;
}

std::shared_ptr<libzarn::IDisplayObject> Page::PageInstanceAt(int nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecAvailablePages.size())
        return nullptr;
    __SSubPageData__& page = m_vecAvailablePages[static_cast<size_t>(nIndex)];
    // Adds an empty pool at the first page of a type; the slot then equals the size, 0, and an
    // instance is made.
    __SSubPagesDynamicData__& pool = m_mapPools[page.nPageType];
    size_t nSlot = FindReusableSlot(pool, nIndex);
    if (nSlot == pool.vecInstances.size()) {
        std::unique_ptr<ILobbyGameSelectorSubPage> upInstance(CreateNewSubPageInstance(page));
        if (!upInstance)
            return nullptr;
        // The four vectors share one index, so they grow together, and only after the creation
        // succeeded; a null instance leaves them as they were.
        pool.vecInstances.push_back(std::move(upInstance));
        pool.vecPageIndexes.push_back(nIndex);
        pool.vecDetached.push_back(false);
        pool.vecRoots.emplace_back();
    }
    ILobbyGameSelectorSubPage* pInstance = pool.vecInstances[nSlot].get();
    pool.vecPageIndexes[nSlot] = nIndex;
    pool.vecDetached[nSlot] = false;
    // Comes before Show, so the sub-page has its parameters when it becomes visible.
    HandOverShowParams(pInstance, page);
    pInstance->Show(true);
    ApplyCarouselRule(pInstance);
    return RootOf(pInstance, pool.vecRoots[nSlot]);
}

// Works on a copy, so the configured show data stays unchanged for the next showing. Show data {a:
// 1} with external {gameId: 31} gives {a: 1, externalParams: {gameId: 31}}; show data that is no
// map gives way to the external part.
void Page::HandOverShowParams(ILobbyGameSelectorSubPage* pInstance, __SSubPageData__& page)
{
    CKtvVariant params = CKtvVariant().CopyFrom(page.varShowData);
    if (page.varExternalParams.GetType() != CKtvVariant::Type::NONE) {
        if (params.GetType() != CKtvVariant::Type::MAP)
            params = CKtvVariant();
        params.AddToMap(KEY_EXTERNAL_PARAMS, page.varExternalParams);
        page.varExternalParams = CKtvVariant();
    }
    pInstance->SetShowParams(params);
}

void Page::DeliverExternalParamsToAttached(int nIndex)
{
    __SSubPageData__* pPage = nIndex >= 0 && static_cast<size_t>(nIndex) < m_vecAvailablePages.size()
                                  ? &m_vecAvailablePages[static_cast<size_t>(nIndex)]
                                  : nullptr;
    // In these cases the parameters stay with the page until PageInstanceAt hands them over.
    if (!pPage || pPage->varExternalParams.GetType() == CKtvVariant::Type::NONE || !m_pCurrentSet ||
        !m_pCurrentSet->spPageSwitch || m_pCurrentSet->spPageSwitch->GetSelectedPageIndex() != nIndex)
        return;
    // The page switch asks for no instance of a page it already shows: its instance gets the parameters here.
    if (ILobbyGameSelectorSubPage* pInstance = GetSubPageInstanceByIndex(nIndex))
        HandOverShowParams(pInstance, *pPage);
}

void Page::ApplyCarouselRule(ILobbyGameSelectorSubPage* pInstance)
{
    if (!m_pCarousel || !m_pCarousel->HasValidContainer())
        return;
    ILobbyGameSelectorSubPage* pPrevious = GetSubPageInstanceByIndex(m_nCurrentPageIndex);
    const bool bNewOffers = pInstance->IsBannersCarouselAvailable();
    // No previous instance, as at the first showing: the carousel is told to hide, except when it
    // is hidden already and the new page offers it; then it is not touched.
    if (!pPrevious) {
        if (!(bNewOffers && !m_pCarousel->GetVisible()))
            m_pCarousel->Show(false);
        return;
    }
    if (pPrevious == pInstance)
        return;
    // When both pages offer it, the sub-pages give up theirs and the frame's carousel is shown.
    // When only the page being left does, that page shows it and the frame's is hidden. When only
    // the new one does, nothing changes here.
    if (pPrevious->IsBannersCarouselAvailable() && bNewOffers) {
        pPrevious->ShowBannersCarousel(false);
        pInstance->ShowBannersCarousel(false);
        m_pCarousel->Show(true);
    } else if (pPrevious->IsBannersCarouselAvailable()) {
        pPrevious->ShowBannersCarousel(true);
        m_pCarousel->Show(false);
    }
}

void Page::DetachPageAt(int nIndex)
{
    // During an orientation change detaching is ignored, so the instances stay shown and bound.
    if (m_bOrientationChange)
        return;
    const __SSubPageData__* pData = PageAt(nIndex);
    if (!pData)
        return;
    auto it = m_mapPools.find(pData->nPageType);
    if (it == m_mapPools.end())
        return;
    __SSubPagesDynamicData__& pool = it->second;
    for (size_t n = 0; n < pool.vecInstances.size(); ++n) {
        if (pool.vecPageIndexes[n] != nIndex)
            continue;
        pool.vecInstances[n]->Show(false);
        // The page index is kept, so coming back to the page finds the same instance unless
        // another page took it meanwhile.
        pool.vecDetached[n] = true;
        return;
    }
}

// Stores the page's configured value, not its index, because indexes shift when an entry becomes
// unavailable. A page without a value leaves the earlier one stored.
void Page::StoreLastVisitedPageIndexInSettings(int nIndex)
{
    const __SSubPageData__* pData = PageAt(nIndex);
    if (!m_pUserSettings || m_strSettingsKey.empty() || !pData || pData->strSettingsValue.empty())
        return;
    m_pUserSettings->SetValue(m_strSettingsKey, CKtvVariant(pData->strSettingsValue));
}

int Page::GetLastVisitedPageIndexFromSettings()
{
    if (!m_pUserSettings || m_strSettingsKey.empty())
        return -1;
    // The startup target counts once, at the first call that has settings and a key; the flag
    // falls even when no target is given. A target naming an available page is written to the
    // settings and read back below like any stored value, so it replaces the last visit. An
    // unknown one leaves the stored page in force.
    if (m_bFirstShow) {
        m_bFirstShow = false;
        ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp();
        const CKtvVariant* pTarget = pApp ? dbread::Find(pApp->m_varAppStartupParameters, STARTUP_PARAM_TARGET_SUB_PAGE)
                                          : nullptr;
        if (pTarget && pTarget->GetType() == CKtvVariant::Type::STRING) {
            const TKtvString<char>& strTarget = pTarget->AsString();
            const bool bKnown = std::any_of(m_vecAvailablePages.begin(), m_vecAvailablePages.end(),
                                            [&](const __SSubPageData__& page) {
                                                return !page.strSettingsValue.empty() &&
                                                       page.strSettingsValue == strTarget;
                                            });
            if (bKnown)
                m_pUserSettings->SetValue(m_strSettingsKey, CKtvVariant(strTarget));
        }
    }
    CKtvVariant* pStored = nullptr;
    if (!m_pUserSettings->GetValueRaw(m_strSettingsKey, pStored) || !pStored ||
        pStored->GetType() != CKtvVariant::Type::STRING)
        return -1;
    const TKtvString<char> strStored = pStored->AsString();
    for (size_t n = 0; n < m_vecAvailablePages.size(); ++n) {
        // The first page wins when two share a value; a stored page that is not available now ends
        // in -1.
        if (!m_vecAvailablePages[n].strSettingsValue.empty() && m_vecAvailablePages[n].strSettingsValue == strStored)
            return static_cast<int>(n);
    }
    return -1;
}
