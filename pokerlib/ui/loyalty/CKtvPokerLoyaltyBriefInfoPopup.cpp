/*
 * Runs a popup that sums up the player's loyalty state and leads on to the game lab or the loyalty
 * pages. Create has to succeed first: it stores the stage and the container id from which the
 * child ids are built, and Show does nothing without a stage. Show, update messages and
 * orientation changes all go through the same steps: bind the stage's objects, refresh the held
 * copy of the loyalty data where needed, and redraw from that copy. Two level widgets are created
 * once and receive the messages and orientation calls passed on from here.
 */
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyBriefInfoPopup.h"

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBLoyaltyFrTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBPlaythroughBonusTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/loyalty/CKtvLoyaltyProgress.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"
#include "pokerlib/ui/loyalty/LoyaltyViewHelpers.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

using loyaltyview::SetVisible;

// Without a database no table is looked up, so the uses of the loyalty table test its pointer
// first.
CKtvPokerLoyaltyBriefInfoPopup::CKtvPokerLoyaltyBriefInfoPopup()
    : m_spDatabase(CKtvPokerLibApplicationFactory::GetAppDatabase()),
      m_spCurrencyFormatter(CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter())
{
    if (!m_spDatabase)
        return;
    m_pLoyaltyTable = QueryAppDBTable<IKtvPokerDBLoyaltyFrTable>(*m_spDatabase);
    m_pBalanceTable = QueryAppDBTable<IKtvPokerDBBalanceTable>(*m_spDatabase);
    m_pPlaythroughBonusTable = QueryAppDBTable<IKtvPokerDBPlaythroughBonusTable>(*m_spDatabase);
}

CKtvPokerLoyaltyBriefInfoPopup::~CKtvPokerLoyaltyBriefInfoPopup() = default;

bool CKtvPokerLoyaltyBriefInfoPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                             CKtvObject* pDefinitions)
{
    // The id is as necessary as the stage, because each child is found by the container's id plus
    // a suffix. Nothing has been stored or changed when this fails.
    if (!container || !container->GetStage() || !container->GetID() || !*container->GetID())
        return false;
    m_pStage = container->GetStage();
    m_strContainerId = container->GetID();
    CKtvStageLock lock(m_pStage);
    // Container and flag start out hidden together, so the first Show(true) counts as a change.
    container->SetVisible(false);
    m_bVisible = false;
    // The popup keeps its own object, since the widgets are handed the definitions from here and
    // not from the caller's pointer.
    m_upDefinitions = pDefinitions ? std::make_unique<CKtvObject>(*pDefinitions) : nullptr;
    CKtvObject configuration;
    bool bUse2026 = false;
    // The option changes only when both the configuration and the parameter are found; otherwise
    // the member keeps its value.
    if (m_upDefinitions && m_upDefinitions->GetChild("defLoyalty2026BriefInfoPopupConfiguration", configuration) &&
        configuration.GetParameter("useLoyalty2026", bUse2026))
        m_bUseLoyalty2026 = bUse2026;
    // Comes after the definitions are stored, because it also creates the widgets that receive
    // them.
    AssignObjects(m_pStage);
    return true;
}

// With the container id "X", the bonus text is looked up as "XTextBonusPoints". A child that is
// not found is simply left null.
void CKtvPokerLoyaltyBriefInfoPopup::BindChildren(libzarn::IStage* pStage, SDisplayObjectsSet& set)
{
    const std::string strId(m_strContainerId.c_str());
    libzarn::IDisplayObject* pContainer = set.spContainer.get();
    auto child = [&](const char* pszName) { return loyaltyview::ById(pStage, strId + pszName, pContainer); };
    // An object that is not a text field is bound as null, so a bound text object can be relied on
    // to be one.
    auto text = [&](const char* pszName) {
        Object spObject = child(pszName);
        return loyaltyview::IsTextField(spObject) ? spObject : nullptr;
    };
    set.spCurrentProgressBar = child("CurrentProgressBar");
    set.spTextCurrentLevelPoints = text("TextCurrentLevelPoints");
    set.spTextNextLevelPoints = text("TextNextLevelPoints");
    set.spTextCurrentPointsValue = text("TextCurrentPointsValue");
    set.spCurrentPointsProgressIndicator = child("CurrentPointsProgressIndicator");
    set.spContainerStepPrizes = child("ContainerStepPrizes");
    // Numbering starts at 0 and ends at the first gap: with containers 0, 1 and 3 only 0 and 1 are
    // bound. The position in the list therefore equals the number in the id.
    for (int i = 0;; ++i) {
        Object spStep = child(("ContainerStepPrize" + std::to_string(i)).c_str());
        if (!spStep)
            break;
        set.vecStepPrizeContainers.push_back(spStep);
    }
    // Counted on its own, so there may be more or fewer marks than prize containers.
    for (int i = 0;; ++i) {
        Object spMark = child(("StepPrizeCompleted" + std::to_string(i)).c_str());
        if (!spMark)
            break;
        set.vecStepPrizeCompletedMarks.push_back(spMark);
    }
    set.spTextPointsToNextLevelInfo = text("TextPointsToNextLevelInfo");
    set.spTextPointsToNextLevelInfoPrizes = text("TextPointsToNextLevelInfoPrizes");
    set.spContainerMonetary = child("ContainerMonetary");
    set.spButtonOpenLoyalty = child("ButtonOpenLoyalty");
    set.spTextBonusPoints = text("TextBonusPoints");
    set.spContainerActivePlaythoughBonus = child("ContainerActivePlaythoughBonus");
    set.spTextNoActivePlaythoughBonus = text("TextNoActivePlaythoughBonus");
    set.spTextPlaythoughBonusNextPayout = text("TextPlaythoughBonusNextPayout");
    set.spPlaythoughBonusProgress = child("PlaythoughBonusProgress");
    set.spContainerNonMonetary = child("ContainerNonMonetary");
    set.spButtonOpenGameLab = child("ButtonOpenGameLab");
}

// The widgets belong to the popup, not to one stage: they are made once and follow later stages
// through OnOrientationChanged.
void CKtvPokerLoyaltyBriefInfoPopup::CreateWidgets(libzarn::IStage* pStage)
{
    if (m_bWidgetsCreated)
        return;
    // Set before the attempts, so a widget whose creation fails is not tried again. Its pointer
    // stays null, which is why the loops over the widgets test each one.
    m_bWidgetsCreated = true;
    const std::string strId(m_strContainerId.c_str());
    auto make = [&](const char* pszSuffix) -> std::unique_ptr<CKtvPokerLoyaltyWidgetCtrl> {
        auto upWidget = std::make_unique<CKtvPokerLoyaltyWidgetCtrl>();
        if (!upWidget->Create(pStage->GetDisplayObjectPtr(strId + pszSuffix), m_upDefinitions.get()))
            return nullptr;
        return upWidget;
    };
    m_upWidgetCurrentLevel = make("WidgetCurrentLevel");
    m_upWidgetNextLevel = make("WidgetNextLevel");
}

// Makes the stage's set of objects the current one and binds it only while it holds no container,
// so a set that is already bound is used as it is.
void CKtvPokerLoyaltyBriefInfoPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    SDisplayObjectsSet& set = m_sets.Select(pStage);
    m_pDisplayObjectsSet = &set;
    if (!set.spContainer) {
        set.spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
        // The current set now has no container; OnMessage tests for that before it handles
        // anything itself.
        if (!set.spContainer)
            return;
        BindChildren(pStage, set);
    }
    CreateWidgets(pStage);
    // The tag is read on each call, since another stage's container can carry other options. A
    // missing key leaves the former value in place.
    const CKtvVariant& tag = set.spContainer->GetTag();
    if (const CKtvVariant* pRequest = dbread::Find(tag, "requestLoyaltyDataWhenBecomesVisible"))
        m_bRequestLoyaltyDataWhenBecomesVisible = dbread::Bool(pRequest);
    if (const CKtvVariant* pFilter = dbread::Find(tag, "filterNonMonetaryMarkets"))
        m_bMonetaryMarket = CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(*pFilter, true);
}

// Returns false without a stage or when the state would not change, so a repeated call neither
// reloads the data nor posts a second message.
bool CKtvPokerLoyaltyBriefInfoPopup::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage);
        // The request does not hold up the display: the data at hand is drawn now, and OnMessage
        // reloads it when the loyalty update is announced.
        if (m_bRequestLoyaltyDataWhenBecomesVisible && m_pLoyaltyTable)
            m_pLoyaltyTable->RequestUpdate(false);
        GetLoayltyDataFromDB();
        UpdateViewData();
    }
    // Shown only after the data has been filled in, so old contents do not appear first.
    if (m_pDisplayObjectsSet)
        SetVisible(m_pDisplayObjectsSet->spContainer, bShow);
    m_bVisible = bShow;
    m_pStage->PostFrameworkMessage(bShow ? ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_POPUP_SHOWN
                                         : ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_POPUP_HIDDEN,
                                   CKtvVariant());
    return true;
}

// Replaces the held copy with the table's data. Without a table the copy stays as it is, including
// one given through ShowLoyaltyData.
void CKtvPokerLoyaltyBriefInfoPopup::GetLoayltyDataFromDB()
{
    if (!m_pLoyaltyTable)
        return;
    m_varLoyaltyData = CKtvVariant();
    // On failure the copy is cleared again, so nothing a failed read left behind is drawn, and
    // fresh data is requested.
    if (!m_pLoyaltyTable->GetLoyaltyData(m_varLoyaltyData)) {
        m_varLoyaltyData = CKtvVariant();
        m_pLoyaltyTable->RequestUpdate(false);
    }
}

// Draws the caller's data instead of the table's and does not make the popup visible. With a
// loyalty table, the data lasts until the next Show(true) or loyalty update reads that table
// again.
void CKtvPokerLoyaltyBriefInfoPopup::ShowLoyaltyData(const CKtvVariant& data)
{
    CKtvStageLock lock(m_pStage);
    m_varLoyaltyData = CKtvVariant();
    m_varLoyaltyData.CopyFrom(data);
    UpdateViewData();
}

int CKtvPokerLoyaltyBriefInfoPopup::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    // A hidden popup handles nothing itself, but the widgets at the end are still offered the
    // message.
    if (m_bVisible && m_pDisplayObjectsSet && m_pDisplayObjectsSet->spContainer) {
        SDisplayObjectsSet& set = *m_pDisplayObjectsSet;
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        if (pTarget && nId == libzarn::ZRM_LCLICK_END &&
            (pTarget == set.spButtonOpenGameLab.get() || pTarget == set.spButtonOpenLoyalty.get())) {
            // Chosen before the popup closes, from the button of the current set that was pressed.
            const int nBroadcast = pTarget == set.spButtonOpenGameLab.get() ? ZRM_KTVPOKERLIB_OPEN_GAME_LAB
                                                                            : ZRM_KTVPOKERLIB_LOBBY_SHOW_STAGES_1;
            // Closed before the broadcast, so the popup is already hidden when the receivers open
            // their own views.
            Show(false);
            if (pBoss)
                pBoss->BroadcastFrameworkMessage(nBroadcast, CKtvVariant());
            return MESSAGE_CONSUMED;
        }
        // These are announcements without a target. They are not consumed here: after the refresh
        // they go on to the widgets.
        if (!pTarget && (nId == libzarn::ZRM_LANGUAGE_CHANGED || nId == ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED ||
                         nId == ZRM_KTVPOKERLIB_PLAYTHROUGH_BONUS_UPDATED || nId == ZRM_KTVPOKERLIB_LOYALTY_UPDATED)) {
            CKtvStageLock lock(m_pStage);
            if (nId == ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED)
                UpdateBonusPointsDataAndUI();
            else if (nId == ZRM_KTVPOKERLIB_PLAYTHROUGH_BONUS_UPDATED)
                UpdatePlaythoughBonusDataAndUI();
            else {
                // Only a loyalty update reads the table again; a language change redraws the data
                // already held.
                if (nId == ZRM_KTVPOKERLIB_LOYALTY_UPDATED)
                    GetLoayltyDataFromDB();
                UpdateViewData();
            }
        }
    }
    return OfferToWidgets(pTarget, nId, data);
}

// The current level's widget comes first. Once it consumes a message, the next level's widget is
// not offered it.
int CKtvPokerLoyaltyBriefInfoPopup::OfferToWidgets(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    int nAnswer = MESSAGE_PASSED_ON;
    for (CKtvPokerLoyaltyWidgetCtrl* pWidget : {m_upWidgetCurrentLevel.get(), m_upWidgetNextLevel.get()})
        if (pWidget && nAnswer != MESSAGE_CONSUMED)
            nAnswer = pWidget->OnMessage(pTarget, nId, data);
    return nAnswer;
}

void CKtvPokerLoyaltyBriefInfoPopup::CloseItemByOneTouchLayer()
{
    Show(false);
}

// Compares exact objects: only the container and its two buttons count as inside, and a press on
// another child does not.
bool CKtvPokerLoyaltyBriefInfoPopup::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pObject)
{
    if (!pObject || !m_pDisplayObjectsSet)
        return false;
    const SDisplayObjectsSet& set = *m_pDisplayObjectsSet;
    return pObject == set.spContainer.get() || pObject == set.spButtonOpenGameLab.get() ||
           pObject == set.spButtonOpenLoyalty.get();
}

// The widgets are told even when the popup is hidden, as they keep their own state across the
// change.
void CKtvPokerLoyaltyBriefInfoPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    for (CKtvPokerLoyaltyWidgetCtrl* pWidget : {m_upWidgetCurrentLevel.get(), m_upWidgetNextLevel.get()})
        if (pWidget)
            pWidget->OnBeforeOrientationChanged(eOrientation);
    if (!m_bVisible || !m_pDisplayObjectsSet)
        return;
    CKtvStageLock lock(m_pStage);
    // Only the container is hidden. m_bVisible stays true, which tells OnOrientationChanged to
    // show the popup again.
    SetVisible(m_pDisplayObjectsSet->spContainer, false);
}

void CKtvPokerLoyaltyBriefInfoPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                          libzarn::IStage* pStage)
{
    for (CKtvPokerLoyaltyWidgetCtrl* pWidget : {m_upWidgetCurrentLevel.get(), m_upWidgetNextLevel.get()})
        if (pWidget)
            pWidget->OnOrientationChanged(eOrientation, pStage);
    // Stored even while hidden, so a later Show binds its objects on the new stage. A null stage
    // ends the work here and makes Show refuse.
    m_pStage = pStage;
    m_eOrientation = eOrientation;
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    // Must come before the redraw, which would otherwise work on the old stage's objects. The
    // container is shown last, already filled from the held data.
    AssignObjects(m_pStage);
    UpdateViewData();
    if (m_pDisplayObjectsSet)
        SetVisible(m_pDisplayObjectsSet->spContainer, true);
}

} // namespace ktvpokerlib
