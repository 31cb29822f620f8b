#pragma once
// A bundle page on a harness stage over the real client database: inline definitions (a page layout with the list,
// the points text and the close button, a four-tile row whose tiles carry every child any grid fills), bundles
// handed as parsed records, the player's points and the cash games and queues fed to the tables, and a click on a
// tile.

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/bonusShop/CBonusShopBundlesViewPage.h"
#include "client/tests/support/CTalvekDBSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
}

namespace ktvclienttest {

class CBundlePagesSuite : public CTalvekDBSuite {
public:
    // The left edges of the four tiles of a row and their width; the list's left edge on the stage.
    static constexpr int TILE_X[4] = {0, 210, 420, 630};
    static constexpr int TILE_WIDTH = 200;
    static constexpr int LIST_X = 40;
    // The children of a tile, as the grids' paths name them.
    enum ETileChild { BACK, BUY_IN, PRICE, NAME, LABEL_IMAGE, FLOPS, VARIANT0, SEPARATOR, VARIANT1, ZENTRIX_LABEL,
                      GAME_TYPE, OVERLAY };

public:
    void SetUp() override;
    void TearDown() override;

    // A bundle record: id, price and value (JSON values; empty leaves the key out), item fields and filters.
    static std::string Bundle(const std::string& strId, const std::string& strPrice, const std::string& strValue,
                              const std::string& strItemExtra = "", const std::string& strName = "");
    // Parses a JSON list of bundles and keeps it as the list handed to pages (a new generation).
    void SetBundles(const std::string& strBundles);
    // A cash game: id, name, variant, game, type, minimum and maximum buy-in.
    static std::string CashGame(int nId, const std::string& strName, const std::string& strVariant,
                                const std::string& strGame, const std::string& strType, int64_t llMin, int64_t llMax);
    void FeedCashGames(const std::string& strGames);
    // A queue of a "getsngs" ("SNG") or "getjpsngs" ("JPSNG") answer.
    void FeedQueues(const char* pszAction, const char* pszType, int nId, int64_t llBuyIn, const std::string& strTags);
    void FeedBonusPoints(int64_t llPoints);
    // The page made, created with the creation data (JSON map entries added to the defaults) and, with bShow,
    // handed the bundles and shown; false when Create or Show refused.
    bool Make(std::unique_ptr<CBonusShopBundlesViewPage> upPage, const std::string& strCreationExtra = "",
              bool bShow = true);
    void DropPage();
    // "id:price:value[:filter][:name]" of every item, blank-separated (the filter when bFilter).
    std::string Items(bool bFilter = false) const;
    // Lays the list out and clicks row nRow at x; the page's answer.
    int Click(int nRow, const CKtvVariant& x);
    // The same with any payload, row nRow selected.
    int ClickWith(int nRow, const CKtvVariant& payload);
    int ClickTile(int nRow, int nTile) { return Click(nRow, CKtvVariant(LIST_X + TILE_X[nTile] + 5)); }
    // The buy-bundle ids posted since the last call.
    std::vector<uint32_t> BundlesAsked();
    std::vector<int> Posted();
    // A row of the grid as the list builds it (a fresh one without recycled).
    std::shared_ptr<libzarn::IDisplayObject> Row(int nPosition,
                                                 const std::shared_ptr<libzarn::IDisplayObject>& spRecycled = nullptr);
    static libzarn::IDisplayObject* TileChild(const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nTile,
                                              int nChild);
    static std::string TextOf(libzarn::IDisplayObject* pObject);
    libzarn::IDisplayObject* Object(const std::string& strId) const;

    // The definitions; the grid's configuration takes the extra entries, and the bottom item is there unless told.
    static std::string Definitions(const std::string& strGridExtra, bool bBottom);

    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CBonusShopBundlesViewPage> m_spPage;
    CKtvVariant m_varBundles;
    IBonusShopBundlesCategoryView::Bundles m_vecBundles;
    uint64_t m_uGeneration = 1;
    std::string m_strGridExtra;
    bool m_bBottom = true;
    std::vector<std::pair<int, CKtvVariant>> m_vecPosted;
};

} // namespace ktvclienttest
