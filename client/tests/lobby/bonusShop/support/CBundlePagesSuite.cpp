/*
 * Puts one bundle page on a test stage, hands it parsed bundle records, clicks its tiles and
 * reports the items it holds and the messages it posts. SetBundles and the Feed methods prepare
 * the data, Make creates and binds the page, and with bShow gives it the bundles before showing
 * it. Row and TileChild reach into the grid, where children are known by their index alone. Posted
 * moves messages from the harness into m_vecPosted, from which BundlesAsked picks the new bundle
 * requests. DropPage clears the page and its messages, so another Make can follow in the same
 * test.
 */
#include "client/tests/lobby/bonusShop/support/CBundlePagesSuite.h"

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/bonusShop/CBonusShopBundlesListViewDataProvider.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace ktvclienttest {

namespace {

// Make binds the page to this id.
constexpr const char* PAGES_HOST_TREE = R"({"type": "group", "id": "bundlesHost", "width": 900, "height": 600})";

// The children have no ids, so their order is what counts: it must agree with ETileChild and with
// the indexes in the patterns of Definitions. Child 5, for example, is FLOPS and "textFlopsLeft".
// A child added in the middle would shift all those after it.
std::string Tile(int nX)
{
    return R"({"type": "group", "x": )" + std::to_string(nX) + R"(, "width": 200, "height": 100, "children": [
        {"type": "group"}, {"type": "text"}, {"type": "text"}, {"type": "text"}, {"type": "group"}, {"type": "text"},
        {"type": "group"}, {"type": "group"}, {"type": "group"}, {"type": "text"}, {"type": "text"},
        {"type": "group"}]})";
}

} // namespace

void CBundlePagesSuite::SetUp()
{
    CTalvekDBSuite::SetUp();
    CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
    m_spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(ktvpokertest::Json(
        R"({"euro": {"default": {"currency": "€{amount}"}}, "credits": {"default": {"currency": "{amount} pts"}}})"));
    m_spFormatter->Setup("en_US");
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
    libzarn::CLangLocalizer* pLocalizer =
        libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    // A failure here returns from SetUp before the harness exists; TearDown still runs and copes,
    // since DropPage returns early without a page.
    ASSERT_TRUE(pLocalizer && pLocalizer->LoadBuffer(R"({"zx": {"trad": "Classic", "vortan": "Vortan"},
        "shop": {"flops": "{0} flops to play", "hu": "Heads-up", "six": "Six seats"}})", "en_TEST", true));
    m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
    ASSERT_TRUE(m_upHarness->IsUp());
    ASSERT_TRUE(m_upHarness->Build(PAGES_HOST_TREE));
}

void CBundlePagesSuite::TearDown()
{
    // DropPage locks and pumps the harness, so it has to run while the harness still exists.
    DropPage();
    m_upHarness.reset();
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
    libzarn::CDevice::SetDeviceOrientationForTesting(0);
    CTalvekDBSuite::TearDown();
}

// Each optional key brings its own trailing comma, which works because "items" always follows. Id
// "7", price "100" and an empty value give {"bundleid": 7, "price": 100, "items": [{}]}. Id, price
// and value are raw JSON, so a test can pass another type than a number.
std::string CBundlePagesSuite::Bundle(const std::string& strId, const std::string& strPrice,
                                      const std::string& strValue, const std::string& strItemExtra,
                                      const std::string& strName)
{
    std::string str = "{";
    if (!strId.empty())
        str += R"("bundleid": )" + strId + ", ";
    if (!strPrice.empty())
        str += R"("price": )" + strPrice + ", ";
    if (!strName.empty())
        str += R"("name": ")" + strName + R"(", )";
    std::string strItem = "{";
    if (!strValue.empty())
        strItem += R"("value": )" + strValue;
    // The comma is needed only after a value; without one the extra fields open the item, so they
    // must not start with a comma themselves.
    if (!strItemExtra.empty())
        strItem += (strValue.empty() ? "" : ", ") + strItemExtra;
    return str + R"("items": [)" + strItem + "}]}";
}

void CBundlePagesSuite::SetBundles(const std::string& strBundles)
{
    m_varBundles = ktvpokertest::Json(strBundles.c_str());
    // The vector holds raw pointers into m_varBundles, so it has to be rebuilt each time the
    // records are replaced.
    m_vecBundles.clear();
    for (const auto& spBundle : m_varBundles.AsVector())
        m_vecBundles.push_back(spBundle.get());
    // The vector keeps its address from one list to the next, so the number is what marks the
    // content as new. It starts at 1, so the first call makes it 2.
    ++m_uGeneration;
}

std::string CBundlePagesSuite::CashGame(int nId, const std::string& strName, const std::string& strVariant,
                                        const std::string& strGame, const std::string& strType, int64_t llMin,
                                        int64_t llMax)
{
    // Values are known by their place in the array. The last 0 stands where the view suite's
    // CashGame writes its closed flag, so these games are open.
    return "[" + std::to_string(nId) + R"(,")" + strName + R"(",")" + strVariant + R"(",")" + strGame + R"(",")" +
           strType + R"(",5,10,)" + std::to_string(llMin) + "," + std::to_string(llMax) + R"(,0,"",0])";
}

void CBundlePagesSuite::FeedCashGames(const std::string& strGames)
{
    Route((R"({"tags":["getcashgames","ok"],"payLoad":{"cashgames":)" + strGames + "}}").c_str());
}

void CBundlePagesSuite::FeedQueues(const char* pszAction, const char* pszType, int nId, int64_t llBuyIn,
                                   const std::string& strTags)
{
    // Each call sends an answer with a single queue. The action and the rules' type are passed
    // separately and nothing here checks that they fit together. The closing brackets end the
    // rules, the queue, the list, the payload and the answer, in that order.
    Route((std::string(R"({"tags":[")") + pszAction + R"(","ok"],"payLoad":{"games":[{"sngId":)" +
           std::to_string(nId) + R"(,"playing":0,"queued":0,"rules":{"type":")" + pszType +
           R"(","game":"HoldEm","buyIn":)" + std::to_string(llBuyIn) + R"(,"minimumPlayers":2,"tournamentTags":)" +
           strTags + "}}]}}")
              .c_str());
}

void CBundlePagesSuite::FeedBonusPoints(int64_t llPoints)
{
    Route((R"({"tags":["notify","bonuspoints"],"payLoad":{"balance":)" + std::to_string(llPoints) + "}}").c_str());
}

std::string CBundlePagesSuite::Definitions(const std::string& strGridExtra, bool bBottom)
{
    // The tiles are 200 wide and start 210 apart, so the last one ends at 630 + 200 = 830, inside
    // the row's 840.
    const std::string strRow = R"({"type": "group", "width": 840, "height": 100, "children": [)" + Tile(TILE_X[0]) +
                               ", " + Tile(TILE_X[1]) + ", " + Tile(TILE_X[2]) + ", " + Tile(TILE_X[3]) + "]}";
    // Bundle name and ticket name share child 3, so a test reads NAME whichever of the two a grid
    // fills.
    const std::string strPatterns = R"("buyInText": "1", "priceText": "2", "bundleNameText": "3",
        "ticketNameText": "3", "imageCashGameLabel": "4", "textFlopsLeft": "5", "imageGameVariant0": "6",
        "objGameVariantsSeparator": "7", "imageGameVariant1": "8", "textZenTrixLabel": "9",
        "textGameTypeLabel": "10", "imageDisabledOverlay": "11")";
    const std::string strPage = R"({"type": "group", "id": "pg", "width": 900, "height": 600, "children": [
        {"type": "listview", "id": "pgBundlesListView", "x": 40, "width": 840, "height": 400},
        {"type": "text", "id": "pgTextBonusPointsValue", "text": "layout"},
        {"type": "group", "id": "pgButtonClose", "touchable": true}]})";
    // The prefixes "pg" and "cells" are those of Make's creation data. strGridExtra stands between
    // two entries, after a comma and before "childrenPatterns", so a non-empty one must end with a
    // comma.
    return R"({"pgLandscape": )" + strPage + R"(, "pgPortrait": )" + strPage + R"(,
        "cellsDataProviderConfig": {"zenTrixTicketGameTypeLangidPrefix": "zx.", "langIdFlopsLeft": "shop.flops", )" +
           strGridExtra + R"(
            "childrenPatterns": {"landscape": {)" + strPatterns + R"(}, "portrait": {)" + strPatterns + R"(}}},
        "cellsItemLandscape": )" + strRow + R"(, "cellsItemPortrait": )" + strRow +
           (bBottom ? R"(, "cellsEmptyBottomItemLandscape": {"type": "group", "width": 840, "height": 20},
        "cellsEmptyBottomItemPortrait": {"type": "group", "width": 840, "height": 20})"
                    : "") +
           "}";
}

bool CBundlePagesSuite::Make(std::unique_ptr<CBonusShopBundlesViewPage> upPage, const std::string& strCreationExtra,
                             bool bShow)
{
    // m_strGridExtra and m_bBottom are read here, so a test has to set them before it calls Make.
    m_definitions = ktvpokertest::CViewHarnessModule::Definitions(Definitions(m_strGridExtra, m_bBottom));
    m_spPage = std::shared_ptr<CBonusShopBundlesViewPage>(std::move(upPage));
    // strCreationExtra follows the last default entry, so unlike the grid's extra it must begin
    // with a comma.
    m_spPage->SetCreationParams(ktvpokertest::Json((R"({"bundleType": "t", "bundlesInclusiveTags": ["t"],
        "pageContainerDefPrefix": "pg", "bundlesListDataProviderPrefix": "cells")" + strCreationExtra + "}").c_str()));
    if (!m_upHarness->Bind(m_spPage, "bundlesHost", &m_definitions))
        return false;
    // A page that is not shown gets no bundles either; the test calls ShowBundles itself when it
    // wants them.
    if (!bShow)
        return true;
    m_spPage->ShowBundles(&m_vecBundles, m_uGeneration);
    return m_spPage->Show(true);
}

void CBundlePagesSuite::DropPage()
{
    if (!m_spPage)
        return;
    // Asked for while the page can still answer. The root is taken out of the host only after the
    // page is gone, and under the stage lock.
    libzarn::IDisplayObject* pRoot = m_spPage->GetPageContainerDispObject();
    m_spPage->Show(false);
    m_spPage.reset();
    if (pRoot) {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        pRoot->RemoveFromParent(true);
    }
    // Posted adds what it drains to m_vecPosted, so the clear has to come after it. The next page
    // then starts without this one's messages.
    Posted();
    m_vecPosted.clear();
}

std::string CBundlePagesSuite::Items(bool bFilter) const
{
    std::string str;
    // The lock is held for the whole walk and released by hand, so the loop must not return early.
    // An item 7 with price 100, value 500, filter 2 and name B reads "7:100:500:2:B" with bFilter
    // and "7:100:500:B" without.
    m_spPage->LockBundlesData();
    for (const auto& item : m_spPage->GetBundleItems())
        str += (str.empty() ? "" : " ") + std::to_string(item.uBundleId) + ":" + std::to_string(item.llPrice) + ":" +
               std::to_string(item.llValue) + (bFilter ? ":" + std::to_string(item.uFilterValue) : "") +
               (item.strName.empty() ? "" : ":" + std::string(item.strName.c_str()));
    m_spPage->UnlockBundlesData();
    return str;
}

int CBundlePagesSuite::Click(int nRow, const CKtvVariant& x)
{
    CKtvVariant payload;
    payload.AddToMap("selection", nRow);
    // An x of type NONE is left out, which lets a test send a click without a position.
    // ClickTile(0, 2) passes 40 + 420 + 5 = 465, a point just inside the third tile.
    if (x.GetType() != CKtvVariant::Type::NONE)
        payload.AddToMap("x", x);
    return ClickWith(nRow, payload);
}

int CBundlePagesSuite::ClickWith(int nRow, const CKtvVariant& payload)
{
    libzarn::CListView* pList = m_spPage->GetCurrentSet() ? m_spPage->GetCurrentSet()->pBundlesList : nullptr;
    // Returned when there is no current set or no list in it, so the page was never sent the
    // click.
    if (!pList)
        return -2;
    {
        // The block ends before the message is sent, so the page handles the click without this
        // lock being held.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        using MC = libzarn::CMeasureConstraint;
        // The list needs real bounds for a position to fall on a tile: 840 by 400, laid out from
        // 40 to 880, so its left edge is LIST_X.
        pList->Measure(MC::Make(840, MC::EXACTLY), MC::Make(400, MC::EXACTLY));
        pList->Layout(40, 0, 880, 400);
        pList->SetSelectedPositionInt(nRow);
    }
    return m_spPage->OnMessage(pList, libzarn::ZRM_ITEM_SELECTED_CLICKED, payload);
}

std::vector<int> CBundlePagesSuite::Posted()
{
    m_upHarness->Pump();
    std::vector<int> vec;
    for (const auto& posted : m_upHarness->Posted()) {
        // Language changes and ids below 110000 are dropped for good: they are neither returned
        // nor kept in m_vecPosted.
        if (posted.nId == libzarn::ZRM_LANGUAGE_CHANGED || posted.nId < 110000)
            continue;
        vec.push_back(posted.nId);
        // The payload is kept for BundlesAsked and stays until DropPage clears the vector.
        m_vecPosted.emplace_back(posted.nId, posted.payload);
    }
    m_upHarness->ClearPosted();
    return vec;
}

std::vector<uint32_t> CBundlePagesSuite::BundlesAsked()
{
    // Taken before Posted appends, so only messages drained by this call are looked at. Requests
    // that an earlier Posted call has already drained lie before this index and are not reported.
    const size_t nFrom = m_vecPosted.size();
    Posted();
    std::vector<uint32_t> vec;
    for (size_t i = nFrom; i < m_vecPosted.size(); ++i)
        if (m_vecPosted[i].first == talveklobby::ZRM_KTVPOKERLIB_BUNDLE_POPUP_SHOW) {
            // The type has to be UINT exactly; another number type fails the test even with the
            // same value, but the loop goes on.
            EXPECT_EQ(m_vecPosted[i].second.GetType(), CKtvVariant::Type::UINT);
            vec.push_back(m_vecPosted[i].second.AsUInt());
        }
    return vec;
}

std::shared_ptr<libzarn::IDisplayObject> CBundlePagesSuite::Row(int nPosition,
                                                               const std::shared_ptr<libzarn::IDisplayObject>& spRecycled)
{
    // Asks the provider directly, so a row can be had without laying out the list. Passing an
    // earlier row as spRecycled tests how it is filled again.
    ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
    return m_spPage->GetProvider()->GetDisplayObject(nPosition, spRecycled);
}

libzarn::IDisplayObject* CBundlePagesSuite::TileChild(const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nTile,
                                                      int nChild)
{
    // A missing row or tile gives null, and a negative nChild gives the tile itself. The result is
    // a raw pointer, so the caller has to keep the row alive while using it.
    const auto spTile = spRow ? spRow->GetChildAt(nTile) : nullptr;
    return spTile ? (nChild < 0 ? spTile.get() : spTile->GetChildAt(nChild).get()) : nullptr;
}

std::string CBundlePagesSuite::TextOf(libzarn::IDisplayObject* pObject)
{
    auto* pText = dynamic_cast<libzarn::CTextField*>(pObject);
    return pText ? std::string(pText->GetText().c_str()) : std::string("<none>");
}

libzarn::IDisplayObject* CBundlePagesSuite::Object(const std::string& strId) const
{
    // Works for objects with an id, such as "pgTextBonusPointsValue"; tiles and their children
    // have none and are reached through TileChild.
    return m_upHarness->Stage()->GetDisplayObject(strId);
}

} // namespace ktvclienttest
