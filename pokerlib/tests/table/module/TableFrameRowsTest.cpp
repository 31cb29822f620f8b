// Rows of a loaded table's message frame that act on its layout: the sit-in button following the hero's in-play
// state, the exit button hidden while the leave and sit-out popup is the one-touch item and shown when its slide
// ends, the overlay buttons' clicks, the nudges, the loyalty overview, and the tiling manager's status changing the
// table's tiling flag only when it differs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyBriefInfoPopup.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"
#include "pokerlib/ui/notifications/CKtvNotificationNudgeCtrl.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"

namespace {

using namespace ktvpokerlib;
using Parameters = IKtvPokerTable::CPokerTableParameters;

constexpr int kTilingStatus = 109095;

constexpr const char* TABLE = R"({
    "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
    "variables": {"playerCommonConfig": {}, "playerSeatConfig": {"2": [{}, {}]}},
    "stageGameLandscape": [{"type": "group", "id": "gameGroup", "children": [
        {"type": "group", "id": "tablePlayerPos0"}, {"type": "group", "id": "tablePlayerPos1"},
        {"type": "group", "id": "pokerTableGameStageMainContainer", "visible": false}]}],
    "stageUILayoutLandscape": [{"type": "group", "id": "ktvPokerTableExitButton"},
                               {"type": "group", "id": "tableMainMenuButton"},
                               {"type": "group", "id": "notificationNudgeCtrl", "visible": false},
                               {"type": "group", "id": "loyaltyBriefInfoPopup", "visible": false},
                               {"type": "group", "id": "sit_in_button", "visible": false}],
    "stageModalLandscape": [{"type": "group", "id": "tableLeaveSitOutPopup"}]})";

class TableFrameRowsTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        Parameters params;
        params.m_nCashGameId = 11;
        params.m_strInstance = "cg000001";
        ASSERT_EQ(m_harness.Open(params), 0);
        ASSERT_TRUE(m_harness.WaitLoaded());
    }
    bool Visible(const char* pszId)
    {
        auto spTable = m_harness.Table();
        libzarn::IStage* pLayout = spTable ? spTable->GetLayoutStage() : nullptr;
        if (!pLayout)
            return false;
        pLayout->Lock();
        const auto spObject = pLayout->GetDisplayObjectPtr(pszId);
        const bool bVisible = spObject && spObject->GetVisible();
        pLayout->Unlock();
        return bVisible;
    }

    ktvpokertest::CTableTestHarness m_harness{ktvpokertest::CTableTestHarness::DEFAULT_PRELOADER, TABLE};
};

TEST_F(TableFrameRowsTest, TheLayoutsButtonsFollowTheirRows)
{
    struct SCase {
        const char* pszName;
        int nId;
        CKtvVariant payload;
        const char* pszObject;
        bool bVisible;
    };
    const SCase cases[] = {
        {"the hero in play shows the sit-in button", ZRM_KTVPOKERLIB_TABLE_HERO_IN_PLAY_CHANGED, CKtvVariant(true),
         "sit_in_button", true},
        {"and out of play hides it", ZRM_KTVPOKERLIB_TABLE_HERO_IN_PLAY_CHANGED, CKtvVariant(false), "sit_in_button",
         false},
        {"the leave and sit-out popup shown hides the exit button", ZRM_KTVPOKERLIB_TABLE_ONE_TOUCH_ITEM_SHOWN,
         CKtvVariant(), "ktvPokerTableExitButton", false},
        {"its slide's end shows it again", ZRM_KTVPOKERLIB_SITOUT_UI_TWEEN_COMPLETED, CKtvVariant(),
         "ktvPokerTableExitButton", true},
    };
    ASSERT_TRUE(Visible("ktvPokerTableExitButton"));
    for (const SCase& c : cases) {
        m_harness.Post(c.nId, c.payload);
        ASSERT_TRUE(ktvpokertest::Settled(m_harness)) << c.pszName;
        EXPECT_EQ(Visible(c.pszObject), c.bVisible) << c.pszName;
    }
}

TEST_F(TableFrameRowsTest, TheOverlayButtonsAnswerTheirClicks)
{
    auto spTable = m_harness.Table();
    auto click = [&](const char* pszId) {
        libzarn::IStage* pLayout = spTable->GetLayoutStage();
        pLayout->Lock();
        const auto spObject = pLayout->GetDisplayObjectPtr(pszId);
        pLayout->Unlock();
        ASSERT_NE(spObject, nullptr) << pszId;
        const size_t nBefore = spTable->Record().vecHandled.size();
        spObject->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
        ASSERT_TRUE(spTable->WaitUntil([&](const auto& record) {
            for (size_t i = nBefore; i < record.vecHandled.size(); ++i)
                if (record.vecHandled[i].nId == libzarn::ZRM_LCLICK_END)
                    return true;
            return false;
        })) << pszId;
    };
    // No main slide menu in this layout: its button stays where it is.
    click("tableMainMenuButton");
    ASSERT_TRUE(ktvpokertest::Settled(m_harness));
    EXPECT_TRUE(Visible("tableMainMenuButton"));
    EXPECT_TRUE(Visible("ktvPokerTableExitButton"));
    // Before the server gave the table its id the popup has no options to offer, so the exit button asks to
    // leave at once, through the table's exit request.
    click("ktvPokerTableExitButton");
    EXPECT_TRUE(spTable->WaitUntil([](const auto& record) {
        for (const auto& handled : record.vecHandled)
            if (handled.nId == ZRM_KTVPOKERLIB_KTVPOKER_TABLE_EXIT_REQUEST)
                return true;
        return false;
    }));
}

TEST_F(TableFrameRowsTest, ANotificationNudgeIsMadeOnTheLayoutOnceAndShowsEachNudge)
{
    auto spTable = m_harness.Table();
    auto shownIn = [](const auto& record) {
        size_t n = 0;
        for (const auto& handled : record.vecHandled)
            n += handled.nId == CKtvNotificationNudgeCtrl::ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_SHOWN_PARAMS ? 1 : 0;
        return n;
    };
    auto shownCount = [&] { return shownIn(spTable->Record()); };
    auto nudge = [](int nId) {
        CKtvVariant payload;
        payload.AddToMap("id", CKtvVariant(nId));
        payload.AddToMap("text", CKtvVariant(std::string("hint")));
        return payload;
    };
    ASSERT_FALSE(Visible("notificationNudgeCtrl"));
    m_harness.Post(CKtvNotificationNudgeCtrl::ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_SHOW, nudge(1));
    ASSERT_TRUE(ktvpokertest::Settled(m_harness));
    EXPECT_TRUE(Visible("notificationNudgeCtrl"));
    // The nudge announces itself on its own stage.
    EXPECT_TRUE(spTable->WaitUntil([&](const auto& record) { return shownIn(record) == 1; }));
    // The same nudge again while it shows is not queued twice; the table keeps its one control.
    m_harness.Post(CKtvNotificationNudgeCtrl::ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_SHOW, nudge(1));
    ASSERT_TRUE(ktvpokertest::Settled(m_harness));
    EXPECT_EQ(shownCount(), 1u);
}

// The nudges of the promotions come as broadcasts.
TEST_F(TableFrameRowsTest, ABroadcastNudgeIsShownOnTheLayout)
{
    CKtvVariant nudge;
    nudge.AddToMap("id", CKtvVariant(7));
    nudge.AddToMap("text", CKtvVariant(std::string("hint")));
    ASSERT_FALSE(Visible("notificationNudgeCtrl"));
    m_harness.Broadcast(CKtvNotificationNudgeCtrl::ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_SHOW, nudge);
    ASSERT_TRUE(ktvpokertest::Settled(m_harness));
    EXPECT_TRUE(Visible("notificationNudgeCtrl"));
}

// The loyalty entry's message makes the overview once on the layout stage and opens it; shown, it is the one-touch
// item, so that a press elsewhere closes it, and the next message opens the same overview again.
TEST_F(TableFrameRowsTest, TheLoyaltyOverviewIsMadeOnceOpenedAndClosedByAPressElsewhere)
{
    auto spTable = m_harness.Table();
    ASSERT_EQ(spTable->GetLoyaltyBriefInfoPopup(), nullptr) << "made at its first call";
    m_harness.Post(CKtvPokerLoyaltyWidgetCtrl::ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_SHOW);
    ASSERT_TRUE(ktvpokertest::Settled(m_harness));
    CKtvPokerLoyaltyBriefInfoPopup* pPopup = spTable->GetLoyaltyBriefInfoPopup();
    ASSERT_NE(pPopup, nullptr);
    EXPECT_TRUE(pPopup->GetVisible());
    EXPECT_TRUE(Visible("loyaltyBriefInfoPopup"));

    m_harness.Post(libzarn::ZRM_LCLICK);
    ASSERT_TRUE(ktvpokertest::Settled(m_harness));
    EXPECT_FALSE(Visible("loyaltyBriefInfoPopup")) << "a press outside closes it";

    m_harness.Post(CKtvPokerLoyaltyWidgetCtrl::ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_SHOW);
    ASSERT_TRUE(ktvpokertest::Settled(m_harness));
    EXPECT_EQ(spTable->GetLoyaltyBriefInfoPopup(), pPopup) << "the same overview";
    EXPECT_TRUE(Visible("loyaltyBriefInfoPopup"));
}

TEST_F(TableFrameRowsTest, TheTilingStatusIsTakenWhenItDiffers)
{
    auto spTable = m_harness.Table();
    auto status = [](bool bActive) {
        CKtvVariant payload;
        payload.AddToMap("IsTilingActive", CKtvVariant(bActive));
        return payload;
    };
    struct SCase {
        const char* pszName;
        CKtvVariant payload;
        bool bTiled;
    };
    const SCase cases[] = {
        {"tiling starts", status(true), true},
        {"a status without the key changes nothing", CKtvVariant(), true},
        {"tiling ends: the stages fill the window again", status(false), false},
        {"the same status again", status(false), false},
    };
    for (const SCase& c : cases) {
        m_harness.Broadcast(kTilingStatus, c.payload);
        ASSERT_TRUE(ktvpokertest::Settled(m_harness)) << c.pszName;
        EXPECT_EQ(spTable->Tiled(), c.bTiled) << c.pszName;
    }
}

} // namespace
