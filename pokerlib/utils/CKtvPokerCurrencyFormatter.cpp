/*
 * Turns amounts into texts with three formatters, euro, credits and native, that sit together in
 * one shared snapshot. Setup and SetupJurisdiction copy the current snapshot, change the copy and
 * publish it, while the format functions fetch the pointer once and work on what it holds.
 * FormatMoney takes its main text from FormatMain and, for two of the forms, a native part worked
 * out from the balance table's currency and rate. The play-in-cents flag is an atomic outside the
 * snapshot, so a settings update needs no new one.
 */
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;
using Type = CKtvVariant::Type;
using libzarn::ELIBZARNELOFORMATAMOUNT;

// A float has 24 significant bits: whole numbers up to 2^24 = 16777216 are exact, and 16777217 is
// the first that is not.
constexpr int64_t SINGLE_PRECISION_LIMIT = int64_t(1) << 24;

CKtvPokerCurrencyFormatter::PatternMap MakePatterns(const char* pszCurrency)
{
    return {{"currency", pszCurrency}, {"long_cents", ".%02d"}, {"long_thousands", ",%03d%s"}};
}

// Depends on the order of the enumerators: a type inserted between BYTE and STRING would count as
// a scalar too.
bool IsScalar(Type eType)
{
    return eType >= Type::BYTE && eType <= Type::STRING;
}

// The entries of a pattern set as texts; containers cannot be patterns and are left out.
CKtvPokerCurrencyFormatter::PatternMap ToPatterns(const CKtvVariant& set)
{
    CKtvPokerCurrencyFormatter::PatternMap patterns;
    for (const auto& [strKey, spValue] : set.AsMap()) {
        // The null test has to come first, as the type is read through the pointer.
        if (!spValue || !IsScalar(spValue->GetType()))
            continue;
        patterns[strKey] = spValue->GetType() == Type::STRING ? spValue->AsString() : spValue->ToString();
    }
    return patterns;
}

// The result is borrowed from the map: use it while the map is unchanged and do not free it. Null
// means the key is absent.
const CKtvVariant* Find(const CKtvVariant& map, const char* pszKey)
{
    CKtvVariant* pValue = nullptr;
    return map.GetExistingValueRaw(pszKey, pValue) ? pValue : nullptr;
}

} // namespace

const CKtvPokerCurrencyFormatter::PatternMap& CKtvPokerCurrencyFormatter::DefaultEuroPatterns()
{
    // The escaped bytes are the euro sign in UTF-8. The static is built once, on the first call,
    // and threads that race for it wait, so the returned reference stays valid for later callers.
    static const PatternMap s_map = MakePatterns("\xE2\x82\xAC{amount}");
    return s_map;
}

const CKtvPokerCurrencyFormatter::PatternMap& CKtvPokerCurrencyFormatter::DefaultCreditsPatterns()
{
    static const PatternMap s_map = MakePatterns("{amount}");
    return s_map;
}

const CKtvPokerCurrencyFormatter::PatternMap& CKtvPokerCurrencyFormatter::DefaultNativePatterns()
{
    static const PatternMap s_map = MakePatterns("{amount} kr.");
    return s_map;
}

CKtvPokerCurrencyFormatter::CKtvPokerCurrencyFormatter(const CKtvVariant& configuration)
{
    if (configuration.GetType() != Type::NONE)
        m_varConfiguration = configuration;
    m_wpDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    // Has to follow the assignment of m_wpDatabase, which it locks. No patterns are loaded here:
    // until Setup runs, the snapshot holds default-constructed formatters.
    NotifySettingsUpdate();
}

CKtvPokerCurrencyFormatter::~CKtvPokerCurrencyFormatter() = default;

TKtvString<char> CKtvPokerCurrencyFormatter::CodeFromName(const TKtvString<char>& strName)
{
    // Five is the shortest length that reaches both characters: "sv_SE" gives "SE" and then "se",
    // while "DK" is taken whole and gives "dk".
    Str strCode = strName.size() >= 5 ? Str(strName.substr(3, 2)) : strName;
    for (char& c : strCode)
        KtvDowncase(c);
    return strCode;
}

void CKtvPokerCurrencyFormatter::ApplySection(const char* pszSection, const TKtvString<char>& strCode,
                                              const PatternMap& fallback, libzarn::CKtvFormatAmount& formatter)
{
    const CKtvVariant* pSection = Find(m_varConfiguration, pszSection);
    // The formatter came from the previous snapshot, so returning here keeps the patterns it had.
    if (!pSection)
        return;
    const CKtvVariant* pSet = nullptr;
    // A code that has an entry never falls back to "default": if that entry is empty or not a map,
    // the static set is used instead.
    if (!strCode.empty() && pSection->KeyExists(strCode))
        pSet = Find(*pSection, strCode.c_str());
    else
        pSet = Find(*pSection, "default");
    if (pSet && pSet->GetType() == Type::MAP && pSet->GetSize() > 0)
        formatter.Setup(ToPatterns(*pSet), true);
    else
        formatter.Setup(fallback, true);
}

bool CKtvPokerCurrencyFormatter::Setup(const TKtvString<char>& strLanguage)
{
    // Held from the copy to the publication. Otherwise two reconfigurations could start from the
    // same snapshot, and the later one would undo the change of the earlier.
    std::lock_guard<std::mutex> setup(m_setupMutex);
    auto spFormats = std::make_shared<SFormats>(*Formats());
    // Without a map there are no sections to search, so the language plays no part.
    if (m_varConfiguration.GetType() != Type::MAP) {
        spFormats->euro.Setup(DefaultEuroPatterns(), true);
        spFormats->credits.Setup(DefaultCreditsPatterns(), true);
        spFormats->native.Setup(DefaultNativePatterns(), true);
        Publish(std::move(spFormats));
        return true;
    }
    const Str strCode = CodeFromName(strLanguage);
    ApplySection("euro", strCode, DefaultEuroPatterns(), spFormats->euro);
    ApplySection("credits", strCode, DefaultCreditsPatterns(), spFormats->credits);
    // The copy carries the jurisdiction along, so a change of language leaves the native patterns
    // that SetupJurisdiction chose.
    if (spFormats->strJurisdiction.empty())
        ApplySection("native", strCode, DefaultNativePatterns(), spFormats->native);
    Publish(std::move(spFormats));
    return true;
}

bool CKtvPokerCurrencyFormatter::SetupJurisdiction(const TKtvString<char>& strJurisdiction)
{
    std::lock_guard<std::mutex> setup(m_setupMutex);
    const std::shared_ptr<const SFormats> spCurrent = Formats();
    if (strJurisdiction == spCurrent->strJurisdiction)
        return true;
    auto spFormats = std::make_shared<SFormats>(*spCurrent);
    // Stored in the caller's case, because FormatNativePart compares it with "DK" and "SE"; the
    // lower-cased form serves just for the lookup.
    spFormats->strJurisdiction = strJurisdiction;
    // An empty code picks the section's "default" entry; patterns for the language come with the
    // next Setup.
    ApplySection("native", CodeFromName(strJurisdiction), DefaultNativePatterns(), spFormats->native);
    Publish(std::move(spFormats));
    return true;
}

std::shared_ptr<const CKtvPokerCurrencyFormatter::SFormats> CKtvPokerCurrencyFormatter::Formats() const
{
    std::lock_guard<std::mutex> lock(m_publishMutex);
    return m_spFormats;
}

void CKtvPokerCurrencyFormatter::Publish(std::shared_ptr<const SFormats> spFormats)
{
    std::lock_guard<std::mutex> lock(m_publishMutex);
    m_spFormats.swap(spFormats); // the old set goes outside the lock, or with its last reader
}

void CKtvPokerCurrencyFormatter::NotifySettingsUpdate()
{
    // spDb keeps the database alive while the raw table pointer is in use, so it must stay in
    // scope until the value is read.
    std::shared_ptr<IKtvPokerAppDB> spDb = m_wpDatabase.lock();
    auto* pSettings = spDb ? QueryAppDBTable<IKtvCommonDBUserSettingsTable>(*spDb) : nullptr;
    CKtvVariant value;
    if (!pSettings || !pSettings->GetValue("playInCents", value))
        return;
    if (IsScalar(value.GetType()))
        m_bPlayInCents = value.AsBool();
}

TKtvString<char> CKtvPokerCurrencyFormatter::FormatEuro(int64_t nAmount, ELIBZARNELOFORMATAMOUNT eMode)
{
    // The temporary snapshot lives until the end of this statement, so a publication meanwhile
    // cannot destroy the formatter in use.
    return Formats()->euro.Format(nAmount, eMode, Str());
}

TKtvString<char> CKtvPokerCurrencyFormatter::FormatCredits(int64_t nAmount, ELIBZARNELOFORMATAMOUNT eMode)
{
    return Formats()->credits.Format(nAmount, eMode, Str());
}

TKtvString<char> CKtvPokerCurrencyFormatter::FormatNative(int64_t nAmount, ELIBZARNELOFORMATAMOUNT eMode,
                                                          const TKtvString<char>&)
{
    return Formats()->native.Format(nAmount, eMode, Str());
}

// The order of the tests decides, since several conditions can hold at once. An empty result for
// the native form lets FormatMoney return it as it is when there is no native part.
TKtvString<char> CKtvPokerCurrencyFormatter::FormatMain(const SFormats& formats, int64_t nAmount, int nFormat,
                                                        bool bChips, bool bCredits) const
{
    const bool bCents = m_bPlayInCents.load();
    if (nFormat == MONEY_FORMAT_NATIVE)
        return Str();
    if (nFormat == MONEY_FORMAT_PLAIN_CREDITS) {
        const auto eMode = !bChips && bCents ? libzarn::FORMAT_AMOUNT_CREDITS : libzarn::FORMAT_AMOUNT_AUTO;
        return formats.credits.Format(nAmount, eMode, Str());
    }
    // Must precede the next test, which would also catch MONEY_FORMAT_LONG_CREDITS and send it to
    // the credits patterns.
    if ((nFormat == MONEY_FORMAT_LONG || nFormat == MONEY_FORMAT_LONG_CREDITS) && !bChips && bCents)
        return formats.euro.Format(nAmount, libzarn::FORMAT_AMOUNT_CREDITS_GROUPED, Str());
    // bCredits overrides the forms not handled above, so even the compact form comes out grouped
    // when it is set.
    if (nFormat == MONEY_FORMAT_LONG_CREDITS || nFormat == MONEY_FORMAT_CREDITS ||
        (nFormat == MONEY_FORMAT_LONG && bChips) || bCredits)
        return formats.credits.Format(nAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED, Str());
    if (nFormat == MONEY_FORMAT_COMPACT_CREDITS)
        return formats.credits.Format(nAmount, libzarn::FORMAT_AMOUNT_COMPACT, Str());
    return formats.euro.Format(nAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED, Str());
}

int64_t CKtvPokerCurrencyFormatter::ConvertToNative(int64_t nAmount, double dRate)
{
    // Written as a negated comparison so that a NaN rate is refused along with zero and negative
    // ones.
    if (!(dRate > 0.0))
        return 0;
    if (nAmount > -SINGLE_PRECISION_LIMIT && nAmount < SINGLE_PRECISION_LIMIT) {
        const float fNative = static_cast<float>(nAmount) / static_cast<float>(dRate);
        // Casting a float outside the 64-bit range is undefined; 9.2e18 lies just below 2^63,
        // about 9.223e18. The cast truncates toward zero: 1000 at rate 0.13 is 7692.3 and gives
        // 7692, and -1000 gives -7692.
        if (std::isfinite(fNative) && std::fabs(fNative) < 9.2e18f)
            return static_cast<int64_t>(fNative);
    } else {
        const double dNative = static_cast<double>(nAmount) / dRate;
        if (std::isfinite(dNative) && std::fabs(dNative) < 9.2e18)
            return static_cast<int64_t>(dNative);
    }
    // A rate so small that the amount leaves the 64-bit range.
    return nAmount < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

TKtvString<char> CKtvPokerCurrencyFormatter::FormatNativePart(const SFormats& formats, int64_t nAmount) const
{
    std::shared_ptr<IKtvPokerAppDB> spDb = m_wpDatabase.lock();
    auto* pBalance = spDb ? QueryAppDBTable<IKtvPokerDBBalanceTable>(*spDb) : nullptr;
    if (!pBalance)
        return Str();
    const Str strCurrency = pBalance->GetCurrency();
    // Jurisdiction and currency must agree: "DK" with a balance in "EUR" has no native part. The
    // rate then stays 0.0 and the test below returns an empty text.
    const bool bNative = (formats.strJurisdiction == "DK" && strCurrency == "DKK") ||
                         (formats.strJurisdiction == "SE" && strCurrency == "SEK");
    const double dRate = bNative ? pBalance->GetCurrencyRate() : 0.0;
    if (!(dRate > 0.0))
        return Str();
    return formats.native.Format(ConvertToNative(nAmount, dRate), libzarn::FORMAT_AMOUNT_AUTO, Str());
}

TKtvString<char> CKtvPokerCurrencyFormatter::FormatMoney(int64_t nAmount, eMoneyFormat eFormat, bool bChips,
                                                         bool bCredits)
{
    // Main and native parts share this one snapshot, so a reconfiguration between them cannot mix
    // two sets of patterns.
    const std::shared_ptr<const SFormats> spFormats = Formats();
    const int nFormat = static_cast<int>(eFormat);
    Str strMain = FormatMain(*spFormats, nAmount, nFormat, bChips, bCredits);
    if (nFormat != MONEY_FORMAT_MONEY_AND_NATIVE && nFormat != MONEY_FORMAT_NATIVE)
        return strMain;
    const Str strNative = FormatNativePart(*spFormats, nAmount);
    if (strNative.empty())
        return strMain;
    if (nFormat == MONEY_FORMAT_NATIVE)
        return strNative;
    strMain += " (";
    strMain += strNative;
    strMain += ")";
    return strMain;
}

} // namespace ktvpokerlib
