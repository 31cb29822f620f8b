// The dashboard view: creation parameters, the page and its tile areas per stage, showing and hiding with the
// page's textures, the re-evaluation of the tile areas and the view's messages.

#include "client/lobby/dashboard/CTalvekLobbyDashboardView.h"

#include <cstdint>
#include <cstdio>
#include <mutex>

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/container/CLobbySDIChildViewTree.h"
#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlNeverPlayedGame.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetChangeIdentity.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlBonusShop.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlCashGamesTicketsToExpire.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlLastPlayedCashGame.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlLastPlayedZentrix.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlMTT.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlPellorCommunity.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlTournamentTicketsToExpire.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlGameLab.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlLoyalty.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlPlaythroughBonus.h"
#include "client/lobby/dashboard/widgets/promotions/DashboardPromotionControlFactories.h"
#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/services/dashboard/DashboardWidgetTypes.h"
#include "client/services/dashboard/IKtvPokerDashboardViewHelperService.h"
#include "client/services/dashboard/IKtvPokerDashboardViewServiceWidgetProvider.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "framework/window/CWindowsManager.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CCachedAssetsLoadingHelper;
using ktvpokerlib::CKtvStageLock;

namespace {

// The process-wide table from widget type to control factory. After the first fill, the map is
// read and changed only with the mutex held.
struct SFactories {
    std::mutex mutex;
    std::map<int32_t, CTalvekLobbyDashboardView::ControlFactory> map;
};

template <typename TControl>
std::unique_ptr<CDashboardViewWidgetControlBase> MakeControl()
{
    return std::make_unique<TControl>();
}

// Takes no lock itself: it runs either inside the call_once of Factories or under the mutex held
// by ResetWidgetControlFactories. Clearing first also drops registrations for types that have no
// default.
void FillDefaultFactories(std::map<int32_t, CTalvekLobbyDashboardView::ControlFactory>& map)
{
    map.clear();
    for (int32_t nType : {dashboard::DASHBOARD_WIDGET_SETTINGS_KEY_5, dashboard::DASHBOARD_WIDGET_SETTINGS_KEY_6,
                          dashboard::DASHBOARD_WIDGET_PLAIN_PAGE})
        map[nType] = [] { return std::make_unique<CDashboardViewWidgetControlBase>(); };
    map[dashboard::DASHBOARD_WIDGET_NEVER_PLAYED_GAME] = [] {
        return std::unique_ptr<CDashboardViewWidgetControlBase>(std::make_unique<CDashboardWidgetControlNeverPlayedGame>());
    };
    // The identity, community, bonus-shop, tournament schedule, tickets and last-played tiles.
    map[dashboard::DASHBOARD_WIDGET_CHANGE_IDENTITY] = MakeControl<CDashboardWidgetChangeIdentity>;
    map[dashboard::DASHBOARD_WIDGET_COMMUNITY] = MakeControl<CDashboardWidgetControlPellorCommunity>;
    map[dashboard::DASHBOARD_WIDGET_BONUS_SHOP] = MakeControl<CDashboardWidgetControlBonusShop>;
    map[dashboard::DASHBOARD_WIDGET_MTT] = MakeControl<CDashboardWidgetControlMTT>;
    map[dashboard::DASHBOARD_WIDGET_CASH_GAME_TICKETS_TO_EXPIRE] =
        MakeControl<CDashboardWidgetControlCashGamesTicketsToExpire>;
    map[dashboard::DASHBOARD_WIDGET_TOURNAMENT_TICKETS_TO_EXPIRE] =
        MakeControl<CDashboardWidgetControlTournamentTicketsToExpire>;
    map[dashboard::DASHBOARD_WIDGET_LAST_PLAYED_ZENTRIX] = MakeControl<CDashboardWidgetControlLastPlayedZentrix>;
    map[dashboard::DASHBOARD_WIDGET_LAST_PLAYED_CASH_GAME] = MakeControl<CDashboardWidgetControlLastPlayedCashGame>;
    map[dashboard::DASHBOARD_WIDGET_LAST_PLAYED_VORTAN_CASH_GAME] =
        MakeControl<CDashboardWidgetControlLastPlayedCashGame>;
    // The loyalty, Game Lab and playthrough-bonus tiles.
    map[dashboard::DASHBOARD_WIDGET_LOYALTY] = MakeControl<CDashboardWidgetControlLoyalty>;
    map[dashboard::DASHBOARD_WIDGET_GAME_LAB] = MakeControl<CDashboardWidgetControlGameLab>;
    map[dashboard::DASHBOARD_WIDGET_PLAYTHROUGH_BONUS] = MakeControl<CDashboardWidgetControlPlaythroughBonus>;
    // The promotion tiles.
    dashboard::AddPromotionControlFactories(map);
}

// The defaults are filled in before the reference is first handed out, so no caller can meet a
// half-filled map, even when several threads ask at once.
SFactories& Factories()
{
    static SFactories factories;
    static std::once_flag once;
    std::call_once(once, [] { FillDefaultFactories(factories.map); });
    return factories;
}

// Returns a copy, so the factory runs after the mutex is released and may itself use the
// registration functions. An unknown type gives an empty function, which CreateWidgetControl tests
// for.
CTalvekLobbyDashboardView::ControlFactory FindFactory(int32_t nType)
{
    SFactories& factories = Factories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    auto it = factories.map.find(nType);
    return it == factories.map.end() ? CTalvekLobbyDashboardView::ControlFactory() : it->second;
}

} // namespace

// An empty factory removes the type, after which its providers get no control. Controls already
// cached in a view are not touched; only later creations see the change.
void CTalvekLobbyDashboardView::RegisterWidgetControlFactory(int32_t nType, ControlFactory fnFactory)
{
    SFactories& factories = Factories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    if (fnFactory)
        factories.map[nType] = std::move(fnFactory);
    else
        factories.map.erase(nType);
}

void CTalvekLobbyDashboardView::ResetWidgetControlFactories()
{
    SFactories& factories = Factories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    FillDefaultFactories(factories.map);
}

// A failed service query leaves m_pService null, and Create then refuses. The assets manager may
// also stay null, which the unloading code checks for.
CTalvekLobbyDashboardView::CTalvekLobbyDashboardView()
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerDashboardViewHelperService::IID,
                                                                             &pService))
        m_pService = static_cast<IKtvPokerDashboardViewHelperService*>(pService);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pAssetsManager = pBoss->GetSharedAssetsManager();
}

// The pending call is taken off the juggler first. The slots hold plain pointers into
// m_mapControls, so they are emptied before the controls they point to are destroyed.
CTalvekLobbyDashboardView::~CTalvekLobbyDashboardView()
{
    CancelDelayedUnload();
    m_vecSlots.clear();
    m_mapControls.clear();
}

// Tile areas count from 1 and slots from 0: with three slots, area 3 reads m_vecSlots[2], while 0,
// negative numbers and 4 give null. An area that shows nothing gives null too.
IDashboardViewWidgetControl* CTalvekLobbyDashboardView::GetTileAreaControl(int32_t nTileArea) const
{
    return nTileArea >= 1 && static_cast<size_t>(nTileArea) <= m_vecSlots.size() ? m_vecSlots[nTileArea - 1] : nullptr;
}

// Finds controls that are not on show as well, because a control stays cached after its slot is
// emptied.
IDashboardViewWidgetControl* CTalvekLobbyDashboardView::GetCachedControl(int32_t nProviderId) const
{
    auto it = m_mapControls.find(nProviderId);
    return it == m_mapControls.end() ? nullptr : it->second.get();
}

void CTalvekLobbyDashboardView::ReadAssetsParams(const CKtvVariant& assets)
{
    if (const CKtvVariant* pTextures = dbread::Find(assets, "textures"))
        m_varTextures.CopyFrom(*pTextures);
    const CKtvVariant* pGroup = dbread::Find(assets, "groupName");
    if (pGroup && pGroup->GetType() == CKtvVariant::Type::STRING)
        m_strGroupName = pGroup->AsString();
    m_bKeepAssetsOnLogout = dbread::Bool(dbread::Find(assets, "keepAssetsOnLogout"), false);
    // A missing or non-numeric delay counts as 0, and 1 or less means unloading at once. Keeping
    // the assets on logout works by cancelling a pending unload, so the flag is cleared when there
    // is no delay: 1 gives 0 and false, while 30 stays 30 and leaves the flag as read.
    const CKtvVariant* pDelay = dbread::Find(assets, "delayAssetsUnloading");
    m_nUnloadDelay = dbread::IsNumber(pDelay) ? dbread::Int(pDelay) : 0;
    if (m_nUnloadDelay <= 1) {
        m_nUnloadDelay = 0;
        m_bKeepAssetsOnLogout = false;
    }
}

bool CTalvekLobbyDashboardView::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                       CKtvObject* pDefinitions)
{
    if (!m_pService || !spContainer || !pDefinitions || m_bCreated)
        return false;
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    const CKtvVariant* pPrefix = dbread::Find(m_varCreationParams, PREFIX_PARAM);
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING || pPrefix->AsString().empty())
        return false;
    if (const CKtvVariant* pAssets = dbread::Find(m_varCreationParams, "assets"))
        ReadAssetsParams(*pAssets);
    // Nothing above this point returns after changing a member, so a refused Create leaves the
    // view as it was.
    m_strContainerId = pszId;
    m_strPagePrefix = pPrefix->AsString();
    m_pDefinitions = pDefinitions;
    // Held weakly, so the view does not keep the container alive. The definitions are a plain
    // pointer and must outlive the view's last AssignObjects or CreateWidgetControl call.
    m_wpContainer = spContainer;
    m_pStage = spContainer->GetStage();
    m_bCreated = true;
    return true;
}

void CTalvekLobbyDashboardView::AssignObjects(libzarn::IStage* pStage,
                                              libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    // Trees are kept per stage: coming back to an earlier stage only switches m_pSet to the set
    // built there.
    if (auto it = m_mapSets.find(pStage); it != m_mapSets.end()) {
        m_pSet = it->second.get();
        return;
    }
    // Cleared before the build, so that a failure leaves no set of another stage selected. The
    // users of m_pSet take null as "no page".
    m_pSet = nullptr;
    if (!m_pDefinitions)
        return;
    std::shared_ptr<libzarn::IDisplayObject> spRoot = CLobbySDIChildViewTree::Build(
        pStage, *m_pDefinitions, m_strPagePrefix.c_str(), m_strContainerId.c_str(), eOrientation, m_strViewId);
    if (!spRoot)
        return;
    auto upSet = std::make_unique<SDisplayObjectsSet>();
    upSet->spRoot = spRoot;
    upSet->spClose = pStage->GetDisplayObjectPtr(m_strViewId + CLOSE_SUFFIX, spRoot.get());
    // The areas must be numbered from 1 without gaps, as the first missing name ends the search:
    // with 1, 2 and 4 defined, only two areas are found.
    for (int nArea = 1;; ++nArea) {
        char szName[64];
        std::snprintf(szName, sizeof(szName), "%s%d", TILE_AREA_SUFFIX, nArea);
        std::shared_ptr<libzarn::IDisplayObject> spArea = pStage->GetDisplayObjectPtr(m_strViewId + szName, spRoot.get());
        if (!spArea)
            break;
        upSet->vecTileAreas.push_back(std::move(spArea));
    }
    // The slots are sized by the first stage that has tile areas and keep their contents on later
    // stages, so the controls on show survive a change of stage.
    if (m_vecSlots.empty())
        m_vecSlots.assign(upSet->vecTileAreas.size(), nullptr);
    // The plain pointer is taken before the move; the set itself stays at the same address when
    // the map becomes its owner.
    m_pSet = upSet.get();
    m_mapSets[pStage] = std::move(upSet);
}

std::unique_ptr<CDashboardViewWidgetControlBase>
CTalvekLobbyDashboardView::CreateWidgetControl(IKtvPokerDashboardViewServiceWidgetProvider* pProvider)
{
    if (!pProvider || !m_pSet)
        return nullptr;
    const int32_t nArea = pProvider->GetWidgetTileArea();
    // Both limits are needed, because the slot count comes from an earlier stage while the areas
    // belong to the current one and may be fewer.
    if (nArea <= 0 || static_cast<size_t>(nArea) > m_vecSlots.size() ||
        static_cast<size_t>(nArea) > m_pSet->vecTileAreas.size())
        return nullptr;
    const ControlFactory fnFactory = FindFactory(pProvider->GetWidgetType());
    std::unique_ptr<CDashboardViewWidgetControlBase> upControl = fnFactory ? fnFactory() : nullptr;
    if (!upControl)
        return nullptr;
    upControl->SetWidgetProvider(pProvider);
    // A control whose Create fails is destroyed on return and never cached, so a later update
    // makes a new attempt.
    if (!upControl->Create(m_pSet->vecTileAreas[nArea - 1], m_pDefinitions))
        return nullptr;
    return upControl;
}

// Empties the slot but leaves the control in m_mapControls for its next showing. The index is not
// checked; callers pass one below the slot count.
void CTalvekLobbyDashboardView::HideSlot(size_t nIndex)
{
    if (m_vecSlots[nIndex])
        m_vecSlots[nIndex]->Show(false);
    m_vecSlots[nIndex] = nullptr;
}

void CTalvekLobbyDashboardView::UpdateWidgetsInTileAreas()
{
    if (!m_pService)
        return;
    CKtvStageLock lock(m_pStage);
    for (size_t nIndex = 0; nIndex < m_vecSlots.size(); ++nIndex) {
        // 0 stands for an empty slot, so the comparison below relies on provider ids other than 0.
        const int32_t nShown = m_vecSlots[nIndex] ? m_vecSlots[nIndex]->GetWidgetProviderId() : 0;
        IKtvPokerDashboardViewServiceWidgetProvider* pWinner =
            m_pService->GetActiveWidgetProviderByTileArea(static_cast<int32_t>(nIndex + 1));
        // An unchanged winner is left alone, without being hidden and shown again. If the slot
        // shows provider 7 and the winner is 9, control 7 is hidden, then control 9 is taken from
        // the cache or created, shown and put in the slot.
        if (pWinner && pWinner->GetWidgetProviderId() == nShown)
            continue;
        HideSlot(nIndex);
        if (!pWinner)
            continue;
        const int32_t nId = pWinner->GetWidgetProviderId();
        auto it = m_mapControls.find(nId);
        // When no control can be made, the slot stays empty and the next update asks again.
        if (it == m_mapControls.end()) {
            std::unique_ptr<CDashboardViewWidgetControlBase> upControl = CreateWidgetControl(pWinner);
            if (!upControl)
                continue;
            it = m_mapControls.emplace(nId, std::move(upControl)).first;
        }
        it->second->Show(true);
        m_vecSlots[nIndex] = it->second.get();
    }
}

void CTalvekLobbyDashboardView::LoadTextures()
{
    std::vector<std::shared_ptr<CKtvVariant>> vecList =
        CDashboardViewWidgetControlBase::CollectTexturesToLoad(m_varTextures, m_strGroupName, m_pAssetsManager);
    // With nothing to load no loader is made, so a later hiding takes the group removal path in
    // UnloadAfterHiding.
    if (vecList.empty())
        return;
    // m_pLoaderStage remembers the stage that owns the loader's messages. m_pStage can change with
    // the orientation while loading runs, and IsOwnLoaderNotice has to compare with the stage used
    // here.
    if (!m_upLoader) {
        m_upLoader = std::make_unique<CCachedAssetsLoadingHelper>();
        m_pLoaderStage = m_pStage;
        m_upLoader->SetMessageOwnerObject(m_pStage);
    }
    m_upLoader->SetTexturesList(std::move(vecList));
    m_upLoader->StartEnqueueAssetsByCachedFileService();
}

void CTalvekLobbyDashboardView::DestroyAssetsLoaderHelper()
{
    m_upLoader.reset();
    m_pLoaderStage = nullptr;
}

bool CTalvekLobbyDashboardView::Show(bool bVisible)
{
    // The stage comes from the container in Create or from OnOrientationChanged; without one the
    // view can neither show nor hide.
    if (!m_bCreated || bVisible == m_bVisible || !m_pStage)
        return false;
    if (bVisible) {
        {
            // The lock lives in its own block, so it is released before the message is posted
            // below.
            CKtvStageLock lock(m_pStage);
            if (m_spDelayedUnload)
                CancelDelayedUnload(); // the textures are still loaded
            else
                LoadTextures();
            m_pService->RequestProvidersDataUpdate();
            // Must run before the update: it selects m_pSet, which CreateWidgetControl needs, and
            // sizes the slots on the first showing. With no slots the update would have nothing to
            // walk through.
            AssignObjects(m_pStage, CDashboardViewWidgetControlBase::CurrentOrientation());
            UpdateWidgetsInTileAreas();
            if (m_pSet && m_pSet->spRoot)
                m_pSet->spRoot->SetVisible(true);
            m_bVisible = true;
        }
        PostToStage(talveklobby::GM_KTVPOKER_DASHBOARD_VIEW_SHOWN, CKtvVariant());
        return true;
    }
    {
        CKtvStageLock lock(m_pStage);
        // With every slot emptied, the next showing treats each area as new and shows its winner
        // again, mostly from cached controls.
        for (size_t nIndex = 0; nIndex < m_vecSlots.size(); ++nIndex)
            HideSlot(nIndex);
        if (m_pSet && m_pSet->spRoot)
            m_pSet->spRoot->SetVisible(false);
        m_bVisible = false;
    }
    UnloadAfterHiding();
    PostToStage(talveklobby::GM_KTVPOKER_DASHBOARD_VIEW_HIDDEN, CKtvVariant());
    return true;
}

void CTalvekLobbyDashboardView::UnloadAfterHiding()
{
    // A loader that still exists has not reported its end, since OnVisibleMessage drops it on that
    // notice. Loading is aborted, and neither a group removal nor a delayed unload follows.
    if (m_upLoader) {
        m_upLoader->AbortLoadingProcess();
        DestroyAssetsLoaderHelper();
        return;
    }
    if (m_strGroupName.empty())
        return;
    // The delay is never 1 here, because ReadAssetsParams turns everything up to 1 into 0.
    if (m_nUnloadDelay <= 0) {
        if (m_pAssetsManager)
            m_pAssetsManager->RemoveGroupResources(m_strGroupName, false);
        return;
    }
    ScheduleDelayedUnload();
}

// The delay runs on the root window's juggler, not on one of the view's stage. Any missing link on
// the way gives null, and then no unload is scheduled.
libzarn::IJuggler* CTalvekLobbyDashboardView::GetDelayJuggler() const
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
    libzarn::IWindow* pRoot = pWindows ? pWindows->GetRootWindow() : nullptr;
    return pRoot ? pRoot->GetJuggler() : nullptr;
}

// Removing the call may come too late, when it has already run and its message is waiting. The
// empty pointer and the raised token make OnDelayedUnload ignore such a message.
void CTalvekLobbyDashboardView::CancelDelayedUnload()
{
    if (!m_spDelayedUnload)
        return;
    if (libzarn::IJuggler* pJuggler = GetDelayJuggler())
        pJuggler->Remove(m_spDelayedUnload);
    m_spDelayedUnload.reset();
    ++m_nDelayedToken;
}

void CTalvekLobbyDashboardView::ScheduleDelayedUnload()
{
    // At most one unload is pending at a time.
    CancelDelayedUnload();
    libzarn::IJuggler* pJuggler = GetDelayJuggler();
    if (!pJuggler)
        return;
    // The juggler runs the call on the render thread: it only posts, and the message thread does the unloading.
    const int64_t nToken = ++m_nDelayedToken;
    // The call captures the container weakly and not the view, so it can still run harmlessly
    // after either is gone.
    std::weak_ptr<libzarn::IDisplayObject> wpContainer = m_wpContainer;
    m_spDelayedUnload = pJuggler->DelayCall(
        [wpContainer, nToken](const CKtvVariant&) {
            if (const auto spContainer = wpContainer.lock())
                spContainer->PostFrameworkMessage(dashboard::GM_KTVPOKER_DASHBOARD_VIEW_DELAYED_UNLOAD,
                                                  CKtvVariant(static_cast<long long>(nToken)));
        },
        static_cast<long long>(m_nUnloadDelay) * 1000, CKtvVariant());
}

void CTalvekLobbyDashboardView::OnDelayedUnload(const CKtvVariant& payload)
{
    // The token tells a late message from the current one. The first hiding schedules with 1,
    // showing again cancels and raises it to 2, the next hiding schedules with 3; a message still
    // carrying 1 is then ignored although an unload is pending.
    if (!m_spDelayedUnload || !dbread::IsNumber(&payload) || dbread::Int64(&payload) != m_nDelayedToken)
        return;
    m_spDelayedUnload.reset();
    if (!m_bVisible && m_pAssetsManager && !m_strGroupName.empty())
        m_pAssetsManager->RemoveGroupResources(m_strGroupName, false);
}

void CTalvekLobbyDashboardView::PostToStage(int nId, const CKtvVariant& payload)
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, payload);
}

// Recognises the end of this view's own loading in two forms. A message with a sender must come
// from the loader's stage and carry the loader's address; one without a sender must carry its
// transaction id. Notices of other loads therefore do not drop the loader.
bool CTalvekLobbyDashboardView::IsOwnLoaderNotice(libzarn::IDisplayObject* pSender, int nId,
                                                  const CKtvVariant& payload) const
{
    if (!m_upLoader)
        return false;
    if (pSender) {
        return nId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE &&
               (pSender == m_pLoaderStage || pSender->GetStage() == m_pLoaderStage) &&
               payload.GetType() == CKtvVariant::Type::VOID_P && payload.AsVoidP() == m_upLoader.get();
    }
    return (nId == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nId == libzarn::ZRM_ASSETS_LOAD_CANCELED) &&
           dbread::IsNumber(&payload) && dbread::Int64(&payload) == m_upLoader->GetTransactionId();
}

int CTalvekLobbyDashboardView::OnVisibleMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload,
                                                bool& bDone)
{
    // bDone tells OnMessage whether to return the result at once. It is reset at the end, so
    // messages that reach the last lines go on to the widget controls.
    bDone = true;
    if (IsOwnLoaderNotice(pSender, nId, payload)) {
        DestroyAssetsLoaderHelper();
        return 0;
    }
    if (pSender) {
        if (nId == libzarn::ZRM_LCLICK_END && m_pSet->spClose && pSender == m_pSet->spClose.get())
            return 0;
        if (nId == dashboard::GM_KTVPOKER_DASHBOARD_WIDGET_ACTION) {
            const CKtvVariant* pAction = dbread::Find(payload, "actionMsgId");
            // A missing or non-numeric id becomes 0. Only ids from 1 to INT32_MAX are posted, so
            // the cast to int cannot change the value; with other ids nothing is posted, yet the
            // widget's message still counts as consumed.
            const int64_t nAction = dbread::IsNumber(pAction) ? dbread::Int64(pAction) : 0;
            if (nAction > 0 && nAction <= INT32_MAX) {
                CKtvVariant param;
                if (const CKtvVariant* pParam = dbread::Find(payload, "actionMsgParam"))
                    param.CopyFrom(*pParam);
                PostToStage(static_cast<int>(nAction), param);
            }
            return 0;
        }
    } else if (nId == dashboard::ZRM_TALVEK_DASHBOARD_WIDGETS_CHANGED ||
               nId == dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_DATA_UPDATED) {
        // The tiles are re-evaluated, but the message is not consumed, so the cached controls
        // receive it as well, including any just created.
        UpdateWidgetsInTileAreas();
    }
    bDone = false;
    return -1;
}

int CTalvekLobbyDashboardView::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    // Handled before the visibility test, because this message is meant for a hidden view.
    if (nId == dashboard::GM_KTVPOKER_DASHBOARD_VIEW_DELAYED_UNLOAD) {
        const std::shared_ptr<libzarn::IDisplayObject> spContainer = m_wpContainer.lock();
        // The delayed call posts through the container, so only that sender is accepted. If the
        // container is gone, the comparison with null fails for every sender and the message is
        // passed on.
        if (!pSender || pSender != spContainer.get())
            return -1;
        OnDelayedUnload(payload);
        return 0;
    }
    // OnVisibleMessage uses m_pSet without a test, so it may be called only with a page selected.
    if (m_bVisible && m_bCreated && m_pSet) {
        bool bDone = false;
        const int nResult = OnVisibleMessage(pSender, nId, payload, bDone);
        if (bDone)
            return nResult;
    }
    // Cancelling the pending unload is what keeps the textures loaded after a disconnection. The
    // message still goes on to the controls.
    if (nId == talveklobby::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED && m_bKeepAssetsOnLogout)
        CancelDelayedUnload();
    // All cached controls are asked, hidden ones too, in ascending order of provider id; the first
    // that returns 0 ends the round.
    for (auto& [nProviderId, upControl] : m_mapControls)
        if (upControl->OnMessage(pSender, nId, payload) == 0)
            return 0;
    return -1;
}

void CTalvekLobbyDashboardView::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    for (auto& [nProviderId, upControl] : m_mapControls)
        upControl->OnBeforeOrientationChanged(eOrientation);
    // Only the old page is hidden. m_bVisible stays true, which tells OnOrientationChanged to
    // bring up the page of the new stage.
    if (m_bVisible && m_pSet && m_pSet->spRoot)
        m_pSet->spRoot->SetVisible(false);
}

void CTalvekLobbyDashboardView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                     libzarn::IStage* pStage)
{
    // A null stage keeps the current one.
    if (pStage)
        m_pStage = pStage;
    // A hidden view builds nothing now; its next Show calls AssignObjects with the stage stored
    // above.
    if (m_bVisible) {
        AssignObjects(m_pStage, eOrientation);
        if (m_pSet && m_pSet->spRoot)
            m_pSet->spRoot->SetVisible(true);
    }
    // Comes after AssignObjects, so for a visible view the page of the new stage has been selected
    // before the controls are told, on show or not.
    for (auto& [nProviderId, upControl] : m_mapControls)
        upControl->OnOrientationChanged(eOrientation, m_pStage);
}
