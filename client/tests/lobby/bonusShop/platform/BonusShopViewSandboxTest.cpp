// The bonus shop in the client run in this process, headless, logged in to the sandbox and driven by the mouse: the
// slide menu's "Bonus shop" row shows the shop, which asks for the bundles once; the player leaves before the slow
// answer and finds its bundles sorted in at the next showing without a second request; a bonus-points change the
// server pushes shows at once; a stake group chosen in the filter list with the pointer narrows the cash bundles (the
// view compared with its reference frame).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/lobby/bonusShop/platform/support/BonusShopSandboxSteps.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBBonusShopBundlesTable.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/ViewLookups.h"

namespace bonusshopviewtest {

namespace {

using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;
namespace ids = talveklobby;
using namespace ktvclienttest::bonusshopsteps;
using namespace std::chrono_literals;

const std::string REFERENCE_DIR = std::string(KTV_SOURCE_DIR) + "/client/tests/lobby/bonusShop/platform/reference";
// Player 23: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 22;

// The strings are captured by value because the finder is used after this call returns. It
// searches the tree anew on each call, so a row that was rebuilt in the meantime is still found.
// It takes no stage lock itself.
ClientRun::FnFind TextIn(const std::string& strId, const std::string& strText)
{
    return [strId, strText](libzarn::IStage* pStage) {
        return FindByText(pStage->GetDisplayObjectPtr(strId), strText);
    };
}

// Walks depth first, an object's own text before those of its children, and skips objects without
// text. Two fields give a string such as "[Hold'em][$50]". The caller holds the stage lock, as
// AllTexts does.
void CollectTexts(libzarn::IDisplayObject* pObject, std::string& str)
{
    if (!pObject)
        return;
    if (const std::string strText = TextOf(pObject); !strText.empty())
        str += "[" + strText + "]";
    for (int i = 0; i < pObject->GetChildrenCount(); ++i)
        CollectTexts(pObject->GetChildAt(i).get(), str);
}

// Every text below the object, for a failure's message.
std::string AllTexts(libzarn::IStage* pStage, const std::string& strId)
{
    std::string str;
    // The lock covers the whole walk, so the tree is read in one state; the string returned is a
    // copy and needs no lock.
    pStage->Lock();
    CollectTexts(pStage->GetDisplayObjectPtr(strId).get(), str);
    pStage->Unlock();
    return str;
}

// A row of the filter list clicked until the text shows.
bool ChooseRow(const ClientRun::SClient& client, const std::string& strRow, const std::string& strId,
               const std::string& strWanted)
{
    // The row is found by its exact text, "$50" for example, while the selector that shows the
    // choice adds a count, as in "$50 (1)". That is why the row text and the wanted text are
    // separate parameters.
    const ClientRun::FnFind row = TextIn("lobbyBonusShopViewFilterList", strRow);
    // Waits for the row to stop moving, so that the first click does not aim at a place it is
    // leaving.
    ClientRun::SettledBounds(client.pNative, client.pMainStage, row);
    return ClientRun::WaitUntil([&] {
        // The wanted text is tested before each click, so nothing more is clicked once the choice
        // has taken effect. A click that shows no result within 5 seconds is tried again by the
        // outer wait.
        return TextOn(client.pMainStage, strId) == strWanted ||
               (ClientRun::ClickOn(client.pNative, client.pMainStage, row) &&
                ClientRun::WaitUntil([&] { return TextOn(client.pMainStage, strId) == strWanted; }, 5s));
    });
}

// Twelve bundles of four item types: Hold'em cash-game bundles for the world's cash games (two of $10, one each of
// $50 and $200), sit-and-go, tournament and voucher bundles.
constexpr const char* BUNDLES_ANSWER =
    R"({"tags":["getbundles","ok"],"payLoad":{"bundles":[{"bundleid":2301,"price":500,"name":"Birch seat",")"
    R"(items":[{"itemtype":"cashgame","value":200,"reqturnover":0,"minstakelevel":200,"maxstakelevel":200,")"
    R"(filters":{"game":"HoldEm","variant":"trad","tags":[]}}]},{"bundleid":2302,"price":900,"name":"Birch )"
    R"(double","items":[{"itemtype":"cashgame","value":400,"reqturnover":0,"minstakelevel":200,"maxstakelev)"
    R"(el":200,"filters":{"game":"HoldEm","variant":"trad","tags":[]}}]},{"bundleid":2303,"price":2000,"nam)"
    R"(e":"Cedar seat","items":[{"itemtype":"cashgame","value":1000,"reqturnover":0,"minstakelevel":1000,"m)"
    R"(axstakelevel":1000,"filters":{"game":"HoldEm","variant":"trad","tags":[]}}]},{"bundleid":2304,"price)"
    R"(":6000,"name":"Elm seat","items":[{"itemtype":"cashgame","value":4000,"reqturnover":0,"minstakelevel)"
    R"(":4000,"maxstakelevel":4000,"filters":{"game":"HoldEm","variant":"trad","tags":[]}}]},{"bundleid":23)"
    R"(05,"price":300,"name":"Heads-up entry","items":[{"itemtype":"sng","value":100,"reqturnover":0,"filte)"
    R"(rs":{"tags":["hu"]}}]},{"bundleid":2306,"price":550,"name":"Heads-up pair","items":[{"itemtype":"sng)"
    R"(","value":200,"reqturnover":0,"filters":{"tags":["hu"]}}]},{"bundleid":2307,"price":700,"name":"Six-)"
    R"(max entry","items":[{"itemtype":"sng","value":250,"reqturnover":0,"filters":{"tags":["6max"]}}]},{"b)"
    R"(undleid":2308,"price":2500,"name":"Evening entry","items":[{"itemtype":"mtt","value":1000,"reqturnov)"
    R"(er":0,"filters":{"tags":["turbo"]}}]},{"bundleid":2309,"price":1200,"name":"Morning entry","items":[)"
    R"({"itemtype":"mtt","value":500,"reqturnover":0,"filters":{"tags":["turbo"]}}]},{"bundleid":2310,"pric)"
    R"(e":800,"name":"Satellite seat","items":[{"itemtype":"mtt","value":300,"reqturnover":0,"filters":{"ta)"
    R"(gs":["satellite"]}}]},{"bundleid":2311,"price":1500,"name":"Cash voucher","items":[{"itemtype":"vouc)"
    R"(her","value":500,"reqturnover":0,"filters":{"tags":[]}}]},{"bundleid":2312,"price":2800,"name":"Big )"
    R"(cash voucher","items":[{"itemtype":"voucher","value":1000,"reqturnover":0,"filters":{"tags":[]}}]}]})"
    R"(})";

TEST(BonusShopViewSandbox, TheSlideMenuOpensTheShopWhichAsksOnceAndSortsALateAnswerIn)
{
    ClientRun run(USER_INDEX, "bonus-shop");
    ktvsandbox::CSandboxControl control(run.State());
    // The same jid ties the answer rules, the request count and the pushed message to this one
    // player.
    const std::string strJid = run.State().users.at(USER_INDEX).jid;
    // The process id makes the owner unique to this run, so removing the rules at the end leaves
    // those of another run alone.
    const std::string strOwner = "bonus-shop-sandbox-" + std::to_string(getpid());
    // The answer comes late, after the player has left the shop. The cash games are those of the world that
    // scripts/run.sh serves.
    control.AddGameRules(R"([{"owner": ")" + strOwner + R"(", "action": "getbundles", "to": "bshop", "from": ")" +
                         strJid + R"(", "delayMs": 4000, "answers": [{"json": )" + BUNDLES_ANSWER + R"(}]},
        {"owner": ")" + strOwner + R"(", "action": "getcashgames", "to": "status", "from": ")" + strJid +
                         R"(", "answers": [{"json": {"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
            [7101, "Birch", "trad", "HoldEm", "NL", 5, 10, 200, 1000, 6, "", 0],
            [7102, "Cedar", "trad", "HoldEm", "NL", 25, 50, 1000, 5000, 9, "", 0],
            [7103, "Elm", "trad", "HoldEm", "NL", 100, 200, 4000, 20000, 6, "", 0]]}}}]}])");
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        const std::string strCategory = "lobbyBonusShopViewTextFilterCategorySelector";
        const std::string strBuyIn = "lobbyBonusShopViewTextFilterBuyInSelector";
        // Counts by action and sender, so bundle requests from other players do not disturb the
        // expected number.
        const ktvsandbox::CSandboxControl::Filters requests{{"action", "getbundles"}, {"from", strJid}};
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s));
        ASSERT_TRUE(OpenTheShopFromTheSlideMenu(client)) << "the slide menu's Bonus shop row shows the shop";
        // Waits up to 10 seconds for the first request, which has to be seen before the shop is
        // closed: the test is about an answer still under way at that moment.
        EXPECT_EQ(control.GameRequests(requests, 1, 10s).size(), 1u) << "an empty shop asks for its bundles";
        const ClientRun::FnFind close = ClientRun::ById("lobbyBonusShopViewButtonClose");
        ClientRun::SettledBounds(client.pNative, pMain, close);
        // Checks that the shop is gone before clicking, so the button is not clicked again once
        // the shop has closed.
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return !ShownOnStage(pMain, "lobbyBonusShopView") ||
                   (ClientRun::ClickOn(client.pNative, pMain, close) &&
                    ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, "lobbyBonusShopView"); }, 5s));
        })) << "the close button hides the shop";
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            // Looks in the database table and not in the view, since the shop is hidden at this
            // point. The table is queried anew on each try and may still be null. Reopening before
            // it has records would not test an answer that came while hidden.
            auto* pBundles = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBBonusShopBundlesTable>(
                CKtvPokerLibApplicationFactory::GetAppDatabase());
            return pBundles && pBundles->HasRecords();
        })) << "the late answer reaches the client while the shop is hidden";
        ASSERT_TRUE(OpenTheShopFromTheSlideMenu(client));
        // Four of the twelve bundles are cash-game ones, 2301 to 2304; the other eight are three
        // sit-and-go, three tournament and two voucher bundles.
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return TextOn(pMain, strCategory) == "Cash games (4)"; }))
            << "the answer that came while hidden is in the shop: " << TextOn(pMain, strCategory) << " / "
            << AllTexts(pMain, "lobbyBonusShopView");
        // Counted only after the second showing has its bundles, with the same filters as before,
        // so a repeated request would raise the number to 2.
        EXPECT_EQ(control.GameRequests(requests).size(), 1u) << "one request for two showings";

        // The old text is kept only for the failure message, to show what the value was before the
        // push.
        const std::string strPoints = TextOn(pMain, "lobbyBonusShopViewTextBonusPointsValue");
        control.PushMessage(strJid, "status", R"({"tags":["notify","bonuspoints"],"payLoad":{"balance":4321}})");
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            // The balance 4321 is shown with a thousands separator. Searching for "4,321" inside
            // the text leaves room for whatever surrounds the number.
            return TextOn(pMain, "lobbyBonusShopViewTextBonusPointsValue").find("4,321") != std::string::npos;
        })) << "the pushed bonus points show: " << strPoints << " -> "
            << TextOn(pMain, "lobbyBonusShopViewTextBonusPointsValue");

        // The game comes first, then the stake. All four cash bundles are Hold'em, so this step
        // keeps the count at 4; the $50 row then narrows it to 1, bundle 2303.
        ASSERT_TRUE(ChooseRow(client, "Hold'em", "lobbyBonusShopViewTextFilterGameSubTypeSelector", "Hold'em (4)"));
        ASSERT_TRUE(ChooseRow(client, "$50", strBuyIn, "$50 (1)"))
            << TextOn(pMain, strBuyIn) << " / " << AllTexts(pMain, "lobbyBonusShopView");
        // The view must be at rest before the frame is compared, and its bounds must not be empty,
        // because the region below is measured from them.
        const libzarn::TRect<int> view =
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("lobbyBonusShopView"));
        ASSERT_FALSE(ClientRun::IsEmpty(view));
        // A part of 980 by 360 pixels from the view's top left corner, so the compared area
        // follows the view wherever the stage places it.
        const libzarn::TRect<int> region(view.left, view.top, view.left + 980, view.top + 360);
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "bonus-shop", region), "");
    });
    // Reached even when an ASSERT above fails, because that only returns from the lambda. The
    // rules are therefore removed on that path too.
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace bonusshopviewtest
