/*
 * Builds the history page inside a container on the stage and switches between its tab views.
 * Create checks and stores its inputs; the first Show, or an orientation change while visible,
 * goes through AssignObjects, which reuses or builds the display object set of the stage. Sets are
 * kept per stage, while a tab view exists once per page and is told about stage changes. Messages
 * arrive in OnMessage, which handles tab button clicks itself and offers the rest to the views.
 * m_pDisplayObjectsSet points at the current set and must be assigned before a view is shown.
 */
#include "client/lobby/history/CLobbyHistoryViewPageBase.h"

#include "client/lobby/history/CLobbyHistoryViewPageDownloadRequestsTabView.h"
#include "client/lobby/history/CLobbyHistoryViewPageHandHistoryTabView.h"
#include "client/lobby/history/ILobbyHistoryViewPageTabView.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"
#include "pokerlib/services/export/IKtvPokerHandHistoryExportService.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CLobbyHistoryViewPageBase;

namespace {

// The tabs whose buttons RegisterTabButtons looks up. A new tab needs an entry here as well as
// cases in GetTabIdentifierString and CreateTabView.
constexpr int TAB_IDENTIFIERS[] = {Page::eLobbyHistoryViewTabHandHistory, Page::eLobbyHistoryViewTabDownloadRequests};

} // namespace

Page::CLobbyHistoryViewPageBase()
{
    // A failed query leaves m_pExportService null, which Create treats like a disabled exporter.
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerHandHistoryExportService::IID,
                                                                &pService))
        m_pExportService = static_cast<ktvpokerlib::IKtvPokerHandHistoryExportService*>(pService);
}

// Defaulted here, where ILobbyHistoryViewPageTabView is a complete type, because destroying the
// unique_ptr map of tab views needs its destructor.
Page::~CLobbyHistoryViewPageBase() = default;

bool Page::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    // A non-null m_pStage doubles as the mark of a page already created.
    if (!spContainer || !pDefinitions || m_pStage || !spContainer->GetID() || !*spContainer->GetID())
        return false;
    const TKtvString<char> strPrefix =
        dbread::String(dbread::Find(m_varCreationParams, "pageContainerDefPrefix"), m_strPageContainerDefPrefix);
    if (strPrefix.empty() || !spContainer->GetStage())
        return false;
    m_strContainerId = spContainer->GetID();
    m_strPageContainerDefPrefix = strPrefix;
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    // Read once: an exporter that is enabled or disabled later does not add or remove the
    // downloads tab of this page.
    m_bDownloadsTabDisabled = !m_pExportService || !m_pExportService->IsExporterEnabled();
    return true;
}

libzarn::IDisplayObject* Page::GetPageContainerDispObject()
{
    return m_pDisplayObjectsSet ? m_pDisplayObjectsSet->m_pPageRoot : nullptr;
}

libzarn::IDisplayObject* Page::GetPagesContainerObj()
{
    return m_pDisplayObjectsSet ? m_pDisplayObjectsSet->m_pTabViewsContainer : nullptr;
}

std::shared_ptr<libzarn::IDisplayObject> Page::CreateTabRoot(const CKtvObject* pDefinitions,
                                                             const TKtvString<char>& strPrefix,
                                                             libzarn::IDevice::eDeviceOrientation eOrientation)
{
    const std::string strDef =
        std::string(strPrefix.c_str()) + (static_cast<int>(eOrientation) == 2 ? "Landscape" : "Portrait");
    CKtvVariant definition;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    libzarn::IDisplayObject* pContainer = GetPagesContainerObj();
    if (!pDefinitions || !pDefinitions->GetParameter(strDef.c_str(), definition) || !dbread::IsMap(&definition) ||
        definition.AsMap().empty() || !pContainer || !pCreator)
        return nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
    if (!spRoot)
        return nullptr;
    // Hidden before it joins the tree, so the root does not appear until its tab view shows it.
    spRoot->SetVisible(false);
    pContainer->AddChild(spRoot, true);
    return spRoot;
}

// The result is the middle part of a button's object id in RegisterTabButtons, so these strings
// must match the ids used in the definitions.
TKtvString<char> Page::GetTabIdentifierString(int eTab)
{
    switch (eTab) {
    case eLobbyHistoryViewTabHandHistory:
        return "HandHistory";
    case eLobbyHistoryViewTabDownloadRequests:
        return "DownloadRequests";
    default:
        return TKtvString<char>();
    }
}

// The caller owns the returned object; CreateTabObject puts it straight into a unique_ptr.
ILobbyHistoryViewPageTabView* Page::CreateTabView(int eTab)
{
    switch (eTab) {
    case eLobbyHistoryViewTabHandHistory:
        return new CLobbyHistoryViewPageHandHistoryTabView(this);
    case eLobbyHistoryViewTabDownloadRequests:
        return new CLobbyHistoryViewPageDownloadRequestsTabView(this);
    default:
        return nullptr;
    }
}

Page::__SDisplayObjectsSet__* Page::CreateDisplayObjectsSet()
{
    return new __SDisplayObjectsSet__();
}

ILobbyHistoryViewPageTabView* Page::GetTabView(int eTab) const
{
    const auto it = m_mapTabViews.find(eTab);
    return it == m_mapTabViews.end() ? nullptr : it->second.get();
}

// The orientation matters only for a stage without a set. For a known stage the stored set becomes
// current again, whatever the orientation passed in.
void Page::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    if (const auto it = m_mapDisplayObjectsSets.find(pStage); it != m_mapDisplayObjectsSets.end()) {
        m_pDisplayObjectsSet = it->second.get();
        return;
    }
    m_pDisplayObjectsSet = nullptr;
    BuildDisplayObjectsSet(pStage, eOrientation);
}

void Page::BuildDisplayObjectsSet(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    const std::string strDef = std::string(m_strPageContainerDefPrefix.c_str()) +
                               (static_cast<int>(eOrientation) == 2 ? "Landscape" : "Portrait");
    CKtvVariant definition;
    libzarn::CDisplayObjectsCreator* pCreator =
        libzarn::CBoss::GetInstance() ? libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator() : nullptr;
    if (!m_pDefinitions || !m_pDefinitions->GetParameter(strDef.c_str(), definition) ||
        definition.GetType() != CKtvVariant::Type::MAP || definition.AsMap().empty() || !pCreator)
        return;
    // A failure up to the creation of the root stores nothing in the map, so the next
    // AssignObjects for this stage tries again.
    std::shared_ptr<libzarn::IDisplayObject> spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    if (!spContainer)
        return;
    std::shared_ptr<libzarn::IDisplayObject> spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
    if (!spRoot)
        return;
    // The id of the first root built is kept as the prefix for child lookups. Later sets are
    // searched with the same prefix, so the landscape and portrait definitions have to share their
    // child ids.
    if (m_strTabRootId.empty() && spRoot->GetID())
        m_strTabRootId = spRoot->GetID();
    spRoot->SetVisible(false);
    spContainer->AddChild(spRoot, true);
    std::unique_ptr<__SDisplayObjectsSet__> upSet(CreateDisplayObjectsSet());
    upSet->m_pPageRoot = spRoot.get();
    // The raw pointer stays valid after the move below, since moving a unique_ptr does not move
    // the object it owns.
    m_pDisplayObjectsSet = upSet.get();
    m_mapDisplayObjectsSets[pStage] = std::move(upSet);
    const std::string strRootId = m_strTabRootId.c_str();
    std::shared_ptr<libzarn::IDisplayObject> spTabs =
        pStage->GetDisplayObjectPtr((strRootId + "TabViewContainer").c_str(), spRoot.get());
    // The set is already stored at this point, so without a tab container the page keeps an empty
    // root for this stage and does not build it again.
    if (!spTabs)
        return;
    // Must precede CreateTabObject: showing the active view calls back into CreateTabRoot, which
    // adds the tab's root to this container.
    m_pDisplayObjectsSet->m_pTabViewsContainer = spTabs.get();
    CreateTabObject(eLobbyHistoryViewTabHandHistory, spTabs);
    // The button strip is pointless with a single tab, so it is hidden when downloads are
    // disabled. A definition without the strip gets no downloads view either.
    if (libzarn::IDisplayObject* pHeader =
            pStage->GetDisplayObject((strRootId + "TabButtonsHeader").c_str(), spRoot.get())) {
        pHeader->SetVisible(!m_bDownloadsTabDisabled);
        if (!m_bDownloadsTabDisabled)
            CreateTabObject(eLobbyHistoryViewTabDownloadRequests, spTabs);
    }
    // Every set has buttons of its own: a set built for another stage registers them too, views exist or not.
    RegisterTabButtons();
}

void Page::CreateTabObject(int eTab, const std::shared_ptr<libzarn::IDisplayObject>& spContainer)
{
    // Views are shared by the sets of different stages, so building a second set leaves an
    // existing view alone.
    if (m_mapTabViews.count(eTab))
        return;
    std::unique_ptr<ILobbyHistoryViewPageTabView> upView(CreateTabView(eTab));
    if (!upView)
        return;
    // The parameters go in before Create, because the downloads view reads its definition prefixes
    // from them there.
    upView->SetCreationParams(m_varCreationParams);
    upView->Create(spContainer, m_pDefinitions);
    ILobbyHistoryViewPageTabView* pView = upView.get();
    m_mapTabViews[eTab] = std::move(upView);
    // The active tab is shown at once, so it builds its objects while the page is still being
    // assembled.
    if (eTab == m_eActiveTab) {
        pView->SetShowParams(m_varShowParams);
        pView->Show(true);
    }
}

void Page::RegisterTabButtons()
{
    if (!m_pDisplayObjectsSet || !m_pDisplayObjectsSet->m_pPageRoot || !m_pStage)
        return;
    libzarn::IStage* pStage = m_pDisplayObjectsSet->m_pPageRoot->GetStage();
    if (!pStage)
        return;
    for (const int eTab : TAB_IDENTIFIERS) {
        // A tab without a view, such as disabled downloads, gets no button entry and so cannot be
        // clicked.
        if (!m_mapTabViews.count(eTab))
            continue;
        // With a root id of "Page", the hand history button is looked up as
        // "PageHandHistoryTabButton".
        const std::string strId = std::string(m_strTabRootId.c_str()) + GetTabIdentifierString(eTab).c_str() + "TabButton";
        auto* pButton = dynamic_cast<ktvpokerlib::CCheckBox2Frame*>(
            pStage->GetDisplayObject(strId.c_str(), m_pDisplayObjectsSet->m_pPageRoot));
        if (!pButton)
            continue;
        m_pDisplayObjectsSet->m_mapTabButtons[eTab] = pButton;
        pButton->SetSelectedState(eTab == m_eActiveTab);
    }
}

// Hides the other views and shows the chosen one, then brings the buttons of the current set in
// line. Buttons of other stages' sets are not touched here.
void Page::SetActiveTab(int eTab)
{
    m_eActiveTab = eTab;
    for (auto& [eView, upView] : m_mapTabViews) {
        upView->SetShowParams(m_varShowParams);
        upView->Show(eView == eTab);
    }
    if (m_pDisplayObjectsSet)
        for (auto& [eButton, pButton] : m_pDisplayObjectsSet->m_mapTabButtons)
            pButton->SetSelectedState(eButton == eTab);
}

bool Page::Show(bool bShow)
{
    // Returns false when nothing changes or before a successful Create.
    if (bShow == m_bVisible || !m_pStage)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (bShow) {
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        // Without a device object the page falls back to orientation 2, the landscape definition.
        AssignObjects(m_pStage, pDevice ? pDevice->GetDeviceOrientation() : static_cast<libzarn::IDevice::eDeviceOrientation>(2));
    }
    // On the first showing CreateTabObject has already shown this view; the downloads view ignores
    // a repeated Show with the same value.
    if (ILobbyHistoryViewPageTabView* pActive = GetTabView(m_eActiveTab)) {
        pActive->SetShowParams(m_varShowParams);
        pActive->Show(bShow);
    }
    if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->m_pPageRoot)
        m_pDisplayObjectsSet->m_pPageRoot->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

int Page::OnMessage(libzarn::IDisplayObject* pTarget, int nMessageId, const CKtvVariant& payload)
{
    if (!m_bVisible || !m_pDisplayObjectsSet) {
        // A disconnection and a settings change reach hidden tabs too: they keep state for the next showing.
        if (nMessageId == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED ||
            nMessageId == ktvpokerlib::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED)
            for (auto& [eTab, upView] : m_mapTabViews)
                upView->OnMessage(pTarget, nMessageId, payload);
        return -1;
    }
    if (nMessageId == libzarn::ZRM_LCLICK_END && pTarget)
        for (const auto& [eTab, pButton] : m_pDisplayObjectsSet->m_mapTabButtons)
            if (pButton == pTarget) {
                ktvpokerlib::CKtvStageLock lock(m_pStage);
                SetActiveTab(eTab);
                // Returning at once also ends the loop over the buttons, with 0 meaning the click
                // was consumed.
                return 0;
            }
    // The first view that answers something other than -1 ends the search. The map is unordered,
    // so no view can count on being asked first.
    for (auto& [eTab, upView] : m_mapTabViews) {
        const int nResult = upView->OnMessage(pTarget, nMessageId, payload);
        if (nResult != -1)
            return nResult;
    }
    return -1;
}

void Page::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    // m_bVisible stays true although the root is hidden, which is how OnOrientationChanged knows
    // to show the page again.
    if (m_bVisible && m_pDisplayObjectsSet && m_pDisplayObjectsSet->m_pPageRoot)
        m_pDisplayObjectsSet->m_pPageRoot->SetVisible(false);
    for (auto& [eTab, upView] : m_mapTabViews)
        upView->OnBeforeOrientationChanged(eOrientation);
}

void Page::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (m_bVisible) {
        // The page switches its set before the views are told, so that a view creating its root
        // for the new stage finds the new container. A hidden page just remembers the stage and
        // catches up in its next Show.
        AssignObjects(pStage, eOrientation);
        if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->m_pPageRoot)
            m_pDisplayObjectsSet->m_pPageRoot->SetVisible(true);
    }
    for (auto& [eTab, upView] : m_mapTabViews)
        upView->OnOrientationChanged(eOrientation, pStage);
}
