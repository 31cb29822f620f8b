// The dashboard service: providers by widget type, the start by market with its readiness bookkeeping, the
// special-condition counters and the choice of each tile area's provider.

#include "client/services/dashboard/CKtvPokerDashboardViewHelperService.h"

#include <limits>
#include <vector>

#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/services/dashboard/DashboardWidgetTypes.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderBase.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderByNotExistedSettingsKeys.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderLastPlayedGame.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderMTT.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderNeverPlayedGame.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderTicketsToExpire.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderGameLab.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderPlaythroughBonus.h"
#include "client/services/dashboard/providers/promotions/DashboardPromotionProviderFactories.h"
#include "framework/app/CBoss.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// Turns the configured widget entries into provider objects, starts and stops them together and
// picks one for each tile area. A table shared by the whole process maps widget types to
// factories; InitializeService builds the providers from it, the map owns them and a vector of raw
// pointers serves the frequent walks. InitializeService has to come before StartService, and
// DestroyService allows a new initialization. Starting collects the ids of providers that are not
// ready yet, and readiness messages arriving through OnMessage empty that set until the view is
// told. Logins are counted in the user settings, but at a start only after those settings have
// synchronised.
struct SFactories {
    std::mutex mutex;
    std::map<int32_t, CKtvPokerDashboardViewHelperService::ProviderFactory> map;
};

// Does not lock: the caller either runs inside the call_once of Factories or holds the table's
// mutex.
void FillDefaultFactories(std::map<int32_t, CKtvPokerDashboardViewHelperService::ProviderFactory>& map)
{
    // Clearing first also drops types that were registered in addition to the defaults, so a reset
    // leaves none of them behind.
    map.clear();
    for (int32_t nType : {dashboard::DASHBOARD_WIDGET_BANNER, dashboard::DASHBOARD_WIDGET_BONUS_SHOP,
                          dashboard::DASHBOARD_WIDGET_COMMUNITY})
        map[nType] = [] { return std::make_unique<CDashboardWidgetProviderBase>(); };
    // The widgets that follow the player's settings, tournaments, tickets and recently played games.
    for (int32_t nType : {dashboard::DASHBOARD_WIDGET_SETTINGS_KEY_5, dashboard::DASHBOARD_WIDGET_SETTINGS_KEY_6,
                          dashboard::DASHBOARD_WIDGET_CHANGE_IDENTITY})
        map[nType] = [] { return std::make_unique<CDashboardWidgetProviderByNotExistedSettingsKeys>(); };
    map[dashboard::DASHBOARD_WIDGET_NEVER_PLAYED_GAME] = [] {
        return std::make_unique<CDashboardWidgetProviderNeverPlayedGame>();
    };
    map[dashboard::DASHBOARD_WIDGET_MTT] = [] { return std::make_unique<CDashboardWidgetProviderMTT>(); };
    for (int32_t nType : {dashboard::DASHBOARD_WIDGET_CASH_GAME_TICKETS_TO_EXPIRE,
                          dashboard::DASHBOARD_WIDGET_TOURNAMENT_TICKETS_TO_EXPIRE})
        map[nType] = [] { return std::make_unique<CDashboardWidgetProviderTicketsToExpire>(); };
    for (int32_t nType : {dashboard::DASHBOARD_WIDGET_LAST_PLAYED_ZENTRIX, dashboard::DASHBOARD_WIDGET_LAST_PLAYED_CASH_GAME,
                          dashboard::DASHBOARD_WIDGET_LAST_PLAYED_VORTAN_CASH_GAME})
        map[nType] = [] { return std::make_unique<CDashboardWidgetProviderLastPlayedGame>(); };
    // The loyalty, Game Lab and playthrough-bonus widgets.
    map[dashboard::DASHBOARD_WIDGET_LOYALTY] = [] { return std::make_unique<CDashboardWidgetProviderLoyalty>(); };
    map[dashboard::DASHBOARD_WIDGET_GAME_LAB] = [] { return std::make_unique<CDashboardWidgetProviderGameLab>(); };
    map[dashboard::DASHBOARD_WIDGET_PLAYTHROUGH_BONUS] = [] {
        return std::make_unique<CDashboardWidgetProviderPlaythroughBonus>();
    };
    // The promotion widgets.
    dashboard::AddPromotionProviderFactories(map);
}

// The first caller fills the table and concurrent callers wait in call_once until it is complete,
// so no one sees it half filled. Later access to the map needs the mutex.
SFactories& Factories()
{
    static SFactories factories;
    static std::once_flag once;
    std::call_once(once, [] { FillDefaultFactories(factories.map); });
    return factories;
}

// Returns a copy, so the factory runs after the mutex is released. The mutex is not recursive, and
// a factory that registered another one while it was held would deadlock. An unknown type gives an
// empty function.
CKtvPokerDashboardViewHelperService::ProviderFactory FindFactory(int32_t nType)
{
    SFactories& factories = Factories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    auto it = factories.map.find(nType);
    return it == factories.map.end() ? CKtvPokerDashboardViewHelperService::ProviderFactory() : it->second;
}

// A payload's "id" when it is a provider id (1 to the int32 limit), else 0.
int32_t ProviderIdOf(const CKtvVariant& payload)
{
    const CKtvVariant* pId = dbread::Find(payload, "id");
    if (!dbread::IsNumber(pId))
        return 0;
    const int64_t nId = dbread::Int64(pId);
    // The range is checked before the cast, since narrowing could turn a foreign number into a
    // valid id: 4294967297 would become 1.
    return nId > 0 && nId <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(nId) : 0;
}

// A stored count: a non-negative number, saturated into the unsigned 64-bit range; false for anything else.
bool ReadCount(const CKtvVariant& value, uint64_t& nOut)
{
    switch (value.GetType()) {
    case CKtvVariant::Type::BYTE:
    case CKtvVariant::Type::UINT16:
    case CKtvVariant::Type::UINT:
    case CKtvVariant::Type::UINT64:
        nOut = value.AsUInt64();
        return true;
    case CKtvVariant::Type::INT16:
    case CKtvVariant::Type::INT:
    case CKtvVariant::Type::INT64: {
        const int64_t n = value.AsInt64();
        // A negative value is refused because the cast would make it huge: -1 would become
        // 18446744073709551615 and pass every minimum.
        if (n < 0)
            return false;
        nOut = static_cast<uint64_t>(n);
        return true;
    }
    case CKtvVariant::Type::FLOAT:
    case CKtvVariant::Type::DOUBLE: {
        const double d = value.AsDouble();
        if (!(d >= 0.0)) // negative or not a number
            return false;
        // The literal rounds to 2 to the power 64 as a double, the first value that no longer
        // fits, and converting such a value would be undefined. Smaller values lose their
        // fraction, so 2.9 counts as 2.
        nOut = d >= 18446744073709551615.0 ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(d);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// An empty function removes the type, which then creates no provider until it is registered again
// or the table is reset. Providers that already exist are not touched.
void CKtvPokerDashboardViewHelperService::RegisterWidgetProviderFactory(int32_t nType, ProviderFactory fnFactory)
{
    SFactories& factories = Factories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    if (fnFactory)
        factories.map[nType] = std::move(fnFactory);
    else
        factories.map.erase(nType);
}

void CKtvPokerDashboardViewHelperService::ResetWidgetProviderFactories()
{
    SFactories& factories = Factories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    FillDefaultFactories(factories.map);
}

CKtvPokerDashboardViewHelperService::CKtvPokerDashboardViewHelperService()
{
    void* pService = nullptr;
    // The service comes back as a void pointer, so the interface id asked for and the type in the
    // cast must stay a matching pair.
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IPromotionsHelperService::IID,
                                                                             &pService))
        m_pPromotions = static_cast<ktvpokerlib::IPromotionsHelperService*>(pService);
    m_spUserSettings = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
}

CKtvPokerDashboardViewHelperService::~CKtvPokerDashboardViewHelperService() { DestroyService(); }

// Returns null for an entry that cannot be used, and InitializeService then skips it without
// failing. The provider is handed out only after its own Initialize has accepted the entry.
std::unique_ptr<CDashboardWidgetProviderBase>
CKtvPokerDashboardViewHelperService::CreateWidgetProviderInstance(int32_t nId, const CKtvVariant* pEntry)
{
    if (nId <= 0 || !pEntry)
        return nullptr;
    const CKtvVariant* pType = dbread::Find(*pEntry, "widgetType");
    if (!dbread::IsNumber(pType))
        return nullptr;
    const int32_t nType = dbread::Int(pType);
    // The plain page type is refused here even if a factory has been registered for it.
    if (nType < dashboard::DASHBOARD_WIDGET_FIRST || nType > dashboard::DASHBOARD_WIDGET_LAST ||
        nType == dashboard::DASHBOARD_WIDGET_PLAIN_PAGE)
        return nullptr;
    const ProviderFactory fnFactory = FindFactory(nType);
    std::unique_ptr<CDashboardWidgetProviderBase> upProvider = fnFactory ? fnFactory() : nullptr;
    // A provider that rejects its entry is destroyed on return, so a partly filled one never
    // reaches the map.
    if (!upProvider || !upProvider->Initialize(nId, pEntry))
        return nullptr;
    return upProvider;
}

// Returns false when already initialized or when the block or its provider list is missing, and
// the service can then be initialized later. A list that is not a vector still succeeds, with no
// providers.
bool CKtvPokerDashboardViewHelperService::InitializeService(const CKtvVariant& configuration)
{
    if (m_bInitialized)
        return false;
    const CKtvVariant* pBlock = dbread::Find(configuration, CONFIGURATION_KEY);
    const CKtvVariant* pProviders = pBlock ? dbread::Find(*pBlock, "widgetProviders") : nullptr;
    if (!pProviders)
        return false;
    // The id moves on only when a provider was created, so ids have no gaps. With three entries of
    // which the first is unusable, the second gets id 1 and the third id 2.
    int32_t nNextId = 1;
    if (dbread::IsVector(pProviders)) {
        for (const auto& spEntry : pProviders->AsVector()) {
            std::unique_ptr<CDashboardWidgetProviderBase> upProvider =
                CreateWidgetProviderInstance(nNextId, spEntry.get());
            if (upProvider) {
                // The raw pointer is taken before the move empties the unique_ptr; the object
                // keeps its address in the map. Both containers must be filled and cleared
                // together.
                m_vecProviders.push_back(upProvider.get());
                m_mapProviders[nNextId++] = std::move(upProvider);
            }
        }
    }
    // Reset first, so that a configuration without conditions does not inherit those of an earlier
    // initialization.
    m_varSpecialConditions = CKtvVariant();
    if (const CKtvVariant* pConditions = dbread::Find(*pBlock, "startSpecialConditions"))
        m_varSpecialConditions.CopyFrom(*pConditions);
    m_bInitialized = true;
    return true;
}

// Providers are stopped while they still exist, and the raw pointers go before the objects they
// point to. The destructor calls this too, and repeating it does no harm because StopService
// returns at once when not started.
void CKtvPokerDashboardViewHelperService::DestroyService()
{
    StopService();
    m_bInitialized = false;
    m_vecProviders.clear();
    m_mapProviders.clear();
}

bool CKtvPokerDashboardViewHelperService::IsMarketMonetary()
{
    // The null test comes first and also guards the call. Without the promotions service,
    // providers for monetary markets start and those for non-monetary markets stay off.
    return !m_pPromotions || m_pPromotions->IsJurisdicitonMonetary(TKtvString<char>());
}

void CKtvPokerDashboardViewHelperService::PostToRootWindow(int nId, const CKtvVariant& payload)
{
    // Without a CBoss instance the message is dropped and the caller is not told.
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->PostMessageRootWindow(nullptr, nId, payload);
}

// Returns false when not initialized or already started. True means only that the service started:
// single providers may have refused, and others may still be loading.
bool CKtvPokerDashboardViewHelperService::StartService()
{
    bool bAllReady = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_bInitialized || m_bStarted)
            return false;
        // Set before the providers start, because HandleReadiness ignores messages while the
        // service is not started.
        m_bStarted = true;
        m_bConditionPending = true;
        // Counts the login now if the settings are already synchronised; otherwise the flag stays
        // set and the settings update message in OnMessage tries again.
        ReportStartConditionOnceSynced();
        const bool bMonetary = IsMarketMonetary();
        for (auto& [nId, upProvider] : m_mapProviders) {
            const bool bMonetaryOnly = upProvider->IsForMonetaryMarketOnly();
            const bool bNonMonetaryOnly = upProvider->IsForNonMonetaryMarketOnly();
            // A provider with neither flag runs in both markets, and one with a flag only in its
            // own. In a non-monetary market a monetary-only provider is thus never started and
            // does not hold up readiness.
            const bool bMarket = (!bMonetaryOnly && !bNonMonetaryOnly) || (bMonetaryOnly && bMonetary) ||
                                 (bNonMonetaryOnly && !bMonetary);
            // The order matters: readiness is asked only after a successful start, so a provider
            // that refuses to start or is ready at once is not waited for.
            if (bMarket && upProvider->StartProvider() && !upProvider->IsReady())
                m_setPending.insert(nId);
        }
        // Also true when there are no providers or none started, so the view still gets its
        // message. The result is taken under the lock and posted after it is released, so this
        // function does not hold the mutex while the message is handled.
        bAllReady = m_setPending.empty();
    }
    if (bAllReady)
        PostToRootWindow(dashboard::ZRM_TALVEK_DASHBOARD_WIDGETS_CHANGED, CKtvVariant());
    return true;
}

bool CKtvPokerDashboardViewHelperService::StopService()
{
    if (!m_bStarted)
        return false;
    // Runs over all providers, including those the market check left out; the base StopProvider
    // just returns false for one that is not active.
    for (auto& [nId, upProvider] : m_mapProviders)
        upProvider->StopProvider();
    m_bStarted = false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_bConditionPending = false;
    // An id left over would block the next start: if 3 stayed in the set and provider 3 did not
    // start again, the set would never become empty.
    m_setPending.clear();
    return true;
}

// Both callers hold m_mutex, which guards the pending flag.
void CKtvPokerDashboardViewHelperService::ReportStartConditionOnceSynced()
{
    // Counted on this computer's record before the settings service's copy has come, a login would go up over the
    // count kept from other computers.
    if (!m_bConditionPending || !m_spUserSettings || !m_spUserSettings->IsSyncedWithServerStorage())
        return;
    // Cleared before counting, because storing the counter changes the settings, and an update
    // message that came back here would otherwise count the same login twice.
    m_bConditionPending = false;
    const int32_t nCondition = GetDetectedSpecialConditionOnStart();
    // Only positive codes are posted, so neither the -1 for no condition nor a configured code of
    // 0 or less reaches the view.
    if (nCondition > 0)
        PostToRootWindow(dashboard::ZRM_TALVEK_DASHBOARD_SERVICE_STARTED, CKtvVariant(static_cast<int>(nCondition)));
}

void CKtvPokerDashboardViewHelperService::HandleReadiness(const CKtvVariant& payload)
{
    const int32_t nId = ProviderIdOf(payload);
    if (nId <= 0)
        return;
    bool bLast = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_bStarted)
            return;
        // The erase result keeps the message to one per start. With 2 and 5 pending, 2 leaves the
        // set non-empty, 5 empties it and posts, and a second 5 erases nothing and posts nothing.
        bLast = m_setPending.erase(nId) > 0 && m_setPending.empty();
    }
    if (bLast)
        PostToRootWindow(dashboard::ZRM_TALVEK_DASHBOARD_WIDGETS_CHANGED, CKtvVariant());
}

// The service handles its own two messages first and still passes them on, so a provider that
// consumes one cannot hide it from the service. The first provider returning 0 ends the walk and
// later ones do not see the message.
int CKtvPokerDashboardViewHelperService::OnMessage(libzarn::IDisplayObject* pSender, int nId,
                                                   const CKtvVariant& payload)
{
    if (!m_bInitialized)
        return -1;
    if (nId == dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_PROVIDER_READY)
        HandleReadiness(payload);
    if (nId == ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_bStarted)
            ReportStartConditionOnceSynced();
    }
    for (CDashboardWidgetProviderBase* pProvider : m_vecProviders)
        if (pProvider->OnMessage(pSender, nId, payload) == 0)
            return 0;
    return -1;
}

// The map is walked in id order, whether or not a provider is started or ready. The pointer handed
// out belongs to a provider this service owns, so it must not be used after DestroyService.
bool CKtvPokerDashboardViewHelperService::QueryProvider(const char* pszIID, void** ppOut)
{
    for (auto& [nId, upProvider] : m_mapProviders)
        if (upProvider->QueryInterface(pszIID, ppOut))
            return true;
    return false;
}

IKtvPokerDashboardViewServiceWidgetProvider*
CKtvPokerDashboardViewHelperService::GetActiveWidgetProviderByTileArea(int32_t nTileArea)
{
    IKtvPokerDashboardViewServiceWidgetProvider* pBest = nullptr;
    uint64_t nBestKey = 0;
    for (CDashboardWidgetProviderBase* pProvider : m_vecProviders) {
        if (pProvider->GetWidgetTileArea() != nTileArea || !pProvider->IsReady() || !pProvider->IsActive())
            continue;
        // Priority fills the upper 32 bits and the id the lower, so one comparison orders by
        // priority first and id second. Priority 1 with id 9 gives 4294967305 and beats priority 2
        // with id 7, which gives 8589934599.
        const uint64_t nKey = (static_cast<uint64_t>(static_cast<uint32_t>(pProvider->GetWidgetPriority())) << 32) |
                              static_cast<uint32_t>(pProvider->GetWidgetProviderId());
        // The null test accepts the first candidate whatever its key, since the starting key of 0
        // could not be undercut.
        if (!pBest || nKey < nBestKey) {
            pBest = pProvider;
            nBestKey = nKey;
        }
    }
    return pBest;
}

// Asks every created provider, including ones that are not active, so a provider has to cope with
// the request in any state.
void CKtvPokerDashboardViewHelperService::RequestProvidersDataUpdate()
{
    for (CDashboardWidgetProviderBase* pProvider : m_vecProviders)
        pProvider->RequestDataUpdate();
}

bool CKtvPokerDashboardViewHelperService::HasTargetLobbyPageParameter()
{
    ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp();
    // Only the presence of the parameter counts; its value is not looked at. Without an
    // application object it is treated as absent.
    return pApp && pApp->m_varAppStartupParameters.KeyExists(STARTUP_PARAM_TARGET_LOBBY_PAGE);
}

// Needs m_spUserSettings to be set, which its caller checks. A stored 4 gives 5, while a stored -3
// or a text starts again at 1.
uint64_t CKtvPokerDashboardViewHelperService::NextCounterValue(const TKtvString<char>& strKey)
{
    CKtvVariant stored;
    uint64_t nCount = 0;
    if (!m_spUserSettings->GetValue(strKey, stored) || !ReadCount(stored, nCount))
        return 1;
    // Stays at the maximum, because adding one would wrap to 0 and the minimum would no longer be
    // reached.
    return nCount == std::numeric_limits<uint64_t>::max() ? nCount : nCount + 1;
}

void CKtvPokerDashboardViewHelperService::StoreCounter(const TKtvString<char>& strKey, uint64_t nCounter)
{
    // Saved and uploaded at once: waiting for the table's save delay, a login of a short run would never reach the
    // settings service, and the next login, read from there, would count from the older value again.
    const auto nValue = static_cast<unsigned long long>(nCounter);
    CKtvVariant change;
    change.AddToMap(strKey.c_str(), nValue);
    if (!m_spUserSettings->UpdateSettings(change, true))
        m_spUserSettings->SetValue(strKey, CKtvVariant(nValue)); // a key too short for the merge: after the delay
}

// Each call counts again, so this is no plain query: calling it a second time during one login
// raises the counters twice. It also does not check that the settings are synchronised;
// ReportStartConditionOnceSynced does that before calling.
int32_t CKtvPokerDashboardViewHelperService::GetDetectedSpecialConditionOnStart()
{
    if (!m_spUserSettings || !dbread::IsVector(&m_varSpecialConditions))
        return SPECIAL_CONDITION_NONE;
    for (const auto& spEntry : m_varSpecialConditions.AsVector()) {
        if (!spEntry)
            continue;
        const CKtvVariant* pType = dbread::Find(*spEntry, "type");
        const CKtvVariant* pKey = dbread::Find(*spEntry, "settingsKey");
        // Entries of another type, or without a usable key, are skipped before any counter is
        // touched.
        if (!dbread::IsNumber(pType) || dbread::Int64(pType) != 1 || !pKey ||
            pKey->GetType() != CKtvVariant::Type::STRING || pKey->AsString().empty())
            continue;
        const uint64_t nCounter = NextCounterValue(pKey->AsString());
        // Stored before the minimum is checked, since logins below it must add up. With a minimum
        // of 3 and a stored 2, the counter becomes 3 and the condition holds; at the next login 4
        // still satisfies it.
        StoreCounter(pKey->AsString(), nCounter);
        uint64_t nMinimum = 0;
        const CKtvVariant* pMinimum = dbread::Find(*spEntry, "minNumberToActivate");
        if (!pMinimum || !ReadCount(*pMinimum, nMinimum) || nCounter < nMinimum)
            continue;
        // The first entry that reaches its minimum decides the result, and the entries after it
        // are not counted in this call. The order of the configuration therefore matters.
        if (!HasTargetLobbyPageParameter())
            return 1;
        const CKtvVariant* pCode = dbread::Find(*spEntry, "targetLobbyPageURLParameterExistenceReturnType");
        // With the startup parameter present the entry may name its own code; if that is missing
        // or not a number, 2 is returned.
        return dbread::IsNumber(pCode) ? dbread::Int(pCode) : DEFAULT_TARGET_PAGE_CONDITION;
    }
    return SPECIAL_CONDITION_NONE;
}
