// The back-office banners: configuration, the server list's records, the live set and the listing by category.

#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderPokerBODefinedBanners.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <set>

#include "framework/app/CBoss.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/services/promotions/IKtvPokerPromoBannersService.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

// Turns the back office's banner list into the set of banners to show now and hands them out by
// category. A stored answer is parsed into records sorted by position; from these a list of
// indices is built for the current UTC moment and jurisdiction, and GetBannersList copies out the
// records behind the indices. OnMessage drives the cycle: a received list is parsed, evaluated and
// announced and the next evaluation is armed, while an error leads to a delayed retry. The
// records, the indices, the answer body and the jurisdiction are shared under m_mutex. Initialize
// must succeed before Start will do anything.
constexpr int64_t SECONDS_PER_DAY = 86400;
constexpr long long MS_PER_MINUTE = 60000;
constexpr int64_t MAX_BANNER_TIME = 253402300799; // 9999-12-31 23:59:59 UTC

// A missing key and an explicit null count alike, so callers keep their default for both.
bool IsNull(const CKtvVariant* p)
{
    return !p || p->GetType() == CKtvVariant::Type::NONE;
}

// "Y-M-D" with three decimal numbers, nothing else; the day must exist.
bool ParseDateText(const TKtvString<char>& strText, int64_t& llDayStart)
{
    int nParts[3] = {0, 0, 0};
    const char* p = strText.data();
    const char* pEnd = p + strText.size();
    for (int i = 0; i < 3; ++i) {
        auto [pNext, ec] = std::from_chars(p, pEnd, nParts[i]);
        // A number must be read at each step, and the first two must be followed by '-'; the end
        // test comes before *pNext so that nothing past the text is read. "2024-5" fails at the
        // second part because no dash follows it.
        if (ec != std::errc() || pNext == p || (i < 2 && (pNext == pEnd || *pNext != '-')))
            return false;
        p = i < 2 ? pNext + 1 : pNext;
    }
    // Trailing characters reject the text, so "2024-05-01 10:00" is not taken for a plain date.
    if (p != pEnd)
        return false;
    const std::chrono::year_month_day ymd{std::chrono::year(nParts[0]),
                                          std::chrono::month(static_cast<unsigned>(nParts[1])),
                                          std::chrono::day(static_cast<unsigned>(nParts[2]))};
    // ok() knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not. The year
    // limits keep the result non-negative and its last second within MAX_BANNER_TIME.
    if (nParts[1] < 1 || nParts[2] < 1 || nParts[0] < 1970 || nParts[0] > 9999 || !ymd.ok())
        return false;
    // Whole days since 1970 times 86400: "1970-01-02" gives 1 * 86400 = 86400, the first second of
    // that day in UTC.
    llDayStart = std::chrono::sys_days(ymd).time_since_epoch().count() * SECONDS_PER_DAY;
    return true;
}

// A time as seconds since 1970 or a day text (its first or last second); false for anything else.
bool ReadTime(const CKtvVariant& v, bool bEndOfDay, uint64_t& ullOut)
{
    int64_t llTime = 0;
    if (v.GetType() == CKtvVariant::Type::STRING) {
        if (!ParseDateText(v.AsString(), llTime))
            return false;
        // The end is inclusive: "1970-01-02" as an end gives 86400 + 86399 = 172799, which is
        // 23:59:59 of that day.
        if (bEndOfDay)
            llTime += SECONDS_PER_DAY - 1;
    } else if (dbread::IsNumber(&v)) {
        const double dTime = v.AsDouble();
        // Written as a negated range so that NaN, for which both comparisons are false, is
        // rejected too. The check must precede the cast, since converting a double that does not
        // fit an integer is undefined.
        if (!(dTime >= 0.0 && dTime <= static_cast<double>(MAX_BANNER_TIME)))
            return false;
        llTime = static_cast<int64_t>(dTime);
    } else {
        return false;
    }
    ullOut = static_cast<uint64_t>(llTime);
    return true;
}

// An integer in [nMin, nMax]; false for other kinds and values out of range (never wrapped).
bool ReadBounded(const CKtvVariant& v, long long llMin, long long llMax, long long& llOut)
{
    if (!dbread::IsNumber(&v))
        return false;
    const double d = v.AsDouble();
    // The range test runs first and short-circuits, so the cast in the second test only sees
    // values that fit. That second test rejects fractions: 5.5 becomes 5 and no longer compares
    // equal.
    if (!(d >= static_cast<double>(llMin) && d <= static_cast<double>(llMax)) || d != static_cast<long long>(d))
        return false;
    llOut = static_cast<long long>(d);
    return true;
}

// Absent or null succeeds without touching llOut, so the caller must set the default beforehand. A
// value that is present but wrong fails instead of falling back to the default.
bool ReadOptionalBounded(const CKtvVariant& banner, const char* pszKey, long long llMin, long long llMax,
                         long long& llOut)
{
    const CKtvVariant* p = dbread::Find(banner, pszKey);
    return IsNull(p) || ReadBounded(*p, llMin, llMax, llOut);
}

// Entries that are null or not text are skipped without failing the list.
std::vector<TKtvString<char>> ListTexts(const CKtvVariant& list)
{
    std::vector<TKtvString<char>> vecTexts;
    for (const auto& sp : list.AsVector())
        if (sp && sp->GetType() == CKtvVariant::Type::STRING)
            vecTexts.push_back(sp->AsString());
    return vecTexts;
}

bool Holds(const std::vector<TKtvString<char>>& vecTexts, const TKtvString<char>& strText)
{
    return std::find(vecTexts.begin(), vecTexts.end(), strText) != vecTexts.end();
}

} // namespace

bool CKtvPokerPromoBannersProviderPokerBODefinedBanners::ParseBannerRecord(const CKtvVariant& banner,
                                                                         __SBannerRecord__& out)
{
    if (banner.GetType() != CKtvVariant::Type::MAP)
        return false;
    // The record is reset first so that a reused one keeps nothing from an earlier banner. On a
    // later false it may be partly filled and must not be used.
    out = __SBannerRecord__{};
    const CKtvVariant* pStart = dbread::Find(banner, "start_date");
    const CKtvVariant* pEnd = dbread::Find(banner, "end_date");
    // Without a start the time stays 0, which every moment from 1970 on has passed; without an end
    // it stays 0, which the live test reads as unlimited.
    if (!IsNull(pStart) && !ReadTime(*pStart, false, out.ullStartTime))
        return false;
    if (!IsNull(pEnd) && !ReadTime(*pEnd, true, out.ullEndTime))
        return false;
    long long llStartHour = 0, llEndHour = 23, llWeekDays = EVERY_WEEK_DAY, llPosition = 1;
    // One bad value drops the whole banner, so it is not shown at hours or on days nobody
    // configured. With none of the keys present, the banner runs all day, every day, at position
    // 1.
    if (!ReadOptionalBounded(banner, "start_hour", 0, 23, llStartHour) ||
        !ReadOptionalBounded(banner, "end_hour", 0, 23, llEndHour) ||
        !ReadOptionalBounded(banner, "week_days", 0, EVERY_WEEK_DAY, llWeekDays) ||
        !ReadOptionalBounded(banner, "position", INT32_MIN, INT32_MAX, llPosition))
        return false;
    // The casts lose nothing because the limits above fit the narrow types; 127, the full week
    // mask, is also the largest int8_t.
    out.nStartHour = static_cast<int8_t>(llStartHour);
    out.nEndHour = static_cast<int8_t>(llEndHour);
    out.nWeekDays = static_cast<int8_t>(llWeekDays);
    out.nPosition = static_cast<int32_t>(llPosition);
    const CKtvVariant* pName = dbread::Find(banner, "banner_name");
    if (pName && pName->GetType() == CKtvVariant::Type::STRING)
        out.strBannerName = pName->AsString();
    const CKtvVariant* pGameType = dbread::Find(banner, "game_type");
    if (pGameType && pGameType->GetType() == CKtvVariant::Type::STRING)
        out.strGameType = pGameType->AsString();
    // The whole source object is kept, since GetBannersList passes it on as the banner's data.
    out.varData = banner;
    if (const CKtvVariant* pExcluded = dbread::Find(banner, "excluded"); dbread::IsVector(pExcluded))
        out.vecExcluded = ListTexts(*pExcluded);
    if (const CKtvVariant* pIncluded = dbread::Find(banner, "included"); dbread::IsVector(pIncluded)) {
        // Being present matters even when the array is empty: an empty "included" then matches no
        // jurisdiction, while a missing one admits those that are not excluded.
        out.bHasIncluded = true;
        out.vecIncluded = ListTexts(*pIncluded);
    }
    return true;
}

bool CKtvPokerPromoBannersProviderPokerBODefinedBanners::BreakDownUtc(int64_t llNow, SUtcMoment& out)
{
    const std::time_t tNow = static_cast<std::time_t>(llNow);
    std::tm tmNow{};
    // gmtime_r fills the caller's own buffer rather than a shared static one, so threads don't
    // overwrite each other's result.
    if (llNow < 0 || !gmtime_r(&tNow, &tmNow))
        return false;
    out.ullNow = static_cast<uint64_t>(llNow);
    out.nHour = tmNow.tm_hour;
    // tm_wday counts from Sunday = 0, the mask from Monday = bit 0. Wednesday (3) becomes bit 2
    // and Sunday becomes bit 6, so a mask of 31 means Monday to Friday.
    out.nWeekDayBit = tmNow.tm_wday == 0 ? 6 : tmNow.tm_wday - 1;
    return true;
}

bool CKtvPokerPromoBannersProviderPokerBODefinedBanners::IsBannerLive(const __SBannerRecord__& banner, int64_t llNow,
                                                                    const TKtvString<char>& strJurisdiction)
{
    SUtcMoment moment;
    return BreakDownUtc(llNow, moment) && IsBannerLiveAt(banner, moment, strJurisdiction);
}

bool CKtvPokerPromoBannersProviderPokerBODefinedBanners::IsBannerLiveAt(const __SBannerRecord__& banner,
                                                                      const SUtcMoment& moment,
                                                                      const TKtvString<char>& strJurisdiction)
{
    // Both limits are inclusive: a banner is live in its start second and in its end second.
    if (banner.ullStartTime > moment.ullNow || (banner.ullEndTime != 0 && banner.ullEndTime < moment.ullNow))
        return false;
    if ((banner.nWeekDays & (1 << moment.nWeekDayBit)) == 0)
        return false;
    // The end hour counts in full: 9 to 17 is live from 09:00:00 to 17:59:59 UTC.
    if (moment.nHour < banner.nStartHour || moment.nHour > banner.nEndHour)
        return false;
    // Tested before the included list, so a jurisdiction named in both lists is excluded.
    if (Holds(banner.vecExcluded, strJurisdiction))
        return false;
    return !banner.bHasIncluded || Holds(banner.vecIncluded, strJurisdiction);
}

long long CKtvPokerPromoBannersProviderPokerBODefinedBanners::GetNextUpdateDelayMs(int64_t llNow)
{
    // Adding 3600 before the second modulo keeps the minute in 0..59 for negative times too: -1
    // gives 3599 and minute 59.
    const int64_t llMinute = ((llNow % 3600 + 3600) % 3600) / 60;
    // Seconds are ignored, so the delay ends on the hour or up to 59 seconds after it, not before.
    // At 12:34:56 it is 26 * 60000 = 1560000 ms, which ends at 13:00:56; at exactly 12:00 it is a
    // full hour.
    return (60 - llMinute) * MS_PER_MINUTE;
}

bool CKtvPokerPromoBannersProviderPokerBODefinedBanners::Initialize(const CKtvVariant& config)
{
    const CKtvVariant* pId = dbread::Find(config, "id");
    // A second call after a success is refused, which keeps the excluded categories from being
    // appended twice. The early returns below leave m_bInitialised false, so a failed call can be
    // repeated.
    if (m_bInitialised || !pId)
        return false;
    if (const CKtvVariant* pEnabled = dbread::Find(config, "enabled"); !dbread::Bool(pEnabled, true))
        return false;
    if (!ReadServerAddress(config))
        return false;
    void* pPool = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IHttpListenerPoolService::IID, &pPool) || !pPool)
        return false;
    m_pListenerPool = static_cast<IHttpListenerPoolService*>(pPool);
    m_strId = dbread::String(pId);
    m_nPriority = dbread::Int(dbread::Find(config, "priority"), DEFAULT_PRIORITY);
    if (const CKtvVariant* pExtra = dbread::Find(config, "bannersHttpRequestExtraParams");
        pExtra && pExtra->GetType() == CKtvVariant::Type::MAP)
        m_varExtraParams = *pExtra;
    m_strZentrixProviderId = dbread::String(dbread::Find(config, "zentrixPromoBannerProviderId"));
    if (const CKtvVariant* pExcluded = dbread::Find(config, "excludeCategoriesFromAll");
        pExcluded && pExcluded->GetType() == CKtvVariant::Type::VECTOR) {
        for (const auto& sp : pExcluded->AsVector())
            if (sp && sp->GetType() == CKtvVariant::Type::STRING)
                m_vecExcludedCategories.push_back(sp->AsString());
    }
    m_bBannersInZentrixCategory = dbread::Bool(dbread::Find(config, "enableBannersInZentrixCategory"), false);
    // Must follow the line above: the application's config table overrides the provider's config,
    // and the value just read serves as the fallback.
    ReadZentrixCategoryOverride();
    ObtainZentrixPromoBannerProvider();
    m_bInitialised = true;
    return true;
}

void CKtvPokerPromoBannersProviderPokerBODefinedBanners::Destroy()
{
    Stop();
    m_pZentrixProvider = nullptr;
    m_vecExcludedCategories.clear();
}

bool CKtvPokerPromoBannersProviderPokerBODefinedBanners::Start()
{
    if (!m_bInitialised || !m_bEnabled || m_bStarted)
        return false;
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pTokenData = spDatabase ? QueryAppDBTable<IKtvPokerTokenData>(*spDatabase) : nullptr;
    if (!m_pTokenData)
        return false;
    SetJurisdiction(m_pTokenData->GetJurisdiction());
    // Tried again here in case the lookup in Initialize found nothing; once a provider is held,
    // the call returns at once.
    ObtainZentrixPromoBannerProvider();
    // Status 0 is the one that allows banners. Without the service the flag keeps its value. The
    // flag must be set before the request below, which sends nothing while it is false.
    if (IPromotionsHelperService* pPromotions = FindPromotionsService())
        m_bActivationAllowed = pPromotions->GetPromotionDynamicActivationStatus({}) == 0;
    // While activation is not allowed this still yields true, so the provider counts as started
    // and can request the list when OnActivationStatusChanged sees the permission come.
    m_bStarted = RequestServerBannersList();
    return m_bStarted;
}

bool CKtvPokerPromoBannersProviderPokerBODefinedBanners::Stop()
{
    const bool bWasStarted = m_bStarted;
    if (m_bStarted) {
        m_updateCall.Cancel(true);
        m_retryCall.Cancel(true);
        // Must run before m_mutex is taken. An HTTP callback holds the anchor's mutex and then
        // takes m_mutex to store its answer; taking them here in the opposite order could
        // deadlock.
        AbortRequest();
        std::lock_guard lock(m_mutex);
        m_vecBanners.clear();
        m_vecActive.clear();
        // An answer stored just before the abort is dropped here. Its message may still arrive,
        // but it finds an empty body and, with m_bStarted false, arms no further update.
        m_strResponseBody.clear();
        m_strJurisdiction.clear();
        m_bActivationAllowed = true;
        m_bStarted = false;
    }
    return bWasStarted;
}

bool CKtvPokerPromoBannersProviderPokerBODefinedBanners::IsActive()
{
    std::lock_guard lock(m_mutex);
    return !m_vecActive.empty();
}

void CKtvPokerPromoBannersProviderPokerBODefinedBanners::SetJurisdiction(const TKtvString<char>& strJurisdiction)
{
    std::lock_guard lock(m_mutex);
    m_strJurisdiction = strJurisdiction;
}

void CKtvPokerPromoBannersProviderPokerBODefinedBanners::SetActivationAllowed(bool bAllowed)
{
    std::lock_guard lock(m_mutex);
    if (bAllowed == m_bActivationAllowed)
        return;
    m_bActivationAllowed = bAllowed;
    // The records stay, but the indices go at once, so IsActive and GetBannersList report nothing
    // without waiting for the next evaluation.
    if (!bAllowed)
        m_vecActive.clear();
}

IPromotionsHelperService* CKtvPokerPromoBannersProviderPokerBODefinedBanners::FindPromotionsService()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IPromotionsHelperService::IID, &pService))
        return nullptr;
    return static_cast<IPromotionsHelperService*>(pService);
}

void CKtvPokerPromoBannersProviderPokerBODefinedBanners::OnActivationStatusChanged()
{
    IPromotionsHelperService* pPromotions = FindPromotionsService();
    if (!pPromotions)
        return;
    const bool bAllowed = pPromotions->GetPromotionDynamicActivationStatus({}) == 0;
    if (bAllowed == m_bActivationAllowed)
        return;
    // The flag must change before the request, because RequestServerBannersList returns without
    // sending while activation is off.
    SetActivationAllowed(bAllowed);
    if (bAllowed)
        RequestServerBannersList();
}

int CKtvPokerPromoBannersProviderPokerBODefinedBanners::OnMessage(libzarn::IDisplayObject* pSender, int nId,
                                                                  const CKtvVariant& data)
{
    // The provider posts its own messages with a null sender, so one that comes from a display
    // object is not meant for it.
    if (pSender || !m_bInitialised)
        return MESSAGE_PASSED_ON;
    if (nId == ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED) {
        OnActivationStatusChanged();
        // Passed on although it was handled, so that other receivers see the change as well.
        return MESSAGE_PASSED_ON;
    }
    if (nId == ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_RECEIVED) {
        // The result is not needed: the hourly re-evaluation sends the same message without a
        // body, and then the snapshot below is still renewed from the records already held.
        HandleIncomingServerList();
        if (PrepareActiveBannersListSnapshot())
            SendBannersListUpdateNotificationMessage();
        ScheduleNextBannersUpdate();
        return MESSAGE_CONSUMED;
    }
    if (nId == ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_ERROR) {
        // The same message arrives twice per failure. The first has no payload and arms a delay of
        // 300000 ms, five minutes; when that ends, a second one carrying the retry key sends the
        // request.
        if (dbread::Bool(dbread::Find(data, RETRY_NOW_KEY)))
            SendRequestRetryDelayCallFunc();
        else
            m_retryCall.Arm(RETRY_DELAY_MS, [this] { PostRetryToRootWindow(); });
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

void CKtvPokerPromoBannersProviderPokerBODefinedBanners::StoreResponseBody(const TKtvString<char>& strBody)
{
    std::lock_guard lock(m_mutex);
    m_strResponseBody = strBody;
}

bool CKtvPokerPromoBannersProviderPokerBODefinedBanners::HandleIncomingServerList()
{
    TKtvString<char> strBody;
    {
        std::lock_guard lock(m_mutex);
        // Swapping empties the member, so one answer is parsed once, and the lock is free again
        // before the slow parsing starts.
        strBody.swap(m_strResponseBody);
    }
    if (strBody.empty())
        return false;
    CKtvVariant varAnswer;
    dbread::ParseJsonText(strBody, varAnswer);
    const CKtvVariant* pBanners = dbread::Find(varAnswer, "banners");
    // An answer that can't be parsed or has no "banners" array leaves the present records and live
    // list in place.
    if (!pBanners || pBanners->GetType() != CKtvVariant::Type::VECTOR)
        return false;
    std::vector<__SBannerRecord__> vecBanners;
    for (const auto& spBanner : pBanners->AsVector()) {
        __SBannerRecord__ record;
        // A record that fails is left out alone; the others of the same answer are still used.
        if (spBanner && ParseBannerRecord(*spBanner, record))
            vecBanners.push_back(std::move(record));
    }
    // Lower positions come first and names break ties: (2,"a"), (1,"z"), (1,"c") become (1,"c"),
    // (1,"z"), (2,"a"). This order carries through to GetBannersList, as the indices are collected
    // in ascending order.
    std::sort(vecBanners.begin(), vecBanners.end(), [](const auto& a, const auto& b) {
        return a.nPosition != b.nPosition ? a.nPosition < b.nPosition : a.strBannerName < b.strBannerName;
    });
    std::lock_guard lock(m_mutex);
    m_vecBanners.swap(vecBanners);
    // The indices point into the records just replaced, so they must be cleared under the same
    // lock; otherwise a reader could get a different banner from the one evaluated.
    m_vecActive.clear();
    return true;
}

bool CKtvPokerPromoBannersProviderPokerBODefinedBanners::PrepareActiveBannersListSnapshot()
{
    SUtcMoment moment;
    // The clock is read once, so all banners are judged by the same moment even if the hour turns
    // during the loop.
    const bool bKnownTime = BreakDownUtc(CDateTimeUtil::GetTimestamp(), moment);
    std::lock_guard lock(m_mutex);
    std::vector<size_t> vecActive;
    // With an unknown time or without activation the loop does not run, and the result is an empty
    // live list.
    for (size_t i = 0; bKnownTime && m_bActivationAllowed && i < m_vecBanners.size(); ++i) {
        if (IsBannerLiveAt(m_vecBanners[i], moment, m_strJurisdiction))
            vecActive.push_back(i);
    }
    if (vecActive == m_vecActive)
        return false;
    m_vecActive.swap(vecActive);
    return true;
}

void CKtvPokerPromoBannersProviderPokerBODefinedBanners::SendBannersListUpdateNotificationMessage()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(IKtvPokerPromoBannersService::ZRM_KTVPOKERLIB_PROMO_BANNERS_LIST_UPDATED,
                                         CKtvVariant());
}

bool CKtvPokerPromoBannersProviderPokerBODefinedBanners::IsZentrixGateClosed(const TKtvString<char>& strCategory)
{
    // The gate closes only while the other provider is found and active, so in that case the
    // "zentrix" category is left to it. The config flag keeps the gate open regardless.
    return !m_bBannersInZentrixCategory && strCategory == "zentrix" && m_pZentrixProvider &&
           m_pZentrixProvider->IsActive();
}

bool CKtvPokerPromoBannersProviderPokerBODefinedBanners::IsListedInCategory(const __SBannerRecord__& banner,
                                                                          const TKtvString<char>& strCategory,
                                                                          bool bIncludeUncategorised) const
{
    // An empty category asks for all banners: only the excluded game types are held back, and
    // bIncludeUncategorised plays no part.
    if (strCategory.empty())
        return std::find(m_vecExcludedCategories.begin(), m_vecExcludedCategories.end(), banner.strGameType) ==
               m_vecExcludedCategories.end();
    // With a category given, a banner without a game type follows the caller's flag; the others
    // must match the text exactly, including case.
    return banner.strGameType.empty() ? bIncludeUncategorised : banner.strGameType == strCategory;
}

// Entries are appended, and the result tells whether vecOut holds anything at all. It is therefore
// also true when the caller passed a filled vector and this provider added nothing.
bool CKtvPokerPromoBannersProviderPokerBODefinedBanners::GetBannersList(
    const TKtvString<char>& strGameTypeCategory, bool bIncludeUncategorised,
    std::vector<SKtvPokerPromoBannerRecord>& vecOut)
{
    std::lock_guard lock(m_mutex);
    if (IsZentrixGateClosed(strGameTypeCategory))
        return !vecOut.empty();
    for (size_t nIndex : m_vecActive) {
        if (nIndex >= m_vecBanners.size() ||
            !IsListedInCategory(m_vecBanners[nIndex], strGameTypeCategory, bIncludeUncategorised))
            continue;
        const __SBannerRecord__& banner = m_vecBanners[nIndex];
        SKtvPokerPromoBannerRecord record;
        record.strId = banner.strBannerName;
        record.nProviderType = PROMO_BANNERS_PROVIDER_POKER_BO_DEFINED;
        // The priority is the same for all banners of this provider; the banner's own position
        // goes into the secondary order.
        record.nPriority = m_nPriority;
        record.nSecondaryOrder = banner.nPosition;
        record.varData = banner.varData;
        vecOut.push_back(std::move(record));
    }
    return !vecOut.empty();
}

} // namespace ktvpokerlib
