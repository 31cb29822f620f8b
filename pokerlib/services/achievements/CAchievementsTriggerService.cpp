/*
 * Turns window messages into achievement triggers for the server. InitializeService reads the
 * configuration into a map from message id to triggers, StartService lets OnMessage act, and
 * OnMessage then sends the triggers whose step gate and conditions pass. A sent trigger is marked
 * and stays quiet until StopService clears the marks, which gives one firing per login. When a
 * game module reports ready, its main window gets the same callback, so messages of that window
 * count too. One recursive mutex guards this state, because DestroyService calls StopService while
 * already holding it.
 */
#include "pokerlib/services/achievements/CAchievementsTriggerService.h"

#include <climits>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/services/achievements/CAchievementsTriggerServiceWindowMessageCallback.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"

namespace ktvpokerlib {

namespace {

// Values of a condition's "type" field, told apart in IsValidCondition.
constexpr int CONDITION_PAYLOAD = 1;
constexpr int CONDITION_OPENED_TABLES = 2;

// The number its leading characters spell: an optional sign and digits; 0 when there are none. Values beyond
// the int32 range read as its bounds.
int64_t LeadingInteger(const TKtvString<char>& strKey)
{
    // Reading stops at the first character that is no digit: "12abc" gives 12, "+7" gives 7 and
    // "abc" gives 0, which ReadTriggers then drops as an id.
    const char* p = strKey.c_str();
    bool bNegative = false;
    if (*p == '+' || *p == '-')
        bNegative = *p++ == '-';
    int64_t llValue = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        llValue = llValue * 10 + (*p - '0');
        // Clamping after each digit keeps the next multiplication by ten far inside int64, however
        // long the key is.
        if (llValue > INT_MAX)
            llValue = INT_MAX;
    }
    return bNegative ? -llValue : llValue;
}

// A server value reached through a pointer variant reads as the value itself.
const CKtvVariant& Deref(const CKtvVariant& value)
{
    // Follows one level only; a pointer variant that holds null is returned as it is.
    if (value.GetType() == CKtvVariant::Type::VARIANT_PTR && value.AsVariantPtr())
        return *value.AsVariantPtr();
    return value;
}

} // namespace

// Either lookup may come back empty, and the service still works: without the missions table the
// step gate lets triggers through, while without the tables manager an opened-tables condition
// does not hold.
CAchievementsTriggerService::CAchievementsTriggerService()
{
    if (std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase())
        m_pMissionsTable = QueryAppDBTable<IKtvPokerDBMissionsTable>(*spDatabase);
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTablesManager::IID, &pService))
        m_pTablesManager = static_cast<IKtvPokerTablesManager*>(pService);
}

CAchievementsTriggerService::~CAchievementsTriggerService() = default;

// Fails when already initialised, or when "messagesCatch" is missing, not a map or empty. It
// succeeds even if ReadTriggers finds no usable definition in a map that has entries.
bool CAchievementsTriggerService::InitializeService(const CKtvVariant& config)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_bInitialized)
        return false;
    const CKtvVariant* pBlock = dbread::Find(config, "achievementsService");
    const CKtvVariant* pCatch = pBlock ? dbread::Find(*pBlock, "messagesCatch") : nullptr;
    if (!dbread::IsMap(pCatch) || pCatch->AsMap().empty())
        return false;
    // DestroyService leaves the map filled, and ReadTriggers appends; without this, initialising
    // again would list each trigger twice and send it twice.
    m_mapTriggers.clear();
    ReadTriggers(*pCatch, GetDeviceType());
    m_bCheckForStepExistence = dbread::Bool(dbread::Find(*pBlock, "checkForStepExistence"), false);
    // Kept so that AttachToModuleWindow can tell a module's window from the root window.
    m_pRootWindow = GetRootWindow();
    m_spWindowCallback = std::make_shared<CAchievementsTriggerServiceWindowMessageCallback>(*this);
    m_bInitialized = true;
    return true;
}

// Expects a map, which InitializeService has checked, and runs under its lock. A malformed entry
// is skipped by itself and the rest are still read.
void CAchievementsTriggerService::ReadTriggers(const CKtvVariant& messagesCatch, int nDeviceType)
{
    const bool bDesktop = nDeviceType == DEVICE_TYPE_DESKTOP;
    for (const auto& [strKey, spDefinitions] : messagesCatch.AsMap()) {
        // Keys with the same leading number share one entry: definitions under "12" and "12abc"
        // are both appended to id 12.
        const int64_t llId = LeadingInteger(strKey);
        if (llId <= 0 || !dbread::IsVector(spDefinitions.get()))
            continue;
        for (const std::shared_ptr<CKtvVariant>& spDefinition : spDefinitions->AsVector()) {
            if (!dbread::IsMap(spDefinition.get()))
                continue;
            const CKtvVariant& definition = *spDefinition;
            // A definition marked "mobile" is dropped on a desktop, one marked "desktop" is
            // dropped elsewhere. With neither mark it loads on both, with both marks on neither.
            if (bDesktop && dbread::Bool(dbread::Find(definition, "mobile"), false))
                continue;
            if (!bDesktop && dbread::Bool(dbread::Find(definition, "desktop"), false))
                continue;
            const CKtvVariant* pAchId = dbread::Find(definition, "achId");
            if (!pAchId || pAchId->GetType() != CKtvVariant::Type::STRING || pAchId->AsString().empty())
                continue;
            __SMessageData__ trigger;
            trigger.m_strAchId = pAchId->AsString();
            trigger.m_nStepId = dbread::Int(dbread::Find(definition, "stepId"), 0);
            // Copies the shared pointers, so the condition variants stay alive with the trigger.
            // Without a "conditions" list the trigger has none, and IsValidCondition accepts it
            // for any payload.
            if (const CKtvVariant* pConditions = dbread::Find(definition, "conditions"); dbread::IsVector(pConditions))
                trigger.m_vecConditions = pConditions->AsVector();
            m_mapTriggers[static_cast<int32_t>(llId)].push_back(std::move(trigger));
        }
    }
}

void CAchievementsTriggerService::DestroyService()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    StopService();
    // Windows hold the callback weakly: releasing it detaches it from every window that got it.
    m_spWindowCallback.reset();
    m_bInitialized = false;
}

bool CAchievementsTriggerService::StartService()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bInitialized)
        return false;
    m_bStarted = true;
    return true;
}

// Clearing the marks lets each trigger fire again after the next StartService. The triggers
// themselves are kept, so a restart needs no new initialisation.
bool CAchievementsTriggerService::StopService()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_bStarted = false;
    for (auto& [nId, vecTriggers] : m_mapTriggers) {
        for (__SMessageData__& trigger : vecTriggers)
            trigger.m_bSent = false;
    }
    return true;
}

// Returns -1 even after sending, so this service never consumes a message. The module-ready id
// passes the early test without a trigger of its own, because its window still has to be attached.
int CAchievementsTriggerService::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    // Every message of the root window comes here: most leave before the lock.
    if (!m_bStarted.load(std::memory_order_acquire) ||
        (nId != ZRM_GAME_MODULE_READY_TO_USE && m_mapTriggers.find(nId) == m_mapTriggers.end()))
        return -1;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Asked again under the lock, since StopService may have run after the first test.
    if (!m_bStarted)
        return -1;
    if (nId == ZRM_GAME_MODULE_READY_TO_USE && !pSender)
        AttachToModuleWindow(data);
    const auto it = m_mapTriggers.find(nId);
    if (it == m_mapTriggers.end())
        return -1;
    for (__SMessageData__& trigger : it->second) {
        // A trigger that fails its gate or conditions stays unmarked, so a later message with the
        // same id can still fire it.
        if (trigger.m_bSent || !StepGatePasses(trigger.m_nStepId) || !IsValidCondition(trigger.m_vecConditions, data))
            continue;
        // A send that fails (no master connection) still counts: the trigger does not fire again in this login.
        SendTrigger(trigger.m_strAchId);
        trigger.m_bSent = true;
    }
    return -1;
}

// The payload itself is read as the module id. The root window is left out, as its messages
// already arrive here.
void CAchievementsTriggerService::AttachToModuleWindow(const CKtvVariant& data)
{
    const long long llModuleId = dbread::Int64(&data, 0);
    if (llModuleId <= 0)
        return;
    libzarn::IWindow* pWindow = GetGameModuleMainWindow(llModuleId);
    if (pWindow && pWindow != m_pRootWindow && m_spWindowCallback)
        RegisterWithWindow(pWindow, m_spWindowCallback);
}

void CAchievementsTriggerService::RegisterWithWindow(libzarn::IWindow* pWindow,
                                                     const std::shared_ptr<libzarn::IWindowMessageCallback>& spCallback)
{
    pWindow->RegisterWindowMessageCallback(spCallback);
}

// Asks the missions table only when the trigger names a step of 1 or more, the check is configured
// and the table exists; otherwise the gate is open.
bool CAchievementsTriggerService::StepGatePasses(int32_t nStepId)
{
    return nStepId < 1 || !m_bCheckForStepExistence || !m_pMissionsTable ||
           m_pMissionsTable->IsStepExistAndNotCompleted(nStepId);
}

// The conditions are alternatives: the first that holds decides, so a failing payload match
// followed by a satisfied table count gives true. An empty list, or one whose entries all lack a
// "type", also gives true.
bool CAchievementsTriggerService::IsValidCondition(const std::vector<std::shared_ptr<CKtvVariant>>& vecConditions,
                                                   const CKtvVariant& payload)
{
    const CKtvVariant& message = Deref(payload);
    bool bResult = true;
    for (const std::shared_ptr<CKtvVariant>& spCondition : vecConditions) {
        const CKtvVariant* pType = spCondition ? dbread::Find(*spCondition, "type") : nullptr;
        if (!pType)
            continue;
        const CKtvVariant& condition = *spCondition;
        bool bHolds = false;
        const int nType = dbread::Int(pType, 0);
        if (nType == CONDITION_OPENED_TABLES) {
            const CKtvVariant* pMin = dbread::Find(condition, "minOpenedTables");
            // A missing "minOpenedTables" fails the condition instead of counting as zero.
            bHolds = m_pTablesManager && pMin &&
                     m_pTablesManager->GetOpenedTablesCount(false, false) >= dbread::UInt(pMin, 0);
        } else if (nType == CONDITION_PAYLOAD) {
            const CKtvVariant* pKey = dbread::Find(condition, "key");
            const CKtvVariant* pValue = dbread::Find(condition, "value");
            const CKtvVariant* pHeld =
                pKey && pKey->GetType() == CKtvVariant::Type::STRING ? dbread::Find(message, pKey->AsString().c_str())
                                                                       : nullptr;
            // The payload must contain the key, and its value must equal the configured one.
            bHolds = pValue && pHeld && *pHeld == *pValue;
        } else {
            // Any other type holds only while every condition before it was skipped.
            bHolds = bResult;
        }
        if (bHolds)
            return true;
        bResult = false;
    }
    return bResult;
}

// Returns a copy made under the lock: its sent marks are a snapshot, while the condition variants
// are shared with the live triggers.
std::vector<CAchievementsTriggerService::__SMessageData__> CAchievementsTriggerService::GetTriggers(int32_t nMessageId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto it = m_mapTriggers.find(nMessageId);
    return it == m_mapTriggers.end() ? std::vector<__SMessageData__>{} : it->second;
}

bool CAchievementsTriggerService::IsStarted()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bStarted;
}

bool CAchievementsTriggerService::SendTrigger(const TKtvString<char>& strAchId) { return pokerapi::AchTrigger(strAchId); }

libzarn::IWindow* CAchievementsTriggerService::GetRootWindow()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::IWindowsManager* pManager = pBoss ? pBoss->GetWindowsManager() : nullptr;
    return pManager ? pManager->GetRootWindow() : nullptr;
}

libzarn::IWindow* CAchievementsTriggerService::GetGameModuleMainWindow(long long llModuleId)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr;
    return pModules ? pModules->GetGameModuleMainWindow(llModuleId) : nullptr;
}

int CAchievementsTriggerService::GetDeviceType()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device object the desktop is assumed, so ReadTriggers drops the definitions marked
    // "mobile".
    return pDevice ? pDevice->GetDeviceType() : DEVICE_TYPE_DESKTOP;
}

} // namespace ktvpokerlib
