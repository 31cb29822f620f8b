#pragma once
// What the start-up makes of the servers' answers, apart from any screen: the system notification, the geo check,
// the country lists, the time lines of a notification and the locale rules. Every reader checks kinds first, so
// a document of any shape gives one of the listed outcomes and never throws or aborts.

#include <cstdint>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CTalvekStartupAnswers {
public:
    struct SNotification {
        bool bActive = false;       // "active" is the JSON true and "begin" exists
        int64_t llBegin = 0;
        bool bHasEnd = false;
        int64_t llEnd = 0;
        TKtvString<char> strInfoLink; // a text "infolink" (the module opens only https links)
    };
    static SNotification ReadSystemNotification(const TKtvString<char>& strBody);

    // Unix seconds as "%Y-%m-%d %H:%M UTC"; times outside years 1970 to 9999 are clamped to them.
    static TKtvString<char> FormatTimestamp(int64_t llSeconds);
    // "{0}" of the text replaced by the value (every occurrence).
    static TKtvString<char> ReplaceTag(const TKtvString<char>& strText, const TKtvString<char>& strValue);

    enum class EGeoOutcome { ALLOWED, DECLINED, UNABLE_TO_IDENTIFY };
    // The geo answer against the build's allow list (empty: every country) and the configuration's blocked
    // countries; country codes compare without case.
    static EGeoOutcome DecideGeo(const TKtvString<char>& strBody, const std::vector<TKtvString<char>>& vecAllowed,
                                 const std::vector<TKtvString<char>>& vecBlocked);
    // The texts of a vector value; anything else gives none.
    static std::vector<TKtvString<char>> TextsOf(const CKtvVariant* pValue);

    // Element 1 of the supported-languages entry equal to the locale (exact).
    static bool IsLocaleAvailable(const CKtvVariant* pList, const TKtvString<char>& strLocale);
    // Element 1 of the first entry whose element 1 begins with the language's first two characters; "" for none.
    static TKtvString<char> GetPossibleLocaleByTheLanguage(const CKtvVariant* pList, const TKtvString<char>& strLanguage);
};
