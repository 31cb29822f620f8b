// The games-selector page frame: creation from configuration, the layout per stage, showing and hiding, the
// framework messages and orientation changes. The sub-page list, the pool and the settings are in ...Pages.cpp.

#include "client/lobby/gamesSelector/CLobbyGamesSelectorDynamicSubPagesContainerPageBase.h"

#include "client/lobby/gamesSelector/ILobbyGameSelectorSubPage.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CPagerStrip.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"
#include "shared/variant/CKtvObject.h"

using ktvpokerlib::CKtvStageLock;
namespace dbread = ktvpokerlib::dbread;

CLobbyGamesSelectorDynamicSubPagesContainerPageBase::CLobbyGamesSelectorDynamicSubPagesContainerPageBase()
{
    m_pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDatabase =
        CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pAppConfig = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvCommonDBAppConfigTable>(spDatabase);
    m_pTokenData = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerTokenData>(spDatabase);
    m_pUserSettings = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvCommonDBUserSettingsTable>(spDatabase);
}

CLobbyGamesSelectorDynamicSubPagesContainerPageBase::~CLobbyGamesSelectorDynamicSubPagesContainerPageBase()
{
    delete m_pCarousel;
    m_pCarousel = nullptr;
    m_mapPools.clear();
    m_pCurrentSet = nullptr;
    m_mapDisplaySets.clear();
}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::SetCreationParams(const CKtvVariant& params)
{
    m_varCreationParams = CKtvVariant().CopyFrom(params);
}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::SetShowParams(const CKtvVariant& params)
{
    m_varShowParams = CKtvVariant().CopyFrom(params);
}

bool CLobbyGamesSelectorDynamicSubPagesContainerPageBase::Create(
    const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    if (!spContainer || !pDefinitions || m_pStage)
        return false;
    const char* pszId = spContainer->GetID();
    m_strContainerId = pszId ? pszId : "";
    const CKtvVariant* pPrefix = dbread::Find(m_varCreationParams, "pageContainerDefPrefix");
    const CKtvVariant* pSuffix = dbread::Find(m_varCreationParams, "pagerStripDataProviderSuffix");
    if (m_strContainerId.empty() || !pPrefix || !pSuffix || !spContainer->GetStage())
        return false;
    m_strPageContainerDefPrefix = dbread::String(pPrefix);
    auto spProvider = std::make_shared<CPagerDataProvider>(this);
    if (!spProvider->Initialize(pDefinitions, dbread::String(pSuffix)))
        return false;
    m_spPagerProvider = spProvider;
    m_pDefinitions = pDefinitions;
    ReadSetupSection();
    m_strSettingsKey = dbread::String(dbread::Find(m_varCreationParams, "keyInSettingsToStoreLastVisitedPage"));
    m_pStage = spContainer->GetStage();
    m_spAdapter = std::make_shared<CPageSwitchAdapter>(this);
    return true;
}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::ReadSetupSection()
{
    const CKtvVariant* pSectionId = dbread::Find(m_varCreationParams, "pagesSetupDataSectionId");
    CKtvVariant section;
    if (!pSectionId || pSectionId->GetType() != CKtvVariant::Type::STRING ||
        !m_pDefinitions->GetParameter(pSectionId->AsString(), section))
        return;
    if (const CKtvVariant* pPages = dbread::Find(section, "supportedPages"); dbread::IsVector(pPages))
        m_vecSupportedPages = pPages->AsVector();
    m_nMsgIdPageShow = dbread::Int(dbread::Find(section, "msgIdPageShow"));
    m_nMsgIdPageHide = dbread::Int(dbread::Find(section, "msgIdPageHide"));
    ApplyAdditionalConfigurationData(section);
}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::ApplyAdditionalConfigurationData(const CKtvVariant&) {}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::AssignAdditionalObjects(libzarn::IStage*,
                                                                                  __SDisplayObjectsSet__*)
{
}

std::unique_ptr<CLobbyGamesSelectorDynamicSubPagesContainerPageBase::__SDisplayObjectsSet__>
CLobbyGamesSelectorDynamicSubPagesContainerPageBase::CreateDisplayObjectsSet()
{
    return std::make_unique<__SDisplayObjectsSet__>();
}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::AssignObjects(
    libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    if (auto it = m_mapDisplaySets.find(pStage); it != m_mapDisplaySets.end()) {
        m_pCurrentSet = it->second.get();
        return;
    }
    m_pCurrentSet = nullptr;
    const bool bLandscape = eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    CKtvVariant definition;
    if (!m_pDefinitions->GetParameter(m_strPageContainerDefPrefix + (bLandscape ? "Landscape" : "Portrait"),
                                      definition) ||
        definition.GetType() != CKtvVariant::Type::MAP || definition.AsMap().empty())
        return;
    const std::shared_ptr<libzarn::IDisplayObject> spContainer =
        pStage->GetDisplayObjectPtr(std::string(m_strContainerId));
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    std::shared_ptr<libzarn::IDisplayObject> spRoot =
        spContainer && pCreator ? pCreator->CreateDisplayObjectFromDefWithChildren(definition) : nullptr;
    if (!spRoot)
        return;
    spRoot->SetVisible(false);
    spContainer->AddChild(spRoot, true);
    std::unique_ptr<__SDisplayObjectsSet__> upSet = CreateDisplayObjectsSet();
    upSet->spRoot = spRoot;
    if (m_strRootId.empty() && spRoot->GetID())
        m_strRootId = spRoot->GetID();
    upSet->spPagerStrip =
        std::dynamic_pointer_cast<libzarn::CPagerStrip>(pStage->GetDisplayObjectPtr(m_strRootId + SUFFIX_PAGER_STRIP,
                                                                                    spRoot.get()));
    upSet->spPageSwitch = std::dynamic_pointer_cast<libzarn::CPageSwitch>(
        pStage->GetDisplayObjectPtr(m_strRootId + SUFFIX_PAGE_SWITCH, spRoot.get()));
    AssignAdditionalObjects(pStage, upSet.get());
    m_pCurrentSet = upSet.get();
    m_mapDisplaySets[pStage] = std::move(upSet);
}

std::shared_ptr<libzarn::IDisplayObject> CLobbyGamesSelectorDynamicSubPagesContainerPageBase::SubPagesContainer() const
{
    if (!m_pCurrentSet)
        return nullptr;
    return m_pCurrentSet->spPageSwitch ? std::shared_ptr<libzarn::IDisplayObject>(m_pCurrentSet->spPageSwitch)
                                       : m_pCurrentSet->spRoot;
}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::CreateBannersCarouselObjectSafe()
{
    if (m_pCarousel || !m_pCurrentSet || !m_pStage)
        return;
    const std::shared_ptr<libzarn::IDisplayObject> spContainer =
        m_pStage->GetDisplayObjectPtr(TKtvString<char>(CAROUSEL_CONTAINER_ID), m_pCurrentSet->spRoot.get());
    auto* pCarousel = new ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel();
    pCarousel->SetParentContainer(m_pCurrentSet->spRoot);
    if (!spContainer || !pCarousel->Create(spContainer, m_pDefinitions)) {
        delete pCarousel;
        return;
    }
    m_pCarousel = pCarousel;
}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::AttachProvider(bool bAttach)
{
    if (m_pCurrentSet && m_pCurrentSet->spPagerStrip)
        m_pCurrentSet->spPagerStrip->SetDataProvider(bAttach ? m_spPagerProvider : nullptr);
}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::AttachAdapter(bool bAttach)
{
    if (m_pCurrentSet && m_pCurrentSet->spPageSwitch)
        m_pCurrentSet->spPageSwitch->SetPageSwitchAdapter(bAttach ? m_spAdapter : nullptr);
}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::SelectStripItem(int nIndex)
{
    if (m_pCurrentSet && m_pCurrentSet->spPagerStrip)
        m_pCurrentSet->spPagerStrip->SetSelectedItem(nIndex);
}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::ShowRoot(bool bShow)
{
    if (m_pCurrentSet && m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(bShow);
}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::ShowCarouselOnRoot(bool bShow)
{
    if (!m_pCarousel)
        return;
    if (m_pCurrentSet)
        m_pCarousel->SetParentContainer(m_pCurrentSet->spRoot);
    m_pCarousel->Show(bShow);
}

bool CLobbyGamesSelectorDynamicSubPagesContainerPageBase::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage, libzarn::CDevice::GetInstance()->GetDeviceOrientation());
        if (!m_pCurrentSet)
            return false;
        CreateBannersCarouselObjectSafe();
        SetupAvailablePages();
        const int nPage = PageToOpen();
        if (m_spPagerProvider && m_pCurrentSet->spPagerStrip) {
            if (!m_spPagerProvider->NotifyOrientationChanged(libzarn::CDevice::GetInstance()->GetDeviceOrientation()))
                m_spPagerProvider->NotifyObserversOnChanged();
            AttachProvider(true);
            SelectStripItem(nPage);
        }
        AttachAdapter(true);
        m_bVisible = true;
        SelectPage(nPage);
        if (m_nMsgIdPageShow > 0)
            m_pStage->PostFrameworkMessage(m_nMsgIdPageShow, CKtvVariant());
        ShowRoot(true);
        ShowCarouselOnRoot(true);
        return true;
    }
    ShowRoot(false);
    ShowCarouselOnRoot(false);
    AttachProvider(false);
    AttachAdapter(false);
    StoreLastVisitedPageIndexInSettings(m_nCurrentPageIndex);
    m_nCurrentPageIndex = -1;
    HideSubPages();
    m_bVisible = false;
    if (m_nMsgIdPageHide > 0)
        m_pStage->PostFrameworkMessage(m_nMsgIdPageHide, CKtvVariant());
    return true;
}

int CLobbyGamesSelectorDynamicSubPagesContainerPageBase::PageToOpen()
{
    // A page index from before the list was rebuilt counts only while the list still has it.
    const bool bCurrent =
        m_nCurrentPageIndex >= 0 && static_cast<size_t>(m_nCurrentPageIndex) < m_vecAvailablePages.size();
    int nPage = bCurrent ? m_nCurrentPageIndex : GetLastVisitedPageIndexFromSettings();
    if (nPage < 0)
        nPage = 0;
    m_nCurrentPageIndex = -1;
    return nPage;
}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::SelectPage(int nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecAvailablePages.size())
        return;
    if (!m_bVisible && m_nCurrentPageIndex != -1)
        return;
    if (!m_pCurrentSet)
        return;
    if (m_pCurrentSet->spPageSwitch) {
        DeliverExternalParamsToAttached(nIndex);
        m_pCurrentSet->spPageSwitch->SetSelectedPageIndex(nIndex);
    }
    SelectStripItem(nIndex);
}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::RefreshAvailablePagesList()
{
    CKtvStageLock lock(m_pStage);
    if (m_vecAvailablePages.empty())
        return;
    ResetAvailablePages();
    if (!m_bVisible || !m_pCurrentSet)
        return;
    SetupAvailablePages();
    const int nPage = PageToOpen();
    AttachAdapter(false);
    AttachAdapter(true);
    if (m_spPagerProvider)
        m_spPagerProvider->NotifyObserversOnChanged();
    SelectStripItem(nPage);
    SelectPage(nPage);
}

int CLobbyGamesSelectorDynamicSubPagesContainerPageBase::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                                                   const CKtvVariant& payload)
{
    if (m_bVisible) {
        int nResult = MESSAGE_PASSED_ON;
        if (HandleOwnMessage(pSender, nMessageId, payload, nResult))
            return nResult;
        if (m_pCarousel && m_pCarousel->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
            return MESSAGE_CONSUMED;
    }
    if (OfferToSubPages(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    if (nMessageId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        CKtvStageLock lock(m_pStage);
        AttachAdapter(false);
        ResetAvailablePages();
    }
    return MESSAGE_PASSED_ON;
}

bool CLobbyGamesSelectorDynamicSubPagesContainerPageBase::HandleOwnMessage(libzarn::IDisplayObject* pSender,
                                                                          int nMessageId, const CKtvVariant& payload,
                                                                          int& nResult)
{
    if (!m_pStage || !m_pCurrentSet)
        return false;
    if (nMessageId == ZRM_LANGUAGE_CHANGED && !pSender) {
        if (m_spPagerProvider)
            m_spPagerProvider->NotifyObserversOnChanged();
        return false;
    }
    if (nMessageId == ZRM_PAGE_CHANGE_COMPLETED && pSender && pSender == m_pCurrentSet->spPageSwitch.get()) {
        CKtvStageLock lock(m_pStage);
        HandleSettledPage(dbread::Int(&payload, -1));
        nResult = MESSAGE_CONSUMED;
        return true;
    }
    if (nMessageId == ZRM_ITEM_SELECTED_CLICKED && pSender && pSender == m_pCurrentSet->spPagerStrip.get()) {
        CKtvStageLock lock(m_pStage);
        SelectPage(dbread::Int(dbread::Find(payload, "selection"), -1));
        nResult = MESSAGE_CONSUMED;
        return true;
    }
    return false;
}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::HandleSettledPage(int nIndex)
{
    m_nCurrentPageIndex = nIndex;
    StoreLastVisitedPageIndexInSettings(nIndex);
    SelectStripItem(nIndex);
    if (!m_pCarousel)
        return;
    ILobbyGameSelectorSubPage* pInstance = GetSubPageInstanceByIndex(nIndex);
    if (!pInstance)
        return;
    if (pInstance->IsBannersCarouselAvailable()) {
        pInstance->ShowBannersCarousel(false);
        ShowCarouselOnRoot(true);
    } else {
        ShowCarouselOnRoot(false);
    }
}

int CLobbyGamesSelectorDynamicSubPagesContainerPageBase::OfferToSubPages(libzarn::IDisplayObject* pSender,
                                                                         int nMessageId, const CKtvVariant& payload)
{
    for (auto& [nType, pool] : m_mapPools) {
        for (size_t n = 0; n < pool.vecInstances.size(); ++n) {
            if (pool.vecInstances[n]->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
                return MESSAGE_CONSUMED;
        }
    }
    return MESSAGE_PASSED_ON;
}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::OnBeforeOrientationChanged(
    libzarn::IDevice::eDeviceOrientation eOrientation)
{
    m_bOrientationChange = true;
    for (auto& [nType, pool] : m_mapPools) {
        for (auto& upInstance : pool.vecInstances)
            upInstance->OnBeforeOrientationChanged(eOrientation);
    }
    if (m_pCarousel)
        m_pCarousel->OnBeforeOrientationChanged(eOrientation);
    if (!m_bVisible || !m_pCurrentSet)
        return;
    CKtvStageLock lock(m_pStage);
    ShowRoot(false);
    AttachProvider(false);
    AttachAdapter(false);
}

void CLobbyGamesSelectorDynamicSubPagesContainerPageBase::OnOrientationChanged(
    libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (m_bVisible && m_pStage) {
        CKtvStageLock lock(m_pStage);
        AssignObjects(m_pStage, eOrientation);
        CreateBannersCarouselObjectSafe();
        if (m_pCurrentSet) {
            if (m_spPagerProvider)
                m_spPagerProvider->NotifyOrientationChanged(eOrientation);
            AttachProvider(true);
            AttachAdapter(true);
            const int nPage = m_nCurrentPageIndex;
            if (nPage >= 0) {
                m_nCurrentPageIndex = -1;
                SelectPage(nPage);
            }
            if (m_pCarousel) {
                m_pCarousel->SetParentContainer(m_pCurrentSet->spRoot);
                m_pCarousel->OnOrientationChanged(eOrientation, m_pStage);
                m_pCarousel->Show(true);
            }
            ShowRoot(true);
        }
    } else if (m_pCarousel) {
        m_pCarousel->OnOrientationChanged(eOrientation, pStage);
    }
    for (auto& [nType, pool] : m_mapPools) {
        for (auto& upInstance : pool.vecInstances)
            upInstance->OnOrientationChanged(eOrientation, pStage);
    }
    m_bOrientationChange = false;
}
