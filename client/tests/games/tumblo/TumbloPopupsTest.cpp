// The flip game's two popups on a stage of the headless root window: the info popup's notices and check box, the
// prize-won popup's lines, top-prize look, close button and notices, and both popups' refusals.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/games/tumblo/CKtvTumbloGameInfoPopup.h"
#include "client/games/tumblo/CKtvTumbloPrizeWinConfirmationPopup.h"
#include "client/games/tumblo/TumbloGameMessageIds.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/window/IWindow.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
#include "pokerlib/tests/ui/support/CViewStage.h"

namespace ktvpokertest {
namespace {

using namespace ketra_tumblo;

// Drives both popups through creating, showing and closing on small JSON layouts, and checks what
// the stage shows, what the calls return and which notices reach the window. The stage builds a
// layout and finds its objects by id, while a recorder registered on the root window collects the
// notices. A test adds a layout, hands its container to a popup and plays the user by passing
// click messages to OnMessage. The root window is not made by the fixture, so TearDown has to
// leave it without pending messages and without the recorder.
constexpr const char* INFO = R"({"type": "group", "id": "rules", "visible": false, "width": 300, "height": 300,
    "children": [{"type": "group", "id": "rulesButtonClose", "width": 20, "height": 20},
                 {"type": "group", "id": "rulesCheckBox", "width": 20, "height": 20}]})";
// The second-row field is of the wrong kind: it counts as missing.
constexpr const char* WIN = R"({"type": "group", "id": "win", "visible": false, "width": 300, "height": 300,
    "children": [{"type": "group", "id": "winButtonClose", "width": 20, "height": 20},
                 {"type": "group", "id": "winTopPrizeImage", "width": 20, "height": 20},
                 {"type": "group", "id": "winTopPrizeAuxDelimiter", "width": 20, "height": 20},
                 {"type": "group", "id": "winNormalPrizeAuxDelimiter", "width": 20, "height": 20},
                 {"type": "text", "id": "winTextTicketSingleValue", "width": 200, "height": 20},
                 {"type": "text", "id": "winTextTicketMainPrize", "width": 200, "height": 20},
                 {"type": "text", "id": "winTextTicketPrizeSecondRow", "width": 200, "height": 20}]})";
// Only the single-value line is a real text field here. The main line is a group, and the second
// row, the close button and the top-prize parts are left out altogether.
constexpr const char* WIN_WITHOUT_SECOND_ROW = R"({"type": "group", "id": "win", "visible": false, "width": 300,
    "height": 300, "children": [{"type": "text", "id": "winTextTicketSingleValue", "width": 200, "height": 20},
                 {"type": "group", "id": "winTextTicketMainPrize", "width": 200, "height": 20}]})";

class TumbloPopupsTest : public CFrameworkSuite {
protected:
    // The recorder is registered before a test makes its popup, so no notice can be missed.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upStage = std::make_unique<CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        m_spRecorder = std::make_shared<CMessageRecorder>();
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
    }
    void TearDown() override
    {
        // The order matters: the stage goes first, then the messages still queued are drained
        // while the recorder is registered, and only then is the recorder taken off. Otherwise
        // leftovers could reach whatever uses the root window next.
        m_upStage.reset();
        EXPECT_TRUE(DrainWindowMessages(CHeadlessFramework::RootWindow()));
        CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spRecorder);
    }
    // The id must exist on the stage, since the found object is used unchecked. An object that is
    // no text field gives a marker string instead of a null access, so a comparison with the
    // expected text fails readably.
    std::string Text(const char* pszId)
    {
        auto spObject = m_upStage->Find(pszId);
        auto* pField =
            static_cast<libzarn::ITextField*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText()) : std::string("<no text field>");
    }
    bool Visible(const char* pszId) { return m_upStage->Find(pszId)->GetVisible(); }

    std::unique_ptr<CViewStage> m_upStage;
    std::shared_ptr<CMessageRecorder> m_spRecorder;
};

TEST_F(TumbloPopupsTest, InfoPopupTellsItsShowingOnceAndKeepsAnInactiveCheckBoxHidden)
{
    auto spContainer = m_upStage->Add(INFO);
    CKtvTumbloGameInfoPopup popup;
    // Before Create there is nothing to show, so the call is refused. A second Create on the same
    // popup is refused too.
    EXPECT_FALSE(popup.Show(true));
    ASSERT_TRUE(popup.Create(spContainer, nullptr));
    EXPECT_FALSE(popup.Create(spContainer, nullptr));
    // The layout shows the check box; an inactive one stays hidden.
    m_upStage->Find("rulesCheckBox")->SetVisible(true);
    ASSERT_TRUE(popup.Show(true));
    // Showing a popup that is already visible returns false and must not post a second shown
    // notice; the count at the end of the test depends on it.
    EXPECT_FALSE(popup.Show(true));
    EXPECT_TRUE(Visible("rules"));
    EXPECT_FALSE(Visible("rulesCheckBox"));
    // Activating the check box while the popup is open shows it at once, without another Show.
    popup.SetCheckBoxActive(true);
    EXPECT_TRUE(popup.GetCheckBoxActive());
    EXPECT_TRUE(Visible("rulesCheckBox"));
    // The release of the click on the close button is what hides the popup; 0 means the message
    // was handled.
    EXPECT_EQ(popup.OnMessage(m_upStage->Find("rulesButtonClose").get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_FALSE(popup.GetVisible());
    EXPECT_FALSE(Visible("rules"));
    // The hidden notice comes after every shown notice that was posted.
    ASSERT_EQ(m_spRecorder->WaitFor(ZRM_KETRA_TUMBLO_INFO_POPUP_HIDDEN, 1).size(), 1u);
    // Exactly one notice is expected although Show(true) was called three times: the first call
    // came before Create and the last one found the popup open.
    EXPECT_EQ(m_spRecorder->WaitFor(ZRM_KETRA_TUMBLO_INFO_POPUP_SHOWN, 1).size(), 1u);
}

TEST_F(TumbloPopupsTest, PrizeWinPopupShowsThePrizeInOneOrTwoLines)
{
    auto spContainer = m_upStage->Add(WIN);
    CKtvTumbloPrizeWinConfirmationPopup popup;
    ASSERT_TRUE(popup.Create(spContainer, nullptr));
    // The first three members are the input of ShowPrizeData, the last three the texts expected in
    // the three fields.
    struct SCase {
        const char *pszMain, *pszRest;
        bool bTop;
        const char *pszSingle, *pszMainLine, *pszSecond;
    };
    // An empty second part selects the single-value field; otherwise the two parts go to the main
    // and second-row fields. One popup runs through all the cases, so the third also proves that
    // "Ticket" and "Main event" from the second are cleared again.
    const SCase aCases[] = {
        {"5 EUR", "", false, "5 EUR", "", ""},
        {"Ticket", "Main event", false, "", "Ticket", "Main event"},
        {"Jackpot", "", true, "Jackpot", "", ""},
    };
    libzarn::IDisplayObject* pClose = m_upStage->Find("winButtonClose").get();
    for (const SCase& c : aCases) {
        // ShowPrizeData both fills the fields and opens the popup. The call after it passes the
        // opposite top flag, so if it were taken, the image and delimiter checks would fail as
        // well as the texts.
        popup.ShowPrizeData(c.pszMain, c.pszRest, c.bTop);
        // While shown, another prize is not taken.
        popup.ShowPrizeData("other", "prize", !c.bTop);
        EXPECT_TRUE(popup.GetVisible());
        EXPECT_TRUE(Visible("win"));
        EXPECT_EQ(Text("winTextTicketSingleValue"), c.pszSingle) << c.pszMain;
        EXPECT_EQ(Text("winTextTicketMainPrize"), c.pszMainLine) << c.pszMain;
        EXPECT_EQ(Text("winTextTicketPrizeSecondRow"), c.pszSecond) << c.pszMain;
        const bool bOneLine = *c.pszRest == '\0';
        EXPECT_EQ(Visible("winTextTicketSingleValue"), bOneLine) << c.pszMain;
        EXPECT_EQ(Visible("winTextTicketMainPrize"), !bOneLine) << c.pszMain;
        EXPECT_EQ(Visible("winTextTicketPrizeSecondRow"), !bOneLine) << c.pszMain;
        EXPECT_EQ(Visible("winTopPrizeImage"), c.bTop) << c.pszMain;
        EXPECT_EQ(Visible("winTopPrizeAuxDelimiter"), c.bTop) << c.pszMain;
        EXPECT_EQ(Visible("winNormalPrizeAuxDelimiter"), !c.bTop) << c.pszMain;
        // The plain click message is not handled and leaves the popup open; only its end closes
        // it. Once closed, the same message gives -1, so no extra hidden notice is posted.
        EXPECT_EQ(popup.OnMessage(pClose, libzarn::ZRM_LCLICK, CKtvVariant()), -1);
        EXPECT_EQ(popup.OnMessage(pClose, libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
        EXPECT_FALSE(popup.GetVisible());
        EXPECT_FALSE(Visible("win"));
        EXPECT_EQ(popup.OnMessage(pClose, libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
    }
    // This popup cannot be opened by Show(true) alone, because it opens only with prize data.
    EXPECT_FALSE(popup.Show(true));
    EXPECT_FALSE(popup.GetVisible());
    // Three rounds give three hidden notices. Waiting for these first means that the shown notices
    // are already in, so their count of three proves that the refused calls posted none.
    ASSERT_EQ(m_spRecorder->WaitFor(ZRM_KETRA_TUMBLO_PRIZE_WIN_POPUP_HIDDEN, 3).size(), 3u);
    EXPECT_EQ(m_spRecorder->WaitFor(ZRM_KETRA_TUMBLO_PRIZE_WIN_POPUP_SHOWN, 3).size(), 3u);
}

TEST_F(TumbloPopupsTest, PrizeWinPopupSkipsMissingFields)
{
    auto spContainer = m_upStage->Add(WIN_WITHOUT_SECOND_ROW);
    CKtvTumbloPrizeWinConfirmationPopup popup;
    ASSERT_TRUE(popup.Create(spContainer, nullptr));
    // Two parts ask for the two-line form, which has no usable field here. The popup still opens,
    // and the single-value field stays empty and hidden rather than standing in for the others.
    popup.ShowPrizeData("Seat", "Final", false);
    EXPECT_TRUE(Visible("win"));
    EXPECT_EQ(Text("winTextTicketSingleValue"), "");
    EXPECT_FALSE(Visible("winTextTicketSingleValue"));
    // No close button: only the game hides it.
    EXPECT_TRUE(popup.Show(false));
    EXPECT_FALSE(Visible("win"));
}

TEST_F(TumbloPopupsTest, PopupsWithoutAContainerStayHidden)
{
    CKtvTumbloPrizeWinConfirmationPopup win;
    CKtvTumbloGameInfoPopup info;
    EXPECT_FALSE(win.Create(nullptr, nullptr));
    EXPECT_FALSE(info.Create(nullptr, nullptr));
    // ShowPrizeData returns nothing, so its refusal can be seen only in the popup staying hidden.
    win.ShowPrizeData("5 EUR", "", false);
    EXPECT_FALSE(win.GetVisible());
    EXPECT_FALSE(info.Show(true));
    EXPECT_FALSE(info.GetVisible());
}

} // namespace
} // namespace ktvpokertest
