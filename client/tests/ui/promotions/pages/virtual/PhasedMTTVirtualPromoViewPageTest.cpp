// The phased tournament page over the real tournaments table: open flights against closed or not-allowed ones, the
// phase-2 pool on the digit cells (without wrapping above 32 bits), the "N/A" texts, the button and hiding.

#include <gtest/gtest.h>

#include <string>

#include "client/tests/ui/promotions/pages/virtual/support/CVirtualPromoPagesFixture.h"
#include "client/ui/promotions/pages/virtual/CPhasedMTTVirtualPromoViewPage.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokertest {
namespace {

// Landscape layout with two tour texts and as many prize pool cells as asked, so that a test can
// have more or fewer cells than the pool has digits.
std::string PhasedDefinitions(int nCells)
{
    return R"({"defPhasedMTTVirtualPromoViewPageLandscape": )" +
           VirtualPageTree("phPage", {"frame:ReadMoreLayout", "button:ButtonOpenTournaments", "TextPromoInfo", "TextPhase1Period",
                                      "TextPhase1TotalTours", "TextPhase2Start", "TextPhase2Qualifiers", "tours:2",
                                      "digits:" + std::to_string(nCells)}) +
           "}";
}

class PhasedMTTVirtualPromoViewPageTest : public CVirtualPromoPagesSuite {
protected:
    // The base set-up runs first because the localizer is used straight afterwards. A test that
    // replaces the item's custom data loses all three language ids set here and so gets the page's
    // default wording.
    void SetUp() override
    {
        CVirtualPromoPagesSuite::SetUp();
        m_upLocalizer->Labels({{"common.text.monthAbbrev.month3", "Mar"}, {"ph.period", "{0}|{1}"}, {"ph.start", "Starts {0}"},
                               {"ph.go", "Go"}});
        m_item.tags = Json(R"(["phased"])");
        m_item.custom = Json(R"({"langIdPhase1Period": "ph.period", "langIdPhase2Start": "ph.start",
                                 "langIdPhase2OpenButtonLabel": "ph.go"})");
    }
    // Adds a tournament carrying the same "phased" tag as the item. The extra text is a run of
    // JSON members without surrounding braces.
    void AddPhased(uint64_t nId, int64_t nTime, const std::string& strExtra) { AddTournament(nId, nTime, strExtra, R"(["phased"])"); }
    // Reads the cells from index 0 upwards, which is lowest digit first, and writes '.' for a cell
    // whose digit is zero, meaning blank. A missing cell adds nothing, so the result is too short
    // and the comparison fails.
    std::string Cells(int nCells) const
    {
        std::string str;
        for (int n = 0; n < nCells; ++n)
            if (auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(Find("phPagePrizepoolValueDigit" + std::to_string(n)).get()))
                str += pCell->GetDigit() ? pCell->GetDigit() : '.';
        return str;
    }
    std::string ButtonLabel() const
    {
        const auto sp = Find("phPageButtonOpenTournaments");
        auto* pText = sp ? static_cast<libzarn::ITextField*>(sp->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD)) : nullptr;
        return pText ? pText->GetText().c_str() : "<none>";
    }
    // Hands the page the end of a left click with the button as sender, bypassing the input
    // handling; the page's return value is passed on.
    int Click(CPhasedMTTVirtualPromoViewPage& page)
    {
        return page.OnMessage(Find("phPageButtonOpenTournaments").get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    }
};

constexpr int64_t HOUR = 3600;

// No flight can be entered, each for its own reason: 1 closed its registration a second ago, 2 is
// still within registration but does not allow entry, and 3 has not started but has target
// tournament 0 instead of 9. The page must then offer tournament 9 itself.
TEST_F(PhasedMTTVirtualPromoViewPageTest, ClosedFlightsLeadToThePhaseTwoLobby)
{
    const int64_t NOW = MONDAY + 10 * HOUR;
    AddPhased(1, MONDAY + 8 * HOUR,
              R"("tournamentStatus":"RUNNING","lastPlayedLevel":8,"targetTournament":9,"registrationCloses":)" + std::to_string(NOW - 1));
    AddPhased(2, MONDAY + 9 * HOUR,
              R"("tournamentStatus":"RUNNING","lastPlayedLevel":8,"targetTournament":9,"entryAllowed":false,"registrationCloses":)" +
                  std::to_string(NOW + HOUR));
    AddPhased(3, MONDAY + 12 * HOUR, R"("tournamentStatus":"NOT_STARTED","lastPlayedLevel":8,"targetTournament":0)");
    AddPhased(9, MONDAY + DAY, R"("tournamentStatus":"NOT_STARTED","firstPlayedLevel":9,"prizePool":1234567)");
    CPhasedMTTVirtualPromoViewPage page;
    ASSERT_TRUE(Make(page, PhasedDefinitions(7)));
    ASSERT_TRUE(page.Show(true));
    EXPECT_FALSE(page.IsPhase1Open());
    EXPECT_EQ(page.GetPhase2TournamentId(), 9u);
    EXPECT_FALSE(Visible("phPageContainerTourItems"));
    EXPECT_FALSE(Visible("phPageTour0"));
    // The pool 1234567 loses its last two digits and becomes 12345, shown from the lowest digit
    // up; the two cells left over stay blank.
    EXPECT_EQ(Cells(7), "54321..");
    EXPECT_EQ(ButtonLabel(), "Go");
    EXPECT_TRUE(Visible("phPageButtonOpenTournaments"));
    // Midnight UTC on the 10th is 01:00 in CET. The literals are split because a hex escape takes
    // in every hex digit that follows, and both the 0 of "01:00" and the C of "CET" are hex
    // digits.
    EXPECT_EQ(TextOf("phPageTextPhase2Start"), "Starts 10\xC2\xA0Mar,\xC2\xA0" "01:00\xC2\xA0" "CET");
    // The witness must exist before the click so that it sees the broadcast.
    CBroadcastWitness witness;
    EXPECT_EQ(Click(page), 0);
    int nSeen = 0;
    for (const auto& message : witness.Collect())
        if (message.id == CVirtualPromoViewPageBase::ZRM_KTVPOKERLIB_TOURNAMENT_LOBBY_OPEN) {
            ++nSeen;
            EXPECT_EQ(message.payload.AsUInt64(), 9u);
        }
    EXPECT_EQ(nSeen, 1);
    // Hiding clears the phase state; showing again recomputes it.
    ASSERT_TRUE(page.Show(false));
    EXPECT_EQ(page.GetPhase2TournamentId(), 0u);
    ASSERT_TRUE(page.Show(true));
    EXPECT_EQ(page.GetPhase2TournamentId(), 9u);
}

// Flight 1 starts at 19:00 UTC and leads to tournament 9, so phase 1 is open. The button then
// leads to the filtered schedule and not to the lobby, and its label is the built-in one because
// the custom data is empty.
TEST_F(PhasedMTTVirtualPromoViewPageTest, OpenFlightsAreListedAndLeadToTheSchedule)
{
    AddPhased(1, MONDAY + 19 * HOUR, R"("tournamentStatus":"NOT_STARTED","lastPlayedLevel":8,"targetTournament":9)");
    AddPhased(9, MONDAY + DAY, R"("tournamentStatus":"NOT_STARTED","firstPlayedLevel":9,"prizePool":500)");
    m_item.custom = Json("{}");
    CPhasedMTTVirtualPromoViewPage page;
    ASSERT_TRUE(Make(page, PhasedDefinitions(3)));
    ASSERT_TRUE(page.Show(true));
    EXPECT_TRUE(page.IsPhase1Open());
    EXPECT_TRUE(Visible("phPageContainerTourItems"));
    EXPECT_EQ(TextOf("phPageTour0"), "9 Mar, 20:00 - T1");
    // Tournament 9 carries the tag too but is phase 2, so it is not listed as a flight and the
    // second text stays hidden.
    EXPECT_FALSE(Visible("phPageTour1"));
    EXPECT_EQ(ButtonLabel(), "PHASE 1 LIST");
    EXPECT_EQ(Cells(3), "5..");
    CBroadcastWitness witness;
    EXPECT_EQ(Click(page), 0);
    int nSeen = 0;
    for (const auto& message : witness.Collect())
        if (message.id == CVirtualPromoViewPageBase::ZRM_KTVPOKERLIB_TOURNAMENT_SCHEDULE_FILTERED_OPEN) {
            ++nSeen;
            EXPECT_TRUE(ktvpokerlib::dbread::IsMap(&message.payload));
        }
    EXPECT_EQ(nSeen, 1);
}

// Each row has a phase 2 tournament and no flights. The value 3000000000 exceeds the signed 32-bit
// maximum of 2147483647, yet must come out as 30000000. A start an hour before the test's present
// blanks all cells, whereas a pool of 0 with a future start shows a single 0.
TEST_F(PhasedMTTVirtualPromoViewPageTest, PoolCellsAndTextsByPhaseTwoStart)
{
    struct SCase {
        const char* pszName;
        int64_t nPhase2Time;
        long long nPool;
        int nCells;
        const char* pszCells;
        bool bNotAvailable;
    } const cases[] = {
        {"worked example", MONDAY + DAY, 1234567, 5, "54321", false},
        {"fewer cells show the lowest digits", MONDAY + DAY, 1234567, 3, "543", false},
        {"above 32 bits stays positive", MONDAY + DAY, 3000000000LL, 9, "00000003.", false},
        {"start in the past", MONDAY + 9 * HOUR, 1234567, 5, ".....", true},
        {"no pool", MONDAY + DAY, 0, 2, "0.", false},
    };
    for (const SCase& test : cases) {
        Fresh();
        AddPhased(9, test.nPhase2Time, R"("firstPlayedLevel":9,"prizePool":)" + std::to_string(test.nPool));
        CPhasedMTTVirtualPromoViewPage page;
        ASSERT_TRUE(Make(page, PhasedDefinitions(test.nCells))) << test.pszName;
        ASSERT_TRUE(page.Show(true)) << test.pszName;
        EXPECT_EQ(Cells(test.nCells), test.pszCells) << test.pszName;
        // Compares two booleans, so rows with a future start must also not read "N/A".
        EXPECT_EQ(TextOf("phPageTextPhase2Start") == "Starts N/A", test.bNotAvailable) << test.pszName;
    }
}

// A known period with start 0 replaces only the start by "N/A"; the end is still formatted,
// midnight UTC on the 11th becoming 01:00 CET.
TEST_F(PhasedMTTVirtualPromoViewPageTest, PeriodStartZeroReadsNotAvailable)
{
    m_item.bPeriod = true;
    m_item.ullPeriodStart = 0;
    m_item.ullPeriodEnd = MONDAY + 2 * DAY;
    CPhasedMTTVirtualPromoViewPage page;
    ASSERT_TRUE(Make(page, PhasedDefinitions(1)));
    ASSERT_TRUE(page.Show(true));
    EXPECT_EQ(TextOf("phPageTextPhase1Period"), "N/A|11\xC2\xA0Mar,\xC2\xA0" "01:00\xC2\xA0" "CET");
    // Nothing to open: no button; the texts the page does not own keep their definitions.
    EXPECT_FALSE(Visible("phPageButtonOpenTournaments"));
    EXPECT_EQ(TextOf("phPageTextPhase1TotalTours"), "from definition");
    // The page still answers 0 to a click on the hidden button although there is no tournament to
    // open.
    EXPECT_EQ(Click(page), 0);
}

} // namespace
} // namespace ktvpokertest
