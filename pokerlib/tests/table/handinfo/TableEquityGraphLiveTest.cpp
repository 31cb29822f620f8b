// The all-in equity graph of a real table module on the headless framework: an all-in hand pushed street by street
// with the hero's equity makes the table build the graph on its layout stage, show the pre-flop point at once, and
// wipe the flop's segment in on the board's flop message, its point shown when the wipe ends.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TableHandMessages.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"

namespace {

using Parameters = ktvpokerlib::IKtvPokerTable::CPokerTableParameters;

// The table's whole configuration as one JSON text. The order of the seven children matters: the
// patterns address lines as "0" to "2" and points as "3" to "6", so a child added in front would
// shift them all. The placeholder starts hidden, and its tag names "allInEquityGraph", defined
// under that name with Landscape added.
std::string GraphTable()
{
    const std::string strLine = R"({"type": "framelayout", "layout_size": ["match_parent", "match_parent"],
        "visible": false, "clip": true, "children": [{"type": "image", "layout_size": [10, 4]}]})";
    // Child 0 is the dot and child 1 the label, matching equityDot and equityText. Neither is
    // marked hidden, so a flop dot found hidden in the test was hidden by the graph.
    const std::string strPoint = R"({"type": "framelayout", "layout_size": [20, "match_parent"], "children": [
        {"type": "image", "layout_size": [6, 6]}, {"type": "text", "layout_size": [40, 12]}]})";
    return R"({
        "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
        "variables": {"playerCommonConfig": {}, "playerSeatConfig": {"2": [{}, {}]}},
        "tableAllInEquityGraphConfig": {"tweenDuration": 50, "equityWinningColor": 4280336416,
            "equityLosingColor": 4290781216, "landscape": {"childrenPatterns": {
            "equityLineContainers": ["0", "1", "2"], "equityLine": "0",
            "equityPointContainers": ["3", "4", "5", "6"], "equityDot": "0", "equityText": "1"},
            "lineMaxWidth": 25, "lineMaxHeight": 80, "textVerticalOffsetPercent": 0.1}},
        "allInEquityGraphLandscape": {"type": "framelayout", "layout_size": [200, 100], "children": [
            {"type": "framelayout", "id": "tableAllInEquityGraphElements",
             "layout_size": ["match_parent", "match_parent"], "children": [)" +
           strLine + "," + strLine + "," + strLine + "," + strPoint + "," + strPoint + "," + strPoint + "," + strPoint +
           R"(]}]},
        "stageGameLandscape": [{"type": "group", "id": "gameGroup", "children": [
            {"type": "group", "id": "tablePlayerPos0"}, {"type": "group", "id": "tablePlayerPos1"},
            {"type": "group", "id": "pokerTableGameStageMainContainer", "visible": false}]}],
        "stageUILayoutLandscape": [{"type": "framelayout", "layout_size": [400, 300], "children": [
            {"type": "group", "id": "tableAllInEquityGraph", "visible": false,
             "tag": {"configurationDefId": "allInEquityGraph"}}]}]})";
}

// Every seat all-in with its cards shown, on the street, with the seats' equity.
CKtvObject AllIn(int nStreet, const char* pszEquity)
{
    // The payload is patched as text. If the empty cards field were not found, replace would get
    // npos and throw std::out_of_range, so a changed payload format stops the test at once.
    std::string strPayload = ktvpokertest::HandPayload({.strKind = "act", .nStreet = nStreet});
    const std::string strCards = R"([],"","","")";
    strPayload.replace(strPayload.find(strCards), strCards.size(), R"([],"AsAd|KhKd|QcQs","","")");
    // Inserts before the closing brace, so "[30, 30, 30]" ends the payload as ,"aie":[30, 30,
    // 30]}.
    strPayload.insert(strPayload.size() - 1, std::string(R"(,"aie":)") + pszEquity);
    return ktvpokertest::TableMessage("act", strPayload);
}

// Reads the graph from outside, through the display objects of the layout stage, since the table
// owns the graph and runs on its own.
class TableEquityGraphLiveTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The graph's point of the street: its dot shown and its label, read under the layout stage's lock.
    struct SPoint {
        // True when the graph object exists, is visible and its elements container is found; the
        // defaults mean nothing shown.
        bool bGraph = false;
        bool bShown = false;
        std::string strLabel;
    };
    static SPoint Point(libzarn::IStage* pLayout, int nStreet)
    {
        SPoint point;
        // Objects are looked up afresh under the lock on each call, because the table puts the
        // built graph in place of its placeholder. There is no return before Unlock; an early one
        // would leave the stage locked.
        pLayout->Lock();
        auto spGraph = pLayout->GetDisplayObjectPtr("tableAllInEquityGraph");
        auto spElements = pLayout->GetDisplayObjectPtr("tableAllInEquityGraphElements");
        point.bGraph = spGraph && spGraph->GetVisible() && spElements;
        if (spElements) {
            // The three line containers come first, so pre-flop is "3" and the flop "4"; the
            // flop's label is then "4/1".
            const std::string strPath = std::to_string(3 + nStreet);
            auto spDot = libzarn::CDisplayObject::GetChildByIndexPattern(spElements.get(), (strPath + "/0").c_str());
            auto spLabel = std::dynamic_pointer_cast<libzarn::CTextField>(
                libzarn::CDisplayObject::GetChildByIndexPattern(spElements.get(), (strPath + "/1").c_str()));
            point.bShown = spDot && spDot->GetVisible();
            // The text is copied into the point while the lock is still held, so the caller can
            // compare it later.
            point.strLabel = spLabel ? spLabel->GetText().c_str() : "";
        }
        pLayout->Unlock();
        return point;
    }
    static bool WaitPointShown(libzarn::IStage* pLayout, int nStreet)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The wipe runs in real time, so its end is polled. The lock is free during the 5 ms
        // sleeps, and the limit of 10 seconds is checked after a failed look, so the point is read
        // at least once.
        while (!Point(pLayout, nStreet).bShown) {
            if (std::chrono::steady_clock::now() >= tpEnd)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
};

TEST_F(TableEquityGraphLiveTest, AnAllInHandDrawsTheHerosEquityStreetByStreet)
{
    ktvpokertest::CTableTestHarness harness(ktvpokertest::CTableTestHarness::DEFAULT_PRELOADER, GraphTable());
    Parameters params;
    params.m_nCashGameId = 11;
    params.m_strInstance = "cg000001";
    ASSERT_EQ(harness.Open(params), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    ASSERT_TRUE(spTable);
    libzarn::IStage* pLayout = spTable->GetLayoutStage();
    ASSERT_NE(pLayout, nullptr);
    // The hidden placeholder may be found at this stage, but bGraph stays false because it also
    // asks for visibility and the elements.
    EXPECT_FALSE(Point(pLayout, 0).bGraph) << "no graph before an all-in";

    // All three seats get the same equity, so the expected label does not depend on which seat is
    // the hero's.
    harness.Push(AllIn(0, "[30, 30, 30]"));
    ASSERT_TRUE(ktvpokertest::Applied(harness));
    // The stage is read only after the message is applied and the table has settled; an earlier
    // read could see the state before the hand.
    ASSERT_TRUE(ktvpokertest::Settled(harness));
    SPoint preflop = Point(pLayout, 0);
    EXPECT_TRUE(preflop.bGraph) << "built in place of its placeholder and shown";
    EXPECT_TRUE(preflop.bShown) << "the pre-flop point at once";
    EXPECT_EQ(preflop.strLabel, "30%");
    EXPECT_FALSE(Point(pLayout, 1).bShown);

    harness.Push(AllIn(1, "[70, 70, 70]"));
    ASSERT_TRUE(ktvpokertest::Applied(harness));
    ASSERT_TRUE(ktvpokertest::Settled(harness));
    // The flop equity is known by now and the table has settled, so a dot shown here would mean
    // the wipe had not waited for the board.
    EXPECT_FALSE(Point(pLayout, 1).bShown) << "the flop's point waits for the board";
    // Posted by hand in the place of the cards container; this id is the flop's, the first of the
    // board messages.
    harness.Post(ktvpokerlib::ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_1);
    // The configured tween is 50 ms, far below the limit of the wait.
    ASSERT_TRUE(WaitPointShown(pLayout, 1)) << "shown when the flop's wipe ends";
    EXPECT_EQ(Point(pLayout, 1).strLabel, "70%");
}

} // namespace
