// The schedule's lists from the real tournaments and tickets tables: pinned rows and their cap, the order of each
// sort column with one now per pass, the user filter's criteria, and the positions of the expanded row with the
// monitor's pulling subscriptions kept balanced.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/tests/lobby/gamesSelector/pages/mttGames/schedule/support/CScheduleSuite.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using ktvclienttest::CPassGate;
using ktvpokertest::CViewHarnessModule;

namespace {

using IdList = std::vector<uint64_t>;

// Fixture for tests that push records into the tournaments table, run a data update pass on the
// test's own thread and compare the resulting ids. Times are minutes from noon: At(-60) is 11:00
// and At(60) is 13:00. In the id lists a 0 stands for a row without a tournament id of its own,
// which is the expanded row or the empty row at the end.
class MttScheduleListTest : public ktvclienttest::CScheduleSuite {
protected:
    // Pinned tournaments open for registration, one per minute from 13:01, and two regular ones.
    void PushPinned(int nPinned)
    {
        // Pinned ids start at 7101 for n = 1, which begins at 13:01; registration opened at 11:00,
        // before the fixed noon. The regular 7201 at 12:30 sorts before all of them, and 7202 at
        // 13:03 falls after the second and before the fourth, so a pinned row in sorted place can
        // be told from one shown apart.
        for (int n = 1; n <= nPinned; ++n)
            m_db.Push(7100 + static_cast<uint64_t>(n), "Pinned " + std::to_string(n),
                      R"("time": )" + At(60 + n) + R"(, "registrationOpens": )" + At(-60) +
                          R"(, "tournamentTags": ["pinned"])");
        m_db.Push(7201, "Regular early", R"("time": )" + At(30));
        m_db.Push(7202, "Regular late", R"("time": )" + At(63) + R"(, "seats": 6)");
    }
    static void Pass(Provider& provider) { EXPECT_TRUE(provider.RunDataUpdatePass()); }
};

TEST_F(MttScheduleListTest, PinnedRowsShowWithoutAFilterOrWhenItAsksForThemAndTheCapMovesTheRestIntoTheSchedule)
{
    // With six pinned, 7101 to 7103 fill the cap, and 7104 to 7106 follow 7202 by start time. The
    // seats filter gives up the pinned block, so 7101 and 7102 fall between 7201 and 7202; they
    // name no seats and pass. The tag "pinnedx" drops the pinned records, while the regular ones,
    // having no tags, pass.
    const struct {
        const char* pszName;
        int nPinned;
        const char* pszFilter;
        IdList ids;
    } cases[] = {
        {"no filter: pinned first", 2, "", {7101, 7102, 7201, 7202, 0}},
        {"six pinned, cap 3: three pinned rows, three in sorted place", 6, "",
         {7101, 7102, 7103, 7201, 7202, 7104, 7105, 7106, 0}},
        {"a filter without pinned: none shown apart, none requested", 2, R"({"seats": 6})",
         {7201, 7101, 7102, 7202, 0}},
        {"a filter with pinned among its tags", 2, R"({"tags": ["weekly", "pinned"]})", {7101, 7102, 7201, 7202, 0}},
        {"an element merely containing pinned asks for none", 2, R"({"tags": ["pinnedx"]})", {7201, 7202, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The cases push different numbers of pinned records, so those of the case before must go
        // first.
        m_db.Tables().m_tournaments.Reset();
        PushPinned(c.nPinned);
        auto spProvider = Make();
        if (*c.pszFilter) {
            EXPECT_TRUE(spProvider->ApplyFilter(CViewHarnessModule::DefinitionValue(c.pszFilter), false));
        }
        // ApplyFilter sets off a pass on the provider's own thread. Finishing that thread first
        // leaves the explicit pass and the reads below it alone with the lists.
        spProvider->FinishDataUpdateThread();
        Pass(*spProvider);
        EXPECT_EQ(Ids(*spProvider), c.ids);
    }
}

// Holds the background pass between the request for a filter and the new lists, to show that the
// filter counts as applied at once while the rows and their pinned block change together, later.
TEST_F(MttScheduleListTest, ANewFilterChangesThePinnedRowsOnlyWithTheListsItBelongsTo)
{
    PushPinned(2);
    auto spProvider = Make();
    Pass(*spProvider);
    ASSERT_EQ(Ids(*spProvider), (IdList{7101, 7102, 7201, 7202, 0}));
    CPassGate gate;
    // The hook and the hold are both in place before ApplyFilter, or the background pass could run
    // past the step unnoticed.
    spProvider->SetPassHookForTesting(gate.Hook());
    gate.HoldAt(Provider::PASS_STEP_WOKEN);
    spProvider->ApplyFilter(CViewHarnessModule::DefinitionValue(R"({"seats": 6})"), false);
    gate.WaitHeld();
    EXPECT_TRUE(spProvider->IsUserFilterApplied());
    EXPECT_EQ(Ids(*spProvider), (IdList{7101, 7102, 7201, 7202, 0})) << "the rows shown keep their meaning";
    gate.Release();
    // Waits until the new lists are published, so the ids read below come from the filtered pass
    // and not from the held state.
    gate.WaitFor(Provider::PASS_STEP_PUBLISHED, 1);
    spProvider->FinishDataUpdateThread();
    EXPECT_EQ(Ids(*spProvider), (IdList{7201, 7101, 7102, 7202, 0}));
    // Cleared with a refresh asked for: the pinned rows come back with the next lists.
    EXPECT_TRUE(spProvider->ApplyFilter(CKtvVariant(), true));
    EXPECT_FALSE(spProvider->ApplyFilter(CKtvVariant(), true)) << "nothing was applied any more";
    spProvider->FinishDataUpdateThread();
    Pass(*spProvider);
    EXPECT_EQ(Ids(*spProvider), (IdList{7101, 7102, 7201, 7202, 0}));
}

// Each record stands for one group of the start time order or for a tie within it. The push order
// differs from the expected order, so the result cannot come from insertion order.
TEST_F(MttScheduleListTest, StartTimesSortOpenLateRegistrationsByTheirEndThenTheScheduleThenPrivateClosedAndEnded)
{
    m_db.Push(9001, "Started at 11:00", R"("time": )" + At(-60) + R"(, "running": true, "registrationCloses": )" +
                                            At(30));
    m_db.Push(9002, "Started at 11:30", R"("time": )" + At(-30) + R"(, "running": true, "registrationCloses": )" +
                                            At(10));
    m_db.Push(9003, "At 13:00", R"("time": )" + At(60));
    m_db.Push(9004, "Closed late registration", R"("time": )" + At(-120) +
                                                    R"(, "running": true, "registrationCloses": )" + At(-10));
    m_db.Push(9005, "Private", R"("time": )" + At(30) + R"(, "tournamentTags": ["private"])");
    m_db.Push(9006, "Ended", R"("time": )" + At(-180) + R"(, "tournamentStatus": "ENDED")");
    m_db.Push(9007, "At 14:00 cheap", R"("time": )" + At(120) + R"(, "buyIn": 100)");
    m_db.Push(9008, "At 14:00 dear", R"("time": )" + At(120) + R"(, "buyIn": 500)");
    // Its registration would run until 12:20, but entryAllowed false puts it with the closed ones
    // instead of among the open late registrations.
    m_db.Push(9009, "Entry closed", R"("time": )" + At(-20) + R"(, "running": true, "registrationCloses": )" +
                                        At(20) + R"(, "entryAllowed": false)");
    // 9002 closes at 12:10 and so precedes 9001, which closes at 12:30 though it started earlier.
    // 9003 follows at 13:00, then the two at 14:00 with the higher buy-in first. The private 9005
    // comes after them despite its 12:30 start, then the closed 9004 and 9009, the ended 9006 and
    // the empty row.
    const IdList expected{9002, 9001, 9003, 9008, 9007, 9005, 9004, 9009, 9006, 0};
    const struct {
        const char* pszName;
        bool bClockStep;
    } cases[] = {{"a fixed now", false}, {"the clock steps two hours during the sort", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Set anew for each case, since the stepping case leaves the clock at 14:00.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOON);
        auto spProvider = Make();
        CPassGate gate;
        if (c.bClockStep) {
            // Moves the clock as soon as the sort compares. At 14:00 the late registrations of
            // 9001 and 9002 would be over, so a comparison that read the clock again would change
            // their group in the middle of the sort.
            gate.OnStep([](int nStep) {
                if (nStep == Provider::PASS_STEP_COMPARING)
                    ktvpokerlib::CDateTimeUtil::SetFixedTime(NOON + 7200);
            });
        }
        spProvider->SetPassHookForTesting(gate.Hook());
        Pass(*spProvider);
        // Without a comparison the clock would never step, and the second case would pass without
        // testing anything.
        EXPECT_GT(gate.Count(Provider::PASS_STEP_COMPARING), 0);
        EXPECT_EQ(Ids(*spProvider), expected);
    }
}

// Builds the expected list by reducing the whole schedule to the ids the filter kept. The test
// therefore checks order only, not which records a filter lets through.
TEST_F(MttScheduleListTest, AFilteredScheduleKeepsTheOrderTheTournamentsHaveInTheWholeSchedule)
{
    m_db.Push(9201, "Started at 11:00", R"("time": )" + At(-60) + R"(, "running": true, "registrationCloses": )" +
                                            At(30) + R"(, "tournamentTags": ["a"])");
    m_db.Push(9202, "Started at 11:30", R"("time": )" + At(-30) + R"(, "running": true, "registrationCloses": )" +
                                            At(10) + R"(, "tournamentTags": ["a"])");
    m_db.Push(9203, "At 13:00", R"("time": )" + At(60) + R"(, "tournamentTags": ["b"])");
    m_db.Push(9204, "Registration over", R"("time": )" + At(-90) + R"(, "running": true, "registrationCloses": )" +
                                             At(-10) + R"(, "tournamentTags": ["a"])");
    m_db.Push(9205, "Private at 12:30", R"("time": )" + At(30) + R"(, "tournamentTags": ["a", "private"])");
    m_db.Push(9206, "At 14:00", R"("time": )" + At(120) + R"(, "buyIn": 5, "tournamentTags": ["b"])");
    auto spWhole = Make();
    Pass(*spWhole);
    // Two late registrations by their end at 12:10 and 12:30, two by their start at 13:00 and
    // 14:00, then the private one, the closed one and the empty row. For the tag "a" this reduces
    // to 9202, 9201, 9205, 9204, 0.
    const IdList whole{9202, 9201, 9203, 9206, 9205, 9204, 0};
    ASSERT_EQ(Ids(*spWhole), whole);
    const char* filters[] = {R"({"tags": ["a"]})", R"({"tags": ["b"]})", R"({"tagsExclude": ["private"]})",
                             R"({"tname": "at"})", R"({"tname": "started"})",
                             R"({"tagsExclude": ["b", "private"]})"};
    for (const char* pszFilter : filters) {
        SCOPED_TRACE(pszFilter);
        auto spFiltered = Make();
        spFiltered->ApplyFilter(CViewHarnessModule::DefinitionValue(pszFilter), false);
        spFiltered->FinishDataUpdateThread();
        Pass(*spFiltered);
        const IdList kept = Ids(*spFiltered);
        IdList expected;
        for (uint64_t uId : whole) {
            // The 0 of the empty row is added whatever the filter kept, since the filtered list
            // must end with that row too.
            if (uId == 0 || std::find(kept.begin(), kept.end(), uId) != kept.end())
                expected.push_back(uId);
        }
        EXPECT_EQ(kept, expected);
        // The empty row counts as one entry, so this asks for at least one tournament; an empty
        // result would otherwise match its own reduction.
        EXPECT_GT(kept.size(), 1u);
    }
}

TEST_F(MttScheduleListTest, AChangeOfDirectionReadsTheListBackwardsExceptForTheEstimatedDuration)
{
    m_db.Push(9101, "Alpha", R"("time": )" + At(10) + R"(, "buyIn": 100, "durationEstimateSeconds": 3600)");
    m_db.Push(9102, "beta", R"("time": )" + At(20) + R"(, "buyIn": 100)");
    m_db.Push(9103, "Gamma", R"("time": )" + At(30) + R"(, "buyIn": 300, "durationEstimateSeconds": 7200)");
    auto spProvider = Make();
    Pass(*spProvider);
    // The steps share one provider, and each starts from the order the last one left. 9101 and
    // 9102 tie at a buy-in of 100: read backwards they give 9102, 9101, whereas a stable new sort
    // would give 9101, 9102. Reading the estimates backwards would put 9102, which has none,
    // first, so that column is sorted for each direction. Comparing names without lower-casing
    // would put "Gamma" before "beta".
    const struct {
        const char* pszName;
        int nColumn;
        bool bAscending;
        bool bChanged;
        IdList ids;
    } steps[] = {
        {"buy-in ascending, stable", 2, true, true, {9101, 9102, 9103, 0}},
        {"buy-in descending: read backwards, not re-sorted", 2, false, true, {9103, 9102, 9101, 0}},
        {"the same again changes nothing", 2, false, false, {9103, 9102, 9101, 0}},
        {"estimate descending: no estimate stays last", 5, false, true, {9103, 9101, 9102, 0}},
        {"estimate ascending: no estimate stays last", 5, true, true, {9101, 9103, 9102, 0}},
        {"name: lower-cased", 1, true, true, {9101, 9102, 9103, 0}},
        {"a column beyond 5 keeps the order", 6, true, true, {9101, 9102, 9103, 0}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.pszName);
        // No pass runs between the steps: the new order must show as soon as SetSortParameters
        // returns.
        EXPECT_EQ(spProvider->SetSortParameters(step.nColumn, step.bAscending), step.bChanged);
        EXPECT_EQ(Ids(*spProvider), step.ids);
    }
}

// A record that lacks the field a criterion asks about passes that criterion, which is why 12 and
// 120 appear under the tags cases and 123 under both buy-in cases. Start times rise with the ids,
// so the expected lists are simply in id order.
TEST_F(MttScheduleListTest, TheUserFilterKeepsTheRecordsThatPassEveryCriterionItNames)
{
    m_db.Tickets(R"([[1, "T", )" + std::to_string(NOON + 86400) +
                 R"(, 250, {"tags": ["weekly"]}, "active", 1735689600]])");
    m_db.Push(12, "Twelve", R"("time": )" + At(1) + R"(, "buyIn": 99, "seats": 9, "game": "HoldEm")");
    m_db.Push(120, "ABCD", R"("time": )" + At(2) + R"(, "buyIn": 100, "seats": 6, "game": "holdem")");
    m_db.Push(121, "Race 12 final", R"("time": )" + At(3) + R"(, "buyIn": 500, "tournamentTags": ["turbo"])");
    // Matches the text "12" only through its target tournament, and the tag "addon" only through
    // its rebuy rules, as its own tag is "x".
    m_db.Push(122, "Phase two", R"("time": )" + At(4) + R"(, "buyIn": 501, "targetTournament": 12,
        "tournamentTags": ["x"], "rebuyRules": {"addon": {"chips": 100}})");
    m_db.Push(123, "Plain", R"("time": )" + At(5) + R"(, "targetTournament": "zabcz",
        "tournamentTags": ["addon"], "rebuyRules": {"addon": {"chips": 100}})");
    m_db.Push(124, "Weekly", R"("time": )" + At(6) + R"(, "buyIn": 250, "tournamentTags": ["weekly"])");
    m_db.Push(125, "Weekly dear", R"("time": )" + At(7) + R"(, "buyIn": 300, "tournamentTags": ["weekly"])");
    // Buy-in bounds are inclusive and several ranges are alternatives: 100 and 500 pass the first
    // case, 99 and 501 the second. The text "12" finds 12 by its whole id, 121 by name and 122 by
    // target, but not 120, whose id merely contains it. Text ignores case, game does not. With
    // "ticketsowned", 124 at 250 passes and 125 at 300 does not, even when "weekly" is named as
    // well.
    const struct {
        const char* pszFilter;
        IdList ids;
    } cases[] = {
        {R"({"buyIn": [{"minValue": 100, "maxValue": 500}]})", {120, 121, 123, 124, 125}},
        {R"({"buyIn": [{"maxValue": 99}, {"minValue": 501}]})", {12, 122, 123}},
        {R"({"tname": "abc"})", {120, 123}},
        {R"({"tname": "12"})", {12, 121, 122}},
        {R"({"tags": ["addon"]})", {12, 120, 122, 123}},
        {R"({"tags": ["ticketsowned"]})", {12, 120, 124}},
        {R"({"tags": ["weekly", "ticketsowned"]})", {12, 120, 124}},
        {R"({"tagsExclude": ["turbo", "weekly"]})", {12, 120, 122, 123}},
        {R"({"seats": 9})", {12, 121, 122, 123, 124, 125}},
        {R"({"game": "HoldEm"})", {12, 121, 122, 123, 124, 125}},
        {R"({"seats": 6, "game": "holdem", "tname": "abcd"})", {120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszFilter);
        auto spProvider = Make();
        spProvider->ApplyFilter(CViewHarnessModule::DefinitionValue(c.pszFilter), false);
        spProvider->FinishDataUpdateThread();
        Pass(*spProvider);
        IdList ids = Ids(*spProvider);
        // Drops the 0 of the empty row, so the cases list tournaments only.
        ids.pop_back();
        EXPECT_EQ(ids, c.ids);
    }
}

// Adds a third regular tournament and the helpers for the expanded row, an extra row placed right
// below its tournament that shifts every later position by one.
class MttScheduleExpansionTest : public MttScheduleListTest {
protected:
    // The extra text begins with a comma because it continues a list of JSON members. The list
    // every test starts from has tournaments at positions 0 to 4 and the empty row at 5.
    std::shared_ptr<Provider> MakeExpanding()
    {
        PushPinned(2);
        m_db.Push(7203, "Regular third", R"("time": )" + At(90));
        auto spProvider = Make(R"(, "useMttLevel3Data": true)");
        Pass(*spProvider);
        EXPECT_EQ(Ids(*spProvider), (IdList{7101, 7102, 7201, 7202, 7203, 0}));
        return spProvider;
    }
    // In the expected lists, type 0 is a tournament row, 1 the expanded row and 2 the empty row.
    // This tells the two kinds of 0 in the id lists apart.
    std::vector<int> Types(Provider& provider)
    {
        std::vector<int> vec;
        for (int n = 0; n < provider.GetCount(); ++n)
            vec.push_back(provider.GetItemViewType(n));
        return vec;
    }
};

// Positions refer to the list as shown at the time of the click, expanded row included: after 7102
// opens, position 3 is 7201. The answer is true only when the click opens a row, so both a click
// on the expanded row, which stays open, and one that closes it give false.
TEST_F(MttScheduleExpansionTest, TheExpandedRowFollowsItsTournamentAndClicksOpenMoveOrCloseIt)
{
    auto spProvider = MakeExpanding();
    ktvclienttest::CRecordingTournamentMonitor& monitor = m_services.monitor;
    EXPECT_TRUE(spProvider->ExpandTournamentByItemPos(1)) << "the last pinned row";
    EXPECT_EQ(Ids(*spProvider), (IdList{7101, 7102, 0, 7201, 7202, 7203, 0}));
    EXPECT_EQ(Types(*spProvider), (std::vector<int>{0, 0, 1, 0, 0, 0, 2}));
    EXPECT_EQ(spProvider->GetExpandedRowTournamentId(), 7102u);
    EXPECT_EQ(monitor.Count(7102), 1);
    EXPECT_EQ(ktvpokerlib::dbread::String(spProvider->GetExpandedRowTournamentRecord().GetFromMap("tname")),
              "Pinned 2");
    EXPECT_FALSE(spProvider->ExpandTournamentByItemPos(2)) << "the expanded row itself";
    EXPECT_EQ(spProvider->GetExpandedRowTournamentId(), 7102u);
    EXPECT_TRUE(spProvider->ExpandTournamentByItemPos(3)) << "the row right below the expanded row";
    EXPECT_EQ(Ids(*spProvider), (IdList{7101, 7102, 7201, 0, 7202, 7203, 0}));
    // Moving the row must give up the subscription of the old tournament as well as take one for
    // the new.
    EXPECT_EQ(monitor.Count(7102), 0);
    EXPECT_EQ(monitor.Count(7201), 1);
    EXPECT_TRUE(spProvider->ExpandTournamentByItemPos(5)) << "a row further below";
    EXPECT_EQ(Ids(*spProvider), (IdList{7101, 7102, 7201, 7202, 7203, 0, 0}));
    EXPECT_FALSE(spProvider->ExpandTournamentByItemPos(4)) << "its own row closes it";
    EXPECT_EQ(spProvider->GetExpandedRowTournamentId(), 0u);
    EXPECT_EQ(Ids(*spProvider), (IdList{7101, 7102, 7201, 7202, 7203, 0}));
    EXPECT_FALSE(spProvider->ExpandTournamentByItemPos(5)) << "the empty row";
    EXPECT_TRUE(monitor.Unbalanced().empty());
}

TEST_F(MttScheduleExpansionTest, ARefreshMovesTheExpandedRowWithItsTournamentAndItsDisappearanceClosesIt)
{
    auto spProvider = MakeExpanding();
    ASSERT_TRUE(spProvider->ExpandTournamentByItemPos(3));
    ASSERT_EQ(spProvider->GetExpandedRowTournamentId(), 7202u);
    // Pushing an existing id replaces its record. With a start at 12:05, 7202 now precedes 7201 at
    // 12:30, so its row moves from position 3 to 2 and the expanded row must follow to 3.
    m_db.Push(7202, "Regular late", R"("time": )" + At(5));
    Pass(*spProvider);
    EXPECT_EQ(Ids(*spProvider), (IdList{7101, 7102, 7202, 0, 7201, 7203, 0}));
    EXPECT_TRUE(spProvider->SetSortParameters(0, false)) << "a new direction closes the row";
    EXPECT_EQ(spProvider->GetExpandedRowTournamentId(), 0u);
    // The descending order turns the regular rows around but leaves the pinned ones in place, so
    // position 2 is now 7203, the latest start.
    ASSERT_TRUE(spProvider->ExpandTournamentByItemPos(2));
    EXPECT_EQ(Ids(*spProvider), (IdList{7101, 7102, 7203, 0, 7201, 7202, 0}));
    m_db.Tables().m_tournaments.Update(CViewHarnessModule::DefinitionValue(R"({"trid": 7203, "x": 1})"), "removed",
                                       0);
    // The pass no longer finds 7203 and must close its row, which also ends its subscription.
    Pass(*spProvider);
    EXPECT_EQ(spProvider->GetExpandedRowTournamentId(), 0u);
    EXPECT_EQ(Ids(*spProvider), (IdList{7101, 7102, 7201, 7202, 0}));
    EXPECT_TRUE(m_services.monitor.Unbalanced().empty());
    // Shows that the monitor was called at all; otherwise the empty list above would prove
    // nothing.
    EXPECT_GT(m_services.monitor.Calls(), 0);
}

TEST_F(MttScheduleExpansionTest, SubscriptionsReturnToZeroAfterAnySequence)
{
    // Clicks again count in the list of the moment. {0, 3, 5, 1} opens 7101, 7201, 7203 and 7102
    // in turn. In {3, -1, 3} the first click opens 7202, the pass moves 7201 to 15:20 at the end,
    // and the expanded row lands at 3, so the last click hits the expanded row itself and leaves
    // it open.
    const struct {
        const char* pszName;
        std::vector<int> clicks; // positions clicked; -1 a pass after moving 7201 to the end; -2 a filter
    } cases[] = {
        {"open and leave open", {0}},
        {"move directly between tournaments", {0, 3, 5, 1}},
        {"a rebuilt list moves the tournament", {3, -1, 3}},
        {"a filter closes it", {4, -2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_db.Tables().m_tournaments.Reset();
        {
            auto spProvider = MakeExpanding();
            for (int nClick : c.clicks) {
                if (nClick == -1) {
                    m_db.Push(7201, "Regular early", R"("time": )" + At(200));
                    Pass(*spProvider);
                } else if (nClick == -2) {
                    spProvider->ApplyFilter(CViewHarnessModule::DefinitionValue(R"({"seats": 6})"), false);
                    spProvider->FinishDataUpdateThread();
                    Pass(*spProvider);
                } else {
                    spProvider->ExpandTournamentByItemPos(nClick);
                }
                // Checked after every step: the open subscriptions may include the expanded
                // tournament and no other, and with nothing expanded there may be none.
                const uint64_t uExpanded = spProvider->GetExpandedRowTournamentId();
                for (uint64_t uId : m_services.monitor.Unbalanced())
                    EXPECT_EQ(uId, uExpanded) << "only the expanded tournament is pulled";
            }
            // Drops the references the suite holds, and the end of the block drops the last one,
            // spProvider. Only when the provider is gone must a row that was left open have
            // returned its subscription.
            m_vecProviders.clear();
        }
        EXPECT_TRUE(m_services.monitor.Unbalanced().empty());
    }
}

TEST_F(MttScheduleExpansionTest, ARecordRefreshedInPlaceShowsItsNewDataWithoutAPass)
{
    auto spProvider = MakeExpanding();
    m_db.Push(7202, "Renamed");
    spProvider->UpdateTournamentRecord(7202);
    // The id 0 means no tournament and must change nothing.
    spProvider->UpdateTournamentRecord(0);
    // Position 3 is still 7202: the pushed record has no start time, but without a pass the order
    // stays as it was and only the data is new.
    EXPECT_EQ(ktvpokerlib::dbread::String(spProvider->GetItem(3).GetFromMap("tname")), "Renamed");
    EXPECT_EQ(Ids(*spProvider), (IdList{7101, 7102, 7201, 7202, 7203, 0}));
    EXPECT_FALSE(spProvider->IsEvenDataRowByPosition(-1));
    EXPECT_TRUE(spProvider->IsEvenDataRowByPosition(0));
    EXPECT_FALSE(spProvider->IsEvenDataRowByPosition(1));
    // The expanded row at position 1 shares index 0 with 7101, and 7102 at position 2 keeps index
    // 1. Tournament rows therefore do not change between even and odd when a row opens above them.
    ASSERT_TRUE(spProvider->ExpandTournamentByItemPos(0));
    EXPECT_TRUE(spProvider->IsEvenDataRowByPosition(1)) << "the expanded row takes its tournament's index";
    EXPECT_FALSE(spProvider->IsEvenDataRowByPosition(2));
}

TEST_F(MttScheduleExpansionTest, WithoutAnEmptyRowLayoutTheListEndsWithItsLastTournament)
{
    PushPinned(1);
    // Without the empty row's layout there are two view types instead of three, and no 0 at the
    // end of the ids.
    auto spProvider = Make("", false);
    Pass(*spProvider);
    EXPECT_EQ(spProvider->GetViewTypeCount(), 2);
    EXPECT_EQ(Ids(*spProvider), (IdList{7101, 7201, 7202}));
    // The tournaments take positions 0 to 2, so 3 is one past the end and -1 one before the start:
    // they give an empty value and the id 0.
    EXPECT_TRUE(spProvider->GetItem(3).GetType() == CKtvVariant::Type::NONE);
    EXPECT_EQ(spProvider->GetTournamentId(-1), 0u);
}

} // namespace
