// The sit-out UI states on their own: the play button they show and hide, and the hero-in-play notice they post
// to the handler's stage when the handler has no button or the table no id yet.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pokerlib/table/sitout/CKtvPokerTableStateInPlay.h"
#include "pokerlib/table/sitout/CKtvPokerTableStateSittingIn.h"
#include "pokerlib/table/sitout/CKtvPokerTableStateSittingOut.h"
#include "pokerlib/table/sitout/CKtvPokerTableStateWaitingForBigBlind.h"
#include "pokerlib/table/sitout/IKtvPokerTableSitOutUIHandler.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace {

// Runs four sit-out states directly against a stub handler and checks what they do to a real
// button and which messages numbered 109228 reach the harness stage. The first test is a table:
// each row gets a fresh harness, handler and set of states, makes one Enter or Exit call, pumps,
// then compares. The second test takes the handler away, then the stage. The stub answers from
// public fields that the tests fill in, and its remaining callbacks do nothing.
class CButtonHandler : public ktvpokerlib::IKtvPokerTableSitOutUIHandler {
public:
    std::shared_ptr<libzarn::IDisplayObject> GetPlayButton() override { return m_spButton; }
    libzarn::IStage* GetSitOutUIAssignedStage() override { return m_pStage; }
    void DisableSitOutUI() override {}
    void ResetGame() override {}
    uint64_t GetTableId() override { return m_uTableId; }
    void SubmitSitoutmode(int) override {}

    std::shared_ptr<libzarn::IDisplayObject> m_spButton;
    libzarn::IStage* m_pStage = nullptr;
    uint64_t m_uTableId = 0;
};

class SitOutUIStatesTest : public ktvpokertest::CFrameworkSuite {};

TEST_F(SitOutUIStatesTest, EnterAndExitShowTheButtonOrPostTheNotice)
{
    // These values index apStates below, so both must keep the same order.
    enum eState { IN_PLAY, SITTING_OUT, SITTING_IN, WAITING_BB };
    struct SCase {
        const char* pszWhat;
        eState eWhich;
        bool bEnter, bButton, bTableId, bButtonShownBefore;
        bool bButtonShownAfter;
        // Expected payload written as text. For "sitting out, button, no id", Enter must leave the
        // button hidden and post exactly one notice carrying true.
        const char* pszNotice; // "" none
    } const cases[] = {
        {"sitting out, button, id", SITTING_OUT, true, true, true, false, true, ""},
        {"sitting out, button, no id", SITTING_OUT, true, true, false, false, false, "true"},
        {"sitting out, no button", SITTING_OUT, true, false, true, false, false, "true"},
        {"sitting out left, button", SITTING_OUT, false, true, true, true, false, ""},
        {"sitting out left, no button", SITTING_OUT, false, false, true, false, false, "false"},
        {"in play, button", IN_PLAY, true, true, true, true, false, ""},
        {"in play, no button", IN_PLAY, true, false, true, false, false, "false"},
        {"in play left", IN_PLAY, false, true, true, true, true, ""},
        {"sitting in", SITTING_IN, true, true, true, true, true, ""},
        {"sitting in left", SITTING_IN, false, true, true, true, true, ""},
        {"waiting for big blind", WAITING_BB, true, true, true, false, false, ""},
        {"waiting for big blind left", WAITING_BB, false, false, true, false, false, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ktvpokertest::CViewHarnessModule harness;
        auto spButton = harness.Build(R"({"type": "group", "id": "sit_in_button", "width": 20, "height": 10})");
        ASSERT_NE(spButton, nullptr);
        // The starting visibility tells a state that hides the button from one that leaves it
        // alone: "in play, button" goes from shown to hidden, while "in play left" stays shown.
        spButton->SetVisible(c.bButtonShownBefore);
        CButtonHandler handler;
        // Only the handler loses the button; spButton still holds it, so its visibility can be
        // checked in every row.
        handler.m_spButton = c.bButton ? spButton : nullptr;
        handler.m_pStage = harness.Stage();
        // Zero plays the table without an id; 77 is merely non-zero.
        handler.m_uTableId = c.bTableId ? 77 : 0;
        ktvpokerlib::CKtvPokerTableStateInPlay inPlay;
        ktvpokerlib::CKtvPokerTableStateSittingOut sittingOut;
        ktvpokerlib::CKtvPokerTableStateSittingIn sittingIn;
        ktvpokerlib::CKtvPokerTableStateWaitingForBigBlind waiting;
        ktvpokerlib::CKtvPokerTableStateBaseSitOutUI* apStates[] = {&inPlay, &sittingOut, &sittingIn, &waiting};
        ktvpokerlib::CKtvPokerTableStateBaseSitOutUI* pState = apStates[c.eWhich];
        if (c.bEnter)
            pState->Enter(&handler);
        else
            pState->Exit(&handler);
        ASSERT_TRUE(harness.Pump());
        EXPECT_EQ(spButton->GetVisible(), c.bButtonShownAfter);
        const auto vecNotices = harness.Posted(109228);
        if (*c.pszNotice) {
            // Must be an ASSERT, since the next line indexes the first notice.
            ASSERT_EQ(vecNotices.size(), 1u);
            EXPECT_EQ(vecNotices[0].payload.AsBool(), std::string(c.pszNotice) == "true");
        } else {
            EXPECT_TRUE(vecNotices.empty());
        }
    }
}

TEST_F(SitOutUIStatesTest, WithoutHandlerOrStageNothingHappens)
{
    ktvpokerlib::CKtvPokerTableStateSittingOut sittingOut;
    sittingOut.Enter(nullptr);
    sittingOut.Exit(nullptr);
    CButtonHandler handler;
    // The default handler has no button, so this takes the notice path with a null stage to post
    // to. There is no expectation to check: the test passes by returning from these calls.
    sittingOut.Enter(&handler);
    ktvpokerlib::CKtvPokerTableStateInPlay().Enter(&handler);
}

} // namespace
