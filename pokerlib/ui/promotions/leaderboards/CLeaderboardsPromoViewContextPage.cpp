/*
 * Builds a leaderboard list on a stage and connects it to one data provider shared by the sets of
 * display objects kept per stage. Create has to succeed first, as it supplies the stage, the
 * definitions and the provider; AssignObjects then builds or finds the set for a stage, and
 * SetListProvider attaches the provider to that set's list or detaches it. OnMessage turns clicks
 * into opt-ins or a posted selection, and update messages into a refresh of the provider. A
 * rotation comes as a pair of calls: the first detaches and hides the old list, the second moves
 * to the new stage and restores the selection.
 */
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewContextPage.h"

#include <cstring>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewContextPageListDataProvider.h"
#include "pokerlib/ui/promotions/leaderboards/LeaderboardsViewTools.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;
using Record = IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData;
using namespace leaderboards;

libzarn::IListView* ListViewOf(const Object& spObject)
{
    return spObject ? static_cast<libzarn::IListView*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW))
                    : nullptr;
}

libzarn::IDevice::eDeviceOrientation CurrentOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

} // namespace

CLeaderboardsPromoViewContextPage::CLeaderboardsPromoViewContextPage()
{
    // If the query fails the member stays null, which is why each later use tests it.
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IPromotionsHelperService::IID, &pService))
        m_pPromotionsService = static_cast<IPromotionsHelperService*>(pService);
}

CLeaderboardsPromoViewContextPage::~CLeaderboardsPromoViewContextPage()
{
    // The stage comes from the root object, not from m_pStage: when the root has expired or is off
    // stage, the destructor touches neither the list nor a stage.
    const Object spRoot = m_pCurrentSet ? m_pCurrentSet->wpRoot.lock() : nullptr;
    if (!spRoot || !spRoot->GetStage())
        return;
    CKtvStageLock lock(spRoot->GetStage());
    SetListProvider(false);
}

bool CLeaderboardsPromoViewContextPage::Create(const Object& spParent, CKtvObject* pDefinitions,
                                               CKtvVariant* pConfiguration)
{
    // A non-null m_pStage doubles as the mark of a finished Create.
    if (!pConfiguration || !pDefinitions || !spParent || m_pStage)
        return false;
    const char* pszId = spParent->GetID();
    if (!pszId || !*pszId)
        return false;
    const CKtvVariant* pContext = dbread::Find(*pConfiguration, "contextPage");
    const CKtvVariant* pPrefix = pContext ? dbread::Find(*pContext, "containerDefPrefix") : nullptr;
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING)
        return false;
    if (!CreateListDataProvider(IKtvPokerDBLeaderboardsTable::ANY_TABLE_TYPE, pDefinitions, pConfiguration))
        return false;
    m_strContainerId = pszId;
    m_strContextDefPrefix = pPrefix->AsString();
    // Kept as a plain pointer and read again whenever AssignObjects builds a layout, so the
    // definitions must live as long as the page does.
    m_pDefinitions = pDefinitions;
    m_pConfiguration = pConfiguration;
    // Null when the parent is not on a stage; Create then reports false but may be called again,
    // and the provider made the first time is reused.
    m_pStage = spParent->GetStage();
    return m_pStage != nullptr;
}

bool CLeaderboardsPromoViewContextPage::CreateListDataProvider(int nTableTypes, CKtvObject* pDefinitions,
                                                               CKtvVariant* pConfiguration)
{
    if (m_spListDataProvider)
        return true;
    auto spProvider = std::make_shared<CLeaderboardsPromoViewContextPageListDataProvider>();
    if (!spProvider->Initialize(nTableTypes, pDefinitions, pConfiguration))
        return false;
    // Stored only after Initialize succeeded, so the page never holds a provider without a table.
    m_spListDataProvider = std::move(spProvider);
    return true;
}

void CLeaderboardsPromoViewContextPage::AssignObjects(libzarn::IStage* pStage, eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    // A built set is reused while its root is alive; an expired root leads to a new build. The
    // orientation matters only when a layout is built, not when a finished set is found.
    if (__SDisplayObjectsSet__* pSet = m_records.Find(pStage); pSet && pSet->bBuilt && pSet->wpRoot.lock()) {
        m_pCurrentSet = pSet;
        return;
    }
    // Cleared before the checks so that each early return below leaves null, which Show and
    // OnOrientationChanged read as a failed build.
    m_pCurrentSet = nullptr;
    if (!m_pDefinitions)
        return;
    CKtvVariant definition;
    if (!m_pDefinitions->GetParameter(m_strContextDefPrefix + OrientationSuffix(eOrientation), definition) ||
        definition.GetType() != CKtvVariant::Type::MAP || definition.AsMap().empty())
        return;
    const Object spParent = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (!spParent || !pCreator)
        return;
    const Object spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
    if (!spRoot)
        return;
    // The first root built fixes the id for all stages. With the root id "page" the children
    // looked up are "pageList" and "pageLinkReadMore", so the layouts of other stages have to use
    // the same names.
    if (m_strRootId.empty() && spRoot->GetID())
        m_strRootId = spRoot->GetID();
    // Hidden before it joins the parent, so the layout does not appear until Show or
    // OnOrientationChanged reveals it.
    spRoot->SetVisible(false);
    spParent->AddChild(spRoot, true);
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    // The set holds weak references, so the page does not keep display objects alive and has to
    // lock them at each use.
    set.wpRoot = spRoot;
    set.wpList = FindBelow(pStage, spRoot.get(), m_strRootId + "List");
    set.wpReadMoreLink = FindBelow(pStage, spRoot.get(), m_strRootId + "LinkReadMore");
    if (const Object spLink = set.wpReadMoreLink.lock()) {
        if (auto spListener = CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener())
            spLink->AddEventListener(spListener);
    }
    set.bBuilt = true;
    m_pCurrentSet = &set;
}

Object CLeaderboardsPromoViewContextPage::GetPageContainerDisplayObject()
{
    return m_pCurrentSet ? m_pCurrentSet->wpRoot.lock() : nullptr;
}

void CLeaderboardsPromoViewContextPage::SetListProvider(bool bAttach)
{
    if (!m_pCurrentSet)
        return;
    if (libzarn::IListView* pList = ListViewOf(m_pCurrentSet->wpList.lock()))
        pList->SetDataProvider(bAttach ? m_spListDataProvider : nullptr);
}

void CLeaderboardsPromoViewContextPage::Show(bool bShow)
{
    CKtvStageLock lock(m_pStage);
    if (bShow == m_bVisible)
        return;
    if (bShow) {
        const eDeviceOrientation eOrientation = CurrentOrientation();
        AssignObjects(m_pStage, eOrientation);
        // m_bVisible is still false here, so a later Show(true) tries the build again.
        if (!m_pCurrentSet)
            return;
        if (m_spListDataProvider) {
            // The orientation goes first so that rows are made from the right definitions, then
            // the table is read again; the list gets the provider only after both and starts with
            // current rows.
            m_spListDataProvider->NotifyOrientationChanged(eOrientation);
            m_spListDataProvider->NotifyObserversOnChanged();
        }
        SetListProvider(true);
    }
    if (m_pCurrentSet) {
        SetVisibleOf(m_pCurrentSet->wpRoot.lock().get(), bShow);
        if (!bShow)
            SetListProvider(false);
    }
    m_bVisible = bShow;
}

int CLeaderboardsPromoViewContextPage::OnOptInClicked(libzarn::IDisplayObject* pTarget)
{
    const char* pszId = pTarget->GetID();
    if (!pTarget->GetVisible() || !pszId || std::strcmp(pszId, OPT_IN_BUTTON_ID) != 0)
        return MESSAGE_PASSED_ON;
    // FillItem put the category into the button's tag. Without one nothing is sent, yet the button
    // is still hidden and the click consumed.
    const CKtvVariant* pCategory =
        dbread::Find(pTarget->GetTag(), CLeaderboardsPromoViewContextPageListDataProvider::KEY_OPT_IN_CATEGORY);
    if (pCategory && m_pPromotionsService)
        m_pPromotionsService->SetPromotionDynamicActivationStatus(dbread::String(pCategory), true);
    // Hidden at once: one press sends one opt-in; the rebuilt list shows the answer.
    pTarget->SetVisible(false);
    return MESSAGE_CONSUMED;
}

void CLeaderboardsPromoViewContextPage::OnItemClicked(const CKtvVariant& payload)
{
    if (!m_spListDataProvider)
        return;
    CKtvStageLock lock(m_pStage);
    const CKtvVariant* pSelection = dbread::Find(payload, "selection");
    // A missing selection becomes -1, which the range check in GetLeaderboardStandingsData
    // refuses. The closing row fails there too: with 3 leaderboards it is position 3, and only 0
    // to 2 are valid.
    const int nSelection = pSelection ? pSelection->AsInt() : -1;
    Record record;
    if (!m_spListDataProvider->GetLeaderboardStandingsData(nSelection, record))
        return;
    // The same test that hides the details indicator in FillItem: size 0 with position -1 opens
    // nothing, while size 0 with position 0 goes on.
    if (record.m_iSize <= 0 && record.m_iPosition < 0)
        return;
    // A non-zero status means the player has not joined, so the row offers the opt-in button and
    // does not open standings.
    if (m_pPromotionsService && m_pPromotionsService->IsPromotionDynamicActivationStatusFeatureSupported() &&
        !record.m_strOptInCategory.empty() &&
        m_pPromotionsService->GetPromotionDynamicActivationStatus(record.m_strOptInCategory) != 0)
        return;
    CKtvVariant selected;
    selected.AddToMap("leaderboardId", record.m_strId);
    selected.AddToMap("selection", nSelection);
    if (m_pStage)
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_LEADERBOARD_ITEM_SELECTED, selected);
}

int CLeaderboardsPromoViewContextPage::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload)
{
    // Handled before the visibility check, so a hidden page drops its rows as well.
    if (nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        if (m_spListDataProvider) {
            CKtvStageLock lock(m_pStage);
            m_spListDataProvider->NotifyObserversOnInvalidated();
        }
        return MESSAGE_PASSED_ON;
    }
    if (!m_bVisible || !m_pCurrentSet)
        return MESSAGE_PASSED_ON;
    if (nId == libzarn::ZRM_LCLICK_END && pTarget) {
        CKtvStageLock lock(m_pStage);
        return OnOptInClicked(pTarget);
    }
    if (nId == libzarn::ZRM_ITEM_SELECTED_CLICKED && pTarget) {
        const Object spList = m_pCurrentSet->wpList.lock();
        // Item clicks from other lists on the stage are left to their own handlers.
        if (!spList || spList.get() != pTarget)
            return MESSAGE_PASSED_ON;
        OnItemClicked(payload);
        return MESSAGE_CONSUMED;
    }
    // A hidden page can skip these updates because Show(true) reads the table again.
    if (!pTarget && (nId == IKtvPokerDBLeaderboardsTable::ZRM_KTVPOKERLIB_LEADERBOARD_STANDING_UPDATED ||
                     nId == ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED)) {
        CKtvStageLock lock(m_pStage);
        if (m_spListDataProvider)
            m_spListDataProvider->NotifyObserversOnChanged();
    }
    return MESSAGE_PASSED_ON;
}

void CLeaderboardsPromoViewContextPage::OnBeforeOrientationChanged(eDeviceOrientation)
{
    m_nSavedSelectedPosition = -1;
    if (!m_bVisible || !m_pCurrentSet)
        return;
    if (libzarn::IListView* pList = ListViewOf(m_pCurrentSet->wpList.lock()))
        m_nSavedSelectedPosition = pList->GetSelectedItemPosition();
    // The old list is detached and hidden while m_bVisible stays true; that flag tells
    // OnOrientationChanged to bring the page back.
    SetListProvider(false);
    SetVisibleOf(m_pCurrentSet->wpRoot.lock().get(), false);
}

void CLeaderboardsPromoViewContextPage::OnOrientationChanged(eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // Stored even while hidden, so that the next Show builds on the new stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(pStage, eOrientation);
    if (!m_pCurrentSet)
        return;
    if (m_spListDataProvider)
        m_spListDataProvider->NotifyOrientationChanged(eOrientation);
    // The provider has to be attached before the selection is restored, since the saved position
    // refers to its rows.
    SetListProvider(true);
    if (libzarn::IListView* pList = ListViewOf(m_pCurrentSet->wpList.lock()))
        pList->SetSelectedItem(m_nSavedSelectedPosition);
    SetVisibleOf(m_pCurrentSet->wpRoot.lock().get(), true);
}

} // namespace ktvpokerlib
