// Fuzzes the currency formatter's configuration: the first line is the language name, the second the jurisdiction,
// the third the balance currency and rate ("SEK 0.1"), the rest the "poker_format_amounts_data" JSON. Every money
// form is written for amounts at the ends of the 64-bit range and around them. Form 5 without a native amount is
// empty; every other form is non-empty unless the configuration itself sets an empty pattern.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

const CFuzzCheck Check("currency");

std::string Line(const std::string& strInput, size_t& nPos)
{
    const size_t nEnd = strInput.find('\n', nPos);
    const std::string strLine = strInput.substr(nPos, nEnd == std::string::npos ? std::string::npos : nEnd - nPos);
    nPos = nEnd == std::string::npos ? strInput.size() : nEnd + 1;
    return strLine;
}

// True when a section's pattern sets hold an empty pattern text (which may legitimately empty a form).
bool SetsEmptyPattern(const CKtvVariant& config)
{
    for (const auto& [strSection, spSection] : config.AsMap()) {
        if (!spSection || spSection->GetType() != CKtvVariant::Type::MAP)
            continue;
        for (const auto& [strCode, spSet] : spSection->AsMap()) {
            if (!spSet || spSet->GetType() != CKtvVariant::Type::MAP)
                continue;
            for (const auto& [strKey, spValue] : spSet->AsMap()) {
                // The formatter reads a pattern as text up to its first NUL: one that starts with a NUL is empty.
                if (spValue && spValue->GetType() == CKtvVariant::Type::STRING &&
                    (spValue->AsString().empty() || spValue->AsString()[0] == '\0'))
                    return true;
            }
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    using namespace ktvpokerlib;
    static std::shared_ptr<ktvpokertest::CFakeHelpersDatabase> s_spDb = [] {
        auto spDb = std::make_shared<ktvpokertest::CFakeHelpersDatabase>();
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDb);
        return spDb;
    }();
    const std::string strInput(reinterpret_cast<const char*>(pData), nSize);
    size_t nPos = 0;
    const std::string strLanguage = Line(strInput, nPos);
    const std::string strJurisdiction = Line(strInput, nPos);
    const std::string strBalance = Line(strInput, nPos);
    const std::string strConfig = strInput.substr(nPos);
    const size_t nBlank = strBalance.find(' ');
    s_spDb->m_balance.m_strCurrency = strBalance.substr(0, nBlank);
    s_spDb->m_balance.m_dRate = nBlank == std::string::npos ? 0.0 : std::strtod(strBalance.c_str() + nBlank + 1, nullptr);
    s_spDb->m_settings.Set("playInCents", CKtvVariant(nSize % 2 == 1));

    CKtvVariant config;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strConfig.c_str(), static_cast<int>(strConfig.size()), {}, {});
        if (!parser.ParseJson(config))
            config.Clear();
    } catch (...) {
        config.Clear();
    }
    CKtvPokerCurrencyFormatter formatter(config);
    formatter.Setup(strLanguage);
    formatter.SetupJurisdiction(strJurisdiction);
    if (nSize % 3 == 0)
        formatter.Setup(strLanguage);
    const bool bMayBeEmpty = config.GetType() == CKtvVariant::Type::MAP && SetsEmptyPattern(config);
    const double dRate = s_spDb->m_balance.m_dRate;
    const bool bNative = dRate > 0.0 && ((strJurisdiction == "SE" && s_spDb->m_balance.m_strCurrency == "SEK") ||
                                         (strJurisdiction == "DK" && s_spDb->m_balance.m_strCurrency == "DKK"));
    uint64_t nSeed = 1469598103934665603ULL;
    for (unsigned char c : strInput)
        nSeed = (nSeed ^ c) * 1099511628211ULL;
    const int64_t aAmounts[] = {0, -5, 123450, 150000, 16777216, -16777217, INT64_MIN, INT64_MAX,
                                static_cast<int64_t>(nSeed)};
    for (int64_t nAmount : aAmounts) {
        for (int nFormat = 0; nFormat <= 9; ++nFormat) {
            for (int nFlags = 0; nFlags < 4; ++nFlags) {
                const TKtvString<char> strText =
                    formatter.FormatMoney(nAmount, static_cast<eMoneyFormat>(nFormat), nFlags & 1, nFlags & 2);
                if (nFormat == MONEY_FORMAT_NATIVE && !bNative)
                    Check(strText.empty(), "form 5 without a native amount is empty");
                else if (nFormat != MONEY_FORMAT_NATIVE && !bMayBeEmpty)
                    Check(!strText.empty(), "every other form writes something");
            }
        }
    }
    formatter.SetupJurisdiction("");
    return 0;
}
