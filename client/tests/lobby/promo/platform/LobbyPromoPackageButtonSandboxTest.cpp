// The promotion package's button on the lobby's bottom bar, in the client run in this process against the sandbox
// as an operator whose client configuration gives the bundle's package a period running now: once logged in the
// button shows with the package's picture and colours (another under the pointer), its click opens the promotions
// window, and the loss of the connection hides it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <standin/headless.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbypromopackagebuttontest {

namespace {

using namespace std::chrono_literals;
using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::TextureOf;
using ktvclienttest::promotionswindow::ViewVisible;
using ktvclienttest::promotionswindow::VisibleAt;

// Player 80: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 79;
constexpr const char* BUTTON = talveklobby::PROMO_PACKAGE_BUTTON;
// The package's colours: normal, and under the pointer.
constexpr uint32_t NORMAL = 4294230604u;
constexpr uint32_t HOVER = 4294967295u;

// The colour of the button's child (by index), read under the stage's lock; 0 when it is not there.
uint32_t ChildColor(libzarn::IStage* pStage, const std::string& strId, int nChild)
{
    pStage->Lock();
    const ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    const ClientRun::Object spChild =
        spObject && nChild < spObject->GetChildrenCount() ? spObject->GetChildAt(nChild) : nullptr;
    const uint32_t uColor = spChild ? spChild->GetColor().m_uARGB : 0;
    pStage->Unlock();
    return uColor;
}

} // namespace

TEST(LobbyPromoPackageButtonSandbox, TheRunningPackagesButtonShowsOpensThePromotionsAndHidesOnDisconnection)
{
    CPromotionsWindowRun run(USER_INDEX, "lobby-promo-package-button");
    // The operator's configuration gives the bundle's only package a period from ten minutes ago to three hours on.
    const int64_t llNow = static_cast<int64_t>(std::time(nullptr));
    const std::string strPeriod = R"("promoPackageService":{"packages":[{"start":)" + std::to_string(llNow - 600) +
                                  R"(,"end":)" + std::to_string(llNow + 3 * 3600) + "}]}";
    const ktvclienttest::CSandboxBundleCdn cdn(run.Control(), run.Client().State(),
                                               "lobby-promo-package-button-" + std::to_string(getpid()),
                                               KTV_CLIENT_BUNDLE_DIR, strPeriod);
    run.Client().SetConfigServiceBase(cdn.ConfigServiceBase());
    bool bDriven = false;
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, BUTTON); }))
            << "the package runs: its button shows\n" << run.LogTail();
        EXPECT_TRUE(ViewVisible(*client.spLobby, BUTTON));
        // The package's button parameter: its picture on the image, its colour on the image and the caption.
        EXPECT_EQ(TextureOf(pMain, BUTTON, 0), "promoIconPromotions");
        EXPECT_EQ(ChildColor(pMain, BUTTON, 0), NORMAL);
        EXPECT_EQ(ChildColor(pMain, BUTTON, 1), NORMAL);

        // A promotion runs; the click posts the package's message, which opens the promotions window on it.
        run.Push("promogame", ktvclienttest::promotionswindow::ZENTRIX21_PROMO_INFO);
        EXPECT_FALSE(ShownOnStage(pMain, "combinedPromoView"));
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(BUTTON))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(BUTTON)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "combinedPromoView"); }))
            << "the click opens the promotions window";
        EXPECT_TRUE(ShownOnStage(pMain, BUTTON)) << "the button stays";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ChildColor(pMain, BUTTON, 1) == HOVER; }, 10s))
            << "under the pointer the caption takes the hover colour: " << ChildColor(pMain, BUTTON, 1);
        standin::headless::InjectMouse(client.pNative, standin::ui::EventType::MouseMoved, 4, 4);
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ChildColor(pMain, BUTTON, 1) == NORMAL; }, 10s))
            << "the pointer gone, the normal colour again: " << ChildColor(pMain, BUTTON, 1);

        // The login's own traffic reached the server before it hangs up (else the client reconnects instead), and
        // another login takes the stream over: the player is disconnected (108992) and the button hides.
        ktvsandbox::CSandboxControl& control = run.Control();
        ASSERT_GE(control.GameRequests({{"from", run.Jid()}, {"kind", "presence"}}, 4, 10s).size(), 4u);
        ASSERT_GE(control.GameRequests({{"from", run.Jid()}, {"action", "heartbeat"}}, 1, 10s).size(), 1u);
        control.DropStream(run.Jid(), "conflict");
        EXPECT_TRUE(ClientRun::WaitUntil(
            [&] { return !VisibleAt(pMain, BUTTON, {}) && !ViewVisible(*client.spLobby, BUTTON); }))
            << "the disconnection hides the button itself";
        bDriven = true;
    });
    EXPECT_TRUE(bDriven) << "the client ran to the end of the walk\n" << run.LogTail();
    EXPECT_EQ(0, nResult);
}

} // namespace lobbypromopackagebuttontest
