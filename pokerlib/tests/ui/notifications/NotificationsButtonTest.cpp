// The lobby's notifications button in a harness: hidden until log-in and after a disconnection, lit by the unread
// count (image tint or the container's own selection), a press by real input asking for the list.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/window/CWindowStub.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/notifications/CKtvPokerNotificationsButton.h"

using ktvpokerlib::CKtvPokerNotificationsButton;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

// Exercises the button through the messages it listens to and through window input, in a layout
// with or without an image child. The two layouts matter because the button shows its selection as
// a tint on the image if there is one, and on the container otherwise. The fixture binds one
// button to its harness and its Send broadcasts a message and pumps, while the unread count test
// builds a harness of its own for each layout. Log-in has to be sent before a press can have an
// effect, as the button starts hidden.
std::string ButtonLayout(bool bWithImage)
{
    const std::string strImage = bWithImage ? R"(, "children": [{"type": "image",
        "id": "lobbyOpenNotificationsListPopupButtonImage", "width": 40, "height": 40}])"
                                            : "";
    return R"({"type": "group", "id": "buttonRoot", "width": 320, "height": 240, "children": [
        {"type": "group", "id": "lobbyOpenNotificationsListPopupButton", "x": 100, "y": 100, "width": 40,
         "height": 40, "visible": false, "touchable": true,
         "tag": {"colorNormalState": 4294967295, "colorSelectedState": 4294901760})" +
           strImage + "}]}";
}

class NotificationsButtonTest : public ktvpokertest::CFrameworkSuite {
protected:
    // Must succeed before Send or ContainerVisible are used, as these work on the layout built
    // here.
    bool Make(bool bWithImage)
    {
        if (!m_harness.IsUp() || !m_harness.Build(ButtonLayout(bWithImage)))
            return false;
        return m_harness.Bind(m_spButton, "lobbyOpenNotificationsListPopupButton", nullptr);
    }
    // The empty target makes it a broadcast, the way log-in and count messages reach the button.
    void Send(int nId, const CKtvVariant& data = CKtvVariant())
    {
        m_harness.Post("", nId, data);
        m_harness.Pump();
    }
    bool ContainerVisible() { return m_harness.Find("lobbyOpenNotificationsListPopupButton")->GetVisible(); }

    CViewHarnessModule m_harness;
    std::shared_ptr<CKtvPokerNotificationsButton> m_spButton = std::make_shared<CKtvPokerNotificationsButton>();
};

TEST_F(NotificationsButtonTest, ShownFromLogInUntilADisconnection)
{
    ASSERT_TRUE(Make(true));
    CKtvPokerNotificationsButton bare;
    EXPECT_FALSE(bare.Create(nullptr, nullptr));
    EXPECT_FALSE(bare.Show(true)) << "not created";
    EXPECT_FALSE(m_spButton->GetVisible()) << "hidden until log-in";
    EXPECT_FALSE(ContainerVisible());
    Send(ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    EXPECT_TRUE(m_spButton->GetVisible());
    EXPECT_TRUE(ContainerVisible());
    // The return value tells whether the visibility changed, so a repeated Show(true) gives false
    // although the button is visible.
    EXPECT_FALSE(m_spButton->Show(true)) << "unchanged";
    Send(ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED);
    EXPECT_FALSE(m_spButton->GetVisible());
    EXPECT_FALSE(ContainerVisible());
}

TEST_F(NotificationsButtonTest, TheUnreadCountLightsTheButton)
{
    // The order matters: "no count" follows a lit state, so a message without the count has to put
    // the button out rather than leave it as it was. A string "3" is not converted and counts as
    // none, as does a negative number.
    struct SCase {
        const char* pszWhat;
        const char* pszData;
        bool bSelected;
    } const cases[] = {
        {"unread notifications", R"({"unreadMessages": 3, "totalMessages": 5})", true},
        {"none unread", R"({"unreadMessages": 0, "totalMessages": 5})", false},
        {"unread again", R"({"unreadMessages": 1})", true},
        {"no count", R"({"totalMessages": 5})", false},
        {"a count of the wrong kind", R"({"unreadMessages": "3"})", false},
        {"a negative count", R"({"unreadMessages": -2})", false},
    };
    for (bool bWithImage : {true, false}) {
        SCOPED_TRACE(bWithImage ? "image tinted" : "container selected");
        CViewHarnessModule harness;
        ASSERT_TRUE(harness.Build(ButtonLayout(bWithImage)));
        auto spButton = std::make_shared<CKtvPokerNotificationsButton>();
        ASSERT_TRUE(harness.Bind(spButton, "lobbyOpenNotificationsListPopupButton", nullptr));
        // The tag's 4294901760 is 0xFFFF0000, opaque red, and its normal colour 4294967295 is
        // 0xFFFFFFFF, opaque white. The image checks below expect these two values.
        EXPECT_EQ(spButton->GetColorSelectedState(), 0xFFFF0000u) << "colours from the container's tag";
        auto spContainer = harness.Find("lobbyOpenNotificationsListPopupButton");
        // Null in the pass without an image, and then not used, since the check below turns to the
        // container.
        auto spImage = harness.Find("lobbyOpenNotificationsListPopupButtonImage");
        for (const SCase& c : cases) {
            SCOPED_TRACE(c.pszWhat);
            harness.Post("", CKtvPokerNotificationsButton::ZRM_KTVPOKERLIB_NOTIFICATIONS_COUNT_UPDATED, Json(c.pszData));
            harness.Pump();
            // No log-in has been sent in this harness yet, so the count is applied to a button
            // that is not shown.
            EXPECT_EQ(spButton->GetSelectedState(), c.bSelected) << "also while hidden";
            if (bWithImage)
                EXPECT_EQ(spImage->GetColor().m_uARGB, c.bSelected ? 0xFFFF0000u : 0xFFFFFFFFu);
            else
                EXPECT_EQ(spContainer->GetSelectedState(), c.bSelected);
        }
        // The button is lit by a count of 2 just before the log-in, and one pump handles both
        // messages in order. An unselected button afterwards is therefore the work of the showing,
        // not a leftover from the last case.
        harness.Post("", CKtvPokerNotificationsButton::ZRM_KTVPOKERLIB_NOTIFICATIONS_COUNT_UPDATED,
                     Json(R"({"unreadMessages": 2})"));
        harness.Post("", ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
        harness.Pump();
        EXPECT_FALSE(spButton->GetSelectedState()) << "every showing starts unselected";
    }
}

TEST_F(NotificationsButtonTest, APressAsksTheLobbyForTheList)
{
    ASSERT_TRUE(Make(true));
    auto* pStub = dynamic_cast<libzarn::CWindowStub*>(m_harness.Window());
    ASSERT_NE(pStub, nullptr);
    // Pushes press and release at (120, 120), inside the button's area from 100 to 140 on both
    // axes. Presenting a frame lets the window take the input, and the pump then delivers the
    // resulting click to the button. The same map serves for both events, with just its "message"
    // value set anew.
    auto press = [&] {
        CKtvVariant message;
        message.AddToMap("message", libzarn::ZRM_LCLICK);
        message.AddToMap("x", 120);
        message.AddToMap("y", 120);
        pStub->PushSystemMessageQueue(message);
        message.AddToMap("message", libzarn::ZRM_LCLICK_END);
        pStub->PushSystemMessageQueue(message);
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        m_harness.Pump();
    };
    press();
    EXPECT_TRUE(m_harness.Posted(CKtvPokerNotificationsButton::ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_SHOW).empty())
        << "hidden: nothing";
    Send(ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    press();
    // The record was not cleared after the press on the hidden button, so a size of 1 covers both
    // presses: none from the first and one from the second.
    const auto posted = m_harness.Posted(CKtvPokerNotificationsButton::ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_SHOW);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].strTarget, m_harness.Stage()->GetID()) << "to the button's stage";
}

} // namespace
