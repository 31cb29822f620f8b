// The logged-in lobby's top bar at the window's smallest allowed size (960 x 540), its design size and the largest
// one: every label and button of the bar keeps clear of its neighbours, measured from the laid-out objects (text
// where the object shows a text, the box otherwise), and the smallest size's frame is compared with its reviewed
// reference image.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/platform/support/LobbyScreenSupport.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"

namespace {

using namespace ktvbundletest::lobbyscreen;
using ktvbundletest::CScreenRun;
using libzarn::IDisplayObject;
using libzarn::IStage;
using libzarn::TRect;

using ktvbundletest::definitions::LOBBY;

struct SPlaced {
    std::string strId;
    TRect<int> rc;    // what is shown
    TRect<int> rcBox; // the object's box
};

TRect<int> Box(IDisplayObject& object, IDisplayObject& lobby)
{
    TRect<int> rc;
    object.GetBounds(&lobby, rc);
    return rc;
}

// The part of the object the player sees: a text field's text (placed by its horizontal alignment), else its box.
TRect<int> Shown(IDisplayObject& object, IDisplayObject& lobby, bool bText, bool bRightAligned)
{
    TRect<int> rc = Box(object, lobby);
    if (!bText)
        return rc;
    auto* pText = static_cast<libzarn::ITextField*>(object.QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    if (!pText)
        return rc;
    const int nTextWidth = pText->GetTextBounds().GetWidth();
    if (bRightAligned)
        rc.left = rc.right - nTextWidth;
    else
        rc.right = rc.left + nTextWidth;
    return rc;
}

std::vector<SPlaced> s_vecPlaced;

// The bar as the logged-in player sees it: the version, the clock, the balance and the mailbox shown.
void PrepareBar(IStage& stage)
{
    PrepareLoggedInLobby(stage);
    Find(stage, "lobbyBalanceWidget").SetVisible(true);
    SetText(Find(stage, "lobbyBalanceWidgetBalanceText"), "$12,345.67");
    SetText(Find(stage, "genericClockControl"), "21:46 CEST"); // the clock shows its zone
    Find(stage, "lobbyOpenMailbox").SetVisible(true);
}

void MeasureBar(IStage& stage)
{
    IDisplayObject& lobby = Find(stage, "lobby");
    struct SItem {
        const char* pszId;
        bool bText;
        bool bRight;
    };
    const SItem items[] = {{"lobbyTopbarLogotypeContainer", false, false},
                           {"lobbyTitle", true, false},
                           {"lobbyTopBarVersionText", true, false},
                           {"lobbyOpenMailbox", false, false},
                           {"lobbyBalanceWidget", false, false},
                           {"genericClockControl", true, true},
                           {"lobbyMainMenuButton", false, false}};
    s_vecPlaced.clear();
    for (const SItem& item : items)
        s_vecPlaced.push_back({item.pszId, Shown(Find(stage, item.pszId), lobby, item.bText, item.bRight),
                               Box(Find(stage, item.pszId), lobby)});
}

CScreenRun::SScreen BarScreen(int nWidth, int nHeight)
{
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout"};
    screen.nWidth = nWidth;
    screen.nHeight = nHeight;
    screen.fnPrepare = PrepareBar;
    screen.fnRelease = MeasureBar;
    return screen;
}

// Left to right, each shown part ends before the next one starts, a text fits its own box, and all lie within the
// window.
void ExpectClear(int nWidth)
{
    ASSERT_EQ(s_vecPlaced.size(), 7u);
    for (size_t i = 0; i < s_vecPlaced.size(); ++i) {
        const SPlaced& p = s_vecPlaced[i];
        EXPECT_GT(p.rc.GetWidth(), 0) << p.strId << " at " << nWidth;
        EXPECT_GE(p.rc.left, 0) << p.strId << " at " << nWidth;
        EXPECT_LE(p.rc.right, nWidth) << p.strId << " at " << nWidth;
        EXPECT_LE(p.rc.GetWidth(), p.rcBox.GetWidth()) << p.strId << "'s text is wider than its box at " << nWidth;
        if (i + 1 < s_vecPlaced.size()) {
            EXPECT_LE(p.rc.right, s_vecPlaced[i + 1].rc.left)
                << p.strId << " [" << p.rc.left << ", " << p.rc.right << ") reaches "
                << s_vecPlaced[i + 1].strId << " [" << s_vecPlaced[i + 1].rc.left << ", "
                << s_vecPlaced[i + 1].rc.right << ") at " << nWidth;
        }
    }
}

TEST(LobbyTopBarReferenceFrames, EveryLabelKeepsClearAtTheSmallestSize)
{
    Check("lobby-top-bar-smallest", BarScreen(960, 540));
    ExpectClear(960);
}

void ExpectClearAt(int nWidth, int nHeight)
{
    ktvbundletest::SRgbaFrame frame;
    std::string strError;
    ASSERT_TRUE(CScreenRun::Run(BarScreen(nWidth, nHeight), frame, strError)) << strError;
    ExpectClear(nWidth);
}

TEST(LobbyTopBarReferenceFrames, EveryLabelKeepsClearAtTheDesignSize)
{
    ExpectClearAt(1280, 720);
}

TEST(LobbyTopBarReferenceFrames, EveryLabelKeepsClearAtTheLargestSize)
{
    ExpectClearAt(3840, 2160);
}

} // namespace
