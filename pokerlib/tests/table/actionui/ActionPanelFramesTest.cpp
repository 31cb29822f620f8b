// The hero's action panel drawn on the headless root window and read back, against reference frames within 2 per
// channel: check and bet (a check offered hides Fold) with the big-blind multiples before the flop, fold, call and raise with the pot
// presets after it and the fold-to-any-bet box while another seat acts. Labels are drawn with a system face so that the
// amounts and preset names are part of each frame.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "framework/assets/fonts/CTTFont.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/actionui/support/CActionPanelTable.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "pokerlib/tests/ui/support/CViewStageFrame.h"

using namespace ktvpokerlib;

namespace {

// Installed with the build's dependencies (fonts-dejavu-core).
constexpr const char* FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A button: a coloured plate and, when named, the text the panel writes on it.
std::string Button(const char* pszId, int x, int y, int w, const char* pszRgb, const char* pszText = nullptr)
{
    std::string str = R"({"type": "group", "id": ")" + std::string(pszId) + R"(", "x": )" + std::to_string(x) +
                      R"(, "y": )" + std::to_string(y) + R"(, "width": )" + std::to_string(w) +
                      R"(, "height": 30, "visible": false, "children": [{"type": "quad", "width": )" +
                      std::to_string(w) + R"(, "height": 30, "color": [)" + pszRgb + "]}";
    if (pszText)
        str += R"(, {"type": "text", "id": ")" + std::string(pszText) + R"(", "width": )" + std::to_string(w) +
               R"(, "height": 30, "font": "sans", "font_size": 12, "align": "hcenter|vcenter"})";
    return str + "]}";
}

std::string QuickButton(int nIndex)
{
    return R"({"type": "text", "id": "betQuickButton)" + std::to_string(nIndex) + R"(", "x": )" +
           std::to_string(5 + nIndex * 50) + R"(, "y": 5, "width": 48, "height": 20, "font": "sans",
               "font_size": 9, "align": "hcenter|vcenter"})";
}

std::string PanelLayout()
{
    return R"({"type": "group", "id": "tableActionUI", "width": 320, "height": 240, "children": [)" +
           Button("buttonTablePlayerActionFold", 5, 200, 95, "190, 50, 50") + "," +
           Button("buttonTablePlayerActionCall", 110, 200, 95, "50, 120, 190", "textButtonTablePlayerActionCallAmount") +
           "," + Button("buttonTablePlayerActionCheck", 110, 200, 95, "50, 170, 170") + "," +
           Button("buttonTablePlayerActionBet", 215, 200, 100, "60, 160, 60", "textButtonTablePlayerActionBetAmount") +
           "," +
           Button("buttonTablePlayerActionRaise", 215, 200, 100, "170, 140, 40",
                  "textButtonTablePlayerActionRaiseAmount") +
           "," + Button("checkboxFoldToAnyBet", 5, 160, 95, "120, 80, 160") + R"(,
        {"type": "group", "id": "tableBetGroup", "x": 110, "y": 100, "width": 205, "height": 90, "visible": false,
         "children": [{"type": "quad", "width": 205, "height": 90, "color": [40, 40, 50]},)" +
           QuickButton(0) + "," + QuickButton(1) + "," + QuickButton(2) + "," + QuickButton(3) + R"(,
            {"type": "quad", "id": "betButtonMinus", "x": 5, "y": 35, "width": 20, "height": 20, "color": [200, 60, 60]},
            {"type": "quad", "id": "betButtonPlus", "x": 180, "y": 35, "width": 20, "height": 20, "color": [60, 200, 60]},
            {"type": "editbox", "id": "betValueInput", "x": 30, "y": 60, "width": 145, "height": 25, "font": "sans",
             "font_size": 12, "align": "hcenter|vcenter", "text_color": [255, 20, 20, 20]}]}]})";
}

// Fold, check and a bet from 2000 to 500000 before the flop (big blind 2000, nobody raised).
constexpr const char* FOLD_CHECK_BET = "[[0],[1],[3,2000,500000,[3750,7500,11250,15000]]]";
// Fold, call 10000 and a raise from 20000 to 150000 with the pot amounts, a seat having bet 10000.
constexpr const char* FOLD_CALL_RAISE = "[[0],[2,10000],[3,20000,150000,[30000,60000,90000,120000]]]";

class ActionPanelFramesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spFont = libzarn::CTTFont::Create(FONT_FILE);
        ASSERT_TRUE(m_spFont) << FONT_FILE;
        auto spFont = m_spFont;
        libzarn::CTextField::SetFontResolver(
            [spFont](const TKtvString<char>&) -> std::shared_ptr<libzarn::ITTFont> { return spFont; });
        m_upDatabase = std::make_unique<ktvpokertest::CScopedAppDatabase>();
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        ASSERT_NE(m_upStage->Add(R"({"type": "quad", "width": 320, "height": 240, "color": [20, 60, 30]})"),
                  nullptr);
        m_spContainer = m_upStage->Add(PanelLayout().c_str());
        ASSERT_NE(m_spContainer, nullptr);
        m_upPanel = std::make_unique<CKtvPokerTablePlayerActionUI>(&m_table);
        m_upPanel->SetClock([] { return std::chrono::steady_clock::time_point(std::chrono::hours(1)); });
        m_upStage->Stage()->Lock();
        const bool bCreated = m_upPanel->Create(m_spContainer, nullptr);
        m_upStage->Stage()->Unlock();
        ASSERT_TRUE(bCreated);
    }
    void TearDown() override
    {
        m_upPanel.reset();
        m_spContainer.reset();
        m_upStage.reset();
        m_upDatabase.reset();
        libzarn::CTextField::SetFontResolver({});
    }
    // The hero's turn on the street; the seat in front of the hero may have put chips in.
    bool Turn(int nAid, const std::string& strActions, int nStreet, long long llOtherMot = 0)
    {
        std::string strPayload = ktvpokertest::HandPayload({.strKind = "pturn", .nAid = nAid, .nStreet = nStreet});
        const std::string strMot = ",[0,0,0],[]";
        const size_t nMot = strPayload.find(strMot);
        if (nMot == std::string::npos)
            return false;
        strPayload.replace(nMot, strMot.size(), ",[" + std::to_string(llOtherMot) + ",0,0],[]");
        const std::string strTurn = "\"d\":[1,15,0]";
        strPayload.replace(strPayload.find(strTurn), strTurn.size(), "\"d\":[1,15,0," + strActions + "]");
        m_upStage->Stage()->Lock();
        const bool bApplied = m_table.Apply(ktvpokertest::TableMessage("pturn", strPayload));
        m_upStage->Stage()->Unlock();
        return bApplied;
    }
    std::string Check(const char* pszName) { return ktvpokertest::CViewStageFrame::Check(pszName, "actionui", 2); }

    std::shared_ptr<libzarn::CTTFont> m_spFont;
    std::unique_ptr<ktvpokertest::CScopedAppDatabase> m_upDatabase;
    ktvpokertest::CActionPanelTable m_table;
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    std::unique_ptr<CKtvPokerTablePlayerActionUI> m_upPanel;
};

TEST_F(ActionPanelFramesTest, TheHerosTurnDrawsItsButtonsAndPresets)
{
    struct SCase {
        const char* pszFrame;
        const char* pszActions;
        int nStreet;
        long long llOtherMot;
    };
    const SCase cases[] = {
        {"panel_check_bet", FOLD_CHECK_BET, 0, 0},
        {"panel_fold_call_raise", FOLD_CALL_RAISE, 1, 10000},
        {"panel_fold_to_any_bet", "[]", 1, 10000},
    };
    int nAid = 5;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszFrame);
        ASSERT_TRUE(Turn(++nAid, c.pszActions, c.nStreet, c.llOtherMot));
        EXPECT_EQ(Check(c.pszFrame), "");
    }
}

} // namespace
