// The mailbox button on a harness stage: counts of any kind from 109011, the number shown, hidden for zero and
// below, a click broadcasting 208294 that hides it until the next count, and disconnection.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "client/lobby/bottombar/CTalvekLobbyUnreadMessagesButton.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

using Button = CTalvekLobbyUnreadMessagesButton;

constexpr const char* MAILBOX_TREE = R"({"type": "group", "id": "lobbyOpenMailbox", "width": 60, "height": 40,
    "visible": false, "children": [
    {"type": "button", "id": "lobbyOpenMailboxButton", "width": 40, "height": 40, "tag": {"linkId": "mailbox"}},
    {"type": "text", "id": "lobbyOpenMailboxUnreadMailText", "width": 20, "height": 20}]})";

class LobbyUnreadMessagesButtonTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(MAILBOX_TREE));
        m_spButton = std::make_shared<Button>();
        ASSERT_TRUE(m_upHarness->Bind(m_spButton, "lobbyOpenMailbox", nullptr));
    }
    void TearDown() override
    {
        m_spButton.reset();
        m_upHarness.reset();
    }
    bool RootVisible() const
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return m_upHarness->Find("lobbyOpenMailbox")->GetVisible();
    }
    std::string CountText() const
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        const auto spText = m_upHarness->Find("lobbyOpenMailboxUnreadMailText");
        auto* pField =
            static_cast<libzarn::ITextField*>(spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return std::string(pField->GetText().c_str());
    }
    int Count(const char* pszPayload)
    {
        return m_spButton->OnMessage(nullptr, Button::ZRM_KTVPOKERLIB_UNREAD_MESSAGES_COUNT, Json(pszPayload));
    }

    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<Button> m_spButton;
};

TEST_F(LobbyUnreadMessagesButtonTest, CountsShowTheNumberAndHideTheButtonAtZeroAndBelow)
{
    const struct {
        const char* pszPayload;
        bool bVisible;
        const char* pszText; // null: unchanged
    } steps[] = {
        {R"({"unreadMessages": 0})", false, ""},
        {R"({})", false, ""},
        {R"({"unread": 3})", false, ""},
        {R"({"unreadMessages": "3"})", false, ""},
        {R"({"unreadMessages": 3})", true, "3"},
        {R"({"unreadMessages": [4]})", true, "3"},
        {R"([1, 2])", true, "3"},
        {R"("unreadMessages")", true, "3"},
        {R"({"unreadMessages": 1})", true, "1"},
        {R"({"unreadMessages": 99999999999})", true, "2147483647"},
        {R"({"unreadMessages": -5})", false, "2147483647"},
        {R"({"unreadMessages": 12})", true, "12"},
        {R"({"unreadMessages": 0})", false, "12"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.pszPayload);
        EXPECT_EQ(Count(step.pszPayload), Button::MESSAGE_PASSED_ON);
        EXPECT_EQ(RootVisible(), step.bVisible);
        EXPECT_EQ(m_spButton->GetVisible(), step.bVisible);
        EXPECT_EQ(CountText(), step.pszText);
    }
}

TEST_F(LobbyUnreadMessagesButtonTest, AClickAnnouncesTheMessagesWereSeenAndHidesUntilTheNextCount)
{
    ktvpokertest::CBroadcastWitness witness;
    auto* pButton = m_upHarness->Find("lobbyOpenMailboxButton").get();
    // Hidden: the click is not the mailbox's.
    EXPECT_EQ(m_spButton->OnMessage(pButton, libzarn::ZRM_LCLICK_END, CKtvVariant()), Button::MESSAGE_PASSED_ON);
    Count(R"({"unreadMessages": 3})");
    EXPECT_EQ(m_spButton->OnMessage(m_upHarness->Find("lobbyOpenMailboxUnreadMailText").get(),
                                    libzarn::ZRM_LCLICK_END, CKtvVariant()),
              Button::MESSAGE_PASSED_ON);
    EXPECT_EQ(m_spButton->OnMessage(pButton, libzarn::ZRM_LCLICK_END, CKtvVariant()), Button::MESSAGE_CONSUMED);
    bool bAnnounced = false;
    for (const auto& message : witness.Collect())
        bAnnounced = bAnnounced || message.id == Button::ZRM_TALVEK_UNREAD_MESSAGES_CHANGED;
    EXPECT_TRUE(bAnnounced);
    // The announcement comes back to the button, which hides; only a new count shows it again.
    m_spButton->OnMessage(nullptr, Button::ZRM_TALVEK_UNREAD_MESSAGES_CHANGED, CKtvVariant());
    EXPECT_FALSE(RootVisible());
    Count(R"({"unreadMessages": 0})");
    EXPECT_FALSE(RootVisible());
    Count(R"({"unreadMessages": 2})");
    EXPECT_TRUE(RootVisible());
    EXPECT_EQ(CountText(), "2");
    m_spButton->OnMessage(nullptr, Button::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
    EXPECT_FALSE(RootVisible());
}

TEST_F(LobbyUnreadMessagesButtonTest, AnOrientationChangeShowsTheCountAgain)
{
    Count(R"({"unreadMessages": 4})");
    m_spButton->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(RootVisible());
    m_spButton->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    EXPECT_TRUE(RootVisible());
    EXPECT_EQ(CountText(), "4");
}

} // namespace
