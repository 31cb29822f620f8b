// The all-in equity graph on a stage whose window's juggler the test steps: the labels at their boundaries, the
// segment's shape, everything known drawn at once when shown late, a street's segment wiping in on its board
// message and its point shown only when the wipe ends (on the message thread), a wipe cut short by the next street,
// gradients between winning and losing streets, and broken maps and configurations drawing nothing wrong.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/table/handinfo/CKtvPokerTableEquityGraph.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/table/handinfo/support/CHandInfoStage.h"

using namespace ktvpokerlib;

namespace {

using Graph = CKtvPokerTableEquityGraph;
// The second value of a map entry, which picks the winning or the losing colour for that street.
constexpr int WIN = 1;
constexpr int LOSE = 2;
// The same values stand in decimal in Define, 4280336416 and 4290781216, and have to change
// together with these.
constexpr uint32_t WIN_COLOR = 0xFF20C020u;
constexpr uint32_t LOSE_COLOR = 0xFFC02020u;

// The container starts hidden, so a visible line in a test was shown by the graph.
const char* LINE = R"({"type": "framelayout", "layout_size": ["match_parent", "match_parent"], "visible": false,
    "children": [{"type": "image", "layout_size": [10, 4], "layout_gravity": "left|center_vertical"}]})";
const char* POINT = R"({"type": "framelayout", "layout_size": [20, "match_parent"], "children": [
    {"type": "image", "layout_size": [6, 6], "layout_gravity": "center", "visible": false},
    {"type": "text", "layout_size": [40, 12], "layout_gravity": "center", "visible": false}]})";

// Lines take child indices 0 to 2 and points 3 to 6, as the patterns in GraphConfig expect. The id
// is the container's, "eqGraph", with Elements added.
std::string GraphTree()
{
    return std::string(R"({"type": "framelayout", "layout_size": [200, 100], "children": [
        {"type": "framelayout", "id": "eqGraphElements", "layout_size": ["match_parent", "match_parent"],
         "children": [)") +
           LINE + "," + LINE + "," + LINE + "," + POINT + "," + POINT + "," + POINT + "," + POINT + "]}]}";
}

// pszWidth is pasted in as a complete member with its trailing comma, or as an empty string to
// leave the width out.
std::string GraphConfig(const char* pszWidth)
{
    return std::string(R"({"landscape": {"childrenPatterns": {"equityLineContainers": ["0", "1", "2"],
        "equityLine": "0", "equityPointContainers": ["3", "4", "5", "6"], "equityDot": "0", "equityText": "1"},
        "lineMaxHeight": 80, )") +
           pszWidth + R"( "textVerticalOffsetPercent": 0.1}})";
}

// Steps the juggler and delivers posted messages by hand, so a test can stop in the middle of a
// wipe or between its end and the message that shows the point. The usual order is Define if
// needed, Make, ShowWith, then Grow and Board for each further street.
class TableEquityGraphTest : public ktvpokertest::CHandInfoStage {
protected:
    void SetUp() override
    {
        CHandInfoStage::SetUp();
        Define("\"lineMaxWidth\": 25,", 300);
    }
    // Must run before Make, because Create is handed these definitions. A later call replaces the
    // values SetUp put in. Duration and colours sit under one key, the layout's patterns and sizes
    // under another.
    void Define(const char* pszWidth, int nTween)
    {
        m_definitions.SetParameter("tableAllInEquityGraphConfig",
                                   ktvpokertest::ParseTableJson(R"({"tweenDuration": )" + std::to_string(nTween) +
                                                                R"(, "equityWinningColor": 4280336416,
                                                                     "equityLosingColor": 4290781216})"));
        m_definitions.SetParameter("graphDefLandscape", ktvpokertest::ParseTableJson(GraphTree()));
        m_definitions.SetParameter("eqGraphConfig", ktvpokertest::ParseTableJson(GraphConfig(pszWidth)));
    }
    void Make()
    {
        Add(R"({"type": "framelayout", "layout_size": [400, 300], "children": [
            {"type": "group", "id": "eqGraph", "tag": {"configurationDefId": "graphDef"}}]})");
        m_upGraph = std::make_unique<Graph>(&m_table);
        ASSERT_TRUE(m_upGraph->Create(Find("eqGraph"), &m_definitions));
    }
    // The hero's map grows by a street, as the table hands it in again with each update.
    void Grow(int nStreet, float fEquity, int nColor)
    {
        // An entry for the same street is overwritten. The graph gets the same map address each
        // time, so the call itself tells it of the change.
        m_map[nStreet] = {fEquity, nColor};
        m_upGraph->SetEquityMap(&m_map);
    }
    // Its assertions check the set and its sizes before the helpers below dereference and index
    // them. A failing one leaves only this method, not the test that called it.
    void ShowWith(const Graph::EquityMap& map, int nStreet)
    {
        m_table.m_state.m_nStreet = nStreet;
        m_map = map;
        m_upGraph->SetEquityMap(&m_map);
        ASSERT_TRUE(m_upGraph->Show(true));
        ASSERT_NE(m_upGraph->GetCurrentSet(), nullptr);
        ASSERT_EQ(Set().vecPoints.size(), 4u);
        ASSERT_EQ(Set().vecLineContainers.size(), 3u);
    }
    const Graph::__SDisplayObjectsSet__& Set() const { return *m_upGraph->GetCurrentSet(); }
    bool PointShown(size_t n) const { return Set().vecPoints[n].first->GetVisible(); }
    std::string Label(size_t n) const { return Set().vecPoints[n].second->GetText().c_str(); }
    bool LineShown(size_t n) const { return Set().vecLineContainers[n]->GetVisible(); }
    // The clipped share of the line from its right side: 1 hides it wholly, 0.5 shows the left
    // half and 0 shows it whole.
    float Clip(size_t n) const
    {
        CKtvVariant value;
        Set().vecLineContainers[n]->GetPropertyValue("clipAreaRight", value);
        return value.AsFloat();
    }
    // A board message from the cards container (a sender, as on the stage).
    void Board(int nStreet)
    {
        // Relies on the board ids being consecutive: street 1 gives EVENT_1 itself and street 3
        // the id two above it. Streets run from 1 to 3, as pre-flop has no board.
        m_upGraph->OnMessage(m_spStage.get(), ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_1 + nStreet - 1, CKtvVariant());
    }
    void Step(long long ms)
    {
        // Advancing time can finish a wipe, but that only posts a message; Deliver then hands it
        // to the graph, which shows the point.
        m_window.m_juggler.AdvanceTime(ms);
        m_window.Deliver(*m_upGraph);
    }

    CKtvObject m_definitions;
    Graph::EquityMap m_map;
    // Declared last and so destroyed first, while the definitions and the map it was given still
    // exist.
    std::unique_ptr<Graph> m_upGraph;
};

TEST(TableEquityGraphLabels, BoundariesAndRounding)
{
    // Near the ends the label keeps apart almost certain and certain: 99.5 is ">99%" but 99.9995
    // is "100%", and 0.5 is "<1%" but 0.0005 is "0%". In between a half rounds up, 42.5 to "43%".
    // Values beyond the range are clamped, and NaN reads as "0%".
    const struct {
        float fEquity;
        const char* pszLabel;
    } rows[] = {{99.5f, ">99%"}, {0.5f, "<1%"},     {99.9995f, "100%"}, {0.0005f, "0%"}, {42.5f, "43%"},
                {99.0f, "99%"},  {1.0f, "1%"},      {100.0f, "100%"},   {0.0f, "0%"},    {150.0f, "100%"},
                {-3.0f, "0%"},   {NAN, "0%"},       {INFINITY, "100%"}, {-0.0f, "0%"}};
    for (const auto& row : rows)
        EXPECT_EQ(std::string(Graph::EquityLabel(row.fEquity).c_str()), row.pszLabel) << row.fEquity;
}

TEST(TableEquityGraphShape, ARiseFromThirtyToSeventyPercent)
{
    Graph::SSegment segment;
    // The rise is 40 points of 0.8, so 0.32, over a width of 0.25. The angle is atan(0.32 / 0.25),
    // about 52 degrees, negative for a rise, and the length is the root of 0.25² + 0.32², about
    // 0.4061.
    ASSERT_TRUE(Graph::SegmentShape(30.0f, 70.0f, 0.25f, 0.8f, segment));
    EXPECT_NEAR(segment.fRotation, -52.0f, 0.05f);
    EXPECT_NEAR(segment.fWidth, 0.4061f, 0.0005f);
    ASSERT_TRUE(Graph::SegmentShape(70.0f, 30.0f, 0.25f, 0.8f, segment));
    EXPECT_NEAR(segment.fRotation, 52.0f, 0.05f) << "a fall turns the other way";
    EXPECT_FALSE(Graph::SegmentShape(30.0f, 30.0f, 0.0f, 0.8f, segment)) << "no width, no segment";
    EXPECT_FALSE(Graph::SegmentShape(30.0f, 70.0f, -0.1f, 0.8f, segment));
}

TEST_F(TableEquityGraphTest, ShownAtTheRiverItDrawsEverythingAtOnce)
{
    Make();
    ShowWith({{0, {30.0f, LOSE}}, {1, {70.0f, WIN}}, {2, {50.0f, WIN}}, {3, {99.5f, WIN}}}, 3);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(PointShown(i)) << i;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(LineShown(i)) << i;
        // Whole from the start, with no time advanced: streets already known when the graph is
        // shown are not wiped in.
        EXPECT_FLOAT_EQ(Clip(i), 0.0f) << i;
    }
    EXPECT_EQ(Label(0), "30%");
    EXPECT_EQ(Label(3), ">99%");
    EXPECT_TRUE(Find("eqGraph")->GetVisible());
    EXPECT_EQ(m_upGraph->GetCurrentStreet(), 3);
    // The first segment rises from a losing to a winning street: a gradient; the next two are solid winning.
    const libzarn::CImage& first = *Set().vecLineImages[0];
    // Vertex 0 takes the colour of the street the segment leaves and vertex 1 that of the street
    // it reaches.
    EXPECT_EQ(static_cast<uint32_t>(first.GetVertexColor(0)), LOSE_COLOR);
    EXPECT_EQ(static_cast<uint32_t>(first.GetVertexColor(1)), WIN_COLOR);
    EXPECT_NEAR(first.GetRotation(), -52.0f, 0.05f);
    EXPECT_EQ(Set().vecLineImages[1]->GetColor().m_uARGB, WIN_COLOR);
    EXPECT_EQ(static_cast<uint32_t>(Set().vecLineImages[1]->GetVertexColor(0)),
              static_cast<uint32_t>(Set().vecLineImages[1]->GetVertexColor(1)));
    // Nothing is left to animate, and a board message of a street already reached does nothing.
    m_upGraph->StartAnimation();
    Board(3);
    // Far longer than the 300 ms tween, so a wipe started by mistake would have run its course.
    Step(1000);
    EXPECT_TRUE(LineShown(2));
}

TEST_F(TableEquityGraphTest, TheFlopWipesInAndItsPointShowsWhenTheWipeEnds)
{
    Make();
    ShowWith({{0, {30.0f, WIN}}}, 0);
    EXPECT_TRUE(PointShown(0)) << "pre-flop at once";
    // The board message comes before the flop's equity. It must not use the street up, as the wipe
    // still starts once Grow has supplied the value.
    Board(1);
    EXPECT_FALSE(LineShown(0)) << "no flop equity yet: nothing to draw";
    EXPECT_FALSE(PointShown(1));
    Grow(1, 70.0f, WIN);
    m_upGraph->StartAnimation();
    EXPECT_TRUE(LineShown(0));
    EXPECT_FLOAT_EQ(Clip(0), 1.0f);
    // Half of the 300 ms tween, so half of the line is uncovered.
    Step(150);
    EXPECT_NEAR(Clip(0), 0.5f, 0.01f) << "half way";
    EXPECT_FALSE(PointShown(1));
    // Calls the juggler directly instead of Step, to look at the moment after the tween has ended
    // and before its message is delivered.
    m_window.m_juggler.AdvanceTime(150);
    EXPECT_FLOAT_EQ(Clip(0), 0.0f);
    EXPECT_FALSE(PointShown(1)) << "the completion only posts to the message thread";
    m_window.Deliver(*m_upGraph);
    EXPECT_TRUE(PointShown(1));
    EXPECT_EQ(Label(1), "70%");
    // The flop message again animates nothing more.
    Board(1);
    // A restarted wipe would have set the clip back to 1.
    EXPECT_FLOAT_EQ(Clip(0), 0.0f);
}

TEST_F(TableEquityGraphTest, TheTurnDuringTheFlopWipeFinishesTheFlopFirst)
{
    Make();
    ShowWith({{0, {30.0f, WIN}}}, 0);
    Grow(1, 70.0f, WIN);
    Board(1);
    Step(150);
    Grow(2, 40.0f, LOSE);
    // The turn arrives with 150 ms of the flop's wipe left. The flop's line and point are
    // completed inside this call, before any further time or delivery.
    Board(2);
    EXPECT_FLOAT_EQ(Clip(0), 0.0f) << "the flop's segment is whole";
    EXPECT_TRUE(PointShown(1)) << "and its point shown";
    EXPECT_TRUE(LineShown(1));
    EXPECT_FLOAT_EQ(Clip(1), 1.0f);
    // Sent again while the turn's line is still fully clipped; it must not start a second wipe.
    Board(2);
    Step(300);
    EXPECT_FLOAT_EQ(Clip(1), 0.0f);
    EXPECT_TRUE(PointShown(2));
    // One message for the flop and one for the turn; a restarted turn would have made it three.
    EXPECT_EQ(m_window.Payloads(Graph::ZRM_KTVPOKERLIB_EQUITY_GRAPH_INTERNAL_WIPE_DONE).size(), 2u)
        << "one wipe each: the turn message twice animated once";
}

TEST_F(TableEquityGraphTest, AZeroTweenCompletesAtTheNextStep)
{
    Define("\"lineMaxWidth\": 25,", 0);
    Make();
    EXPECT_EQ(m_upGraph->GetTweenDuration(), 0);
    ShowWith({{0, {50.0f, WIN}}}, 0);
    Grow(1, 50.0f, WIN);
    Board(1);
    // Even without a duration the point is not shown inside the message call; it takes a juggler
    // step and a delivery like any other wipe.
    EXPECT_FALSE(PointShown(1));
    Step(1);
    EXPECT_TRUE(PointShown(1));
}

TEST_F(TableEquityGraphTest, NoWidthDrawsNoSegmentButStillThePoints)
{
    Define("", -5);
    Make();
    EXPECT_EQ(m_upGraph->GetTweenDuration(), 0) << "a negative duration is none";
    // The table stands at street 0, yet the points of later streets with a usable value are drawn
    // too: the map decides. 250 counts as 100.
    ShowWith({{0, {30.0f, WIN}}, {1, {70.0f, WIN}}, {2, {NAN, WIN}}, {3, {250.0f, LOSE}}}, 0);
    EXPECT_FALSE(LineShown(0));
    // With no width there is no shape to compute, and the image must not be left with a NaN angle.
    EXPECT_FALSE(std::isnan(Set().vecLineImages[0]->GetRotation()));
    EXPECT_TRUE(PointShown(1));
    EXPECT_FALSE(PointShown(2)) << "NaN counts as absent";
    EXPECT_TRUE(PointShown(3));
    EXPECT_EQ(Label(3), "100%");
    Board(1);
    Step(1);
    EXPECT_FALSE(LineShown(0));
}

TEST_F(TableEquityGraphTest, HidingDropsARunningWipe)
{
    Make();
    ShowWith({{0, {30.0f, WIN}}}, 0);
    Grow(1, 70.0f, WIN);
    Board(1);
    Step(150);
    // Hiding in the middle of a wipe clears lines and points at once, and the current street goes
    // back to 0.
    ASSERT_TRUE(m_upGraph->Show(false));
    EXPECT_FALSE(Find("eqGraph")->GetVisible());
    EXPECT_FALSE(LineShown(0));
    EXPECT_FALSE(PointShown(0));
    // Runs past the end the dropped wipe would have had, so a late completion would show up here.
    Step(1000);
    EXPECT_FALSE(PointShown(1)) << "the dropped wipe shows nothing";
    EXPECT_EQ(m_upGraph->GetCurrentStreet(), 0);
    // The next hand's graph starts from nothing.
    ShowWith({{0, {55.0f, LOSE}}}, 0);
    EXPECT_TRUE(PointShown(0));
    EXPECT_FALSE(PointShown(1));
}

TEST_F(TableEquityGraphTest, TheHeroLeavingPlayOrTheSettingHideIt)
{
    Make();
    ShowWith({{0, {30.0f, WIN}}}, 0);
    // A payload of false leaves the graph alone; true hides it, provided the message has a sender.
    m_upGraph->OnMessage(m_spStage.get(), ZRM_KTVPOKERLIB_TABLE_HERO_IN_PLAY_CHANGED, CKtvVariant(false));
    EXPECT_TRUE(m_upGraph->GetVisible());
    m_upGraph->OnMessage(nullptr, ZRM_KTVPOKERLIB_TABLE_HERO_IN_PLAY_CHANGED, CKtvVariant(true));
    EXPECT_TRUE(m_upGraph->GetVisible()) << "no sender: not the table's";
    m_upGraph->OnMessage(m_spStage.get(), ZRM_KTVPOKERLIB_TABLE_HERO_IN_PLAY_CHANGED, CKtvVariant(true));
    EXPECT_FALSE(m_upGraph->GetVisible());
    ShowWith({{0, {30.0f, WIN}}}, 0);
    m_table.Set("showAllInEquity", false);
    // The changed setting takes effect with this message, and -1 lets the message go on to others.
    EXPECT_EQ(m_upGraph->OnMessage(m_spStage.get(), ZRM_KTVPOKERLIB_TABLE_GAME_READY, CKtvVariant()), -1);
    EXPECT_FALSE(m_upGraph->GetVisible());
}

TEST_F(TableEquityGraphTest, StreetsArriveWhileTheJugglerRunsOnItsOwnThread)
{
    // A tween of 2 ms against steps of 1 ms lets wipes end on the render thread while this thread
    // is changing streets or hiding.
    Define("\"lineMaxWidth\": 25,", 2);
    Make();
    std::atomic<bool> bStop{false};
    // The thread uses bStop and the window by reference, so it has to be joined before the test
    // returns. Assertions inside Make and ShowWith return from those helpers only, so the join
    // below is still reached; a fatal assertion placed directly in this loop would skip it.
    std::thread render([&] {
        while (!bStop)
            m_window.m_juggler.AdvanceTime(1);
    });
    for (int nHand = 0; nHand < 20; ++nHand) {
        ShowWith({{0, {30.0f, WIN}}}, 0);
        for (int nStreet = 1; nStreet <= 3; ++nStreet) {
            // Equities go 20, 40, 60 and the colours alternate, so each segment joins two
            // different colours.
            Grow(nStreet, nStreet * 20.0f, nStreet % 2 ? LOSE : WIN);
            Board(nStreet);
            m_window.Deliver(*m_upGraph);
        }
        m_upGraph->Show(false);
        // Delivers what was posted before the hide, which must not bring anything back.
        m_window.Deliver(*m_upGraph);
    }
    bStop = true;
    render.join();
    // Once the render thread is joined nothing new is posted, so this empties the queue before the
    // final check.
    m_window.Deliver(*m_upGraph);
    EXPECT_FALSE(m_upGraph->GetVisible());
}

} // namespace
