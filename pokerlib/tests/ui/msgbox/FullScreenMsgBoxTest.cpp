// The full-screen message box on a stage of the headless root window: binding by the container tag's index paths,
// the buttons shown for a count, texts and footer, clicks on its buttons and on anything else, the result handed
// out once (and a next box opened from it), the refusals, an orientation change, and what the window draws.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/window/IWindow.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

using ktvpokerlib::CKtvFullScreenMsgBox;

namespace {

// A grey box (its first child) over the whole stage with a message, a footer and three buttons (red, green, blue) along its bottom;
// the fourth button path names no child.
constexpr const char* BOX_DEFINITION = R"({
    "type": "group", "id": "appFullScreenMsgBox", "width": 320, "height": 240,
    "tag": {"childrenPatterns": {"text": "1", "textFooter": "2", "buttons": ["3", "9", "4", "5"]}},
    "children": [
        {"type": "group", "id": "boxBackground", "width": 320, "height": 240, "objectFill": true,
         "objectFillColor": [40, 40, 40], "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15},
        {"type": "text", "id": "boxText", "x": 10, "y": 10, "width": 300, "height": 40},
        {"type": "text", "id": "boxFooter", "x": 10, "y": 60, "width": 300, "height": 20},
        {"type": "group", "id": "retry", "x": 10, "y": 200, "width": 40, "height": 20, "objectFill": true,
         "objectFillColor": [255, 0, 0], "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15},
        {"type": "group", "id": "continue", "x": 60, "y": 200, "width": 40, "height": 20, "objectFill": true,
         "objectFillColor": [0, 255, 0], "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15},
        {"type": "group", "id": "exit", "x": 110, "y": 200, "width": 40, "height": 20, "objectFill": true,
         "objectFillColor": [0, 0, 255], "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15}
    ]
})";

constexpr auto kPortrait = static_cast<libzarn::IDevice::eDeviceOrientation>(1);

const char* const BUTTON_IDS[] = {"retry", "continue", "exit"};

struct SResults {
    std::vector<int> vecResults;
    std::vector<std::string> vecParams;
    std::vector<bool> vecShownDuringCall;
};

class FullScreenMsgBoxTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        m_spContainer = m_upStage->Add(BOX_DEFINITION);
        ASSERT_NE(m_spContainer, nullptr);
        m_spBox = std::make_shared<CKtvFullScreenMsgBox>();
        ASSERT_TRUE(m_spBox->Create(m_spContainer, nullptr));
    }
    void TearDown() override
    {
        m_spBox.reset();
        m_spContainer.reset();
        m_upStage.reset();
    }

    libzarn::IDisplayObject* Button(int n) const { return m_upStage->Find(BUTTON_IDS[n]).get(); }
    std::string TextOf(const char* pszId) const
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            m_upStage->Find(pszId)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText()) : std::string("<no text field>");
    }
    bool Visible(const char* pszId) const { return m_upStage->Find(pszId)->GetVisible(); }
    // A result function recording into the results, and whether the box was still open while it ran.
    CKtvFullScreenMsgBox::ResultFunction Recorder(SResults& results)
    {
        return [this, &results](int nResult, const CKtvVariant& param) {
            results.vecResults.push_back(nResult);
            results.vecParams.push_back(std::string(param.AsString()));
            results.vecShownDuringCall.push_back(m_spBox->GetVisible());
        };
    }
    bool Open(const char* pszText, int nButtons, const char* pszFooter, SResults& results, const char* pszParam)
    {
        CKtvVariant param(pszParam);
        return m_spBox->ShowMsgBox(pszText, nButtons, pszFooter, Recorder(results), &param);
    }

    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    std::shared_ptr<CKtvFullScreenMsgBox> m_spBox;
};

TEST_F(FullScreenMsgBoxTest, CreateNeedsAContainerOnAStageWithAnId)
{
    CKtvFullScreenMsgBox box;
    EXPECT_FALSE(box.Create(nullptr, nullptr));
    auto spLoose = libzarn::CDisplayObject::Create();
    spLoose->SetID("loose");
    EXPECT_FALSE(box.Create(spLoose, nullptr)) << "not on a stage";
    auto spNameless = m_upStage->Add(R"({"type": "group", "width": 10, "height": 10})");
    ASSERT_NE(spNameless, nullptr);
    EXPECT_FALSE(box.Create(spNameless, nullptr)) << "no id";
    SResults results;
    EXPECT_FALSE(box.ShowMsgBox("never created", 1, "", Recorder(results), nullptr));
    EXPECT_FALSE(box.GetVisible());

    EXPECT_FALSE(m_spContainer->GetVisible()) << "a created box starts hidden";
    EXPECT_FALSE(m_spBox->GetVisible());
}

TEST_F(FullScreenMsgBoxTest, ATagWithoutUsablePatternsBindsNothingAndBreaksNothing)
{
    const char* const tags[] = {R"("tag": 5)", R"("tag": {"childrenPatterns": "0"})",
                                R"("tag": {"childrenPatterns": {"text": 0, "textFooter": [1], "buttons": "2"}})",
                                R"("tag": {"childrenPatterns": {"buttons": [0, "x/y", "-1", "7/7"]}})"};
    for (const char* pszTag : tags) {
        ktvpokertest::CViewStage stage;
        const std::string definition = std::string(R"({"type": "group", "id": "oddBox", )") + pszTag +
                                       R"(, "children": [{"type": "group", "id": "oddChild"}]})";
        auto spContainer = stage.Add(definition.c_str());
        ASSERT_NE(spContainer, nullptr) << pszTag;
        CKtvFullScreenMsgBox box;
        ASSERT_TRUE(box.Create(spContainer, nullptr)) << pszTag;
        SResults results;
        EXPECT_TRUE(box.ShowMsgBox("text", 3, "", Recorder(results), nullptr)) << pszTag;
        EXPECT_EQ(box.OnMessage(stage.Find("oddChild").get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1)
            << pszTag;
        box.Show(false);
    }
}

TEST_F(FullScreenMsgBoxTest, TheCountShowsThatManyResolvedButtonsAndTheTextsShowWhenGiven)
{
    struct SCase {
        int nButtons;
        const char* pszFooter;
        bool expectedButtons[3];
    };
    // The path "9" resolves to nothing and is skipped, so the green button counts as the second.
    const SCase cases[] = {{3, "small print", {true, true, true}},
                           {2, "", {true, true, false}},
                           {1, "x", {true, false, false}},
                           {0, "", {false, false, false}}};
    for (const SCase& c : cases) {
        SResults results;
        ASSERT_TRUE(Open("Connection lost", c.nButtons, c.pszFooter, results, nullptr)) << c.nButtons;
        EXPECT_TRUE(m_spContainer->GetVisible());
        EXPECT_EQ(TextOf("boxText"), "Connection lost");
        EXPECT_TRUE(Visible("boxText"));
        EXPECT_EQ(Visible("boxFooter"), *c.pszFooter != '\0') << "footer '" << c.pszFooter << "'";
        if (*c.pszFooter) {
            EXPECT_EQ(TextOf("boxFooter"), c.pszFooter);
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Visible(BUTTON_IDS[i]), c.expectedButtons[i]) << c.nButtons << " buttons, button " << i;
        m_spBox->Show(false);
        EXPECT_FALSE(m_spContainer->GetVisible());
        EXPECT_TRUE(results.vecResults.empty()) << "closing by Show(false) hands out no result";
    }
}

TEST_F(FullScreenMsgBoxTest, EachStartUpButtonGivesItsPositionOnceWithTheUserParameter)
{
    // The start-up's three-button boxes: retry, continue, exit.
    for (int nButton = 0; nButton < 3; ++nButton) {
        SResults results;
        ASSERT_TRUE(Open("Could not load the configuration", 3, "", results, "step-6"));
        EXPECT_EQ(m_spBox->OnMessage(Button(nButton), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
        EXPECT_EQ(results.vecResults, std::vector<int>{nButton});
        EXPECT_EQ(results.vecParams, std::vector<std::string>{"step-6"});
        EXPECT_EQ(results.vecShownDuringCall, std::vector<bool>{false}) << "closed before the result runs";
        EXPECT_FALSE(m_spContainer->GetVisible());
        EXPECT_EQ(m_spBox->OnMessage(Button(nButton), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1)
            << "a second click finds the box closed";
        m_spBox->OnButtonReleased(nButton);
        EXPECT_EQ(results.vecResults.size(), 1u) << "the result is handed out once";
    }
}

TEST_F(FullScreenMsgBoxTest, OtherClicksAndMessagesPassOnAndChangeNothing)
{
    SResults results;
    EXPECT_EQ(m_spBox->OnMessage(Button(0), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1) << "closed";
    ASSERT_TRUE(Open("two buttons", 2, "", results, nullptr));
    struct SCase {
        libzarn::IDisplayObject* pTarget;
        int nId;
        const char* pszWhat;
    };
    const SCase cases[] = {{m_spContainer.get(), libzarn::ZRM_LCLICK_END, "the container"},
                           {m_upStage->Find("boxText").get(), libzarn::ZRM_LCLICK_END, "the text"},
                           {nullptr, libzarn::ZRM_LCLICK_END, "no target"},
                           {Button(0), libzarn::ZRM_LCLICK_END + 1, "another message on a button"},
                           {Button(2), libzarn::ZRM_LCLICK_END, "a button beyond the count"}};
    for (const SCase& c : cases) {
        EXPECT_EQ(m_spBox->OnMessage(c.pTarget, c.nId, CKtvVariant()), -1) << c.pszWhat;
        EXPECT_TRUE(m_spBox->GetVisible()) << c.pszWhat;
    }
    EXPECT_TRUE(results.vecResults.empty());
}

TEST_F(FullScreenMsgBoxTest, ASecondBoxWaitsButOneOpenedFromTheResultShowsAtOnce)
{
    SResults first, second;
    ASSERT_TRUE(Open("first", 2, "", first, "a"));
    EXPECT_FALSE(Open("second", 1, "", second, "b")) << "a box is open";
    EXPECT_EQ(m_spBox->GetText(), "first");
    EXPECT_EQ(m_spBox->GetButtons(), 2);

    bool bNextOpened = false;
    CKtvVariant param("a");
    m_spBox->Show(false);
    ASSERT_TRUE(m_spBox->ShowMsgBox(
        "chained", 2, "",
        [&](int nResult, const CKtvVariant&) {
            first.vecResults.push_back(nResult);
            bNextOpened = Open("next", 1, "", second, "b");
        },
        &param));
    EXPECT_EQ(m_spBox->OnMessage(Button(1), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_TRUE(bNextOpened);
    EXPECT_TRUE(m_spBox->GetVisible());
    EXPECT_EQ(TextOf("boxText"), "next");
    EXPECT_TRUE(Visible("retry"));
    EXPECT_FALSE(Visible("continue"));
    EXPECT_EQ(m_spBox->OnMessage(Button(0), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_EQ(second.vecResults, std::vector<int>{0});
    EXPECT_EQ(second.vecParams, std::vector<std::string>{"b"});
}

TEST_F(FullScreenMsgBoxTest, AContainerTakenOffItsStageOpensNoBox)
{
    m_upStage->Stage()->Lock();
    m_upStage->Stage()->RemoveChild(m_spContainer, true);
    m_upStage->Stage()->Unlock();
    SResults results;
    EXPECT_FALSE(Open("gone", 1, "", results, nullptr));
    m_spContainer.reset();
    EXPECT_FALSE(Open("gone", 1, "", results, nullptr)) << "expired";
    EXPECT_FALSE(m_spBox->GetVisible());
}

TEST_F(FullScreenMsgBoxTest, AnOpenBoxMovesToTheContainerOfTheSameIdOnTheNewStage)
{
    SResults results;
    ASSERT_TRUE(Open("still here", 2, "footer", results, "p"));
    ktvpokertest::CViewStage portrait;
    auto spOther = portrait.Add(BOX_DEFINITION);
    ASSERT_NE(spOther, nullptr);
    spOther->SetVisible(false);
    m_spBox->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    m_spBox->OnOrientationChanged(kPortrait, portrait.Stage());
    EXPECT_TRUE(spOther->GetVisible());
    EXPECT_TRUE(m_spBox->GetVisible());
    auto* pText = static_cast<libzarn::ITextField*>(
        portrait.Find("boxText")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(std::string(pText->GetText()), "still here");
    EXPECT_TRUE(portrait.Find("continue")->GetVisible());
    EXPECT_FALSE(portrait.Find("exit")->GetVisible());
    EXPECT_EQ(m_spBox->OnMessage(Button(1), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1)
        << "the old stage's button is no longer the box's";
    EXPECT_EQ(m_spBox->OnMessage(portrait.Find("continue").get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_EQ(results.vecResults, std::vector<int>{1});
    m_spBox->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upStage->Stage());
}

TEST_F(FullScreenMsgBoxTest, AClickPostedThroughTheWindowReachesTheResultOnItsMessageThread)
{
    libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
    pWindow->RegisterWindowMessageCallback(m_spBox);
    std::promise<int> result;
    std::future<int> future = result.get_future();
    ASSERT_TRUE(m_spBox->ShowMsgBox(
        "posted", 3, "", [&](int nResult, const CKtvVariant&) { result.set_value(nResult); }, nullptr));
    Button(2)->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(future.get(), 2);
    EXPECT_FALSE(m_spBox->GetVisible());
    pWindow->UnregisterWindowMessageCallback(m_spBox);
}

TEST_F(FullScreenMsgBoxTest, TheWindowDrawsTheBoxWithItsShownButtonsOnly)
{
    struct SProbe {
        int x, y;
        std::array<uint8_t, 3> rgb;
    };
    const std::array<uint8_t, 3> grey{40, 40, 40};
    SResults results;
    ASSERT_TRUE(Open("", 2, "", results, nullptr));
    std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value()) << "no frame was presented";
    const SProbe shown[] = {{30, 210, {255, 0, 0}}, {80, 210, {0, 255, 0}}, {130, 210, grey}, {5, 5, grey}};
    for (const SProbe& p : shown)
        EXPECT_EQ(frame->Rgb(p.x, p.y), p.rgb) << "open, at " << p.x << "," << p.y;

    EXPECT_EQ(m_spBox->OnMessage(Button(0), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    for (const SProbe& p : shown)
        EXPECT_NE(frame->Rgb(p.x, p.y), p.rgb) << "closed, at " << p.x << "," << p.y;
}

} // namespace
