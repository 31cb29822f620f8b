// The start-up's boxes on the full-screen message box of a headless stage: the state machine chooses the text and
// the buttons, the box shows them, and the button pressed (retry, continue, exit) comes back to the machine once.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/startup/CTalvekStartupStateMachine.h"
#include "client/startup/TalvekStartupMessageIds.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace {

using Machine = CTalvekStartupStateMachine;

// The patterns in the tag name children by position: 0 is the text, 1 the footer, 2 and 3 the
// buttons. Reordering the children or inserting one means changing these numbers too.
constexpr const char* BOX_DEFINITION = R"({
    "type": "group", "id": "appFullScreenMsgBox", "width": 320, "height": 240,
    "tag": {"childrenPatterns": {"text": "0", "textFooter": "1", "buttons": ["2", "3"]}},
    "children": [
        {"type": "text", "id": "startupBoxText", "width": 300, "height": 40},
        {"type": "text", "id": "startupBoxFooter", "y": 50, "width": 300, "height": 20},
        {"type": "group", "id": "startupBoxFirst", "x": 10, "y": 200, "width": 40, "height": 20},
        {"type": "group", "id": "startupBoxSecond", "x": 60, "y": 200, "width": 40, "height": 20}
    ]
})";

// Connects a real state machine to a real box. Tests enter a state, ask for the message box state,
// pass the change to Show, then click and look at the recorded actions.
class StartupBoxesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        ASSERT_TRUE(m_box.Create(m_upStage->Add(BOX_DEFINITION), nullptr));
        // Tells the machine that a box exists, which is true only once Create has succeeded.
        m_machine.SetBoxAvailable(true);
    }
    // What the module does with a change: the box shown with its result going back to the machine.
    bool Show(const Machine::SStateChange& change)
    {
        // Closing comes first, as a single box serves every message and the new one needs it free.
        if (change.bCloseOpenBox)
            m_box.Show(false);
        // False means that no box was asked for, even if an open one was just closed.
        if (!change.bShowBox)
            return false;
        return m_box.ShowMsgBox(change.strText, change.nButtons, change.strFooter,
                                [this](int nResult, const CKtvVariant&) {
                                    // The machine's answer is recorded, not carried out, so a test
                                    // that needs a follow-up, such as showing the box again, has
                                    // to do it itself.
                                    m_vecActions.push_back(m_machine.OnBoxResult(nResult));
                                },
                                nullptr);
    }
    int Click(const char* pszId)
    {
        // Hands the click straight to the box without hit testing, so even a hidden button can be
        // "pressed". The result is 0 when the box takes the click and -1 when it does not.
        return m_box.OnMessage(m_upStage->Find(pszId).get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    }
    std::string ShownText()
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            m_upStage->Find("startupBoxText")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return std::string(pField->GetText());
    }

    // Declared before the box so that it is destroyed after it, since the box works on objects of
    // this stage.
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    ktvpokerlib::CKtvFullScreenMsgBox m_box;
    // The text lookup returns the key itself, so tests compare message keys and need no language
    // files.
    Machine m_machine{[](const char* pszKey) { return TKtvString<char>(pszKey); }};
    std::vector<Machine::SBoxAction> m_vecActions;
};

TEST_F(StartupBoxesTest, RetryAndExitOfAFailedStepComeBackOnce)
{
    struct SCase {
        const char* pszButton;
        bool bRestart;
        bool bExit;
    };
    const SCase cases[] = {{"startupBoxFirst", true, false}, {"startupBoxSecond", false, true}};
    for (const SCase& c : cases) {
        // Without this the second round would also count the first round's action, and the size
        // check would fail.
        m_vecActions.clear();
        // The step entered before the box decides its text and buttons, so this has to come before
        // the change to the message box state.
        m_machine.EnterState(Machine::eStartupStateGeoCheck);
        ASSERT_TRUE(Show(m_machine.ChangeGameState(Machine::eStartupStateMessageBox)));
        EXPECT_EQ(ShownText(), "startup.message.geo_unable_identify");
        EXPECT_EQ(Click(c.pszButton), 0);
        EXPECT_EQ(Click(c.pszButton), -1) << "the box is closed";
        // One entry after two clicks shows that the second click did not reach the machine.
        ASSERT_EQ(m_vecActions.size(), 1u);
        EXPECT_EQ(m_vecActions[0].bRestart, c.bRestart) << c.pszButton;
        EXPECT_EQ(m_vecActions[0].bExit, c.bExit) << c.pszButton;
    }
}

// In the warning the second button goes on by posting the content validation message. After a
// failed validation there is a single button, and it exits.
TEST_F(StartupBoxesTest, TheWarningsSecondButtonContinuesAndAMandatoryBoxHasOneButton)
{
    m_machine.EnterState(Machine::eStartupStateRemoteAssetsWarning);
    ASSERT_TRUE(Show(m_machine.ChangeGameState(Machine::eStartupStateMessageBox)));
    EXPECT_TRUE(m_upStage->Find("startupBoxSecond")->GetVisible());
    EXPECT_EQ(Click("startupBoxSecond"), 0);
    ASSERT_EQ(m_vecActions.size(), 1u);
    EXPECT_EQ(m_vecActions[0].nPostMessage, ZRM_TALVEK_STARTUP_CONTENT_VALIDATION);

    m_machine.EnterState(Machine::eStartupStateContentValidationCheck);
    ASSERT_TRUE(Show(m_machine.ChangeGameState(Machine::eStartupStateMessageBox)));
    EXPECT_FALSE(m_upStage->Find("startupBoxSecond")->GetVisible());
    EXPECT_EQ(Click("startupBoxSecond"), -1) << "a hidden button is no answer";
    EXPECT_EQ(Click("startupBoxFirst"), 0);
    // Uses back() because the action of the warning above is still at the front of the list.
    EXPECT_TRUE(m_vecActions.back().bExit);
}

TEST_F(StartupBoxesTest, TheExitQuestionTakesThePlaceOfTheBoxAndGivesItBack)
{
    m_machine.EnterState(Machine::eStartupStateNoInternet);
    ASSERT_TRUE(Show(m_machine.ChangeGameState(Machine::eStartupStateMessageBox)));
    Machine::SStateChange question;
    // A refusal to quit fills in the change that shows the exit question.
    ASSERT_FALSE(m_machine.CanDestroy(question));
    ASSERT_TRUE(Show(question)) << "the open box made room";
    EXPECT_EQ(ShownText(), "common.questions.exit_from_app");
    // Closing the first box must not call its result callback, or the machine would take the
    // closing for the user's answer.
    EXPECT_TRUE(m_vecActions.empty()) << "the box put aside hands out no result";
    EXPECT_EQ(Click("startupBoxSecond"), 0);
    ASSERT_EQ(m_vecActions.size(), 1u);
    // The second button declines to exit; the action asks for the earlier box, which the test then
    // brings back itself.
    ASSERT_TRUE(m_vecActions[0].bShowBoxAgain);
    ASSERT_TRUE(Show(m_machine.ChangeGameState(Machine::eStartupStateMessageBox)));
    // The original text returns, so the machine kept the no-internet reason while the question was
    // open.
    EXPECT_EQ(ShownText(), "startup.message.noInternet");
    // The restored box still works as before: its first button retries.
    EXPECT_EQ(Click("startupBoxFirst"), 0);
    EXPECT_TRUE(m_vecActions.back().bRestart);
}

} // namespace
