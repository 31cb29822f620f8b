// The bottom-bar button on a harness stage: the attention sets' state machine and what sets are refused, the
// selected state from its messages, the click's message posted or broadcast, the hover tint only over roots
// that are not buttons, and the badge kept across an orientation change.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyBottomBarButton.h"

using ktvpokerlib::CKtvPokerLobbyBottomBarButton;
using ktvpokertest::CViewHarnessModule;

namespace {

// The same four values appear in decimal in the definition's tag, because JSON has no hex numbers:
// 0xFF101010 is 4279242768 and 0xFF404040 is 4282400832. Change both places together, or the tint
// checks compare against the wrong colour.
constexpr uint32_t NORMAL = 0xFF101010;
constexpr uint32_t HOVER_NORMAL = 0xFF202020;
constexpr uint32_t SELECTED = 0xFF303030;
constexpr uint32_t HOVER_SELECTED = 0xFF404040;

// Only the root's type varies, since hover depends on it. The child ids are the root's id plus
// Image and AttentionIndicator, which is how the button's image and badge belong to "promo". The
// badge starts invisible, so a lit one was lit by the button.
std::string ButtonDefinition(const std::string& strRootType)
{
    return R"({"type": "group", "id": "bar", "width": 320, "height": 40, "children": [
        {"type": ")" + strRootType + R"(", "id": "promo", "width": 40, "height": 40,
         "tag": {"colorNormalState": 4279242768, "colorHoverNormalState": 4280295456,
                 "colorSelectedState": 4281348144, "colorHoverSelectedState": 4282400832},
         "children": [{"type": "image", "id": "promoImage", "width": 40, "height": 40},
                      {"type": "group", "id": "promoAttentionIndicator", "width": 8, "height": 8,
                       "visible": false}]}]})";
}

// SetUp only brings up an empty stage; a test then calls Bind to build the bar and attach the
// button. ASSERT failures inside Fresh and Bind leave just that helper, not the test that called
// it.
class LobbyBottomBarButtonTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
    }
    void TearDown() override
    {
        // The button is released before the harness that owns the objects it is bound to.
        m_spButton.reset();
        m_upHarness.reset();
    }
    // A new stage for the next case of a table.
    void Fresh()
    {
        m_spButton.reset();
        // Reset first, so the old harness is gone before the new one is constructed. Assigning
        // directly would have both alive for a moment.
        m_upHarness.reset();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
    }
    void Bind(const std::string& strRootType = "group")
    {
        ASSERT_TRUE(m_upHarness->Build(ButtonDefinition(strRootType)));
        m_spButton = std::make_shared<CKtvPokerLobbyBottomBarButton>();
        ASSERT_TRUE(m_upHarness->Bind(m_spButton, "promo", nullptr));
    }
    // The pointer does not own the object and goes stale with the next Fresh.
    libzarn::IDisplayObject* Obj(const char* pszId) const { return m_upHarness->Find(pszId).get(); }
    bool BadgeVisible() const
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return Obj("promoAttentionIndicator")->GetVisible();
    }
    // Reads the colour of the image child, not of the root, as that is where the button puts its
    // tint. The stage is locked while the display object is read.
    uint32_t Tint() const
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return Obj("promoImage")->GetColor().m_uARGB;
    }
    // Calls the handler directly, without the message queue, so the effect can be checked at once.
    // Leaving out pszTarget sends the message without a target.
    int Send(int nId, const char* pszTarget = nullptr)
    {
        return m_spButton->OnMessage(pszTarget ? Obj(pszTarget) : nullptr, nId, CKtvVariant());
    }

    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<CKtvPokerLobbyBottomBarButton> m_spButton;
};

TEST_F(LobbyBottomBarButtonTest, CreateRefusesAContainerWithoutStageOrId)
{
    ASSERT_TRUE(m_upHarness->Build(ButtonDefinition("group")));
    CKtvPokerLobbyBottomBarButton button;
    EXPECT_FALSE(button.Create(nullptr, nullptr));
    // This group has no id, so the button has no name from which to find its children.
    auto spLoose = m_upHarness->Build(R"({"type": "group"})");
    ASSERT_TRUE(spLoose);
    EXPECT_FALSE(button.Create(spLoose, nullptr));
    // The same instance that was refused twice can still be created, so a failed Create leaves
    // nothing behind that blocks the next try.
    EXPECT_TRUE(button.Create(m_upHarness->Find("promo"), nullptr));
    EXPECT_TRUE(button.GetVisible());
}

// Each step: the message sent and whether the badge is lit afterwards. Sets: (1, 2, 3) and (11, 12, 13).
struct SAttentionStep {
    int nMessage;
    bool bBadge;
};

TEST_F(LobbyBottomBarButtonTest, AttentionSetsFollowSetDismissAndRearm)
{
    // In each set the first id lights the badge, the second dismisses it and the third re-arms it.
    // The fifth case shows that the sets are independent: 12 blocks the second set while it is
    // still dark, so after 1 and 11 only the first set is lit, and 2 turns the badge off. Then 13
    // re-arms and 11 lights it.
    const struct {
        const char* pszName;
        std::vector<SAttentionStep> steps;
    } cases[] = {
        {"set lights", {{1, true}}},
        {"dismiss hides and blocks set until re-armed", {{1, true}, {2, false}, {1, false}, {3, false}, {1, true}}},
        {"re-arm alone shows nothing", {{3, false}, {2, false}, {3, false}}},
        {"either set keeps it lit", {{1, true}, {11, true}, {2, true}, {12, false}}},
        {"dismissing one set leaves the other's state",
         {{12, false}, {1, true}, {11, true}, {2, false}, {13, false}, {11, true}}},
        {"unrelated ids change nothing", {{1, true}, {4, true}, {0, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        Fresh();
        Bind();
        ASSERT_TRUE(m_spButton->AddAttentionIndicatorMessagesSet(1, 2, 3));
        ASSERT_TRUE(m_spButton->AddAttentionIndicatorMessagesSet(11, 12, 13));
        for (const SAttentionStep& step : c.steps) {
            // Attention messages are passed on even when the button acts on them, so other
            // receivers get them too.
            EXPECT_EQ(Send(step.nMessage), CKtvPokerLobbyBottomBarButton::MESSAGE_PASSED_ON);
            EXPECT_EQ(BadgeVisible(), step.bBadge) << "after " << step.nMessage;
            EXPECT_EQ(m_spButton->IsAttentionIndicatorShown(), step.bBadge);
        }
        // Four of the six sequences end with the badge lit, so the reset has something to clear.
        m_spButton->ResetAttentionIndicator();
        EXPECT_FALSE(BadgeVisible());
    }
}

TEST_F(LobbyBottomBarButtonTest, AttentionSetsWithZeroRepeatedOrReusedIdsAreRefusedWhole)
{
    // All cases run against an existing set (1, 2, 3). Zero is refused in any position, as are
    // repeats within the set and ids the first set already uses, also in another role. Negative
    // ids are accepted.
    const struct {
        int a, b, c;
        bool bAdded;
    } cases[] = {
        {5, 6, 7, true},   {0, 6, 7, false},  {5, 0, 7, false}, {5, 6, 0, false}, {5, 5, 6, false},
        {5, 6, 6, false},  {6, 5, 6, false},  {1, 8, 9, false}, {8, 2, 9, false}, {8, 9, 3, false},
        {-4, -5, -6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "," + std::to_string(c.b) + "," + std::to_string(c.c));
        Fresh();
        Bind();
        ASSERT_TRUE(m_spButton->AddAttentionIndicatorMessagesSet(1, 2, 3));
        EXPECT_EQ(m_spButton->AddAttentionIndicatorMessagesSet(c.a, c.b, c.c), c.bAdded);
        // A refused set left no id behind: its set message lights nothing, and the first set still works.
        Send(c.a);
        // In the row that reuses 1, the message lights the badge through the first set although
        // the new set was refused.
        EXPECT_EQ(BadgeVisible(), c.bAdded || c.a == 1);
        Send(1);
        EXPECT_TRUE(BadgeVisible());
        Send(2);
        // Message 2 dismisses the first set only, so the badge stays lit exactly when the new set
        // was accepted and lit by c.a.
        EXPECT_EQ(BadgeVisible(), c.bAdded);
    }
}

TEST_F(LobbyBottomBarButtonTest, SelectedStateFollowsItsMessagesAndTintsTheImage)
{
    Bind();
    m_spButton->SetMessageForNormalState(210308);
    m_spButton->SetMessageForSelectedState(210307);
    // A repeated select message keeps the state, unrelated ids leave it alone, and the last step
    // ends selected. That matters for the check after the loop, where a wrongly matched
    // normal-state message would show as a change.
    const struct {
        int nMessage;
        bool bSelected;
    } steps[] = {{210307, true}, {210307, true}, {4, true}, {210308, false}, {0, false}, {210307, true}};
    for (const auto& step : steps) {
        EXPECT_EQ(Send(step.nMessage), CKtvPokerLobbyBottomBarButton::MESSAGE_PASSED_ON);
        EXPECT_EQ(m_spButton->GetSelectedState(), step.bSelected) << step.nMessage;
        EXPECT_EQ(Tint(), step.bSelected ? SELECTED : NORMAL);
    }
    // A message id of 0 switches nothing, also when message 0 arrives.
    m_spButton->SetMessageForSelectedState(0);
    m_spButton->SetMessageForNormalState(0);
    Send(0);
    EXPECT_TRUE(m_spButton->GetSelectedState());
}

TEST_F(LobbyBottomBarButtonTest, AClickPostsOrBroadcastsItsMessageAndIsConsumedWithoutOne)
{
    // An id of 0 means that nothing is sent; the click is consumed all the same.
    const struct {
        int nMessage;
        bool bBroadcast;
    } cases[] = {{0, false}, {0, true}, {210312, false}, {210312, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nMessage) + (c.bBroadcast ? " broadcast" : " posted"));
        Fresh();
        Bind();
        // What is posted reaches the stage as its target; a broadcast reaches the root window without one.
        m_upHarness->Stage()->SetID("barStage");
        m_spButton->SetMessageToExecute(c.nMessage, c.bBroadcast);
        EXPECT_EQ(Send(libzarn::ZRM_LCLICK_END, "promo"), CKtvPokerLobbyBottomBarButton::MESSAGE_CONSUMED);
        // The witness starts collecting before Pump, since the queued messages are delivered
        // there.
        ktvpokertest::CBroadcastWitness witness;
        witness.Collect();
        ASSERT_TRUE(m_upHarness->Pump());
        bool bPosted = false;
        bool bBroadcast = false;
        for (const auto& posted : m_upHarness->Posted(210312)) {
            bPosted = bPosted || posted.strTarget == "barStage";
            bBroadcast = bBroadcast || posted.strTarget.empty();
        }
        // Both flags are checked in each case, so a message that went out both ways would fail as
        // well.
        EXPECT_EQ(bPosted, c.nMessage > 0 && !c.bBroadcast);
        EXPECT_EQ(bBroadcast, c.nMessage > 0 && c.bBroadcast);
        // A click on a child is not the button's.
        EXPECT_EQ(Send(libzarn::ZRM_LCLICK_END, "promoImage"), CKtvPokerLobbyBottomBarButton::MESSAGE_PASSED_ON);
    }
}

TEST_F(LobbyBottomBarButtonTest, HoverTintsOnlyRootsThatAreNotButtons)
{
    const struct {
        const char* pszRootType;
        bool bHoverTints;
    } cases[] = {{"group", true}, {"button", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszRootType);
        Fresh();
        Bind(c.pszRootType);
        // Both root types consume the mouse messages; only the group also remembers the hover and
        // changes its tint.
        EXPECT_EQ(Send(libzarn::ZRM_MOUSE_OVER, "promo"), CKtvPokerLobbyBottomBarButton::MESSAGE_CONSUMED);
        EXPECT_EQ(m_spButton->IsHovered(), c.bHoverTints);
        EXPECT_EQ(Tint(), c.bHoverTints ? HOVER_NORMAL : NORMAL);
        m_spButton->SetSelectedState(true);
        // Selecting while hovered moves from the hover colour of the normal state to that of the
        // selected one, so the tint is worked out from both flags together.
        EXPECT_EQ(Tint(), c.bHoverTints ? HOVER_SELECTED : SELECTED);
        EXPECT_EQ(Send(libzarn::ZRM_MOUSE_LEAVE, "promo"), CKtvPokerLobbyBottomBarButton::MESSAGE_CONSUMED);
        EXPECT_EQ(Tint(), SELECTED);
        // Hiding forgets the hover; a hidden button does not take it.
        Send(libzarn::ZRM_MOUSE_OVER, "promo");
        EXPECT_TRUE(m_spButton->Show(false));
        EXPECT_FALSE(m_spButton->IsHovered());
        // Show returns false when nothing changes: the button is already hidden.
        EXPECT_FALSE(m_spButton->Show(false));
        EXPECT_EQ(Send(libzarn::ZRM_MOUSE_OVER, "promo"), CKtvPokerLobbyBottomBarButton::MESSAGE_PASSED_ON);
        EXPECT_FALSE(m_spButton->IsHovered());
    }
}

TEST_F(LobbyBottomBarButtonTest, AnOrientationChangeRestoresTheBadge)
{
    Bind();
    ASSERT_TRUE(m_spButton->AddAttentionIndicatorMessagesSet(1, 2, 3));
    Send(1);
    m_spButton->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    {
        // The inner scope releases the stage lock before the orientation callback runs.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        EXPECT_FALSE(Obj("promo")->GetVisible());
        // Turned off by hand, as a newly built layout would have it, so only the state kept in the
        // button can light it again.
        Obj("promoAttentionIndicator")->SetVisible(false);
    }
    m_spButton->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
    EXPECT_TRUE(Obj("promo")->GetVisible());
    EXPECT_TRUE(Obj("promoAttentionIndicator")->GetVisible());
}

} // namespace
