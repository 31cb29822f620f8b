// The jurisdiction service without traffic: its configuration (base address, lists, forced jurisdiction, the
// compliance bar's keys and ratios), the rules a start evaluates, the periodic timer's start and stop, a stop's
// reset, and the buy-in answers outside the mandatory check.

#include <gtest/gtest.h>

#include "pokerlib/tests/services/jurisdiction/support/CJurisdictionServiceFixture.h"

namespace ktvpokerlib {
namespace {

using ktvpokertest::CJurisdictionServiceFixture;
using Ids = std::vector<int>;

// Builds jurisdiction services from small JSON blocks and checks what initialisation, start, stop
// and the getters give. A test first puts configuration and the token's jurisdiction into the fake
// database, then calls Make, then StartService, because the rules take effect with the start.
// Results are read from return values and from the recorded broadcast ids, which are kept in
// order. The fixture holds one service at a time: another Make destroys the previous one, so a
// reference from an earlier call must not be used afterwards.
constexpr const char* kBase = "https://rc.example/api";

class JurisdictionServiceTest : public CJurisdictionServiceFixture {
protected:
    // The base SetUp replaces the whole configuration map with an empty one, so the base address
    // has to be set after it; the other way round it would be lost.
    void SetUp() override
    {
        CJurisdictionServiceFixture::SetUp();
        SetConfig("pokercapi", CKtvVariant(TKtvString<char>(kBase)));
    }
};

// pszUrl is empty where initialisation is expected to fail, since such a service has no reality
// check address.
struct SBaseCase {
    const char* pszBase;
    bool bInitialises;
    const char* pszUrl;
};

TEST_F(JurisdictionServiceTest, TheBaseAddressNeedsTenCharactersAndEndsWithASlash)
{
    const SBaseCase cases[] = {
        {"https://a", false, ""},
        {"https://ab", true, "https://ab/poker/token/getrcinfo"},
        {"https://ab/", true, "https://ab/poker/token/getrcinfo"},
        {"", false, ""},
    };
    for (const SBaseCase& c : cases) {
        SetConfig("pokercapi", CKtvVariant(TKtvString<char>(c.pszBase)));
        // Make checks the result of InitializeService against its second argument, so the expected
        // failure is already verified here.
        auto& service = Make("{}", c.bInitialises);
        EXPECT_EQ(c.pszUrl, std::string(service.GetRealityCheckUrl().c_str())) << c.pszBase;
    }
}

TEST_F(JurisdictionServiceTest, WithoutTokenTableOrListenerPoolTheServiceIsNotMade)
{
    spDatabase->m_bHasToken = false;
    Make("{}", false);
    // With the token back, the missing service query is the one obstacle left, so the second
    // failure can't come from the token table.
    spDatabase->m_bHasToken = true;
    CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    Make("{}", false);
}

struct SForcedCase {
    const char* pszForced;
    const char* pszToken;
    const char* pszJurisdiction;
    bool bStarts;
};

// "FRA" has three letters and is ignored: with "NL" in the token the result is NL, and with an
// empty token no jurisdiction remains, so the start returns false.
TEST_F(JurisdictionServiceTest, OnlyATwoLetterForcedJurisdictionReplacesTheToken)
{
    const SForcedCase cases[] = {
        {"FR", "NL", "FR", true},
        {"FR", "", "FR", true},
        {"FRA", "NL", "NL", true},
        {"FRA", "", "", false},
    };
    for (const SForcedCase& c : cases) {
        SetConfig("appForceConstantJurisdiction", CKtvVariant(TKtvString<char>(c.pszForced)));
        SetJurisdiction(c.pszToken);
        auto& service = Make("{}");
        EXPECT_EQ(c.bStarts, service.StartService()) << c.pszForced << "/" << c.pszToken;
        EXPECT_EQ(c.pszJurisdiction, std::string(service.GetJurisdiction().c_str())) << c.pszForced;
        // A successful start broadcasts 109051 once; a refused one must leave the list empty, so
        // there is nothing to wait for.
        EXPECT_EQ(c.bStarts ? Ids{109051} : Ids{}, service.Ids(c.bStarts ? 1 : 0));
    }
}

struct SRatioCase {
    const char* pszRatio;
    float fPortrait;
    float fLandscape;
};

// A plain number or a one-element array serves both orientations, while two elements mean
// portrait, then landscape. The number 1, a quoted number and an empty array all end at the
// default of 0.1.
TEST_F(JurisdictionServiceTest, HeightRatiosOfTheBarByOrientation)
{
    const SRatioCase cases[] = {
        {"0.2", 0.2f, 0.2f},
        {"[0.1, 0.15]", 0.1f, 0.15f},
        {"[0.12]", 0.12f, 0.12f},
        {"1", 0.1f, 0.1f},
        {"\"0.3\"", 0.1f, 0.1f},
        {"[]", 0.1f, 0.1f},
    };
    SetJurisdiction("NL");
    for (const SRatioCase& c : cases) {
        // The ratio text is spliced in as raw JSON, which is how one table can hold numbers,
        // arrays and a string.
        auto& service =
            Make(std::string("{\"complianceBarRequiredJurisdiction\": [\"SE\", \"NL\"], \"complianceBarHeightRatio\": ") +
                 c.pszRatio + "}");
        EXPECT_EQ(0.0f, service.GetComplianceRelatedHeight(1)) << "not required before the start";
        ASSERT_TRUE(service.StartService());
        EXPECT_TRUE(service.IsComplianceBarRequired());
        EXPECT_FLOAT_EQ(c.fPortrait, service.GetComplianceRelatedHeight(1)) << c.pszRatio;
        EXPECT_FLOAT_EQ(c.fLandscape, service.GetComplianceRelatedHeight(2)) << c.pszRatio;
        // 1 asks for portrait and 2 for landscape; another value such as 3 gives height 0 even
        // while the bar is required.
        EXPECT_EQ(0.0f, service.GetComplianceRelatedHeight(3)) << c.pszRatio;
        // A required bar adds 109052, and it comes before the 109051 of the start.
        EXPECT_EQ((Ids{109052, 109051}), service.Ids(2));
    }
}

// NL is listed and the tables key is on, so the disabling key alone must win. The missing 109052
// shows that the bar wasn't announced either.
TEST_F(JurisdictionServiceTest, ADisabledBarIsNeverRequiredAndItsJurisdictionsAreNotRead)
{
    SetJurisdiction("NL");
    SetConfig("disableComplianceBar", CKtvVariant(true));
    SetConfig("showComplianceBarOnTableMultipleWindows", CKtvVariant(true));
    auto& service = Make("{\"complianceBarRequiredJurisdiction\": [\"NL\"], \"complianceBarHeightRatio\": 0.2}");
    ASSERT_TRUE(service.StartService());
    EXPECT_FALSE(service.IsComplianceBarRequired());
    EXPECT_FALSE(service.IsComplianceBarRequiredOnTables());
    EXPECT_EQ(0.0f, service.GetComplianceRelatedHeight(2));
    EXPECT_EQ(Ids{109051}, service.Ids(1));
}

TEST_F(JurisdictionServiceTest, TheBarOnTablesFollowsTheMultipleWindowsKeyAndTheRequirement)
{
    SetConfig("showComplianceBarOnTableMultipleWindows", CKtvVariant(true));
    SetConfig("showComplianceBarOnTableSingleWindow", CKtvVariant(false));
    SetJurisdiction("DK");
    auto& service = Make("{\"complianceBarRequiredJurisdiction\": [\"NL\"]}");
    ASSERT_TRUE(service.StartService());
    EXPECT_FALSE(service.IsComplianceBarRequiredOnTables()) << "the bar is not required in DK";
    // The stop is needed because a service already started with a token jurisdiction refuses
    // another start and would stay with DK.
    service.StopService();
    SetJurisdiction("NL");
    ASSERT_TRUE(service.StartService());
    EXPECT_TRUE(service.IsComplianceBarRequiredOnTables());
}

TEST_F(JurisdictionServiceTest, AStopResetsTheRulesAndAnnouncesTheBarGoing)
{
    SetJurisdiction("NL");
    auto& service = Make("{\"mandatoryRealityCheckBeforeBuyIn\": [\"NL\"], \"complianceBarRequiredJurisdiction\": "
                         "[\"NL\"], \"complianceBarHeightRatio\": 0.3}");
    ASSERT_TRUE(service.StartService());
    EXPECT_EQ(1, service.IsBuyInAllowed(0));
    EXPECT_FALSE(service.StartService()) << "started with a token jurisdiction: nothing changes";
    EXPECT_TRUE(service.StopService());
    EXPECT_FALSE(service.IsStarted());
    EXPECT_EQ(0, service.IsBuyInAllowed(0));
    EXPECT_FALSE(service.IsComplianceBarRequired());
    // The first two ids come from the start and the last from the stop; the refused second start
    // adds none.
    EXPECT_EQ((Ids{109052, 109051, 109052}), service.Ids(3));
    // The ratio comes back with the next start; the default stands in between.
    ASSERT_TRUE(service.StartService());
    EXPECT_FLOAT_EQ(0.3f, service.GetComplianceRelatedHeight(2));
}

// The stop returns false and leaves the service started with its rules intact, so no second 109052
// follows the two ids of the start.
TEST_F(JurisdictionServiceTest, AForcedJurisdictionSurvivesAStop)
{
    SetConfig("appForceConstantJurisdiction", CKtvVariant(TKtvString<char>("NL")));
    auto& service = Make("{\"mandatoryRealityCheckBeforeBuyIn\": [\"NL\"], \"complianceBarRequiredJurisdiction\": "
                         "[\"NL\"]}");
    ASSERT_TRUE(service.StartService());
    EXPECT_FALSE(service.StopService());
    EXPECT_TRUE(service.IsStarted());
    EXPECT_TRUE(service.IsComplianceBarRequired());
    EXPECT_EQ(1, service.IsBuyInAllowed(0));
    EXPECT_EQ((Ids{109052, 109051}), service.Ids(2));
}

TEST_F(JurisdictionServiceTest, OutsideTheMandatoryListEveryBuyInIsAllowedWithoutARequest)
{
    SetJurisdiction("DK");
    auto& service = Make("{\"mandatoryRealityCheckBeforeBuyIn\": [\"NL\"]}");
    ASSERT_TRUE(service.StartService());
    // A negative id, zero and a positive id cover the range: outside the list the id makes no
    // difference to the answer.
    for (int64_t nId : {-1LL, 0LL, 7LL})
        EXPECT_EQ(0, service.IsBuyInAllowed(nId)) << nId;
    EXPECT_EQ(0, service.RequestBuyInAllowance());
    EXPECT_FALSE(service.GetRealityCheckResponseData(7));
    EXPECT_FALSE(service.MarkRealityCheckRequestComplianceCompleted(7));
}

// nLogLines separates the two ways of having no timer: an interval of 0 or below logs one line, a
// disabled view type logs nothing.
struct SPeriodicCase {
    const char* pszName;
    const char* pszSettings;
    bool bWithApp;
    bool bTimer;
    size_t nLogLines;
};

TEST_F(JurisdictionServiceTest, ThePeriodicTimerStartsOnlyWithAPeriodAndAnEnabledViewType)
{
    const SPeriodicCase cases[] = {
        {"interval 1", "{\"interval\": 1}", true, true, 0},
        {"default interval", "{}", true, true, 0},
        {"interval 0", "{\"interval\": 0}", true, false, 1},
        {"interval -5", "{\"interval\": -5}", true, false, 1},
        {"view type 0 disabled", "{\"interval\": 1, \"disabledInUIViewTypes\": [3, 0]}", true, false, 0},
        {"other view type", "{\"interval\": 1, \"disabledInUIViewTypes\": [1]}", true, true, 0},
        {"no application object", "{\"interval\": 1, \"disabledInUIViewTypes\": [0]}", false, true, 0},
    };
    SetJurisdiction("NL");
    for (const SPeriodicCase& c : cases) {
        // The application object has to exist before the start, where its view type 0 is compared
        // with the disabled list: [3, 0] holds the timer back, [1] doesn't. It goes at the end of
        // each pass, so the last case really runs without one, and there even [0] doesn't prevent
        // the timer.
        std::unique_ptr<ktvpokertest::CJurisdictionTestApp> spApp;
        if (c.bWithApp)
            spApp = std::make_unique<ktvpokertest::CJurisdictionTestApp>();
        auto& service = Make(std::string("{\"periodicRealityCheckRequest\": {\"NL\": ") + c.pszSettings + "}}");
        ASSERT_TRUE(service.StartService());
        EXPECT_EQ(c.bTimer, service.IsPeriodicTimerRunning()) << c.pszName;
        EXPECT_EQ(c.nLogLines, service.LogLines().size()) << c.pszName;
        service.StopService();
        EXPECT_FALSE(service.IsPeriodicTimerRunning()) << c.pszName;
    }
}

TEST_F(JurisdictionServiceTest, AForcedJurisdictionStartsNoTimerBeforeATokenJurisdiction)
{
    SetConfig("appForceConstantJurisdiction", CKtvVariant(TKtvString<char>("NL")));
    auto& service = Make("{\"periodicRealityCheckRequest\": {\"NL\": {\"interval\": 1}}}");
    ASSERT_TRUE(service.StartService());
    EXPECT_FALSE(service.IsPeriodicTimerRunning()) << "no player has logged in yet";
    SetJurisdiction("DK");
    // Unlike a start with a token jurisdiction, a forced one can be started again, and this second
    // call brings up the timer. The block has settings for NL alone, yet the timer runs with DK in
    // the token.
    ASSERT_TRUE(service.StartService());
    EXPECT_TRUE(service.IsPeriodicTimerRunning());
}

// Message 109103 carries id 7, which the service doesn't know. Both calls return -1, the buy-in
// for 7 stays at 1, and no broadcast joins the 109051 of the start.
TEST_F(JurisdictionServiceTest, AReleaseOfAnUnknownIdOrBeforeTheStartChangesNothing)
{
    SetJurisdiction("NL");
    auto& service = Make("{\"mandatoryRealityCheckBeforeBuyIn\": [\"NL\"]}");
    EXPECT_EQ(-1, service.OnMessage(nullptr, 109103, CKtvVariant(7LL)));
    ASSERT_TRUE(service.StartService());
    EXPECT_EQ(-1, service.OnMessage(nullptr, 109103, CKtvVariant(7LL)));
    EXPECT_EQ(1, service.IsBuyInAllowed(7));
    EXPECT_EQ(Ids{109051}, service.Ids(1));
}

} // namespace
} // namespace ktvpokerlib
