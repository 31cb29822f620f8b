// The tier selector on a stage of the headless root window with the test game's three buttons: which tiers are
// offered from a storage, which tier becomes active as tiers come and go, clicks and their messages, enabling.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/window/IWindow.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/tests/game/promo/support/CTestPromotionGameStorage.h"
#include "pokerlib/tests/game/promo/support/TestPromotionGameDefinition.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
#include "pokerlib/tests/ui/support/CViewStage.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CKtvPromoGameTierSelectorCtrl;

// Both strings are pasted in as raw JSON, so they must be complete arrays. A negative nBrokenTier
// leaves the unfinished round out, while 0 is a real tier and adds "brokenGame" with tier 0.
CKtvVariant LoginAnswer(const std::string& strTokens, const std::string& strPrizes, int nBrokenTier = -1)
{
    std::string str = R"({"tags": ["login", "ok"], "payLoad": {"gameId": "testgame", "tokensAvailable": )" + strTokens +
                      R"(, "prizeTable": )" + strPrizes;
    if (nBrokenTier >= 0)
        str += R"(, "brokenGame": {"tier": )" + std::to_string(nBrokenTier) + R"(, "restoreState": "spin1"})";
    // Closes the payload and then the message. The first literal leaves both open so that the
    // optional round can be appended in between.
    str += "}}";
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(str, value);
    return value;
}

class PromoGameTierSelectorTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upStage = std::make_unique<CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        m_spContainer = m_upStage->Add(TestPromotionGameTierSelector().c_str());
        ASSERT_NE(m_spContainer, nullptr);
        m_spRecorder = std::make_shared<CMessageRecorder>();
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
        m_spSelector = std::make_shared<CKtvPromoGameTierSelectorCtrl>();
        ASSERT_TRUE(m_spSelector->Create(m_spContainer, nullptr));
        // The tables and loops below address tiers 0 to 2, so a layout with another number of
        // buttons has to stop the test here.
        ASSERT_EQ(m_spSelector->GetTierButtonsCount(), 3u);
    }
    void TearDown() override
    {
        // The selector and the container reference are dropped before the stage they belong to.
        // The drain then runs with the recorder still registered, so leftover posts cannot turn up
        // in the next table row, which calls this method by hand.
        m_spSelector.reset();
        m_spContainer.reset();
        m_upStage.reset();
        EXPECT_TRUE(DrainWindowMessages(CHeadlessFramework::RootWindow()));
        CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spRecorder);
    }
    bool Visible(int n) { return m_upStage->Find("promogameTierSelectorButton" + std::to_string(n))->GetVisible(); }
    bool Current(int n) { return m_upStage->Find("tierCurrent" + std::to_string(n))->GetVisible(); }
    // Empty both for a field without text and for an object that does not offer the text
    // interface.
    std::string Count(int n)
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            m_upStage->Find("tierTokens" + std::to_string(n))->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText()) : "";
    }
    // The tiers posted as changed so far, after every earlier post has arrived.
    std::vector<int> Changes()
    {
        // Tier changes are posted to the window and arrive later, so the queue is drained before
        // the recorder is read. The zero count and zero timeout below then take what is there
        // without waiting.
        EXPECT_TRUE(DrainWindowMessages(CHeadlessFramework::RootWindow()));
        std::vector<int> vec;
        for (const auto& message : m_spRecorder->WaitFor(ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, 0,
                                                         std::chrono::milliseconds(0)))
            vec.push_back(message.payload.AsInt());
        return vec;
    }
    std::vector<int> Ids()
    {
        EXPECT_TRUE(DrainWindowMessages(CHeadlessFramework::RootWindow()));
        std::vector<int> vec;
        // The predicate accepts at once, so this reads the recorded messages in order without
        // waiting for more.
        for (const auto& message : m_spRecorder->WaitUntil([](const auto&) { return true; }, std::chrono::milliseconds(0))) {
            // Selects by number range: the clicked id must stay between the changed and the
            // unchanged-click id, or it would drop out of the order the click test compares.
            if (message.id >= ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED &&
                message.id <= ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_UNCHANGED_CLICK)
                vec.push_back(message.id);
        }
        return vec;
    }

    std::unique_ptr<CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    std::shared_ptr<CMessageRecorder> m_spRecorder;
    std::shared_ptr<CKtvPromoGameTierSelectorCtrl> m_spSelector;
    // Not rebuilt by the SetUp calls inside the table test, so a login answer there is parsed over
    // the one of the row before. The round on tier 0 from the fourth row must be gone by the
    // sixth, or tier 0 would still be offered.
    CTestPromotionGameStorage m_storage;
};

TEST_F(PromoGameTierSelectorTest, OffersTiersWithTokensOrTheRoundAndAPrizeTable)
{
    struct SCase {
        const char* pszName;
        int nStartTier;
        std::string strTokens;
        std::string strPrizes;
        int nBrokenTier;
        std::vector<bool> vecVisible;
        int nActive;
        std::vector<int> vecChanges;
    };
    // When the active tier is withdrawn, the nearest offered tier before it is taken, otherwise
    // the first after it. From 2 with tokens [4, 2, 0] that is 1; from 0 with [0, 1, 2] nothing
    // lies before, so it is again 1. In vecChanges the first entry is the start tier posted by the
    // test itself, so {2, 1} means one change made by UpdateData. Losing every tier sets the
    // active one to -1 without a post, and a fourth tier has no button and is ignored.
    const SCase aCases[] = {
        {"first offered without active", -1, "[0, 3, 5]", "[[1], [1], [1]]", -1, {false, true, true}, 1, {1}},
        {"active hidden, last before it", 2, "[4, 2, 0]", "[[1], [1], [1]]", -1, {true, true, false}, 1, {2, 1}},
        {"active hidden, first after it", 0, "[0, 1, 2]", "[[1], [1], [1]]", -1, {false, true, true}, 1, {0, 1}},
        {"round tier without tokens stays", 0, "[0, 0, 2]", "[[1], [1], [1]]", 0, {true, false, true}, 0, {0}},
        {"no prize table, no offer", -1, "[3, 3, 3]", "[[], [1], []]", -1, {false, true, false}, 1, {1}},
        {"nothing offered", 1, "[0, 0, 0]", "[[1], [1], [1]]", -1, {false, false, false}, -1, {1}},
        {"more tiers than buttons", -1, "[0, 0, 0, 7]", "[[1], [1], [1], [1]]", -1, {false, false, false}, -1, {}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Run by hand to give each row a fresh selector and recorder; otherwise the active tier
        // and the recorded changes of the previous row would leak in. The objects of the last row
        // are left to gtest's own TearDown.
        TearDown();
        SetUp();
        // The third argument makes the change post its message, which is why the start tier
        // appears in vecChanges. A negative start tier leaves the selector without an active one.
        if (c.nStartTier >= 0) {
            ASSERT_TRUE(m_spSelector->SetActiveTier(c.nStartTier, false, true));
        }
        ASSERT_EQ(m_storage.Parse(LoginAnswer(c.strTokens, c.strPrizes, c.nBrokenTier)), 0);
        m_spSelector->UpdateData(&m_storage);
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(Visible(n), c.vecVisible[size_t(n)]) << n;
        EXPECT_EQ(m_spSelector->GetActiveTier(), c.nActive);
        // With nActive at -1 no button matches, so the same loop checks that no marker is left
        // visible.
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(Current(n), n == c.nActive) << n;
        EXPECT_EQ(Changes(), c.vecChanges);
    }
}

TEST_F(PromoGameTierSelectorTest, ShownTiersShowTheirTokenCounts)
{
    ASSERT_EQ(m_storage.Parse(LoginAnswer("[0, 3, 5]", "[[1], [1], [1]]")), 0);
    m_spSelector->UpdateData(&m_storage);
    EXPECT_EQ(Count(1), "3");
    EXPECT_EQ(Count(2), "5");
    // Tier 0 has no tokens and is not offered, so its field stays empty and does not read "0".
    EXPECT_EQ(Count(0), "");
}

TEST_F(PromoGameTierSelectorTest, SetActiveTierRefusesTiersBeyondTheButtonsAndTheActiveOne)
{
    struct SCase {
        int nTier;
        bool bChanged;
    };
    // The rows build on each other. 3 is the first index beyond the three buttons; 2 is accepted
    // once and refused when repeated because it is then active; 0 is accepted since the active
    // tier is 2 by then.
    for (const SCase& c : {SCase{-1, false}, SCase{3, false}, SCase{1000, false}, SCase{2, true}, SCase{2, false},
                           SCase{0, true}}) {
        EXPECT_EQ(m_spSelector->SetActiveTier(c.nTier, true, false), c.bChanged) << c.nTier;
    }
    EXPECT_EQ(m_spSelector->GetActiveTier(), 0);
    // Two of the calls did change the tier, but with false as the third argument they post
    // nothing.
    EXPECT_TRUE(Changes().empty());
}

TEST_F(PromoGameTierSelectorTest, ClicksWhileShownAndEnabledPostTheirMessages)
{
    // Clicks are taken from the touch object inside a button, so the tests send them from there.
    auto touch = [&](int n) { return m_upStage->Find("tierTouch" + std::to_string(n)).get(); };
    // Made active without a post, so that the ids compared below come from the clicks alone.
    ASSERT_TRUE(m_spSelector->SetActiveTier(1, false, false));
    // Hidden, then shown but disabled: passed on.
    EXPECT_EQ(m_spSelector->OnMessage(touch(2), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
    ASSERT_TRUE(m_spSelector->Show(true));
    EXPECT_EQ(m_spSelector->OnMessage(touch(2), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
    m_spSelector->Enable(true);
    EXPECT_FLOAT_EQ(touch(0)->GetAlpha(), 1.0f);
    // Pressing is not enough: the selector acts on the end of the click. The next line shows that
    // the sender matters too, as the container's own click is passed on.
    EXPECT_EQ(m_spSelector->OnMessage(touch(2), libzarn::ZRM_LCLICK, CKtvVariant()), -1);
    EXPECT_EQ(m_spSelector->OnMessage(m_spContainer.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
    EXPECT_EQ(m_spSelector->OnMessage(touch(2), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_EQ(m_spSelector->GetActiveTier(), 2);
    // The active tier again: unchanged, then clicked, and no change.
    EXPECT_EQ(m_spSelector->OnMessage(touch(2), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    using namespace ktvpokerlib;
    // Both handled clicks end with the clicked message. The first moves from tier 1 to 2 and is
    // preceded by the change; the second hits the active tier and is preceded by the unchanged
    // click instead.
    EXPECT_EQ(Ids(), (std::vector<int>{ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CLICKED,
                                       ZRM_KTVPOKERLIB_PROMO_GAME_TIER_UNCHANGED_CLICK,
                                       ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CLICKED}));
    // Disabling dims the touch objects to a quarter and also disables them, so the state is
    // visible to the player as well as effective.
    m_spSelector->Enable(false);
    EXPECT_FLOAT_EQ(touch(0)->GetAlpha(), 0.25f);
    EXPECT_FALSE(touch(0)->GetEnabled());
}

} // namespace
} // namespace ktvpokertest
