// The bundle pages over the real balance, queue and cash-game tables: which bundles a page keeps and in what order,
// what a click on a tile asks for against the player's points, the filter values of the sit-and-go and multiplier
// pages, what each page does with a handed list, a bundles broadcast, hiding and a logout, and what Create requires.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/lobby/bonusShop/BonusShopMessageIds.h"
#include "client/lobby/bonusShop/cashVoucher/CCashVoucherBonusShopBundlesViewPage.h"
#include "client/lobby/bonusShop/mtt/CMttBonusShopBundlesViewPage.h"
#include "client/lobby/bonusShop/playBonus/CPlayBonusBonusShopBundlesViewPage.h"
#include "client/lobby/bonusShop/sng/CSngBonusShopBundlesViewPage.h"
#include "client/lobby/bonusShop/zentrix/CZentrixBonusShopBundlesViewPage.h"
#include "client/tests/lobby/bonusShop/support/CBundlePagesSuite.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBBonusShopBundlesTable.h"

namespace {

using ktvclienttest::CBundlePagesSuite;
using Page = CBonusShopBundlesViewPage;
using Ids = std::vector<uint32_t>;

// The message id as an int, the type Broadcast takes; the cases that tell a rebuild from no
// rebuild send it.
constexpr int PAGES_BUNDLES_UPDATED = ktvpokerlib::IKtvPokerDBBonusShopBundlesTable::ZRM_KTVPOKERLIB_BONUS_SHOP_BUNDLES_UPDATED;

// Each test feeds the tables, makes and shows one page, clicks or sends messages, then reads the
// page back as text through Items or the requests through BundlesAsked. The helpers are public
// because the table cases take the fixture by reference: a TEST_F body is a class derived from
// this one, and C++ lets it reach no protected member through a reference to the base.
class BonusShopBundlesViewPageTest : public CBundlePagesSuite {
public:
    // The page kept by the test, shown with the bundles.
    template <typename T>
    bool MakeWith(const std::string& strBundles, const std::string& strExtra = "")
    {
        // The bundles are set before Make, which shows the page with them. Callers write strExtra
        // as further JSON members with a leading comma, ready to be appended to the creation
        // parameters.
        SetBundles(strBundles);
        return Make(std::make_unique<T>(), strExtra);
    }
    // Sends a message with no sender and an empty payload, and hands back the page's answer: 0
    // stands for a consumed message, -1 for one left to others.
    int Broadcast(int nId) { return m_spPage->OnMessage(nullptr, nId, CKtvVariant()); }
};

// Items renders each kept bundle as id:price:value, with a name after it where the page keeps one,
// in the order the page holds them, so a single string checks both the choice and the sorting.
TEST_F(BonusShopBundlesViewPageTest, APageKeepsTheBundlesItCanShowInPriceThenValueOrder)
{
    // An empty argument to Bundle leaves that field out. Ids are bounded on both sides: 4294967295
    // stays while 4294967296, 0 and -7 go. Prices 20, 20 and 30 with values 900, 50 and 100 come
    // out as 50, 900, 100, so the value decides only between equal prices. A price of 12.9 is cut
    // to 12, and -5 and 3000000000 both come through unchanged, which no 32-bit integer type could
    // manage for the two together.
    struct SCase {
        const char* pszName;
        std::string strBundles;
        std::string strItems;
    } cases[] = {
        {"without an id, with id 0 or an id beyond 32 bits the bundle is left out",
         "[" + Bundle("", "10", "100") + "," + Bundle("0", "10", "100") + "," + Bundle("4294967296", "10", "100") + "," +
             Bundle("4294967295", "10", "100") + "," + Bundle("-7", "10", "100") + "]",
         "4294967295:10:100"},
        {"items empty, not a list or missing leave the bundle out",
         R"([{"bundleid": 1, "price": 5, "items": []}, {"bundleid": 2, "price": 5, "items": {"value": 3}},
             {"bundleid": 3, "price": 5}, {"bundleid": 4, "price": 5, "items": [{"value": 9}]}])",
         "4:5:9"},
        {"a null first item is value 0; a first item without a value is left out",
         R"([{"bundleid": 1, "price": 5, "items": [null]}, {"bundleid": 2, "price": 5, "items": [{"reqturnover": 1}]}])",
         "1:5:0"},
        {"a missing price is 0 and sorts first; equal prices by value",
         "[" + Bundle("1", "30", "100") + "," + Bundle("2", "20", "900") + "," + Bundle("3", "20", "50") + "," +
             Bundle("4", "", "700") + "]",
         "4:0:700 3:20:50 2:20:900 1:30:100"},
        {"a wide price is kept whole, a negative one sorts first",
         "[" + Bundle("1", "3000000000", "1") + "," + Bundle("2", "-5", "1") + "," + Bundle("3", "12.9", "1") + "]",
         "2:-5:1 3:12:1 1:3000000000:1"},
        {"an id in a text is read", "[" + Bundle("\"12\"", "1", "1") + "]", "12:1:1"},
        {"an empty list empties the page", "[]", ""},
    };
    // Each case gets a page of its own and drops it at the end, so no items carry over into the
    // next one.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(MakeWith<CCashVoucherBonusShopBundlesViewPage>(c.strBundles));
        EXPECT_EQ(Items(), c.strItems);
        DropPage();
    }
    // The dearer bundle is handed in first, so this checks the sorting on a second page kind too.
    // Bundle 2 has no name and its text simply ends after the value.
    ASSERT_TRUE(MakeWith<CMttBonusShopBundlesViewPage>(
        "[" + Bundle("1", "5", "1", "", "Sunday") + "," + Bundle("2", "4", "1") + "]"));
    EXPECT_EQ(Items(), "2:4:1 1:5:1:Sunday") << "the tournament page keeps the name";
}

// A request needs two things: a price from 0 to 2^31 - 1 and points of at least that price.
TEST_F(BonusShopBundlesViewPageTest, AClickAsksForTheBundleOnlyWhenThePointsCoverItsPrice)
{
    // The last cases separate the range rule from the comparison: 4000000000 points cover a price
    // of 3000000000, and 10 points cover -5, yet neither click asks. At 2147483647 the price is
    // still in range and equal points are enough. Negative points do not buy even a free bundle.
    struct SCase {
        const char* pszName;
        std::string strPrice;
        int64_t llPoints;
        Ids asked;
    } cases[] = {
        {"points equal to the price", "500", 500, {7}},
        {"one point fewer", "500", 499, {}},
        {"negative points and a price of 0", "0", -1, {}},
        {"a price of 0", "0", 0, {7}},
        {"a price beyond 32 bits never", "3000000000", 4000000000, {}},
        {"a negative price never", "-5", 10, {}},
        {"a price of 2^31 - 1", "2147483647", 2147483647, {7}},
    };
    // The points go into the table before the page is made. The record of requests begins empty in
    // each case: the 7 asked for in the first is gone when the second expects nothing.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        FeedBonusPoints(c.llPoints);
        ASSERT_TRUE(MakeWith<CCashVoucherBonusShopBundlesViewPage>("[" + Bundle("7", c.strPrice, "100") + "]"));
        // The click is consumed whether or not the points suffice, so the return value cannot tell
        // the two outcomes apart; only the recorded requests can.
        EXPECT_EQ(ClickTile(0, 0), 0);
        EXPECT_EQ(BundlesAsked(), c.asked);
        DropPage();
    }
}

// The tile's index in the sorted list is three times the row plus the column. Row 2, column 0
// gives 6, which is the seventh bundle, id 7.
TEST_F(BonusShopBundlesViewPageTest, AClickReachesTheBundleOfItsRowAndTile)
{
    // More than the highest price, 70, so no click in this test fails for want of points and an
    // empty result can only come from the position.
    FeedBonusPoints(1000);
    // Seven bundles of rising price, three a row: bundle n + 1 is the n-th.
    std::string strBundles = "[";
    // Prices rise with the ids, 10 to 70, so sorting leaves the bundles in id order and an
    // expected id can be read straight off the position.
    for (int n = 0; n < 7; ++n)
        strBundles += (n ? "," : "") + Bundle(std::to_string(n + 1), std::to_string(10 * (n + 1)), "1");
    strBundles += "]";
    // The x values include the list's own offset. The right edge counts as part of a tile: row 1,
    // column 2 gives index 5 and so id 6. The fourth column needs its own check, because 3 * 0 + 3
    // is a valid index and would ask for bundle 4 of the next row. The second tile of row 2 would
    // be index 7, one past the last bundle.
    struct SCase {
        const char* pszName;
        int nRow;
        CKtvVariant x;
        Ids asked;
    } cases[] = {
        {"row 2, first tile: the seventh", 2, CKtvVariant(LIST_X + TILE_X[0] + 5), {7}},
        {"row 1, third tile at its right edge", 1, CKtvVariant(LIST_X + TILE_X[2] + TILE_WIDTH), {6}},
        {"the fourth tile of a three-tile grid is no tile", 0, CKtvVariant(LIST_X + TILE_X[3] + 5), {}},
        {"the empty part of the last row", 2, CKtvVariant(LIST_X + TILE_X[1] + 5), {}},
        {"between two tiles", 0, CKtvVariant(LIST_X + TILE_WIDTH + 5), {}},
        {"no x counts as 0, left of the list", 0, CKtvVariant(), {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(MakeWith<CMttBonusShopBundlesViewPage>(strBundles));
        EXPECT_EQ(Click(c.nRow, c.x), 0);
        EXPECT_EQ(BundlesAsked(), c.asked);
        DropPage();
    }
    ASSERT_TRUE(MakeWith<CMttBonusShopBundlesViewPage>(strBundles));
    // The payload is built by hand here to leave the selection out at first and then to set it to
    // -1. Neither names a row, and both clicks must be consumed without a request.
    CKtvVariant payload;
    payload.AddToMap("x", CKtvVariant(LIST_X + 5));
    EXPECT_EQ(ClickWith(0, payload), 0)
        << "a click without a selection is consumed";
    payload.AddToMap("selection", CKtvVariant(-1));
    EXPECT_EQ(ClickWith(0, payload), 0);
    EXPECT_TRUE(BundlesAsked().empty());
}

// The price is 300. At 100 points the click asks for nothing; after the table is raised to 300 and
// the page told, the same click on the same page asks, so the page must not hold on to the points
// it was shown with.
TEST_F(BonusShopBundlesViewPageTest, RaisedPointsMakeTheSameClickAskForTheBundle)
{
    FeedBonusPoints(100);
    ASSERT_TRUE(MakeWith<CSngBonusShopBundlesViewPage>("[" + Bundle("5", "300", "1") + "]"));
    EXPECT_EQ(ClickTile(0, 0), 0);
    EXPECT_TRUE(BundlesAsked().empty());
    FeedBonusPoints(300);
    // -1 although the page is concerned by the message: a broadcast is left unconsumed for other
    // listeners.
    EXPECT_EQ(Broadcast(talveklobby::ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED), -1);
    EXPECT_EQ(ClickTile(0, 0), 0);
    EXPECT_EQ(BundlesAsked(), Ids{5});
}

// A bundle's filter value is the sum of the internalValue bits of the entries it fits. An entry
// fits by sharing a tag with the bundle, and if the bundle has a value, a queue of that buy-in
// must carry the entry's tag as well.
TEST_F(BonusShopBundlesViewPageTest, TheTaggedPagesGiveEachBundleTheBitsOfTheFilterItemsItFits)
{
    // The four entries use separate bits, so each sum names its entries uniquely. Bit 4 belongs to
    // an entry without supported tags and bit 8 to one with an empty list; the two are not alike,
    // as 4 fits any bundle that has tags at all and 8 appears in no expected value.
    const std::string strItems = R"(, "bundlesFilterItems": [
        {"internalValue": 1, "bundlesSupportedTags": ["hu"]}, {"internalValue": 2, "bundlesSupportedTags": ["six"]},
        {"internalValue": 4}, {"internalValue": 8, "bundlesSupportedTags": []}])";
    // Both queues have buy-in 500 but differ in kind and tag, so a page that looked at the wrong
    // kind would give a different sum.
    FeedQueues("getsngs", "SNG", 11, 500, R"(["hu"])");
    FeedQueues("getjpsngs", "JPSNG", 12, 500, R"(["six"])");
    // A bundle with the given tags and value at a fixed price; the value is what gets compared
    // with the queues' buy-in, and "0" stands for no value.
    const auto tagged = [](const std::string& strTags, const std::string& strValue) {
        return Bundle("1", "1", strValue, R"("filters": {"tags": )" + strTags + "}");
    };
    // With tags hu and six and the value 500, the sit-and-go page finds only a hu queue and gives
    // 1 + 4 = 5, while the multiplier page finds only a six queue and gives 2 + 4 = 6. Without a
    // value no queue is asked and the sum is 1 + 2 + 4 = 7. Tags that are not texts still make a
    // tag list that is not empty, so bit 4 stays; an empty list or no filters at all gives 0.
    struct SCase {
        const char* pszName;
        bool bMultiplier;
        std::string strBundle;
        std::string strExtra;
        uint32_t uFilter;
    } cases[] = {
        {"no supported tag met: only the entry without supported tags", false, tagged(R"(["x"])", "0"), strItems, 4},
        {"both tags met without a value", false, tagged(R"(["hu", "six"])", "0"), strItems, 7},
        {"no tags: nothing", false, tagged("[]", "0"), strItems, 0},
        {"no filter items: nothing", false, tagged(R"(["hu"])", "0"), "", 0},
        {"a value: only the entries a sit-and-go queue of that buy-in carries", false, tagged(R"(["hu", "six"])", "500"),
         strItems, 5},
        {"the multiplier page asks the multiplier queues", true, tagged(R"(["hu", "six"])", "500"), strItems, 6},
        {"no queue of that buy-in", false, tagged(R"(["hu"])", "400"), strItems, 4},
        {"a null first item", false, R"({"bundleid": 1, "price": 1, "items": [null]})", strItems, 0},
        {"tags that are not texts", false, tagged(R"([1, {"a": "hu"}])", "0"), strItems, 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string strBundles = "[" + c.strBundle + "]";
        ASSERT_TRUE(c.bMultiplier ? MakeWith<CZentrixBonusShopBundlesViewPage>(strBundles, c.strExtra)
                                  : MakeWith<CSngBonusShopBundlesViewPage>(strBundles, c.strExtra));
        // This hides the JSON text of the same name above; the cases already hold their own copies
        // of it.
        const std::string strItems = Items(true);
        // The filter value follows the last colon. Without a colon npos + 1 wraps to 0 and the
        // comparison would run on the whole text, so the test stops here instead.
        ASSERT_NE(strItems.rfind(':'), std::string::npos);
        EXPECT_EQ(strItems.substr(strItems.rfind(':') + 1), std::to_string(c.uFilter));
        DropPage();
    }
}


// The price in the record is changed from 5 to 9 behind the page's back. Items that still read 5
// prove the page kept what it had built; 9 proves it read the list again.
TEST_F(BonusShopBundlesViewPageTest, EachPageKindTreatsAHandedListABroadcastAndHidingItsOwnWay)
{
    enum EKind { VOUCHER, PLAY_BONUS, SNG, MTT };
    // The return type is spelled out because the branches make different unique_ptr types, from
    // which none could be deduced.
    const auto make = [](EKind eKind) -> std::unique_ptr<Page> {
        switch (eKind) {
        case VOUCHER:
            return std::make_unique<CCashVoucherBonusShopBundlesViewPage>();
        case PLAY_BONUS:
            return std::make_unique<CPlayBonusBonusShopBundlesViewPage>();
        case SNG:
            return std::make_unique<CSngBonusShopBundlesViewPage>();
        default:
            return std::make_unique<CMttBonusShopBundlesViewPage>();
        }
    };
    struct SCase {
        const char* pszName;
        EKind eKind;
        // What happens after the record's price changed in place; the items then.
        std::function<void(BonusShopBundlesViewPageTest&)> act;
        std::string strItems;
    } cases[] = {
        {"the voucher page ignores the same list of the same generation", VOUCHER,
         [](auto& t) { t.m_spPage->ShowBundles(&t.m_vecBundles, t.m_uGeneration); }, "1:5:1"},
        {"a new generation at the same address rebuilds the voucher page", VOUCHER,
         [](auto& t) { t.m_spPage->ShowBundles(&t.m_vecBundles, t.m_uGeneration + 1); }, "1:9:1"},
        {"the sit-and-go page rebuilds on the same list", SNG,
         [](auto& t) { t.m_spPage->ShowBundles(&t.m_vecBundles, t.m_uGeneration); }, "1:9:1"},
        {"the tournament page rebuilds on the same list", MTT,
         [](auto& t) { t.m_spPage->ShowBundles(&t.m_vecBundles, t.m_uGeneration); }, "1:9:1"},
        {"a bundles broadcast rebuilds the voucher page", VOUCHER, [](auto& t) { t.Broadcast(PAGES_BUNDLES_UPDATED); },
         "1:9:1"},
        {"a bundles broadcast does not rebuild the play-bonus page", PLAY_BONUS,
         [](auto& t) { t.Broadcast(PAGES_BUNDLES_UPDATED); }, "1:5:1"},
        {"the play-bonus page forgets its list on hide", PLAY_BONUS,
         [](auto& t) {
             // The list comes back at the same address and with the same generation as before, so
             // nothing about it looks new to the page; the hide is what makes it read the records
             // again.
             t.m_spPage->Show(false);
             t.m_spPage->ShowBundles(&t.m_vecBundles, t.m_uGeneration);
             t.m_spPage->Show(true);
         },
         "1:9:1"},
        {"a null list keeps the items", SNG, [](auto& t) { t.m_spPage->ShowBundles(nullptr, t.m_uGeneration + 1); },
         "1:5:1"},
        {"a broadcast while hidden changes nothing", SNG,
         [](auto& t) {
             // The page stays hidden to the end, so the items are read in that state; whether the
             // next show would rebuild them is not part of this case.
             t.m_spPage->Show(false);
             EXPECT_EQ(t.Broadcast(PAGES_BUNDLES_UPDATED), -1);
         },
         "1:5:1"},
    };
    // The list is set afresh in each round because the round before left its price at 9.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        SetBundles("[" + Bundle("1", "5", "1") + "]");
        ASSERT_TRUE(Make(make(c.eKind)));
        // The starting state is asserted, as an expected 5 or 9 afterwards means something only if
        // the page really began at 5.
        ASSERT_EQ(Items(), "1:5:1");
        // The change goes into the existing record, so the list's address and the generation
        // handed to the page stay as they were.
        m_varBundles.AsVector()[0]->AddToMap("price", CKtvVariant(9));
        c.act(*this);
        EXPECT_EQ(Items(), c.strItems);
        DropPage();
    }
}

// A logout marks the multiplier page's filters as not ready and the next show builds them again;
// the sit-and-go page keeps its filters through the same message.
TEST_F(BonusShopBundlesViewPageTest, ALogoutRebuildsTheMultiplierFiltersAtTheNextShowOnly)
{
    const std::string strItems = R"(, "bundlesFilterItems": [{"internalValue": 1, "langId": "shop.hu"},
        {"langId": "shop.six"}, {"internalValue": 2, "langId": "shop.six", "availabilityFilter": {}}])";
    ASSERT_TRUE(MakeWith<CZentrixBonusShopBundlesViewPage>("[]", strItems));
    ASSERT_TRUE(m_spPage->ArePredefinedFiltersReady());
    // Only a lower bound, which guards the index below. How the entry without an internalValue and
    // the one with an empty availabilityFilter turn out is left open here.
    ASSERT_GE(m_spPage->GetPredefinedFilters().size(), 1u);
    EXPECT_EQ(std::string(m_spPage->GetPredefinedFilters()[0].strName.c_str()), "Heads-up");
    EXPECT_EQ(m_spPage->GetPredefinedFilters()[0].uMask, 1u);
    // The page is hidden before the logout, so the rebuild can be pinned to the show that follows:
    // not ready after the message, ready after the show.
    m_spPage->Show(false);
    EXPECT_EQ(m_spPage->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant()), -1);
    EXPECT_FALSE(m_spPage->ArePredefinedFiltersReady());
    m_spPage->Show(true);
    EXPECT_TRUE(m_spPage->ArePredefinedFiltersReady());
    DropPage();
    ASSERT_TRUE(MakeWith<CSngBonusShopBundlesViewPage>("[]", strItems));
    m_spPage->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
    EXPECT_TRUE(m_spPage->ArePredefinedFiltersReady()) << "the sit-and-go page builds its filters once";
}

// Each refused case leaves out or spoils a single setting and gives the others, so the refusal has
// one cause; the accepted cases show which page kinds do without that setting.
TEST_F(BonusShopBundlesViewPageTest, CreateRefusesWhatAPageKindRequires)
{
    struct SCase {
        const char* pszName;
        std::function<std::unique_ptr<Page>()> make;
        std::string strCreation;
        bool bCreated;
    } cases[] = {
        {"the voucher page without a bundle type", [] { return std::make_unique<CCashVoucherBonusShopBundlesViewPage>(); },
         R"({"pageContainerDefPrefix": "pg", "bundlesListDataProviderPrefix": "cells"})", false},
        {"the tournament page needs no bundle type", [] { return std::make_unique<CMttBonusShopBundlesViewPage>(); },
         R"({"pageContainerDefPrefix": "pg", "bundlesListDataProviderPrefix": "cells"})", true},
        {"the sit-and-go page without inclusive tags", [] { return std::make_unique<CSngBonusShopBundlesViewPage>(); },
         R"({"bundleType": "t", "pageContainerDefPrefix": "pg", "bundlesListDataProviderPrefix": "cells"})", false},
        {"the sit-and-go page with empty inclusive tags", [] { return std::make_unique<CSngBonusShopBundlesViewPage>(); },
         R"({"bundleType": "t", "bundlesInclusiveTags": [], "pageContainerDefPrefix": "pg",
             "bundlesListDataProviderPrefix": "cells"})", false},
        {"the voucher page needs no inclusive tags", [] { return std::make_unique<CCashVoucherBonusShopBundlesViewPage>(); },
         R"({"bundleType": "t", "pageContainerDefPrefix": "pg", "bundlesListDataProviderPrefix": "cells"})", true},
        {"no page prefix", [] { return std::make_unique<CPlayBonusBonusShopBundlesViewPage>(); },
         R"({"bundleType": "t", "bundlesListDataProviderPrefix": "cells"})", false},
        {"no grid prefix", [] { return std::make_unique<CPlayBonusBonusShopBundlesViewPage>(); },
         R"({"bundleType": "t", "pageContainerDefPrefix": "pg"})", false},
        {"a grid the definitions lack", [] { return std::make_unique<CPlayBonusBonusShopBundlesViewPage>(); },
         R"({"bundleType": "t", "pageContainerDefPrefix": "pg", "bundlesListDataProviderPrefix": "none"})", false},
    };
    // Kept in the member because Bind and Create receive its address.
    m_definitions = ktvpokertest::CViewHarnessModule::Definitions(Definitions("", true));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::shared_ptr<Page> spPage = c.make();
        spPage->SetCreationParams(ktvpokertest::Json(c.strCreation.c_str()));
        EXPECT_EQ(m_upHarness->Bind(spPage, "bundlesHost", &m_definitions), c.bCreated);
        if (c.bCreated) {
            // A second Create on a page that was already created must fail rather than build it
            // over again.
            EXPECT_FALSE(spPage->Create(Object("bundlesHost")->GetSelfDisplayObjectPtr(), &m_definitions))
                << "a page is created once";
        }
    }
}

// The points text is written at the show and again on a balance message, with a comma between
// thousands. The close button's click is consumed and posts one event.
TEST_F(BonusShopBundlesViewPageTest, TheVoucherPageShowsThePointsAndItsCloseButtonEndsTheShop)
{
    FeedBonusPoints(12345);
    ASSERT_TRUE(MakeWith<CCashVoucherBonusShopBundlesViewPage>("[]"));
    EXPECT_EQ(TextOf(Object("pgTextBonusPointsValue")), "12,345");
    FeedBonusPoints(7);
    m_spPage->OnMessage(nullptr, talveklobby::ZRM_KTVPOKERLIB_BALANCE_UPDATED, CKtvVariant());
    EXPECT_EQ(TextOf(Object("pgTextBonusPointsValue")), "7");
    EXPECT_EQ(m_spPage->OnMessage(Object("pgButtonClose"), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    // The whole list is compared, so this also proves that neither the show nor the balance
    // message posted anything.
    EXPECT_EQ(Posted(), std::vector<int>{talveklobby::GM_KTVPOKER_BONUS_SHOP_EVENT});
    DropPage();
    ASSERT_TRUE(MakeWith<CMttBonusShopBundlesViewPage>("[]"));
    // "layout" is the text the definitions put there, so finding it unchanged shows that this page
    // does not write to the field; its close button click is likewise left unconsumed.
    EXPECT_EQ(TextOf(Object("pgTextBonusPointsValue")), "layout") << "the tournament page has no points text";
    EXPECT_EQ(m_spPage->OnMessage(Object("pgButtonClose"), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
}

} // namespace
