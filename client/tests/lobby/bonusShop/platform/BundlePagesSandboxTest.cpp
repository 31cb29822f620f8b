// The bundle pages in the client run in this process, headless, logged in to the sandbox and driven by the mouse:
// the tournament page's tiles from a "getbundles" rule against the bonus points the server pushes; a click on the
// tile the points cover opens the buy-bundle popup on that bundle, a click on the dearer one opens nothing and its
// overlay shows in the frame, and once more points are pushed the same click opens the popup; the voucher page
// dims what the points do not cover (its frame compared with the reference).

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
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/buyin/CKtvPokerBonusShopBuyBundlePopup.h"

namespace bundlepagestest {

namespace {

using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;
namespace ids = talveklobby;
using namespace ktvclienttest::bonusshopsteps;
using namespace std::chrono_literals;

const std::string REFERENCE_DIR = std::string(KTV_SOURCE_DIR) + "/client/tests/lobby/bonusShop/platform/reference";
// Player 29: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 28;

// A category row of the filter list clicked until the category selector names it.
bool ChooseCategory(const ClientRun::SClient& client, const std::string& strRow, const std::string& strWanted)
{
    const std::string strSelector = "lobbyBonusShopViewTextFilterCategorySelector";
    const ClientRun::FnFind row = [strRow](libzarn::IStage* pStage) {
        return FindByText(pStage->GetDisplayObjectPtr(std::string("lobbyBonusShopViewFilterList")), strRow);
    };
    ClientRun::SettledBounds(client.pNative, client.pMainStage, row);
    return ClientRun::WaitUntil([&] {
        return TextOn(client.pMainStage, strSelector) == strWanted ||
               (ClientRun::ClickOn(client.pNative, client.pMainStage, row) &&
                ClientRun::WaitUntil([&] { return TextOn(client.pMainStage, strSelector) == strWanted; }, 5s));
    });
}

// Tile n of the first row of a page's grid, or one of its children.
ClientRun::FnFind Tile(const std::string& strList, int nTile, int nChild = -1)
{
    return [strList, nTile, nChild](libzarn::IStage* pStage) -> ClientRun::Object {
        const ClientRun::Object spList = pStage->GetDisplayObjectPtr(strList);
        const ClientRun::Object spRow = spList && spList->GetChildrenCount() > 0 ? spList->GetChildAt(0) : nullptr;
        const ClientRun::Object spTile = spRow ? spRow->GetChildAt(nTile) : nullptr;
        if (!spTile || !spTile->GetVisible())
            return nullptr;
        return nChild < 0 ? spTile : spTile->GetChildAt(nChild);
    };
}

bool Visible(libzarn::IStage* pStage, const ClientRun::FnFind& fnFind)
{
    pStage->Lock();
    const ClientRun::Object spObject = fnFind(pStage);
    const bool bVisible = spObject && spObject->GetVisible();
    pStage->Unlock();
    return bVisible;
}

// The bundle the buy-bundle popup shows, 0 while it is hidden or not made.
uint32_t PopupBundle(const ClientRun::SClient& client)
{
    const auto spView = client.spLobby->GetView(ids::BUNDLE_POPUP);
    auto* pPopup = dynamic_cast<ktvpokerlib::CKtvPokerBonusShopBuyBundlePopup*>(spView.get());
    client.pModalStage->Lock();
    const uint32_t uId = pPopup && pPopup->GetVisible() ? pPopup->GetBundleId() : 0;
    client.pModalStage->Unlock();
    return uId;
}

bool ClickUntilPopup(const ClientRun::SClient& client, const ClientRun::FnFind& tile, uint32_t uBundle)
{
    ClientRun::SettledBounds(client.pNative, client.pMainStage, tile);
    return ClientRun::WaitUntil([&] {
        return PopupBundle(client) == uBundle ||
               (ClientRun::ClickOn(client.pNative, client.pMainStage, tile) &&
                ClientRun::WaitUntil([&] { return PopupBundle(client) == uBundle; }, 5s));
    });
}

bool CancelPopup(const ClientRun::SClient& client)
{
    const ClientRun::FnFind cancel = ClientRun::ById("bonusShopBuyBundlePopupButtonCancel");
    ClientRun::SettledBounds(client.pNative, client.pModalStage, cancel);
    return ClientRun::WaitUntil([&] {
        return PopupBundle(client) == 0 || (ClientRun::ClickOn(client.pNative, client.pModalStage, cancel) &&
                                            ClientRun::WaitUntil([&] { return PopupBundle(client) == 0; }, 5s));
    });
}

// Two tournament bundles, one of 300 points and one of 2,500, and two vouchers of 500 and 1,500 points.
const std::string BUNDLES_ANSWER = R"({"tags":["getbundles","ok"],"payLoad":{"bundles":[)"
    R"({"bundleid":2901,"price":300,"name":"Morning entry","items":[{"itemtype":"mtt","value":500,"reqturnover":0,)"
    R"("filters":{"tags":["turbo"]}}]},)"
    R"({"bundleid":2902,"price":2500,"name":"Evening entry","items":[{"itemtype":"mtt","value":1000,"reqturnover":0,)"
    R"("filters":{"tags":["turbo"]}}]},)"
    R"({"bundleid":2903,"price":500,"name":"Cash voucher","items":[{"itemtype":"voucher","value":500,"reqturnover":0,)"
    R"("filters":{"tags":[]}}]},)"
    R"({"bundleid":2904,"price":1500,"name":"Big voucher","items":[{"itemtype":"voucher","value":1000,)"
    R"("reqturnover":0,"filters":{"tags":[]}}]}]}})";

constexpr const char* MTT_LIST = "lobbyMttBundlesPageBundlesListView";
constexpr int OVERLAY = 4;

TEST(BundlePagesSandbox, AnAffordableTileOpensTheBuyBundlePopupWhileADearerOneStaysDimmed)
{
    ClientRun run(USER_INDEX, "bundle-pages");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(USER_INDEX).jid;
    const std::string strOwner = "bundle-pages-sandbox-" + std::to_string(getpid());
    control.AddGameRules(R"([{"owner": ")" + strOwner + R"(", "action": "getbundles", "to": "bshop", "from": ")" +
                         strJid + R"(", "answers": [{"json": )" + BUNDLES_ANSWER + "}]}]");
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s));
        ASSERT_TRUE(OpenTheShopFromTheSlideMenu(client));
        control.PushMessage(strJid, "status", R"({"tags":["notify","bonuspoints"],"payLoad":{"balance":1000}})");
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return TextOn(pMain, "lobbyBonusShopViewTextBonusPointsValue").find("1,000") != std::string::npos;
        })) << "the pushed points reach the shop";
        ASSERT_TRUE(ChooseCategory(client, "Tournaments", "Tournaments (2)"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Visible(pMain, Tile(MTT_LIST, 1)); }))
            << "both tournament bundles have a tile";
        EXPECT_FALSE(Visible(pMain, Tile(MTT_LIST, 0, OVERLAY))) << "the bundle of 300 points is affordable";
        EXPECT_TRUE(Visible(pMain, Tile(MTT_LIST, 1, OVERLAY))) << "the bundle of 2,500 points is dimmed";

        // The dearer tile: clicked, nothing opens, and the overlay darkens it in the frame.
        const libzarn::TRect<int> dear = ClientRun::SettledBounds(client.pNative, pMain, Tile(MTT_LIST, 1));
        const libzarn::TRect<int> cheap = ClientRun::SettledBounds(client.pNative, pMain, Tile(MTT_LIST, 0));
        ASSERT_FALSE(ClientRun::IsEmpty(dear));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, Tile(MTT_LIST, 1)));
        EXPECT_FALSE(ClientRun::WaitUntil([&] { return PopupBundle(client) != 0; }, 3s))
            << "a bundle the points do not cover opens no popup";
        const auto frame = ClientRun::FreshFrame(client.pNative);
        ASSERT_TRUE(frame.has_value());
        const auto dim = frame->Pixel(dear.left + 4, dear.top + 4);
        const auto lit = frame->Pixel(cheap.left + 4, cheap.top + 4);
        EXPECT_LT(dim[1] + 40, lit[1]) << "the overlay darkens the dearer tile's green";

        EXPECT_TRUE(ClickUntilPopup(client, Tile(MTT_LIST, 0), 2901)) << "the affordable tile opens its bundle";
        ASSERT_TRUE(CancelPopup(client));
        control.PushMessage(strJid, "status", R"({"tags":["notify","bonuspoints"],"payLoad":{"balance":3000}})");
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !Visible(pMain, Tile(MTT_LIST, 1, OVERLAY)); }))
            << "more points lift the overlay";
        EXPECT_TRUE(ClickUntilPopup(client, Tile(MTT_LIST, 1), 2902)) << "the same click now opens the dearer bundle";
        ASSERT_TRUE(CancelPopup(client));

        control.PushMessage(strJid, "status", R"({"tags":["notify","bonuspoints"],"payLoad":{"balance":1000}})");
        ASSERT_TRUE(ChooseCategory(client, "Cash vouchers", "Cash vouchers (2)"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return Visible(pMain, Tile("lobbyCashVoucherBundlesPageBundlesListView", 1)) &&
                   TextOn(pMain, "lobbyCashVoucherBundlesPageTextBonusPointsValue").find("1,000") != std::string::npos;
        }));
        const libzarn::TRect<int> page =
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("lobbyCashVoucherBundlesPage"));
        ASSERT_FALSE(ClientRun::IsEmpty(page));
        const libzarn::TRect<int> region(page.left, page.top, page.left + 740, page.top + 170);
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "bonus-shop-vouchers", region), "");
    });
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace bundlepagestest
