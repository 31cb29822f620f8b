// The logged-in lobby's top bar with the Dutch and with the French jurisdiction elements shown by their items, run
// on a database of the test's (the login clock, the euro balance and the link buttons; the session counter in its
// colour step, the top bar, the interdiction entry and the link button), each compared with its reviewed reference
// image.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/support/CBundleDefinitions.h"
#include "assets/tests/platform/support/LobbyScreenSupport.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/tests/ui/jurisdiction/support/CJurisdictionTestDatabase.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIContainer.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

using namespace ktvbundletest::lobbyscreen;
using ktvbundletest::CScreenRun;
using libzarn::IStage;

constexpr int64_t LOGIN_TIME = 1'800'000'000;

// The lobby's jurisdiction container run on the layout stage as the lobby runs it, on a database of the test's;
// kept until the frame is checked.
struct SItems {
    ktvpokertest::CScopedJurisdictionDatabase database;
    std::unique_ptr<ktvpokerlib::CKtvPokerJurisdictionUIContainer> upContainer;
};
std::unique_ptr<SItems> g_upItems;

void RunItems(IStage& stage, const char* pszCode)
{
    g_upItems->database->m_token.SetJurisdiction(pszCode);
    g_upItems->upContainer = std::make_unique<ktvpokerlib::CKtvPokerJurisdictionUIContainer>();
    EXPECT_TRUE(g_upItems->upContainer->Create(stage.GetSelfDisplayObjectPtr(), nullptr)) << pszCode;
}

// Logged in 12 min 34 s ago, with a balance.
void PrepareDutchBar(IStage& stage)
{
    PrepareLoggedInLobby(stage);
    g_upItems->database->m_llLoginTime = LOGIN_TIME;
    ktvpokerlib::CDateTimeUtil::SetFixedTime(LOGIN_TIME + 754);
    g_upItems->database->SetEuros(123456);
    // The amounts' default patterns, as the client sets them up for its language.
    g_upItems->database.Formatter()->Setup("en_US");
    RunItems(stage, "NL");
}

// 65 minutes played of the limit, 25 minutes left: the amber step.
void PrepareFrenchBar(IStage& stage)
{
    PrepareLoggedInLobby(stage);
    g_upItems->database->SetTimeLimit(R"({"timelimit": 90, "timeleft": 1500, "timeelapsed": 3900})");
    RunItems(stage, "FR");
}

CScreenRun::SScreen JurisdictionBarScreen(void (*fnPrepare)(IStage&))
{
    CScreenRun::SScreen screen;
    screen.strDefinition = ktvbundletest::definitions::LOBBY;
    screen.vecLayoutKeys = {"layout"};
    screen.nWidth = 960;
    screen.nHeight = 540;
    screen.fnPrepare = fnPrepare;
    return screen;
}

class LobbyJurisdictionReferenceFrames : public ::testing::Test {
protected:
    void SetUp() override { g_upItems = std::make_unique<SItems>(); }
    void TearDown() override
    {
        g_upItems.reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
};

TEST_F(LobbyJurisdictionReferenceFrames, TheDutchElementsUnderTheTopBar)
{
    Check("lobby-jurisdiction-nl", JurisdictionBarScreen(&PrepareDutchBar));
}

TEST_F(LobbyJurisdictionReferenceFrames, TheFrenchElementsUnderTheTopBar)
{
    Check("lobby-jurisdiction-fr", JurisdictionBarScreen(&PrepareFrenchBar));
}

} // namespace
