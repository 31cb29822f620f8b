// The logged-in lobby's top bar with the Dutch and with the French jurisdiction elements as their items show them
// (the login clock, the euro balance and the link buttons; the session counter in its colour step, the top bar,
// the interdiction entry and the link button), each compared with its reviewed reference image.

#include <gtest/gtest.h>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/support/CBundleDefinitions.h"
#include "assets/tests/platform/support/LobbyScreenSupport.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"

namespace {

using namespace ktvbundletest::lobbyscreen;
using ktvbundletest::CScreenRun;
using libzarn::IStage;

void ShowJurisdictionObjects(IStage& stage, std::initializer_list<const char*> ids)
{
    for (const char* pszId : ids)
        Find(stage, pszId).SetVisible(true);
}

void PrepareDutchBar(IStage& stage)
{
    PrepareLoggedInLobby(stage);
    ShowJurisdictionObjects(stage, {"login_duration_container", "login_duration_text", "tableBalanceNLContainer",
                 "NLJurisdictionSpecialButtonsContainer"});
    SetText(Find(stage, "login_duration_text"), "12:34");
    SetText(Find(stage, "tableBalanceNLBalanceText"), "\xE2\x82\xAC" "1,234.56");
}

void PrepareFrenchBar(IStage& stage)
{
    PrepareLoggedInLobby(stage);
    ShowJurisdictionObjects(stage, {"FRJurisdictionExtendedTopBarContainer", "timeLImitCounterFRContainer", "timeLImitCounterFRText",
                 "FRJurisdictionInterdictionContainer", "FRJurisdictionSpecialButtonsContainer"});
    SetText(Find(stage, "timeLImitCounterFRText"), "1:05:00");
    // The amber step: less than half an hour left.
    Find(stage, "timeLImitCounterFRText").SetColor(0xFFF2C14E);
    Find(stage, "timeLImitCounterFRWidget").SetColor(0xFFF2C14E);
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

TEST(LobbyJurisdictionReferenceFrames, TheDutchElementsUnderTheTopBar)
{
    Check("lobby-jurisdiction-nl", JurisdictionBarScreen(&PrepareDutchBar));
}

TEST(LobbyJurisdictionReferenceFrames, TheFrenchElementsUnderTheTopBar)
{
    Check("lobby-jurisdiction-fr", JurisdictionBarScreen(&PrepareFrenchBar));
}

} // namespace
