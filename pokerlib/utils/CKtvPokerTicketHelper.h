#pragma once
// The short expiry texts of a ticket: a label ("expires in" close to the end, the plain one otherwise) and a value
// (hours or days left, rounded up, or the expiry date as month abbreviation and day in UTC). Texts are read from
// the default localizer at Initialze and on language changes; the getters may run on any thread after that.
// The boss owns the localizer, which must outlive every Initialze and UpdateLanguage: the boss deletes it only
// after message handling has ended, and whoever removes it earlier ends first what may update the texts.

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CKtvPokerTicketHelper {
public:
    // The five language keys, in order: default label, label close to expiry, value in days, value in hours
    // (both with the tag "{0}" for the number), prefix of the month abbreviations (followed by 1 to 12).
    struct SKtvPokerLibInitData {
        TKtvString<char> strDefaultLabelKey;
        TKtvString<char> strExpiresInLabelKey;
        TKtvString<char> strDaysValueKey;
        TKtvString<char> strHoursValueKey;
        TKtvString<char> strMonthAbbrevPrefixKey;
    };

    static constexpr int32_t DEFAULT_HOURS_LIMIT = 48;
    static constexpr int32_t DEFAULT_DAYS_LIMIT = 30;

    CKtvPokerTicketHelper() = default;
    virtual ~CKtvPokerTicketHelper() = default;

    // Copies the keys (when given), takes the limits from the configuration and reads the texts; always true.
    virtual bool Initialze(const SKtvPokerLibInitData* pData);
    // Re-reads the texts when forced or when the default localizer has loaded another language.
    virtual void UpdateLanguage(bool bForce);
    virtual TKtvString<char> GetExpirationLabelByTimestamp(uint64_t nExpiry);
    virtual TKtvString<char> GetExpirationValueByTimestamp(uint64_t nExpiry);

    int32_t GetHoursLimit() const;
    int32_t GetDaysLimit() const;

    // For tests: told on the updating thread once UpdateLanguage has taken the localizer, before it reads it.
    // Null removes it.
    void SetLocalizerTakenObserverForTesting(std::function<void()> observer);

private:
    // Seconds from now to the expiry, or -1 when it has passed (or lies beyond the 64-bit range of seconds).
    static int64_t SecondsLeft(uint64_t nExpiry);

    void ReportLocalizerTaken();

    mutable std::mutex m_mutex;
    std::mutex m_mutexObserver;
    std::function<void()> m_fnLocalizerTaken;
    std::array<TKtvString<char>, 5> m_arrLangKeys;
    TKtvString<char> m_strDefaultLabel;
    TKtvString<char> m_strExpiresInLabel;
    TKtvString<char> m_strDaysValue;
    TKtvString<char> m_strHoursValue;
    std::array<TKtvString<char>, 12> m_arrMonthNames;
    TKtvString<char> m_strLanguage;
    int32_t m_nHoursLimit = DEFAULT_HOURS_LIMIT;
    int32_t m_nDaysLimit = DEFAULT_DAYS_LIMIT;
};

} // namespace ktvpokerlib
