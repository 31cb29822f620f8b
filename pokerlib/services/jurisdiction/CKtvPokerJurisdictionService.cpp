// The jurisdiction service's configuration, start and stop, the periodic timer, the messages it handles and the
// compliance-bar answers.

#include "pokerlib/services/jurisdiction/CKtvPokerJurisdictionService.h"

#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/base/ILibZarneloExternalLog.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokerlib {

namespace {

using Type = CKtvVariant::Type;
using Str = TKtvString<char>;
using Lock = std::lock_guard<std::recursive_mutex>;

constexpr size_t kMinApiBaseLength = 10;
constexpr size_t kJurisdictionCodeLength = 2;
constexpr int32_t kOrientationPortrait = 1;

// Integer variants are not accepted, so a ratio held as an integer leaves the default height in
// place.
bool IsReal(const CKtvVariant* pValue)
{
    return pValue && (pValue->GetType() == Type::FLOAT || pValue->GetType() == Type::DOUBLE);
}

// False for a missing table as well as a missing key, so callers need no null check of their own.
bool ConfigValue(IKtvCommonDBAppConfigTable* pConfig, const char* pszKey, CKtvVariant& value)
{
    return pConfig && pConfig->GetValue(pszKey, value);
}

} // namespace

// The life token ends first, so that a listener aborted by DestroyService cannot call back into a
// half-destroyed object. Virtual calls made from here reach this class's own versions, not those
// of a derived class.
CKtvPokerJurisdictionService::~CKtvPokerJurisdictionService()
{
    EndCallbacks();
    DestroyService();
}

// The timer and both listener callbacks run through a weak reference to this token, so ending it
// stops all three.
void CKtvPokerJurisdictionService::EndCallbacks()
{
    m_life.End();
}

// Fails when the database has no token table, when the base address is too short or when there is
// no listener pool. A missing database is not tested separately: the base address is read from it,
// so it stays empty and the length check refuses it.
bool CKtvPokerJurisdictionService::InitializeService(const CKtvVariant& block)
{
    IKtvCommonDBAppConfigTable* pConfig = nullptr;
    if (std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase()) {
        m_pTokenData = QueryAppDBTable<IKtvPokerTokenData>(*spDatabase);
        if (!m_pTokenData)
            return false;
        pConfig = QueryAppDBTable<IKtvCommonDBAppConfigTable>(*spDatabase);
        CKtvVariant base;
        if (ConfigValue(pConfig, "pokercapi", base) && base.GetType() == Type::STRING)
            m_strApiBaseUrl = base.AsString();
    }
    if (m_strApiBaseUrl.size() < kMinApiBaseLength)
        return false;
    // REALITY_CHECK_PATH has no leading slash, so the base must end in one: a base ending in
    // "/api" gives "/api/poker/token/getrcinfo".
    if (m_strApiBaseUrl.back() != '/')
        m_strApiBaseUrl += "/";
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IHttpListenerPoolService::IID, &pService) || !pService)
        return false;
    m_pHttpListenerPool = static_cast<IHttpListenerPoolService*>(pService);
    // The block is optional. Without it the service still initialises, but the forced jurisdiction
    // and the bar switches of the config table are not read either.
    if (const CKtvVariant* pJurisdiction = dbread::IsMap(&block) ? dbread::Find(block, "jurisdictionService") : nullptr)
        ReadJurisdictionBlock(*pJurisdiction, pConfig);
    m_strRealityCheckUrl = m_strApiBaseUrl + REALITY_CHECK_PATH;
    return true;
}

void CKtvPokerJurisdictionService::ReadJurisdictionBlock(const CKtvVariant& block, IKtvCommonDBAppConfigTable* pConfig)
{
    // A copy of its own: the pointers below stay valid whatever becomes of the manager's block.
    m_jurisdictionBlock = block;
    const CKtvVariant& jurisdiction = m_jurisdictionBlock;
    const CKtvVariant* pMandatory = dbread::Find(jurisdiction, "mandatoryRealityCheckBeforeBuyIn");
    for (size_t i = 0; i < dbread::VectorSize(pMandatory); ++i)
        m_vecMandatoryJurisdictions.push_back(dbread::String(dbread::At(*pMandatory, i)));
    const CKtvVariant* pPeriodic = dbread::Find(jurisdiction, "periodicRealityCheckRequest");
    m_pPeriodicConfig = dbread::IsMap(pPeriodic) ? pPeriodic : nullptr;
    if (pConfig) {
        CKtvVariant value;
        // The bar is on unless the key exists and is true; a missing key leaves it enabled.
        const bool bBarEnabled = !(ConfigValue(pConfig, "disableComplianceBar", value) && dbread::Bool(&value));
        // Read before the return for a disabled bar, because a forced jurisdiction applies with or
        // without one. A value that is not exactly two characters long is stored but not put in
        // force.
        if (ConfigValue(pConfig, "appForceConstantJurisdiction", value)) {
            m_strForcedJurisdiction = dbread::String(&value);
            m_bForcedJurisdiction = m_strForcedJurisdiction.size() == kJurisdictionCodeLength;
        }
        // Leaving here keeps m_pComplianceBarJurisdictions null, so EvaluateRules has no list that
        // could require the bar.
        if (!bBarEnabled)
            return;
        const char* pszTablesKey = CKtvPokerLibHelpersCollection::IsOneWindowModeSupportedByCurrentApp()
                                       ? "showComplianceBarOnTableSingleWindow"
                                       : "showComplianceBarOnTableMultipleWindows";
        if (ConfigValue(pConfig, pszTablesKey, value))
            m_bComplianceBarOnTables = dbread::Bool(&value);
    }
    const CKtvVariant* pBarJurisdictions = dbread::Find(jurisdiction, "complianceBarRequiredJurisdiction");
    if (dbread::VectorSize(pBarJurisdictions) == 0)
        return;
    m_pComplianceBarJurisdictions = pBarJurisdictions;
    if (const CKtvVariant* pRatio = dbread::Find(jurisdiction, "complianceBarHeightRatio"))
        ReadHeightRatios(*pRatio);
}

// Takes one number or a list, portrait first. A single 0.08 or a list holding only 0.08 sets both
// heights; 0.08 and 0.12 set portrait to 0.08 and landscape to 0.12. A value that is not a real
// number leaves its height at the default of 0.1.
void CKtvPokerJurisdictionService::ReadHeightRatios(const CKtvVariant& ratio)
{
    const size_t nCount = dbread::VectorSize(&ratio);
    const CKtvVariant* pFirst = IsReal(&ratio) ? &ratio : nCount > 0 ? dbread::At(ratio, 0) : nullptr;
    const CKtvVariant* pSecond = nCount > 1 ? dbread::At(ratio, 1) : pFirst;
    if (IsReal(pFirst))
        m_fConfiguredPortraitRatio = pFirst->AsFloat();
    if (IsReal(pSecond))
        m_fConfiguredLandscapeRatio = pSecond->AsFloat();
    // The configured pair is kept apart from the pair in use, because StopService restores the
    // latter from it.
    m_fPortraitRatio = m_fConfiguredPortraitRatio;
    m_fLandscapeRatio = m_fConfiguredLandscapeRatio;
}

void CKtvPokerJurisdictionService::DestroyService()
{
    // Stopping comes first: it aborts the running requests and still reads the jurisdiction
    // through m_pTokenData, which is cleared below.
    StopService();
    m_strApiBaseUrl.clear();
    m_vecMandatoryJurisdictions.clear();
    m_pTokenData = nullptr;
    m_pHttpListenerPool = nullptr;
}

TKtvString<char> CKtvPokerJurisdictionService::TokenJurisdiction()
{
    return m_pTokenData ? m_pTokenData->GetJurisdiction() : Str();
}

// Can do useful work twice when a jurisdiction is forced. The first call, before login, evaluates
// the rules without a token; a later call with a token skips the evaluation, starts the periodic
// timer if one is due and broadcasts the start again. Once started with a token, further calls
// answer false.
bool CKtvPokerJurisdictionService::StartService()
{
    if (m_bStarted && m_bHasTokenJurisdiction)
        return false;
    const Str strToken = TokenJurisdiction();
    m_bHasTokenJurisdiction = !strToken.empty();
    // A forced code replaces the token's for the rules, yet the timer below still waits for a real
    // token.
    m_strJurisdiction = m_bForcedJurisdiction ? m_strForcedJurisdiction : strToken;
    if (!m_strJurisdiction.empty() && !m_bStarted)
        EvaluateRules();
    // The check for an existing timer keeps a repeated start from running two side by side.
    if (m_bPeriodicRealityCheck && m_bHasTokenJurisdiction && !m_spPeriodicTimer)
        StartPeriodicTimer();
    m_bStarted = !m_strJurisdiction.empty();
    if (!m_bStarted)
        return false;
    Broadcast(ZRM_KTVPOKERLIB_JURISDICTION_SERVICE_STARTED, CKtvVariant());
    return true;
}

// Matches the current jurisdiction against the three configured rule sets. The mandatory and
// periodic flags are recomputed from false, while the bar flag is only ever raised here and is
// lowered by StopService.
void CKtvPokerJurisdictionService::EvaluateRules()
{
    m_bMandatoryRealityCheck = false;
    for (const Str& strCode : m_vecMandatoryJurisdictions)
        m_bMandatoryRealityCheck = m_bMandatoryRealityCheck || strCode == m_strJurisdiction;
    for (size_t i = 0; i < dbread::VectorSize(m_pComplianceBarJurisdictions); ++i) {
        if (dbread::String(dbread::At(*m_pComplianceBarJurisdictions, i)) == m_strJurisdiction) {
            m_bComplianceBarRequired = true;
            Broadcast(ZRM_KTVPOKERLIB_JURISDICTION_STATE_CHANGED, CKtvVariant());
            break;
        }
    }
    m_bPeriodicRealityCheck = false;
    const CKtvVariant* pSettings = m_pPeriodicConfig ? dbread::Find(*m_pPeriodicConfig, m_strJurisdiction.c_str())
                                                     : nullptr;
    if (pSettings) {
        // Set before the settings are read, because ReadPeriodicSettings may switch it off again
        // for the application's view type.
        m_bPeriodicRealityCheck = true;
        ReadPeriodicSettings(*pSettings);
    }
}

void CKtvPokerJurisdictionService::ReadPeriodicSettings(const CKtvVariant& settings)
{
    // Without an interval the current value stays, which is 30 minutes unless something else was
    // read since the last reset.
    if (const CKtvVariant* pInterval = dbread::Find(settings, "interval"))
        m_nPeriodicIntervalMinutes = dbread::Int(pInterval);
    const CKtvVariant* pDisabled = dbread::Find(settings, "disabledInUIViewTypes");
    if (CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp()) {
        for (size_t i = 0; i < dbread::VectorSize(pDisabled); ++i) {
            if (dbread::Int(dbread::At(*pDisabled, i), -1) == pApp->GetAppUIViewType())
                m_bPeriodicRealityCheck = false;
        }
    }
    const CKtvVariant* pMessages = dbread::Find(settings, "messages");
    if (!dbread::IsMap(pMessages))
        return;
    // Each id falls back to its present value, so a configuration may replace just one of the two
    // messages.
    if (const CKtvVariant* pSuccess = dbread::Find(*pMessages, "success"))
        m_nPeriodicSuccessMessageId = dbread::Int(pSuccess, m_nPeriodicSuccessMessageId);
    if (const CKtvVariant* pError = dbread::Find(*pMessages, "error"))
        m_nPeriodicErrorMessageId = dbread::Int(pError, m_nPeriodicErrorMessageId);
}

// Leaves m_spPeriodicTimer empty when the interval is not positive or there is no root juggler;
// the service then runs without periodic checks.
void CKtvPokerJurisdictionService::StartPeriodicTimer()
{
    // A period of none would repeat the request on every frame.
    if (m_nPeriodicIntervalMinutes <= 0) {
        WriteLog("[Jurisdiction] Periodic reality check interval " + Str(std::to_string(m_nPeriodicIntervalMinutes)) +
                 " is not a period: no periodic check");
        return;
    }
    libzarn::IJuggler* pJuggler = GetRootJuggler();
    if (!pJuggler)
        return;
    // The repeated call holds a raw this, so it carries the weak token and does nothing once the
    // service's life has ended.
    CKtvLifeToken::Weak life = m_life.GetWeak();
    // Minutes become milliseconds: 30 gives 1800000. The cast comes before the multiplication
    // because a 32-bit product would overflow from 35792 minutes on.
    m_spPeriodicTimer = pJuggler->RepeatCall(
        [this, life](const CKtvVariant&) { life.RunIfAlive([&] { RequestRealityCheckData(true); }); },
        static_cast<long long>(m_nPeriodicIntervalMinutes) * 60000, 0, CKtvVariant());
}

// Drops the timer and all requests in every case, then clears the jurisdiction state only if no
// jurisdiction is forced. A forced one outlives a logout, so the service stays started and the
// answer is false.
bool CKtvPokerJurisdictionService::StopService()
{
    m_spPeriodicTimer.reset();
    {
        Lock lock(m_mutexRequests);
        for (auto& [nId, entry] : m_mapRequests) {
            if (entry.httpListener)
                entry.httpListener->AbortOperation();
        }
        // An answer that arrives after this finds no entry under its id and is ignored.
        m_mapRequests.clear();
    }
    // Refreshed before the return for a forced jurisdiction: when the token is gone, this lets the
    // next StartService get past its first check and set up the timer again.
    if (m_pTokenData)
        m_bHasTokenJurisdiction = !TokenJurisdiction().empty();
    if (m_bForcedJurisdiction)
        return false;
    // Remembered before the flag is cleared, so that windows are told only about a real change,
    // and only after the values they may ask for have been reset.
    const bool bBarWasRequired = m_bComplianceBarRequired;
    m_bComplianceBarRequired = false;
    m_strJurisdiction.clear();
    // A failed request lowers this flag and nothing but this line raises it again.
    m_bRealityCheckAvailable = true;
    m_nPeriodicIntervalMinutes = DEFAULT_INTERVAL_MINUTES;
    m_nPeriodicSuccessMessageId = ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST_2;
    m_nPeriodicErrorMessageId = ZRM_KTVPOKERLIB_REALITY_CHECK_PERIODIC_ERROR;
    m_bMandatoryRealityCheck = false;
    // Back to the configured heights: they are read once, and the next login's bar needs them again.
    m_fPortraitRatio = m_fConfiguredPortraitRatio;
    m_fLandscapeRatio = m_fConfiguredLandscapeRatio;
    if (bBarWasRequired)
        Broadcast(ZRM_KTVPOKERLIB_JURISDICTION_STATE_CHANGED, CKtvVariant());
    m_bStarted = false;
    return true;
}

// Drops the request whose id the message carries. The answer is -1 on every path, whether or not a
// request was found.
int CKtvPokerJurisdictionService::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant& data)
{
    if (nId != ZRM_KTVPOKERLIB_BUYIN_COMPLIANCE_REQUEST_DROPPED || !m_bStarted)
        return -1;
    const int64_t nRequestId = data.AsInt64();
    Lock lock(m_mutexRequests);
    auto it = m_mapRequests.find(nRequestId);
    if (it == m_mapRequests.end())
        return -1;
    if (it->second.httpListener)
        it->second.httpListener->AbortOperation();
    // With the entry gone, the error callback of the aborted transfer finds nothing to fail and
    // sends no message.
    m_mapRequests.erase(it);
    return -1;
}

bool CKtvPokerJurisdictionService::IsComplianceBarRequiredOnTables()
{
    return IsComplianceBarRequired() && m_bComplianceBarOnTables;
}

// The value is a ratio, not pixels. It is 0 when no bar is required and for any orientation other
// than the two tested, so a caller can use it without asking first whether there is a bar.
float CKtvPokerJurisdictionService::GetComplianceRelatedHeight(int32_t nOrientation)
{
    if (!m_bComplianceBarRequired)
        return 0.0f;
    if (nOrientation == kOrientationPortrait)
        return m_fPortraitRatio;
    if (nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE)
        return m_fLandscapeRatio;
    return 0.0f;
}

// Without a CBoss instance the message is dropped silently.
void CKtvPokerJurisdictionService::Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

void CKtvPokerJurisdictionService::WriteLog(const TKtvString<char>& strLine)
{
    CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp();
    if (libzarn::ILibZarneloExternalLog* pLog = pApp ? pApp->GetLogger() : nullptr)
        pLog->WriteToLog(strLine.c_str());
}

// Null as soon as one link of the chain is missing, in which case StartPeriodicTimer starts
// nothing.
libzarn::IJuggler* CKtvPokerJurisdictionService::GetRootJuggler()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::IWindowsManager* pManager = pBoss ? pBoss->GetWindowsManager() : nullptr;
    libzarn::IWindow* pRoot = pManager ? pManager->GetRootWindow() : nullptr;
    return pRoot ? pRoot->GetJuggler() : nullptr;
}

} // namespace ktvpokerlib
