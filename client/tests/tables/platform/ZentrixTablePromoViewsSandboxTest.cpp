// The whole client run in this process, headless, against the sandbox, with the multiplier-21 campaign the promo
// game service pushes counting the player's multiplier queue: the player confirms the queue as the lobby's buy-in
// popup does, the table plays the server's draw and at the hand-over shows the multiplier-21 nudge with its progress
// bar; a token won at the table (the message the progress bar posts) plays the overlay, which names the won tier
// and goes when its jumbotrons stopped, leaving the nudge, which its close button then hides. The pointer's clicks,
// on the draw while it plays and on the close button, reach the table through its window. A player logged in while
// the boost promotion runs, at a table whose hello grants a boost, sees the boost view at the hand-over and then the
// won prize's popup, which its close button closes.

#include <gtest/gtest.h>
#include <standin/headless.h>

#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "client/tests/tables/platform/support/Zentrix21CampaignPushes.h"
#include "client/tests/tables/platform/support/ZentrixTableSandboxScript.h"
#include "framework/base/TPoint.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/variants/zentrix/CZentrix21TokenWinAnimation.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/variant/CKtvVariant.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace zentrixpromoviewstest {

namespace {

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Player = ktvclienttest::CSandboxLobbyPlayer;
using ktvpokerlib::CZentrix21TokenWinAnimation;
using namespace std::chrono_literals;

// Players 52 and 58: no other test logs in with them (client/tests/support/README.md).
constexpr size_t USER_INDEX = 51;
constexpr size_t BOOST_USER_INDEX = 57;
// The multiplier queues, also their tables' and tournaments' ids.
constexpr int SNG = 5201;
constexpr int BOOST_SNG = 5801;

constexpr const char* OVERLAY = "zentrix21TokenWinAnimation";
constexpr const char* NUDGE = "zentrix21TableProgressNudge";
constexpr const char* BOOST_VIEW = "zentrixBoostPromoTableView";
constexpr const char* BOOST_POPUP = "zentrixBoostPromoPrizePopup";

// Whether the stage holds the object and which of it and its parents are hidden, for a failure's message.
std::string PromoObjectState(libzarn::IStage* pStage, const std::string& strId)
{
    if (!pStage)
        return "no stage";
    pStage->Lock();
    std::string strState;
    for (libzarn::IDisplayObject* pObject = pStage->GetDisplayObject(strId); pObject; pObject = pObject->GetParent())
        strState += std::string(pObject->GetID() ? pObject->GetID() : "?") + (pObject->GetVisible() ? "+ " : "- ");
    pStage->Unlock();
    return strState.empty() ? "absent" : strState;
}

struct SRgb {
    int r = 0, g = 0, b = 0;
};

// The window's pixel of a fresh frame at x, y.
std::optional<SRgb> PixelAt(libzarn::IStage* pStage, int x, int y)
{
    const auto frame = ClientRun::FreshFrame(Player::NativeWindowOf(pStage));
    if (!frame || x < 0 || y < 0 || x >= frame->width || y >= frame->height)
        return std::nullopt;
    const auto bgra = frame->Pixel(x, y);
    return SRgb{bgra[2], bgra[1], bgra[0]};
}

// The window point at the overlay's stage between its two jumbotrons, where the glow alone draws over the table
// (the stage is 360 wide, the jumbotrons span 10-170 and 190-350 of it, the glow its top 240); read whether or not
// a layout pass is due, as the overlay animates.
std::optional<libzarn::TPoint<int>> GlowPoint(libzarn::IStage* pLayout)
{
    const std::optional<libzarn::TRect<int>> rect =
        Player::WindowRect(pLayout, Player::ById("zentrix21TokenWinAnimationStage"), true);
    if (!rect)
        return std::nullopt;
    return libzarn::TPoint<int>((rect->left + rect->right) / 2, rect->top + (rect->bottom - rect->top) / 3);
}

// The first gold pixel (more red than blue) at a point in any frame the window shows while the watch lives: looked
// at on the main thread at the end of every pass that shows windows, as the overlay's glow can come and go between
// two frames the test reads itself.
class CShownGlowWatch {
public:
    explicit CShownGlowWatch(libzarn::ZarneloWindow* pNative) : m_spSeen(std::make_shared<SSeen>())
    {
        standin::headless::SetPassHook([spSeen = m_spSeen, pNative] { spSeen->LookAtShownFrame(pNative); });
    }
    ~CShownGlowWatch() { standin::headless::SetPassHook(nullptr); }
    CShownGlowWatch(const CShownGlowWatch&) = delete;
    CShownGlowWatch& operator=(const CShownGlowWatch&) = delete;

    void SetPoint(const libzarn::TPoint<int>& at)
    {
        std::lock_guard<std::mutex> lock(m_spSeen->mutex);
        m_spSeen->at = at;
    }
    std::optional<SRgb> Glow() const
    {
        std::lock_guard<std::mutex> lock(m_spSeen->mutex);
        return m_spSeen->glow;
    }

private:
    struct SSeen {
        std::mutex mutex;
        std::optional<libzarn::TPoint<int>> at;
        std::optional<SRgb> glow;
        uint64_t nSerial = 0;

        void LookAtShownFrame(libzarn::ZarneloWindow* pNative)
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (glow || !at)
                return;
            const std::optional<standin::headless::Frame> frame = standin::headless::LastPresentedFrame(pNative);
            if (!frame || frame->serial == nSerial || at->x < 0 || at->y < 0 || at->x >= frame->width ||
                at->y >= frame->height)
                return;
            nSerial = frame->serial;
            const auto bgra = frame->Pixel(at->x, at->y);
            if (bgra[2] > bgra[0] + 40)
                glow = SRgb{bgra[2], bgra[1], bgra[0]};
        }
    };
    std::shared_ptr<SSeen> m_spSeen;
};

std::string Rgb(const std::optional<SRgb>& rgb)
{
    return rgb ? std::to_string(rgb->r) + "," + std::to_string(rgb->g) + "," + std::to_string(rgb->b) : "none";
}

// A token of the tier won at the point of the layout stage, as the table's progress bar announces it.
void PostTokenWin(libzarn::IStage* pLayout, int nTier)
{
    CKtvVariant request;
    request.AddToMap("x", 400);
    request.AddToMap("y", 120);
    request.AddToMap("tier", static_cast<int32_t>(nTier));
    pLayout->PostFrameworkMessage(CZentrix21TokenWinAnimation::ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_SHOW,
                                  request);
}

// Confirms the queue as the lobby's multiplier buy-in popup does on Play; its table once it has a layout stage, else
// null.
Player::Table OpenQueueTable(const ClientRun::SClient& client, int nSng)
{
    CKtvVariant done;
    done.AddToMap("id", static_cast<int32_t>(nSng));
    if (!client.pModalStage)
        return nullptr;
    client.pModalStage->PostFrameworkMessage(talveklobby::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_DONE, done);
    Player::Table spTable;
    ClientRun::WaitUntil([&] {
        const auto vecTables = Player::SitAndGoTables(nSng);
        spTable = vecTables.empty() ? nullptr : vecTables.front();
        return spTable && Player::LayoutOf(spTable);
    }, 60s);
    return spTable && Player::LayoutOf(spTable) ? spTable : nullptr;
}

// Whether the draw has gone and the table's own layout shows, within the time.
bool WaitHandOver(libzarn::IStage* pGame, libzarn::IStage* pLayout)
{
    return ClientRun::WaitUntil([&] {
        return !Player::Shown(pGame, "ktvpokerJPSNGLotteryGameGroup") && Player::Shown(pLayout, "tableUILayout");
    }, 60s);
}

TEST(ZentrixTablePromoViewsSandbox, TheTableShowsTheTokenNudgeAtTheHandOverAndPlaysAWonTokenToItsTier)
{
    ClientRun run(USER_INDEX, "zentrix-promo-views");
    ktvsandbox::CSandboxControl control(run.State());
    // The operator's CDN serves the bundle, so that the table's own pictures load through the file cache; the
    // scenario's owner is every run's, so that a run killed at its time-out leaves no table the next cannot start.
    const ktvclienttest::CSandboxBundleCdn cdn(control, run.State(), "zentrix-promo-views-" + std::to_string(getpid()),
                                               KTV_CLIENT_BUNDLE_DIR);
    run.SetConfigServiceBase(cdn.ConfigServiceBase());
    const std::string strOwner = "zentrix-promo-views";
    const std::string strJid = run.State().users.at(USER_INDEX).jid;
    control.StopTables(strOwner);
    const std::string strScenario = control.StartTable(ktvclienttest::ZentrixTableSandboxScript(strOwner, strJid, SNG));
    ASSERT_FALSE(strScenario.empty());
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        Player player(client, control, strJid);
        ASSERT_TRUE(player.WaitLoggedIn()) << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsReadyReported(); }, 90s));
        for (const std::string& strPush : ktvclienttest::Zentrix21CampaignPushes(SNG))
            control.PushMessage(strJid, "promogame", strPush);

        const Player::Table spTable = OpenQueueTable(client, SNG);
        ASSERT_NE(spTable, nullptr) << "the table opens\n" << run.LogTail();
        libzarn::IStage* pLayout = Player::LayoutOf(spTable);
        libzarn::IStage* pGame = spTable->GetValidGameModuleMainStage();
        ASSERT_NE(pGame, nullptr);

        // While the draw plays the nudge waits; the hand-over brings it, with its progress bar.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pGame, "ktvpokerJPSNGLotteryLevel0"); }, 60s))
            << "the draw plays\n" << control.TableState(strScenario).json;
        EXPECT_FALSE(Player::Shown(pLayout, NUDGE)) << "no nudge over the draw";
        // A click on the playing draw reaches the table as the mouse gives it, under its stage's lock (once its
        // screen is laid out).
        bool bClicked = false;
        ClientRun::WaitUntil([&] {
            return bClicked = bClicked || Player::ClickOn(pGame, Player::ById("ktvpokerJPSNGLotteryLevel0"));
        }, 10s);
        EXPECT_TRUE(bClicked) << "the draw is clicked";
        ASSERT_TRUE(WaitHandOver(pGame, pLayout)) << "the draw hands over to the table";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pLayout, NUDGE); }, 20s))
            << "the multiplier-21 nudge at the hand-over: " << PromoObjectState(pLayout, NUDGE) << "\n"
            << run.LogTail();
        EXPECT_TRUE(Player::Shown(pLayout, "zentrix21TableProgressNudgeProgressBar"));
        EXPECT_FALSE(Player::Shown(pLayout, OVERLAY)) << "no token was won yet";

        // A won gold token: the overlay flies it in, spins and stops on its tier with the tier's name, then goes.
        PostTokenWin(pLayout, 2);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pLayout, OVERLAY); }, 10s))
            << "the overlay: " << PromoObjectState(pLayout, OVERLAY) << "\n" << run.LogTail();
        // The window draws the won tier's glow there, gold (more red than blue), in some frame it shows while the
        // overlay shows: every shown frame is looked at, as a slow run may show the glow between two reads.
        std::optional<libzarn::TPoint<int>> at;
        std::optional<SRgb> glow;
        {
            CShownGlowWatch watch(Player::NativeWindowOf(pLayout));
            const auto fnPlaceWatch = [&] {
                if (!at && (at = GlowPoint(pLayout)))
                    watch.SetPoint(*at);
            };
            EXPECT_TRUE(ClientRun::WaitUntil([&] {
                fnPlaceWatch();
                return Player::TextOf(pLayout, Player::ById("zentrix21TokenWinAnimationWinTierText")) == "Gold token" &&
                       Player::Shown(pLayout, "zentrix21TokenWinAnimationWinTierText");
            }, 20s)) << "the won tier is named: \""
                     << Player::TextOf(pLayout, Player::ById("zentrix21TokenWinAnimationWinTierText")) << "\"";
            EXPECT_TRUE(ClientRun::WaitUntil([&] {
                fnPlaceWatch();
                return !Player::Shown(pLayout, OVERLAY);
            }, 30s)) << "the overlay goes once both jumbotrons stopped: " << PromoObjectState(pLayout, OVERLAY);
            glow = watch.Glow();
        }
        EXPECT_TRUE(glow.has_value()) << "the gold glow" << (at ? "" : " (the overlay's stage has no place)");
        // Gold over the table: redder there, and further from blue, than the table without the overlay.
        const std::optional<SRgb> table = at ? PixelAt(pLayout, at->x, at->y) : std::nullopt;
        EXPECT_TRUE(glow && table && glow->r > table->r + 30 && glow->r - glow->b > table->r - table->b + 30)
            << "the gold glow: " << Rgb(glow) << " over the table's " << Rgb(table);

        EXPECT_TRUE(Player::Shown(pLayout, NUDGE)) << "the token overlay leaves the nudge: "
                                                   << PromoObjectState(pLayout, NUDGE);
        // The nudge's close button hides it.
        EXPECT_TRUE(Player::ClickUntil(pLayout, Player::ById("zentrix21TableProgressNudgeButtonClose"),
                                       [&] { return !Player::Shown(pLayout, NUDGE); }, 30s))
            << "the close button hides the nudge: " << PromoObjectState(pLayout, NUDGE);
        EXPECT_TRUE(control.TableState(strScenario).errorKinds.empty()) << control.TableState(strScenario).json;
    });
    control.StopTables(strOwner);
    EXPECT_EQ(0, nResult);
}

TEST(ZentrixTablePromoViewsSandbox, TheHellosBoostPlaysAtTheHandOverAndItsPrizePopupClosesOnItsButton)
{
    ClientRun run(BOOST_USER_INDEX, "zentrix-boost-views");
    // Logged in while the multiplier launch promotion and its boost run.
    run.SetTicketPrefix("J");
    ktvsandbox::CSandboxControl control(run.State());
    const ktvclienttest::CSandboxBundleCdn cdn(control, run.State(), "zentrix-boost-views-" + std::to_string(getpid()),
                                               KTV_CLIENT_BUNDLE_DIR);
    run.SetConfigServiceBase(cdn.ConfigServiceBase());
    const std::string strOwner = "zentrix-boost-views";
    const std::string strJid = run.State().users.at(BOOST_USER_INDEX).jid;
    control.StopTables(strOwner);
    // The hello grants the second prize with a view of 1.5 s.
    const std::string strScenario = control.StartTable(ktvclienttest::ZentrixTableSandboxScript(
        strOwner, strJid, BOOST_SNG, 7, R"({"animationtime":1500,"prizeid":2})"));
    ASSERT_FALSE(strScenario.empty());
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        Player player(client, control, strJid);
        ASSERT_TRUE(player.WaitLoggedIn()) << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsReadyReported(); }, 90s));
        const Player::Table spTable = OpenQueueTable(client, BOOST_SNG);
        ASSERT_NE(spTable, nullptr) << "the table opens\n" << run.LogTail();
        libzarn::IStage* pLayout = Player::LayoutOf(spTable);
        libzarn::IStage* pGame = spTable->GetValidGameModuleMainStage();
        ASSERT_NE(pGame, nullptr);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spTable->GetAdditionalTypeStage() != nullptr; }, 30s))
            << "the running boost promotion gives the table the stage of its boost view";
        libzarn::IStage* pBoost = spTable->GetAdditionalTypeStage();
        EXPECT_FALSE(Player::Shown(pBoost, BOOST_VIEW)) << "no boost view over the draw";

        ASSERT_TRUE(WaitHandOver(pGame, pLayout)) << "the draw hands over to the table";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pBoost, BOOST_VIEW); }, 20s))
            << "the boost view at the hand-over: " << PromoObjectState(pBoost, BOOST_VIEW) << "\n" << run.LogTail();
        // Its themes played, the view asks for the popup, which names the won prize.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pLayout, BOOST_POPUP); }, 30s))
            << "the prize popup after the boost view: " << PromoObjectState(pLayout, BOOST_POPUP) << "\n"
            << run.LogTail();
        EXPECT_EQ(Player::TextOf(pLayout, Player::ById("zentrixBoostPromoPrizePopupTextPrize")),
                  "A boost of 25% on this game's prize pool");
        EXPECT_TRUE(Player::ClickUntil(pLayout, Player::ById("zentrixBoostPromoPrizePopupButtonClose"),
                                       [&] { return !Player::Shown(pLayout, BOOST_POPUP); }, 30s))
            << "the close button closes the popup: " << PromoObjectState(pLayout, BOOST_POPUP);
        EXPECT_TRUE(Player::Shown(pLayout, "tableUILayout")) << "the table stays";
        EXPECT_TRUE(control.TableState(strScenario).errorKinds.empty()) << control.TableState(strScenario).json;
    });
    control.StopTables(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace zentrixpromoviewstest
