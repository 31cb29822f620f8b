// The Game Lab's achievements pages as the lobby's compiled definitions hold them: the section names a content
// definition for each of its seven pages, and every role path of a page's configuration reaches an object of
// the type its page keeps (a path to anything else would leave that part of the page empty).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "pokerlib/db/DBValueReaders.h"

namespace {

using ktvbundletest::CBundleDefinitions;
namespace dbread = ktvpokerlib::dbread;

// Walks from the lobby's section list down to single layout objects: the section of type 2 gives
// the pages, a page's prefix gives its layout and its configuration, and the configuration's
// landscape patterns map role keys to paths in that layout. An SRole says what such a path must
// lead to, LEVEL_ROLES lists the roles page by page, and CheckPath follows one path and judges the
// object it reaches. The rows of the last page's list have a definition of their own, so they are
// checked apart, after the page loop.
struct SRole {
    const char* pszKey;
    // The object types the page keeps for the role; empty: any object.
    std::vector<std::string> types;
    bool bList = false;
};

// TEXT and ANY must stay above LEVEL_ROLES: they are built at run time in the order of their
// definitions, and the table copies them into its roles.
const std::vector<std::string> TEXT = {"text"};
const std::vector<std::string> ANY = {};

// Indexed by the page's number from zero, so entry 0 holds the roles of level 1 and entry 6 those
// of level 7. A third value of true marks a key that holds a list of paths instead of one.
const std::vector<SRole> LEVEL_ROLES[7] = {
    {{"containerCurrentClubData", ANY}, {"textCurrentClubPlayersValue", TEXT}, {"textNoClub", ANY},
     {"textCurrentClubValue", TEXT}, {"indicatorHandsProgressValue", ANY}, {"containerHandsPlayedIndicator", ANY},
     {"textHandsPlayedValue", TEXT}, {"textHandsPlayedLabel", TEXT}, {"progressHands", ANY},
     {"textMinRangeValue", TEXT}, {"textMaxRangeValue", TEXT}},
    {{"checkboxesFormatsPlayed", ANY, true}, {"progressFormatsPlayed", {"circleprogressbar"}, true}},
    {{"containersYourChannelsPlayed", ANY, true}, {"checkboxesYourChannelsPlayed", ANY, true},
     {"textsTypeYourChannelsPlayed", TEXT, true}, {"containersOverallChannelsPlayed", ANY, true},
     {"progressOverallChannelsPlayed", {"circleprogressbar"}, true}, {"checkboxesOverallChannelsPlayed", ANY, true},
     {"textsTypeOverallChannelsPlayed", TEXT, true}},
    {{"imageCompletedCheckmark", {"image"}}, {"progressBarHands", ANY}, {"indicatorQuadHandsProgressBar", ANY},
     {"textHandsProgressMax", TEXT}, {"textsDaysGoal", TEXT, true}, {"textsDaysThisWeek", TEXT, true},
     {"textsWeeksInARow", TEXT, true}, {"textsAllTimeBest", TEXT, true}},
    {{"textLostValue", TEXT}, {"textLostLastMonthValue", TEXT}, {"textWonValue", TEXT}, {"textWonLastMonthValue", TEXT},
     {"progressBar", {"circlefreeshapegradientprogressbar"}}},
    {{"containerContent", ANY}, {"textHeroBiggestStack", TEXT}, {"imagesStacks", {"image"}, true},
     {"textsRanges", TEXT, true}, {"textsPlayersInRanges", TEXT, true}},
    {{"listViewRecords", {"listview"}}},
};

// The ASSERT leaves just this function, so a path that reaches nothing is reported and the caller
// still goes on to its next path.
void CheckPath(const CKtvVariant& root, const std::string& strPath, const SRole& role)
{
    const CKtvVariant* pObject = CBundleDefinitions::ChildAt(root, strPath);
    ASSERT_NE(pObject, nullptr) << role.pszKey << " at " << strPath;
    if (role.types.empty())
        return;
    const std::string strType = CBundleDefinitions::Text(*pObject, "type");
    EXPECT_NE(std::find(role.types.begin(), role.types.end(), strType), role.types.end())
        << role.pszKey << " at " << strPath << " is a " << strType;
}

TEST(GameLabAchievementsBundle, EveryPageReachesItsRolesAndLevel7ItsRows)
{
    CKtvObject definition = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    const CKtvVariant configuration = CBundleDefinitions::Value(definition, "lobbyGameLabConfiguration");
    const CKtvVariant* pSections = dbread::Find(configuration, "sections");
    const CKtvVariant* pPages = nullptr;
    // The loop has no break: if several sections had type 2, the pages of the last one would be
    // used.
    for (size_t n = 0; n < dbread::VectorSize(pSections); ++n) {
        const CKtvVariant* pSection = dbread::At(*pSections, n);
        if (dbread::Int(dbread::Find(*pSection, "type")) == 2)
            pPages = dbread::Find(*pSection, "pages");
    }
    // The page loop indexes both the pages and LEVEL_ROLES up to 6, so any other number of pages
    // ends the test here.
    ASSERT_EQ(dbread::VectorSize(pPages), 7u);
    for (size_t nPage = 0; nPage < 7; ++nPage) {
        const CKtvVariant* pPage = dbread::At(*pPages, nPage);
        EXPECT_EQ(dbread::Int(dbread::Find(*pPage, "level")), static_cast<int>(nPage) + 1);
        const std::string strPrefix = CBundleDefinitions::Text(*pPage, "prefixPageDefId");
        SCOPED_TRACE(strPrefix);
        // The page's prefix leads to two definitions: paths read from the one ending in
        // Configuration are followed in the one ending in Landscape.
        const CKtvVariant root = CBundleDefinitions::Value(definition, (strPrefix + "Landscape").c_str());
        ASSERT_TRUE(dbread::IsMap(&root));
        const CKtvVariant pageConfiguration = CBundleDefinitions::Value(definition, (strPrefix + "Configuration").c_str());
        const CKtvVariant* pPatterns = dbread::Find(pageConfiguration, "childrenPatterns");
        const CKtvVariant* pLandscape = pPatterns ? dbread::Find(*pPatterns, "landscape") : nullptr;
        ASSERT_TRUE(dbread::IsMap(pLandscape));
        for (const SRole& role : LEVEL_ROLES[nPage]) {
            const CKtvVariant* pValue = dbread::Find(*pLandscape, role.pszKey);
            // Here the ASSERT stands in the test itself, so a missing key ends the whole test,
            // later pages and the rows included.
            ASSERT_NE(pValue, nullptr) << role.pszKey;
            if (!role.bList) {
                CheckPath(root, dbread::String(pValue).c_str(), role);
                continue;
            }
            // An empty list would run the loop below zero times and pass without a single path
            // checked.
            ASSERT_GT(dbread::VectorSize(pValue), 0u) << role.pszKey;
            for (size_t k = 0; k < dbread::VectorSize(pValue); ++k)
                CheckPath(root, dbread::String(dbread::At(*pValue, k)).c_str(), role);
        }
    }
    // The records' rows: their definition and the three texts of a row.
    const CKtvVariant row = CBundleDefinitions::Value(definition, "defGameLabAchievementsLevel7PageListItemLandscape");
    ASSERT_TRUE(dbread::IsMap(&row));
    const CKtvVariant records = CBundleDefinitions::Value(definition, "lobbyGameLabAchievementsLevel7Configuration");
    const CKtvVariant* pRowPatterns = dbread::Find(*dbread::Find(records, "childrenPatterns"), "landscape");
    // These paths start at the row's definition, not at the page's, so CheckPath gets the row as
    // its root.
    for (const char* pszKey : {"textMostPlayedValue", "textMostPlayedString", "textMostPlayedDate"})
        CheckPath(row, dbread::String(dbread::Find(*pRowPatterns, pszKey)).c_str(), SRole{pszKey, TEXT});
    EXPECT_GT(dbread::VectorSize(dbread::Find(records, "gameTypesOrderData")), 0u);
}

} // namespace
