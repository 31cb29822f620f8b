// The packages service: the merged configuration, the packages that apply to the player, activation by the start
// and end timers, and the getters of the active package.

#include "pokerlib/services/promotions/packagesvc/CPromotionsPackageService.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "framework/app/CBoss.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

// Shared by all instances and incremented before use, so the first id is 1 and packages and items
// never share a number.
std::atomic<uint64_t> CPromotionsPackageService::m_llInternalIdGenerator{0};

namespace {

constexpr const char* BLOCK_KEY = "promoPackageService";
constexpr int MONDAY = 1;

// The override's value when its element has the key, else the local one.
const CKtvVariant* Merged(const CKtvVariant& local, const CKtvVariant* pOverride, const char* pszKey)
{
    // The choice is made key by key, and a present override value wins even when it is zero or
    // empty: a list is replaced as a whole, not joined with the local one.
    const CKtvVariant* pValue = pOverride && dbread::IsMap(pOverride) ? dbread::Find(*pOverride, pszKey) : nullptr;
    return pValue ? pValue : dbread::Find(local, pszKey);
}

// Overrides are paired with local elements by position, not by an id, so both lists must keep the
// same order.
const CKtvVariant* ElementAt(const CKtvVariant* pVector, size_t nIndex)
{
    return dbread::IsVector(pVector) ? dbread::At(*pVector, nIndex) : nullptr;
}

// Entries that are not strings are skipped, and anything but a vector gives an empty list, which
// AppliesToPlayer takes as no restriction.
std::vector<TKtvString<char>> Texts(const CKtvVariant* pList)
{
    std::vector<TKtvString<char>> vecOut;
    if (!dbread::IsVector(pList))
        return vecOut;
    for (const auto& sp : pList->AsVector())
        if (sp && sp->GetType() == CKtvVariant::Type::STRING)
            vecOut.push_back(sp->AsString());
    return vecOut;
}

bool Holds(const std::vector<TKtvString<char>>& vec, const TKtvString<char>& str)
{
    return std::find(vec.begin(), vec.end(), str) != vec.end();
}

// Both flags set cancel each other.
void ReadMonetaryFlags(const CKtvVariant& local, const CKtvVariant* pOverride,
                       CPromotionsPackageService::SAudience& out)
{
    out.bMonetaryOnly = dbread::Bool(Merged(local, pOverride, "monetaryOnly"));
    out.bNonMonetaryOnly = dbread::Bool(Merged(local, pOverride, "nonMonetaryOnly"));
    // The flags are merged separately, so a local monetaryOnly and an overriding nonMonetaryOnly
    // can meet here; the result is then open to both kinds of player.
    if (out.bMonetaryOnly && out.bNonMonetaryOnly)
        out.bMonetaryOnly = out.bNonMonetaryOnly = false;
}

void ReadLists(const CKtvVariant& local, const CKtvVariant* pOverride, CPromotionsPackageService::SAudience& out)
{
    out.vecJurisdictions = Texts(Merged(local, pOverride, "jurisdictions"));
    // The exclusion list is read only when there is no inclusion list, so at most one of the two
    // is ever filled.
    if (out.vecJurisdictions.empty())
        out.vecExcludeJurisdictions = Texts(Merged(local, pOverride, "excludeJurisdictions"));
    out.vecCountries = Texts(Merged(local, pOverride, "countries"));
    if (out.vecCountries.empty())
        out.vecExcludeCountries = Texts(Merged(local, pOverride, "excludeCountries"));
}

bool IsBlockingStatus(int nStatus)
{
    return nStatus == 2 || nStatus == 3;
}

// The subtraction is unsigned and would wrap for a moment already past: 100 seen at 130 gives 0,
// not a huge delay.
uint64_t DelaySeconds(uint64_t ullAt, uint64_t ullNow)
{
    return ullAt > ullNow ? ullAt - ullNow : 0;
}

} // namespace

CPromotionsPackageService::~CPromotionsPackageService()
{
    DestroyService();
}

// Answers true on every path; whether usable packages were found shows only in m_bInitialised. If
// none were, a later call reads the configuration again.
bool CPromotionsPackageService::InitializeService(const CKtvVariant& config)
{
    std::lock_guard lock(m_mutex);
    if (m_bInitialised || m_bStarted)
        return true;
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IPromotionsHelperService::IID, &pService))
        m_pPromotions = static_cast<IPromotionsHelperService*>(pService);
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pTokenData = spDatabase ? QueryAppDBTable<IKtvPokerTokenData>(*spDatabase) : nullptr;
    CKtvVariant varOverride;
    if (auto* pAppConfig = spDatabase ? QueryAppDBTable<IKtvCommonDBAppConfigTable>(*spDatabase) : nullptr) {
        CKtvVariant* pValue = nullptr;
        if (pAppConfig->GetValueRaw(BLOCK_KEY, pValue) && pValue)
            varOverride = *pValue;
    }
    const CKtvVariant* pBlock = dbread::Find(config, BLOCK_KEY);
    if (!dbread::IsVector(pBlock ? dbread::Find(*pBlock, "packages") : nullptr))
        return true;
    // Copied into the member because each record's pConfig points into this block. It must not be
    // replaced while records from it are in use.
    m_varLocalBlock = *pBlock;
    const CKtvVariant* pLocalPackages = dbread::Find(m_varLocalBlock, "packages");
    // The override lives only for this call, so whatever is needed from it has to be copied into
    // the records now.
    const CKtvVariant* pOverridePackages = dbread::IsMap(&varOverride) ? dbread::Find(varOverride, "packages") : nullptr;
    // A negative clock value is raised to 0 before the cast, which would otherwise turn it into a
    // time far in the future.
    const uint64_t ullNow = static_cast<uint64_t>(std::max<int64_t>(CDateTimeUtil::GetTimestamp(), 0));
    for (size_t i = 0; i < pLocalPackages->AsVector().size(); ++i) {
        const CKtvVariant* pLocal = dbread::At(*pLocalPackages, i);
        if (pLocal && dbread::IsMap(pLocal))
            AcceptPackage(*pLocal, ElementAt(pOverridePackages, i), ullNow);
    }
    if (!m_vecConfigured.empty()) {
        // Done after all packages are accepted: configuration order settles which of two
        // overlapping packages stays, while activation relies on the earliest start being at the
        // front.
        std::sort(m_vecConfigured.begin(), m_vecConfigured.end(),
                  [](const auto& a, const auto& b) { return a.ullStart < b.ullStart; });
        m_bInitialised = true;
    }
    return true;
}

// Adds one package to m_vecConfigured, or refuses it for a bad period, an overlap or a lack of
// usable items. With 100 to 200 accepted, 200 to 300 is refused because both contain second 200,
// while 201 to 300 is accepted.
bool CPromotionsPackageService::AcceptPackage(const CKtvVariant& local, const CKtvVariant* pOverride, uint64_t ullNow)
{
    __SPackageRecord__ package;
    package.ullStart = dbread::UInt64(Merged(local, pOverride, "start"));
    package.ullEnd = dbread::UInt64(Merged(local, pOverride, "end"));
    // A missing start reads as 0 and refuses the package, as does an end that is not after the
    // start or has already passed.
    if (package.ullStart == 0 || package.ullStart >= package.ullEnd || package.ullEnd <= ullNow)
        return false;
    // Closed periods: a package ending at the second another starts meets it; the earlier one stays.
    for (const auto& other : m_vecConfigured)
        if (package.ullStart <= other.ullEnd && package.ullEnd >= other.ullStart)
            return false;
    ReadMonetaryFlags(local, pOverride, package.audience);
    ReadLists(local, pOverride, package.audience);
    package.ullId = ++m_llInternalIdGenerator;
    package.pConfig = &local;
    // The local list decides which items exist; the override can change their values but cannot
    // add any.
    const CKtvVariant* pItems = dbread::Find(local, "items");
    const CKtvVariant* pOverrideItems = pOverride && dbread::IsMap(pOverride) ? dbread::Find(*pOverride, "items")
                                                                              : nullptr;
    const bool bPackageFlags = package.audience.bMonetaryOnly || package.audience.bNonMonetaryOnly;
    for (size_t i = 0; i < dbread::VectorSize(pItems); ++i) {
        const CKtvVariant* pLocalItem = dbread::At(*pItems, i);
        if (!pLocalItem || !dbread::IsMap(pLocalItem))
            continue;
        const CKtvVariant* pOverrideItem = ElementAt(pOverrideItems, i);
        __SItemRecord__ item;
        // An item is cut to its package's period. In a package from 100 to 200, an item from 50 to
        // 150 becomes 100 to 150, and one starting at 120 without an end becomes 120 to 200.
        item.ullStart = std::max(dbread::UInt64(Merged(*pLocalItem, pOverrideItem, "start")), package.ullStart);
        item.ullEnd = dbread::UInt64(Merged(*pLocalItem, pOverrideItem, "end"));
        if (item.ullEnd == 0 || item.ullEnd > package.ullEnd)
            item.ullEnd = package.ullEnd;
        // Catches what the cutting leaves empty: an item from 210 to 250 in that package would run
        // from 210 to 200.
        if (item.ullStart >= item.ullEnd)
            continue;
        // A flag on the package settles the matter for all its items; the items' own flags count
        // only when the package has none.
        if (!bPackageFlags)
            ReadMonetaryFlags(*pLocalItem, pOverrideItem, item.audience);
        // Read for each item regardless of the package's lists. Both levels are checked later, so
        // an item can narrow its package's audience but not widen it.
        ReadLists(*pLocalItem, pOverrideItem, item.audience);
        item.ullId = ++m_llInternalIdGenerator;
        item.pConfig = pLocalItem;
        package.vecItems.push_back(std::move(item));
    }
    if (package.vecItems.empty())
        return false;
    m_vecConfigured.push_back(std::move(package));
    return true;
}

// A filled inclusion list decides alone; without one the exclusion list does. A player whose
// jurisdiction or country is the empty text therefore fails an inclusion list of named places but
// passes an exclusion list of them.
bool CPromotionsPackageService::AppliesToPlayer(const SAudience& audience, bool bMonetary,
                                                const TKtvString<char>& strJurisdiction,
                                                const TKtvString<char>& strCountry) const
{
    if ((bMonetary && audience.bNonMonetaryOnly) || (!bMonetary && audience.bMonetaryOnly))
        return false;
    if (audience.vecJurisdictions.empty() ? Holds(audience.vecExcludeJurisdictions, strJurisdiction)
                                          : !Holds(audience.vecJurisdictions, strJurisdiction))
        return false;
    return audience.vecCountries.empty() ? !Holds(audience.vecExcludeCountries, strCountry)
                                         : Holds(audience.vecCountries, strCountry);
}

// An empty id asks about the promotions as a whole, as BuilAvailablePackages does first. Without
// the dynamic activation feature or the helper service nobody counts as opted out.
bool CPromotionsPackageService::IsOptedOut(const TKtvString<char>& strPromotionId) const
{
    return m_bDynamicActivationSupported && m_pPromotions &&
           IsBlockingStatus(m_pPromotions->GetPromotionDynamicActivationStatus(strPromotionId));
}

// Filters the configured packages down to those for this player, keeping their order by start. The
// list is cleared first, so an early return leaves it empty.
void CPromotionsPackageService::BuilAvailablePackages(std::vector<__SPackageRecord__>& vecOut)
{
    vecOut.clear();
    // StartService already holds this mutex when it calls, so m_mutex has to allow the same thread
    // to lock it again.
    std::lock_guard lock(m_mutex);
    if (IsOptedOut({}))
        return;
    // Without the helper service the player is treated as monetary.
    const bool bMonetary = !m_pPromotions || m_pPromotions->IsJurisdicitonMonetary({});
    const TKtvString<char> strJurisdiction = m_pTokenData ? m_pTokenData->GetJurisdiction() : TKtvString<char>();
    const TKtvString<char> strCountry = m_pTokenData ? m_pTokenData->GetCountry() : TKtvString<char>();
    // Packages were checked against the clock at initialisation; one that ended since is over.
    const uint64_t ullNow = static_cast<uint64_t>(std::max<int64_t>(CDateTimeUtil::GetTimestamp(), 0));
    for (const auto& configured : m_vecConfigured) {
        if (configured.ullEnd <= ullNow || !AppliesToPlayer(configured.audience, bMonetary, strJurisdiction, strCountry))
            continue;
        // Works on a copy: the configured record keeps all its items, so an item dropped now can
        // come back at the next build.
        __SPackageRecord__ package = configured;
        package.vecItems.clear();
        package.strComposition = std::to_string(package.ullId);
        // The composition text records what survived. Package 7 with items 8, 9 and 10, where 9 is
        // opted out, gives "7,8,10"; OnActivationChanged compares these texts to see whether
        // anything changed.
        for (const auto& item : configured.vecItems) {
            if (!AppliesToPlayer(item.audience, bMonetary, strJurisdiction, strCountry))
                continue;
            const TKtvString<char> strPromotionId =
                item.pConfig ? dbread::String(dbread::Find(*item.pConfig, "promotionId")) : TKtvString<char>();
            // An item without a promotionId cannot be opted out on its own.
            if (!strPromotionId.empty() && IsOptedOut(strPromotionId))
                continue;
            package.vecItems.push_back(item);
            package.strComposition += "," + std::to_string(item.ullId);
        }
        package.ullCompositionSignature = std::hash<std::string>{}(package.strComposition);
        // A package left without items is not offered, so an available package has at least one.
        if (!package.vecItems.empty())
            vecOut.push_back(std::move(package));
    }
}

bool CPromotionsPackageService::StartService()
{
    std::lock_guard lock(m_mutex);
    if (m_bStarted)
        return false;
    // Has to be known before the list is built, because IsOptedOut depends on it.
    m_bDynamicActivationSupported = m_pPromotions && m_pPromotions->IsPromotionDynamicActivationStatusFeatureSupported();
    BuilAvailablePackages(m_vecAvailable);
    // Set before the next check, which reads it.
    m_bHasAvailablePackage = !m_vecAvailable.empty();
    if (IsMeetSpecialConditionOnStart())
        Broadcast(ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_SPECIAL_CONDITION_MET);
    Broadcast(ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_SERVICE_STARTED);
    if (m_bHasAvailablePackage) {
        // Set before activation, since OnStartDue and OnEndDue ignore timer messages while the
        // service is not started.
        m_bStarted = true;
        ActivatePackage();
    } else {
        // With no package there is nothing to wait for, unless a change in dynamic activation can
        // still bring one.
        m_bStarted = m_bDynamicActivationSupported;
    }
    return true;
}

bool CPromotionsPackageService::StopService()
{
    std::lock_guard lock(m_mutex);
    if (!m_bStarted)
        return false;
    // A timer message already posted can still arrive after this; the handlers turn it away by
    // m_bStarted and the package id.
    m_startTimer.Cancel();
    m_endTimer.Cancel();
    m_bEndTimerArmed = false;
    m_bStarted = false;
    m_bHasAvailablePackage = false;
    m_bDynamicActivationSupported = false;
    m_vecAvailable.clear();
    return true;
}

// Drops the configured records and the initialised flag, so that InitializeService can read a new
// configuration.
void CPromotionsPackageService::DestroyService()
{
    StopService();
    // StopService returns early when the service is not started, so the timers are cancelled here
    // in any case.
    m_startTimer.Cancel(true);
    m_endTimer.Cancel(true);
    std::lock_guard lock(m_mutex);
    m_bInitialised = false;
    m_vecConfigured.clear();
}

void CPromotionsPackageService::Broadcast(int nId) const
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, CKtvVariant());
}

// The timer only posts: the package changes on the root window's message thread.
void CPromotionsPackageService::ArmTimer(CPromoDelayedCall& timer, uint64_t ullDelaySeconds, int nMessageId,
                                         uint64_t ullPackageId)
{
    // Limits the delay so that the conversion to milliseconds cannot overflow: at most
    // 9223372036854775 seconds, times 1000, still fits a signed 64-bit number.
    constexpr uint64_t MAX_DELAY_SECONDS = static_cast<uint64_t>(std::numeric_limits<long long>::max() / 1000);
    const long long llDelayMs = static_cast<long long>(std::min(ullDelaySeconds, MAX_DELAY_SECONDS)) * 1000;
    // Captures two plain values and no this, so the callback does not touch the service. The id
    // lets the handler recognise a message meant for a package that has since been replaced.
    timer.Arm(llDelayMs, [nMessageId, ullPackageId] {
        CKtvVariant payload;
        payload.AddToMap("id", static_cast<int64_t>(ullPackageId));
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->PostMessageRootWindow(nullptr, nMessageId, payload);
    });
}

// Looks only at the front package, the earliest one. False means either that none is left or that
// the start timer is now waiting for it, so callers also check whether the list is empty before
// they stop the service.
bool CPromotionsPackageService::ActivatePackage()
{
    std::lock_guard lock(m_mutex);
    if (m_vecAvailable.empty())
        return false;
    const __SPackageRecord__& package = m_vecAvailable.front();
    const uint64_t ullNow = static_cast<uint64_t>(std::max<int64_t>(CDateTimeUtil::GetTimestamp(), 0));
    // A package starting this second starts now.
    if (package.ullStart <= ullNow) {
        // If the end has passed meanwhile the delay is 0 and the package is ended by the ordinary
        // message.
        ArmTimer(m_endTimer, DelaySeconds(package.ullEnd, ullNow), ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_INTERNAL_END_DUE,
                 package.ullId);
        // This flag is what makes the package active for ActiveLocked, so it is set before
        // receivers of the broadcast ask for the package.
        m_bEndTimerArmed = true;
        Broadcast(ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_ACTIVATED);
        return true;
    }
    // For a start at 1000 seen at 940 the timer gets 60 seconds. OnStartDue then calls this method
    // again, and a timer that fired early is simply armed anew.
    ArmTimer(m_startTimer, DelaySeconds(package.ullStart, ullNow), ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_INTERNAL_START_DUE,
             package.ullId);
    return false;
}

// Ends the front package and, with bActivateNext, moves on to the next. OnActivationChanged passes
// false because it installs a new list itself.
void CPromotionsPackageService::DeactivatePackage(bool bActivateNext)
{
    std::lock_guard lock(m_mutex);
    m_endTimer.Cancel();
    // Cleared before the broadcast, so the getters no longer report a package to whoever receives
    // it.
    m_bEndTimerArmed = false;
    if (!m_vecAvailable.empty())
        m_vecAvailable.erase(m_vecAvailable.begin());
    Broadcast(ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_DEACTIVATED);
    m_bHasAvailablePackage = !m_vecAvailable.empty();
    // A false from ActivatePackage with packages left only means waiting. The service stops when
    // nothing is left and dynamic activation cannot bring anything new.
    if (bActivateNext && !ActivatePackage() && !m_bDynamicActivationSupported && m_vecAvailable.empty())
        StopService();
}

void CPromotionsPackageService::OnStartDue(uint64_t ullPackageId)
{
    std::lock_guard lock(m_mutex);
    // Turns away late messages: the service has stopped, a package is already active, or the front
    // package is no longer the one the timer was armed for.
    if (!m_bStarted || m_bEndTimerArmed || m_vecAvailable.empty() || m_vecAvailable.front().ullId != ullPackageId)
        return;
    m_startTimer.Cancel();
    if (!ActivatePackage() && !m_bDynamicActivationSupported && m_vecAvailable.empty())
        StopService();
}

void CPromotionsPackageService::OnEndDue(uint64_t ullPackageId)
{
    std::lock_guard lock(m_mutex);
    const __SPackageRecord__* pActive = ActiveLocked();
    // Compared by id because the active package may have been replaced after the message was
    // posted. pActive must not be used after the call, which erases the element it points to.
    if (m_bStarted && pActive && pActive->ullId == ullPackageId)
        DeactivatePackage(true);
}

// True when the front package has already started, today is Monday and the last login is known and
// fell on another weekday.
bool CPromotionsPackageService::IsMeetSpecialConditionOnStart()
{
    std::lock_guard lock(m_mutex);
    const int64_t llNow = CDateTimeUtil::GetTimestamp();
    if (!m_bHasAvailablePackage || m_vecAvailable.empty() || llNow < 0 ||
        m_vecAvailable.front().ullStart > static_cast<uint64_t>(llNow))
        return false;
    if (CDateTimeUtil::GetTodayDayOfTheWeek() != MONDAY || !m_pTokenData)
        return false;
    const CKtvVariant* pLastLogin = nullptr;
    if (!m_pTokenData->GetParameterRaw("lastlogin", pLastLogin) || !pLastLogin || !dbread::IsNumber(pLastLogin))
        return false;
    // Only weekdays are compared: a last login on a Sunday gives true, one on any Monday gives
    // false.
    return CDateTimeUtil::GetDayOfTheWeek(dbread::Int64(pLastLogin)) != MONDAY;
}

// Builds the list anew after a change in dynamic activation and compares its front with the active
// package, so that nothing is announced when that package stayed the same.
void CPromotionsPackageService::OnActivationChanged()
{
    // StopService clears the support flag, so a stopped service is turned away here as well.
    if (!m_bInitialised || !m_bDynamicActivationSupported)
        return;
    std::vector<__SPackageRecord__> vecNew;
    BuilAvailablePackages(vecNew);
    std::lock_guard lock(m_mutex);
    if (const __SPackageRecord__* pActive = ActiveLocked()) {
        // Nothing applies any more: the active package ends and the waiting ones are dropped too.
        // The service stays started, so a later change can bring packages back.
        if (vecNew.empty()) {
            DeactivatePackage(false);
            m_vecAvailable.clear();
            m_bHasAvailablePackage = false;
        } else if (vecNew.front().strComposition != pActive->strComposition) {
            // Same package with other items, for example "7,8,9" turned into "7,8". Its end has
            // not moved, so the running end timer is kept and only a message goes out.
            if (vecNew.front().ullId == pActive->ullId) {
                m_vecAvailable.swap(vecNew);
                Broadcast(ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_MESSAGE);
            } else {
                // Another package has come to the front: the old one is ended first, which also
                // cancels its end timer, and the new list is then activated from its front.
                DeactivatePackage(false);
                m_vecAvailable.swap(vecNew);
                m_bHasAvailablePackage = true;
                ActivatePackage();
            }
        }
        return;
    }
    // The start timer may be waiting for a package that is no longer first, so it is cancelled and
    // armed again from the new list.
    m_startTimer.Cancel();
    m_vecAvailable.swap(vecNew);
    m_bHasAvailablePackage = !m_vecAvailable.empty();
    if (m_bHasAvailablePackage)
        ActivatePackage();
}

// Carries the timers' posted messages back into the service with the package id from the payload.
// The answer is -1 for handled messages too.
int CPromotionsPackageService::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant& data)
{
    if (nId == ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED)
        OnActivationChanged();
    else if (nId == ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_INTERNAL_START_DUE)
        OnStartDue(dbread::UInt64(dbread::Find(data, "id")));
    else if (nId == ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_INTERNAL_END_DUE)
        OnEndDue(dbread::UInt64(dbread::Find(data, "id")));
    return -1;
}

// The caller must hold m_mutex, and the pointer is good only until m_vecAvailable changes. A
// package still waiting for its start timer does not count as active.
const CPromotionsPackageService::__SPackageRecord__* CPromotionsPackageService::ActiveLocked() const
{
    return m_bHasAvailablePackage && m_bEndTimerArmed && !m_vecAvailable.empty() ? &m_vecAvailable.front() : nullptr;
}

bool CPromotionsPackageService::HasActivePackage()
{
    std::lock_guard lock(m_mutex);
    return ActiveLocked() != nullptr;
}

// On false the two outputs are left untouched.
bool CPromotionsPackageService::GetActivePackagePeriod(uint64_t& nStartOut, uint64_t& nEndOut)
{
    std::lock_guard lock(m_mutex);
    const __SPackageRecord__* pActive = ActiveLocked();
    if (!pActive)
        return false;
    nStartOut = pActive->ullStart;
    nEndOut = pActive->ullEnd;
    return true;
}

// Gives the span that the items cover, which may be shorter than the package: items from 120 to
// 150 and from 100 to 140 give 100 to 150.
bool CPromotionsPackageService::GetActivePackagePeriodByItems(uint64_t& nStartOut, uint64_t& nEndOut)
{
    std::lock_guard lock(m_mutex);
    if (!ActiveLocked())
        return false;
    __SPackageRecord__& active = m_vecAvailable.front();
    // Worked out at the first request and kept in the record. Zero can stand for not yet known
    // because no item starts or ends at 0; a newly built list brings records that are worked out
    // afresh.
    if (active.ullItemsStart == 0 || active.ullItemsEnd == 0) {
        active.ullItemsStart = std::numeric_limits<uint64_t>::max();
        for (const auto& item : active.vecItems) {
            active.ullItemsStart = std::min(active.ullItemsStart, item.ullStart);
            active.ullItemsEnd = std::max(active.ullItemsEnd, item.ullEnd);
        }
    }
    nStartOut = active.ullItemsStart;
    nEndOut = active.ullItemsEnd;
    return true;
}

// The result points into m_varLocalBlock and is not a copy, so it must not be kept beyond the next
// initialisation.
bool CPromotionsPackageService::GetActivePackageParamValue(const TKtvString<char>& strKey,
                                                           const CKtvVariant*& pValueOut)
{
    std::lock_guard lock(m_mutex);
    const __SPackageRecord__* pActive = ActiveLocked();
    const CKtvVariant* pValue = pActive && pActive->pConfig ? dbread::Find(*pActive->pConfig, strKey.c_str()) : nullptr;
    if (!pValue)
        return false;
    pValueOut = pValue;
    return true;
}

// Counts the items that apply to this player, not all that are configured.
int CPromotionsPackageService::GetActivePackageItemsCount()
{
    std::lock_guard lock(m_mutex);
    const __SPackageRecord__* pActive = ActiveLocked();
    return pActive ? static_cast<int>(pActive->vecItems.size()) : 0;
}

// The index refers to the filtered items: with A, B and C configured and B opted out, index 1 is
// C. It can mean another item after OnActivationChanged.
bool CPromotionsPackageService::GetActivePackageItemPeriod(int nIndex, uint64_t& nStartOut, uint64_t& nEndOut)
{
    std::lock_guard lock(m_mutex);
    const __SPackageRecord__* pActive = ActiveLocked();
    // The negative check has to come before the cast, which would turn -1 into a very large index.
    if (!pActive || nIndex < 0 || static_cast<size_t>(nIndex) >= pActive->vecItems.size())
        return false;
    nStartOut = pActive->vecItems[static_cast<size_t>(nIndex)].ullStart;
    nEndOut = pActive->vecItems[static_cast<size_t>(nIndex)].ullEnd;
    return true;
}

// Uses the same index as GetActivePackageItemPeriod and, like the package getter, returns a
// pointer into the service's own configuration.
bool CPromotionsPackageService::GetActivePackageItemParamValue(int nIndex, const TKtvString<char>& strKey,
                                                               const CKtvVariant*& pValueOut)
{
    std::lock_guard lock(m_mutex);
    const __SPackageRecord__* pActive = ActiveLocked();
    if (!pActive || nIndex < 0 || static_cast<size_t>(nIndex) >= pActive->vecItems.size())
        return false;
    const CKtvVariant* pConfig = pActive->vecItems[static_cast<size_t>(nIndex)].pConfig;
    const CKtvVariant* pValue = pConfig ? dbread::Find(*pConfig, strKey.c_str()) : nullptr;
    if (!pValue)
        return false;
    pValueOut = pValue;
    return true;
}

// Returns copies of all accepted packages, whoever the player is and even if they have ended
// since. Their pConfig pointers still lead into the service's configuration block.
std::vector<CPromotionsPackageService::__SPackageRecord__> CPromotionsPackageService::GetConfiguredPackages()
{
    std::lock_guard lock(m_mutex);
    return m_vecConfigured;
}

} // namespace ktvpokerlib
