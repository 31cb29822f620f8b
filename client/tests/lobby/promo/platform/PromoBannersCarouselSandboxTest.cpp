// The lobby's banner carousel in the client run in this process, headless, logged in to the sandbox: the client
// configuration points the back-office banners at the test's own route, which holds one live banner; the player
// opens the cash games page, whose carousel shows that banner's texts first, and the banner server was asked once
// with the player's query. A banner server that drops the connection leaves its line in the client's log.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

namespace promobannerscarouselsandboxtest {
namespace {

using namespace std::chrono_literals;
using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;

// Player 44: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 43;
// Used twice: to read the sandbox's own document, and below the test's prefix as the path of the
// edited copy. The two must agree with what the client asks of its configuration base.
constexpr const char* CONFIG_PATH = "/capi/1.0/poker/clientconfig/getconfig";
constexpr const char* TITLE_ID = "lobbyBannerBOPageTextTitle";
constexpr const char* DESCRIPTION_ID = "lobbyBannerBOPageTextDescription";

// Gives "" both for a null object and for one without the text field interface, so a caller can't
// tell either from an empty field.
std::string TextOf(libzarn::IDisplayObject* pObject)
{
    auto* pField = pObject ? static_cast<libzarn::ITextField*>(
                                 pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pField ? std::string(pField->GetText()) : "";
}

// Shown: the object and every parent up to the stage are visible.
std::string ShownText(libzarn::IStage* pStage, const std::string& strId)
{
    // The lock is held over the lookup, the walk up the parents and the read, so the visibility
    // and the text belong to the same state of the stage. The text is copied out before the
    // unlock, and nothing returns in between.
    pStage->Lock();
    const ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    bool bShown = spObject != nullptr;
    // Starts at the object itself and stops at the first hidden one, so a visible title on a
    // hidden page counts as not shown and gives "".
    for (libzarn::IDisplayObject* pObject = spObject.get(); bShown && pObject; pObject = pObject->GetParent())
        bShown = pObject->GetVisible();
    const std::string strText = bShown ? TextOf(spObject.get()) : "";
    pStage->Unlock();
    return strText;
}

// The sandbox's configuration document with "bannerserver" at the test's route, served below its prefix; the
// banner route's answer is given by its route members (a "json" list, a "reset").
void AddBannerRoutes(ktvsandbox::CSandboxControl& control, const std::string& strOwner, const std::string& strPrefix,
                     const std::string& strBannerAddress, const std::string& strAnswer)
{
    std::string strConfig =
        control.Call("GET", std::string(CONFIG_PATH) + "?apppartner=p&partnerid=p&channel=c&clientid=c&experimental=0");
    // The address is replaced in the text without parsing the JSON, so the value has to be a plain
    // string with no escaped quotes. In "bannerserver":"x" with the key's first quote at 0, the
    // colon is at 14, nOpen is 15 and nClose 17. The search for nOpen starts after the colon,
    // otherwise it would stop at a quote of the key.
    const size_t nKey = strConfig.find("\"bannerserver\"");
    const size_t nOpen = nKey == std::string::npos ? nKey : strConfig.find('"', strConfig.find(':', nKey) + 1);
    const size_t nClose = nOpen == std::string::npos ? nOpen : strConfig.find('"', nOpen + 1);
    // A miss in an earlier search is handed on as npos, so this one check covers them. It throws
    // before any route is added, which leaves nothing to remove.
    if (nClose == std::string::npos)
        throw std::runtime_error("the configuration document has no banner server: " + strConfig);
    // The range takes in both old quotes (15 to 17 is 3 characters), because Quote brings its own.
    strConfig.replace(nOpen, nClose - nOpen + 1, ktvsandbox::CSandboxControl::Quote(strBannerAddress));
    const std::string strOwnerJson = ktvsandbox::CSandboxControl::Quote(strOwner);
    // strConfig goes in as a JSON value, not as a quoted string, and strAnswer as bare members, so
    // the latter must be written without braces around it. Both routes carry the same owner, so
    // one removal by owner takes them away together.
    control.AddHttpRoutes("[{\"owner\":" + strOwnerJson + ",\"path\":" +
                          ktvsandbox::CSandboxControl::Quote(strPrefix + CONFIG_PATH) + ",\"json\":" + strConfig +
                          "},{\"owner\":" + strOwnerJson + ",\"method\":\"GET\",\"path\":" +
                          ktvsandbox::CSandboxControl::Quote(strPrefix + "/promo/banners") + "," + strAnswer +
                          "}]");
}

TEST(PromoBannersCarouselSandbox, TheCashGamesPageShowsTheSeededBackOfficeBannerFirst)
{
    ClientRun run(USER_INDEX, "promo-banners-carousel");
    ktvsandbox::CSandboxControl control(run.State());
    // The process id keeps the routes of test processes running at the same time apart.
    const std::string strOwner = "promo-banners-" + std::to_string(getpid());
    const std::string strPrefix = "/t/" + strOwner;
    // Only two of the four banners may show. The two at position 0 would come first if they
    // weren't dropped: one ended in 2020, the other is limited to "XX". Of the rest, position 1
    // must win although position 2 is listed before it.
    AddBannerRoutes(control, strOwner, strPrefix, run.State().httpsBase + strPrefix + "/promo/banners",
                    R"("json": {"banners": [
        {"banner_name": "later-one", "position": 2, "subject": "Second banner", "start_date": "2020-01-01"},
        {"banner_name": "spring-freeroll", "position": 1, "subject": "Spring freeroll",
         "textline1": "Every Sunday at eight", "tctext": "Terms apply", "start_date": "2020-01-01",
         "end_date": "2099-12-31"},
        {"banner_name": "over", "position": 0, "subject": "Over", "end_date": "2020-01-01"},
        {"banner_name": "elsewhere", "position": 0, "subject": "Elsewhere", "included": ["XX"]}]})");
    // Has to come before Run, so that the client reads the edited document from its start.
    run.SetConfigServiceBase(run.State().httpsBase + strPrefix);
    // An ASSERT that fails in here leaves only the lambda; the route removal and the checks after
    // the run still happen.
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s)) << run.LogTail();
        const auto fnMenuEntry = [](libzarn::IStage* pStage) {
            return Pointer::FindByText(pStage->GetDisplayObjectPtr("lobbyMainSDIContainerMainMenu"), "Cash games");
        };
        // Looks before it clicks, so a title already showing ends the wait. Otherwise each round
        // clicks the menu entry and gives the title 5 seconds; a round without it returns false
        // and the entry is clicked again.
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            if (ShownText(pMain, TITLE_ID) == "Spring freeroll")
                return true;
            ClientRun::SettledBounds(client.pNative, pMain, fnMenuEntry);
            return ClientRun::ClickOn(client.pNative, pMain, fnMenuEntry) &&
                   ClientRun::WaitUntil([&] { return ShownText(pMain, TITLE_ID) == "Spring freeroll"; }, 5s);
        }, 90s)) << "the carousel's first page: \"" << ShownText(pMain, TITLE_ID) << "\"" << run.LogTail();
        EXPECT_EQ(ShownText(pMain, DESCRIPTION_ID), "Every Sunday at eight");
        const libzarn::TRect<int> title = ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(TITLE_ID));
        const libzarn::TRect<int> carousel =
            ClientRun::BoundsOf(pMain, ClientRun::ById("lobbyPromoBannersCarouselContainer"));
        // Needed beside the containment check, which two empty rectangles at the same place would
        // pass.
        EXPECT_FALSE(ClientRun::IsEmpty(title));
        EXPECT_TRUE(title.left >= carousel.left && title.right <= carousel.right && title.top >= carousel.top &&
                    title.bottom <= carousel.bottom)
            << "the title is drawn inside the carousel";
    });
    // Read after the client has ended, so a second request made at any time in the run breaks the
    // count of one below, and before the owner's routes are removed.
    const auto vecAsked = control.HttpRequests({{"method", "GET"}, {"path", strPrefix + "/promo/banners"}}, 1, 10s);
    control.RemoveHttpRoutes(strOwner);
    EXPECT_EQ(nResult, 0) << run.LogTail();
    // An ASSERT, since the next line reads the first element.
    ASSERT_EQ(vecAsked.size(), 1u) << "one request per login";
    const std::string& strQuery = vecAsked[0].query;
    // The new-player flag and the platform are checked with their values, the locale and the brand
    // only for being there.
    const size_t nNew = strQuery.find("newplayer=0");
    const size_t nLocale = strQuery.find("locale=");
    const size_t nPlatform = strQuery.find("platform=osx");
    const size_t nBrand = strQuery.find("brand=");
    EXPECT_TRUE(nNew != std::string::npos && nLocale != std::string::npos && nPlatform != std::string::npos &&
                nBrand != std::string::npos)
        << strQuery;
}

TEST(PromoBannersCarouselSandbox, ABannerServerThatDropsTheConnectionIsLogged)
{
    ClientRun run(USER_INDEX, "promo-banners-reset");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strOwner = "promo-banners-reset-" + std::to_string(getpid());
    const std::string strPrefix = "/t/" + strOwner;
    AddBannerRoutes(control, strOwner, strPrefix, run.State().httpsBase + strPrefix + "/promo/banners",
                    R"("json": {"banners": []}, "reset": true)");
    run.SetConfigServiceBase(run.State().httpsBase + strPrefix);
    // Ends before the error's own text, which the test leaves open.
    const std::string strLine = "[BO Promo Banners Provider] Server Request Failed: ";
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s)) << run.LogTail();
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return run.LogTail(2000).find(strLine) != std::string::npos; }, 60s))
            << run.LogTail();
        EXPECT_EQ(ShownText(client.pMainStage, TITLE_ID), "") << "no back-office banner";
    });
    control.RemoveHttpRoutes(strOwner);
    // The dropped connection must cost the client no more than the banners: it still logs in and
    // exits with 0.
    EXPECT_EQ(nResult, 0) << run.LogTail();
}

} // namespace
} // namespace promobannerscarouselsandboxtest
