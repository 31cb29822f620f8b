// The schedule's rows filled from tournaments of the real table into rows of a small layout: the start column's
// cases at the countdown threshold with the late-registration countdown, the normal row's badges, amounts and
// icons, and the expanded row's terms and buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "client/tests/lobby/gamesSelector/pages/mttGames/schedule/support/CScheduleSuite.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEvent.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

using ktvpokerlib::CDateTimeUtil;
using ktvpokerlib::CKtvPokerLibHelpersCollection;
using Str = TKtvString<char>;

namespace {

// Pushes one tournament record at a time into the real table, lets a provider turn it into rows,
// and compares the rows' children with expected texts, colours, icons and button states. The
// fixture's Row resets the table, pushes the record, builds the provider and returns its data row;
// ExpandedRow goes on from there to the expanded one. The tests are mostly tables of JSON record
// fragments with their expected results, looped over with a fresh table and provider per case.
// Times are minutes relative to NOON, and expected amounts and durations come from the library's
// own formatters, so the tests check which value reaches a cell and not how it is spelled.
constexpr uint64_t TRID = 8001;

// Shared helpers for building a row and reading its children. GoogleTest creates a new fixture
// object for each test, so the provider and the registration flag never carry over from one test
// to another, only between the cases within one.
class MttScheduleRowsTest : public ktvclienttest::CScheduleSuite {
protected:
    // The first data row of a provider showing only the one tournament.
    std::shared_ptr<libzarn::IDisplayObject> Row(const std::string& strMore, const std::string& strConfig = "")
    {
        // The reset leaves the new record as the only tournament, so position 0 is known to be its
        // data row even when a test calls this in a loop.
        m_db.Tables().m_tournaments.Reset();
        m_db.Push(TRID, "Sunday Major", strMore);
        // Registration has to be in the table before the data pass below, because the rows are
        // filled from what that pass collects.
        if (m_nRegister)
            m_db.Register(TRID);
        m_spProvider = Make(strConfig);
        // EXPECT is used because GoogleTest's ASSERT macros return without a value and do not
        // compile in a function that returns one. A failure here is recorded and the code runs on,
        // which is why many callers assert the returned row themselves.
        EXPECT_TRUE(m_spProvider->RunDataUpdatePass());
        // One tournament takes two positions even before it is expanded: 0 is the data row, and 1
        // is where ExpandedRow later finds the expanded view.
        EXPECT_EQ(m_spProvider->GetCount(), 2);
        return m_spProvider->GetDisplayObject(0, nullptr);
    }
    std::shared_ptr<libzarn::IDisplayObject> ExpandedRow(const std::string& strMore)
    {
        // Called for its side effect: it replaces m_spProvider, which the next lines expand. The
        // returned data row is not needed.
        Row(strMore);
        EXPECT_TRUE(m_spProvider->ExpandTournamentByItemPos(0));
        EXPECT_EQ(m_spProvider->GetItemViewType(1), Provider::VIEW_TYPE_EXPANDED);
        return m_spProvider->GetDisplayObject(1, nullptr);
    }
    // Finds a child by its path key. The key's place in the provider's key array is also the child
    // index in the row, so the small layout has to keep its children in the order of those arrays.
    // The result is a raw pointer that does not keep the child alive, so callers hold on to the
    // row while they use it.
    static libzarn::IDisplayObject* Child(const std::shared_ptr<libzarn::IDisplayObject>& spRow, const char* pszKey,
                                          bool bExpanded = false)
    {
        // Both key arrays are copied into vectors so that the two branches of the conditional have
        // the same type. Binding the temporary to a const reference keeps it alive until the
        // function ends.
        const auto& keys = bExpanded ? std::vector<const char*>(Provider::EXPANDED_ROW_PATH_KEYS.begin(),
                                                                Provider::EXPANDED_ROW_PATH_KEYS.end())
                                     : std::vector<const char*>(Provider::NORMAL_ROW_PATH_KEYS.begin(),
                                                                Provider::NORMAL_ROW_PATH_KEYS.end());
        // One side is turned into a std::string so that the characters are compared; comparing two
        // char pointers would only compare addresses.
        const auto it = std::find_if(keys.begin(), keys.end(), [&](const char* p) { return std::string(p) == pszKey; });
        EXPECT_NE(it, keys.end()) << pszKey;
        return spRow ? spRow->GetChildAt(static_cast<int>(it - keys.begin())).get() : nullptr;
    }
    // Returns a marker instead of an empty string when the object is null or is not a text field.
    // A case that expects an empty text, such as the one without a prize pool, therefore cannot
    // pass just because the child is missing.
    static std::string Text(libzarn::IDisplayObject* pObject)
    {
        auto* pText = pObject ? static_cast<libzarn::ITextField*>(
                                    pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                              : nullptr;
        return pText ? std::string(pText->GetText().c_str()) : "<no text>";
    }
    // Returns an empty name for an object that is not an image. Unlike Text it needs a non-null
    // object.
    static std::string Texture(libzarn::IDisplayObject* pObject)
    {
        auto* pImage = static_cast<libzarn::IImage*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
        std::string strName;
        if (pImage)
            pImage->GetTextureName(strName);
        return strName;
    }
    // Formats seconds with the fixed unit letters h and m, matching the units expected in the
    // cells.
    static std::string Duration(int nSeconds)
    {
        Str strOut;
        CKtvPokerLibHelpersCollection::FormatTournamentTimeDuration(nSeconds, "h", "m", strOut);
        return strOut.c_str();
    }
    // The kind is the raw number of the amount format enum. The cases pass 0 and 1 here and 1 and
    // 4 to Credits, so renumbering that enum changes what the tests expect.
    std::string Euro(int64_t llAmount, int nKind)
    {
        return m_spFormatter->FormatEuro(llAmount, static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(nKind)).c_str();
    }
    std::string Credits(int64_t llAmount, int nKind)
    {
        return m_spFormatter->FormatCredits(llAmount, static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(nKind)).c_str();
    }
    // The partner id is the key under which a tournament's extra links are looked up. It is empty
    // when there is no app object, and the link cases then use an empty key.
    static std::string Partner()
    {
        ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp();
        return pApp ? std::string(pApp->GetAppPartnerId().c_str()) : std::string();
    }

    // Kept as a member so that the provider outlives Row: ExpandedRow and the button test go on to
    // expand it and ask for its second position.
    std::shared_ptr<Provider> m_spProvider;
    // Read by Row on each call, so a test must set it before asking for a row.
    bool m_nRegister = false;
};

// Covers the choice of label, colour and time text. Before the start, the nearer of start and
// registration end is named: with the start in 30 minutes and registration closing in 20, the cell
// shows 1200 seconds to the closing; with closing in 60, it shows 1800 seconds to the start, still
// in the colour for open registration.
TEST_F(MttScheduleRowsTest, TheStartColumnNamesTheStartTheRegistrationEndOrTheRunningTimeAtTheThreshold)
{
    // The fragment starts with a comma because it is appended to an existing JSON configuration.
    // The threshold is 300 seconds: late registration with 240 seconds left gets the countdown,
    // with 360 seconds left it gets a plain duration.
    const std::string strLateReg = R"(, "animateLateRegTimeTillEnd": 300)";
    // For an ended tournament the time is end minus start: from -120 to -20 minutes gives 100
    // minutes, 6000 seconds. The case with the smallest and largest 64-bit times has a difference
    // that fits neither 64 bits nor an int, so INT_MAX is expected. Registration that is over, or
    // entry that is not allowed, turns a running tournament's cell into the time since its start.
    const struct {
        const char* pszName;
        std::string strRecord;
        uint32_t uColor;
        const char* pszLabel;
        std::string strText;
        bool bCountdown;
    } cases[] = {
        {"90 minutes before", R"("time": )" + At(90), COLOR_DEFAULT, "Starts",
         CKtvPokerLibHelpersCollection::FormatTimestampWithMonthAbbrev(NOON + 5400, nullptr, 0, 0, nullptr).c_str(),
         false},
        {"59 minutes before, no registration end", R"("time": )" + At(59), COLOR_CLOSED, "Starts in", Duration(3540),
         false},
        {"registration closing 10 minutes before the start", R"("time": )" + At(30) + R"(, "registrationCloses": )" +
                                                                  At(20),
         COLOR_AVAILABLE, "Reg closes in", Duration(1200), false},
        {"that registration closed", R"("time": )" + At(5) + R"(, "registrationCloses": )" + At(-5), COLOR_CLOSED,
         "Starts in", Duration(300), false},
        {"registration open past the start", R"("time": )" + At(30) + R"(, "registrationCloses": )" + At(60),
         COLOR_AVAILABLE, "Starts in", Duration(1800), false},
        {"late registration ending in 4 minutes", R"("time": )" + At(-30) +
                                                      R"(, "running": true, "registrationCloses": )" + At(4),
         COLOR_LATE_REG, "Late reg ends", CDateTimeUtil::FormatTimeLeft(240, false, true).c_str(), true},
        {"late registration ending in 6 minutes", R"("time": )" + At(-30) +
                                                      R"(, "running": true, "registrationCloses": )" + At(6),
         COLOR_LATE_REG, "Late reg ends", Duration(360), false},
        {"ended", R"("time": )" + At(-120) + R"(, "tournamentStatus": "ENDED", "tournamentEnded": )" + At(-20),
         COLOR_CLOSED, "Ran for", Duration(6000), false},
        {"ended, from the far past to the far future: the duration saturates",
         R"("time": -9223372036854775808, "tournamentStatus": "ENDED", "tournamentEnded": 9223372036854775807)",
         COLOR_CLOSED, "Ran for", Duration(INT_MAX), false},
        {"running, registration over", R"("time": )" + At(-30) + R"(, "running": true, "registrationCloses": )" +
                                           At(-1),
         COLOR_CLOSED, "Running for", Duration(1800), false},
        {"running, entry not allowed", R"("time": )" + At(-30) + R"(, "running": true, "entryAllowed": false,
            "registrationCloses": )" + At(4),
         COLOR_CLOSED, "Running for", Duration(1800), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        auto spRow = Row(c.strRecord, strLateReg);
        // Fatal on purpose: the lines below dereference children, and Child returns null for a
        // null row.
        ASSERT_TRUE(spRow);
        EXPECT_EQ(Child(spRow, "firstColumnBack")->GetColor().m_uARGB, c.uColor);
        EXPECT_EQ(Text(Child(spRow, "firstColumnText")), c.pszLabel);
        libzarn::IDisplayObject* pTime = Child(spRow, "firstColumnTimeText");
        EXPECT_EQ(Text(pTime), c.strText);
        // Cells without a countdown must have no timer at all, otherwise their text would be
        // rewritten later.
        EXPECT_EQ(pTime->GetTimerSetValue(), c.bCountdown ? Provider::LATE_REG_TIMER_MS : 0);
        // The tag goes with the timer: it is set for a countdown cell and stays empty for the
        // others.
        EXPECT_EQ(pTime->GetTag().GetType() != CKtvVariant::Type::NONE, c.bCountdown);
    }
}

// Drives the countdown by hand, with a fixed clock and a timer event dispatched directly, so no
// real time passes. Registration closes 240 seconds after NOON, which is under the 300 second
// threshold, so the row starts out counting.
TEST_F(MttScheduleRowsTest, TheLateRegistrationCountdownRewritesItsCellKeepingTheRightEdgeAndStopsAtTheEnd)
{
    auto spRow = Row(R"("time": )" + At(-30) + R"(, "running": true, "registrationCloses": )" + At(4),
                     R"(, "animateLateRegTimeTillEnd": 300)");
    libzarn::IDisplayObject* pTime = Child(spRow, "firstColumnTimeText");
    // Gives the cell a known box whose right edge is 200, the value checked after the ticks. The
    // rewritten text may change its width, but only the left edge may move.
    pTime->Layout(100, 0, 200, 20);
    libzarn::CEvent tick(libzarn::CEvent::EVENT_TIMER, false, nullptr);
    // The steps build on each other and must stay in this order. The first leaves 240 - 10 = 230
    // seconds in the cell. The second runs at 20 seconds on a hidden page and expects 230 again,
    // where a rewrite would show 220. The third is 360 seconds past the end and expects 0.
    const struct {
        const char* pszName;
        int64_t llNow;
        bool bShown;
        std::string strText;
        bool bRunning;
    } steps[] = {
        {"ten seconds later", NOON + 10, true, CDateTimeUtil::FormatTimeLeft(230, false, true).c_str(), true},
        {"hidden page: the timer stops, the text stays", NOON + 20, false,
         CDateTimeUtil::FormatTimeLeft(230, false, true).c_str(), false},
        {"past the end: 0, never a wrapped difference", NOON + 600, true,
         CDateTimeUtil::FormatTimeLeft(0, false, true).c_str(), false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.pszName);
        CDateTimeUtil::SetFixedTime(step.llNow);
        m_owner.m_bShown = step.bShown;
        // Armed again before each tick because the hidden step is expected to stop the timer.
        // Without this, the last step would find it already stopped and would not show that
        // reaching the end stops it.
        pTime->SetTimer(Provider::LATE_REG_TIMER_MS, true);
        pTime->DispatchEvent(&tick);
        EXPECT_EQ(Text(pTime), step.strText);
        EXPECT_EQ(pTime->GetTimerSetValue() != 0, step.bRunning);
        libzarn::TRect<int> bounds;
        pTime->GetBounds(pTime->GetParent(), bounds);
        // The hidden step does not rewrite the cell, so the edge is checked only after a tick that
        // does.
        if (step.bShown) {
            EXPECT_EQ(bounds.right, 200);
        }
    }
}

// Each case lists only the children it is about, and keys left out are not checked. The name and
// the background are checked for all of them.
TEST_F(MttScheduleRowsTest, TheNormalRowShowsTheRecordsBadgesAmountsAndIcons)
{
    const std::string strPartner = Partner();
    // Players read as left/total, such as 10/20, when running or on a break, and otherwise as the
    // total alone. Bounty prizes count only with the bounty tag: 1000 and 500 show 1500 with it
    // and 1000 without. The sum stops at INT64_MAX: that value less one, plus 100, must not wrap
    // to a negative amount. A link may be a map or JSON text holding a map; if neither link yields
    // an address, the whole icon container is hidden.
    const struct {
        const char* pszName;
        std::string strRecord;
        std::vector<std::pair<const char*, std::string>> texts;
        std::vector<const char*> visible;
        std::vector<const char*> hidden;
    } cases[] = {
        {"a freeroll", R"("buyIn": 0, "count": 20)", {{"textBuyIn", "Freeroll"}, {"textPlayers", "20"}},
         {"textBuyIn", "iconSeats6"}, {"iconRegisteredIndicator", "iconSeats9", "containerRebuy", "iconBounty"}},
        {"a buy-in, running", R"("buyIn": 250, "running": true, "playersleft": 10, "count": 20, "seats": 9)",
         {{"textBuyIn", Euro(250, 0)}, {"textPlayers", "10/20"}},
         {"iconSeats9"},
         {"iconSeats6"}},
        {"on a break", R"("running": false, "tournamentStatus": "ON_BREAK", "playersleft": 7, "count": 9)",
         {{"textPlayers", "7/9"}}, {}, {}},
        {"rebuys and an add-on", R"("rebuyRules": {"rebuys": {"chips": 1}, "addon": {"chips": 2}})",
         {{"textRebuyAddonIndicator", "R/A"}}, {"containerRebuy"}, {}},
        {"an add-on only", R"("rebuyRules": {"rebuys": {}, "addon": {"chips": 2}})",
         {{"textRebuyAddonIndicator", "A"}}, {"containerRebuy"}, {}},
        {"a bounty prize pool", R"("prizePool": 1000, "totalBountyPrizes": 500, "tournamentTags": ["bounty"])",
         {{"textPrizepool", Euro(1500, 1)}}, {"iconBounty"}, {}},
        {"a prize pool without bounty tag", R"("prizePool": 1000, "totalBountyPrizes": 500)",
         {{"textPrizepool", Euro(1000, 1)}}, {}, {"iconBounty"}},
        {"a prize pool near the top saturates", R"("prizePool": 9223372036854775806, "totalBountyPrizes": 100,
            "tournamentTags": ["bounty"])",
         {{"textPrizepool", Euro(INT64_MAX, 1)}}, {}, {}},
        {"no prize pool", R"("count": 3)", {{"textPrizepool", ""}, {"textEstimated", ""}}, {}, {}},
        {"a trophy and pinned tag", R"("tournamentTags": ["trophy"])", {}, {"iconTrophy"}, {"iconPinned"}},
        {"links as JSON text and map", R"("extraLinks": {"twitch": "{\")" + strPartner + R"(\": \"t\"}",
            "promo": {")" + strPartner + R"(": "p"}})",
         {}, {"containerTournamentIcons", "iconTwitch", "iconPromo"}, {}},
        {"a broken link text and an empty link", R"("extraLinks": {"twitch": "{broken", "promo": {")" + strPartner +
                                                     R"(": ""}})",
         {}, {}, {"containerTournamentIcons", "iconTickets"}},
        {"favourite template", R"("templateId": 42)", {}, {"containerFavoritesIcons", "iconFavoritesSelected"},
         {"iconFavoritesNormal"}},
        {"other template", R"("templateId": 43)", {}, {"containerFavoritesIcons", "iconFavoritesNormal"},
         {"iconFavoritesSelected"}},
        {"no template", R"("templateId": 0)", {}, {}, {"containerFavoritesIcons"}},
    };
    // Marks template 42 before any row is filled. Record 42 then expects the selected star, 43 the
    // normal one, and template id 0 hides the whole container.
    m_owner.ToggleFavorite("42");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        auto spRow = Row(c.strRecord);
        ASSERT_TRUE(spRow);
        for (const auto& [pszKey, strText] : c.texts)
            EXPECT_EQ(Text(Child(spRow, pszKey)), strText) << pszKey;
        for (const char* pszKey : c.visible)
            EXPECT_TRUE(Child(spRow, pszKey)->GetVisible()) << pszKey;
        for (const char* pszKey : c.hidden)
            EXPECT_FALSE(Child(spRow, pszKey)->GetVisible()) << pszKey;
        EXPECT_EQ(Text(Child(spRow, "textTournamentName")), "Sunday Major");
        // Position 0 takes the odd colour, so the striping counts rows from one.
        EXPECT_EQ(Child(spRow, "itemBackground")->GetColor().m_uARGB, COLOR_ODD) << "the first data row";
    }
}

TEST_F(MttScheduleRowsTest, TheKindIconsTheHighlightAndTheEstimatedEndFollowTheRecord)
{
    // The first icon slot takes one kind and the second a speed. Flip wins over satellite, which
    // is then dropped and not moved to the second slot. Hyper alone fills the first slot, and
    // turbo next to it is not shown.
    const struct {
        const char* pszTags;
        const char* pszFirst;
        const char* pszSecond; // "" hidden
    } cases[] = {
        {R"(["flip", "turbo"])", "texFlip", "texTurbo"},
        {R"(["hyper"])", "texHyper", ""},
        {R"(["satellite", "slow"])", "texQualifier", "texSlow"},
        {R"(["flip", "satellite"])", "texFlip", ""},
        {R"(["hyper", "turbo"])", "texHyper", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszTags);
        auto spRow = Row(std::string(R"("tournamentTags": )") + c.pszTags);
        EXPECT_EQ(Texture(Child(spRow, "iconTourTypeIndicator1")), c.pszFirst);
        EXPECT_TRUE(Child(spRow, "iconTourTypeIndicator1")->GetVisible());
        EXPECT_EQ(Child(spRow, "iconTourTypeIndicator2")->GetVisible(), *c.pszSecond != 0);
        // The texture of a hidden second icon is not checked, since only its visibility matters
        // then.
        if (*c.pszSecond) {
            EXPECT_EQ(Texture(Child(spRow, "iconTourTypeIndicator2")), c.pszSecond);
        }
    }
    // One record covers three independent fields. The highlight 1193046 is 0x123456, and the font
    // colour is expected with full alpha added, 0xFF123456. The estimated end is the start plus
    // the estimate: 1800 + 3600 seconds after NOON. The mystery flag swaps the bounty icon's
    // texture.
    auto spRow = Row(R"("highlight": 1193046, "time": )" + At(30) + R"(, "durationEstimateSeconds": 3600,
        "tournamentTags": ["bounty"], "mysteryProgressive": true)");
    auto* pName = static_cast<libzarn::ITextField*>(
        Child(spRow, "textTournamentName")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    EXPECT_EQ(pName->GetFontColor().m_uARGB, 0xFF123456u);
    EXPECT_EQ(Text(Child(spRow, "textEstimated")),
              CDateTimeUtil::FormatTimestamp(NOON + 1800 + 3600, "%H:%M", true, false, false).c_str());
    EXPECT_EQ(Texture(Child(spRow, "iconBounty")), "texJackpot");
}

TEST_F(MttScheduleRowsTest, ARegisteredTournamentHidesItsBuyInExceptInTheRegisteredList)
{
    // Stays set for both rows below, so the same registered tournament is shown first without and
    // then with the registered filter. The only difference between the two is the configuration.
    m_nRegister = true;
    auto spRow = Row(R"("buyIn": 300)");
    EXPECT_FALSE(Child(spRow, "textBuyIn")->GetVisible());
    EXPECT_TRUE(Child(spRow, "iconRegisteredIndicator")->GetVisible());
    // With the registered filter the two cells swap: the buy-in comes back and the registration
    // mark goes.
    spRow = Row(R"("buyIn": 300)", R"(, "staticFilter": {"__registered": true})");
    EXPECT_TRUE(Child(spRow, "textBuyIn")->GetVisible());
    EXPECT_EQ(Text(Child(spRow, "textBuyIn")), Euro(300, 0));
    EXPECT_FALSE(Child(spRow, "iconRegisteredIndicator")->GetVisible());
}

// Missing parts of the rules become dashes or n/a and not zeros: an add-on without rebuys reads "-
// /" and its chips. A missing rebuy limit shows the unlimited sign in place of "max 3", while a
// missing rebuy cost is still formatted, as 0.
TEST_F(MttScheduleRowsTest, TheExpandedRowSpellsOutTheTermsOfTheTournament)
{
    // The progressive value is the part kept as bounty, so 0.25 reads as 75% progressive. The
    // bounty prize pool is spelled out as a sum, 1000 + 400 = 1400. Level lengths become a range
    // over the base and its exceptions: 300 and 600 seconds give 5-10m, and the exception [9],
    // which carries no length, is ignored. Blinds show only once the tournament runs, with the
    // ante in brackets unless it is 0.
    const struct {
        const char* pszName;
        std::string strRecord;
        std::vector<std::pair<const char*, std::string>> texts;
        std::vector<const char*> hidden;
    } cases[] = {
        {"blinds without ante", R"("tournamentStatus": "RUNNING", "sb": 100, "bb": 200, "ante": 0)",
         {{"textBlinds", Credits(100, 4) + "/" + Credits(200, 4)}}, {}},
        {"blinds with ante", R"("tournamentStatus": "RUNNING", "sb": 100, "bb": 200, "ante": 25)",
         {{"textBlinds", Credits(100, 4) + "/" + Credits(200, 4) + "(" + Credits(25, 4) + ")"}}, {}},
        {"not started: no blinds", R"("tournamentStatus": "NOT_STARTED", "sb": 100, "bb": 200)", {}, {"textBlinds"}},
        {"rebuys and add-on", R"("rebuyRules": {"rebuys": {"chips": 10000, "cost": 500, "levels": 6,
            "rebuyLimit": 3}, "addon": {"chips": 15000, "cost": 700, "levels": 7}})",
         {{"textAddonRebuy", Credits(10000, 1) + "/" + Credits(15000, 1)},
          {"textRebuyAddonLevels", "1-6/7"},
          {"textRebuy", "max 3, " + Credits(10000, 1) + " chips, " + Euro(500, 1)},
          {"textAddon", Credits(15000, 1) + " chips, " + Euro(700, 0)}},
         {}},
        {"an add-on only", R"("rebuyRules": {"addon": {"chips": 15000}})",
         {{"textAddonRebuy", "- /" + Credits(15000, 1)}, {"textRebuyAddonLevels", "- / -"}, {"textRebuy", "n/a"}},
         {}},
        {"unlimited rebuys", R"("rebuyRules": {"rebuys": {"chips": 5}})",
         {{"textAddonRebuy", Credits(5, 1) + "/ -"}, {"textRebuy", "\xE2\x88\x9E, " + Credits(5, 1) + " chips, " +
                                                                    Euro(0, 1)},
          {"textAddon", "n/a"}},
         {}},
        {"neither", R"("placesPaid": 30, "stack": 5000)",
         {{"textAddonRebuy", "n/a"}, {"textPaidPlaces", "30"}, {"textStartingStack", Credits(5000, 1)},
          {"textBountyPrizepool", "n/a"}},
         {"textBountyProgressive"}},
        {"a bounty tournament", R"("tournamentTags": ["bounty"], "prizePool": 1000, "totalBountyPrizes": 400,
            "bounty": {"value": 50, "progressive": 0.25})",
         {{"textPrizepool", Euro(1400, 0) + " (" + Euro(1000, 0) + " + " + Euro(400, 0) + ")"},
          {"textBountyPrizepool", Euro(50, 1)},
          {"textBountyProgressive", "75% progressive"},
          {"textPrizepoolLabel", "Prize pool"}},
         {"textPaidPlaces", "textStartingStack"}},
        {"a jackpot bounty", R"("tournamentTags": ["bounty", "jppko"], "prizePool": 10)",
         {{"textPrizepoolLabel", "Est. prize pool"}}, {}},
        {"game and type", R"("game": "Omaha", "type": "PLO")", {{"textGameType", "Omaha PLO"}}, {}},
        {"another game", R"("game": "HoldEm", "type": "NL")", {{"textGameType", "Hold'em NL"}}, {}},
        {"no level length", R"("placesPaid": 3)", {{"textLevelUp", "n/a"}}, {}},
        {"a level length", R"("levelLength": 300)", {{"textLevelUp", "5m"}}, {}},
        {"level lengths with exceptions", R"("levelLength": 300, "levelExceptions": [[4, 600], [9]])",
         {{"textLevelUp", "5-10m"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        auto spRow = ExpandedRow(c.strRecord);
        ASSERT_TRUE(spRow);
        EXPECT_EQ(Text(Child(spRow, "textTournamentName", true)), "Sunday Major");
        for (const auto& [pszKey, strText] : c.texts)
            EXPECT_EQ(Text(Child(spRow, pszKey, true)), strText) << pszKey;
        for (const char* pszKey : c.hidden)
            EXPECT_FALSE(Child(spRow, pszKey, true)->GetVisible()) << pszKey;
    }
}

// Builds its provider itself instead of calling ExpandedRow, because an elimination has to be put
// into the table between the registration and the data pass.
TEST_F(MttScheduleRowsTest, TheExpandedRowsButtonsFollowRegistrationAndTheStart)
{
    enum { HIDDEN, DISABLED, ENABLED };
    // Exactly one of the three buttons is visible in each case. Without a registration it is
    // Register, with one it is Unregister before the start and Open Table after it. A closed
    // window, a jurisdiction's bar, a first played level of 3 or an elimination disables that
    // button but does not hide it.
    const struct {
        const char* pszName;
        bool bRegistered;
        bool bEliminated;
        // Only -1 is passed on as the answer; the 0 in the other cases is replaced by
        // BUYIN_ALLOWED below.
        int nJurisdiction;
        std::string strRecord;
        int nRegister, nUnregister, nOpen;
    } cases[] = {
        {"registration open", false, false, 0, R"("time": )" + At(30) + R"(, "registrationOpens": )" + At(-30),
         ENABLED, HIDDEN, HIDDEN},
        {"buy-ins barred", false, false, -1, R"("time": )" + At(30) + R"(, "registrationOpens": )" + At(-30),
         DISABLED, HIDDEN, HIDDEN},
        {"registration not open yet", false, false, 0, R"("time": )" + At(30) + R"(, "registrationOpens": )" + At(10),
         DISABLED, HIDDEN, HIDDEN},
        {"late registration", false, false, 0, R"("time": )" + At(-30) + R"(, "registrationCloses": )" + At(10),
         ENABLED, HIDDEN, HIDDEN},
        {"a phase two", false, false, 0, R"("time": )" + At(30) + R"(, "registrationOpens": )" + At(-30) +
                                            R"(, "firstPlayedLevel": 3)",
         DISABLED, HIDDEN, HIDDEN},
        {"registered, may leave", true, false, 0, R"("time": )" + At(30) + R"(, "unregistrationCloses": )" + At(20),
         HIDDEN, ENABLED, HIDDEN},
        {"registered, too late to leave", true, false, 0, R"("time": )" + At(30) + R"(, "unregistrationCloses": )" +
                                                              At(-1),
         HIDDEN, DISABLED, HIDDEN},
        {"registered, started", true, false, 0, R"("time": )" + At(-30), HIDDEN, HIDDEN, ENABLED},
        {"registered, started, eliminated", true, true, 0, R"("time": )" + At(-30), HIDDEN, HIDDEN, DISABLED},
    };
    // Visibility is tested first, so a hidden button counts as HIDDEN whatever its enabled state
    // is.
    auto state = [](libzarn::IDisplayObject* pButton) {
        return !pButton->GetVisible() ? HIDDEN : pButton->GetEnabled() ? ENABLED : DISABLED;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_nRegister = c.bRegistered;
        m_services.jurisdiction.m_nAnswer = c.nJurisdiction == -1 ? -1 : ktvpokerlib::IKtvPokerJurisdictionService::BUYIN_ALLOWED;
        m_db.Tables().m_tournaments.Reset();
        m_db.Push(TRID, "Sunday Major", c.strRecord);
        if (c.bRegistered)
            m_db.Register(TRID);
        // The instance name cg8001 carries the id in TRID, so the two must change together. The
        // leave is handled after the registration, since it is the registered player who is
        // eliminated, and before the provider reads the table.
        if (c.bEliminated)
            m_db.Tables().m_tournaments.HandleLeave(
                ktvpokertest::CViewHarnessModule::DefinitionValue(R"({"instance": "cg8001"})"), "ok");
        m_spProvider = Make();
        ASSERT_TRUE(m_spProvider->RunDataUpdatePass());
        ASSERT_TRUE(m_spProvider->ExpandTournamentByItemPos(0));
        // Position 1 is the expanded view of the tournament at position 0, as in ExpandedRow.
        auto spRow = m_spProvider->GetDisplayObject(1, nullptr);
        ASSERT_TRUE(spRow);
        EXPECT_EQ(state(Child(spRow, "buttonRegister", true)), c.nRegister);
        EXPECT_EQ(state(Child(spRow, "buttonUnregister", true)), c.nUnregister);
        EXPECT_EQ(state(Child(spRow, "buttonOpenTable", true)), c.nOpen);
    }
}

} // namespace
