// The centred notice on a stage: its dots cycling from the first tick, the same text not restarting it, hiding
// clearing the text so that it can come again, and ticks of other objects or of a hidden panel ignored.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/table/widgets/CKtvPokerTableCentredNotificationPanel.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/ui/support/CViewStage.h"

using Panel = ktvpokerlib::CKtvPokerTableCentredNotificationPanel;

namespace {

// Drives the notification panel on a small stage built from this JSON, with the timer messages
// handed straight to OnMessage instead of being waited for. The fixture adds the layout, creates
// the panel over its root and reads back visibility, field texts and the timer value set on the
// progress field. That timer value tells a fresh start from a running cycle: FIRST_DOT_DELAY_MS
// after a start, DOT_DELAY_MS after a handled tick, 0 once hidden.
constexpr const char* PANEL_LAYOUT = R"({"type": "group", "id": "cn", "width": 320, "height": 80, "children": [
    {"type": "text", "id": "cnTextMessage", "width": 300, "height": 20},
    {"type": "text", "id": "cnTextProgress", "y": 30, "width": 60, "height": 20}]})";

class CentredNotificationPanelTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        m_spRoot = m_upStage->Add(PANEL_LAYOUT);
        ASSERT_NE(m_spRoot, nullptr);
        ASSERT_TRUE(m_panel.Create(m_spRoot, nullptr));
    }
    void TearDown() override
    {
        // The root reference goes before the stage; m_panel is a plain member, so it is destroyed
        // only after TearDown and outlives both.
        m_spRoot.reset();
        m_upStage.reset();
    }
    libzarn::IDisplayObject* Object(const char* pszId)
    {
        // Hands out a raw pointer without ownership, good only while the stage holds the object.
        return m_upStage->Stage()->GetDisplayObjectPtr(std::string(pszId)).get();
    }
    libzarn::ITextField* Text(const char* pszId)
    {
        return static_cast<libzarn::ITextField*>(Object(pszId)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    }
    int Tick(libzarn::IDisplayObject* pSender) { return m_panel.OnMessage(pSender, libzarn::ZRM_STAGE_TIMER, {}); }

    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spRoot;
    Panel m_panel;
};

TEST_F(CentredNotificationPanelTest, TheDotsCycle)
{
    // Three dots wrap to one, and so does a four-dot text, which the cycle itself does not
    // produce.
    const struct {
        const char* pszBefore;
        const char* pszAfter;
    } cases[] = {{"", "."}, {".", ".."}, {"..", "..."}, {"...", "."}, {"....", "."}};
    for (const auto& c : cases)
        EXPECT_EQ(std::string(Panel::NextProgressText(c.pszBefore).c_str()), c.pszAfter) << c.pszBefore;

    EXPECT_FALSE(m_spRoot->GetVisible());
    // OnMessage gives -1 for a tick the panel does not take and 0 for one it handles.
    EXPECT_EQ(Tick(Object("cnTextProgress")), -1) << "hidden: no dots";
    m_panel.ShowText("Waiting for the next hand");
    EXPECT_TRUE(m_spRoot->GetVisible());
    EXPECT_EQ(std::string(Text("cnTextMessage")->GetText().c_str()), "Waiting for the next hand");
    EXPECT_EQ(Object("cnTextProgress")->GetTimerSetValue(), Panel::FIRST_DOT_DELAY_MS);
    // Four ticks go once round: the fourth finds three dots and returns to one.
    for (const char* pszDots : {".", "..", "...", "."}) {
        EXPECT_EQ(Tick(Object("cnTextProgress")), 0);
        EXPECT_EQ(std::string(Text("cnTextProgress")->GetText().c_str()), pszDots);
        EXPECT_EQ(Object("cnTextProgress")->GetTimerSetValue(), Panel::DOT_DELAY_MS);
    }
    EXPECT_EQ(Tick(Object("cnTextMessage")), -1) << "another object's tick";
}

TEST_F(CentredNotificationPanelTest, TheSameTextDoesNotRestartAndHidingClearsIt)
{
    m_panel.ShowText("Seated when the hand ends");
    // This tick moves the timer value from the first delay to DOT_DELAY_MS, so a restart by the
    // next ShowText would show as FIRST_DOT_DELAY_MS.
    Tick(Object("cnTextProgress"));
    m_panel.ShowText("Seated when the hand ends");
    EXPECT_EQ(Object("cnTextProgress")->GetTimerSetValue(), Panel::DOT_DELAY_MS) << "not restarted";
    EXPECT_FALSE(m_panel.Show(true)) << "showing goes through the text";
    EXPECT_TRUE(m_panel.Show(false));
    // Show reports whether the visibility changed, so hiding a second time gives false.
    EXPECT_FALSE(m_panel.Show(false));
    EXPECT_FALSE(m_spRoot->GetVisible());
    EXPECT_TRUE(m_panel.GetShownText().empty());
    EXPECT_EQ(Object("cnTextProgress")->GetTimerSetValue(), 0);
    m_panel.ShowText("Seated when the hand ends");
    EXPECT_TRUE(m_panel.GetVisible());
    EXPECT_EQ(Object("cnTextProgress")->GetTimerSetValue(), Panel::FIRST_DOT_DELAY_MS);
}

TEST_F(CentredNotificationPanelTest, CreateNeedsANamedContainerOnAStage)
{
    Panel panel;
    EXPECT_FALSE(panel.Create(nullptr, nullptr));
    // After a refused Create there is no container, and ShowText has to leave the panel hidden
    // without touching a display object.
    panel.ShowText("nothing to show it on");
    EXPECT_FALSE(panel.GetVisible());
}

} // namespace
