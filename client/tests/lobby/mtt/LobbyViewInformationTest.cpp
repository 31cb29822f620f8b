// What the tournament lobby view shows of a record: feature icons, estimate, game type and links; the status
// lines, the buy-in breakdown in the player's currency, bounty shares, the pay jump, the next blinds and the end.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "client/tests/lobby/mtt/support/CLobbyViewSuite.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvclienttest {
namespace {

// Opens the lobby view on one prepared record after another and compares what single objects show.
// Tags, static texts and links are read straight after Open, whereas the values that depend on the
// clock, the balance or the running tournament are read after a Refresh as well. TextOf gives an
// object's text, "+" for a visible object without one and "-" for a hidden one, so one comparison
// covers both content and visibility. Cases take rising tournament ids, so a record starts without
// fields of the one before.
class LobbyViewInformationTest : public CLobbyViewSuite {
protected:
    // Shown and refreshed once, as the first update does.
    void OpenAndRefresh(uint64_t nId, const std::string& strMore)
    {
        Open(nId, strMore);
        Refresh();
    }
    // Expected times come from the library's own formatter, so the tests check which moment is
    // shown and not how a time is written.
    static std::string Clock(int64_t llTimestamp)
    {
        return ktvpokerlib::CDateTimeUtil::FormatTimestamp(llTimestamp, "%H:%M", true, false, false).c_str();
    }
    // As with Clock, the expected text comes from the shared helper, which writes into its last
    // argument.
    static std::string Duration(int nSeconds)
    {
        TKtvString<char> str;
        ktvpokerlib::CKtvPokerLibHelpersCollection::FormatTournamentTimeDuration(nSeconds, "h", "m", str);
        return str.c_str();
    }
};

TEST_F(LobbyViewInformationTest, FeatureIconsFollowTheTagsInTheSpeedOrder)
{
    struct SCase {
        const char* pszTags;
        const char* pszFirst;
        const char* pszSecond;
    };
    // Only one speed is shown: flip wins over hyper, and turbo over slow although slow comes first
    // in the tags. The qualifier takes the first place and pushes the speed to the second. A place
    // without a feature is hidden.
    const std::vector<SCase> cases = {
        {R"(["satellite", "turbo"])", "texQualifier", "texTurbo"},
        {R"(["flip", "hyper"])", "texFlip", "-"},
        {R"(["slow", "turbo"])", "texTurbo", "-"},
        {R"(["phase"])", "texPhased", "-"},
        {R"(["satellite"])", "texQualifier", "-"},
        {R"([])", "-", "-"},
    };
    uint64_t nId = 1000;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszTags);
        Open(++nId, std::string(R"("tournamentTags": )") + c.pszTags);
        EXPECT_EQ(TextureOf(View::OBJ_FEATURE1), c.pszFirst);
        EXPECT_EQ(TextureOf(View::OBJ_FEATURE2), c.pszSecond);
    }
}

TEST_F(LobbyViewInformationTest, StaticTextsEstimateAndIcons)
{
    struct SCase {
        const char* pszRecord;
        View::eObject eObject;
        std::string strShown;
    };
    // An estimate of 14400 seconds is shown as a range, 4-5h, 7200 as plain 2h and 5400 as a
    // duration, while 0 or none hides the container. The game name is compared with its capital
    // letter, so "omaha" reads Hold'em and shows no omaha mark. The ids in the expected texts come
    // from the position: the sixth case is 1106, the seventh 1107, so a case inserted before them
    // shifts both.
    const std::vector<SCase> cases = {
        {R"("durationEstimateSeconds": 14400)", View::OBJ_ESTIMATE_TEXT, "4-5h"},
        {R"("durationEstimateSeconds": 7200)", View::OBJ_ESTIMATE_TEXT, "2h"},
        {R"("durationEstimateSeconds": 5400)", View::OBJ_ESTIMATE_TEXT, Duration(5400)},
        {R"("durationEstimateSeconds": 0)", View::OBJ_ESTIMATE_CONTAINER, "-"},
        {R"("game": "Texas")", View::OBJ_ESTIMATE_CONTAINER, "-"},
        {R"("game": "Omaha", "type": "PL")", View::OBJ_GAME_TYPE, "Omaha PL (ID 1106)"},
        {R"("game": "omaha", "type": "NL")", View::OBJ_GAME_TYPE, "Hold'em NL (ID 1107)"},
        {R"("game": "omaha")", View::OBJ_OMAHA, "-"},
        {R"("rebuyRules": {"rebuys": {"levels": 3}, "addon": {"levels": 4}})", View::OBJ_REBUY_ADDON_TEXT, "R/A"},
        {R"("rebuyRules": {"addon": {"levels": 4}})", View::OBJ_REBUY_ADDON_TEXT, "A"},
        {R"("rebuyRules": {})", View::OBJ_REBUY_ADDON_CONTAINER, "-"},
        {R"("tournamentTags": ["bounty"], "mysteryProgressive": true)", View::OBJ_BOUNTY_JPPKO_ICON, "+"},
        {R"("tournamentTags": ["bounty"], "mysteryProgressive": true)", View::OBJ_BOUNTY_ICON, "-"},
        {R"("tournamentTags": ["bounty"])", View::OBJ_BOUNTY_ICON, "+"},
        {R"("description": "Sunday special")", View::OBJ_DESCRIPTION, "Sunday special"},
    };
    uint64_t nId = 1100;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszRecord);
        Open(++nId, c.pszRecord);
        EXPECT_EQ(TextOf(c.eObject), c.strShown);
    }
}

TEST_F(LobbyViewInformationTest, OnlyHttpsLinksUnderThisPartnerCount)
{
    // Links are stored per partner, so the records are built with the key the view will look up.
    const std::string strPartner = Partner();
    struct SCase {
        std::string strLinks;
        bool bTwitch;
        bool bReadMore;
    };
    // A link counts when it stands under this partner's key and starts with https, in upper or
    // lower case. An empty text, another partner's key, a file path and an application scheme all
    // leave the icon hidden, and so do a number or text that is not JSON.
    const std::vector<SCase> cases = {
        {R"({"twitch": {")" + strPartner + R"(": "https://stream.example/x"}})", true, false},
        {R"({"twitch": {")" + strPartner + R"(": ""}})", false, false},
        {R"({"twitch": "{\"someoneElse\": \"https://stream.example/x\"}"})", false, false},
        {R"({"twitch": {")" + strPartner + R"(": "file:///etc/passwd"}})", false, false},
        {R"({"readMore": {")" + strPartner + R"(": "ketrapoker://cashier"}})", false, false},
        {R"({"readMore": {")" + strPartner + R"(": "HTTPS://rules.example/t"}})", false, true},
        {R"({"twitch": 5, "readMore": "not json"})", false, false},
    };
    uint64_t nId = 1200;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.strLinks);
        Open(++nId, R"("extraLinks": )" + c.strLinks);
        EXPECT_EQ(TextOf(View::OBJ_TWITCH), c.bTwitch ? "+" : "-");
        EXPECT_EQ(TextOf(View::OBJ_READ_MORE), c.bReadMore ? "+" : "-");
    }
}

TEST_F(LobbyViewInformationTest, PartnerLinksComeFromMapsOrJsonText)
{
    struct SCase {
        const char* pszEntry;
        const char* pszUrl;
    };
    const std::vector<SCase> cases = {
        {R"({"p1": "https://a.example/s"})", "https://a.example/s"},
        {R"("{\"p1\": \"https://a.example/s\"}")", "https://a.example/s"},
        {R"("{\"p2\": \"https://a.example/s\"}")", ""},
        {R"("{\"p1\": \"http://a.example/s\"}")", ""},
        {R"({"p1": "javascript:void"})", ""},
        {R"({"p1": 12})", ""},
        {R"("{not json")", ""},
        {R"([1, 2])", ""},
        {R"("https://")", ""},
    };
    for (const SCase& c : cases) {
        // The entry is wrapped in an object under "e" and looked up again, so a text, a list and a
        // map can all go through the same parser.
        const CKtvVariant entry = ktvpokertest::Json((std::string(R"({"e": )") + c.pszEntry + "}").c_str());
        EXPECT_EQ(std::string(View::ReadPartnerLink(ktvpokerlib::dbread::Find(entry, "e"), "p1").c_str()), c.pszUrl)
            << c.pszEntry;
    }
}

TEST_F(LobbyViewInformationTest, DetachedModeHidesTheVisitedListAndTheNewWindowButton)
{
    for (bool bDetached : {false, true}) {
        // Hidden first, so that the next Open shows the view again with the mode just set.
        m_spView->Show(false);
        m_spView->SetUseInDetachedMode(bDetached);
        Open(bDetached ? 1302 : 1301);
        EXPECT_EQ(TextOf(View::OBJ_CONTAINER_VISITED), bDetached ? "-" : "+");
        // No detached lobbies service answers here, so the button stays hidden either way.
        EXPECT_EQ(TextOf(View::OBJ_BUTTON_NEW_WINDOW), "-");
    }
}

TEST_F(LobbyViewInformationTest, StatusLinesBeforeAndAfterTheStart)
{
    struct SCase {
        const char* pszWhat;
        std::string strRecord;
        std::string strLabel;
        std::string strValue;
    };
    const std::string strFuture = std::to_string(NOON + 3 * 3600);
    // An opening 30 minutes away is shown as time left, one 2 hours away as a time of day. Once
    // registration is open, its end is shown if there is one, and otherwise both texts stay empty.
    // After the start entryAllowed decides first: with it false the line reads closed, although
    // the registration's end is still 10 minutes ahead.
    const std::vector<SCase> cases = {
        {"registration opens in 30 minutes", R"("time": )" + strFuture + R"(, "registrationOpens": )" +
                                                std::to_string(NOON + 1800), "Reg opens in", Duration(1800)},
        {"registration opens in 2 hours", R"("time": )" + strFuture + R"(, "registrationOpens": )" +
                                             std::to_string(NOON + 7200), "Reg opens", Clock(NOON + 7200)},
        {"open and late registration ahead", R"("time": )" + strFuture + R"(, "registrationCloses": )" +
                                                 std::to_string(NOON + 4 * 3600), "Late reg ends",
         Clock(NOON + 4 * 3600)},
        {"open without a registration end", R"("time": )" + strFuture, "", ""},
        {"started, entry no longer allowed", R"("time": )" + std::to_string(NOON - 60) + R"(, "entryAllowed": false,
            "registrationCloses": )" + std::to_string(NOON + 600), "Reg closed", ""},
        {"started, late registration ahead", R"("time": )" + std::to_string(NOON - 60) + R"(,
            "registrationCloses": )" + std::to_string(NOON + 600), "Late reg ends", Clock(NOON + 600)},
    };
    uint64_t nId = 1400;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        OpenAndRefresh(++nId, c.strRecord);
        EXPECT_EQ(TextOf(View::OBJ_TIME_LABEL), c.strLabel);
        EXPECT_EQ(TextOf(View::OBJ_TIME_VALUE), c.strValue);
        // The start label is the same before and after the start; the lines above it are what
        // changes.
        EXPECT_EQ(TextOf(View::OBJ_RUNNING_LABEL), "Start");
    }
}

TEST_F(LobbyViewInformationTest, DatesFollowTheUsersOffsetAndTextsTheLoadedLanguage)
{
    OpenAndRefresh(1451, R"("time": )" + std::to_string(NOON));
    EXPECT_EQ(TextOf(View::OBJ_RUNNING_VALUE), "1 Jan, 12:00");
    CKtvVariant settings(CKtvVariant::VariantMap{});
    // The offset is in minutes: 120 moves 12:00 to 14:00. The message alone has to redraw the
    // date, as no Refresh follows.
    settings.AddToMap("timeZoneOffset", 120);
    m_spView->OnMessage(nullptr, View::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, settings);
    EXPECT_EQ(TextOf(View::OBJ_RUNNING_VALUE), "1 Jan, 14:00");
    // Replaces the start label, the game name and the name of the first month, one text for each
    // of the three objects read below.
    ASSERT_TRUE(Localizer()->LoadBuffer(R"({"scheduleNew": {"startTime": "Beginn"}, "common": {"gameType": {
        "texas": "Texas"}, "text": {"monthAbbrev": {"month1": "Jän"}}}})", "de_AT", true));
    m_spView->OnMessage(nullptr, View::ZRM_LANGUAGE_CHANGED, CKtvVariant());
    EXPECT_EQ(TextOf(View::OBJ_RUNNING_LABEL), "Beginn");
    // The month comes from the new language while the hour still has the offset of 120 minutes, so
    // a language change must not reset the user's settings.
    EXPECT_EQ(TextOf(View::OBJ_RUNNING_VALUE), "1 Jän, 14:00");
    // The record has no type, so the name is followed directly by the id.
    EXPECT_EQ(TextOf(View::OBJ_GAME_TYPE), "Texas (ID 1451)");
}

TEST_F(LobbyViewInformationTest, TheBuyInBreakdownUsesTheNativeCurrencyOnlyWithASoundRate)
{
    struct SCase {
        const char* pszJurisdiction;
        std::string strBalance;
        std::string strRecord;
        std::string strShown;
    };
    // The buy-in includes the rake and the bounty. 1000 with a rake of 100 splits into 900 and
    // 100, and divided by the rate 0.1 into 9000 and 1000. With a bounty of 400 it is 500, 400 and
    // 100, and at 0.5 it becomes 1000, 800 and 200. A rate that is 0, negative or far too small
    // hides the breakdown, while a currency that does not belong to the jurisdiction falls back to
    // euro. Without a rake there is nothing to split.
    const std::vector<SCase> cases = {
        {"SE", R"("currency": "SEK", "currencyrate": 0.1)", R"("buyIn": 1000, "rake": 100)",
         "(" + Native(9000) + " + " + Native(1000) + ")"},
        {"DK", R"("currency": "DKK", "currencyrate": 0.5)", R"("buyIn": 1000, "rake": 100, "tournamentTags": ["bounty"],
            "bounty": {"value": 400})", "(" + Native(1000) + " + " + Native(800) + " + " + Native(200) + ")"},
        {"SE", R"("currency": "SEK", "currencyrate": 0)", R"("buyIn": 1000, "rake": 100)", "-"},
        {"SE", R"("currency": "SEK", "currencyrate": -2)", R"("buyIn": 1000, "rake": 100)", "-"},
        {"SE", R"("currency": "SEK", "currencyrate": 1e-300)", R"("buyIn": 1000, "rake": 100)", "-"},
        {"DK", R"("currency": "SEK", "currencyrate": 0.1)", R"("buyIn": 1000, "rake": 100)",
         "(" + Euro(900, 1) + " + " + Euro(100, 1) + ")"},
        {"MT", R"("currency": "EUR", "currencyrate": 1)", R"("buyIn": 1000)", "-"},
        {"MT", R"("currency": "EUR", "currencyrate": 1)", R"("buyIn": 0, "rake": 0)", "-"},
    };
    uint64_t nId = 1500;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.strBalance + " " + c.strRecord);
        // The jurisdiction and the balance are set before opening, since together they decide the
        // currency the view converts to.
        Jurisdiction(c.pszJurisdiction);
        Balance(c.strBalance);
        OpenAndRefresh(++nId, c.strRecord);
        EXPECT_EQ(TextOf(View::OBJ_BUY_IN_RAKE), c.strShown);
    }
    // Relies on the view still showing the last case, whose buy-in is 0, so that case has to stay
    // at the end of the list.
    EXPECT_EQ(TextOf(View::OBJ_BUY_IN), "Freeroll");
}

TEST_F(LobbyViewInformationTest, NativeAmountsAreConvertedOnlyWhenTheyFit)
{
    struct SCase {
        int64_t llAmount;
        double dRate;
        bool bOk;
        int64_t llOut;
    };
    const double dNan = std::numeric_limits<double>::quiet_NaN();
    const double dInf = std::numeric_limits<double>::infinity();
    // The amount is divided by the rate and cut toward zero: 7 / 2 gives 3 and -7 / 2 gives -3.
    // The rate has to be finite and above zero. INT64_MAX / 0.5 is twice what the type holds and
    // 1000 / 1e-300 is far beyond it, so both are refused before a conversion to an integer could
    // overflow.
    const std::vector<SCase> cases = {
        {1000, 0.1, true, 10000}, {999, 0.5, true, 1998}, {7, 2.0, true, 3}, {-7, 2.0, true, -3},
        {1000, 0.0, false, 0},    {1000, dNan, false, 0}, {1000, dInf, false, 0}, {1000, -1.0, false, 0},
        {INT64_MAX, 0.5, false, 0}, {1000, 1e-300, false, 0},
    };
    for (const SCase& c : cases) {
        int64_t llOut = 0;
        EXPECT_EQ(View::ConvertToNative(c.llAmount, c.dRate, llOut), c.bOk) << c.llAmount << " / " << c.dRate;
        // The output is compared only after a success; callers cannot count on a particular value
        // after a refusal.
        if (c.bOk) {
            EXPECT_EQ(llOut, c.llOut) << c.llAmount << " / " << c.dRate;
        }
    }
}

TEST_F(LobbyViewInformationTest, TheRunningPanel)
{
    // Each prize covers a range of places, from first to last, so a place is matched to the range
    // it falls in.
    const std::string strPrizes = R"("prizes": [{"first": 1, "last": 1, "prize": {"description": "P1"}},
        {"first": 2, "last": 10, "prize": {"description": "P2-10"}},
        {"first": 11, "last": 15, "prize": {"description": "P11-15"}}])";
    struct SCase {
        const char* pszWhat;
        std::string strRecord;
        View::eObject eObject;
        std::string strShown;
    };
    // With 100 players left and 15 places paid, 100 - 15 = 85 still have to go before the lowest
    // prize, P11-15. With 10 left the place falls into 2 to 10 and no number follows. A
    // progressive part of 0.5 is shown as 50%, but 1 adds no share. No maximum of players gives
    // the infinity sign. The stack of 12345 is rounded up to 12400, whereas the largest 64-bit
    // value must stay as it is, because rounding it up would overflow. The sum of prize pool and
    // bounties stops at INT64_MAX for the same reason.
    const std::vector<SCase> cases = {
        {"pay jump before the money", R"("tournamentStatus": "RUNNING", "placesPaid": 15, "playersleft": 100, )" +
                                          strPrizes, View::OBJ_PAY_JUMP, "P11-15 (85)"},
        {"pay jump in the money", R"("tournamentStatus": "RUNNING", "placesPaid": 15, "playersleft": 10, )" + strPrizes,
         View::OBJ_PAY_JUMP, "P2-10"},
        {"first prize", strPrizes, View::OBJ_FIRST_PRIZE, "P1"},
        {"bounty share", R"("tournamentTags": ["bounty"], "bounty": {"value": 500, "progressive": 0.5})",
         View::OBJ_BOUNTY_VALUE, Euro(500, 1) + " (50%)"},
        {"no bounty share", R"("tournamentTags": ["bounty"], "bounty": {"value": 500, "progressive": 1})",
         View::OBJ_BOUNTY_VALUE, Euro(500, 1)},
        {"no bounty", R"("seats": 9)", View::OBJ_BOUNTY_VALUE, "n/a"},
        {"seats", R"("seats": 9)", View::OBJ_SEATS, "9"},
        {"players", R"("minimumPlayers": 2)", View::OBJ_PLAYERS_MIN_MAX, "2/\xE2\x88\x9E"},
        {"rank", R"("playersleft": 40, "count": 120)", View::OBJ_RANK, "40 (120)"},
        {"stacks near the top", R"("maxstack": 9223372036854775807)", View::OBJ_STACK_MAX,
         Credits(9223372036854775807LL, 1)},
        {"stacks rounded", R"("maxstack": 12345)", View::OBJ_STACK_MAX, Credits(12400, 1)},
        {"prize pool sums saturate", R"("tournamentTags": ["bounty"], "prizePool": 9223372036854775000,
            "totalBountyPrizes": 9223372036854775000)", View::OBJ_PRIZE_VALUE, Euro(INT64_MAX, 1)},
        {"next blinds from the levels", R"("levels": [{"sb": 100, "bb": 200, "profile": {"ante": 25}}])",
         View::OBJ_NEXT_BLINDS, Credits(100, 4) + "/" + Credits(200, 4) + "(" + Credits(25, 4) + ")"},
        {"no levels left", R"("levels": [])", View::OBJ_NEXT_BLINDS, "-"},
        {"next blinds after the end", R"("tournamentStatus": "ENDED", "levels": [{"sb": 1}])", View::OBJ_NEXT_BLINDS,
         "-"},
        {"after the end the chips column reads payout", R"("tournamentStatus": "ENDED")", View::OBJ_HEADER_PROJECTION,
         "-"},
    };
    uint64_t nId = 1600;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // The whole panel is refreshed, though one object is compared per case, so a record may
        // leave out the fields that object does not use.
        OpenAndRefresh(++nId, c.strRecord);
        EXPECT_EQ(TextOf(c.eObject), c.strShown);
    }
}

TEST_F(LobbyViewInformationTest, TheNextBlindsCountdownAndItsTimer)
{
    // The next level is five minutes after NOON and brings its own blinds, so no list of levels is
    // needed here.
    OpenAndRefresh(1701, R"("tournamentStatus": "RUNNING", "nextLevel": {"time": )" + std::to_string(NOON + 300) +
                             R"(, "sb": 50, "bb": 100, "ante": 10})");
    libzarn::IDisplayObject* pNext = Obj(View::OBJ_NEXT_BLINDS);
    ASSERT_TRUE(pNext);
    // The countdown is driven by a timer on the text object itself, started once there is a time
    // to count down to.
    EXPECT_EQ(pNext->GetTimerSetValue(), View::NEXT_BLINDS_TICK_MS);
    // The time left stands on a line of its own above the blinds, and the ante follows after a
    // space, unlike the text made from the levels, which has no time and no space.
    const std::string strExpected =
        std::string(ktvpokerlib::CDateTimeUtil::FormatTimeLeftTo(NOON + 300, false).c_str()) + "\n" +
        Credits(50, 4) + "/" + Credits(100, 4) + " (" + Credits(10, 4) + ")";
    EXPECT_EQ(TextOf(View::OBJ_NEXT_BLINDS), strExpected);
    // Once the tournament has ended the tick stops its own timer.
    PushTour(1701, R"("tournamentStatus": "ENDED")");
    Refresh();
    // The tick is handed over directly instead of waiting for the interval. The timer is compared
    // after it, because stopping is the job of the tick that finds the tournament ended.
    EXPECT_EQ(m_spView->OnMessage(pNext, View::ZRM_TIMER, CKtvVariant()), 0);
    EXPECT_EQ(pNext->GetTimerSetValue(), 0);
    EXPECT_EQ(TextOf(View::OBJ_NEXT_BLINDS), "-");
    // The heading is read through its text interface, which is checked for null first. The same
    // column that shows chips during play is headed Payout after the end.
    libzarn::ITextField* pChips = ktvpokerlib::viewlookups::AsText(Obj(View::OBJ_HEADER_CHIPS_TEXT));
    ASSERT_TRUE(pChips);
    EXPECT_EQ(std::string(pChips->GetText().c_str()), "Payout");
}

} // namespace
} // namespace ktvclienttest
