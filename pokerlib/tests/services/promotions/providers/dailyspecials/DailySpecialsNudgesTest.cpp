// The daily specials' notification nudges: the schedule file, the earliest due nudge fired on the juggler, "showOnce"
// by UTC day, next Monday's nudges, login-time rows, the random spread inside a running interval, a tournament event's
// base time (from the fake tournaments table and the real one), the tournament filter, the click actions, the icon
// that waits for the event's day textures, and the 64-bit codes.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/services/promotions/providers/dailyspecials/support/CDailySpecialsSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/onewindow/support/COneWindowDefinitionFile.h"

namespace ktvpokertest {
namespace {

namespace dbread = ktvpokerlib::dbread;
using Provider = ktvpokerlib::CDailySpecialsPromotionProvider;


// Writes a nudge schedule to a file, starts the provider on it and counts the nudges shown as time
// moves. StartWithRows must come before RunTo, and ShownToday reads the stored codes of nudges
// already shown. Tests that start several times drop the provider and the stored codes in between.
class DailySpecialsNudgesTest : public CDailySpecialsSuite {
protected:
    void SetUp() override
    {
        CDailySpecialsSuite::SetUp();
        m_spDb->cash.Add(101, "Holdem", "NL", "trad", 0);
    }
    // The provider with the nudges schedule of event 17 (rows as a JSON array text), active with today's cash event.
    void StartWithRows(const std::string& strRows, const std::string& strEntryExtra = "",
                       const std::string& strWeeks = "")
    {
        // Kept in a member so that the file exists as long as the fixture needs it, beyond the end
        // of this method.
        m_upFile = std::make_unique<COneWindowDefinitionFile>(
            (R"({"defDailySpecialsPromoNudgesSchedule": {"17": {"schedule": )" + strRows + strEntryExtra + "}}}").c_str());
        const std::string strPath = m_upFile->Path();
        // The configuration wants the name without its extension, so the four characters of ".bin"
        // are cut off.
        const std::string strName = strPath.substr(0, strPath.size() - 4); // without ".bin"
        Start(R"({"17":{"dayTextures":[{"id":"ds17Day"}]}})", ", \"nudgesScheduleDefFilename\": \"" + strName + "\"");
        Schedule(strWeeks.empty() ? WeekJson({{0, DayJson(17, 0, DS_EVENT_START, DS_EVENT_START + 2 * DS_HOUR, "[101]")}}) : strWeeks);
        // Ends the loading of the textures, so that nudges are not held back for them; a test
        // about waiting brings its own icon.
        m_upProvider->OnLoadingFinished(false); // the day textures
        Broadcasts();
        // Anything shown during the set-up is dropped, so the counts in the tests begin at 0.
        m_vecNudges.clear();
    }
    // Runs the juggler to the moment (the clock follows) and answers the nudges shown meanwhile.
    size_t RunTo(int64_t nMoment)
    {
        const int64_t nNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
        // The clock moves first, so a nudge fired by the juggler sees the target moment as now.
        // The difference in seconds becomes milliseconds.
        SetNow(nMoment);
        m_spJuggler->AdvanceTime((nMoment - nNow) * 1000);
        Broadcasts();
        // The count runs from the last clear of m_vecNudges, not from the last call: two nudges
        // fired in two calls give 1 and then 2.
        const size_t nShown = m_vecNudges.size();
        return nShown;
    }
    std::vector<int64_t> ShownToday()
    {
        CKtvVariant shown;
        std::vector<int64_t> vec;
        // With no nudge shown yet the setting does not exist, and the result is an empty list.
        if (!m_spDb->settings.GetValue(Provider::SETTINGKEY_SHOWN_DAY_NUDGES, shown))
            return vec;
        // Codes of earlier days must be gone once a nudge of a new day is stored, so the map holds
        // a single day, keyed by the moment that day starts.
        EXPECT_EQ(shown.AsMap().size(), 1u) << "one day only";
        const auto key = std::to_string(
            ktvpokerlib::CDateTimeUtil::GetDayStartValue(ktvpokerlib::CDateTimeUtil::GetTimestamp()));
        const CKtvVariant* pToday = dbread::Find(shown, key.c_str());
        for (size_t n = 0; n < dbread::VectorSize(pToday); ++n)
            vec.push_back(dbread::Int64(dbread::At(*pToday, n)));
        return vec;
    }

    std::unique_ptr<COneWindowDefinitionFile> m_upFile;
};

TEST_F(DailySpecialsNudgesTest, CodesAreEventTimes65536PlusRowAndStayPositive)
{
    Start();
    struct SCase {
        int32_t nEvent;
        int32_t nRow;
        int64_t llCode;
    };
    // 17 * 65536 + 2 = 1114114. 32768 * 65536 + 1 = 2147483649 is already past the 32-bit signed
    // limit of 2147483647, so the code needs 64 bits; the last case takes the largest event number
    // and row 65535 and stays positive.
    const SCase cases[] = {{17, 2, 1114114}, {1, 0, 65536}, {32768, 1, 2147483649LL}, {2147483647, 65535, 140737488355327LL}};
    for (const SCase& c : cases) {
        EXPECT_EQ(m_upProvider->GetScheduledNudgeEncodedValue(c.nEvent, c.nRow), c.llCode);
        int32_t nEvent = 0;
        int32_t nRow = 0;
        // The row is returned and the event is written to the reference, so one call takes the
        // code apart again.
        EXPECT_EQ(m_upProvider->DecodeScheduledNudgeValue(c.llCode, nEvent, nRow), c.nRow);
        EXPECT_EQ(nEvent, c.nEvent);
    }
}

TEST_F(DailySpecialsNudgesTest, TheEarliestRowFiresFirstWithTheStartInThePlayersZoneAndEachOnceADay)
{
    // "start" is in minutes relative to the event's 20:00: row 0 is due at 19:00 and row 1 at
    // 18:00. The later row is listed first, so firing in file order would fail.
    StartWithRows(R"([{"start": -60, "text": "Starts at {0}"}, {"start": -120, "text": "Soon", "icon": "n1"}])");
    EXPECT_EQ(RunTo(DS_EVENT_START - 2 * DS_HOUR - 1), 0u);
    ASSERT_EQ(RunTo(DS_EVENT_START - 2 * DS_HOUR), 1u) << "row 1 at 18:00";
    EXPECT_EQ(dbread::String(dbread::Find(m_vecNudges[0], "text")), "Soon");
    EXPECT_EQ(dbread::String(dbread::Find(m_vecNudges[0], "textureId")), "n1");
    EXPECT_EQ(dbread::Int(dbread::Find(m_vecNudges[0], "clickMsgId")), ktvpokerlib::ZRM_KTVPOKERLIB_SELECT_CASH_GAME);
    // Row 1 of event 17 is 17 * 65536 + 1 = 1114113. Codes are appended in the order shown, so row
    // 0, 1114112, follows it.
    EXPECT_EQ(ShownToday(), std::vector<int64_t>{1114113});
    ASSERT_EQ(RunTo(DS_EVENT_START - DS_HOUR), 2u) << "row 0 at 19:00";
    // 20:00 UTC is 21:00 CET. The two bytes are a non-breaking space in UTF-8, and the literal is
    // split after them because the C of "CET" would otherwise be read as another hex digit.
    EXPECT_EQ(dbread::String(dbread::Find(m_vecNudges[1], "text")), "Starts at 21:00\xC2\xA0" "CET");
    EXPECT_EQ(ShownToday(), (std::vector<int64_t>{1114113, 1114112}));
    // A schedule handled again the same day picks neither again; the next day's event does.
    m_vecNudges.clear();
    Schedule(WeekJson({{0, DayJson(17, 0, DS_EVENT_START, DS_EVENT_START + 2 * DS_HOUR, "[101]")},
                       {1, DayJson(17, 0, DS_EVENT_START + DS_DAY, DS_EVENT_START + DS_DAY + 60, "[101]")}}));
    // This is 17:00 on Tuesday: Monday's rows have not come back and Tuesday's first is due at
    // 18:00.
    EXPECT_EQ(RunTo(DS_EVENT_START + DS_DAY - 3 * DS_HOUR), 0u);
    // The schedule is handled once more, now with Tuesday as today, and both rows may be shown
    // again.
    Schedule(WeekJson({{0, DayJson(17, 0, DS_EVENT_START, DS_EVENT_START + 2 * DS_HOUR, "[101]")},
                       {1, DayJson(17, 0, DS_EVENT_START + DS_DAY, DS_EVENT_START + DS_DAY + 60, "[101]")}}));
    EXPECT_EQ(RunTo(DS_EVENT_START + DS_DAY - 2 * DS_HOUR), 1u);
    EXPECT_EQ(RunTo(DS_EVENT_START + DS_DAY - DS_HOUR), 2u) << "both rows on Tuesday";
    // The same numbers as on Monday, because a code holds the event and the row but not the day.
    // The single key checked in ShownToday tells the days apart.
    EXPECT_EQ(ShownToday(), (std::vector<int64_t>{1114113, 1114112})) << "Monday's codes were dropped";
}

TEST_F(DailySpecialsNudgesTest, NextMondaysNudgesComeFromTheSecondWeek)
{
    SetNow(DS_MONDAY + 6 * DS_DAY + 10 * DS_HOUR); // Sunday
    // Next Monday at 09:00. 840 minutes are 14 hours, so its nudge falls on Sunday at 19:00,
    // before its own week has begun.
    const int64_t nNextMonday = DS_MONDAY + 7 * DS_DAY + 9 * DS_HOUR;
    // The second week follows the first after a comma. Without looking at it the provider would
    // find nothing left to show on Sunday.
    StartWithRows(R"([{"start": -840}])", "",
                  WeekJson({{6, DayJson(17, 0, DS_MONDAY + 6 * DS_DAY + 12 * DS_HOUR,
                                        DS_MONDAY + 6 * DS_DAY + 13 * DS_HOUR, "[101]")}}) +
                      "," + WeekJson({{0, DayJson(17, 0, nNextMonday, nNextMonday + 60, "[101]")}}));
    // Sunday's row is due at 22:00 Saturday (past); next Monday's at 19:00 Sunday.
    EXPECT_EQ(RunTo(nNextMonday - 14 * DS_HOUR), 1u);
}

TEST_F(DailySpecialsNudgesTest, LoginTimeRowsAreDueAfterTheSessionTime)
{
    struct SCase {
        const char* pszName;
        int64_t nSessionMinutes;
        const char* pszRow;
        int64_t nDueAfter; // seconds from now; -1 never
    };
    // The clock is at 10:00 and "start" -660 puts the base time at 09:00. A login at 09:50 reaches
    // 30 minutes at 10:20, 1200 seconds from now. After 31 minutes that moment has passed; with
    // "start" -60 the base time is 19:00 and 10:20 comes too early. Neither is ever shown, nor is
    // a row without a minimum.
    const SCase cases[] = {
        {"due at 30 minutes", 10, R"({"start": -660, "scheduleBySessionTime": true, "minSessionTime": 30})", 1200},
        {"already 31 minutes", 31, R"({"start": -660, "scheduleBySessionTime": true, "minSessionTime": 30})", -1},
        {"no minimum", 10, R"({"start": -660, "scheduleBySessionTime": true})", -1},
        {"before the base time", 10, R"({"start": -60, "scheduleBySessionTime": true, "minSessionTime": 30})", -1},
        {"limited to the UTC day", 10,
         R"({"start": -660, "scheduleBySessionTime": true, "minSessionTime": 30, "startDayUpToEnd": true})", 1200},
    };
    for (const SCase& c : cases) {
        SetNow(DS_MONDAY + 10 * DS_HOUR);
        // Set before the start, because the due time is worked out from the login when the
        // schedule is handled.
        m_spDb->llLoggedIn = DS_MONDAY + 10 * DS_HOUR - c.nSessionMinutes * 60;
        StartWithRows(std::string("[") + c.pszRow + "]");
        const int64_t nNow = DS_MONDAY + 10 * DS_HOUR;
        if (c.nDueAfter < 0) {
            // Runs to 23:00, an hour after the event has ended, so a nudge that came merely late
            // would be counted too.
            EXPECT_EQ(RunTo(DS_EVENT_START + 3 * DS_HOUR), 0u) << c.pszName;
        } else {
            EXPECT_EQ(RunTo(nNow + c.nDueAfter - 1), 0u) << c.pszName;
            EXPECT_EQ(RunTo(nNow + c.nDueAfter), 1u) << c.pszName;
        }
        // Without dropping the provider and the stored codes, the next case would find row 0
        // already shown today and stay silent.
        m_upProvider.reset();
        m_spDb->settings.RemoveKey(Provider::SETTINGKEY_SHOWN_DAY_NUDGES);
    }
}

TEST_F(DailySpecialsNudgesTest, ASpreadAlreadyRunningDrawsFromWhatIsLeftOfIt)
{
    // T = 10:00, a 30-minute spread; the clock is at 10:25, past the spread's middle.
    for (const uint64_t ullSeed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // 1500 seconds after 10:00 is 10:25; the 30-minute interval ends at 10:30, which leaves
        // 300 seconds to draw from.
        SetNow(DS_MONDAY + 10 * DS_HOUR + 1500);
        StartWithRows(R"([{"start": -600, "startInterval": 30}])");
        // The start has already drawn a moment, so the seed takes effect only with the scheduling
        // call after it, which draws again.
        m_upProvider->SeedRandom(ullSeed);
        m_upProvider->ScheduleNextNotificationNudge();
        // No time passes in this call: it shows that the nudge does not go out at once. By 10:30
        // it must have, whatever the seed.
        EXPECT_EQ(RunTo(DS_MONDAY + 10 * DS_HOUR + 1500), 0u) << ullSeed;
        EXPECT_EQ(RunTo(DS_MONDAY + 10 * DS_HOUR + 1800), 1u) << "within the interval, seed " << ullSeed;
        m_upProvider.reset();
        m_spDb->settings.RemoveKey(Provider::SETTINGKEY_SHOWN_DAY_NUDGES);
    }
}

// Tournament event 19 of the "nightly" tournaments, from 20:00 to 23:00.
ktvpokerlib::IKtvPokerDBDailySpecialsPromo::EventRecord NightlyEvent()
{
    // Table type 1 makes this a tournament event, matched by its tags and not by cash game ids.
    ktvpokerlib::IKtvPokerDBDailySpecialsPromo::EventRecord record;
    record.nId = 19;
    record.nEventTableType = 1;
    record.vecTags = {"nightly"};
    record.ullStart = DS_EVENT_START;
    record.ullEnd = DS_EVENT_START + 3 * DS_HOUR;
    return record;
}

TEST_F(DailySpecialsNudgesTest, TheTournamentFilterAnswersAllowedRefusedOrNoTournament)
{
    Start();
    const ktvpokerlib::IKtvPokerDBDailySpecialsPromo::EventRecord record = NightlyEvent();
    // Builds a tournament that starts at 21:00, within the event. The extra text is pasted before
    // the closing brace, so it must begin with a comma when it is not empty.
    auto tournament = [](const std::string& strExtra) {
        return Json(("{\"id\": 1, \"tags\": [\"nightly\"], \"time\": " + std::to_string(DS_EVENT_START + DS_HOUR) + strExtra + "}")
                        .c_str());
    };
    struct SCase {
        const char* pszName;
        std::string strTournament; // empty: none
        int nFilter;
        const char* pszParams;
        int nResult;
    };
    // 0 allows the nudge, -1 refuses it and -2 says that no tournament matched. Being registered
    // refuses under filter 1 and allows under filter 2; filter 2 refuses a running tournament
    // whose entry is not allowed, even with registration open. Asking for "turbo" as well finds
    // nothing, since the tournament has just "nightly".
    const SCase cases[] = {
        {"none", "", 1, "{}", -2},
        {"none passes when asked", "", 1, R"({"__dsInternal_NoRecordsAsPassed": true})", 0},
        {"registered", R"(, "__registered": true)", 1, "{}", -1},
        {"registered, filter 2", R"(, "__registered": true)", 2, "{}", 0},
        {"running, registration open", R"(, "running": true, "registrationCloses": 9999999999)", 2, "{}", 0},
        {"running, no entry", R"(, "running": true, "registrationCloses": 9999999999, "entryAllowed": false)", 2, "{}",
         -1},
        {"another filter", "", 3, "{}", 0},
        {"another tag asked too", "", 1, R"({"tags": ["turbo"]})", -2},
    };
    for (const SCase& c : cases) {
        m_spDb->tournaments.vecTournaments.clear();
        // The tournament is left out only for the cases whose name begins with "none". The last
        // two cases also have an empty text but do get one, so renaming a case can change what it
        // tests.
        if (!c.strTournament.empty() || std::string(c.pszName).rfind("none", 0) != 0)
            m_spDb->tournaments.vecTournaments.push_back(tournament(c.strTournament));
        SetNow(DS_EVENT_START + 2 * DS_HOUR);
        // A named variable, because the filter takes the parameters by address.
        const CKtvVariant params = Json(c.pszParams);
        EXPECT_EQ(m_upProvider->CanNudgeBeScheduledByTheCustomFilter(c.nFilter, &params, record), c.nResult) << c.pszName;
    }
}

// A tournament as the tournaments table lists it: its id, tags "nightly", its start time (none when 0) and more keys.
CKtvVariant NightlyTournament(int nId, int64_t nTime, const std::string& strExtra = "")
{
    // A time of 0 leaves the key out altogether, which gives a tournament without a start time.
    const std::string strTime = nTime ? ", \"time\": " + std::to_string(nTime) : "";
    return Json(("{\"id\": " + std::to_string(nId) + ", \"tags\": [\"nightly\"]" + strTime + strExtra + "}").c_str());
}

TEST_F(DailySpecialsNudgesTest, ATournamentEventsNudgeCountsFromItsEarliestTournamentWithinTheEvent)
{
    // Listed out of order: one after the earliest in the event, one before the event, one without a time, and the
    // earliest in the event twice.
    for (const int64_t nBefore : {DS_EVENT_START - DS_HOUR, DS_EVENT_START - 1}) {
        SetNow(DS_MONDAY + 10 * DS_HOUR);
        m_spDb->tournaments.vecTournaments = {
            NightlyTournament(1, DS_EVENT_START + 2 * DS_HOUR), NightlyTournament(2, nBefore),
            NightlyTournament(3, 0), NightlyTournament(4, DS_EVENT_START + DS_HOUR),
            NightlyTournament(5, DS_EVENT_START + DS_HOUR)};
        StartWithRows(R"([{"start": -30, "text": "x"}])", "",
                      WeekJson({{0, DayJson(17, 1, DS_EVENT_START, DS_EVENT_START + 3 * DS_HOUR, "[]", R"(["nightly"])")}}));
        // Counted from the 21:00 tournaments the nudge is due at 20:30. Counted from the event's
        // start it would be due at 19:30, and from the earlier tournament sooner still; either
        // would already show here, at 20:29:59.
        EXPECT_EQ(RunTo(DS_EVENT_START + DS_HOUR - 1801), 0u) << nBefore;
        EXPECT_EQ(RunTo(DS_EVENT_START + DS_HOUR - 1800), 1u) << "half an hour before the 21:00 tournament, " << nBefore;
        m_upProvider.reset();
        m_spDb->settings.RemoveKey(Provider::SETTINGKEY_SHOWN_DAY_NUDGES);
    }
}

TEST_F(DailySpecialsNudgesTest, TheRealTournamentsTableGivesATournamentEventsBaseTime)
{
    // The server's tournaments as the table keeps them (by id): a later one, one before the event, an untimed one, the
    // earliest within the event, and one of another tag earlier still.
    ktvpokerlib::CKtvPokerDBTournamentsDataTable table;
    // Wraps the rules the way the table takes them, with the id both outside and inside. strRules
    // must begin with a comma, as it continues an open JSON object.
    auto rules = [&table](uint64_t uId, const std::string& strRules) {
        CKtvVariant update(CKtvVariant::VariantMap{});
        update.AddToMap("trid", static_cast<unsigned long long>(uId));
        update.AddToMap("rules", Json(("{\"trid\": " + std::to_string(uId) +
                                        R"(, "tname": "Nightly", "tournamentType": "MTT")" + strRules + "}")
                                           .c_str()));
        table.Update(update, "rules", 0.0);
    };
    rules(1, R"(, "time": )" + std::to_string(DS_EVENT_START + 2 * DS_HOUR) + R"(, "tournamentTags": ["nightly"])");
    rules(2, R"(, "time": )" + std::to_string(DS_EVENT_START - DS_HOUR) + R"(, "tournamentTags": ["nightly"])");
    rules(3, R"(, "tournamentTags": ["nightly"])");
    // This one sets the base time, 21:00. Its second tag "ko" does not keep it from matching the
    // event's "nightly".
    rules(4, R"(, "time": )" + std::to_string(DS_EVENT_START + DS_HOUR) + R"(, "tournamentTags": ["nightly", "ko"])");
    // Starts at 20:01 but has another tag. If it counted, the nudge would come at 19:31 and the
    // check for 0 below would fail.
    rules(5, R"(, "time": )" + std::to_string(DS_EVENT_START + 60) + R"(, "tournamentTags": ["turbo"])");
    m_spDb->pRealTournaments = &table;
    StartWithRows(R"([{"start": -30, "text": "x"}])", "",
                  WeekJson({{0, DayJson(17, 1, DS_EVENT_START, DS_EVENT_START + 3 * DS_HOUR, "[]", R"(["nightly"])")}}));
    EXPECT_EQ(RunTo(DS_EVENT_START + DS_HOUR - 1801), 0u);
    EXPECT_EQ(RunTo(DS_EVENT_START + DS_HOUR - 1800), 1u) << "half an hour before the 21:00 tournament";
    // The provider is dropped while the table still exists: the table is a local of this test, and
    // the database's pointer to it is cleared next.
    m_upProvider.reset();
    m_spDb->pRealTournaments = nullptr;
}

TEST_F(DailySpecialsNudgesTest, TheTournamentFilterLooksAtTheFirstTournamentByTimeInTheOrderAsked)
{
    Start();
    const ktvpokerlib::IKtvPokerDBDailySpecialsPromo::EventRecord record = NightlyEvent();
    const std::string strRegistered = R"(, "__registered": true)";
    struct SCase {
        const char* pszName;
        std::vector<CKtvVariant> vecTournaments;
        bool bDescending;
        int nResult;
    };
    // One tournament decides. In time order that is number 2 at 20:01, not registered, which gives
    // 0; in descending order it is number 1 at 22:00, registered, which gives -1. When two share
    // the deciding time, the one listed first wins in either direction.
    const SCase cases[] = {
        {"earliest open, a later one registered",
         {NightlyTournament(1, DS_EVENT_START + 2 * DS_HOUR, strRegistered), NightlyTournament(2, DS_EVENT_START + 60)},
         false, 0},
        {"latest first: the registered one",
         {NightlyTournament(1, DS_EVENT_START + 2 * DS_HOUR, strRegistered), NightlyTournament(2, DS_EVENT_START + 60)},
         true, -1},
        {"two at the earliest time: the one listed first",
         {NightlyTournament(1, DS_EVENT_START + 2 * DS_HOUR), NightlyTournament(2, DS_EVENT_START + 60, strRegistered),
          NightlyTournament(3, DS_EVENT_START + 60)},
         false, -1},
        {"two at the latest time: the one listed first",
         {NightlyTournament(1, DS_EVENT_START + 60, strRegistered), NightlyTournament(2, DS_EVENT_START + DS_HOUR),
          NightlyTournament(3, DS_EVENT_START + DS_HOUR, strRegistered)},
         true, 0},
    };
    // 19:00, before any of the listed tournaments starts, so none is running.
    SetNow(DS_EVENT_START - DS_HOUR);
    for (const SCase& c : cases) {
        m_spDb->tournaments.vecTournaments = c.vecTournaments;
        CKtvVariant params(CKtvVariant::VariantMap{});
        // The key is added only for descending order; its absence means ascending.
        if (c.bDescending)
            params.AddToMap("__dsInternal_GamesListSortDesc", true);
        EXPECT_EQ(m_upProvider->CanNudgeBeScheduledByTheCustomFilter(1, &params, record), c.nResult) << c.pszName;
    }
}

TEST_F(DailySpecialsNudgesTest, ClickActionsByMessageIdPostOrTheJoinAction)
{
    struct SCase {
        const char* pszName;
        const char* pszRow;
        int nClick;         // 0 none
        bool bPost;
        const char* pszParam; // the "clickMsgParam" as JSON, or null for none
    };
    // A message id of 0 does not fall through to the post id 7 but to the default action, which
    // selects the promoted game 101. A text parameter such as "b: 2;" is read as key and value.
    // With "noDefaultClickAction" and no id the nudge has neither message nor parameter.
    const SCase cases[] = {
        {"id 0 falls to the join action", R"({"start": -60, "clickMsgId": 0, "clickPostMsgId": 7})",
         ktvpokerlib::ZRM_KTVPOKERLIB_SELECT_CASH_GAME, false, R"({"selectGameId":101})"},
        {"post", R"({"start": -60, "clickPostMsgId": 7, "clickMsgParam": {"a": 1}})", 7, true, R"({"a":1})"},
        {"message with a text parameter", R"({"start": -60, "clickMsgId": 9, "clickMsgParam": "b: 2;"})", 9, false,
         R"({"b":2})"},
        {"no default", R"({"start": -60, "noDefaultClickAction": true})", 0, false, nullptr},
    };
    for (const SCase& c : cases) {
        SetNow(DS_MONDAY + 10 * DS_HOUR);
        StartWithRows(std::string("[") + c.pszRow + "]");
        ASSERT_EQ(RunTo(DS_EVENT_START - DS_HOUR), 1u) << c.pszName;
        const CKtvVariant& nudge = m_vecNudges[0];
        EXPECT_EQ(dbread::Int(dbread::Find(nudge, "clickMsgId")), c.nClick) << c.pszName;
        EXPECT_EQ(dbread::Bool(dbread::Find(nudge, "postMessage")), c.bPost) << c.pszName;
        const CKtvVariant* pParam = dbread::Find(nudge, "clickMsgParam");
        if (!c.pszParam) {
            EXPECT_EQ(pParam, nullptr) << c.pszName;
        } else {
            ASSERT_NE(pParam, nullptr) << c.pszName;
            const CKtvVariant expected = Json(c.pszParam);
            // Looks up the expected keys and compares their values as integers; further keys in
            // the nudge would go unnoticed.
            for (const auto& [strKey, spValue] : expected.AsMap())
                EXPECT_EQ(dbread::Int(dbread::Find(*pParam, strKey.c_str())), dbread::Int(spValue.get())) << c.pszName;
        }
        m_upProvider.reset();
        m_spDb->settings.RemoveKey(Provider::SETTINGKEY_SHOWN_DAY_NUDGES);
    }
}

TEST_F(DailySpecialsNudgesTest, ANudgeWhoseEventIconIsNotLoadedWaitsForTheDayTextures)
{
    // The icon is given for the event, beside "schedule", and not in the row, so it applies when
    // the row has none of its own.
    StartWithRows(R"([{"start": -60, "text": "x"}])", R"(, "icon": "ds17Icon")");
    // The nudge is due but its texture is missing, so it is held and a load is started. The end of
    // that load releases it without moving the clock.
    EXPECT_EQ(RunTo(DS_EVENT_START - DS_HOUR), 0u) << "held for the icon";
    EXPECT_TRUE(m_upProvider->HasPendingLoad());
    m_upProvider->OnLoadingFinished(false);
    Broadcasts();
    ASSERT_EQ(m_vecNudges.size(), 1u);
    EXPECT_EQ(dbread::String(dbread::Find(m_vecNudges[0], "textureId")), "ds17Icon");
}

// The schedule the bundle compiles, with the bundle's English texts: Monday's event 1 at 20:00 UTC nudges a player
// logged in at 09:50 once the session reaches half an hour, and again an hour before the start, with the start in
// the player's zone.
TEST_F(DailySpecialsNudgesTest, TheBundlesScheduleNudgesAfterHalfAnHourOnTheDayAndAnHourBeforeTheStart)
{
    // The texts come from the source tree and the schedule from the built bundle, so this test
    // depends on both being in place. If the language file cannot be read, the ASSERT below stops
    // the test.
    std::ifstream in(std::string(KTV_SOURCE_DIR) + "/assets/language/en_US.json");
    std::stringstream language;
    language << in.rdbuf();
    const CKtvVariant labels = Json(language.str().c_str());
    ASSERT_TRUE(dbread::IsMap(&labels));
    CScopedDefaultLocalizer localizer;
    // The labels must be loaded before the nudges are made, since the expected texts are the
    // English ones.
    localizer.Get()->FillLanguageData(labels.AsMap(), "");
    const int64_t nNow = DS_MONDAY + 10 * DS_HOUR;
    // Logged in 600 seconds before 10:00, so half an hour of session is reached 1200 seconds from
    // now, at 10:20.
    m_spDb->llLoggedIn = nNow - 600;
    // The bundle's file has a longer extension than the default, so it is named separately from
    // the path.
    Start(R"({"1":{"dayTextures":[{"id":"ds1Day"}]}})",
          R"(, "nudgesScheduleDefFilename": ")" + std::string(KTV_BUNDLE_DIR) +
              R"(/assets/promotions/dailySpecialsNudges", "nudgesScheduleBinaryDefFileExtension": ".rdf.bin")");
    Schedule(WeekJson({{0, DayJson(1, 0, DS_EVENT_START, DS_EVENT_START + 2 * DS_HOUR, "[101]")}}));
    m_upProvider->OnLoadingFinished(false); // the day textures
    Broadcasts();
    m_vecNudges.clear();
    // Each nudge shows the promotion's icon, which this test's assets never hold: it waits for the event's day
    // textures, whose loading ends here; the held nudge goes out at the juggler's next turn.
    const auto fnShownAt = [&](int64_t nTime) {
        RunTo(nTime);
        if (m_upProvider->HasPendingLoad()) {
            m_upProvider->OnLoadingFinished(false);
            // The same moment again: no time passes, but the juggler gets the turn in which the
            // released nudge is sent.
            RunTo(nTime);
        }
        return m_vecNudges.size();
    };
    EXPECT_EQ(fnShownAt(nNow + 1200 - 1), 0u);
    ASSERT_EQ(fnShownAt(nNow + 1200), 1u) << "half an hour into the session";
    EXPECT_EQ(dbread::String(dbread::Find(m_vecNudges[0], "text")), "Today's daily special is waiting for you");
    EXPECT_EQ(dbread::String(dbread::Find(m_vecNudges[0], "textureId")), "promoIconDailySpecials");
    // 18:59:59: the count still includes the first nudge, so 1 means that nothing new has come.
    EXPECT_EQ(fnShownAt(DS_EVENT_START - DS_HOUR - 1), 1u);
    ASSERT_EQ(fnShownAt(DS_EVENT_START - DS_HOUR), 2u) << "an hour before the start";
    EXPECT_EQ(dbread::String(dbread::Find(m_vecNudges[1], "textureId")), "promoIconDailySpecials");
    EXPECT_EQ(dbread::String(dbread::Find(m_vecNudges[1], "text")),
              "Today's daily special starts at 21:00\xC2\xA0" "CET");
    // Event 1 gives 65536 plus the row: row 1 was shown first, at 10:20, and row 0 at 19:00.
    EXPECT_EQ(ShownToday(), (std::vector<int64_t>{65537, 65536}));
}

} // namespace
} // namespace ktvpokertest
