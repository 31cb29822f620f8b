// The tournament lobby view's lifecycle: construction with its tables and services, creation from definitions,
// showing and hiding, switching tournaments, the subscriptions, the data store and its refresh, the picture.

#include "client/lobby/mtt/CTalvekLobbyMttSpecific.h"

#include <cstdint>
#include <functional>

#include "client/lobby/mtt/CTalvekLobbyMttHeroPlayerFinder.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificBlindsListDataProvider.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificMyVisitedTournamentsView.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificPlayersListDataProvider.h"
#include "client/lobby/mtt/detached/IDetachedSpecificMttLobbyService.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/services/tournaments/IKtvPokerTournamentMonitorService.h"
#include "pokerlib/table/hud/IKtvPokerTableHUDService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/files/KtvPathFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using View = CTalvekLobbyMttSpecific;

namespace {

// Runs the tournament lobby view from creation to hiding. Create reads the definitions and builds
// the list providers, SetTournamentId names the tournament, and Show binds the objects, copies the
// record and subscribes. OnRefresh and OnRecordChanged copy the record again and redraw. The
// providers are given the address of that copy, m_dataStore, and the hero and phase members are
// derived from it. Hiding gives back the subscriptions and sets the id to 0, so an id must be set
// again before the next Show. Sort choices are static and shared between views.
constexpr int DESKTOP_DEVICE_TYPE = 1;

// Without a device the view counts as landscape, which is 2 here as in
// CTalvekLobbyMttListDefinitions.
int CurrentOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : 2;
}

// The pointer leads into the definitions object, so it is good only while that object and its
// entry live.
const CKtvVariant* Entry(CKtvObject* pDefinitions, const char* pszName)
{
    if (!pDefinitions)
        return nullptr;
    const auto it = pDefinitions->GetParameters().find(pszName);
    return it != pDefinitions->GetParameters().end() ? it->second.get() : nullptr;
}

} // namespace

std::map<uint64_t, std::pair<int32_t, bool>> View::ms_mapCachedPlayersListSortParametersPerTour;
// Guards the static sort map; each function that touches the map takes it.
std::recursive_mutex View::ms_mutexPlayersListSortData;

// Tables and services are looked up once and kept as plain pointers. A look-up may yield nothing,
// which is why the methods test a pointer before using it.
View::CTalvekLobbyMttSpecific()
{
    using namespace ktvpokerlib;
    namespace vl = ktvpokerlib::viewlookups;
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pTickets = vl::QueryTable<IKtvPokerDBTournamentTicketsTable>(spDatabase);
    m_pTournaments = vl::QueryTable<IKtvPokerDBTournamentsDataTable>(spDatabase);
    m_pProfile = vl::QueryTable<IKtvPokerDBPlayerProfileTable>(spDatabase);
    m_pUserSettings = vl::QueryTable<IKtvCommonDBUserSettingsTable>(spDatabase);
    m_pBalance = vl::QueryTable<IKtvPokerDBBalanceTable>(spDatabase);
    m_pTokenData = vl::QueryTable<IKtvPokerTokenData>(spDatabase);
    if (IKtvCommonDBAppConfigTable* pConfig = vl::QueryTable<IKtvCommonDBAppConfigTable>(spDatabase)) {
        CKtvVariant value;
        // A missing or non-numeric setting leaves the threshold at its initial value.
        if (pConfig->GetValue("tournamentViewTime2ShowCountdown", value) && dbread::IsNumber(&value))
            m_nCountdownThreshold = dbread::UInt64(&value, DEFAULT_COUNTDOWN_THRESHOLD);
    }
    m_pMonitor = vl::QueryService<IKtvPokerTournamentMonitorService>();
    m_pDetachedService = vl::QueryService<IDetachedSpecificMttLobbyService>();
    m_pTextureServices = vl::QueryService<IKtvPokerTextureServices>();
    m_pHudService = vl::QueryService<IKtvPokerTableHUDService>();
    m_spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance()) {
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        m_pAssetsManager = pBoss->GetSharedAssetsManager();
    }
    if (CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp())
        m_strPartnerId = pApp->GetAppPartnerId();
    if (libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance())
        m_bDesktop = pDevice->GetDeviceType() == DESKTOP_DEVICE_TYPE;
}

View::~CTalvekLobbyMttSpecific()
{
    // A view dropped while shown gives back what it holds.
    if (m_nSubscribedId != 0) {
        if (m_pTournaments)
            m_pTournaments->UnsubscribeTournamentUpdateMessageBroadcast(m_nSubscribedId);
        if (m_pMonitor)
            m_pMonitor->UnsubscribeMTTFromPulling(m_nSubscribedId);
    }
    if (m_upPictureLoader)
        m_upPictureLoader->AbortLoadingProcess();
}

bool View::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    // The stage and the container's ID are both kept for later, so a container lacking either is
    // refused before anything is changed.
    if (!container || !pDefinitions || !container->GetStage())
        return false;
    const char* pszId = container->GetID();
    if (!pszId || !*pszId)
        return false;
    m_strContainerId = pszId;
    libzarn::IStage* pStage = container->GetStage();
    CKtvStageLock lock(pStage);
    container->SetVisible(false);
    m_bVisible = false;
    ReadConfiguration(pDefinitions);
    CreateProviders(pDefinitions);
    auto upVisited = std::make_unique<CTalvekLobbyMttSpecificMyVisitedTournamentsView>();
    // The visited tournaments view is optional: if its own Create fails, the member stays empty
    // and Show passes over it.
    if (upVisited->Create(pStage->GetDisplayObjectPtr(CTalvekLobbyMttSpecificMyVisitedTournamentsView::CONTAINER_ID),
                          pDefinitions))
        m_upVisitedView = std::move(upVisited);
    m_pBountiesItemConfig = Entry(pDefinitions, BOUNTIES_ITEM_CONFIG_ENTRY);
    // Set only at the end. Show and Post test it, so a view whose Create returned false can
    // neither be shown nor post messages.
    m_pStage = pStage;
    return true;
}

void View::ReadConfiguration(CKtvObject* pDefinitions)
{
    const CKtvVariant* pConfig = Entry(pDefinitions, CONFIG_ENTRY);
    if (!dbread::IsMap(pConfig))
        return;
    // The order must follow the texture indexes, because n addresses this table and
    // m_arrStatusTextures alike.
    static constexpr std::array<const char*, TEX_COUNT> TEXTURE_KEYS = {"flip", "hyper", "qualifier",
                                                                         "slow", "turbo", "phased"};
    const CKtvVariant* pIcons = dbread::Find(*pConfig, "textures");
    pIcons = pIcons ? dbread::Find(*pIcons, "statusIcons") : nullptr;
    for (size_t n = 0; pIcons && n < TEX_COUNT; ++n)
        if (const CKtvVariant* pName = dbread::Find(*pIcons, TEXTURE_KEYS[n]))
            m_arrStatusTextures[n] = dbread::String(pName).c_str();
    // These members point into the definitions instead of copying from them, so the definitions
    // must outlive their use.
    m_pLangOpenPhase2Lobby = dbread::Find(*pConfig, "langidOpenPhase2Lobby");
    m_pLangShowPhase1s = dbread::Find(*pConfig, "langidShowPhase1s");
    m_pPhase1ScheduleTags = dbread::Find(*pConfig, "phase1TournamentScheduleTabTags");
    m_pLangPrizePoolDefault = dbread::Find(*pConfig, "langIdPrizePoolDefault");
    m_pLangPrizePoolEstimated = dbread::Find(*pConfig, "langIdPrizePoolEstimated");
    m_pLangBountyDefault = dbread::Find(*pConfig, "langIdBountyDefault");
    m_pLangBountyAverageStarting = dbread::Find(*pConfig, "langIdBountyDataAverageStartingBounty");
    m_pLangBountyEstimated = dbread::Find(*pConfig, "langIdBountyEstimated");
    const CKtvVariant* pThemes = dbread::Find(*pConfig, "jpPkoThemes");
    const CKtvVariant* pDefault = pThemes ? dbread::Find(*pThemes, "default") : nullptr;
    if (const CKtvVariant* pFirst = pDefault ? dbread::Find(*pDefault, "firstAvatarId") : nullptr)
        m_nFirstJpPkoAvatarId = dbread::Int(pFirst, m_nFirstJpPkoAvatarId);
}

void View::CreateProviders(CKtvObject* pDefinitions)
{
    auto spBlinds = std::make_shared<CTalvekLobbyMttSpecificBlindsListDataProvider>(this);
    // A provider is kept only when it initialises; otherwise the member stays null and the calls
    // to it are skipped.
    if (spBlinds->Initialize(pDefinitions, CTalvekLobbyMttSpecificBlindsListDataProvider::DEF_PREFIX))
        m_spBlindsProvider = std::move(spBlinds);
    auto spPlayers = std::make_shared<CTalvekLobbyMttSpecificPlayersListDataProvider>(this);
    if (spPlayers->Initialize(pDefinitions, CTalvekLobbyMttSpecificPlayersListDataProvider::DEF_PREFIX))
        m_spPlayersProvider = std::move(spPlayers);
}

void View::SetUseInDetachedMode(bool bDetached)
{
    // The mode is fixed while the view is shown, because Show reads it once to decide whether the
    // visited view appears. A call made in between is ignored.
    if (!m_bVisible)
        m_bDetached = bDetached;
}

// Forgets the remembered sort of every tournament, for all views at once, since the map is static.
void View::ResetViewCachedData()
{
    std::lock_guard<std::recursive_mutex> lock(ms_mutexPlayersListSortData);
    ms_mapCachedPlayersListSortParametersPerTour.clear();
}

bool View::GetCachedSort(uint64_t nTournamentId, std::pair<int, bool>& sortOut)
{
    std::lock_guard<std::recursive_mutex> lock(ms_mutexPlayersListSortData);
    const auto it = ms_mapCachedPlayersListSortParametersPerTour.find(nTournamentId);
    // On a miss sortOut stays as it was. SetTournamentId relies on this: it passes in {0, true} as
    // its default.
    if (it == ms_mapCachedPlayersListSortParametersPerTour.end())
        return false;
    sortOut = it->second;
    return true;
}

void View::CacheSort(uint64_t nTournamentId, int nSortValue, bool bAscending)
{
    std::lock_guard<std::recursive_mutex> lock(ms_mutexPlayersListSortData);
    ms_mapCachedPlayersListSortParametersPerTour[nTournamentId] = {nSortValue, bAscending};
}

void View::ReadTimeZoneOffset()
{
    CKtvVariant offset;
    // The setting is multiplied by 60, so 120 gives 7200. A missing or non-numeric setting keeps
    // the offset held before.
    if (m_pUserSettings && m_pUserSettings->GetValue("timeZoneOffset", offset) && dbread::IsNumber(&offset))
        m_nTimeZoneOffset = dbread::Int(&offset) * 60;
}

void View::Post(int nId, const CKtvVariant& payload)
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, payload);
}

void View::AttachLists(bool bAttach, int nOrientation)
{
    auto* pBlinds = Object(OBJ_LIST_BLINDS) ? dynamic_cast<libzarn::IListView*>(Object(OBJ_LIST_BLINDS)) : nullptr;
    auto* pPlayers = Object(OBJ_LIST_PLAYERS) ? dynamic_cast<libzarn::IListView*>(Object(OBJ_LIST_PLAYERS)) : nullptr;
    // The provider learns the orientation before the list gets it, so the list does not ask it for
    // rows of the old layout.
    if (bAttach && m_spBlindsProvider)
        m_spBlindsProvider->NotifyOrientationChanged(nOrientation);
    if (pBlinds)
        pBlinds->SetDataProvider(bAttach ? m_spBlindsProvider : nullptr);
    // Only detaching is done here for the players list. Show attaches its provider itself, once
    // the orientation and the sort are set.
    if (!bAttach && pPlayers)
        pPlayers->SetDataProvider(nullptr);
}

void View::StartNextBlindsTimer(bool bStart)
{
    if (libzarn::IDisplayObject* pNext = Object(OBJ_NEXT_BLINDS))
        pNext->SetTimer(bStart ? NEXT_BLINDS_TICK_MS : 0, bStart);
}

bool View::Show(bool bShow)
{
    // False means nothing was done: the state is already the one asked for, Create has not
    // succeeded, or there is no tournament to show.
    if (bShow == m_bVisible || !m_pStage || (bShow && m_nTournamentId == 0))
        return false;
    if (!bShow) {
        // Carries the texture name out of the locked block, so the texture is removed only after
        // the stage lock is released.
        std::string strRemoved;
        {
            CKtvStageLock lock(m_pStage);
            SetShown(OBJ_ROOT, false);
            LeaveTournament();
            ReleasePicture(strRemoved);
            if (m_upVisitedView)
                m_upVisitedView->Show(false);
            AttachLists(false, 0);
            StartNextBlindsTimer(false);
            if (Object(OBJ_ROOT))
                Object(OBJ_ROOT)->SetTimer(0, false);
            m_bRefreshPending = false;
            m_nSortValue = 0;
            m_bAscending = true;
            m_nTournamentId = 0;
            m_bBlindsRowChanged = false;
            m_nCurrentTab = TAB_PLAYERS;
            // The store is emptied in place: a provider holding its address then finds an empty
            // variant. Running ReadHeroAndPhases on it resets the derived members too.
            m_dataStore = CKtvVariant();
            ReadHeroAndPhases(m_dataStore);
            if (m_spBlindsProvider)
                m_spBlindsProvider->SetSelectedRow(-1);
            if (m_spPlayersProvider)
                m_spPlayersProvider->SetSelectedAlias("");
            ResetUIToInitialState();
            m_bVisible = false;
        }
        RemoveTexture(strRemoved);
        Post(GM_KTVPOKER_MTT_LOBBY_VIEW_HIDDEN, CKtvVariant(static_cast<unsigned long long>(m_nTournamentId)));
        return true;
    }
    std::pair<int, bool> sort;
    // Without a remembered sort the values set by the last hiding stand: 0 and ascending.
    if (GetCachedSort(m_nTournamentId, sort)) {
        m_nSortValue = sort.first;
        m_bAscending = sort.second;
    }
    {
        CKtvStageLock lock(m_pStage);
        const int nOrientation = CurrentOrientation();
        // Binding comes first, since the later steps reach their display objects through it.
        AssignObjects(m_pStage, nOrientation);
        UpdateLocalizedCache();
        ReadTimeZoneOffset();
        // The record has to be copied before the interface is filled, as the texts, buttons and
        // lists below draw on it. If the table has none yet, the view is still shown and OnRefresh
        // or OnRecordChanged completes it.
        UpdateTournamentDataStore();
        UpdateStaticUI();
        SetupJpPkoAvatarTextures();
        UpdateActionButtons();
        UpdateTournamentImage();
        SelectTabPage(TAB_PLAYERS);
        AttachLists(true, nOrientation);
        SetupSortByColumn(GetSortByColumnIndexByInternalValue(m_nSortValue));
        if (m_spPlayersProvider) {
            m_spPlayersProvider->NotifyOrientationChanged(nOrientation);
            m_spPlayersProvider->SetSortParameters(m_nSortValue, m_bAscending);
        }
        UpdatePlayerHeroModeUI();
        // Attached only now, so the first rows the list asks for already follow the orientation
        // and the sort set above.
        if (auto* pPlayers = dynamic_cast<libzarn::IListView*>(Object(OBJ_LIST_PLAYERS)))
            pPlayers->SetDataProvider(m_spPlayersProvider);
        StartNextBlindsTimer(true);
        SubscribeForDataUpdateMessage();
        RefreshBlindsListData();
        RefreshPlayersListData();
        UpdateBountiesTabUI();
        if (m_upVisitedView && !m_bDetached)
            m_upVisitedView->Show(true);
        // The root becomes visible last, when its contents are in place, so a half-filled view
        // does not appear.
        SetShown(OBJ_ROOT, true);
        m_bVisible = true;
    }
    // Posted after the block has released the stage lock and m_bVisible is set.
    Post(GM_KTVPOKER_MTT_LOBBY_VIEW_SHOWN, CKtvVariant(static_cast<unsigned long long>(m_nTournamentId)));
    // The data panel fills from the record at hand at once, not only at the tournament's next change.
    Post(GM_KTVPOKER_MTT_LOBBY_DATA_UPDATED, CKtvVariant());
    return true;
}

void View::SubscribeForDataUpdateMessage()
{
    // A repeated call for the same tournament does nothing, so subscriptions do not pile up. For
    // another one the old subscription is given back first, and at most one is held at a time.
    if (m_nTournamentId == 0 || m_nSubscribedId == m_nTournamentId)
        return;
    LeaveTournament();
    if (m_pTournaments)
        m_pTournaments->SubscribeTournamentUpdateMessageBroadcast(m_nTournamentId);
    if (m_pMonitor)
        m_pMonitor->SubscribeMTTForPulling(m_nTournamentId);
    if (m_pHudService)
        m_pHudService->SubscribeToMTT(m_nTournamentId, false);
    m_nSubscribedId = m_nTournamentId;
}

// Gives back exactly what SubscribeForDataUpdateMessage took, never another view's subscription.
void View::LeaveTournament()
{
    if (m_nSubscribedId == 0)
        return;
    if (m_pMonitor)
        m_pMonitor->UnsubscribeMTTFromPulling(m_nSubscribedId);
    if (m_pTournaments)
        m_pTournaments->UnsubscribeTournamentUpdateMessageBroadcast(m_nSubscribedId);
    // The same call serves both ways: false in SubscribeForDataUpdateMessage takes the
    // subscription, true gives it back.
    if (m_pHudService)
        m_pHudService->SubscribeToMTT(m_nSubscribedId, true);
    // Zero marks that nothing is held, which makes a second call harmless and lets the destructor
    // skip its own release.
    m_nSubscribedId = 0;
}

// Switches a shown view in place: the old tournament is released under one lock and the new one
// filled under another. On a hidden view only the id and the emptied store are set, and the next
// Show does the rest. Setting 0 on a shown view hides it.
void View::SetTournamentId(uint64_t nTournamentId)
{
    if (nTournamentId == m_nTournamentId)
        return;
    std::string strRemoved;
    if (m_nTournamentId != 0 && m_bVisible) {
        CKtvStageLock lock(m_pStage);
        LeaveTournament();
        ReleasePicture(strRemoved);
        HideCurrentSortIndicator();
    }
    RemoveTexture(strRemoved);
    m_nTournamentId = nTournamentId;
    // Another tournament's copy never shows under the new id.
    m_dataStore = CKtvVariant();
    ReadHeroAndPhases(m_dataStore);
    if (!m_bVisible)
        return;
    if (nTournamentId == 0) {
        Show(false);
        return;
    }
    std::pair<int, bool> sort{0, true};
    GetCachedSort(nTournamentId, sort);
    m_nSortValue = sort.first;
    m_bAscending = sort.second;
    {
        CKtvStageLock lock(m_pStage);
        ResetUIToInitialState();
        UpdateTournamentDataStore();
        // The store was emptied above, so if it is still empty here the table has no usable
        // record, and the view hides instead of showing blank.
        if (m_dataStore.GetType() != CKtvVariant::Type::MAP || m_dataStore.AsMap().empty()) {
            Show(false);
            return;
        }
        m_bBlindsRowChanged = true;
        if (m_spBlindsProvider)
            m_spBlindsProvider->SetSelectedRow(-1);
        if (m_spPlayersProvider)
            m_spPlayersProvider->SetSelectedAlias("");
        UpdateStaticUI();
        UpdateDynamicUI();
        SetupJpPkoAvatarTextures();
        UpdateActionButtons();
        RefreshBlindsListData();
        RefreshPlayersListData();
        UpdateTournamentImage();
        UpdatePlayerHeroModeUI();
        UpdateBountiesTabUI();
        SelectTabPage(TAB_PLAYERS);
        SetupSortByColumn(GetSortByColumnIndexByInternalValue(m_nSortValue));
        if (m_spPlayersProvider) {
            m_spPlayersProvider->SetSortParameters(m_nSortValue, m_bAscending);
            m_spPlayersProvider->NotifyObserversOnChanged();
        }
    }
    // Reached only once the new record has been drawn. The early returns above leave the view
    // without a subscription, as the old one was already given back.
    SubscribeForDataUpdateMessage();
    Post(GM_KTVPOKER_MTT_LOBBY_TOURNAMENT_SET, CKtvVariant(static_cast<unsigned long long>(nTournamentId)));
}

// Resets the derived members before reading, so a field missing from this record cannot leave an
// older tournament's value behind. Passing an empty variant is therefore the way to clear them.
void View::ReadHeroAndPhases(const CKtvVariant& record)
{
    m_nHeroPosition = -1;
    m_nLastPlayedLevel = 0;
    m_llTargetTournament = 0;
    m_bHasPhaseTwoTarget = false;
    m_bIsPhaseTwo = false;
    m_bTournamentEnded = false;
    if (record.GetType() != CKtvVariant::Type::MAP)
        return;
    m_bTournamentEnded = dbread::String(dbread::Find(record, "tournamentStatus")) == "ENDED";
    const CKtvVariant* pPlayers = dbread::Find(record, "players");
    if (m_pProfile && dbread::IsVector(pPlayers)) {
        const int nIndex = CTalvekLobbyMttHeroPlayerFinder::Find(m_pProfile, &pPlayers->AsVector(),
                                                                 ktvpokerlib::CDateTimeUtil::GetTimestamp());
        // The position stays -1 when the hero is not among the players or the record has no
        // position, so -1 does not tell the two apart.
        if (nIndex >= 0)
            m_nHeroPosition = dbread::Int(
                dbread::At(pPlayers->AsVector()[static_cast<size_t>(nIndex)],
                           ktvpokerlib::IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_POSITION),
                -1);
    }
    // The target tournament is read only together with lastPlayedLevel; without that field it
    // stays 0.
    if (const CKtvVariant* pLast = dbread::Find(record, "lastPlayedLevel")) {
        m_nLastPlayedLevel = dbread::Int(pLast);
        m_llTargetTournament = dbread::Int64(dbread::Find(record, "targetTournament"));
    }
    // Both halves are needed: lastPlayedLevel 12 with targetTournament 345 gives true, while level
    // 0 or target 0 gives false.
    m_bHasPhaseTwoTarget = m_nLastPlayedLevel >= 1 && m_llTargetTournament != 0;
    // A firstPlayedLevel of 0 counts as phase two; only a missing or negative one does not.
    m_bIsPhaseTwo = dbread::Int(dbread::Find(record, "firstPlayedLevel"), -1) >= 0;
}

void View::UpdateTournamentDataStore()
{
    if (m_nTournamentId == 0 || !m_pTournaments)
        return;
    CKtvVariant record;
    // The record is checked in a local before it replaces the store, so a failed read, an empty
    // record or one marked "removed" leaves the last good copy in place.
    if (!m_pTournaments->GetTournamentData(m_nTournamentId, record) || record.GetType() != CKtvVariant::Type::MAP ||
        record.AsMap().empty() || record.KeyExists("removed"))
        return;
    m_dataStore = std::move(record);
    // Must run before SetupBlindsProvider, which reads m_bIsPhaseTwo to work out the selected row.
    ReadHeroAndPhases(m_dataStore);
    SetupBlindsProvider();
    if (m_spPlayersProvider)
        m_spPlayersProvider->SetDataStoragePointer(&m_dataStore);
}

void View::SetupBlindsProvider()
{
    if (!m_spBlindsProvider)
        return;
    if (const CKtvVariant* pLength = dbread::Find(m_dataStore, "levelLength"))
        m_spBlindsProvider->SetDefaultLevelUpTime(dbread::Int(pLength));
    if (const CKtvVariant* pUnits = dbread::Find(m_dataStore, "levelTimeUnits"))
        m_spBlindsProvider->SetLevelUnitsInSeconds(dbread::String(pUnits) == "seconds");
    if (const CKtvVariant* pLevel = dbread::Find(m_dataStore, "level")) {
        const int64_t llLevel = dbread::Int64(pLevel);
        const int64_t llFirst = dbread::Int64(dbread::Find(m_dataStore, "firstPlayedLevel"), -1);
        // Turns the level into a row counted from 0. Normally level 5 is row 4; in phase two, with
        // firstPlayedLevel 13, level 15 is row 2. Anything below -1 or beyond INT32_MAX becomes
        // -1, which selects no row.
        const int64_t llRow = m_bIsPhaseTwo ? llLevel - llFirst : llLevel - 1;
        const int nRow = llRow < -1 || llRow > INT32_MAX ? -1 : static_cast<int>(llRow);
        // The flag is raised only when the row really changes, so a refresh within the same level
        // does not move the list from where the user scrolled it.
        if (nRow != m_spBlindsProvider->GetSelectedRow()) {
            m_spBlindsProvider->SetSelectedRow(nRow);
            m_bBlindsRowChanged = true;
        }
    }
    m_spBlindsProvider->SetDataStoragePointer(&m_dataStore);
}

bool View::HasDataStore() const
{
    return m_dataStore.GetType() == CKtvVariant::Type::MAP && !m_dataStore.AsMap().empty();
}

// A view shown before the table had its tournament (a link arriving first) gets the static texts with the record.
void View::UpdateTournamentDataStoreAndFirstStaticUI()
{
    // Taken before the update, so that the static texts are drawn once, on the step from no record
    // to the first one.
    const bool bHadRecord = HasDataStore();
    UpdateTournamentDataStore();
    if (bHadRecord || !HasDataStore())
        return;
    UpdateStaticUI();
    SetupJpPkoAvatarTextures();
}

void View::OnRefresh()
{
    CKtvStageLock lock(m_pStage);
    UpdateTournamentDataStoreAndFirstStaticUI();
    // With no record so far there is nothing to draw, and the interface stays as it is until a
    // later refresh.
    if (!HasDataStore() || m_dataStore.KeyExists("removed"))
        return;
    UpdateDynamicUI();
    UpdateActionButtons();
    UpdateTournamentImage();
    RefreshBlindsListData();
    RefreshPlayersListData();
    UpdatePlayerHeroModeUI();
    UpdateBountiesTabUI();
}

// Does less than OnRefresh: the dynamic texts, the picture and the hero mode are left alone. It
// also runs on without a record, so the buttons and lists are refreshed in that case too.
void View::OnRecordChanged()
{
    CKtvStageLock lock(m_pStage);
    UpdateTournamentDataStoreAndFirstStaticUI();
    UpdateActionButtons();
    RefreshBlindsListData();
    RefreshPlayersListData();
    UpdateBountiesTabUI();
}

void View::RefreshPlayersListData()
{
    if (m_spPlayersProvider)
        m_spPlayersProvider->NotifyObserversOnChanged();
}

void View::RefreshBlindsListData()
{
    if (!m_spBlindsProvider)
        return;
    // The list is told of the changed rows first, so that the selection below is moved within the
    // current ones.
    m_spBlindsProvider->NotifyObserversOnChanged();
    auto* pList = dynamic_cast<libzarn::CListView*>(Object(OBJ_LIST_BLINDS));
    // When the list is not bound, the flag stays set, and the move is made up for at a later
    // refresh.
    if (!pList || !m_bBlindsRowChanged)
        return;
    const int nRow = m_spBlindsProvider->GetSelectedRow();
    const std::shared_ptr<libzarn::IDisplayObject> spSelected = pList->GetSelectedDisplayObject();
    int nHeight = spSelected ? static_cast<int>(spSelected->GetHeight()) : 0;
    // Nothing may be selected yet, or the selected row may have no height; 15 then serves as the
    // offset passed along with the row.
    if (nHeight <= 0)
        nHeight = 15;
    pList->SetSelectionFromTop(nRow, nHeight);
    m_bBlindsRowChanged = false;
}
