/*
 * Takes a player through a chain of gates towards a rating request; a gate that fails either waits
 * or ends the run. InitializeService merges configuration layers into parameters, StartService
 * schedules an activation, and the activation loads the stored record and then stops or begins
 * counting a login. After that OnMessage feeds in buy-ins, balances and leaves, and a configured
 * message runs the final check. SubmitCustomRating and DismissCustomRating record the outcome. The
 * counters mirror the stored record, m_pRecord points into m_varRoot, and m_mutex guards this
 * state; it is recursive because methods holding it call StopService, which locks again.
 */
#include "pokerlib/services/rating/CKtvAppRatingService.h"

#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/stage/CStage.h"
#include "framework/tools/VersionStrings.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

const TKtvString<char> CKtvAppRatingService::DATA_KEYNAME_LOGINS_COUNT = "loginsCount";

namespace {

constexpr uint64_t SECONDS_PER_DAY = 86400;
// These names are keys inside the stored record, so renaming one makes ReadUserDataStorages miss
// the values already saved under it.
constexpr const char* KEY_CUSTOM_VALUE = "customRatingValue";
constexpr const char* KEY_TIME_CUSTOM = "timeCustomRating";
constexpr const char* KEY_VERSION_CUSTOM = "appVersionCustomRating";
constexpr const char* KEY_TIME_SYSTEM = "timeSystemRating";
constexpr const char* KEY_VERSION_SYSTEM = "appVersionSystemRating";
constexpr const char* KEY_SYSTEM_COUNT = "systemRatingCount";
constexpr const char* KEY_LAST_RESET = "timeLastForceCounterResetMade";

// Unwraps one level of pointer variant, so handlers see the payload itself. The result is a
// reference to the argument or to what it points at, so it must not outlive the argument.
const CKtvVariant& Deref(const CKtvVariant& value)
{
    if (value.GetType() == CKtvVariant::Type::VARIANT_PTR && value.AsVariantPtr())
        return *value.AsVariantPtr();
    return value;
}

bool IsText(const CKtvVariant* pValue) { return pValue && pValue->GetType() == CKtvVariant::Type::STRING; }

// An int parameter: the value when present; values below 1 become the default.
int32_t Floored(const CKtvVariant& params, const char* pszKey, int32_t nDefault)
{
    const CKtvVariant* pValue = dbread::Find(params, pszKey);
    if (!pValue)
        return nDefault;
    const int32_t nValue = dbread::Int(pValue, nDefault);
    // A configured 0 or -5 for minLoginsCount gives 10, so a limit cannot be switched off by
    // setting it to zero.
    return nValue < 1 ? nDefault : nValue;
}

uint64_t Now() { return static_cast<uint64_t>(CDateTimeUtil::GetTimestamp()); }

} // namespace

CKtvAppRatingService::CKtvAppRatingService()
{
    // Built once here and handed to GetMttValidList at each tournament check.
    m_varRegisteredFilter = CKtvVariant(CKtvVariant::VariantMap{});
    m_varRegisteredFilter.AddToMap("__registered", true);
}

// The delayed activation captures a raw this; ending the token before the members go makes a late
// callback skip its body.
CKtvAppRatingService::~CKtvAppRatingService() { m_life.End(); }

// The name serves three purposes: it selects the platform's configuration layer, locally and from
// the server, and it is the key of the stored record. Changing a string here therefore cuts users
// off from their saved counters. An unlisted type, such as 1 or the -1 of a missing device, gives
// an empty name, and InitializeService then refuses to run.
TKtvString<char> CKtvAppRatingService::PlatformName(int nOSType)
{
    switch (nOSType) {
    case 0: return "windows";
    case 2: return "macos";
    case 3: return "android";
    case 4: return "ios";
    case 5: return "web";
    default: return {};
    }
}

// Succeeds once; later calls return false. m_bInitialized is set as the last step, so a call that
// failed halfway can be repeated, and StartService refuses until one has succeeded. The user
// settings table, a known platform, a non-empty message list and a defaults block are all
// required.
bool CKtvAppRatingService::InitializeService(const CKtvVariant& config)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_bInitialized)
        return false;
    std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pUserSettings = spDatabase ? QueryAppDBTable<IKtvCommonDBUserSettingsTable>(*spDatabase) : nullptr;
    if (!m_pUserSettings)
        return false;
    // The tables manager is optional: without it no balances are read and the check for open
    // tables is skipped.
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTablesManager::IID, &pService))
        m_pTablesManager = static_cast<IKtvPokerTablesManager*>(pService);
    const CKtvVariant* pBlock = dbread::Find(config, "appRatingService");
    m_strPlatform = PlatformName(GetOSType());
    if (!dbread::IsMap(pBlock) || m_strPlatform.empty())
        return false;
    if (const CKtvVariant* p = dbread::Find(*pBlock, "userDataMainStorageKey"); IsText(p) && !p->AsString().empty())
        m_strStorageKey = p->AsString();
    TKtvString<char> strAppConfigKey = "appRatingServiceConfiguration";
    if (const CKtvVariant* p = dbread::Find(*pBlock, "appConfigKeyName"); IsText(p) && !p->AsString().empty())
        strAppConfigKey = p->AsString();
    if (const CKtvVariant* p = dbread::Find(*pBlock, "delayServiceActivation")) {
        const int32_t nDelay = dbread::Int(p, DEFAULT_ACTIVATION_DELAY_MS);
        // A delay that is too short falls back to the default and is not raised to the minimum:
        // 499 becomes 3000, while 500 stays 500.
        m_nActivationDelay = nDelay < MIN_ACTIVATION_DELAY_MS ? DEFAULT_ACTIVATION_DELAY_MS : nDelay;
    }
    const CKtvVariant* pMessages = dbread::Find(*pBlock, "messagesListForGoodMomentLogicActivation");
    if (dbread::VectorSize(pMessages) == 0)
        return false;
    // Cleared first because an earlier failed call may have filled the list already.
    m_vecGoodMomentMessages.clear();
    for (const auto& spId : pMessages->AsVector())
        m_vecGoodMomentMessages.push_back(dbread::Int(spId.get(), 0));
    const CKtvVariant* pDefaults = dbread::Find(*pBlock, "defaults");
    if (!pDefaults)
        return false;
    // The layers: the block's defaults and platform map, then the server's under the key name.
    std::vector<const CKtvVariant*> vecLayers = {pDefaults, dbread::Find(*pBlock, m_strPlatform.c_str())};
    // The server's configuration is optional too; when the table or the key is missing, the two
    // local layers decide alone.
    IKtvCommonDBAppConfigTable* pAppConfig = QueryAppDBTable<IKtvCommonDBAppConfigTable>(*spDatabase);
    CKtvVariant* pServer = nullptr;
    if (pAppConfig && pAppConfig->GetValueRaw(strAppConfigKey, pServer) && pServer) {
        vecLayers.push_back(dbread::Find(*pServer, "defaults"));
        vecLayers.push_back(dbread::Find(*pServer, m_strPlatform.c_str()));
    }
    CKtvVariant merged(CKtvVariant::VariantMap{});
    // Layers are written in order over the same map, the more specific and the server's later, so
    // AddToMap has to replace an existing key. "enabled" is tested after each layer: a false in an
    // early layer ends the initialisation at once, and a later layer cannot switch the service
    // back on.
    for (const CKtvVariant* pLayer : vecLayers) {
        ReadConfigurationParameters(pLayer, merged);
        if (const CKtvVariant* pEnabled = dbread::Find(merged, "enabled"); pEnabled && !dbread::Bool(pEnabled, true))
            return false;
    }
    if (!ReadParameters(merged))
        return false;
    m_strAppVersion = GetApplicationVersion();
    m_pTournaments = QueryAppDBTable<IKtvPokerDBTournamentsDataTable>(*spDatabase);
    m_bInitialized = true;
    return true;
}

// A layer that is absent or not a map adds nothing. Values are copied, so the merged map does not
// depend on the configuration or on the server's table.
void CKtvAppRatingService::ReadConfigurationParameters(const CKtvVariant* pSource, CKtvVariant& target)
{
    if (!dbread::IsMap(pSource))
        return;
    for (const auto& [strKey, spValue] : pSource->AsMap())
        target.AddToMap(strKey.c_str(), spValue ? CKtvVariant().CopyFrom(*spValue) : CKtvVariant());
}

bool CKtvAppRatingService::ReadParameters(const CKtvVariant& params)
{
    m_bHasCustomRating = dbread::Bool(dbread::Find(params, "hasCustomRating"), false);
    m_nMinLogins = Floored(params, "minLoginsCount", 10);
    m_nMinGoodStars = Floored(params, "minStarsCountToActivateDeviceSystemRating", 4);
    m_nDismissQuietDays = Floored(params, "daysIntervalSinceLastDismissedCustomRating", 10);
    m_nSystemRepeatDays = Floored(params, "daysIntervalToRepeatRequestForDeviceSystemRating", 10);
    m_bNewVersionResets = dbread::Bool(dbread::Find(params, "newAppVersionResetsCounters"), true);
    m_nSystemRequestLimit = Floored(params, "maxRequestsLimitForDeviceSystemRating", 3);
    // Up to four factors are taken; with a shorter list the remaining entries keep their 1.0, and
    // extra entries are ignored.
    if (const CKtvVariant* pFactors = dbread::Find(params, "factorsGameWin"); dbread::IsVector(pFactors)) {
        for (size_t i = 0; i < 4 && i < pFactors->AsVector().size(); ++i)
            m_afWinFactors[i] = static_cast<float>(dbread::Double(dbread::At(*pFactors, i), 1.0));
    }
    m_uForcedResetTime = dbread::UInt64(dbread::Find(params, "timeForceResetCounters"), 0);
    m_strQuestionnaireUrl = dbread::String(dbread::Find(params, "urlCustomRatingQuestionnaire"));
    // At least one way of asking must exist. While IsDeviceSystemRatingSupported returns false, a
    // configuration without hasCustomRating makes the initialisation fail.
    return m_bHasCustomRating || IsDeviceSystemRatingSupported();
}

// The handle in m_spActivation doubles as the mark for "activation pending": OnMessage,
// OnActivationDelayPassed and CheckGoodMomentLogic all test it. It stays set after the delay has
// run out if the settings are still awaited.
bool CKtvAppRatingService::StartService()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bInitialized)
        return false;
    if (libzarn::IJuggler* pJuggler = GetRootJuggler()) {
        CKtvLifeToken::Weak life = m_life.GetWeak();
        m_spActivation = pJuggler->DelayCall(
            [this, life](const CKtvVariant&) {
                // The life token is checked before the mutex is touched, since the mutex is a
                // member and is gone once the service is destroyed.
                life.RunIfAlive([this] {
                    std::lock_guard<std::recursive_mutex> inner(m_mutex);
                    OnActivationDelayPassed();
                });
            },
            m_nActivationDelay, CKtvVariant());
    }
    m_bStarted = true;
    return true;
}

// Ends the run and clears its state in memory; the saved record is left alone, and the next
// activation reads it again. Anything worth keeping must therefore be flushed before this call.
// Other methods use it as the normal way out when a gate is closed, so after calling them a caller
// should check m_bStarted before going on.
bool CKtvAppRatingService::StopService()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bStarted)
        return false;
    m_mapTables.clear();
    // Dropped before the root is cleared, because it points inside m_varRoot.
    m_pRecord = nullptr;
    m_varRoot.Clear();
    m_bCountingLogins = false;
    m_bCustomRequestMade = false;
    m_bLastGameWon = false;
    m_bAnyGameWon = false;
    ResetUserSpecificData();
    // Releasing the handle cancels a pending activation.
    m_spActivation.reset();
    m_bWaitingForSettings = false;
    m_bTableReadyWhilePending = false;
    m_bActivated = false;
    m_bStarted = false;
    return true;
}

void CKtvAppRatingService::DestroyService()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    StopService();
    m_vecGoodMomentMessages.clear();
    m_pTablesManager = nullptr;
}

// Counts whole days, rounded down: 863,999 seconds give 9, still inside a ten-day pause, and
// 864,000 give 10. With a stored time one second ahead of now, the difference wraps to 2^64 - 1
// seconds, about 2 * 10^14 days, which passes any such pause.
uint64_t CKtvAppRatingService::DaysSince(uint64_t uNow, uint64_t uTime)
{
    // Unsigned: a stored time later than now counts as long past.
    return (uNow - uTime) / SECONDS_PER_DAY;
}

bool CKtvAppRatingService::IsOlderThanApp(const TKtvString<char>& strVersion) const
{
    return libzarn::CompareVersions(strVersion, m_strAppVersion) > 0;
}

// The reset time is set after the clearing, which zeroes it as well, and before the flush, so that
// it is saved. It is what keeps the same forced reset from being applied again at the next
// activation.
void CKtvAppRatingService::DoReset()
{
    ResetUserSpecificData();
    m_uTimeLastForceCounterResetMade = Now();
    FlushUserDataToStorage();
}

// Decides whether this run is worth continuing. It loads the record, applies resets, then tests
// the custom rating and the system rating. If either is closed the run stops; otherwise login
// counting begins. ActivateWhenSettingsSynced calls it once the settings have come.
void CKtvAppRatingService::ActivateStartedService()
{
    if (!m_spActivation)
        return;
    // Ends the pending phase, so OnMessage begins to handle table and server events.
    m_spActivation.reset();
    m_bActivated = true;
    ReadUserDataStorages();
    const uint64_t uNow = Now();
    bool bForcedReset = false;
    // Applies once for each configured time. With a forced time of 500, a last reset at 300 and
    // now at 900, the counters are cleared and the last reset becomes 900; at the next activation
    // 500 is no longer above it.
    if (m_uForcedResetTime != 0 && m_uForcedResetTime < uNow && m_uForcedResetTime > m_uTimeLastForceCounterResetMade) {
        DoReset();
        bForcedReset = true;
    }
    bool bCustomOpen = true;
    if (m_bHasCustomRating) {
        if (!m_strAppVersionCustomRating.empty() && IsOlderThanApp(m_strAppVersionCustomRating) &&
            m_bNewVersionResets && !bForcedReset)
            DoReset();
        // With four stars as the threshold, a stored 1 to 3 keeps the service closed until a reset
        // clears it. The quiet period runs from the last submission as well as from the last
        // dismissal, since both set m_uTimeCustomRating.
        const bool bLowRating = m_nCustomRatingValue >= 1 && m_nCustomRatingValue <= m_nMinGoodStars - 1;
        const bool bQuiet = m_uTimeCustomRating != 0 &&
                            DaysSince(uNow, m_uTimeCustomRating) < static_cast<uint64_t>(m_nDismissQuietDays);
        bCustomOpen = !bLowRating && !bQuiet;
    }
    if (!bCustomOpen) {
        StopService();
        return;
    }
    // With no system rating to ask for, or none recorded yet, there is no limit or repeat interval
    // to test.
    if (!IsDeviceSystemRatingSupported() || m_strAppVersionSystemRating.empty()) {
        m_bCountingLogins = true;
        return;
    }
    if (IsOlderThanApp(m_strAppVersionSystemRating) && m_bNewVersionResets && !bForcedReset)
        DoReset();
    if (IsSystemSideOpen(uNow))
        m_bCountingLogins = true;
    else
        StopService();
}

// Stricter than the test at activation: a stored rating of any number of stars closes this side,
// whereas activation lets one at or above the threshold through after the quiet days. Without a
// custom rating there is nothing to hold back.
bool CKtvAppRatingService::IsCustomSideOpenForLogin(uint64_t uNow) const
{
    if (!m_bHasCustomRating)
        return true;
    return m_nCustomRatingValue <= 0 &&
           (m_uTimeCustomRating == 0 ||
            DaysSince(uNow, m_uTimeCustomRating) >= static_cast<uint64_t>(m_nDismissQuietDays));
}

// Needs both a free request and enough days since the last one. With a limit of 3 and 10 days, two
// requests and the last one 12 days ago is open; three requests is closed whatever the time.
bool CKtvAppRatingService::IsSystemSideOpen(uint64_t uNow) const
{
    return m_nSystemRatingCount < m_nSystemRequestLimit &&
           (m_uTimeSystemRating == 0 ||
            DaysSince(uNow, m_uTimeSystemRating) >= static_cast<uint64_t>(m_nSystemRepeatDays));
}

int CKtvAppRatingService::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant& data)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bStarted)
        return -1;
    // While the activation is pending, just two messages matter. Buy-ins and leaves arriving now
    // are dropped, so such a table has no buy-in on record later.
    if (m_spActivation) {
        if (nId == ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED)
            ActivateWhenSettingsSynced();
        else if (nId == ZRM_KTVPOKERLIB_TABLE_MODULE_READY)
            m_bTableReadyWhilePending = true;
        return -1;
    }
    if (!m_bActivated)
        return -1;
    // The three fixed ids are tested first, so listing one of them as a good moment message does
    // not trigger the check.
    if (nId == ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED)
        OnServerMessage(Deref(data));
    else if (nId == ZRM_KTVPOKERLIB_TABLE_MODULE_READY)
        OnTableModuleReady();
    else if (nId == ZRM_KTVPOKERLIB_TABLE_STAGE_STATE_CHANGED)
        RefreshBalance(Deref(data));
    else if (std::find(m_vecGoodMomentMessages.begin(), m_vecGoodMomentMessages.end(), nId) !=
             m_vecGoodMomentMessages.end())
        CheckGoodMomentLogic();
    return -1;
}

bool CKtvAppRatingService::AreSettingsSynced()
{
    return m_pUserSettings && m_pUserSettings->IsSyncedWithServerStorage();
}

// The callback may find the activation already done by a settings update, or cancelled by a stop;
// the missing handle tells it so. If the settings are not synchronised, the waiting flag stays set
// and the next settings update tries again.
void CKtvAppRatingService::OnActivationDelayPassed()
{
    if (!m_spActivation)
        return;
    m_bWaitingForSettings = true;
    ActivateWhenSettingsSynced();
}

void CKtvAppRatingService::ActivateWhenSettingsSynced()
{
    // Before the settings service's copy has come, the record here may be an old one of this computer: counting on
    // it would overwrite the server's counts.
    if (!AreSettingsSynced())
        return;
    // Remembered in a local because the flag is cleared before the activation runs. Activation may
    // also stop the service, hence the test of both states before the login is counted.
    const bool bTableReady = m_bTableReadyWhilePending;
    m_bWaitingForSettings = false;
    m_bTableReadyWhilePending = false;
    ActivateStartedService();
    if (bTableReady && m_bStarted && m_bActivated)
        OnTableModuleReady();
}

// Follows two kinds of server message: a confirmed buy-in adds to the table's total, and a leave
// settles the result. Messages carrying one of the flags below are ignored even if their tag
// matches.
void CKtvAppRatingService::OnServerMessage(const CKtvVariant& message)
{
    if (!dbread::IsMap(&message))
        return;
    for (const char* pszFlag : {"promogameMsg", "tableChatMsg", "handMsg"}) {
        if (dbread::Bool(dbread::Find(message, pszFlag), false))
            return;
    }
    const CKtvVariant* pData = dbread::Find(message, "data");
    const TKtvString<char> strTag = dbread::String(dbread::Find(message, "tag"));
    if (!dbread::IsMap(pData))
        return;
    const CKtvVariant* pPayLoad = dbread::Find(*pData, "payLoad");
    if (strTag == "buyin") {
        const CKtvVariant* pTags = dbread::Find(*pData, "tags");
        // The second tag must be "ok", so a buy-in that was refused is not added.
        if (dbread::VectorSize(pTags) < 2 || dbread::String(dbread::At(*pTags, 1)) != "ok" || !pPayLoad)
            return;
        const CKtvVariant* pInstance = dbread::Find(*pPayLoad, "instance");
        const CKtvVariant* pResult = dbread::Find(*pPayLoad, "result");
        const CKtvVariant* pTaken = pResult ? dbread::Find(*pResult, "taken") : nullptr;
        if (!IsText(pInstance) || !dbread::IsNumber(pTaken))
            return;
        // The first buy-in creates the table's entry and later ones add to it: 1000 and then 500
        // give 1500. Amounts of zero or less do not create an entry.
        if (const int64_t llTaken = dbread::Int64(pTaken, 0); llTaken > 0)
            m_mapTables[pInstance->AsString()].m_llBuyInTotal += llTaken;
    } else if (strTag == "leave" && pPayLoad) {
        OnLeave(*pPayLoad);
    }
}

// Judges the game just left. A table with a recorded buy-in is measured by money, any other by the
// error code of the message. m_bLastGameWon is rewritten each time, while m_bAnyGameWon stays true
// until a stop, so one win is enough for the run.
void CKtvAppRatingService::OnLeave(const CKtvVariant& payLoad)
{
    m_bLastGameWon = false;
    if (const CKtvVariant* pInstance = dbread::Find(payLoad, "instance")) {
        const auto it = m_mapTables.find(dbread::String(pInstance));
        if (it != m_mapTables.end()) {
            const float fFactor = m_afWinFactors[0];
            const __STableDataRecord__& record = it->second;
            // Uses the last balance seen while the table was in play. With 1500 bought in and a
            // factor of 1.0, leaving with 1500 counts as a win and with 1400 (about 0.93) does
            // not. A factor of zero or less turns off wins by money; the test on the total
            // prevents a division by zero.
            m_bLastGameWon = fFactor > 0.0f && record.m_llBuyInTotal > 0 &&
                             static_cast<float>(record.m_llLastBalance) / static_cast<float>(record.m_llBuyInTotal) >=
                                 fFactor;
            m_mapTables.erase(it);
        } else if (const CKtvVariant* pCode = dbread::Find(payLoad, "errorcode")) {
            const TKtvString<char> strCode = dbread::String(pCode);
            m_bLastGameWon = strCode == "TOURFINISH" || strCode == "TOURWIN";
        }
    }
    m_bAnyGameWon = m_bAnyGameWon || m_bLastGameWon;
}

// Counts at most one login per run: afterwards either the service has stopped or m_bCountingLogins
// is false, and further tables return at the top.
void CKtvAppRatingService::OnTableModuleReady()
{
    if (!m_bCountingLogins)
        return;
    ++m_nLoginsCount;
    // Saved at once, because the stop below discards the counter in memory. With a minimum of 10,
    // the ninth login is stored and ends the run; the tenth goes on to the other gates.
    SetUserDataValue(DATA_KEYNAME_LOGINS_COUNT, CKtvVariant(m_nLoginsCount), true);
    if (m_nLoginsCount < m_nMinLogins) {
        StopService();
        return;
    }
    const uint64_t uNow = Now();
    const bool bSystemOpen = !IsDeviceSystemRatingSupported() || IsSystemSideOpen(uNow);
    if (IsCustomSideOpenForLogin(uNow) && bSystemOpen)
        m_bCountingLogins = false;
    else
        StopService();
}

// Follows only tables that already have a buy-in entry. A failed read keeps the previous balance,
// so the result at leaving rests on the last good value.
void CKtvAppRatingService::RefreshBalance(const CKtvVariant& data)
{
    const TKtvString<char> strInstance = dbread::String(dbread::Find(data, "instance"));
    const auto it = m_mapTables.find(strInstance);
    if (it == m_mapTables.end() || !m_pTablesManager)
        return;
    int64_t llBalance = 0;
    if (ReadFirstSeatBalance(strInstance, llBalance))
        it->second.m_llLastBalance = llBalance;
}

// The caller must have checked m_pTablesManager. The shared pointer to the table is declared
// before the lock, so the lock is released while the table is still held. When reached through
// OnMessage, m_mutex is already held, so the order is service mutex first, stage lock second.
bool CKtvAppRatingService::ReadFirstSeatBalance(const TKtvString<char>& strInstance, int64_t& llBalance)
{
    std::shared_ptr<IKtvPokerTable> spTable = m_pTablesManager->GetTable(strInstance);
    if (!spTable)
        return false;
    // The table's own thread updates its seats under its game stage's lock.
    const CKtvStageLock lock(spTable->GetTableGameStage());
    std::shared_ptr<CKtvPokerTablePlayerContainer> spContainer;
    if (!spTable->GetPlayerContainer(0, spContainer) || !spContainer)
        return false;
    llBalance = spContainer->GetBalanceValue();
    return true;
}

bool CKtvAppRatingService::IsTournamentAboutToStart(uint64_t uNow)
{
    if (!m_pTournaments)
        return false;
    std::vector<CKtvVariant> vecTournaments;
    m_pTournaments->GetMttValidList(m_varRegisteredFilter, vecTournaments);
    for (const CKtvVariant& tournament : vecTournaments) {
        const uint64_t uStart = dbread::UInt64(dbread::Find(Deref(tournament), "time"), 0);
        // With now at 1000, starts from 1001 to 1120 hold the request back; one at exactly 1000
        // has already begun and does not.
        if (uStart > uNow && uStart <= uNow + TOURNAMENT_START_MARGIN_S)
            return true;
    }
    return false;
}

// The early returns leave the run alive, so a later message can try again. Once they are passed,
// either the custom request goes out or the run ends, with or without a system request.
void CKtvAppRatingService::CheckGoodMomentLogic()
{
    if (!m_bActivated || m_spActivation)
        return;
    if (m_bCountingLogins && m_nLoginsCount < m_nMinLogins)
        return;
    if (m_bCustomRequestMade || !m_bAnyGameWon)
        return;
    if (m_pTablesManager && m_pTablesManager->GetOpenedTablesCount(true, false) != 0)
        return;
    if (IsTournamentAboutToStart(Now()))
        return;
    // Zero means no rating has been given. The service keeps running after the broadcast so that
    // SubmitCustomRating or DismissCustomRating can still save the answer, and
    // m_bCustomRequestMade prevents a second request in the meantime.
    if (m_bHasCustomRating && m_nCustomRatingValue == 0) {
        Broadcast(ZRM_KTVPOKERLIB_APP_RATING_REQUEST, CKtvVariant());
        m_bCustomRequestMade = true;
        return;
    }
    if (IsDeviceSystemRatingSupported() && (!m_bHasCustomRating || m_nCustomRatingValue >= m_nMinGoodStars) &&
        IsSystemRatingAllowedByTheLogic())
        StartDeviceSystemRatingProcedure();
    StopService();
}

// Saves the rating before broadcasting the verdict. With a threshold of four, a 4 is reported as
// good and a 3 is not; systemRatingAllowed is worked out separately and does not depend on the
// stars.
void CKtvAppRatingService::SubmitCustomRating(int nRating)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bStarted || nRating < 1 || nRating > 5 || !m_bHasCustomRating)
        return;
    m_nCustomRatingValue = nRating;
    m_strAppVersionCustomRating = m_strAppVersion;
    m_uTimeCustomRating = Now();
    FlushUserDataToStorage();
    const bool bSystemAllowed = IsDeviceSystemRatingSupported() && IsSystemRatingAllowedByTheLogic();
    CKtvVariant verdict(CKtvVariant::VariantMap{});
    verdict.AddToMap("ratingValue", nRating);
    verdict.AddToMap("isGoodRating", nRating >= m_nMinGoodStars);
    verdict.AddToMap("systemRatingAllowed", bSystemAllowed);
    Broadcast(ZRM_KTVPOKERLIB_APP_RATING_SUBMITTED, verdict);
    // Kept running when a system request may follow, because stopping drops m_pRecord and
    // StartDeviceSystemRatingProcedure could then save nothing.
    if (!bSystemAllowed)
        StopService();
}

// The stored rating tells which request was dismissed: with none given it is the custom one,
// otherwise the system one. The time is flushed before the stop, which would erase it, and starts
// the matching pause. A dismissed system request does not raise m_nSystemRatingCount, so it uses
// up none of the limit.
void CKtvAppRatingService::DismissCustomRating()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bStarted || !m_bHasCustomRating)
        return;
    CKtvVariant dismissed(CKtvVariant::VariantMap{});
    if (m_nCustomRatingValue <= 0) {
        m_strAppVersionCustomRating = m_strAppVersion;
        m_uTimeCustomRating = Now();
        FlushUserDataToStorage();
        StopService();
        dismissed.AddToMap("custom", true);
    } else if (IsDeviceSystemRatingSupported()) {
        m_strAppVersionSystemRating = m_strAppVersion;
        m_uTimeSystemRating = Now();
        FlushUserDataToStorage();
        StopService();
        dismissed.AddToMap("custom", false);
    } else {
        dismissed.AddToMap("custom", true);
    }
    Broadcast(ZRM_KTVPOKERLIB_APP_RATING_DISMISSED, dismissed);
}

// Needs initialisation but not a running service, so the address can still be fetched after a
// submission has stopped it. On false, out is left as it was.
bool CKtvAppRatingService::GetCustomRatingQuestionnaireUrl(TKtvString<char>& out)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bInitialized || !m_bHasCustomRating || m_strQuestionnaireUrl.empty())
        return false;
    out = m_strQuestionnaireUrl;
    return true;
}

// With false, the custom rating is the only request made: activation goes straight to counting,
// and a submitted rating ends the run. An override returning true opens the system branches.
bool CKtvAppRatingService::IsDeviceSystemRatingSupported() { return false; }

// An empty version means no system request is on record, so one is allowed. Unlike
// IsSystemSideOpen, a used-up limit blocks here only while IsOlderThanApp is false for the stored
// version; the repeat interval applies in either case.
bool CKtvAppRatingService::IsSystemRatingAllowedByTheLogic()
{
    if (m_strAppVersionSystemRating.empty())
        return true;
    if (m_nSystemRatingCount >= m_nSystemRequestLimit && !IsOlderThanApp(m_strAppVersionSystemRating))
        return false;
    return DaysSince(Now(), m_uTimeSystemRating) >= static_cast<uint64_t>(m_nSystemRepeatDays);
}

bool CKtvAppRatingService::StartDeviceSystemRatingProcedure()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!IsDeviceSystemRatingSupported())
        return false;
    ++m_nSystemRatingCount;
    m_uTimeSystemRating = Now();
    m_strAppVersionSystemRating = m_strAppVersion;
    // Only the last of the three calls flushes. It writes the whole root, so the count and version
    // go with it in a single save.
    SetUserDataValue(KEY_SYSTEM_COUNT, CKtvVariant(m_nSystemRatingCount), false);
    SetUserDataValue(KEY_VERSION_SYSTEM, CKtvVariant(m_strAppVersionSystemRating), false);
    SetUserDataValue(KEY_TIME_SYSTEM, CKtvVariant(static_cast<unsigned long long>(m_uTimeSystemRating)), true);
    return true;
}

// Loads a private copy of the stored map and points m_pRecord at this platform's part, creating an
// empty one if needed. Records of other platforms stay in m_varRoot and are written back with it.
// A key that is missing leaves its member unchanged, which relies on the members having been reset
// beforehand.
void CKtvAppRatingService::ReadUserDataStorages()
{
    CKtvVariant stored;
    if (m_pUserSettings && m_pUserSettings->GetValue(m_strStorageKey, stored) && dbread::IsMap(&stored))
        m_varRoot = CKtvVariant().CopyFrom(stored);
    else
        m_varRoot = CKtvVariant(CKtvVariant::VariantMap{});
    CKtvVariant* pRecord = m_varRoot.GetFromMap(m_strPlatform.c_str());
    if (!dbread::IsMap(pRecord)) {
        m_varRoot.AddToMap(m_strPlatform.c_str(), CKtvVariant(CKtvVariant::VariantMap{}));
        // Looked up again after the insertion, so the pointer refers to the entry held by the root
        // and not to the temporary.
        pRecord = m_varRoot.GetFromMap(m_strPlatform.c_str());
    }
    m_pRecord = pRecord;
    const CKtvVariant& record = *m_pRecord;
    auto read = [&record](const char* pszKey) { return dbread::Find(record, pszKey); };
    if (const CKtvVariant* p = read(DATA_KEYNAME_LOGINS_COUNT.c_str()))
        m_nLoginsCount = dbread::Int(p, 0);
    if (const CKtvVariant* p = read(KEY_CUSTOM_VALUE))
        m_nCustomRatingValue = dbread::Int(p, 0);
    if (const CKtvVariant* p = read(KEY_TIME_CUSTOM))
        m_uTimeCustomRating = dbread::UInt64(p, 0);
    if (const CKtvVariant* p = read(KEY_VERSION_CUSTOM))
        m_strAppVersionCustomRating = dbread::String(p);
    if (const CKtvVariant* p = read(KEY_TIME_SYSTEM))
        m_uTimeSystemRating = dbread::UInt64(p, 0);
    if (const CKtvVariant* p = read(KEY_VERSION_SYSTEM))
        m_strAppVersionSystemRating = dbread::String(p);
    if (const CKtvVariant* p = read(KEY_SYSTEM_COUNT))
        m_nSystemRatingCount = dbread::Int(p, 0);
    if (const CKtvVariant* p = read(KEY_LAST_RESET))
        m_uTimeLastForceCounterResetMade = dbread::UInt64(p, 0);
}

// Writes all the counters into the record and then saves the root. Before activation or after a
// stop there is no record, and the call does nothing.
void CKtvAppRatingService::FlushUserDataToStorage()
{
    if (!m_pRecord)
        return;
    m_pRecord->AddToMap(DATA_KEYNAME_LOGINS_COUNT.c_str(), m_nLoginsCount);
    m_pRecord->AddToMap(KEY_CUSTOM_VALUE, m_nCustomRatingValue);
    m_pRecord->AddToMap(KEY_TIME_CUSTOM, static_cast<unsigned long long>(m_uTimeCustomRating));
    m_pRecord->AddToMap(KEY_VERSION_CUSTOM, m_strAppVersionCustomRating);
    m_pRecord->AddToMap(KEY_TIME_SYSTEM, static_cast<unsigned long long>(m_uTimeSystemRating));
    m_pRecord->AddToMap(KEY_VERSION_SYSTEM, m_strAppVersionSystemRating);
    m_pRecord->AddToMap(KEY_SYSTEM_COUNT, m_nSystemRatingCount);
    m_pRecord->AddToMap(KEY_LAST_RESET, static_cast<unsigned long long>(m_uTimeLastForceCounterResetMade));
    // A copy: the table must not share the record this service keeps changing.
    m_pUserSettings->SetValue(m_strStorageKey, CKtvVariant().CopyFrom(m_varRoot));
}

// Changes one key of the record; without bFlush it stays in memory until a later save. The
// matching member is not touched, so callers update it themselves.
void CKtvAppRatingService::SetUserDataValue(const TKtvString<char>& strKey, const CKtvVariant& value, bool bFlush)
{
    if (!m_pRecord || strKey.empty())
        return;
    m_pRecord->AddToMap(strKey.c_str(), value);
    if (bFlush)
        m_pUserSettings->SetValue(m_strStorageKey, CKtvVariant().CopyFrom(m_varRoot));
}

// Clears members only. For the stored record to change as well, a flush must follow, as in
// DoReset; StopService deliberately has none.
void CKtvAppRatingService::ResetUserSpecificData()
{
    m_nLoginsCount = 0;
    m_nCustomRatingValue = 0;
    m_uTimeCustomRating = 0;
    m_strAppVersionCustomRating.clear();
    m_uTimeSystemRating = 0;
    m_strAppVersionSystemRating.clear();
    m_nSystemRatingCount = 0;
    m_uTimeLastForceCounterResetMade = 0;
}

void CKtvAppRatingService::Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

// Any missing link in the chain gives null, and StartService then schedules no activation.
libzarn::IJuggler* CKtvAppRatingService::GetRootJuggler()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::IWindowsManager* pManager = pBoss ? pBoss->GetWindowsManager() : nullptr;
    libzarn::IWindow* pRoot = pManager ? pManager->GetRootWindow() : nullptr;
    return pRoot ? pRoot->GetJuggler() : nullptr;
}

int CKtvAppRatingService::GetOSType()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetOSType() : -1;
}

// Read once, at the end of InitializeService; this value is what gets stored with each rating or
// dismissal.
TKtvString<char> CKtvAppRatingService::GetApplicationVersion()
{
    TKtvString<char> strVersion;
    if (libzarn::CApp* pApp = libzarn::CApp::TryGetInstance())
        pApp->GetAppVersion(strVersion);
    return strVersion;
}

bool CKtvAppRatingService::IsStarted()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bStarted;
}

// Also true after the delay has run out, for as long as the settings are awaited;
// IsWaitingForSettings tells the two phases apart.
bool CKtvAppRatingService::IsActivationPending()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_spActivation != nullptr;
}

bool CKtvAppRatingService::IsWaitingForSettings()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bWaitingForSettings;
}

bool CKtvAppRatingService::IsCountingLogins()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bCountingLogins;
}

// False again after a stop, since wins are not saved.
bool CKtvAppRatingService::HasAnyGameWon()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bAnyGameWon;
}

int32_t CKtvAppRatingService::GetActivationDelay()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_nActivationDelay;
}

// Reads the counter in memory: it is 0 before activation and after a stop, even when the stored
// record holds more.
int32_t CKtvAppRatingService::GetLoginsCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_nLoginsCount;
}

} // namespace ktvpokerlib
