// The loyalty brief-info popup drawn on the headless root window over the real loyalty table: the bar filled to
// the progress, the indicator at its end and the step-prize markers with their completed marks read back as pixels;
// its two buttons clicked by the window's own pointer input, each closing the popup with its broadcast.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/base/TPoint.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/loyalty/support/CLoyaltySuite.h"
#include "pokerlib/tests/ui/loyalty/support/CLoyaltyTestDatabase.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyBriefInfoPopup.h"

using ktvpokerlib::CKtvPokerLoyaltyBriefInfoPopup;
using Popup = ktvpokerlib::CKtvPokerLoyaltyBriefInfoPopup;
using ktvpokertest::CHeadlessWindows;
using ktvpokertest::Json;

namespace {

constexpr const char* ID = "loyaltyBriefInfoPopup";
// Colours of the quads, 0xAARRGGBB.
constexpr const char* RED = "4294901760";
// Written in decimal because JSON has no hexadecimal numbers: 4278255360 is 0xFF00FF00, opaque
// green.
constexpr const char* GREEN = "4278255360";
constexpr const char* WHITE = "4294967295";
constexpr const char* BLUE = "4278190335";

// Builds one coloured rectangle as JSON, placed from its parent's top left corner. The extra text
// goes in just before the closing brace, so it must be empty or start with a comma.
std::string Quad(const std::string& strId, const char* pszColor, int w, int h, int x = 0, int y = 0,
                 const std::string& strExtra = "")
{
    // An empty id leaves the whole member out, so unnamed quads do not share an empty id.
    return R"({"type": "quad", )" + (strId.empty() ? std::string() : R"("id": ")" + strId + R"(", )") +
           R"("color": )" + pszColor + R"(, "layout_gravity": "top|left", "layout_size": [)" + std::to_string(w) +
           ", " + std::to_string(h) + R"(], "layout_marginLeft": )" + std::to_string(x) +
           R"(, "layout_marginTop": )" + std::to_string(y) + strExtra + "}";
}

// A 200 x 14 strip whose left margin of 10 adds to the popup's own 10, so its children start at
// window x 20. The same offset applies downwards: y 24 is window row 34.
std::string Row(const std::string& strId, int y, const std::string& strChildren)
{
    return R"({"type": "framelayout", )" + (strId.empty() ? std::string() : R"("id": ")" + strId + R"(", )") +
           R"("layout_gravity": "top|left", "layout_size": [200, 14], "layout_marginLeft": 10, "layout_marginTop": )" +
           std::to_string(y) + R"(, "children": [)" + strChildren + "]}";
}

// The popup at (10, 10) of a 320 x 240 root laid out by the stage: the red bar (200 px from x 20, rows 20 to 29),
// four white step-prize markers with green completed marks (rows 34 to 47; a mark is the lower half), the blue
// indicator (rows 50 to 63) and the loyalty and Game Lab buttons in their containers.
std::string PopupDefinition(const char* pszFilter)
{
    const std::string P = ID;
    std::string strSteps;
    // Each marker holds an unnamed white quad with the named green mark above its lower half, so
    // hiding the mark uncovers white. The markers have no margin of their own; the popup has to
    // place them.
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        strSteps += (i ? "," : "") + std::string(R"({"type": "framelayout", "id": ")") + P + "ContainerStepPrize" + n +
                    R"(", "layout_gravity": "top|left", "layout_size": [6, 14], "visible": false, "children": [)" +
                    Quad("", WHITE, 6, 14) + "," + Quad(P + "StepPrizeCompleted" + n, GREEN, 6, 7, 0, 7) + "]}";
    }
    // Both containers cover the same area and hold their button at the same spot, so one click
    // position serves whichever container the popup shows.
    auto container = [&](const char* pszName, const char* pszButton) {
        return R"({"type": "framelayout", "id": ")" + P + pszName +
               R"(", "layout_gravity": "top|left", "layout_size": [300, 60], "layout_marginTop": 150, "children": [)" +
               Quad(P + pszButton, WHITE, 60, 30, 200, 10, R"(, "touchable": true)") + "]}";
    };
    // The filter goes in as raw JSON and must be a complete value. The popup itself starts hidden,
    // so nothing is drawn until Show.
    return R"({"type": "framelayout", "id": "root", "layout_size": [320, 240], "children": [
        {"type": "framelayout", "id": ")" + P + R"(", "layout_gravity": "top|left", "layout_size": [300, 220],
         "layout_marginLeft": 10, "layout_marginTop": 10, "touchable": true, "visible": false,
         "tag": {"filterNonMonetaryMarkets": )" + pszFilter + R"(}, "children": [)" +
           Row("", 10, Quad(P + "CurrentProgressBar", RED, 200, 10)) + "," +
           Row(P + "ContainerStepPrizes", 24, strSteps) + "," +
           Row("", 40, Quad(P + "CurrentPointsProgressIndicator", BLUE, 2, 14)) + "," +
           container("ContainerMonetary", "ButtonOpenLoyalty") + "," +
           container("ContainerNonMonetary", "ButtonOpenGameLab") + "]}]}";
}

// Left open on purpose: Open appends the record's members and the last brace. Level n runs from
// entry n-1's points to entry n's, so level 3 spans 300 to 600 and level 2 spans 100 to 300. The
// third entry alone has step prizes.
constexpr const char* FIVE_LEVELS = R"({"rewards": {"loyaltyLevels": [{"levelUpPoints": 100}, {"levelUpPoints": 300},
    {"levelUpPoints": 600, "stepPrizes": [[1, [["A"]]], [2, [["B"]]], [3, [["C"]]], [4, [["D"]]]]},
    {"levelUpPoints": 1000}, {"levelUpPoints": 2000}]}, )";

class LoyaltyBriefInfoPopupFramesTest : public ktvpokertest::CLoyaltySuite {
protected:
    // Builds a new popup and harness on each call, so a test can loop over cases without state
    // left from the previous one. False means the harness is not up, or the layout or the binding
    // failed.
    bool Make(const char* pszFilter)
    {
        m_spPopup = std::make_shared<CKtvPokerLoyaltyBriefInfoPopup>();
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        return m_upHarness->IsUp() && m_upHarness->Build(PopupDefinition(pszFilter)) &&
               m_upHarness->Bind(m_spPopup, ID, nullptr);
    }
    // Fills the table before showing the popup, and pumps after each step so that posted messages
    // are handled before the caller looks. A failed assertion here leaves only this function; the
    // test body goes on.
    void Open(const std::string& strRest)
    {
        m_env.Loyalty().Update(Json((FIVE_LEVELS + strRest + "}").c_str()));
        ASSERT_TRUE(m_upHarness->Pump());
        if (!m_spPopup->GetVisible()) {
            ASSERT_TRUE(m_spPopup->Show(true));
        }
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // Tests which channels are lit instead of exact values: a channel above 200 counts as lit, and
    // r, g and b say only whether it should be. White is 1, 1, 1, so a white pixel does not pass
    // as red.
    static bool Is(const ktvpokertest::SPresentedFrame& frame, int x, int y, int r, int g, int b)
    {
        const auto rgb = frame.Rgb(x, y);
        return (rgb[0] > 200) == (r > 0) && (rgb[1] > 200) == (g > 0) && (rgb[2] > 200) == (b > 0);
    }

    // Declared first and therefore destroyed last, after the popup and the harness that work over
    // its tables.
    ktvpokertest::CLoyaltyEnvironment m_env;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<CKtvPokerLoyaltyBriefInfoPopup> m_spPopup;
};

// Each case turns a record into pixel positions. Level 3 with 450 points is (450 - 300) / (600 -
// 300) = 0.5, or 100 of 200 pixels; level 2 with 150 is (150 - 100) / (300 - 100) = 0.25, or 50
// pixels.
TEST_F(LoyaltyBriefInfoPopupFramesTest, TheBarIndicatorAndMarkersShowTheRecord)
{
    const char* const MONETARY = R"([{"available": true}])";
    struct SCase {
        const char* pszWhat;
        const char* pszRecord;
        int nFilledTo; // pixels of the 200-pixel bar
        // Only three of the four markers are sampled here.
        bool bMarker[3];
        bool bDone[3];
    } const cases[] = {
        {"level 3 at half, step 2 of 4", R"("loyaltyLevel": 3, "points": 450, "currentStep": 2)", 100,
         {true, true, true}, {true, true, false}},
        {"level 3 above its target, every step done", R"("loyaltyLevel": 3, "points": 900, "currentStep": 4)", 200,
         {true, true, true}, {true, true, true}},
        {"level 2 at a quarter, no step prizes", R"("loyaltyLevel": 2, "points": 150, "currentStep": 1)", 50,
         {false, false, false}, {false, false, false}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ASSERT_TRUE(Make(MONETARY));
        Open(c.pszRecord);
        const auto frame = ktvpokertest::PresentRootWindow();
        ASSERT_TRUE(frame.has_value());
        // Row 25 is the middle of the bar. Three pixels either side of the end leave room for
        // rounding: at 100 filled pixels, x 117 must be red and x 123 must not.
        EXPECT_TRUE(Is(*frame, 20 + c.nFilledTo - 3, 25, 1, 0, 0)) << "the bar's filled end";
        // A full bar ends where its row ends, so there is no unfilled part to sample.
        if (c.nFilledTo < 200) {
            EXPECT_FALSE(Is(*frame, 20 + c.nFilledTo + 3, 25, 1, 0, 0)) << "the bar stops at the progress";
        }
        // The indicator is 2 pixels wide and starts where the fill ends, so its second column is
        // sampled. With a full bar that is x 221, just beyond the 200-pixel row.
        const int nIndicator = 20 + c.nFilledTo;
        EXPECT_TRUE(Is(*frame, nIndicator + 1, 56, 0, 0, 1)) << "the indicator at the progress";
        EXPECT_FALSE(Is(*frame, nIndicator - 10, 56, 0, 0, 1));
        for (int i = 0; i < 3; ++i) {
            // Marker i stands at (i + 1) / 4 of the bar.
            const int x = 20 + 50 * (i + 1) + 3;
            // Row 37 lies in the upper half, which is white whether or not the step is done, so it
            // shows the marker's presence alone.
            EXPECT_EQ(Is(*frame, x, 37, 1, 1, 1), c.bMarker[i]) << "marker " << i;
            // Row 44 lies in the lower half: green for a completed step, white for an open one.
            // Both checks also fail to match when the marker is hidden.
            EXPECT_EQ(Is(*frame, x, 44, 0, 1, 0), c.bMarker[i] && c.bDone[i]) << "completed mark " << i;
            EXPECT_EQ(Is(*frame, x, 44, 1, 1, 1), c.bMarker[i] && !c.bDone[i]) << "open mark " << i;
        }
    }
}

// The filter decides which container is shown, and with it which button lies under the single
// click position.
TEST_F(LoyaltyBriefInfoPopupFramesTest, ItsButtonsAnswerTheWindowsClicks)
{
    struct SCase {
        const char* pszFilter;
        int nBroadcast;
    } const cases[] = {
        {R"([{"available": true}])", CKtvPokerLoyaltyBriefInfoPopup::ZRM_KTVPOKERLIB_LOBBY_SHOW_STAGES_1},
        {R"([{"available": false}])", CKtvPokerLoyaltyBriefInfoPopup::ZRM_KTVPOKERLIB_OPEN_GAME_LAB},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nBroadcast);
        ASSERT_TRUE(Make(c.pszFilter));
        Open(R"("loyaltyLevel": 3, "points": 450)");
        ktvpokertest::CBroadcastWitness witness;
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value()) << "the window shown, laid out and drawn";
        // The buttons' centre: the popup at (10, 10), its containers 150 lower, the button at (200, 10), 60 x 30.
        CHeadlessWindows::UserClick(m_upHarness->Window(), libzarn::TPoint<int>(240, 185));
        // The frame is presented again and the harness pumped before the checks, so that the
        // click's messages have been handled.
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        ASSERT_TRUE(m_upHarness->Pump());
        EXPECT_FALSE(m_spPopup->GetVisible());
        bool bSeen = false;
        for (const auto& message : witness.Collect())
            bSeen = bSeen || message.id == c.nBroadcast;
        EXPECT_TRUE(bSeen);
        // Exactly one hidden message: closing through a button must not announce itself twice.
        EXPECT_EQ(m_upHarness->Posted(Popup::ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_POPUP_HIDDEN).size(), 1u);
    }
}

} // namespace
