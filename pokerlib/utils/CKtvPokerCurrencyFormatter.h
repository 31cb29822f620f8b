#pragma once
// Money and chip amounts (hundredths) as display texts: euro, credits and the player's native currency, with
// patterns chosen by language or jurisdiction from "poker_format_amounts_data". Any thread may format while the
// message thread reconfigures: a reconfiguration publishes a new set of patterns, and each format works on the set
// it found, so no reader waits on a writer or a writer on a stream of readers.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "framework/tools/CKtvFormatAmount.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerAppDB;

enum eMoneyFormat : int {
    MONEY_FORMAT_LONG = 0,
    MONEY_FORMAT_LONG_CREDITS = 1,
    MONEY_FORMAT_MONEY = 2,
    MONEY_FORMAT_MONEY_AND_NATIVE = 3,
    MONEY_FORMAT_CREDITS = 4,
    MONEY_FORMAT_NATIVE = 5,
    MONEY_FORMAT_PLAIN_CREDITS = 6,
    MONEY_FORMAT_COMPACT_CREDITS = 7,
};

class CKtvPokerCurrencyFormatter {
public:
    using PatternMap = libzarn::CKtvFormatAmount::PatternMap;

    // Copies a non-empty configuration; binds to the database registered now (held weakly) and reads the settings.
    explicit CKtvPokerCurrencyFormatter(const CKtvVariant& configuration);
    virtual ~CKtvPokerCurrencyFormatter();

    CKtvPokerCurrencyFormatter(const CKtvPokerCurrencyFormatter&) = delete;
    CKtvPokerCurrencyFormatter& operator=(const CKtvPokerCurrencyFormatter&) = delete;

    // Patterns for the language ("sv_SE" looks up "se"); the native ones only while no jurisdiction is set.
    virtual bool Setup(const TKtvString<char>& strLanguage);
    // Native patterns for the jurisdiction; an empty code releases it (logout). Nothing for the code already set.
    virtual bool SetupJurisdiction(const TKtvString<char>& strJurisdiction);
    // Re-reads "playInCents" from the user settings; keeps the value when the setting or table is missing.
    virtual void NotifySettingsUpdate();
    virtual TKtvString<char> FormatEuro(int64_t nAmount, libzarn::ELIBZARNELOFORMATAMOUNT eMode);
    virtual TKtvString<char> FormatCredits(int64_t nAmount, libzarn::ELIBZARNELOFORMATAMOUNT eMode);
    virtual TKtvString<char> FormatNative(int64_t nAmount, libzarn::ELIBZARNELOFORMATAMOUNT eMode,
                                          const TKtvString<char>& strUnused);
    // The amount in the form; forms 3 and 5 add or give the native amount for SE/SEK and DK/DKK balances.
    virtual TKtvString<char> FormatMoney(int64_t nAmount, eMoneyFormat eFormat, bool bChips, bool bCredits);

    bool IsPlayInCents() const { return m_bPlayInCents.load(); }
    // The lookup code of a language or jurisdiction name: characters 4 and 5 of a longer name, else the name,
    // lower-cased.
    static TKtvString<char> CodeFromName(const TKtvString<char>& strName);
    // The native amount for the rate: single precision and truncation while |amount| < 2^24, double above (where
    // single precision loses whole units); saturated to the 64-bit range.
    static int64_t ConvertToNative(int64_t nAmount, double dRate);

    static const PatternMap& DefaultEuroPatterns();
    static const PatternMap& DefaultCreditsPatterns();
    static const PatternMap& DefaultNativePatterns();

private:
    // One published set of patterns, never changed once published.
    struct SFormats {
        libzarn::CKtvFormatAmount euro;
        libzarn::CKtvFormatAmount credits;
        libzarn::CKtvFormatAmount native;
        TKtvString<char> strJurisdiction;
    };

    std::shared_ptr<const SFormats> Formats() const;
    void Publish(std::shared_ptr<const SFormats> spFormats);
    TKtvString<char> FormatMain(const SFormats& formats, int64_t nAmount, int nFormat, bool bChips,
                                bool bCredits) const;
    TKtvString<char> FormatNativePart(const SFormats& formats, int64_t nAmount) const;
    // Applies the section's entry for the code (else "default", else the static set); nothing without the section.
    void ApplySection(const char* pszSection, const TKtvString<char>& strCode, const PatternMap& fallback,
                      libzarn::CKtvFormatAmount& formatter);

    CKtvVariant m_varConfiguration;
    std::atomic<bool> m_bPlayInCents{false};
    // The database seen at construction; its balance and settings tables are looked up on each use.
    std::weak_ptr<IKtvPokerAppDB> m_wpDatabase;
    std::mutex m_setupMutex; // one reconfiguration at a time
    mutable std::mutex m_publishMutex; // held only to copy or replace the pointer below
    std::shared_ptr<const SFormats> m_spFormats = std::make_shared<const SFormats>();
};

} // namespace ktvpokerlib
