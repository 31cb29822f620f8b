// Fuzzes the availability filter of definitions and downloaded content: a JSON filter (any shape, any kinds) and
// the all/any flag against fixed tables (token with a jurisdiction, configuration with jurisdiction lists and maps,
// partner "pellor", a theme, today's daily-specials event, cash games with flags). The evaluation must end, give
// the same answer twice, and pass an empty filter.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFakeThemeService.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

const CFuzzCheck Check("availability filter");

// A parse that fails or throws gives a cleared value, so a half-built one never reaches the
// caller. Malformed fuzz text therefore ends up as an empty filter.
CKtvVariant Parse(const std::string& strText)
{
    CKtvVariant value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        if (!parser.ParseJson(value))
            value.Clear();
    } catch (...) {
        value.Clear();
    }
    return value;
}

// A minimal concrete application with a fixed version string, so that no answer depends on the
// build.
class CFuzzApp : public ktvpokerlib::CKtvPokerLibApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void GetAppVersion(TKtvString<char>& out) override { out = "1.0.0"; }
};

class CTheme : public ktvpokertest::CFakeThemeService {
public:
    CTheme() { m_properties = Parse(R"({"snow": true, "name": "winter", "level": 4, "list": [1, "a"]})"); }
};

// Holds the fixed tables the filter is evaluated against and registers them with the application
// factory. The service query captures this object's address, so the fixture must neither move nor
// be destroyed while the factory can still call it.
struct SFixture {
    SFixture() : spDb(std::make_shared<ktvpokertest::CFakeHelpersDatabase>())
    {
        app.GetAppPartnerId() = "pellor";
        spDb->m_token.SetTokenJson(R"({"country": "SE", "flag": true, "level": 3, "list": ["a", "b"]})");
        spDb->m_token.m_strJurisdiction = "SE";
        // The token's jurisdiction "SE" is listed in "jlist" but false in "jmap", so the list and
        // map forms give the evaluation opposite data for the same player.
        spDb->m_config.m_values = Parse(R"({"on": true, "off": false, "name": "x", "count": 5, "real": 5.5,
            "future": 4102444800, "past": 1000, "jlist": ["DK", "SE"], "jmap": {"SE": false, "DK": true},
            "jnums": [1, 2], "jtext": "SE", "nested": {"a": [{"b": 1}]}})");
        spDb->m_dailySpecials.m_bHasEvent = true;
        spDb->m_dailySpecials.m_event.nEventTableType = 2;
        spDb->m_dailySpecials.m_event.vecTags = {"spins", "weekend"};
        spDb->m_cashGames.Add(1, "HoldEm", "NL", "", 1);
        spDb->m_cashGames.Add(2, "Omaha", "PL", "vortan", 6);
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDb);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // Compares the text of the id, not the pointer; another id is refused with the output
            // untouched. The cast before the store matters because the void pointer must hold the
            // address of the interface, which can differ from that of the whole object.
            if (std::string(pszIID) != ktvpokerlib::IKtvAppGlobalThemeService::IID)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvAppGlobalThemeService*>(&theme);
            return true;
        });
    }
    CFuzzApp app;
    std::shared_ptr<ktvpokertest::CFakeHelpersDatabase> spDb;
    CTheme theme;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    using ktvpokerlib::CKtvPokerLibHelpersCollection;
    // Built on the first call and deliberately never deleted, so the pointers held by the factory
    // stay valid until the process ends.
    static SFixture* s_pFixture = new SFixture();
    (void)s_pFixture;
    // The flag byte must exist: with no input, nSize - 1 below would wrap to a huge length.
    if (nSize == 0)
        return 0;
    const bool bAll = (pData[0] & 1) != 0;
    const std::string strFilter(reinterpret_cast<const char*>(pData) + 1, nSize - 1);
    // Wrapping the text as a map entry lets any JSON value be the filter, scalars included: after
    // the flag byte, the text 5 becomes {"f": 5}.
    const CKtvVariant wrapped = Parse("{\"f\": " + strFilter + "}");
    CKtvVariant* pFilter = nullptr;
    // The pointer refers to a value owned by wrapped, which must stay alive through both
    // evaluations. When the text did not parse there is no "f", and the shared empty value is
    // used.
    wrapped.GetExistingValueRaw("f", pFilter);
    const CKtvVariant& filter = pFilter ? *pFilter : CKtvVariant::ms_varEmpty;
    const bool bFirst = CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(filter, bAll);
    Check(bFirst == CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(filter, bAll), "deterministic");
    // A filter that is not a list counts as empty too, so {"a": 1} or 5 must pass whether the flag
    // asks for all or any.
    if (filter.GetSize() == 0 || filter.GetType() != CKtvVariant::Type::VECTOR)
        Check(bFirst, "an empty filter passes");
    return 0;
}
