// The info bar and the info popup on a stage of the headless root window: timed texts and their timer, the
// one-shot colour, text ids, the show animation's fallback; the popup's close button, check box and messages.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/window/IWindow.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfoPopup.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfobarCtrl.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {
namespace {

// The child ids all begin with the container's id, "bar". The background starts invisible so that
// the unknown-animation test can tell whether the fallback leaves it alone.
constexpr const char* BAR = R"({"type": "group", "id": "bar", "width": 400, "height": 40, "children": [
    {"type": "group", "id": "barBackground", "width": 400, "height": 40, "visible": false},
    {"type": "text", "id": "barTextMessage", "width": 400, "height": 40, "fontColor": [10, 20, 30]}]})";
// Starts invisible, because the popup test first clicks the close button of a popup that has not
// been shown.
constexpr const char* POPUP = R"({"type": "group", "id": "rules", "visible": false, "width": 300, "height": 300,
    "children": [{"type": "group", "id": "rulesButtonClose", "width": 20, "height": 20},
                 {"type": "group", "id": "rulesCheckBox", "width": 20, "height": 20}]})";

class PromoGameInfobarTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upStage = std::make_unique<CViewStage>();
        // A fatal assertion in SetUp makes gtest skip the test body, so the tests can use the
        // stage and both containers without checking them again.
        ASSERT_NE(m_upStage->Stage(), nullptr);
        m_spBarContainer = m_upStage->Add(BAR);
        m_spPopupContainer = m_upStage->Add(POPUP);
        ASSERT_TRUE(m_spBarContainer && m_spPopupContainer);
        CKtvVariant tweens;
        // One animation, "backwin", is configured. Any other name passed to ShowWithAnimation is
        // therefore unknown, which the fallback test relies on.
        ktvpokerlib::dbread::ParseJsonText(R"({"infoPanelTweens": {"backwin": [{"time": 0, "alpha": 0}]}})", tweens);
        m_definitions.AddParameter("barConfiguration", tweens);
        m_spBar = std::make_shared<ktvpokerlib::CKtvPromoGameInfobarCtrl>();
        ASSERT_TRUE(m_spBar->Create(m_spBarContainer, &m_definitions));
        // A second Create on the same control is refused. The tests go on using the control, so
        // the refusal must also leave the first binding intact.
        EXPECT_FALSE(m_spBar->Create(m_spBarContainer, &m_definitions));
        m_spRecorder = std::make_shared<CMessageRecorder>();
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
    }
    void TearDown() override
    {
        // The control goes before the stage, so it is released while its display objects still
        // exist. Messages posted up to then are drained while the recorder is still registered, so
        // they end with this test instead of reaching the next one.
        m_spBar.reset();
        m_upStage.reset();
        EXPECT_TRUE(DrainWindowMessages(CHeadlessFramework::RootWindow()));
        CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spRecorder);
    }
    // A plain pointer without ownership, to be used while the stage still holds the object.
    libzarn::IDisplayObject* TextObject() { return m_upStage->Find("barTextMessage").get(); }
    // The result is used unchecked by the tests, so "barTextMessage" has to remain an object that
    // offers the text interface.
    libzarn::ITextField* Text()
    {
        return static_cast<libzarn::ITextField*>(TextObject()->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    }

    std::unique_ptr<CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spBarContainer;
    std::shared_ptr<libzarn::IDisplayObject> m_spPopupContainer;
    // Handed to Create by address, so it is a member and not a local of SetUp. It is declared
    // before m_spBar and so is also destroyed after it.
    CKtvObject m_definitions;
    std::shared_ptr<ktvpokerlib::CKtvPromoGameInfobarCtrl> m_spBar;
    std::shared_ptr<CMessageRecorder> m_spRecorder;
};

TEST_F(PromoGameInfobarTest, ADurationArmsTheTextFieldsTimerAndItsExpiryClears)
{
    struct SCase {
        int nDuration;
        long long llTimer;
    };
    // 16 is the smallest duration here that arms the timer; 15 and below, negatives included,
    // leave it at 0. The rows share one control, so the row with 15 also shows that the timer set
    // by the row with 16 is taken back.
    for (const SCase& c : {SCase{3000, 3000}, SCase{16, 16}, SCase{15, 0}, SCase{1, 0}, SCase{0, 0}, SCase{-40, 0}}) {
        m_spBar->SetText("Spin!", c.nDuration, true);
        EXPECT_EQ(TextObject()->GetTimerSetValue(), c.llTimer) << c.nDuration;
        EXPECT_TRUE(TextObject()->GetVisible());
        EXPECT_EQ(std::string(Text()->GetText()), "Spin!");
    }
    m_spBar->SetText("Win", 3000, false);
    // The timer message counts only when the text object itself sends it. From the container it is
    // passed on with -1 and the text stays. The message is handed in directly, so the test does
    // not wait out the 3000 ms.
    EXPECT_EQ(m_spBar->OnMessage(m_spBarContainer.get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()), -1);
    EXPECT_EQ(m_spBar->OnMessage(TextObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()), 0);
    EXPECT_FALSE(TextObject()->GetVisible());
    EXPECT_EQ(std::string(Text()->GetText()), "");
    // What was shown is kept for an orientation change.
    EXPECT_EQ(std::string(m_spBar->GetLastText()), "Win");
}

TEST_F(PromoGameInfobarTest, TheNextShowColourColoursOneTextOnly)
{
    // Read before any change, so that the second text can be compared with the colour the control
    // started with.
    const uint32_t uOwn = m_spBar->GetTextColor().m_uARGB;
    m_spBar->SetNextShowTextColor(libzarn::SColor(0xFFFF0000));
    m_spBar->SetText("first", 0, false);
    EXPECT_EQ(Text()->GetFontColor().m_uARGB, 0xFFFF0000u);
    m_spBar->SetText("second", 0, false);
    EXPECT_EQ(Text()->GetFontColor().m_uARGB, uOwn);
    // Unlike the one-shot colour, this one reaches the text field at once, without a new text, and
    // still holds for the next text.
    m_spBar->SetTextColor(libzarn::SColor(0xFF00FF00));
    EXPECT_EQ(Text()->GetFontColor().m_uARGB, 0xFF00FF00u);
    m_spBar->SetText("third", 0, false);
    EXPECT_EQ(Text()->GetFontColor().m_uARGB, 0xFF00FF00u);
}

TEST_F(PromoGameInfobarTest, ATextIdReplacesThePlainText)
{
    m_spBar->SetText("plain", 0, false);
    // Setting an id also empties the remembered plain text, so afterwards the id alone tells what
    // was shown last.
    m_spBar->SetTextLangId("[testgame]:message.win", 0, false);
    EXPECT_EQ(std::string(Text()->GetTextLangId()), "[testgame]:message.win");
    EXPECT_EQ(std::string(m_spBar->GetLastText()), "");
    EXPECT_EQ(std::string(m_spBar->GetLastTextId()), "[testgame]:message.win");
}

TEST_F(PromoGameInfobarTest, ShowWithAnUnknownAnimationOnlySetsTheTextAndShows)
{
    // Hidden first, so that the visible container below can only come from the call under test.
    m_spBarContainer->SetVisible(false);
    m_spBar->ShowWithAnimation("missing", "hello");
    EXPECT_TRUE(m_spBar->GetVisible());
    EXPECT_TRUE(m_spBarContainer->GetVisible());
    EXPECT_EQ(std::string(Text()->GetText()), "hello");
    EXPECT_FALSE(m_upStage->Find("barBackground")->GetVisible());
}

TEST_F(PromoGameInfobarTest, PopupCloseButtonAndCheckBox)
{
    ktvpokerlib::CKtvPromoGameInfoPopup popup;
    ASSERT_TRUE(popup.Create(m_spPopupContainer, nullptr));
    libzarn::IDisplayObject* pClose = m_upStage->Find("rulesButtonClose").get();
    libzarn::IDisplayObject* pCheck = m_upStage->Find("rulesCheckBox").get();
    // Hidden: the close button does nothing.
    EXPECT_EQ(popup.OnMessage(pClose, libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
    struct SCase {
        bool bActive;
        bool bCheckVisible;
    };
    // Both rows run on one popup, so the second also shows that it can be opened again after its
    // close button was used.
    for (const SCase& c : {SCase{false, false}, SCase{true, true}}) {
        popup.SetCheckBoxActive(c.bActive);
        // Selected before showing, so that the unselected state read after Show proves that Show
        // resets it, even in the row where the check box is inactive and stays hidden.
        pCheck->SetSelectedState(true);
        ASSERT_TRUE(popup.Show(true));
        // Showing a popup that is already shown reports false. It must not post a second message
        // either, or the count of two at the end would be exceeded.
        EXPECT_FALSE(popup.Show(true));
        EXPECT_TRUE(m_spPopupContainer->GetVisible());
        EXPECT_EQ(pCheck->GetVisible(), c.bCheckVisible);
        EXPECT_FALSE(popup.GetCheckBoxSelectedState());
        pCheck->SetSelectedState(true);
        EXPECT_TRUE(popup.GetCheckBoxSelectedState());
        EXPECT_EQ(popup.OnMessage(pClose, libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
        EXPECT_FALSE(popup.GetVisible());
        EXPECT_FALSE(m_spPopupContainer->GetVisible());
    }
    // One shown and one hidden message for each of the two rows. The exact sizes below also catch
    // extra posts that have arrived by then.
    const auto vecShown = m_spRecorder->WaitFor(ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_INFO_POPUP_SHOWN, 2);
    const auto vecHidden = m_spRecorder->WaitFor(ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_INFO_POPUP_HIDDEN, 2);
    EXPECT_EQ(vecShown.size(), 2u);
    EXPECT_EQ(vecHidden.size(), 2u);
}

} // namespace
} // namespace ktvpokertest
