// The dashboard's provider entries of the start-up against the lobby's compiled pages: every entry names a page of
// both orientations whose root holds the objects its widget type's tile finds by the root's id and a name, of the
// kind the tile keeps, and whose labels are in the language file; the list tiles allow no more records than their
// pages have rows, and their row patterns reach objects of the kind the tile keeps; the banner tile's carousel names
// a setup whose pages exist. The identity tile steps aside for a while after the identity views store their key,
// and each last-played tile yields to every other kind of game played later.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityCreateView.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityQuickSelector.h"

namespace dashboardbundletest {
namespace {

using ktvbundletest::CBundleDefinitions;
namespace dbread = ktvpokerlib::dbread;
using Names = std::vector<std::pair<const char*, const char*>>; // name below the root, kind ("" any)

// What the tile of each widget type finds below its page's root.
const std::map<int, Names>& ObjectsByType()
{
    static const std::map<int, Names> objects = {
        {1, {{"CarouselContainer", "framelayout"}}},
        {2, {{"TextMTTStartDay", "text"}, {"RecordContainer0", "framelayout"}}},
        {3, {{"ContainerTicketLayout", "framelayout"}, {"TextName", "text"}, {"TextFlopsLeft", "text"}}},
        {4, {{"ContainerTicketLayout", "framelayout"}, {"TextName", "text"}, {"TextAmount", "text"},
             {"TextExpires", "text"}}},
        {8, {{"TextBonusPoints", "text"}}},
        {9, {{"LBRecordContainer0", "framelayout"}, {"OptInContentContainer", ""}}},
        {10, {{"Title", "text"}, {"TierRecordContainer0", "framelayout"}, {"OptInContentContainer", ""}}},
        {11, {{"TextMissionName", "text"}, {"TextPhaseProgress", "text"}, {"TextReward", "text"},
              {"ImageMissionIcon", "image"}, {"OptInContentContainer", ""}}},
        {12, {{"Avatar0", "ktvpokeravatar"}}},
        {19, {{"TextGameName", "text"}, {"TextBuyInValue", "text"}, {"TextPlayersCount", "text"}}},
        {20, {{"TextGameName", "text"}, {"TextBuyInValue", "text"}, {"TextPlayersCount", "text"}}},
        {18, {{"TextBuyInValue", "text"}}},
        {21, {{"TextOptInsAvailable", "text"}}},
        {22, {{"Title", "text"}, {"TierRecordContainer0", "framelayout"}, {"OptInContentContainer", ""}}},
        {23, {{"TextPromoTitle", "text"}}},
        {24, {{"OptInContentContainer", ""}}},
    };
    return objects;
}

// The list tiles: the rows' name, the configuration's patterns key and the kind of each pattern's object.
struct SRows {
    const char* pszRow;
    const char* pszPatterns;
    Names patterns;
};
const std::map<int, SRows>& RowsByType()
{
    static const std::map<int, SRows> rows = {
        {2, {"RecordContainer", "mttRecordItemChildrenPatterns",
             {{"textTimeStart", "text"}, {"textName", "text"}, {"textBuyin", "text"}}}},
        {9, {"LBRecordContainer", "lbRecordItemChildrenPatterns", {{"textName", "text"}, {"textPosition", "text"}}}},
        {10, {"TierRecordContainer", "tierRecordItemChildrenPatterns",
              {{"imageTierIcon", "image"}, {"textInfo", "text"}, {"textTokensCount", "text"}}}},
        {22, {"TierRecordContainer", "tierRecordItemChildrenPatterns",
              {{"imageTierIcon", "image"}, {"textInfo", "text"}, {"textTokensCount", "text"}}}},
    };
    return rows;
}

std::string KeyText(const CKtvVariant* pValue)
{
    return dbread::String(pValue).c_str();
}

class DashboardBundle : public ::testing::Test {
protected:
    void SetUp() override
    {
        const CKtvVariant services = CBundleDefinitions::Value(startup, "appServices");
        const CKtvVariant* pService = dbread::Find(services, "dashboardViewService");
        const CKtvVariant* pList = pService ? dbread::Find(*pService, "widgetProviders") : nullptr;
        ASSERT_TRUE(dbread::IsVector(pList));
        for (const auto& spEntry : pList->AsVector())
            entries.push_back(*spEntry);
        ASSERT_FALSE(entries.empty());
    }
    static std::string Prefix(const CKtvVariant& entry)
    {
        const CKtvVariant* pData = dbread::Find(entry, "widgetControlData");
        return pData ? CBundleDefinitions::Text(*pData, "pageContainerDefPrefix") : "";
    }
    CKtvVariant Page(const std::string& strName) const
    {
        return CBundleDefinitions::Value(lobby, strName.c_str());
    }
    // The rows of the page: root id, the name and 0, 1, ... up to the first number without an object.
    static int RowCount(const CKtvVariant& page, const std::string& strRow)
    {
        const std::string strRoot = CBundleDefinitions::Text(page, "id");
        int nRows = 0;
        while (CBundleDefinitions::FindObject(page, strRoot + strRow + std::to_string(nRows)))
            ++nRows;
        return nRows;
    }

    const CKtvObject startup = CBundleDefinitions::Load(ktvbundletest::definitions::STARTUP);
    const CKtvObject lobby = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    std::vector<CKtvVariant> entries;
};

TEST_F(DashboardBundle, EveryEntrysPageHoldsWhatItsTileFinds)
{
    for (const CKtvVariant& entry : entries) {
        const int nType = dbread::Int(dbread::Find(entry, "widgetType"));
        const std::string strPrefix = Prefix(entry);
        SCOPED_TRACE("type " + std::to_string(nType) + " " + strPrefix);
        ASSERT_FALSE(strPrefix.empty());
        for (const char* pszOrientation : {"Landscape", "Portrait"}) {
            const CKtvVariant page = Page(strPrefix + pszOrientation);
            const std::string strRoot = CBundleDefinitions::Text(page, "id");
            ASSERT_FALSE(strRoot.empty()) << pszOrientation;
            const auto it = ObjectsByType().find(nType);
            if (it == ObjectsByType().end())
                continue;
            for (const auto& [pszName, pszKind] : it->second) {
                const CKtvVariant* pObject = CBundleDefinitions::FindObject(page, strRoot + pszName);
                ASSERT_NE(pObject, nullptr) << pszOrientation << " " << pszName;
                if (*pszKind) {
                    EXPECT_EQ(CBundleDefinitions::Text(*pObject, "type"), pszKind) << pszName;
                }
            }
        }
    }
}

// The tiles' pages are built from their own definitions, not from a stage's layout: their labels are checked here.
TEST_F(DashboardBundle, EveryLabelOfTheTilesPagesIsInTheLanguageFile)
{
    const std::set<std::string> setLabels = CBundleDefinitions::LanguageLabels("assets/language/en_US.txt");
    std::set<std::string> setPages;
    for (const CKtvVariant& entry : entries)
        setPages.insert(Prefix(entry));
    for (const std::string& strPrefix : setPages) {
        for (const char* pszOrientation : {"Landscape", "Portrait"}) {
            CBundleDefinitions::ForEachObject(Page(strPrefix + pszOrientation), [&](const CKtvVariant& object,
                                                                                     const std::string& strPath) {
                if (object.KeyExists("langid_text")) {
                    EXPECT_EQ(setLabels.count(CBundleDefinitions::Text(object, "langid_text")), 1u)
                        << strPrefix << pszOrientation << " " << strPath << ": "
                        << CBundleDefinitions::Text(object, "langid_text");
                }
            });
        }
    }
}

TEST_F(DashboardBundle, ListTilesAllowNoMoreRecordsThanTheirRowsAndTheirPatternsReachTheirObjects)
{
    for (const CKtvVariant& entry : entries) {
        const int nType = dbread::Int(dbread::Find(entry, "widgetType"));
        const auto it = RowsByType().find(nType);
        if (it == RowsByType().end())
            continue;
        const SRows& rows = it->second;
        SCOPED_TRACE("type " + std::to_string(nType) + " " + Prefix(entry));
        // Without "maxRecords" the schedule and token tiles never show and the leaderboard never starts.
        const CKtvVariant* pMax = dbread::Find(entry, "maxRecords");
        ASSERT_TRUE(dbread::IsNumber(pMax));
        const int nMax = dbread::Int(pMax);
        EXPECT_GE(nMax, 1);
        const CKtvVariant* pData = dbread::Find(entry, "widgetControlData");
        const CKtvVariant* pPatterns = pData ? dbread::Find(*pData, rows.pszPatterns) : nullptr;
        ASSERT_TRUE(dbread::IsMap(pPatterns)) << rows.pszPatterns;
        for (const char* pszOrientation : {"Landscape", "Portrait"}) {
            const CKtvVariant page = Page(Prefix(entry) + pszOrientation);
            EXPECT_LE(nMax, RowCount(page, rows.pszRow)) << pszOrientation << ": a record allowed without a row";
            const std::string strKey = std::string(pszOrientation) == "Landscape" ? "landscape" : "portrait";
            const CKtvVariant* pOriented = dbread::Find(*pPatterns, strKey.c_str());
            ASSERT_TRUE(dbread::IsMap(pOriented)) << strKey;
            const CKtvVariant* pRow =
                CBundleDefinitions::FindObject(page, CBundleDefinitions::Text(page, "id") + rows.pszRow + "0");
            ASSERT_NE(pRow, nullptr);
            for (const auto& [pszKey, pszKind] : rows.patterns) {
                const CKtvVariant* pChild =
                    CBundleDefinitions::ChildAt(*pRow, CBundleDefinitions::Text(*pOriented, pszKey));
                ASSERT_NE(pChild, nullptr) << strKey << " " << pszKey;
                EXPECT_EQ(CBundleDefinitions::Text(*pChild, "type"), pszKind) << strKey << " " << pszKey;
            }
        }
    }
}

TEST_F(DashboardBundle, TheBannerTilesCarouselNamesASetupWhosePagesExist)
{
    bool bBanner = false;
    for (const CKtvVariant& entry : entries) {
        if (dbread::Int(dbread::Find(entry, "widgetType")) != 1)
            continue;
        bBanner = true;
        const CKtvVariant page = Page(Prefix(entry) + "Landscape");
        const CKtvVariant* pCarousel =
            CBundleDefinitions::FindObject(page, CBundleDefinitions::Text(page, "id") + "CarouselContainer");
        ASSERT_NE(pCarousel, nullptr);
        const CKtvVariant* pTag = dbread::Find(*pCarousel, "tag");
        ASSERT_NE(pTag, nullptr);
        const std::string strSetup = CBundleDefinitions::Text(*pTag, "pagesSetupDataSectionId");
        ASSERT_NE(strSetup, "lobbyBannersSetup") << "the lobby's own pages would be built twice on its stage";
        const CKtvVariant setup = Page(strSetup);
        const CKtvVariant* pBanners = dbread::Find(setup, "supportedBanners");
        ASSERT_TRUE(dbread::IsVector(pBanners)) << strSetup;
        ASSERT_FALSE(pBanners->AsVector().empty());
        for (const auto& spBanner : pBanners->AsVector()) {
            const CKtvVariant* pCreation = dbread::Find(*spBanner, "pageCreationData");
            ASSERT_NE(pCreation, nullptr);
            const std::string strPage = CBundleDefinitions::Text(*pCreation, "pageContainerDefPrefix");
            for (const char* pszOrientation : {"Landscape", "Portrait"}) {
                const CKtvVariant bannerPage = Page(strPage + pszOrientation);
                const std::string strRoot = CBundleDefinitions::Text(bannerPage, "id");
                ASSERT_FALSE(strRoot.empty()) << strPage << pszOrientation;
                const CKtvVariant* pImage = CBundleDefinitions::FindObject(bannerPage, strRoot + "ImageBackground");
                ASSERT_NE(pImage, nullptr) << strPage;
                EXPECT_EQ(CBundleDefinitions::Text(*pImage, "type"), "image");
            }
        }
    }
    EXPECT_TRUE(bBanner) << "the bundle places a banner tile";
}

TEST_F(DashboardBundle, TheIdentityTileStepsAsideForAWhileOnceThePlayerChangedIdentity)
{
    using ktvpokerlib::CKtvPokerLobbyIdentityCreateView;
    using ktvpokerlib::CKtvPokerLobbyIdentityQuickSelector;
    ASSERT_STREQ(CKtvPokerLobbyIdentityCreateView::IDENTITY_CHANGED_AT_KEY,
                 CKtvPokerLobbyIdentityQuickSelector::IDENTITY_CHANGED_AT_KEY);
    bool bIdentity = false;
    for (const CKtvVariant& entry : entries) {
        if (dbread::Int(dbread::Find(entry, "widgetType")) != 12)
            continue;
        bIdentity = true;
        std::set<std::string> watched;
        const CKtvVariant* pKeys = dbread::Find(entry, "settingsKeysNotExisted");
        for (size_t i = 0; i < dbread::VectorSize(pKeys); ++i)
            watched.insert(KeyText(dbread::At(*pKeys, i)));
        EXPECT_EQ(watched.count(CKtvPokerLobbyIdentityCreateView::IDENTITY_CHANGED_AT_KEY), 1u)
            << "the tile watches the key the identity views write";
        // The views store a time stamp: with a minimum age the tile comes back once it is old enough.
        EXPECT_GT(dbread::Int(dbread::Find(entry, "settingsKeyExistenceMinHoursValue")), 0);
    }
    EXPECT_TRUE(bIdentity) << "the bundle places an identity tile";
}

// The kinds of the last-played tiles: each tile's slaves are exactly the other tiles' lists, each with its kind's
// queue flag, so the tile of the kind played most recently is the only one active.
TEST_F(DashboardBundle, EachLastPlayedTileYieldsToEveryOtherKindPlayedLater)
{
    std::map<std::string, bool> kinds; // the list's key, its ids are queue ids
    for (const CKtvVariant& entry : entries) {
        const int nType = dbread::Int(dbread::Find(entry, "widgetType"));
        if (nType >= 18 && nType <= 20)
            kinds[CBundleDefinitions::Text(entry, "settingsKey")] = dbread::Bool(dbread::Find(entry, "sngQueue"));
    }
    ASSERT_EQ(kinds.size(), 3u) << "one tile each for the multiplier queues, the cash and the levelled cash games";
    EXPECT_EQ(kinds.count(""), 0u);
    for (const CKtvVariant& entry : entries) {
        const int nType = dbread::Int(dbread::Find(entry, "widgetType"));
        if (nType < 18 || nType > 20)
            continue;
        const std::string strOwn = CBundleDefinitions::Text(entry, "settingsKey");
        SCOPED_TRACE(strOwn);
        std::map<std::string, bool> slaves;
        const CKtvVariant* pSlaves = dbread::Find(entry, "settingsKeySlaves");
        for (size_t i = 0; i < dbread::VectorSize(pSlaves); ++i) {
            const CKtvVariant* pSlave = dbread::At(*pSlaves, i);
            if (dbread::IsVector(pSlave))
                slaves[KeyText(dbread::At(*pSlave, 0))] = dbread::Bool(dbread::At(*pSlave, 1));
            else
                slaves[KeyText(pSlave)] = false;
        }
        std::map<std::string, bool> others = kinds;
        others.erase(strOwn);
        EXPECT_EQ(slaves, others);
    }
}

} // namespace
} // namespace dashboardbundletest
