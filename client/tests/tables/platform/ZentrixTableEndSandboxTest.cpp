// The whole client run in this process, headless, against the sandbox: a multiplier sit-and-go from the player's
// confirmation to its end. The draw hands over to the table, the player's last chips go in the big blind and lose,
// the server ends the player's game in third place, the table shows its play-again popup (not the winner's trophy),
// and the popup's Play joins the queue a second time.

#include <gtest/gtest.h>

#include <standin/headless.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "client/tests/tables/platform/support/TZentrixTableSandboxRun.h"
#include "client/tests/tables/platform/support/ZentrixTableSandboxScript.h"
#include "framework/stage/IStage.h"

using namespace std::chrono_literals;

namespace zentrixtableendtest {

namespace {

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;

// Player 37: no other test logs this player in (client/tests/support/README.md).
constexpr size_t USER = 36;
// The multiplier queue, also its table's and tournament's id.
constexpr int SNG = 7473;

class ZentrixTableEnd : public ktvclienttest::TZentrixTableSandboxRun<USER> {
protected:
    ZentrixTableEnd() : TZentrixTableSandboxRun("zentrix-end") {}
    void SetUp() override
    {
        TZentrixTableSandboxRun::SetUp();
        m_strTable = m_control.StartTable(ktvclienttest::ZentrixTableSandboxScript(
            m_strOwner, m_strJid, SNG, 7, "", ktvclienttest::ZENTRIX_HERO_OUT_THIRD_HANDS, 20));
    }
};

std::string Joined(const std::vector<std::string>& vecTexts)
{
    std::string strOut;
    for (const std::string& strText : vecTexts)
        strOut += "[" + strText + "]";
    return strOut;
}

bool AnyTextHas(const std::vector<std::string>& vecTexts, const std::string& strPart)
{
    for (const std::string& strText : vecTexts)
        if (strText.find(strPart) != std::string::npos)
            return true;
    return false;
}

TEST_F(ZentrixTableEnd, AnEliminationEndsInThePlayAgainPopupWhosePlayJoinsOnceMore)
{
    const int nResult = m_run.Run({}, [&](const ClientRun::SClient& client) {
        const std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable = ConfirmInTheLobby(client, SNG);
        ASSERT_TRUE(spTable) << "the table opens\n" << m_run.LogTail();
        libzarn::IStage* pLayout = spTable->GetHeldView().pLayoutStage;
        libzarn::IStage* pModal = spTable->GetHeldView().pModalStage;
        ASSERT_NE(pLayout, nullptr);
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return Pointer::Shown(pLayout, "tableUILayout"); }, 90s))
            << "the draw hands over to the table";

        std::vector<std::string> vecTexts;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            vecTexts = Pointer::ShownTexts(pLayout, "zentrixPlayAgainPopup");
            return Pointer::Shown(pLayout, "zentrixPlayAgainPopup") && AnyTextHas(vecTexts, "in place 3");
        }, 90s)) << "the play-again popup tells the third place: shown " << Pointer::Shown(pLayout, "zentrixPlayAgainPopup")
                 << ", texts " << Joined(vecTexts) << ", box " << Pointer::Shown(pModal, "appFullScreenMsgBox") << "\n"
                 << m_run.LogTail();
        EXPECT_FALSE(Pointer::Shown(pLayout, "tableUILayout")) << "the table's controls go with the game";
        const ktvsandbox::SSandboxTableState state = m_control.TableState(m_strTable);
        EXPECT_TRUE(state.errorKinds.empty()) << state.json;

        EXPECT_FALSE(Pointer::Shown(pLayout, "zentrixPlayAgainPopupTrorphyLayout")) << "third place won nothing";
        // The popup offers this queue again: its Play joins it once more, with cash.
        ASSERT_TRUE(Pointer::ClickUntil(pLayout, Pointer::ById("zentrixPlayAgainPopupButtonBuyInConfirm"),
                                        [&] { return Joins().size() >= 2; }, 30s))
            << "the popup's Play joins the queue again";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !Pointer::Shown(pLayout, "zentrixPlayAgainPopup"); }, 10s))
            << "the popup closes";
        const auto vecJoins = Joins();
        ASSERT_EQ(vecJoins.size(), 2u);
        EXPECT_NE(vecJoins[1].body.find(std::to_string(SNG)), std::string::npos) << vecJoins[1].body;
        EXPECT_NE(vecJoins[1].body.find("\"real\""), std::string::npos) << vecJoins[1].body;
    });
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace zentrixtableendtest
