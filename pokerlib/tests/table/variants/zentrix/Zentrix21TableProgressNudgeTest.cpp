// The multiplier-21 table nudge on a harness stage with the real progress bar: shown only while the item
// collects tokens, its shown and hidden messages once per change, the close button, the item's updates and a
// disconnection, after which the item is looked up again.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/variants/zentrix/CZentrix21TableProgressNudge.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/tests/ui/zentrix/zentrix21/support/Zentrix21BarLayout.h"
#include "pokerlib/ui/zentrix/zentrix21/CZentrix21ProgressBarCtrl.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CZentrix21ProgressBarCtrl;
using ktvpokerlib::CZentrix21TableProgressNudge;

constexpr int NUDGE_SHOWN = CZentrix21TableProgressNudge::ZRM_KTVPOKERLIB_ZENTRIX21_TABLE_NUDGE_SHOWN;
constexpr int NUDGE_HIDDEN = CZentrix21TableProgressNudge::ZRM_KTVPOKERLIB_ZENTRIX21_TABLE_NUDGE_HIDDEN;

// The panel finds its bar through the id in its tag. With an empty tag the bar is still in the
// tree but the panel does not know it. The group starts hidden, so only the panel can make it
// visible.
std::string ProgressNudgeLayout(bool bWithBar)
{
    return std::string(R"({"type": "group", "id": "z21nudge", "width": 400, "height": 100, "visible": false,
        "tag": )") + (bWithBar ? R"({"progressCtrlObjId": "z21bar"})" : "{}") + R"(, "children": [)" + BarLayout() +
           R"(, {"type": "group", "id": "z21nudgeButtonClose", "width": 20, "height": 20}]})";
}

// The fixture puts a fake promotions helper behind the application's service query and binds a
// real nudge to a harness stage. Tests change m_item or the helper's pointer to it, then call Show
// or send messages and count what the nudge posted.
class Zentrix21TableProgressNudgeTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Only the promotions helper is answered; any other service is reported as not available.
        // The cast to the interface comes before the pointer is stored as void*, because the
        // receiver reads it back as that interface and the fake's own address may differ.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_helper);
            return true;
        });
        m_helper.pZentrix21 = &m_item;
        // The panel's bar is the plain control, whatever an earlier test installed.
        CZentrix21ProgressBarCtrl::SetCreator([] { return std::make_unique<CZentrix21ProgressBarCtrl>(); });
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
    }
    void TearDown() override
    {
        // The nudge is bound to the harness's display objects and so goes first. The reset
        // afterwards removes the service query, whose lambda holds this fixture's address.
        m_spNudge.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    void Make(bool bWithBar = true)
    {
        // ASSERT works here because Make returns nothing. It leaves Make only, so a failed build
        // shows up as a failure recorded in this function.
        ASSERT_TRUE(m_upHarness->Build(ProgressNudgeLayout(bWithBar)));
        m_definitions = CViewHarnessModule::Definitions(BarDefinitions());
        m_spNudge = std::make_shared<CZentrix21TableProgressNudge>();
        ASSERT_TRUE(m_upHarness->Bind(m_spNudge, "z21nudge", &m_definitions));
        m_spNudge->SetTableInstance("table-7");
    }
    // Posted messages wait in a queue, so the queue is pumped before counting. The number covers
    // everything posted since the harness was built, not just since the last call.
    size_t Count(int nId)
    {
        EXPECT_TRUE(m_upHarness->Pump());
        return m_upHarness->Posted(nId).size();
    }
    bool ContainerShown() const { return m_upHarness->Find("z21nudge")->GetVisible(); }
    // A null sender stands for a message that comes from no display object, such as an item update
    // or a disconnection.
    int Message(const char* pszSender, int nId)
    {
        return m_spNudge->OnMessage(pszSender ? m_upHarness->Find(pszSender).get() : nullptr, nId, CKtvVariant());
    }

    CFakeZentrix21Item m_item;
    CFakeMultiplierPromotionsHelper m_helper;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CZentrix21TableProgressNudge> m_spNudge;
};

TEST_F(Zentrix21TableProgressNudgeTest, ShowsOnceWithItsProgressBarAndHidesOnce)
{
    Make();
    ASSERT_NE(m_spNudge->GetProgressBar(), nullptr);
    EXPECT_TRUE(m_spNudge->Show(true));
    // Show returns true only when the visibility changes, so the repeated call returns false and
    // must not post a second message. The same holds for hiding below.
    EXPECT_FALSE(m_spNudge->Show(true));
    EXPECT_EQ(Count(NUDGE_SHOWN), 1u);
    EXPECT_TRUE(ContainerShown());
    EXPECT_TRUE(m_spNudge->GetProgressBar()->GetVisible());
    EXPECT_TRUE(m_spNudge->Show(false));
    EXPECT_FALSE(m_spNudge->Show(false));
    EXPECT_EQ(Count(NUDGE_HIDDEN), 1u);
    EXPECT_FALSE(ContainerShown());
    EXPECT_FALSE(m_spNudge->GetProgressBar()->GetVisible());
}

TEST_F(Zentrix21TableProgressNudgeTest, StaysHiddenWithoutAnItemThatCollectsTokens)
{
    struct SCase {
        const char* pszWhat;
        bool bItem;
        bool bCollecting;
    };
    for (const SCase& c : {SCase{"no item", false, true}, SCase{"not collecting", true, false}}) {
        // Each case gets a new harness, so the message counts start from zero. SetUp also puts the
        // helper's pointer back to m_item, so the case's own values have to be set after it.
        TearDown();
        SetUp();
        m_helper.pZentrix21 = c.bItem ? &m_item : nullptr;
        // SetUp does not touch this flag and m_item lives as long as the fixture, so every case
        // sets it explicitly.
        m_item.bCollecting = c.bCollecting;
        Make();
        EXPECT_FALSE(m_spNudge->Show(true)) << c.pszWhat;
        EXPECT_FALSE(m_spNudge->GetVisible()) << c.pszWhat;
        EXPECT_FALSE(ContainerShown()) << c.pszWhat;
        EXPECT_EQ(Count(NUDGE_SHOWN) + Count(NUDGE_HIDDEN), 0u) << c.pszWhat;
    }
}

TEST_F(Zentrix21TableProgressNudgeTest, AnItemUpdateHidesThePanelOnlyWhenCollectingStopped)
{
    Make();
    ASSERT_TRUE(m_spNudge->Show(true));
    // The message carries no state. The panel asks the item again, and only its answer decides:
    // the same message leaves the panel up here and hides it once bCollecting is false.
    Message(nullptr, CZentrix21ProgressBarCtrl::ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED);
    EXPECT_TRUE(m_spNudge->GetVisible()) << "still collecting";
    m_item.bCollecting = false;
    Message(nullptr, CZentrix21ProgressBarCtrl::ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED);
    EXPECT_FALSE(m_spNudge->GetVisible());
    EXPECT_FALSE(ContainerShown());
    EXPECT_EQ(Count(NUDGE_HIDDEN), 1u);
}

TEST_F(Zentrix21TableProgressNudgeTest, ATurnBringsAShownPanelBackWithItsBarAndCloseButtonAndLeavesAHiddenOneHidden)
{
    Make();
    libzarn::CStage* pStage = m_upHarness->Stage();
    // The two calls belong together: the first puts the panel away, the second finds its objects
    // on the given stage again and restores the earlier visibility. The check in between makes
    // sense only for a panel that was shown.
    const auto turn = [&](bool bCheckBetween) {
        pStage->Lock();
        m_spNudge->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
        if (bCheckBetween) {
            EXPECT_FALSE(ContainerShown()) << "hidden while the table turns";
        }
        m_spNudge->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, pStage);
        pStage->Unlock();
    };
    turn(false);
    EXPECT_FALSE(ContainerShown()) << "a hidden panel stays hidden";
    EXPECT_FALSE(m_spNudge->GetVisible());
    ASSERT_TRUE(m_spNudge->Show(true));
    turn(true);
    EXPECT_TRUE(m_spNudge->GetVisible());
    EXPECT_TRUE(ContainerShown());
    ASSERT_NE(m_spNudge->GetProgressBar(), nullptr);
    EXPECT_TRUE(m_spNudge->GetProgressBar()->GetVisible());
    // Hiding and restoring around a turn happen silently. Receivers of the messages see one
    // continuous showing, so neither count may grow.
    EXPECT_EQ(Count(NUDGE_SHOWN), 1u) << "the turn is no new showing";
    EXPECT_EQ(Count(NUDGE_HIDDEN), 0u);
    // The result 0 means that the click was handled, which shows that the button is recognised
    // after the objects were looked up again.
    EXPECT_EQ(Message("z21nudgeButtonClose", libzarn::ZRM_LCLICK_END), 0) << "the close button after the turn";
    EXPECT_FALSE(ContainerShown());
}

TEST_F(Zentrix21TableProgressNudgeTest, TheCloseButtonHidesOnlyAShownPanel)
{
    Make(false);
    EXPECT_EQ(m_spNudge->GetProgressBar(), nullptr) << "no bar named: the panel works without one";
    EXPECT_EQ(Message("z21nudgeButtonClose", libzarn::ZRM_LCLICK_END), -1) << "hidden: not the panel's click";
    // The first click returned -1 because the panel was hidden. After showing, the same message is
    // consumed with 0 and hides the panel.
    ASSERT_TRUE(m_spNudge->Show(true));
    EXPECT_EQ(Message("z21nudgeButtonClose", libzarn::ZRM_LCLICK_END), 0);
    EXPECT_FALSE(m_spNudge->GetVisible());
    EXPECT_EQ(Count(NUDGE_HIDDEN), 1u);
}

TEST_F(Zentrix21TableProgressNudgeTest, AfterADisconnectionTheItemIsLookedUpAgain)
{
    Make();
    ASSERT_TRUE(m_spNudge->Show(true));
    // The panel drops its item but returns -1, so other receivers can still act on the
    // disconnection.
    EXPECT_EQ(Message(nullptr, CZentrix21ProgressBarCtrl::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED), -1);
    // With the item forgotten an update cannot ask it: the panel hides rather than use a gone item.
    Message(nullptr, CZentrix21ProgressBarCtrl::ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED);
    EXPECT_FALSE(m_spNudge->GetVisible());
    CFakeZentrix21Item other;
    other.bCollecting = false;
    // The helper now hands out a different item. If the panel had kept m_item, which still
    // collects, the next Show(true) would succeed; its refusal proves the new lookup.
    m_helper.pZentrix21 = &other;
    EXPECT_FALSE(m_spNudge->Show(true)) << "the new item is asked, and it does not collect";
    other.bCollecting = true;
    EXPECT_TRUE(m_spNudge->Show(true));
}

} // namespace
} // namespace ktvpokertest
