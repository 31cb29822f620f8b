// The whole client run in this process, headless, against the sandbox: the player confirms a multiplier sit-and-go
// as the lobby's buy-in popup does, the multiplier table opens, joins the queue once with cash, and when the queue
// is full plays the server's draw over its felt: seven prize tiles in their colours (read back from the window),
// then the hand-over to the table, whose own controls and blinds panel come back once the draw is over.

#include <gtest/gtest.h>

#include <standin/headless.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "client/tests/tables/platform/support/TZentrixTableSandboxRun.h"
#include "client/tests/tables/platform/support/ZentrixTableSandboxScript.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/variant/CKtvVariant.h"

using namespace std::chrono_literals;

// This file's helpers in a namespace of their own: other sandbox tests have helpers of the same names.
namespace zentrixtabledrawtest {

namespace {

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;

// Player 47: no other test logs this player in (client/tests/support/README.md).
constexpr size_t USER = 46;
// The multiplier queue, also its table's and tournament's id.
constexpr int SNG = 7471;
// The draw's seven modes, the winner (mode 0, the gold tile) and the runner-up (mode 4, the blue one) last.
constexpr int MODES = 7;
constexpr int WINNER = 0;
constexpr int RUNNER_UP = 4;

struct SRgb {
    int r = 0, g = 0, b = 0;
};

// The window's pixel of a fresh frame across the object's middle, a fifth of the way down: above the text a tile
// carries in its middle.
std::optional<SRgb> PixelAt(libzarn::IStage* pStage, const std::string& strId)
{
    // The tiles animate: their place is read whether or not a layout pass is due.
    const std::optional<libzarn::TRect<int>> rect = Pointer::WindowRect(pStage, Pointer::ById(strId), true);
    const auto frame = rect ? ClientRun::FreshFrame(Pointer::NativeWindowOf(pStage)) : std::nullopt;
    if (!frame)
        return std::nullopt;
    const int x = (rect->left + rect->right) / 2, y = rect->top + (rect->bottom - rect->top) / 5;
    if (x < 0 || y < 0 || x >= frame->width || y >= frame->height)
        return std::nullopt;
    const auto bgra = frame->Pixel(x, y);
    return SRgb{bgra[2], bgra[1], bgra[0]};
}

std::string Level0Item(int k)
{
    return "jpsng_lottery_level0_item" + std::to_string(k);
}

// The prize a level-0 tile shows: its text part, the tile's second child.
std::string TileText(libzarn::IStage* pStage, int k)
{
    return Pointer::TextOf(pStage, Pointer::ChildOf(Pointer::ById(Level0Item(k)), 1));
}

class ZentrixTableDraw : public ktvclienttest::TZentrixTableSandboxRun<USER> {
protected:
    ZentrixTableDraw() : TZentrixTableSandboxRun("zentrix-draw") {}
    void SetUp() override
    {
        TZentrixTableSandboxRun::SetUp();
        // A three-seat multiplier sit-and-go whose queue fills at once; the server's draw of seven modes lasts a
        // few seconds and eliminates every mode but the winner and the runner-up on its first screen; the first
        // hand waits at its deal.
        m_strTable = m_control.StartTable(ktvclienttest::ZentrixTableSandboxScript(m_strOwner, m_strJid, SNG, MODES));
    }
};

TEST_F(ZentrixTableDraw, AConfirmedQueueOpensTheTableThatPlaysTheServersDrawAndHandsOverToTheGame)
{
    const int nResult = m_run.Run({}, [&](const ClientRun::SClient& client) {
        const std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable = ConfirmInTheLobby(client, SNG);
        ASSERT_TRUE(spTable) << "the table opens\n" << m_run.LogTail();
        libzarn::IStage* pGame = spTable->GetValidGameModuleMainStage();
        libzarn::IStage* pLayout = spTable->GetHeldView().pLayoutStage;
        ASSERT_NE(pGame, nullptr);

        // Level 0: the seven tiles, each with its prize, the winner's gold and the runner-up's blue.
        ASSERT_TRUE(
            ClientRun::WaitUntil([&] { return Pointer::Shown(pGame, "ktvpokerJPSNGLotteryLevel0"); }, 60s))
            << "the draw's first screen shows once the queue is full\n" << m_control.TableState(m_strTable).json
            << "\nwaiting screen " << Pointer::Shown(pGame, "ktvpokerJPSNGLotteryWaitingScreen") << " group "
            << Pointer::Shown(pGame, "ktvpokerJPSNGLotteryGameGroup") << " joins " << Joins().size();
        EXPECT_FALSE(Pointer::Shown(pLayout, "tableUILayout")) << "the table's own controls wait for the draw";
        // The tiles are filled as the screen's entrance ends.
        std::set<std::string> setValues;
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            setValues.clear();
            for (int k = 0; k < MODES; ++k)
                setValues.insert(TileText(pGame, k));
            return setValues.count("") == 0;
        }, 10s)) << "every tile shows a prize";
        EXPECT_EQ(setValues.size(), static_cast<size_t>(MODES)) << "every tile shows its own prize";
        // The window draws them: a frame with the winner's tile gold and the runner-up's blue (the tiles the first
        // screen keeps) comes while the screen plays.
        std::optional<SRgb> gold, blue;
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            gold = PixelAt(pGame, Level0Item(WINNER));
            blue = PixelAt(pGame, Level0Item(RUNNER_UP));
            return gold && blue && gold->r > gold->b + 60 && blue->b > blue->r + 60;
        }, 5s)) << "the winner's tile is gold: " << (gold ? gold->r : -1) << "," << (gold ? gold->g : -1) << ","
                << (gold ? gold->b : -1) << "; the runner-up's is blue: " << (blue ? blue->r : -1) << ","
                << (blue ? blue->g : -1) << "," << (blue ? blue->b : -1);

        // The duel, then the hand-over: the draw goes, the felt and the table's controls come back.
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return Pointer::Shown(pGame, "ktvpokerJPSNGLotteryLevel1"); }, 30s))
            << "the duel";
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return !Pointer::Shown(pGame, "ktvpokerJPSNGLotteryGameGroup") && Pointer::Shown(pGame, "gameGroup") &&
                   Pointer::Shown(pLayout, "tableUILayout");
        }, 60s)) << "the draw hands over to the table";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return Pointer::Shown(pLayout, "jpsngBlindsPanel"); }, 30s))
            << "the blinds panel";

        const ktvsandbox::SSandboxTableState state = m_control.TableState(m_strTable, "pause:deal", 60s);
        EXPECT_EQ(state.waiting, "pause:deal") << state.json;
        EXPECT_TRUE(state.errorKinds.empty()) << state.json;
        const auto vecJoins = Joins();
        ASSERT_EQ(vecJoins.size(), 1u) << "one join";
        EXPECT_NE(vecJoins[0].body.find("\"real\""), std::string::npos) << "paid with cash: " << vecJoins[0].body;
    });
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace zentrixtabledrawtest
