// The all-in equity box: the label across its thresholds and ties, clamping and refused values, the background
// colours, the street taken from the board and moved on only by later board cards, the configured position and
// label side, the font at a smaller stage scale, when the box may be created and shown, and the latest equity shown
// for a street without a record of its own.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerEquityBox.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"

namespace {

using ktvpokerlib::CKtvPokerTablePlayerEquityBox;
using Box = CKtvPokerTablePlayerEquityBox;

// Ties one seat's container and one all-in record to the boxes under test. The box is handed the
// record through a shared pointer, so a test changes the record in place and then calls
// UpdateLabel to make the box read it again.
class EquityBoxTest : public ktvpokertest::CSeatsStageFixture {
protected:
    // The base set-up comes first, and the seat tree must be on the stage before the container is
    // looked up by its id. The equity setting is switched on here because CheckShowConditions
    // refuses without it.
    void SetUp() override
    {
        CSeatsStageFixture::SetUp();
        m_table.Set("showAllInEquity", true);
        AddSeatTree(0);
        m_spContainer = m_spStage->GetDisplayObjectPtr(std::string("seat0EquityBox"));
        m_spPlayer = Record(0, ktvpokerlib::POKER_TABLE_PLAYER_STATUS_ALL_IN);
    }
    // Boxes made by one test share the same container, so the visibility and position left by an
    // earlier box carry over, and the looping tests reset them. The check is an EXPECT because a
    // gtest ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<Box> MakeBox()
    {
        auto box = std::make_unique<Box>(&m_table);
        EXPECT_TRUE(box->Create(m_spContainer, &m_definitions));
        box->UpdatePlayerState(m_spPlayer);
        return box;
    }
    TKtvString<char> Label(const Box& box) const { return box.GetCurrentSet()->m_spLabel->GetText(); }
    uint32_t Background(const Box& box) const { return box.GetCurrentSet()->m_spImage->GetColor().m_uARGB; }

    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    std::shared_ptr<ktvpokerlib::CKtvPokerTableDataPlayerState> m_spPlayer;
};

TEST_F(EquityBoxTest, TheLabelRoundsHalfAwayFromZeroWithinItsThresholdsAndClamps)
{
    struct Case {
        float equity;
        const char* text;
    };
    // 99.5 would round to 100 but stays ">99%", while 99.999 is close enough for "100%"; 0.5 and
    // 0.0005 do the same at the low end. 2.5 gives "3%", which rounding half to even would turn
    // into "2%". The 1e30 values do not fit an integer, so clamping has to come before any
    // conversion.
    const Case cases[] = {
        {99.5f, ">99%"}, {99.999f, "100%"}, {100.0f, "100%"}, {0.5f, "<1%"},  {0.0005f, "0%"},
        {0.0f, "0%"},    {49.5f, "50%"},    {2.5f, "3%"},     {1.0f, "1%"},   {99.0f, "99%"},
        {-3.0f, "0%"},   {250.0f, "100%"},  {1e30f, "100%"},  {-1e30f, "0%"}, {50.4f, "50%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Box::FormatEquity(c.equity), c.text) << c.equity;
}

TEST_F(EquityBoxTest, TheBackgroundTakesTheEquityColourOpaqueOrTheDefault)
{
    auto box = MakeBox();
    struct Case {
        int32_t color;
        uint32_t background;
    };
    // Colour 1 is configured without alpha, colour 2 with a half alpha, colour 7 not at all.
    for (const Case& c : {Case{1, 0xFFAA0000u}, Case{2, 0xFFFF0000u}, Case{7, 0xFF333333u}}) {
        // Writing street 0 again replaces its record, so the label stays at 42% while the
        // background follows the colour index.
        m_spPlayer->UpdateAllInEquityData(0, 42.0f, c.color);
        box->Show(true);
        box->UpdateLabel();
        EXPECT_EQ(Label(*box), "42%");
        EXPECT_EQ(Background(*box), c.background) << c.color;
    }
}

TEST_F(EquityBoxTest, ANonFiniteEquityHidesTheBox)
{
    auto box = MakeBox();
    for (float fBad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()}) {
        // A good value is stored first because the previous round left the box hidden. Show(true)
        // returns true only on a change, so the assertion after it also proves that the box really
        // was hidden.
        m_spPlayer->UpdateAllInEquityData(0, 30.0f, 1);
        box->UpdatePlayerState(m_spPlayer);
        ASSERT_TRUE(box->Show(true));
        box->UpdateLabel();
        EXPECT_EQ(Label(*box), "30%");
        m_spPlayer->UpdateAllInEquityData(0, fBad, 1);
        // UpdateLabel itself hides both the box and its container, without a call to Show. The
        // label keeps the last good text.
        box->UpdateLabel();
        EXPECT_FALSE(box->GetVisible());
        EXPECT_FALSE(m_spContainer->GetVisible());
        EXPECT_EQ(Label(*box), "30%") << "no text of a refused value";
    }
}

TEST_F(EquityBoxTest, TheStreetFollowsTheBoardAndOnlyRises)
{
    auto box = MakeBox();
    // The three equities differ, so the label alone tells which street's record was read.
    m_spPlayer->UpdateAllInEquityData(1, 40.0f, 1);
    m_spPlayer->UpdateAllInEquityData(2, 70.0f, 1);
    m_spPlayer->UpdateAllInEquityData(3, 100.0f, 1);
    m_table.m_state.m_nStreet = 2;
    m_table.m_nDealt = 1; // the turn card is not dealt yet
    box->Show(true);
    box->UpdateLabel();
    EXPECT_EQ(box->GetShownStreet(), 1);
    EXPECT_EQ(Label(*box), "40%");
    // The message stands for a street of its own: EVENT_2 lifts the shown street from 1 to 2, and
    // EVENT_1 afterwards cannot take it back.
    box->OnMessage(m_spContainer.get(), ktvpokerlib::ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_2, CKtvVariant());
    EXPECT_EQ(Label(*box), "70%");
    box->OnMessage(m_spContainer.get(), ktvpokerlib::ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_1, CKtvVariant());
    EXPECT_EQ(box->GetShownStreet(), 2) << "an older board card changes nothing";
    EXPECT_EQ(Label(*box), "70%");
    box->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_3, CKtvVariant());
    EXPECT_EQ(box->GetShownStreet(), 2) << "not without a sender";
    box->OnMessage(m_spContainer.get(), ktvpokerlib::ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_3, CKtvVariant());
    EXPECT_EQ(Label(*box), "100%");
    // The table's street when asked for it; hiding goes back to the start.
    m_table.m_state.m_nStreet = 1;
    // Unlike the board messages, this call may lower the street, here from 3 to 1.
    box->UpdateStreetFromTableState();
    box->UpdateLabel();
    EXPECT_EQ(Label(*box), "40%");
    box->Show(false);
    EXPECT_EQ(box->GetShownStreet(), 0);
    EXPECT_EQ(box->OnMessage(m_spContainer.get(), ktvpokerlib::ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_3, CKtvVariant()),
              -1);
    EXPECT_EQ(box->GetShownStreet(), 0) << "a hidden box ignores the board";
}

TEST_F(EquityBoxTest, ThePositionAndLabelSideComeFromTheFirstKeyFound)
{
    struct Case {
        const char* first;
        const char* second;
        libzarn::TPoint<int> pos;
        float anchor;
    };
    // The order of search is equity_pos in the first entry, equity_pos in the second, then
    // chips_pos: in the second case {3, 4} from the second entry beats the first entry's {1, 2}.
    // The side follows the same preference for the equity key. "left" anchors the image at its
    // right edge (1.0); "right" or no key gives 0.0.
    const Case cases[] = {
        {R"({"equity_pos": [10, 20], "chips_pos": [1, 2]})", R"({"equity_pos": [3, 4]})", {10, 20}, 0.0f},
        {R"({"chips_pos": [1, 2]})", R"({"equity_pos": [3, 4], "equity_label_side": "left"})", {3, 4}, 1.0f},
        {R"({"chips_pos": [1, 2], "chips_label_side": "left"})", "{}", {1, 2}, 1.0f},
        {R"({"equity_label_side": "right", "chips_label_side": "left"})", "{}", {0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        auto box = MakeBox();
        const CKtvVariant first = Json(c.first);
        const CKtvVariant second = Json(c.second);
        box->Configure(1, &first, &second);
        EXPECT_EQ(m_spContainer->GetPos(), c.pos) << c.first;
        EXPECT_FLOAT_EQ(box->GetCurrentSet()->m_spImage->GetAnchorPoint().x, c.anchor) << c.first;
        // The next box uses the same container. The last case configures no position and expects
        // {0, 0}, so it would fail on the {1, 2} left by the case before it.
        m_spContainer->SetPos(0, 0);
    }
}

TEST_F(EquityBoxTest, TheLabelGrowsAtASmallerStageScaleByItsResizeFactor)
{
    auto box = MakeBox();
    const auto& label = box->GetCurrentSet()->m_spLabel;
    // Half scale takes the font from 20 to 25. Returning to 1.0 gives 20 again, so the size is
    // worked out from the designed one and does not build up over calls. A scale above 1 does not
    // shrink it, and NaN leaves it at 20.
    box->OnStageScaleChange(0.5f);
    EXPECT_EQ(label->GetFontSize(), 25);
    box->OnStageScaleChange(1.0f);
    EXPECT_EQ(label->GetFontSize(), 20);
    box->OnStageScaleChange(2.0f);
    EXPECT_EQ(label->GetFontSize(), 20);
    box->OnStageScaleChange(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(label->GetFontSize(), 20);
}

TEST_F(EquityBoxTest, ItNeedsItsConfigurationAndShowsOnlyWhenBettingIsOver)
{
    CKtvObject empty;
    // The same box is tried three times, each with a different thing lacking: the whole
    // configuration, its patterns, and the container.
    Box box(&m_table);
    EXPECT_FALSE(box.Create(m_spContainer, &empty));
    CKtvObject noPatterns;
    noPatterns.SetParameter("defEquityBoxConfig", Json(R"({"colors": {}})"));
    EXPECT_FALSE(box.Create(m_spContainer, &noPatterns));
    EXPECT_FALSE(box.Create(nullptr, &m_definitions));

    auto shown = MakeBox();
    EXPECT_FALSE(shown->CheckShowConditions()) << "no equity yet";
    m_spPlayer->UpdateAllInEquityData(0, 10.0f, 1);
    EXPECT_TRUE(shown->CheckShowConditions());
    m_table.m_state.m_bFinished = false;
    EXPECT_FALSE(shown->CheckShowConditions());
    m_table.m_state.m_bFinished = true;
    m_table.Set("showAllInEquity", false);
    EXPECT_FALSE(shown->CheckShowConditions());
    // Show does not ask CheckShowConditions: the setting is off at this point and the box still
    // appears. A caller has to check the conditions first.
    EXPECT_TRUE(shown->Show(true));
    EXPECT_FALSE(shown->Show(true)) << "no change";
    EXPECT_TRUE(m_spContainer->GetVisible());
}

// The box shows the board's street; the server stores equity under the street it sent it on. A street without
// a record of its own (the showdown of a hand that went all-in on the flop) shows the latest equity before it.
TEST_F(EquityBoxTest, AStreetWithoutItsOwnRecordShowsTheLatestEquityBeforeIt)
{
    struct Case {
        const char* name;
        int32_t tableStreet;
        int dealt;
        std::vector<std::pair<int32_t, float>> records;
        const char* label;
    };
    // In the last case the table is on street 2 but the board has reached 1, so the box starts at
    // 1, finds no record there and falls back to street 0 with 30%. The 80% of street 2 must not
    // leak out early.
    const Case cases[] = {
        {"showdown after an all-in on the flop", 4, 3, {{1, 40.0f}}, "40%"},
        {"showdown after a pre-flop all-in and a flop", 4, 3, {{0, 30.0f}, {1, 55.0f}}, "55%"},
        {"the river's own record", 4, 3, {{1, 40.0f}, {3, 100.0f}}, "100%"},
        {"turn not dealt yet, pre-flop record", 2, 1, {{0, 30.0f}, {2, 80.0f}}, "30%"},
    };
    for (const Case& c : cases) {
        // A new record per case, since streets stored for the previous case would otherwise still
        // be found. It has to be in place before MakeBox, which hands it to the box.
        m_spPlayer = Record(0, ktvpokerlib::POKER_TABLE_PLAYER_STATUS_ALL_IN);
        for (const auto& [street, equity] : c.records)
            m_spPlayer->UpdateAllInEquityData(street, equity, 1);
        m_table.m_state.m_nStreet = c.tableStreet;
        m_table.m_nDealt = c.dealt;
        // The previous case left the container visible, and Show(true) would then report no
        // change. The label is emptied below for a similar reason: a text left from before could
        // pass the check.
        m_spContainer->SetVisible(false);
        auto box = MakeBox();
        box->GetCurrentSet()->m_spLabel->SetText("");
        ASSERT_TRUE(box->Show(true)) << c.name;
        box->UpdateLabel();
        EXPECT_EQ(Label(*box), c.label) << c.name;
    }
}

} // namespace
