// The profile's pager page: creation, the layout per stage, the sub-page entries and the sub-pages the page switch
// asks for, showing and hiding, the framework messages and orientation changes.

#include "client/lobby/playerProfile/history/CLobbyPlayerProfileHistoryView.h"

#include "client/lobby/history/CLobbyHistoryViewPageBase.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CPagerStrip.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

using ktvpokerlib::CKtvStageLock;
namespace dbread = ktvpokerlib::dbread;
using View = CLobbyPlayerProfileHistoryView;

// ---- pager provider and page-switch adapter ------------------------------------------------------------------

void View::CPagerDataProvider::SyncItems()
{
    // The lock covers both reading the length and changing the list. The items are empty
    // placeholders that only carry the count, since titles, icons and colours come from the
    // sub-page entries: with three entries, five items are cut to three and one item is joined by
    // two more.
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    std::vector<std::shared_ptr<CKtvVariant>>& vecItems = ItemsLocked();
    const size_t nCount = m_pView ? m_pView->m_vecSubPages.size() : 0;
    if (vecItems.size() > nCount)
        vecItems.resize(nCount);
    while (vecItems.size() < nCount)
        vecItems.push_back(std::make_shared<CKtvVariant>());
}

int View::CPagerDataProvider::GetCount()
{
    // Syncing before answering keeps the item list as long as the count returned here.
    SyncItems();
    return m_pView ? static_cast<int>(m_pView->m_vecSubPages.size()) : 0;
}

void View::CPagerDataProvider::NotifyObserversOnChanged()
{
    // The list must have its new length before the observers hear of the change, or they would
    // still find the old number of items.
    SyncItems();
    CKtvGenericPagerStripDataProvider::NotifyObserversOnChanged();
}

bool View::CPagerDataProvider::GetTextForPosition(int nPosition, TKtvString<char>& strOut)
{
    const __SSubPageData__* pData = m_pView ? m_pView->DataAt(nPosition) : nullptr;
    if (!pData)
        return false;
    // A fixed title wins over the dynamic one. Without a localizer the language id itself is
    // shown.
    if (!pData->strTitleLangId.empty()) {
        strOut = m_pView->m_pLocalizer ? m_pView->m_pLocalizer->GetText(pData->strTitleLangId, false)
                                       : pData->strTitleLangId;
        return true;
    }
    // GetSubPageTitle can fail and leave the output as it was, so it is emptied first. The result
    // is still true, because the position exists even when it has no title.
    strOut.clear();
    m_pView->GetSubPageTitle(*pData, strOut);
    return true;
}

bool View::CPagerDataProvider::GetTextureIdForPosition(int nPosition, TKtvString<char>& strOut)
{
    const __SSubPageData__* pData = m_pView ? m_pView->DataAt(nPosition) : nullptr;
    if (!pData)
        return false;
    // An entry without an icon still returns true, with an empty id; false is kept for positions
    // outside the list.
    strOut = pData->strIconId;
    return true;
}

bool View::CPagerDataProvider::GetHighlightColorForPosition(int nPosition, libzarn::SColor& colorOut)
{
    const __SSubPageData__* pData = m_pView ? m_pView->DataAt(nPosition) : nullptr;
    if (!pData)
        return false;
    colorOut = libzarn::SColor(pData->uHighlightColor);
    return true;
}

int View::CPageSwitchAdapter::GetPagesCount()
{
    // The strip counts the same vector, so an index means the same page in the strip and in the
    // switch.
    return m_pView ? static_cast<int>(m_pView->m_vecSubPages.size()) : 0;
}

std::shared_ptr<libzarn::IDisplayObject> View::CPageSwitchAdapter::GetPageContainerInstance(int nIndex)
{
    return m_pView ? m_pView->PageInstanceAt(nIndex) : nullptr;
}

void View::CPageSwitchAdapter::DetachPage(int nIndex, const std::shared_ptr<libzarn::IDisplayObject>&)
{
    // Detaching hides the sub-page but does not destroy it; the instance stays in m_mapSubPages
    // for the next request.
    if (m_pView)
        m_pView->DetachPageAt(nIndex);
}

// ---- life --------------------------------------------------------------------------------------------------------

View::CLobbyPlayerProfileHistoryView()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

View::~CLobbyPlayerProfileHistoryView()
{
    // The strip and the switch may outlive the view in the stage's tree: they let go of what points back here.
    for (auto& [pStage, upSet] : m_mapSets) {
        // Each stage has its own layout set, so each one is locked in turn while its strip and
        // switch are released.
        CKtvStageLock lock(pStage);
        if (upSet->spPagerStrip)
            upSet->spPagerStrip->SetDataProvider(nullptr);
        if (upSet->spPageSwitch)
            upSet->spPageSwitch->SetPageSwitchAdapter(nullptr);
    }
    // Sub-pages go first, while the sets still hold the views they were created in. m_pCurrentSet
    // points into m_mapSets and is cleared before the map frees its target.
    m_mapSubPages.clear();
    m_mapRoots.clear();
    m_pCurrentSet = nullptr;
    m_mapSets.clear();
}

void View::SetCreationParams(const CKtvVariant& params)
{
    m_varCreationParams = CKtvVariant().CopyFrom(params);
}

void View::SetShowParams(const CKtvVariant& params)
{
    m_varShowParams = CKtvVariant().CopyFrom(params);
}

bool View::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    // m_pStage is set only near the end of a successful creation, so it also marks the view as
    // created: a second call is refused, while a failed one can be repeated.
    if (!spContainer || !pDefinitions || m_pStage || !spContainer->GetStage())
        return false;
    // The id is kept because AssignObjects looks the container up again by it on each stage it
    // lays out.
    const char* pszId = spContainer->GetID();
    m_strContainerId = pszId ? pszId : "";
    if (m_strContainerId.empty())
        return false;
    const CKtvVariant* pSectionId = dbread::Find(m_varCreationParams, "pagesSetupDataSectionId");
    if (!pSectionId)
        return false;
    CKtvVariant section;
    // The section id must be present, but a section that is not found or has no page list does not
    // fail the creation; the view then simply has no sub-pages.
    if (pSectionId->GetType() == CKtvVariant::Type::STRING && pDefinitions->GetParameter(pSectionId->AsString(), section)) {
        if (const CKtvVariant* pPages = dbread::Find(section, "supportedPages"); dbread::IsVector(pPages))
            m_vecSupportedPages = pPages->AsVector();
    }
    m_strDefPrefix = dbread::String(dbread::Find(m_varCreationParams, "pageContainerDefPrefix"));
    // Only the presence of the suffix is checked here, whereas the prefix must also be non-empty,
    // as the layout names are built from it.
    const CKtvVariant* pSuffix = dbread::Find(m_varCreationParams, "pagerStripDataProviderSuffix");
    if (m_strDefPrefix.empty() || !pSuffix)
        return false;
    auto spProvider = std::make_shared<CPagerDataProvider>(this);
    if (!spProvider->Initialize(pDefinitions, dbread::String(pSuffix)))
        return false;
    // Nothing can fail from here on, so the provider, definitions and stage are either all stored
    // or all left as they were.
    m_spPagerProvider = spProvider;
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    m_spAdapter = std::make_shared<CPageSwitchAdapter>(this);
    return true;
}

libzarn::IDisplayObject* View::GetPageContainerDispObject()
{
    return m_pCurrentSet ? m_pCurrentSet->spView.get() : nullptr;
}

void View::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage || !m_pDefinitions)
        return;
    // A stage is laid out once. Coming back to it picks up the stored set again, whatever
    // orientation is passed.
    if (auto it = m_mapSets.find(pStage); it != m_mapSets.end()) {
        m_pCurrentSet = it->second.get();
        return;
    }
    // The returns below must not leave the set of another stage current; the methods that use the
    // set check it for null.
    m_pCurrentSet = nullptr;
    const bool bLandscape = eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    CKtvVariant definition;
    // A prefix "history" asks for "historyLandscape" or "historyPortrait". An absent, empty or
    // non-map definition leaves the stage without a set, and the next call tries again.
    if (!m_pDefinitions->GetParameter(m_strDefPrefix + (bLandscape ? "Landscape" : "Portrait"), definition) ||
        definition.GetType() != CKtvVariant::Type::MAP || definition.AsMap().empty())
        return;
    const std::shared_ptr<libzarn::IDisplayObject> spContainer =
        pStage->GetDisplayObjectPtr(std::string(m_strContainerId));
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    std::shared_ptr<libzarn::IDisplayObject> spView =
        spContainer && pCreator ? pCreator->CreateDisplayObjectFromDefWithChildren(definition) : nullptr;
    if (!spView)
        return;
    // The id of the first view made is used for the lookups on all stages, so the strip and switch
    // of each layout must carry names built from that same id.
    if (m_strViewId.empty() && spView->GetID())
        m_strViewId = spView->GetID();
    // The view enters the tree hidden; ShowView reveals it after the strip, the switch and the
    // page have been set up.
    spView->SetVisible(false);
    spContainer->AddChild(spView, true);
    auto upSet = std::make_unique<__SDisplayObjectsSet__>();
    upSet->spView = spView;
    // A missing object or one of another type gives null, so a layout may do without a strip or a
    // switch.
    upSet->spPagerStrip = std::dynamic_pointer_cast<libzarn::CPagerStrip>(
        pStage->GetDisplayObjectPtr(m_strViewId + "PagerStrip", spView.get()));
    upSet->spPageSwitch = std::dynamic_pointer_cast<libzarn::CPageSwitch>(
        pStage->GetDisplayObjectPtr(m_strViewId + "PageSwitch", spView.get()));
    // The pointer stays valid after the move below, which hands over ownership without relocating
    // the set.
    m_pCurrentSet = upSet.get();
    m_mapSets[pStage] = std::move(upSet);
}

void View::SetupAvailablePages()
{
    // The entries are built once and kept across hiding and showing. A disconnect empties them, so
    // the next showing builds them again.
    if (!m_vecSubPages.empty())
        return;
    for (size_t n = 0; n < m_vecSupportedPages.size(); ++n) {
        const CKtvVariant* pEntry = m_vecSupportedPages[n].get();
        const CKtvVariant* pKind = dbread::IsMap(pEntry) ? dbread::Find(*pEntry, "pageType") : nullptr;
        if (!dbread::IsNumber(pKind) || dbread::Int64(pKind) != PAGE_KIND_HISTORY)
            continue;
        __SSubPageData__ data;
        // This is the position in the configured list, not in m_vecSubPages: if entry 0 is of
        // another kind and entries 1 and 2 are history pages, they get 1 and 2 here but are
        // addressed as 0 and 1.
        data.nIndex = static_cast<int32_t>(n);
        data.strTitleLangId = dbread::String(dbread::Find(*pEntry, "menuTitleLangId"));
        data.strDynamicTitleLangId = dbread::String(dbread::Find(*pEntry, "menuDynamicTitleLangId"));
        data.strIconId = dbread::String(dbread::Find(*pEntry, "menuIconId"));
        if (const CKtvVariant* pColor = dbread::Find(*pEntry, "menuHighlightColor"); dbread::IsNumber(pColor))
            data.uHighlightColor = dbread::UInt(pColor);
        if (const CKtvVariant* pCreation = dbread::Find(*pEntry, "pageCreationData"))
            data.varCreationData = CKtvVariant().CopyFrom(*pCreation);
        if (const CKtvVariant* pShow = dbread::Find(*pEntry, "pageShowData"))
            data.varShowData = CKtvVariant().CopyFrom(*pShow);
        data.strSettingsValue = dbread::String(dbread::Find(*pEntry, "settingsStoreValue"));
        m_vecSubPages.push_back(std::move(data));
    }
}

const View::__SSubPageData__* View::DataAt(int nIndex) const
{
    // Indices arrive from messages and from m_nCurrentPage, which can be -1, so both ends are
    // checked here on behalf of the callers.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecSubPages.size())
        return nullptr;
    return &m_vecSubPages[static_cast<size_t>(nIndex)];
}

ILobbyGameSelectorSubPage* View::GetSubPage(int nIndex) const
{
    auto it = m_mapSubPages.find(nIndex);
    return it == m_mapSubPages.end() ? nullptr : it->second.get();
}

bool View::GetSubPageTitle(const __SSubPageData__& data, TKtvString<char>& strOut)
{
    if (data.nPageKind <= 0)
        return false;
    strOut = m_pLocalizer ? m_pLocalizer->GetText(data.strDynamicTitleLangId, false) : data.strDynamicTitleLangId;
    return true;
}

ILobbyGameSelectorSubPage* View::CreateNewSubPageInstance(const __SSubPageData__& data)
{
    if (data.nPageKind != PAGE_KIND_HISTORY || !m_pCurrentSet)
        return nullptr;
    // The sub-page is created inside the page switch, or directly in the view when the layout has
    // no switch.
    std::shared_ptr<libzarn::IDisplayObject> spContainer =
        m_pCurrentSet->spPageSwitch ? std::shared_ptr<libzarn::IDisplayObject>(m_pCurrentSet->spPageSwitch)
                                    : m_pCurrentSet->spView;
    auto upPage = std::make_unique<CLobbyHistoryViewPageBase>();
    upPage->SetCreationParams(data.varCreationData);
    // On failure the unique_ptr destroys the half-made page.
    if (!upPage->Create(spContainer, m_pDefinitions))
        return nullptr;
    // Ownership passes to the caller; PageInstanceAt takes it into a unique_ptr at once.
    return upPage.release();
}

std::shared_ptr<libzarn::IDisplayObject> View::PageInstanceAt(int nIndex)
{
    const __SSubPageData__* pData = DataAt(nIndex);
    if (!pData)
        return nullptr;
    auto it = m_mapSubPages.find(nIndex);
    // Sub-pages are made at the first request and reused afterwards. A failed creation is not
    // stored, so a later request tries again.
    if (it == m_mapSubPages.end()) {
        std::unique_ptr<ILobbyGameSelectorSubPage> upPage(CreateNewSubPageInstance(*pData));
        if (!upPage)
            return nullptr;
        it = m_mapSubPages.emplace(nIndex, std::move(upPage)).first;
    }
    ILobbyGameSelectorSubPage* pPage = it->second.get();
    // The parameters are set before Show so that they are in place when the sub-page is shown.
    pPage->SetShowParams(pData->varShowData);
    pPage->Show(true);
    // The sub-page returns a plain pointer, while the switch needs shared ownership. The cast
    // reaches the class that offers shared_from_this.
    auto* pRoot = dynamic_cast<libzarn::CDisplayObject*>(pPage->GetPageContainerDispObject());
    std::shared_ptr<libzarn::IDisplayObject>& spKept = m_mapRoots[nIndex];
    // A sub-page may have another root after an orientation change, so the kept pointer is
    // compared on each request and replaced only when it differs.
    if (spKept.get() != pRoot)
        spKept = pRoot ? std::shared_ptr<libzarn::IDisplayObject>(pRoot->shared_from_this()) : nullptr;
    return spKept;
}

void View::DetachPageAt(int nIndex)
{
    // While the orientation changes, the switch is taken off the adapter just to move to another
    // layout; a detach in that time must not hide a sub-page that is still in use.
    if (m_bOrientationChanging || !DataAt(nIndex))
        return;
    if (ILobbyGameSelectorSubPage* pPage = GetSubPage(nIndex))
        pPage->Show(false);
}

void View::HideSubPages()
{
    for (auto& [nIndex, upPage] : m_mapSubPages)
        upPage->Show(false);
}

// ---- showing -----------------------------------------------------------------------------------------------------

void View::AttachProvider(bool bAttach, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!m_pCurrentSet || !m_pCurrentSet->spPagerStrip)
        return;
    // When the provider returns false for the orientation call, its observers are notified
    // explicitly. That also syncs the item list before the strip receives the provider.
    if (bAttach && m_spPagerProvider && !m_spPagerProvider->NotifyOrientationChanged(eOrientation))
        m_spPagerProvider->NotifyObserversOnChanged();
    m_pCurrentSet->spPagerStrip->SetDataProvider(bAttach ? m_spPagerProvider : nullptr);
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

void View::ShowView(bool bShow)
{
    if (m_pCurrentSet && m_pCurrentSet->spView)
        m_pCurrentSet->spView->SetVisible(bShow);
}

void View::SelectPage(int nIndex)
{
    // A hidden view accepts a selection only while m_nCurrentPage is -1, the state Show sets up
    // for its own call before m_bVisible turns true.
    if (!DataAt(nIndex) || (!m_bVisible && m_nCurrentPage != -1) || !m_pCurrentSet)
        return;
    // The current page is not stored here; that happens when the switch reports the completed
    // change to HandleOwnMessage.
    if (m_pCurrentSet->spPageSwitch)
        m_pCurrentSet->spPageSwitch->SetSelectedPageIndex(nIndex);
    SelectStripItem(nIndex);
}

bool View::Show(bool bShow)
{
    // Repeating the present state does nothing and posts no message.
    if (!m_pStage || bShow == m_bVisible)
        return false;
    libzarn::IStage* pStage = m_pStage;
    {
        CKtvStageLock lock(pStage);
        if (bShow) {
            const auto eOrientation = libzarn::CDevice::GetInstance()->GetDeviceOrientation();
            AssignObjects(m_pStage, eOrientation);
            SetupAvailablePages();
            const int nPage = m_nCurrentPage;
            // Without this, SelectPage below would refuse the page, as the view does not count as
            // visible yet.
            m_nCurrentPage = -1;
            if (m_spPagerProvider && m_pCurrentSet && m_pCurrentSet->spPagerStrip) {
                AttachProvider(true, eOrientation);
                SelectStripItem(nPage);
            }
            if (m_pCurrentSet && m_pCurrentSet->spPagerStrip)
                m_pCurrentSet->spPagerStrip->SetVisible(true);
            // The adapter must be in place before the selection, since the switch obtains its
            // pages through it.
            AttachAdapter(true);
            SelectPage(nPage);
        }
        // The view appears only after its content has been chosen, and on hiding it disappears
        // before the strip and switch are released.
        ShowView(bShow);
        m_bVisible = bShow;
        if (!bShow) {
            if (m_pCurrentSet && m_pCurrentSet->spPagerStrip) {
                m_pCurrentSet->spPagerStrip->SetDataProvider(nullptr);
                m_pCurrentSet->spPagerStrip->SetVisible(false);
            }
            AttachAdapter(false);
            // All sub-pages made so far are hidden, whether or not the switch detached them when
            // its adapter was removed.
            HideSubPages();
        }
    }
    // The message is posted after the stage lock has ended and m_bVisible has its new value.
    pStage->PostFrameworkMessage(bShow ? GM_KTVPOKER_PROFILE_HISTORY_VIEW_SHOWN : GM_KTVPOKER_PROFILE_HISTORY_VIEW_HIDDEN,
                                 CKtvVariant());
    return true;
}

// ---- messages ----------------------------------------------------------------------------------------------------

bool View::HandleOwnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // A null sender is refused here, so the comparisons below cannot match a strip or switch that
    // the layout lacks.
    if (!m_bVisible || !m_pStage || !m_pCurrentSet || !pSender)
        return false;
    if (nMessageId == ZRM_PAGE_CHANGE_COMPLETED && pSender == m_pCurrentSet->spPageSwitch.get()) {
        CKtvStageLock lock(m_pStage);
        // The payload itself is the page index. The strip follows the switch here, so a page
        // change that did not start in the strip moves its selection too.
        m_nCurrentPage = dbread::Int(&payload);
        SelectStripItem(m_nCurrentPage);
        return true;
    }
    if (nMessageId == ZRM_ITEM_SELECTED_CLICKED && pSender == m_pCurrentSet->spPagerStrip.get()) {
        CKtvStageLock lock(m_pStage);
        // A payload without "selection" gives -1, which SelectPage ignores; the message still
        // counts as consumed.
        SelectPage(dbread::Int(dbread::Find(payload, "selection"), -1));
        return true;
    }
    return false;
}

int View::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (HandleOwnMessage(pSender, nMessageId, payload))
        return MESSAGE_CONSUMED;
    // The strip's titles depend on the language, so its provider reports a change. The message is
    // not consumed and goes on to the sub-pages.
    if (nMessageId == ZRM_LANGUAGE_CHANGED && !pSender && m_bVisible && m_pStage && m_pCurrentSet &&
        m_spPagerProvider)
        m_spPagerProvider->NotifyObserversOnChanged();
    // The first sub-page that consumes a message ends the handling, so the disconnect code below
    // runs only when none of them did.
    for (auto& [nIndex, upPage] : m_mapSubPages) {
        if (upPage->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
            return MESSAGE_CONSUMED;
    }
    if (nMessageId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        CKtvStageLock lock(m_pStage);
        // The adapter is released before the entries are cleared, because DetachPageAt looks the
        // index up in them and would ignore the call afterwards.
        AttachAdapter(false);
        // The sub-pages stay made; they are handed to the page switch again at the next showing.
        m_vecSubPages.clear();
        // The next showing starts with the first page, whatever was open before the disconnect.
        m_nCurrentPage = 0;
        if (m_spPagerProvider)
            m_spPagerProvider->NotifyObserversOnChanged();
    }
    return MESSAGE_PASSED_ON;
}

// ---- orientation -------------------------------------------------------------------------------------------------

void View::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    // DetachPageAt reads this flag, so it must be set before the adapter is released below. It
    // stays set until the end of OnOrientationChanged, even when the return below is taken.
    m_bOrientationChanging = true;
    // Hidden sub-pages, and those of a hidden view, are told as well.
    for (auto& [nIndex, upPage] : m_mapSubPages)
        upPage->OnBeforeOrientationChanged(eOrientation);
    if (!m_bVisible || !m_pCurrentSet)
        return;
    CKtvStageLock lock(m_pStage);
    // m_pCurrentSet still refers to the old layout here; OnOrientationChanged may replace it, so
    // the old view, strip and switch have to be released now.
    ShowView(false);
    if (m_pCurrentSet->spPagerStrip)
        m_pCurrentSet->spPagerStrip->SetDataProvider(nullptr);
    AttachAdapter(false);
}

void View::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // The stage may be null; Show then refuses to work until a later change brings one.
    m_pStage = pStage;
    if (m_bVisible && pStage) {
        CKtvStageLock lock(pStage);
        // This selects the set of the new stage, which the steps below then connect in the same
        // order as Show does.
        AssignObjects(pStage, eOrientation);
        if (m_spPagerProvider && m_pCurrentSet && m_pCurrentSet->spPagerStrip) {
            m_spPagerProvider->NotifyOrientationChanged(eOrientation);
            m_pCurrentSet->spPagerStrip->SetDataProvider(m_spPagerProvider);
        }
        AttachAdapter(true);
        const int nPage = m_nCurrentPage;
        // The page counts as not selected until the switch of the new layout reports it. A value
        // of -1 from an unfinished change is not selected again.
        m_nCurrentPage = -1;
        if (nPage >= 0)
            SelectPage(nPage);
        ShowView(true);
    }
    // The sub-pages follow after the view has its new layout, and they are told even when the view
    // is hidden.
    for (auto& [nIndex, upPage] : m_mapSubPages)
        upPage->OnOrientationChanged(eOrientation, pStage);
    // Cleared last, so that detach calls made while the sub-pages adapt are still ignored.
    m_bOrientationChanging = false;
}
