/*
 * Turns raw server texts and configuration values into small results the start-up can act on,
 * keeping no state between calls. The notification and geo readers parse the body with
 * KtvJsonParse, test each value's kind before reading it and fall back to a defined result when
 * something does not fit. The geo decision takes its country lists as text vectors, which TextsOf
 * extracts from configuration values. The locale functions walk the supported-languages list
 * through the shared helper TextAt, one for an exact match and one for a match by language prefix.
 */
#include "client/startup/CTalvekStartupAnswers.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <string>

#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace {

// Relies on the order of the Type enumerators: everything from BYTE to DOUBLE counts as a number,
// so a new kind placed between them would be accepted here too.
bool IsNumber(const CKtvVariant& v)
{
    const auto t = static_cast<int>(v.GetType());
    return t >= static_cast<int>(CKtvVariant::Type::BYTE) && t <= static_cast<int>(CKtvVariant::Type::DOUBLE);
}

// A number as whole seconds, saturated to the 64-bit range (doubles out of range or NaN give the nearest end).
int64_t SecondsOf(const CKtvVariant& v)
{
    // Floating kinds are handled apart because casting a double outside the 64-bit range to an
    // integer is undefined behaviour.
    if (v.GetType() == CKtvVariant::Type::FLOAT || v.GetType() == CKtvVariant::Type::DOUBLE) {
        const double d = v.AsDouble();
        // NaN is the one value unequal to itself. It has to be picked out first, since both range
        // tests below are false for it and it would reach the cast.
        if (!(d == d))
            return 0;
        // 9.2e18 lies just under 2^63 (about 9.223e18), so whatever passes both tests fits the
        // cast; the few values between the two are saturated as well.
        if (d >= 9.2e18)
            return INT64_MAX;
        if (d <= -9.2e18)
            return INT64_MIN;
        return static_cast<int64_t>(d);
    }
    if (v.GetType() == CKtvVariant::Type::UINT64) {
        const unsigned long long u = v.AsUInt64();
        // Without this test an unsigned value above INT64_MAX would turn negative in the cast.
        return u > static_cast<unsigned long long>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
    }
    return v.AsInt64();
}

// The result points into the entry and lives no longer than it. Null stands for an entry that is
// no vector, is too short or holds another kind at that index.
const CKtvVariant* TextAt(const CKtvVariant& entry, size_t nIndex)
{
    if (entry.GetType() != CKtvVariant::Type::VECTOR || entry.GetSize() <= nIndex)
        return nullptr;
    const CKtvVariant* p = entry.VectorAt(nIndex);
    return p && p->GetType() == CKtvVariant::Type::STRING ? p : nullptr;
}

// The lambda takes unsigned char because tolower is undefined for negative values, which bytes
// above 127 become where char is signed.
std::string Lower(const TKtvString<char>& s)
{
    std::string out(s.c_str());
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The caller must pass strLower already in lower case; the conversion here covers the list's side
// alone.
bool Contains(const std::vector<TKtvString<char>>& vec, const std::string& strLower)
{
    return std::any_of(vec.begin(), vec.end(), [&](const TKtvString<char>& s) { return Lower(s) == strLower; });
}

} // namespace

CTalvekStartupAnswers::SNotification CTalvekStartupAnswers::ReadSystemNotification(const TKtvString<char>& strBody)
{
    SNotification result;
    const CKtvObject doc = KtvJsonParse(strBody);
    CKtvVariant active, begin, end, link;
    // "begin" is fetched last in this chain, so it is filled by the time the checks have passed.
    // Any failed check returns the default result, which is inactive.
    if (doc.GetParameters().empty() || !doc.GetParameter("active", active) ||
        active.GetType() != CKtvVariant::Type::BOOL || !active.AsBool() || !doc.GetParameter("begin", begin))
        return result;
    result.bActive = true;
    // A "begin" that is not a number still leaves the notification active, with the time 0.
    result.llBegin = IsNumber(begin) ? SecondsOf(begin) : 0;
    // A NONE value counts as no end at all, while a value of some other non-numeric kind sets
    // bHasEnd with the time 0.
    if (doc.GetParameter("endeta", end) && end.GetType() != CKtvVariant::Type::NONE) {
        result.bHasEnd = true;
        result.llEnd = IsNumber(end) ? SecondsOf(end) : 0;
    }
    if (doc.GetParameter("infolink", link) && link.GetType() == CKtvVariant::Type::STRING)
        result.strInfoLink = link.AsString();
    return result;
}

TKtvString<char> CTalvekStartupAnswers::FormatTimestamp(int64_t llSeconds)
{
    constexpr int64_t LAST = 253402300799; // 9999-12-31 23:59:59
    // Clamping comes before the conversion so the year keeps four digits: -5 is formatted as
    // "1970-01-01 00:00 UTC".
    const time_t t = static_cast<time_t>(std::clamp<int64_t>(llSeconds, 0, LAST));
    struct tm parts {};
    char szText[64] = "";
    if (!gmtime_r(&t, &parts) || std::strftime(szText, sizeof(szText), "%Y-%m-%d %H:%M UTC", &parts) == 0)
        return TKtvString<char>();
    return TKtvString<char>(szText);
}

TKtvString<char> CTalvekStartupAnswers::ReplaceTag(const TKtvString<char>& strText, const TKtvString<char>& strValue)
{
    std::string out(strText.c_str());
    const std::string value(strValue.c_str());
    // The search resumes behind the inserted value, so a value that itself contains "{0}" cannot
    // make the loop endless. With "{0}-{0}" and the value "a{0}", the first pass gives "a{0}-{0}",
    // the search goes on from 4, finds 5 and ends with "a{0}-a{0}".
    for (size_t pos = out.find("{0}"); pos != std::string::npos; pos = out.find("{0}", pos + value.size()))
        out.replace(pos, 3, value);
    return TKtvString<char>(out.c_str());
}

// Elements of other kinds are skipped, so the result can be shorter than the vector; the order is
// kept.
std::vector<TKtvString<char>> CTalvekStartupAnswers::TextsOf(const CKtvVariant* pValue)
{
    std::vector<TKtvString<char>> out;
    if (!pValue || pValue->GetType() != CKtvVariant::Type::VECTOR)
        return out;
    for (size_t i = 0; i < pValue->GetSize(); ++i) {
        const CKtvVariant* p = pValue->VectorAt(i);
        if (p && p->GetType() == CKtvVariant::Type::STRING)
            out.push_back(p->AsString());
    }
    return out;
}

CTalvekStartupAnswers::EGeoOutcome CTalvekStartupAnswers::DecideGeo(const TKtvString<char>& strBody,
                                                                    const std::vector<TKtvString<char>>& vecAllowed,
                                                                    const std::vector<TKtvString<char>>& vecBlocked)
{
    const CKtvObject doc = KtvJsonParse(strBody);
    // An empty body, or one that yields no parameters, ends here, before the status rules can let
    // it pass.
    if (doc.GetParameters().empty())
        return EGeoOutcome::UNABLE_TO_IDENTIFY;
    CKtvVariant status, code, country;
    const bool bStatus = doc.GetParameter("status", status) && status.GetType() == CKtvVariant::Type::STRING;
    const bool bCode = doc.GetParameter("errorCode", code);
    // Not "ok": an error code declines; neither a status nor an error code lets the start-up go on.
    if (!bStatus || status.AsString() != "ok")
        return bCode ? EGeoOutcome::DECLINED : EGeoOutcome::ALLOWED;
    if (!doc.GetParameter("geoiploc", country))
        return EGeoOutcome::ALLOWED;
    if (country.GetType() != CKtvVariant::Type::STRING)
        return EGeoOutcome::UNABLE_TO_IDENTIFY;
    const std::string strCountry = Lower(country.AsString());
    // The blocked list is tested before the allow list, so a country that stands on both is
    // declined.
    if (Contains(vecBlocked, strCountry))
        return EGeoOutcome::DECLINED;
    if (!vecAllowed.empty() && !Contains(vecAllowed, strCountry))
        return EGeoOutcome::DECLINED;
    return EGeoOutcome::ALLOWED;
}

bool CTalvekStartupAnswers::IsLocaleAvailable(const CKtvVariant* pList, const TKtvString<char>& strLocale)
{
    if (!pList || pList->GetType() != CKtvVariant::Type::VECTOR || strLocale.empty())
        return false;
    for (size_t i = 0; i < pList->GetSize(); ++i) {
        const CKtvVariant* pEntry = pList->VectorAt(i);
        // The locale is the second element of each entry; entries without a text there are passed
        // over.
        const CKtvVariant* pLocale = pEntry ? TextAt(*pEntry, 1) : nullptr;
        if (pLocale && pLocale->AsString() == strLocale)
            return true;
    }
    return false;
}

TKtvString<char> CTalvekStartupAnswers::GetPossibleLocaleByTheLanguage(const CKtvVariant* pList,
                                                                       const TKtvString<char>& strLanguage)
{
    // "de_CH" is cut to "de", which then matches "de_DE" or "de_AT", whichever stands first in the
    // list. The comparison is case-sensitive, and a language shorter than two characters finds
    // nothing.
    const std::string strPrefix = std::string(strLanguage.c_str()).substr(0, 2);
    if (!pList || pList->GetType() != CKtvVariant::Type::VECTOR || strPrefix.size() < 2)
        return TKtvString<char>();
    for (size_t i = 0; i < pList->GetSize(); ++i) {
        const CKtvVariant* pEntry = pList->VectorAt(i);
        const CKtvVariant* pLocale = pEntry ? TextAt(*pEntry, 1) : nullptr;
        // rfind with position 0 can match at the very start only, so it is a begins-with test that
        // does not scan the rest of the text.
        if (pLocale && std::string(pLocale->AsString().c_str()).rfind(strPrefix, 0) == 0)
            return pLocale->AsString();
    }
    return TKtvString<char>();
}
