/*
 * Builds the display objects of a leaderboard's details page once per stage and fills them from
 * the record copy held by the list data provider. Create must succeed before the page can be
 * shown, since it supplies the stage, the definitions and the provider. From then on Show,
 * SetLeaderboardId, rotation and incoming messages run the same chain: pick the object set for the
 * stage, let the provider take or re-lay its record, work out the opt-in flag, then write list,
 * texts and visibility from it. m_pCurrentSet and m_bOptInNeeded are the state these steps share,
 * so the flag has to be settled before the texts are written.
 */
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewDetailsPage.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewDetailsPageListDataProvider.h"
#include "pokerlib/ui/promotions/leaderboards/LeaderboardsViewTools.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;
using Record = IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData;
using namespace leaderboards;

// The status that needs no opt-in when the player cannot be asked.
constexpr int STATUS_UNKNOWN = 3;
// The one status that brings up the opt-in button; with any other value, 3 included, the standings
// are shown straight away.
constexpr int STATUS_CAN_OPT_IN = 1;

// Gives null both for an expired object and for one that does not offer the list interface. The
// pointer carries no ownership, so it may be used only while the display tree keeps the list
// alive.
libzarn::IListView* ListViewOf(const Object& spObject)
{
    return spObject ? static_cast<libzarn::IListView*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW))
                    : nullptr;
}

} // namespace

// One identifier for all instances; the table gets it on subscribing and again on unsubscribing,
// so both calls have to name the same one.
const TKtvString<char> CLeaderboardsPromoViewDetailsPage::ms_strLeaderboardsSubscriberId =
    "CLeaderboardsPromoViewDetailsPage";

// The table is a plain pointer obtained from the database, so m_spDatabase is held for as long as
// the page lives. Without a database or service the pointers stay null and the methods using them
// fall back to doing nothing or to "no opt-in needed".
CLeaderboardsPromoViewDetailsPage::CLeaderboardsPromoViewDetailsPage()
    : m_spDatabase(CKtvPokerLibApplicationFactory::GetAppDatabase())
{
    if (m_spDatabase)
        m_pLeaderboardsTable = QueryAppDBTable<IKtvPokerDBLeaderboardsTable>(*m_spDatabase);
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IPromotionsHelperService::IID, &pService))
        m_pPromotionsService = static_cast<IPromotionsHelperService*>(pService);
}

CLeaderboardsPromoViewDetailsPage::~CLeaderboardsPromoViewDetailsPage()
{
    // Comes before the stage check, because the table has to be told even when the window and its
    // objects are already gone.
    Unsubscribe();
    // The list no longer reads from a provider that goes with the page; a stage that went with its window is not
    // touched.
    const Object spRoot = m_pCurrentSet ? m_pCurrentSet->wpRoot.lock() : nullptr;
    if (!spRoot || !spRoot->GetStage())
        return;
    CKtvStageLock lock(spRoot->GetStage());
    AttachList(false);
}

// A set m_pStage marks a page that was created, which is how a second call is refused. The
// definitions are kept as a plain pointer and read again whenever a new stage needs its objects,
// so they must outlive the page.
bool CLeaderboardsPromoViewDetailsPage::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                               CKtvObject* pDefinitions, CKtvVariant* pConfiguration)
{
    if (!pDefinitions || !pConfiguration || !spContainer || m_pStage)
        return false;
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    const CKtvVariant* pDetails = dbread::Find(*pConfiguration, "detailsPage");
    const CKtvVariant* pPrefix = pDetails ? dbread::Find(*pDetails, "containerDefPrefix") : nullptr;
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING || !CreateListDataProvider(pDefinitions, pConfiguration))
        return false;
    m_strContainerId = pszId;
    m_strContainerDefPrefix = pPrefix->AsString();
    m_pDefinitions = pDefinitions;
    m_pConfiguration = pConfiguration;
    // Assigned last: a container that is not on a stage leaves m_pStage null, so Create can be
    // tried again and then reuses the provider already made.
    m_pStage = spContainer->GetStage();
    return m_pStage != nullptr;
}

// The provider is kept only once it has initialized; after a failure the half-made one is dropped
// and the next call starts with a fresh one.
bool CLeaderboardsPromoViewDetailsPage::CreateListDataProvider(CKtvObject* pDefinitions, CKtvVariant* pConfiguration)
{
    if (!m_spListDataProvider) {
        auto spProvider = std::make_shared<CLeaderboardsPromoViewDetailsPageListDataProvider>();
        if (spProvider->Initialize(pDefinitions, pConfiguration))
            m_spListDataProvider = std::move(spProvider);
    }
    return m_spListDataProvider != nullptr;
}

// Landscape is the fallback when there is no device object to ask.
libzarn::IDevice::eDeviceOrientation CLeaderboardsPromoViewDetailsPage::CurrentOrientation() const
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

// Looks each part up below the root by the shared id prefix plus a fixed suffix: with a prefix of
// "Page", the title is "PageTextName". A part the layout lacks stays an empty weak pointer, and
// the code that uses it copes with null.
void CLeaderboardsPromoViewDetailsPage::FindObjects(__SDisplayObjectsSet__& set, const Object& spRoot)
{
    libzarn::IStage* pStage = m_pStage;
    const auto find = [&](const char* pszSuffix) {
        return std::weak_ptr<libzarn::IDisplayObject>(FindBelow(pStage, spRoot.get(), m_strChildIdPrefix + pszSuffix));
    };
    set.wpRoot = spRoot;
    set.wpTitle = find("TextName");
    set.wpOptInButton = find("ButtonOptIn");
    set.wpUserPositionContainer = find("UserPositionContainer");
    set.wpUserPosition = find("TextUserPosition");
    set.wpUserName = find("TextUserName");
    set.wpUserPoints = find("TextUserPoints");
    set.wpList = find("List");
    set.wpReadMoreLink = find("LinkReadMore");
    set.wpEndTimeContainer = find("ContainerExpiredData");
    set.wpEndTime = find("TextExpiredValue");
    // Added here because this runs once for each root built, so showing the page again on the same
    // stage does not add the listener a second time.
    if (const Object spLink = set.wpReadMoreLink.lock()) {
        if (auto spListener = CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener())
            spLink->AddEventListener(spListener);
    }
    set.bBuilt = true;
}

// Makes m_pCurrentSet point at the objects for the given stage, building them on first use. Sets
// are kept by stage alone; the orientation only chooses which definition a new set is built from.
// If anything needed is missing, m_pCurrentSet ends up null, and callers must check it.
void CLeaderboardsPromoViewDetailsPage::AssignObjects(libzarn::IStage* pStage, eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    // The root is held weakly, so a set whose root has been destroyed counts as absent and is
    // built anew.
    if (__SDisplayObjectsSet__* pSet = m_records.Find(pStage); pSet && pSet->bBuilt && pSet->wpRoot.lock()) {
        m_pCurrentSet = pSet;
        return;
    }
    m_pCurrentSet = nullptr;
    if (!m_pDefinitions)
        return;
    CKtvVariant definition;
    if (!m_pDefinitions->GetParameter(m_strContainerDefPrefix + OrientationSuffix(eOrientation), definition) ||
        definition.GetType() != CKtvVariant::Type::MAP || definition.AsMap().empty())
        return;
    const Object spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (!spContainer || !pCreator)
        return;
    const Object spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
    if (!spRoot)
        return;
    // Taken from the first root that has an id and then kept, so the roots for both orientations
    // must name their children with the same prefix.
    if (m_strChildIdPrefix.empty() && spRoot->GetID())
        m_strChildIdPrefix = spRoot->GetID();
    // Hidden before it joins the tree, so that a page without its texts is not seen; Show and
    // OnOrientationChanged reveal it as their last step.
    spRoot->SetVisible(false);
    spContainer->AddChild(spRoot, true);
    // The set belongs to m_records; m_pCurrentSet merely points into it.
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    FindObjects(set, spRoot);
    m_pCurrentSet = &set;
}

// Works before the first Show as well, as it builds the objects itself; the root it then returns
// is still hidden.
Object CLeaderboardsPromoViewDetailsPage::GetPageContainerDisplayObject()
{
    CKtvStageLock lock(m_pStage);
    if (!m_pCurrentSet)
        AssignObjects(m_pStage, CurrentOrientation());
    return m_pCurrentSet ? m_pCurrentSet->wpRoot.lock() : nullptr;
}

// The category named in the record wins. If that is empty, the promotions service is asked to
// suggest one for the leaderboard's id. An empty result means there is nothing to opt in to.
TKtvString<char> CLeaderboardsPromoViewDetailsPage::OptInCategory()
{
    Record record;
    if (!m_spListDataProvider || !m_spListDataProvider->GetCurrentLeaderboardRecord(record))
        return {};
    if (!record.m_strOptInCategory.empty() || !m_pPromotionsService)
        return record.m_strOptInCategory;
    TKtvString<char> strSuggested;
    if (m_pPromotionsService->GetSuggestedPromotionDynamicActivationCategoryName(record.m_strId, strSuggested))
        return strSuggested;
    return {};
}

// Starts from STATUS_UNKNOWN, so a missing service or an empty category clears the flag: 3 is not
// 1, hence no opt-in. Only a reported 1 sets it.
void CLeaderboardsPromoViewDetailsPage::UpdateOptInFlag()
{
    Record record;
    if (!m_spListDataProvider || !m_spListDataProvider->GetCurrentLeaderboardRecord(record))
        return;
    int nStatus = STATUS_UNKNOWN;
    const TKtvString<char> strCategory = OptInCategory();
    if (m_pPromotionsService && !strCategory.empty())
        nStatus = m_pPromotionsService->GetPromotionDynamicActivationStatus(strCategory);
    m_bOptInNeeded = nStatus == STATUS_CAN_OPT_IN;
}

// Passing a null provider cuts the list loose from the page's provider. The provider itself and
// its record are untouched, so the list can be attached again later.
void CLeaderboardsPromoViewDetailsPage::AttachList(bool bAttach)
{
    if (!m_pCurrentSet)
        return;
    if (libzarn::IListView* pList = ListViewOf(m_pCurrentSet->wpList.lock()))
        pList->SetDataProvider(bAttach ? m_spListDataProvider : nullptr);
}

// Only attaches the list; detaching is left to hiding, rotation and the destructor.
void CLeaderboardsPromoViewDetailsPage::ApplyOptInState()
{
    if (!m_pCurrentSet)
        return;
    SetVisibleOf(m_pCurrentSet->wpOptInButton.lock().get(), m_bOptInNeeded);
    if (!m_bOptInNeeded)
        AttachList(true);
}

// Holds at most one subscription. m_strSubscribedId remembers what was actually subscribed, apart
// from m_strLeaderboardId, which may already name the next leaderboard. Repeating the call for the
// same id does nothing.
void CLeaderboardsPromoViewDetailsPage::Subscribe()
{
    if (!m_pLeaderboardsTable || m_strLeaderboardId.empty() || m_strSubscribedId == m_strLeaderboardId)
        return;
    Unsubscribe();
    m_pLeaderboardsTable->SubscribeLeadeboardDetailsUpdate(m_strLeaderboardId, ms_strLeaderboardsSubscriberId, 0);
    m_strSubscribedId = m_strLeaderboardId;
}

void CLeaderboardsPromoViewDetailsPage::Unsubscribe()
{
    if (!m_pLeaderboardsTable || m_strSubscribedId.empty())
        return;
    // Uses the remembered id, because m_strLeaderboardId may have changed since the subscription
    // was made.
    m_pLeaderboardsTable->UnsubscribeLeadeboardDetailsUpdate(m_strSubscribedId, ms_strLeaderboardsSubscriberId);
    m_strSubscribedId.clear();
}

void CLeaderboardsPromoViewDetailsPage::Show(bool bShow)
{
    CKtvStageLock lock(m_pStage);
    if (bShow == m_bVisible)
        return;
    if (bShow) {
        const eDeviceOrientation eOrientation = CurrentOrientation();
        AssignObjects(m_pStage, eOrientation);
        // Returns with m_bVisible still false, so a later Show(true) tries again instead of being
        // dismissed as a repeat.
        if (!m_pCurrentSet)
            return;
        Subscribe();
        if (m_spListDataProvider) {
            // A hidden page does not pass a new id on, so the provider catches up here.
            m_spListDataProvider->SetLeaderboardId(m_strLeaderboardId);
            m_spListDataProvider->NotifyOrientationChanged(eOrientation);
            // Needed although SetLeaderboardId notifies too: for an unchanged id that call returns
            // early, and the record from the last time the page was shown would stay. The opt-in
            // flag is read from this fresh copy.
            m_spListDataProvider->NotifyObserversOnChanged();
            UpdateOptInFlag();
        }
        ApplyOptInState();
        UpdateUserPositionContainerData();
        UpdateLeaderboardTitle();
        SetVisibleOf(m_pCurrentSet->wpRoot.lock().get(), true);
    } else {
        if (m_pCurrentSet) {
            SetVisibleOf(m_pCurrentSet->wpRoot.lock().get(), false);
            // A hidden page's list no longer follows the provider; the next Show attaches it again
            // through ApplyOptInState.
            AttachList(false);
            SetVisibleOf(m_pCurrentSet->wpOptInButton.lock().get(), false);
        }
        Unsubscribe();
    }
    m_bVisible = bShow;
}

// While hidden only the id is stored, and Show does the rest. While visible the provider must get
// the id before the flag and texts are worked out, since both come from its record.
void CLeaderboardsPromoViewDetailsPage::SetLeaderboardId(const TKtvString<char>& strId)
{
    CKtvStageLock lock(m_pStage);
    if (strId == m_strLeaderboardId)
        return;
    m_strLeaderboardId = strId;
    if (!m_bVisible)
        return;
    // A visible page polls what it shows: the subscription moves with the leaderboard.
    Unsubscribe();
    // Subscribe returns at once for an empty id without ending an older subscription, which is why
    // the explicit Unsubscribe stands before it.
    Subscribe();
    if (!m_spListDataProvider)
        return;
    m_spListDataProvider->SetLeaderboardId(strId);
    UpdateOptInFlag();
    ApplyOptInState();
    UpdateUserPositionContainerData();
    UpdateLeaderboardTitle();
}

// The provider goes first: it copies the new record from the table, and the player's own standing
// is then read from that copy.
void CLeaderboardsPromoViewDetailsPage::RefreshLeaderboardData()
{
    if (m_spListDataProvider)
        m_spListDataProvider->NotifyObserversOnChanged();
    UpdateUserPositionContainerData();
}

// Fills the player's own standing and the end time from the provider's record. Runs under the
// stage lock, which callers may already hold.
void CLeaderboardsPromoViewDetailsPage::UpdateUserPositionContainerData()
{
    if (!m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    const Object spContainer = m_pCurrentSet ? m_pCurrentSet->wpUserPositionContainer.lock() : nullptr;
    if (!spContainer)
        return;
    // While opt-in is pending the container stays visible, and the standing and end time are left
    // as they are.
    if (m_bOptInNeeded) {
        spContainer->SetVisible(true);
        return;
    }
    Record record;
    const bool bRecord = m_spListDataProvider && m_spListDataProvider->GetCurrentLeaderboardRecord(record);
    // m_iPosition is a zero-based index into m_vecPlayers. With 10 players, 4 selects the fifth
    // entry and is shown as "5"; -1 or 10 selects nobody and hides the container.
    const bool bStanding = bRecord && record.m_iPosition >= 0 &&
                           static_cast<size_t>(record.m_iPosition) < record.m_vecPlayers.size();
    spContainer->SetVisible(bStanding);
    if (bStanding) {
        const auto& standing = record.m_vecPlayers[static_cast<size_t>(record.m_iPosition)];
        TKtvString<char> strText;
        SetTextOf(m_pCurrentSet->wpUserPosition.lock().get(), strText.Format("%d", record.m_iPosition + 1));
        SetTextOf(m_pCurrentSet->wpUserName.lock().get(),
                  standing.m_strAlias.empty() ? standing.m_strInitials : standing.m_strAlias);
        SetTextOf(m_pCurrentSet->wpUserPoints.lock().get(), strText.Format("%u", standing.m_uAmount));
    }
    if (!bRecord)
        return;
    SetVisibleOf(m_pCurrentSet->wpEndTimeContainer.lock().get(), record.m_ullEnd != 0);
    // Zero means no end time, and its container is hidden. The mask drops the top bit so that the
    // signed value cannot turn negative: 0x8000000000000005 becomes 5.
    if (record.m_ullEnd != 0) {
        SetTextOf(m_pCurrentSet->wpEndTime.lock().get(),
                  CDateTimeUtil::FormatTimestamp(static_cast<int64_t>(record.m_ullEnd & INT64_MAX),
                                                 "%Y-%m-%d  %H:%M", true, true, false));
    }
}

void CLeaderboardsPromoViewDetailsPage::UpdateLeaderboardTitle()
{
    if (!m_pStage || !m_pCurrentSet || !m_spListDataProvider)
        return;
    CKtvStageLock lock(m_pStage);
    Record record;
    const bool bRecord = m_spListDataProvider->GetCurrentLeaderboardRecord(record);
    // Without a record the title is emptied, so the name of the previous leaderboard does not
    // linger.
    SetTextOf(m_pCurrentSet->wpTitle.lock().get(), bRecord ? record.m_strName : TKtvString<char>());
}

// Only a click on the opt-in button is consumed; the other messages are passed on, including those
// the page has acted upon.
int CLeaderboardsPromoViewDetailsPage::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    // Handled before the visibility check, so a hidden page drops its record as well.
    if (nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        CKtvStageLock lock(m_pStage);
        if (m_spListDataProvider)
            m_spListDataProvider->NotifyObserversOnInvalidated();
        return MESSAGE_PASSED_ON;
    }
    if (!m_bVisible || !m_pCurrentSet)
        return MESSAGE_PASSED_ON;
    // The flag is worked out anew, and if opt-in is no longer needed ApplyOptInState hides the
    // button and attaches the list.
    if (!pTarget && nId == ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED) {
        CKtvStageLock lock(m_pStage);
        UpdateOptInFlag();
        ApplyOptInState();
        UpdateUserPositionContainerData();
        UpdateLeaderboardTitle();
        return MESSAGE_PASSED_ON;
    }
    if (!pTarget && nId == IKtvPokerDBLeaderboardsTable::ZRM_KTVPOKERLIB_LEADERBOARD_STANDING_UPDATED) {
        CKtvStageLock lock(m_pStage);
        RefreshLeaderboardData();
        return MESSAGE_PASSED_ON;
    }
    if (nId != libzarn::ZRM_LCLICK_END || !pTarget)
        return MESSAGE_PASSED_ON;
    CKtvStageLock lock(m_pStage);
    const Object spButton = m_pCurrentSet ? m_pCurrentSet->wpOptInButton.lock() : nullptr;
    // Requiring a visible button makes a second click fall through, because the first one hides it
    // below.
    if (!spButton || spButton.get() != pTarget || !spButton->GetVisible() || !m_bOptInNeeded)
        return MESSAGE_PASSED_ON;
    const TKtvString<char> strCategory = OptInCategory();
    if (!strCategory.empty() && m_pPromotionsService)
        m_pPromotionsService->SetPromotionDynamicActivationStatus(strCategory, true);
    // m_bOptInNeeded stays set here; the standings appear once the activation message reports a
    // changed status.
    spButton->SetVisible(false);
    return MESSAGE_CONSUMED;
}

// Clears the old stage's objects while m_pCurrentSet still points at them. m_bVisible stays true,
// which tells OnOrientationChanged to bring the page back, and the subscription is kept.
void CLeaderboardsPromoViewDetailsPage::OnBeforeOrientationChanged(eDeviceOrientation)
{
    if (!m_bVisible || !m_pCurrentSet)
        return;
    SetVisibleOf(m_pCurrentSet->wpOptInButton.lock().get(), false);
    AttachList(false);
    SetVisibleOf(m_pCurrentSet->wpRoot.lock().get(), false);
}

void CLeaderboardsPromoViewDetailsPage::OnOrientationChanged(eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // Stored for a hidden page too, so that the next Show builds on the new stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(pStage, eOrientation);
    if (!m_pCurrentSet)
        return;
    // Done before the list is attached, so its rows are built from the definitions of the new
    // orientation. The record is not read again.
    if (m_spListDataProvider)
        m_spListDataProvider->NotifyOrientationChanged(eOrientation);
    ApplyOptInState();
    UpdateUserPositionContainerData();
    UpdateLeaderboardTitle();
    SetVisibleOf(m_pCurrentSet->wpRoot.lock().get(), true);
}

} // namespace ktvpokerlib
