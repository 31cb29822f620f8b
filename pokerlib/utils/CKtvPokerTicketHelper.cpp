/*
 * Turns a ticket's expiry second into a label and a value by comparing the time left with an hours
 * limit and a days limit. Initialze stores the language keys and limits, then has UpdateLanguage
 * load the texts through those keys, so texts stay empty until it has run with keys and a
 * localizer. The getters work from the loaded texts and limits. One mutex guards keys, texts and
 * limits, and a second one guards only the test observer.
 */
#include "pokerlib/utils/CKtvPokerTicketHelper.h"

#include <ctime>
#include <limits>
#include <utility>

#include "framework/app/CBoss.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;
using Type = CKtvVariant::Type;

libzarn::CLangLocalizer* DefaultLocalizer()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    return pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
}

// A configuration number as int32 (saturated); 0 for texts that are no number and for containers.
bool ReadLimit(IKtvCommonDBAppConfigTable& config, const char* pszKey, int64_t& nOut)
{
    // On a false return nOut is left untouched, so the caller's initial value stands.
    CKtvVariant* pValue = nullptr;
    if (!config.GetValueRaw(pszKey, pValue) || !pValue)
        return false;
    const Type eType = pValue->GetType();
    if (eType < Type::BYTE || eType > Type::STRING)
        nOut = 0;
    else if (eType == Type::FLOAT || eType == Type::DOUBLE) {
        const double d = pValue->AsDouble();
        // NaN is unequal to itself and becomes 0. The range is checked before the cast because
        // converting an out-of-range double to an integer is undefined.
        nOut = d != d ? 0 : d > 2147483647.0 ? 2147483647 : d < -2147483648.0 ? -2147483648LL : static_cast<int64_t>(d);
    } else
        nOut = pValue->AsInt64();
    if (nOut > std::numeric_limits<int32_t>::max())
        nOut = std::numeric_limits<int32_t>::max();
    if (nOut < std::numeric_limits<int32_t>::min())
        nOut = std::numeric_limits<int32_t>::min();
    return true;
}

// Whole units of nUnit seconds in nLeft, one more for a remainder.
int64_t RoundUp(int64_t nLeft, int64_t nUnit)
{
    // 3601 seconds in units of 3600 give 1 + 1 = 2, and 7200 give 2. Adding nUnit - 1 first could
    // overflow for the int64 maximum that SecondsLeft may return.
    return nLeft / nUnit + (nLeft % nUnit ? 1 : 0);
}

} // namespace

bool CKtvPokerTicketHelper::Initialze(const SKtvPokerLibInitData* pData)
{
    {
        // The lock ends with this block: UpdateLanguage locks the same non-recursive mutex and
        // would deadlock if it were still held.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (pData)
            m_arrLangKeys = {pData->strDefaultLabelKey, pData->strExpiresInLabelKey, pData->strDaysValueKey,
                             pData->strHoursValueKey, pData->strMonthAbbrevPrefixKey};
        std::shared_ptr<IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase();
        if (auto* pConfig = spDb ? QueryAppDBTable<IKtvCommonDBAppConfigTable>(*spDb) : nullptr) {
            int64_t nDays = 0;
            int64_t nHours = 0;
            ReadLimit(*pConfig, "ticketExpirationLabelDaysLimit", nDays);
            if (ReadLimit(*pConfig, "ticketExpirationLabelHoursLimit", nHours) && nHours > 0)
                m_nHoursLimit = static_cast<int32_t>(nHours);
            // The days limit must reach past the hours limit to be accepted: with 48 hours, 2 days
            // (48) keep the previous value and 3 days (72) are taken. A missing entry leaves nDays
            // at 0, which also changes nothing.
            if (nDays * 24 > m_nHoursLimit)
                m_nDaysLimit = static_cast<int32_t>(nDays);
        }
    }
    // Forced, because the keys may be new while the language is the same.
    UpdateLanguage(true);
    return true;
}

void CKtvPokerTicketHelper::UpdateLanguage(bool bForce)
{
    libzarn::CLangLocalizer* pLocalizer = DefaultLocalizer();
    if (!pLocalizer)
        return;
    // Called before m_mutex is taken, so an observer may call the getters without deadlock.
    ReportLocalizerTaken();
    std::lock_guard<std::mutex> lock(m_mutex);
    const Str strLanguage = pLocalizer->GetLoadedLanguage();
    if (!bForce && strLanguage == m_strLanguage)
        return;
    m_strLanguage = strLanguage;
    // Same order as the first four keys. An empty key keeps the text loaded before.
    Str* apTexts[] = {&m_strDefaultLabel, &m_strExpiresInLabel, &m_strDaysValue, &m_strHoursValue};
    for (size_t i = 0; i < 4; ++i) {
        if (!m_arrLangKeys[i].empty())
            *apTexts[i] = pLocalizer->GetText(m_arrLangKeys[i], false);
    }
    if (m_arrLangKeys[4].empty())
        return;
    // Key suffixes run from 1 to 12 but slots from 0 to 11, which matches tm_mon in
    // GetExpirationValueByTimestamp.
    for (int n = 1; n <= 12; ++n) {
        Str strKey = m_arrLangKeys[4];
        strKey += std::to_string(n);
        m_arrMonthNames[n - 1] = pLocalizer->GetText(strKey, false);
    }
}

void CKtvPokerTicketHelper::SetLocalizerTakenObserverForTesting(std::function<void()> observer)
{
    std::lock_guard<std::mutex> lock(m_mutexObserver);
    m_fnLocalizerTaken = std::move(observer);
}

void CKtvPokerTicketHelper::ReportLocalizerTaken()
{
    std::function<void()> observer;
    {
        // Copied under the lock and called outside it, so the observer may replace or remove
        // itself.
        std::lock_guard<std::mutex> lock(m_mutexObserver);
        observer = m_fnLocalizerTaken;
    }
    if (observer)
        observer();
}

int64_t CKtvPokerTicketHelper::SecondsLeft(uint64_t nExpiry)
{
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    // An expiry above the int64 maximum counts as infinitely far off. Both getters then treat it
    // as outside their limits.
    if (nExpiry > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return std::numeric_limits<int64_t>::max();
    const int64_t nExpirySigned = static_cast<int64_t>(nExpiry);
    return nNow < nExpirySigned ? nExpirySigned - nNow : -1;
}

TKtvString<char> CKtvPokerTicketHelper::GetExpirationLabelByTimestamp(uint64_t nExpiry)
{
    const int64_t nLeft = SecondsLeft(nExpiry);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Widened before multiplying: 24856 days * 86400 already exceeds int32.
    if (nLeft > 0 && (nLeft < int64_t(m_nHoursLimit) * 3600 || nLeft < int64_t(m_nDaysLimit) * 86400))
        return m_strExpiresInLabel;
    return m_strDefaultLabel;
}

TKtvString<char> CKtvPokerTicketHelper::GetExpirationValueByTimestamp(uint64_t nExpiry)
{
    const int64_t nLeft = SecondsLeft(nExpiry);
    std::lock_guard<std::mutex> lock(m_mutex);
    Str strResult;
    if (nLeft > 0) {
        // With limits of 48 hours and 30 days, 172799 seconds left show 48 hours, 172800 show 2
        // days and 172801 show 3 days.
        if (nLeft < int64_t(m_nHoursLimit) * 3600)
            strResult = FormatStringWithTags(m_strHoursValue.c_str(), std::to_string(RoundUp(nLeft, 3600)).c_str());
        else if (nLeft < int64_t(m_nDaysLimit) * 86400)
            strResult = FormatStringWithTags(m_strDaysValue.c_str(), std::to_string(RoundUp(nLeft, 86400)).c_str());
    }
    // Expired tickets, distant ones and an empty hours or days text all fall through to the date.
    if (!strResult.empty())
        return strResult;
    struct tm fields {};
    const time_t nTime = static_cast<time_t>(nExpiry > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                                                 ? std::numeric_limits<int64_t>::max()
                                                 : static_cast<int64_t>(nExpiry));
    // gmtime_r returns null when the year does not fit its int field, as for the clamped maximum;
    // the value is then empty.
    if (!gmtime_r(&nTime, &fields) || fields.tm_mon < 0 || fields.tm_mon > 11)
        return Str();
    return KtvFormatString("%s %d", m_arrMonthNames[static_cast<size_t>(fields.tm_mon)].c_str(), fields.tm_mday);
}

int32_t CKtvPokerTicketHelper::GetHoursLimit() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nHoursLimit;
}

int32_t CKtvPokerTicketHelper::GetDaysLimit() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nDaysLimit;
}

} // namespace ktvpokerlib
