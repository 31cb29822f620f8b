// The whole client run in this process, headless, against the sandbox: after the multiplier draw the server offers
// an extra round; the table shows the offer with its countdown, the player buys it with a click on Buy, the client
// asks the server once ("extra", paid with money), the server's result blinks through the modes' colours on the
// second tile (read back from the window's frames) and, as no further round is offered, the confirmation stays
// until the first hand ends the round and the table shows the game. A purchase the server refuses closes the
// round and tells the player why in a message box, and the table shows the game.

#include <gtest/gtest.h>

#include <standin/headless.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "client/tests/tables/platform/support/TZentrixTableSandboxRun.h"
#include "client/tests/tables/platform/support/ZentrixTableSandboxScript.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "framework/tests/support/CFrameRequest.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

using namespace std::chrono_literals;

// This file's helpers in a namespace of their own: other sandbox tests have helpers of the same names.
namespace zentrixtableextratest {

namespace {

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;

// Player 77: no other test logs this player in (client/tests/support/README.md).
constexpr size_t USER = 76;
constexpr int SNG = 7477;
const std::string ROUND = "zentrixExtraFeatureLottery";
// The first hand waits 48 s after the hello: time for the draw, the offer, the purchase and its result's blink of
// some eight seconds even in a slow run (the thread checker's), before the hand ends the round.
constexpr int INTRO_MS = 48000;

// The draw offers up to three extra rounds, ten seconds to decide each.
const char* const OFFER =
    R"(,"extraAvailable":true,"extraScreenTime":10,"maximumExtraTimes":3,"maximumExtraMultiplier":50)";
// The server's answer to the purchase: the first extra round draws mode 3 (4000) and offers no further one. Its
// intro of 37 s makes a blink of some sixty steps (eight seconds), long enough for a slow run to see several of them.
const char* const RESULT = R"({"tags":["notify","tour"],"payLoad":{"type":"jpsngextra","lotteryDetails":{
    "modeList":[{"value":7000},{"value":6000},{"value":5000},{"value":4000},{"value":3000},{"value":2000},
                {"value":1000}],
    "eliminationOrder":[6,5,0,2,1,4,3],"extraAvailable":false,"extraTimes":1,"extraScreenTime":10,
    "maximumExtraTimes":3,"maximumExtraMultiplier":50,"totalIntroTime":37000}}})";
constexpr int RESULT_MODE = 3;
// The modes' colours of the bundle's draw ("lottery_items_colors"), mode 0 first.
constexpr std::array<uint32_t, 7> MODE_COLORS = {0xF2C14E, 0xE88A2E, 0xD0508A, 0x8A5AD0, 0x4A78D8, 0x2FA4B8, 0x3FAE6A};

using Rgb = std::array<int, 3>;

// The next frame the stage's window presents; empty when none comes within five seconds.
std::optional<standin::headless::Frame> NextFrame(libzarn::IStage* pStage)
{
    libzarn::ZarneloWindow* pNative = Pointer::NativeWindowOf(pStage);
    if (!pNative)
        return std::nullopt;
    const auto last = standin::headless::LastPresentedFrame(pNative);
    ktvtest::CFrameRequest::Ask(pNative);
    if (!standin::headless::WaitForPresent(pNative, last ? last->serial : 0, 5000))
        return std::nullopt;
    return standin::headless::LastPresentedFrame(pNative);
}

// The pixel of the frame a fifth of the way down the middle of the rectangle: inside a tile's hexagon, above its
// prize text and inside its highlight ring.
std::optional<Rgb> TilePixel(const standin::headless::Frame& frame, const libzarn::TRect<int>& rect)
{
    const int x = (rect.left + rect.right) / 2, y = rect.top + (rect.bottom - rect.top) / 5;
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
        return std::nullopt;
    const auto bgra = frame.Pixel(x, y);
    return Rgb{bgra[2], bgra[1], bgra[0]};
}

// The mode whose colour the pixel shows, or -1: the tinted tile (its white a little shaded, 0.7 to 0.95) drawn at
// the blink's opacity (0.65 to 1) over the background the spot shows without the tile, each channel within 14.
int ModeOf(const Rgb& pixel, const Rgb& background)
{
    int nBest = -1, nBestError = 14;
    for (size_t m = 0; m < MODE_COLORS.size(); ++m) {
        const Rgb color = {static_cast<int>(MODE_COLORS[m] >> 16 & 0xFF), static_cast<int>(MODE_COLORS[m] >> 8 & 0xFF),
                           static_cast<int>(MODE_COLORS[m] & 0xFF)};
        for (int nAlpha = 65; nAlpha <= 100; nAlpha += 5)
            for (int nShade = 70; nShade <= 95; nShade += 5) {
                int nError = 0;
                for (int c = 0; c < 3; ++c)
                    nError = std::max(nError, std::abs(pixel[c] - (color[c] * nShade * nAlpha / 100 +
                                                                   background[c] * (100 - nAlpha)) / 100));
                if (nError < nBestError) {
                    nBestError = nError;
                    nBest = static_cast<int>(m);
                }
            }
    }
    return nBest;
}

bool Near(const Rgb& a, const Rgb& b)
{
    return std::abs(a[0] - b[0]) <= 14 && std::abs(a[1] - b[1]) <= 14 && std::abs(a[2] - b[2]) <= 14;
}

std::string Describe(const Rgb& rgb)
{
    return std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]);
}

class ZentrixTableExtraRound : public ktvclienttest::TZentrixTableSandboxRun<USER> {
protected:
    ZentrixTableExtraRound() : TZentrixTableSandboxRun("zentrix-extra") {}
    void SetUp() override
    {
        TZentrixTableSandboxRun::SetUp();
        m_strTable = m_control.StartTable(
            ktvclienttest::ZentrixTableSandboxScript(m_strOwner, m_strJid, SNG, 7, "", "", 0, OFFER, RESULT, INTRO_MS));
    }
    std::vector<ktvsandbox::SSandboxRecord> ExtraRequests()
    {
        return m_control.GameRequests(
            {{"from", m_strJid}, {"action", "jpsngextra"}, {"after", std::to_string(m_nAfter)}});
    }
};

TEST_F(ZentrixTableExtraRound, AnExtraRoundOfferedAfterTheDrawIsBoughtByAClickAndPlaysItsResult)
{
    const int nResult = m_run.Run({}, [&](const ClientRun::SClient& client) {
        const std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable = ConfirmInTheLobby(client, SNG);
        ASSERT_TRUE(spTable) << "the table opens\n" << m_run.LogTail();
        libzarn::IStage* pGame = spTable->GetValidGameModuleMainStage();
        libzarn::IStage* pLayout = spTable->GetHeldView().pLayoutStage;
        ASSERT_NE(pLayout, nullptr);

        // The draw plays, then its end offers the extra round instead of handing over to the table.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Pointer::Shown(pLayout, ROUND); }, 90s))
            << "the offer after the draw\n" << m_control.TableState(m_strTable).json << "\n" << m_run.LogTail();
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !Pointer::Shown(pGame, "ktvpokerJPSNGLotteryGameGroup"); }, 10s))
            << "the draw stopped for the round";
        EXPECT_TRUE(ExtraRequests().empty()) << "nothing declined";
        EXPECT_TRUE(Pointer::Shown(pLayout, ROUND + "ButtonBuyIn"));
        EXPECT_TRUE(Pointer::Shown(pLayout, ROUND + "ContainerTimeLeft"));
        EXPECT_FALSE(Pointer::Shown(pLayout, ROUND + "PaymentMethodSubLayout")) << "no ticket: money pays";
        EXPECT_NE(Pointer::TextOf(pLayout, ROUND + "TextDescription").find("50"), std::string::npos);
        EXPECT_NE(Pointer::TextOf(pLayout, ROUND + "TextTimeLeft").find("0:"), std::string::npos);

        // Before any result the second tile shows nothing: its spot shows the round's background.
        const auto tile = Pointer::ById(ROUND + "ZentgonAnimation1");
        const std::optional<libzarn::TRect<int>> rect = Pointer::SettledRect(pLayout, tile);
        ASSERT_TRUE(rect) << "the second tile is shown";
        const auto before = NextFrame(pLayout);
        const std::optional<Rgb> background = before ? TilePixel(*before, *rect) : std::nullopt;
        ASSERT_TRUE(background) << "a frame of the tile's spot";

        // Buy: the round waits for the server with its confirmation shown (a second click meets a disabled button).
        ASSERT_TRUE(Pointer::ClickUntil(pLayout, Pointer::ById(ROUND + "ButtonBuyIn"), [&] {
            return Pointer::Shown(pLayout, ROUND + "ContainerConfirmationUI");
        }, 30s)) << "Buy";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ExtraRequests().empty(); }, 20s)) << "the purchase";
        // The result blinks through the modes' colours on the second tile, each step's colour held for the step,
        // and ends on the drawn mode's: every frame until then is read back.
        const auto tileText = [&] { return Pointer::TextOf(pLayout, Pointer::ChildOf(Pointer::ChildOf(tile, 0), 2)); };
        const auto played = [&] {
            return Pointer::Shown(pLayout, ROUND + "ContainerConfirmationUI") &&
                   !Pointer::Shown(pLayout, ROUND + "ContainerActionUI0") && tileText().find("40") != std::string::npos;
        };
        std::set<int> setOtherModes;
        std::string strSeen, strStrays;
        const bool bPlayed = ClientRun::WaitUntil([&] {
            if (const auto frame = NextFrame(pLayout))
                if (const std::optional<Rgb> pixel = TilePixel(*frame, *rect)) {
                    const int nMode = ModeOf(*pixel, *background);
                    if (nMode >= 0 && nMode != RESULT_MODE)
                        setOtherModes.insert(nMode);
                    const std::string strPixel = " " + Describe(*pixel) + "=" + std::to_string(nMode);
                    if (strSeen.size() < 800)
                        strSeen += strPixel;
                    // Once the tile shows, each frame shows one mode's colour: none eased half-way to the next.
                    if (nMode < 0 && !Near(*pixel, *background))
                        strStrays += strPixel;
                }
            return played();
        }, 40s);
        EXPECT_TRUE(bPlayed) << "the result played: " << tileText();
        EXPECT_GE(setOtherModes.size(), 2u) << "the blink showed the colours of other modes before the drawn one; "
                                            << "background " << Describe(*background) << ", frames:" << strSeen;
        EXPECT_EQ(strStrays, "") << "frames whose tile shows no mode's colour; background " << Describe(*background)
                                 << ", frames:" << strSeen;
        // Its last step leaves the drawn mode's colour.
        const auto after = NextFrame(pLayout);
        const std::optional<Rgb> result = after ? TilePixel(*after, *rect) : std::nullopt;
        ASSERT_TRUE(result);
        EXPECT_EQ(ModeOf(*result, *background), RESULT_MODE) << Describe(*result);

        // The first hand ends the round and the table shows the game.
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return !Pointer::Shown(pLayout, ROUND) && Pointer::Shown(pLayout, "tableUILayout") &&
                   Pointer::Shown(pGame, "gameGroup");
        }, 60s)) << "the hand-over after the round";
        const auto vecExtra = ExtraRequests();
        ASSERT_EQ(vecExtra.size(), 1u) << "one request: the purchase, no decline";
        EXPECT_NE(vecExtra[0].body.find("\"extra\":true"), std::string::npos) << vecExtra[0].body;
        EXPECT_NE(vecExtra[0].body.find("\"buyInType\":\"real\""), std::string::npos) << vecExtra[0].body;
        const ktvsandbox::SSandboxTableState state = m_control.TableState(m_strTable);
        EXPECT_TRUE(state.errorKinds.empty()) << state.json;
    });
    EXPECT_EQ(0, nResult);
}

// Player 78: no other test logs this player in (client/tests/support/README.md).
constexpr size_t REFUSED_USER = 77;
constexpr int REFUSED_SNG = 7478;
// The server refuses the purchase: the player's balance cannot pay for it.
const char* const REFUSAL = R"({"tags":["jpsngextra","error"],"payLoad":{"errorcode":"INSUFFICIENT_FUNDS"}})";

class ZentrixTableExtraRoundRefused : public ktvclienttest::TZentrixTableSandboxRun<REFUSED_USER> {
protected:
    ZentrixTableExtraRoundRefused() : TZentrixTableSandboxRun("zentrix-extra-refused") {}
    void SetUp() override
    {
        TZentrixTableSandboxRun::SetUp();
        m_strTable = m_control.StartTable(ktvclienttest::ZentrixTableSandboxScript(
            m_strOwner, m_strJid, REFUSED_SNG, 7, "", "", 0, OFFER, REFUSAL, INTRO_MS));
    }
};

TEST_F(ZentrixTableExtraRoundRefused, APurchaseTheServerRefusesClosesTheRoundWithTheServersReasonAndShowsTheGame)
{
    const int nResult = m_run.Run({}, [&](const ClientRun::SClient& client) {
        const std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable = ConfirmInTheLobby(client, REFUSED_SNG);
        ASSERT_TRUE(spTable) << "the table opens\n" << m_run.LogTail();
        libzarn::IStage* pGame = spTable->GetValidGameModuleMainStage();
        libzarn::IStage* pLayout = spTable->GetHeldView().pLayoutStage;
        libzarn::IStage* pModal = spTable->GetHeldView().pModalStage;
        ASSERT_NE(pLayout, nullptr);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Pointer::Shown(pLayout, ROUND + "ButtonBuyIn"); }, 90s))
            << "the offer after the draw\n" << m_control.TableState(m_strTable).json << "\n" << m_run.LogTail();
        EXPECT_FALSE(Pointer::Shown(pModal, "appFullScreenMsgBox")) << "no message before the answer";

        ASSERT_TRUE(Pointer::ClickUntil(pLayout, Pointer::ById(ROUND + "ButtonBuyIn"),
                                        [&] { return !m_control.GameRequests({{"from", m_strJid},
                                                                              {"action", "jpsngextra"},
                                                                              {"after", std::to_string(m_nAfter)}})
                                                          .empty(); }, 30s))
            << "Buy";
        // The refusal closes the round; the box tells the server's reason in the player's language.
        std::vector<std::string> vecTexts;
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            vecTexts = Pointer::ShownTexts(pModal, "appFullScreenMsgBox");
            return !Pointer::Shown(pLayout, ROUND) &&
                   std::find(vecTexts.begin(), vecTexts.end(), "Your balance is too low for this purchase.") !=
                       vecTexts.end();
        }, 30s)) << "the round " << Pointer::Shown(pLayout, ROUND) << ", the box " << Pointer::Shown(pModal, "appFullScreenMsgBox");
        // The table moves on to the game without waiting for the first hand.
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return Pointer::Shown(pLayout, "tableUILayout") && Pointer::Shown(pGame, "gameGroup");
        }, 30s)) << "the hand-over after the refusal";
        const auto vecExtra = m_control.GameRequests(
            {{"from", m_strJid}, {"action", "jpsngextra"}, {"after", std::to_string(m_nAfter)}});
        ASSERT_EQ(vecExtra.size(), 1u) << "the purchase alone: a refusal sends no decline";
        EXPECT_NE(vecExtra[0].body.find("\"extra\":true"), std::string::npos) << vecExtra[0].body;
    });
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace zentrixtableextratest
