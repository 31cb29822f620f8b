// The turn highlight border and the side bar with two buttons drawn on the headless root window and read back,
// against reference frames within 2 per channel.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/window/IWindow.h"
#include "pokerlib/table/widgets/CKtvPokerTableActionHighlightBorder.h"
#include "pokerlib/table/widgets/CKtvPokerTableButtonsSideBar.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CReferenceFrame.h"
#include "pokerlib/tests/table/actionui/support/CActionPanelTable.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "pokerlib/tests/ui/support/CViewStageFrame.h"

using namespace ktvpokerlib;

namespace {

// Draws two table widgets over a plain green background and compares each picture with a stored
// reference. The fixture puts up the database and then the stage with its background; a test adds
// its own layout, creates its widget while the stage is locked, and passes the frame's name to
// Check, which returns an empty string on a match. The visibility and arrangement are asserted
// before the picture, so a wrong state is reported as such and not as a difference in pixels.
constexpr const char* BORDER = R"({"type": "group", "id": "tableActionHighlightBorder", "width": 320, "height": 240,
    "visible": false, "tag": {"objectsColorFill": ["0", "1", "2", "3"], "colorFocusedState": 4280336448},
    "children": [{"type": "quad", "width": 320, "height": 6, "color": [255, 255, 255]},
                 {"type": "quad", "y": 234, "width": 320, "height": 6, "color": [255, 255, 255]},
                 {"type": "quad", "width": 6, "height": 240, "color": [255, 255, 255]},
                 {"type": "quad", "x": 314, "width": 6, "height": 240, "color": [255, 255, 255]}]})";

// The three placeholders share one grey, so a different colour in the frame can only come from a
// button's configuration. They are 40 high with a gap of 10 between them.
constexpr const char* SIDE_BAR = R"({"type": "group", "id": "tableSideBar", "x": 270, "y": 40, "width": 40,
    "height": 160, "tag": {"configurationId": "sideBar"}, "children": [
        {"type": "quad", "id": "sideBarButton0", "width": 40, "height": 40, "color": [90, 90, 90]},
        {"type": "quad", "id": "sideBarButton1", "y": 50, "width": 40, "height": 40, "color": [90, 90, 90]},
        {"type": "quad", "id": "sideBarButton2", "y": 100, "width": 40, "height": 40, "color": [90, 90, 90]}]})";

// Each inner list belongs to one placeholder, from the top down. Button 1 is configured as a list
// with one entry and button 2 as a plain object, so both forms are read here.
constexpr const char* SIDE_BAR_CONFIGURATION = R"({"placeholdersButtonsAndPriority": [[2], [1], [4]],
    "buttons": {"1": [{"textureNormalProps": {"color": [200, 120, 30]}}],
                "2": {"textureNormalProps": {"color": [40, 110, 220]}}, "4": {}}})";

class TableWidgetsFramesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upDatabase = std::make_unique<ktvpokertest::CScopedAppDatabase>();
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        // Added before a test's own layout, so it lies beneath the widget.
        ASSERT_NE(m_upStage->Add(R"({"type": "quad", "width": 320, "height": 240, "color": [20, 60, 30]})"),
                  nullptr);
    }
    void TearDown() override
    {
        // Reverse of SetUp: the stage goes while the database is still in place.
        m_upStage.reset();
        m_upDatabase.reset();
    }
    // The frame the root window shows, against the reference of the name.
    std::string Check(const char* pszName) { return ktvpokertest::CViewStageFrame::Check(pszName, "widgets", 2); }

    std::unique_ptr<ktvpokertest::CScopedAppDatabase> m_upDatabase;
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
};

TEST_F(TableWidgetsFramesTest, BorderInTheFocusedColour)
{
    (*m_upDatabase)->m_settings.Set("tableFeatureActionKeyboardShortcuts", CKtvVariant(true));
    (*m_upDatabase)->m_settings.Set("tableWindowFocusOnHover", CKtvVariant(true));
    auto spContainer = m_upStage->Add(BORDER);
    ASSERT_NE(spContainer, nullptr);
    // Both settings are stored before the border is created, and the layout starts invisible, so
    // the border shows only if the message below turns it on.
    CKtvPokerTableActionHighlightBorder border;
    // Create and OnMessage run under one lock. Their results are asserted only after Unlock,
    // because a failing ASSERT returns from the test at once and would leave the stage locked.
    m_upStage->Stage()->Lock();
    const bool bCreated = border.Create(spContainer, nullptr);
    // The message carries the handle of the window that became key, here the root window itself.
    border.OnMessage(nullptr, libzarn::ZRM_WINDOW_DID_BECOME_KEY,
                     CKtvVariant(ktvpokertest::CHeadlessFramework::RootWindow()->GetWindowHandle()));
    m_upStage->Stage()->Unlock();
    ASSERT_TRUE(bCreated);
    ASSERT_TRUE(border.GetVisible());
    EXPECT_EQ(Check("highlight_border"), "");
}

TEST_F(TableWidgetsFramesTest, SideBarWithTwoButtons)
{
    ktvpokertest::CActionPanelTable table;
    m_upStage->Stage()->Lock();
    // The table has its hand before the bar exists, since the arrangement is checked right after
    // Create with no further message to the bar.
    table.Apply(ktvpokertest::HandMessage({.strKind = "act", .nTableType = 1}));
    m_upStage->Stage()->Unlock();
    auto spRoot = m_upStage->Add(SIDE_BAR);
    ASSERT_NE(spRoot, nullptr);
    CKtvObject definitions;
    // The key is the one that configurationId in the layout's tag names.
    definitions.SetParameter("sideBar", ktvpokertest::ParseTableJson(SIDE_BAR_CONFIGURATION));
    CKtvPokerTableButtonsSideBar bar(&table);
    m_upStage->Stage()->Lock();
    const bool bCreated = bar.Create(spRoot, &definitions);
    m_upStage->Stage()->Unlock();
    ASSERT_TRUE(bCreated);
    // One entry per placeholder, where 0 is a placeholder left without a button: the third one
    // stays empty although its list names type 4.
    ASSERT_EQ(bar.GetArrangedTypes(), (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(Check("side_bar_two_buttons"), "");
}

} // namespace
