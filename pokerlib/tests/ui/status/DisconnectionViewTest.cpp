// The disconnection view on a stage of the headless root window: the attempts left from reconnection messages
// (a table of payloads, with counts beyond int), the count dropped when hidden, the message, the animation, the
// view kept across an orientation change and a message posted through the window; the shown view matches its
// reference frame within 2 per channel.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <vector>
#include <memory>
#include <string>
#include <thread>

#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/window/IWindow.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CReferenceFrame.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "pokerlib/tests/ui/support/CViewStageFrame.h"
#include "pokerlib/ui/status/CKtvDisconnectionView.h"

using ktvpokerlib::CKtvDisconnectionView;

namespace {

constexpr auto kPortraitOrientation = static_cast<libzarn::IDevice::eDeviceOrientation>(1);

// The ids of the parts begin with the container's id, "disc". The green group covers x 200 to 259
// and y 150 to 189, clear of the texts and the animation, so a pixel inside it tells whether the
// view is drawn.
constexpr const char* VIEW_DEFINITION = R"({
    "type": "group", "id": "disc", "width": 320, "height": 240, "visible": false,
    "children": [
        {"type": "group", "x": 200, "y": 150, "width": 60, "height": 40, "objectFill": true,
         "objectFillColor": [0, 200, 0], "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15},
        {"type": "text", "id": "discTextMessage", "width": 300, "height": 20},
        {"type": "animation", "id": "discGenericAnimation", "y": 30, "width": 40, "height": 40,
         "delays": [100, 100], "children": [
            {"type": "group", "width": 40, "height": 40}, {"type": "group", "width": 40, "height": 40}]},
        {"type": "text", "id": "discTextAttemptsLeft", "y": 80, "width": 300, "height": 20}
    ]
})";

// A null pointer leaves its key out, so a payload can lack either count. Taking variants also
// allows counts of another type, such as text.
CKtvVariant Attempt(const CKtvVariant* pMax, const CKtvVariant* pCurrent)
{
    CKtvVariant payload;
    payload.AddToMap("kind", "reconnect");
    if (pMax)
        payload.AddToMap("maxAttempts", *pMax);
    if (pCurrent)
        payload.AddToMap("currentAttempt", *pCurrent);
    return payload;
}

// Takes long long so that counts beyond int reach the view unchanged. Plain numbers select this
// overload, pointers and nullptr the one above.
CKtvVariant Attempt(long long nMax, long long nCurrent)
{
    const CKtvVariant max(nMax), current(nCurrent);
    return Attempt(&max, &current);
}

// The stage and the view are made in SetUp, after the base's own set-up and the label, and not as
// plain members. The localizer is declared before them and so is destroyed after them.
class DisconnectionViewTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The placeholder stands in the label twice, so a replacement that stops at the first
        // would show: a count of 4 has to give "4 attempts left (4)".
        m_localizer.Labels({{CKtvDisconnectionView::ATTEMPTS_LEFT_LANG_ID, "{0} attempts left ({0})"}});
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        ASSERT_NE(m_upStage->Add(VIEW_DEFINITION), nullptr);
        m_spView = std::make_shared<CKtvDisconnectionView>();
        ASSERT_TRUE(m_spView->Create(m_upStage->Find("disc"), nullptr));
    }
    void TearDown() override
    {
        // The view goes before the stage whose objects it works on, the reverse of the order in
        // SetUp.
        m_spView.reset();
        m_upStage.reset();
    }

    // The stage is a parameter because the orientation test reads two of them. The id must exist
    // there, as the result of Find is used unchecked; the stage keeps the object alive once the
    // temporary pointer is gone.
    static std::string Text(ktvpokertest::CViewStage& stage, const char* pszId)
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            stage.Find(pszId)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText()) : "<none>";
    }
    static bool Playing(ktvpokertest::CViewStage& stage)
    {
        return static_cast<libzarn::IAnimation*>(
                   stage.Find("discGenericAnimation")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
            ->IsPlaying();
    }
    bool AttemptsShown() const { return m_upStage->Find("discTextAttemptsLeft")->GetVisible(); }
    // Calls the view directly, not through the window, so its state can be checked as soon as this
    // returns. The null target marks the message as one for no particular object.
    int Send(const CKtvVariant& payload)
    {
        return m_spView->OnMessage(nullptr, CKtvDisconnectionView::ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT,
                                   payload);
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::shared_ptr<CKtvDisconnectionView> m_spView;
};

// One view goes through two failed Creates and then a good one, so a failure must not spoil it for
// later use.
TEST_F(DisconnectionViewTest, CreateNeedsAContainerOnAStageWithAnIdAndLeavesItsVisibility)
{
    CKtvDisconnectionView view;
    EXPECT_FALSE(view.Create(nullptr, nullptr));
    // This group is on the stage but has no id, and that alone makes Create fail.
    EXPECT_FALSE(view.Create(m_upStage->Add(R"({"type": "group"})"), nullptr));
    EXPECT_FALSE(view.Show(true));
    EXPECT_EQ(view.OnMessage(nullptr, CKtvDisconnectionView::ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT,
                             Attempt(5, 1)),
              -1);
    // A created view would count 5 here, from 5 - 1 + 1.
    EXPECT_EQ(view.GetAttemptsLeft(), 0) << "no stage: nothing counted";
    auto spShown = m_upStage->Add(R"({"type": "group", "id": "shownDisc"})");
    ASSERT_TRUE(view.Create(spShown, nullptr));
    // A visible container stays visible, and in the next check the fixture's hidden one stays
    // hidden: Create itself changes neither.
    EXPECT_TRUE(spShown->GetVisible());
    EXPECT_FALSE(m_upStage->Find("disc")->GetVisible());
}

// The attempt under way still counts as left, so the result is max - current + 1, held between 0
// and INT_MAX. For 5 and 2 that is 4; for 5 and 7 it is -1, which becomes 0.
TEST_F(DisconnectionViewTest, TheAttemptsLeftFollowTheReconnectionPayload)
{
    ASSERT_TRUE(m_spView->Show(true));
    // Named variables, because the table below passes their addresses.
    const CKtvVariant five(5), two(2), text("3");
    // The large rows guard the arithmetic. 3000000000 fits no int and must end at INT_MAX;
    // LLONG_MAX - LLONG_MIN does not fit 64 bits, so it cannot simply be subtracted; two equal
    // values at the bottom differ by 0 and give 1.
    struct SCase {
        const char* pszWhat;
        CKtvVariant payload;
        int nLeft;
    } const cases[] = {
        {"5 and 2", Attempt(5, 2), 4},
        {"the last attempt", Attempt(5, 5), 1},
        {"current beyond max", Attempt(5, 7), 0},
        {"the first attempt", Attempt(5, 1), 5},
        {"no max", Attempt(nullptr, &two), 0},
        {"no current", Attempt(&five, nullptr), 0},
        {"numbers as text", Attempt(&five, &text), 3},
        {"counts beyond int", Attempt(3000000000LL, 1), INT_MAX},
        {"a difference beyond 64 bits", Attempt(LLONG_MAX, LLONG_MIN), INT_MAX},
        {"both at the bottom", Attempt(LLONG_MIN, LLONG_MIN), 1},
        {"not a map", CKtvVariant(7), 0},
    };
    // The same view takes the rows in turn, so a payload without usable counts also has to clear
    // the count before it: "no max" comes after a count of 5 and expects 0.
    for (const SCase& c : cases) {
        EXPECT_EQ(Send(c.payload), -1) << c.pszWhat << ": always passed on";
        EXPECT_EQ(m_spView->GetAttemptsLeft(), c.nLeft) << c.pszWhat;
        EXPECT_EQ(AttemptsShown(), c.nLeft >= 1) << c.pszWhat;
        // At 0 the field is hidden and its text does not matter, so the text is compared only from
        // 1 upwards.
        if (c.nLeft >= 1) {
            const std::string n = std::to_string(c.nLeft);
            EXPECT_EQ(Text(*m_upStage, "discTextAttemptsLeft"), n + " attempts left (" + n + ")") << c.pszWhat;
        }
    }
    // The last row left the count at 0. If this message were taken, the count would be 9 - 1 + 1 =
    // 9.
    EXPECT_EQ(m_spView->OnMessage(m_upStage->Find("disc").get(),
                                  CKtvDisconnectionView::ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT, Attempt(9, 1)),
              -1);
    EXPECT_EQ(m_spView->GetAttemptsLeft(), 0) << "a message with a target is not the connection's";
}

// Follows one count through the view's states: received while hidden, shown, dropped by hiding,
// and replaced by a new attempt.
TEST_F(DisconnectionViewTest, ShowingPlaysAndHidingForgetsTheCountUntilTheNextAttempt)
{
    EXPECT_EQ(Send(Attempt(5, 3)), -1);
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_TRUE(m_upStage->Find("disc")->GetVisible());
    EXPECT_TRUE(Playing(*m_upStage));
    EXPECT_TRUE(AttemptsShown()) << "the count received while hidden is shown";
    // False means that nothing changed, as the view is already shown.
    EXPECT_FALSE(m_spView->Show(true));
    ASSERT_TRUE(m_spView->Show(false));
    EXPECT_FALSE(m_upStage->Find("disc")->GetVisible());
    EXPECT_FALSE(Playing(*m_upStage));
    EXPECT_EQ(m_spView->GetAttemptsLeft(), 0);
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_FALSE(AttemptsShown()) << "no count until the next attempt";
    // Gives 5 - 4 + 1 = 2, enough to bring the field back.
    Send(Attempt(5, 4));
    EXPECT_TRUE(AttemptsShown());
}

TEST_F(DisconnectionViewTest, TheMessageTakesOnlyNonEmptyChangedValues)
{
    m_spView->SetMessageText("Connection lost");
    EXPECT_EQ(Text(*m_upStage, "discTextMessage"), "Connection lost");
    m_spView->SetMessageText("");
    EXPECT_EQ(Text(*m_upStage, "discTextMessage"), "Connection lost") << "an empty text is ignored";
    // The label is registered before its id is set, because the text is expected to be there as
    // soon as the setter returns.
    m_localizer.Labels({{"common.message.lost", "Lost, retrying"}});
    m_spView->SetMessageLangId("common.message.lost");
    EXPECT_EQ(Text(*m_upStage, "discTextMessage"), "Lost, retrying");
}

// Leaving the old stage hides the view there, yet unlike Show(false) it must not lose the count: 5
// - 2 + 1 = 4 has to appear on the new stage together with the message.
TEST_F(DisconnectionViewTest, AnOrientationChangeShowsTheSameViewOnTheNewStage)
{
    m_spView->SetMessageText("Connection lost");
    ASSERT_TRUE(m_spView->Show(true));
    Send(Attempt(5, 2));
    ktvpokertest::CViewStage portrait;
    // The same definition gives the new stage the same ids, by which the view finds its parts
    // again.
    ASSERT_NE(portrait.Add(VIEW_DEFINITION), nullptr);
    m_upStage->Stage()->Lock();
    m_spView->OnBeforeOrientationChanged(kPortraitOrientation);
    m_upStage->Stage()->Unlock();
    EXPECT_FALSE(m_upStage->Find("disc")->GetVisible());
    EXPECT_FALSE(Playing(*m_upStage));
    m_spView->OnOrientationChanged(kPortraitOrientation, portrait.Stage());
    EXPECT_TRUE(portrait.Find("disc")->GetVisible());
    EXPECT_TRUE(Playing(portrait));
    EXPECT_EQ(Text(portrait, "discTextMessage"), "Connection lost");
    EXPECT_EQ(Text(portrait, "discTextAttemptsLeft"), "4 attempts left (4)");
    EXPECT_TRUE(m_spView->GetVisible());
}

// The post may be handled after the call returns, so the count is polled. From 6 and 2 it becomes
// 6 - 2 + 1 = 5; on a timeout the loop just ends and the expectation below reports it.
TEST_F(DisconnectionViewTest, AnAttemptPostedThroughTheWindowReachesTheView)
{
    libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
    pWindow->RegisterWindowMessageCallback(m_spView);
    ASSERT_TRUE(m_spView->Show(true));
    pWindow->PostDisplayObjectMessage(nullptr, CKtvDisconnectionView::ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT,
                                      Attempt(6, 2));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_spView->GetAttemptsLeft() != 5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The window outlives the test, so the view is unregistered before the checks.
    pWindow->UnregisterWindowMessageCallback(m_spView);
    EXPECT_EQ(m_spView->GetAttemptsLeft(), 5);
    EXPECT_TRUE(AttemptsShown());
}

TEST_F(DisconnectionViewTest, TheWindowDrawsTheViewExactlyWhileItIsShown)
{
    const std::array<uint8_t, 3> green{0, 200, 0};
    // The view starts hidden, so each step is a real change and Show returns true every time. The
    // last step proves that a hidden view can be drawn again.
    for (const bool bShown : {true, false, true}) {
        ASSERT_TRUE(m_spView->Show(bShown));
        std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        ASSERT_TRUE(frame.has_value()) << "no frame was presented";
        // The point (230, 170) lies inside the green group, and the colour must match exactly.
        EXPECT_EQ(frame->Rgb(230, 170) == green, bShown) << (bShown ? "shown" : "hidden");
    }
}

// The animation is running while the frame is taken, but neither of its two children has a fill,
// so the picture does not depend on which one is current.
TEST_F(DisconnectionViewTest, TheShownViewMatchesItsReferenceFrame)
{
    ASSERT_TRUE(m_spView->Show(true));
    Send(Attempt(5, 2));
    ASSERT_TRUE(AttemptsShown());
    EXPECT_EQ(ktvpokertest::CViewStageFrame::Check("disconnection", "status", 2), "");
}

} // namespace
