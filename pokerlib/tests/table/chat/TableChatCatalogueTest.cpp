// The emote catalogue: what makes initialisation fail, the configuration's defaults and clamps, which assets and
// groups are kept, the order of the groups, the list limits, the per-table choice of groups and the list queries.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pokerlib/tests/table/chat/support/CChatServiceFixture.h"
#include "pokerlib/tests/table/support/TablesManagerSuite.h"

using namespace ktvpokertest;
using ktvpokerlib::CKtvPokerTableChatService;
using Group = ktvpokerlib::IKtvPokerTableChatService::SAssetsGroup;
using Asset = ktvpokerlib::IKtvPokerTableChatService::SAssetRecord;

namespace {

// Shared fixture: it puts a chat database and an emote service on top of the base suite's tables
// manager. The parameterised suites below derive from it, so every case starts with a newly built
// m_chat that has not been initialised; each test calls Initialize() or InitializeService()
// itself.
class TableChatCatalogueTest : public TablesManagerSuite {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the next lines read m_spDatabase and
        // m_spManager, which are not set up in this class.
        TablesManagerSuite::SetUp();
        // Built from the base suite's database and then installed as the application database. The
        // fixture keeps its own pointer, so that a test can change m_mapConfig and m_bHasConfig
        // between two initialisations.
        m_spChatDatabase = std::make_shared<CChatTestDatabase>(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spChatDatabase);
        OfferChatServices(m_spManager.get());
    }
    void TearDown() override
    {
        // The service goes down before the base suite is torn down. As a member, m_chat would
        // otherwise still be running after the base tear-down.
        m_chat.DestroyService();
        TablesManagerSuite::TearDown();
    }
    // Returns the service's own result and asserts nothing, so the same helper serves tests that
    // expect success and tests that expect failure. pszExtra carries further configuration keys as
    // JSON text; null means none.
    bool Initialize(const char* pszDefinition, const char* pszExtra = nullptr)
    {
        return m_chat.InitializeService(ChatConfiguration(m_folder, pszDefinition, pszExtra));
    }
    // Keeps the order of the input, so a comparison with a literal vector checks the sorting as
    // well as the selection.
    std::vector<int32_t> GroupIds(const std::vector<Group>& vecGroups)
    {
        std::vector<int32_t> vecIds;
        for (const Group& group : vecGroups)
            vecIds.push_back(group.nId);
        return vecIds;
    }
    // Expects the query itself to succeed, so it suits groups that exist; for an unknown group the
    // query returns false and the test must call it directly. A known group with no matching asset
    // still gives true and an empty list.
    std::vector<int32_t> ListIds(int32_t nGroup, int32_t nKind)
    {
        CKtvPokerTableChatService::AssetList vecList;
        EXPECT_TRUE(m_chat.GetGroupAllAssetsListByType(nGroup, nKind, vecList));
        std::vector<int32_t> vecIds;
        for (const Asset* pAsset : vecList)
            vecIds.push_back(pAsset->nId);
        return vecIds;
    }

    // Members are destroyed in reverse order of declaration, so m_chat goes first and the database
    // and the folder outlive it.
    CScratchFolder m_folder;
    std::shared_ptr<CChatTestDatabase> m_spChatDatabase;
    CKtvPokerTableChatService m_chat;
};

TEST_F(TableChatCatalogueTest, TheStandardCatalogueIsBuiltAndSorted)
{
    ASSERT_TRUE(Initialize(StandardDefinition()));
    EXPECT_EQ(GroupIds(m_chat.GetAllAssetsGroupsList()), (std::vector<int32_t>{1, 2, 3, 10}));
    EXPECT_EQ(m_chat.GetAssetsGroupTypeRecentId(), 1);
    // The recent group belongs to the catalogue although it holds no assets yet: being empty does
    // not remove a group by itself.
    EXPECT_EQ(m_chat.GetAllAssetsCountInAssetsGroup(1), 0);
    EXPECT_EQ(m_chat.GetAllAssetsCountInAssetsGroup(2), 8);
    EXPECT_EQ(m_chat.GetAllAssetsCountInAssetsGroup(3), 2);
    // [4, 2]: assets 1, 2, 5 of category 1 and 3 of category 2 all fit.
    EXPECT_EQ(m_chat.GetAllAssetsCountInAssetsGroup(10), 4);
    // An unknown group counts as 0 here, the same as an empty one. To tell the two apart, use the
    // list query, which returns false for group 99 further down.
    EXPECT_EQ(m_chat.GetAllAssetsCountInAssetsGroup(99), 0);
    Asset record;
    ASSERT_TRUE(m_chat.GetAssetRecord(3, record));
    EXPECT_EQ(record.strResourceId, "emote03");
    EXPECT_EQ(record.vecGroups, (std::vector<int32_t>{10}));
    EXPECT_FALSE(m_chat.GetAssetRecord(0, record));
    EXPECT_FALSE(m_chat.GetAssetRecord(42, record));
    // Kind 1: the assets of category 1; the table arguments change nothing.
    EXPECT_EQ(ListIds(2, 1), (std::vector<int32_t>{1, 2, 5, 7}));
    CKtvPokerTableChatService::AssetList vecByTable;
    EXPECT_TRUE(m_chat.GetGroupByTableAssetsListByType(2, 2, ktvpokerlib::POKER_TABLE_TYPE_MTT, 5, vecByTable));
    // The four assets of kind 2, together with the four of kind 1 above, make up the eight counted
    // in group 2.
    EXPECT_EQ(vecByTable.size(), 4u);
    EXPECT_FALSE(m_chat.GetGroupAllAssetsListByType(99, 1, vecByTable));
    EXPECT_EQ(m_chat.GetAssetsCountInAssetsGroupByTable(3, ktvpokerlib::POKER_TABLE_TYPE_CASH, 1), 2);
}

// The texts are plain pointers, so whatever they point to must live until the tests have run. That
// is why the composed definitions below are constants at namespace scope and not temporaries.
struct SFailureCase {
    const char* pszName;
    const char* pszDefinition;
    const char* pszExtra;
    bool bOk;
};

class TableChatInitializationTest : public TableChatCatalogueTest,
                                    public ::testing::WithParamInterface<SFailureCase> {};

TEST_P(TableChatInitializationTest, SucceedsOnlyWithAUsableCatalogue)
{
    // The return value and IsInitialized() must agree: after a failed start the service may not
    // report itself as initialised.
    EXPECT_EQ(Initialize(GetParam().pszDefinition, GetParam().pszExtra), GetParam().bOk);
    EXPECT_EQ(m_chat.IsInitialized(), GetParam().bOk);
}

// A bare key and value without the outer braces, to be spliced into the definitions below. The
// asset is valid, so a failure there comes from the groups.
const char* const kOneAsset = R"("defPokerTableChatAssets": [{"id": 1, "type": 2, "resourceId": "a"}])";
// Group 4 has no "fillType" and so counts as an assigned group, but the definition has no
// assignment for key "4". The leading std::string is needed because two character pointers cannot
// be added.
const std::string kOnlyAssigned = std::string(R"({"defPokerTableChatGroups": [{"id": 4}], )") + kOneAsset + "}";
const std::string kNoGroups = std::string(R"({"defPokerTableChatGroups": [], )") + kOneAsset + "}";
// The ids are zero, text and missing. Each group has fill type 1 and could take the asset, so it
// is the id alone that rules it out.
const std::string kBadGroupIds =
    std::string(R"({"defPokerTableChatGroups": [{"id": 0, "fillType": 1}, {"id": "x"}, {"fillType": 1}], )") +
    kOneAsset + "}";

// The lambda at the end turns pszName into the test name, so names must be unique within the suite
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableChatInitializationTest,
    ::testing::Values(
        SFailureCase{"standard", StandardDefinition(), nullptr, true},
        SFailureCase{"noGroups", kNoGroups.c_str(), nullptr, false},
        SFailureCase{"noAssets", R"({"defPokerTableChatGroups": [{"id": 1, "fillType": 1}]})", nullptr, false},
        // An assigned group without its key is left out even without "notEmpty"; nothing is left.
        SFailureCase{"assignedWithoutKey", kOnlyAssigned.c_str(), nullptr, false},
        SFailureCase{"groupIdsNotUsable", kBadGroupIds.c_str(), nullptr, false},
        SFailureCase{"groupsNotAVector", R"({"defPokerTableChatGroups": {"id": 1, "fillType": 1},
                                              "defPokerTableChatAssets": [{"id": 1, "type": 2, "resourceId": "a"}]})",
                     nullptr, false}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TableChatCatalogueTest, TheFileNameAndTheSwitchesDecideWhetherThereIsAFile)
{
    // Nine characters are too few, ten pass the check (and then the file must be there).
    const std::vector<unsigned char> vecBytes = DefinitionBytes(Json(StandardDefinition()));
    for (const auto& [strName, bOk] : std::vector<std::pair<std::string, bool>>{{"abcdefghi", false},
                                                                                  {m_folder.Path("x"), true}}) {
        // The configured name ends in "x" while the file on disk is "x.bin": the service appends
        // the default extension itself.
        m_folder.Write("x.bin", vecBytes);
        CKtvVariant block;
        block.AddToMap("defFilename", TKtvString<char>(strName));
        CKtvVariant config;
        config.AddToMap("pokerTableChatService", block);
        // A separate service for each name leaves m_chat untouched for the steps after the loop.
        CKtvPokerTableChatService chat;
        EXPECT_EQ(chat.InitializeService(config), bOk) << strName;
        chat.DestroyService();
    }
    // "rdf" becomes ".rdf"; an empty extension leaves ".bin".
    m_folder.Write("tableChat.rdf", vecBytes);
    CKtvVariant block;
    block.AddToMap("defFilename", TKtvString<char>(m_folder.Path("tableChat")));
    block.AddToMap("binaryDefFileExtension", "rdf");
    CKtvVariant config;
    config.AddToMap("pokerTableChatService", block);
    EXPECT_TRUE(m_chat.InitializeService(config));
    // The successful start is undone first, so that the next call is a real initialisation and not
    // a repeat on a running service.
    m_chat.DestroyService();
    block.AddToMap("binaryDefFileExtension", "");
    config.AddToMap("pokerTableChatService", block);
    EXPECT_FALSE(m_chat.InitializeService(config)) << "no tableChat.bin was written";
    // A corrupt file reads as nothing.
    m_folder.Write("tableChat.bin", {2, 1, 9, 0, 0, 0, 4});
    EXPECT_FALSE(m_chat.InitializeService(config));
    // A configuration without the "pokerTableChatService" block names no file, so it fails too.
    EXPECT_FALSE(m_chat.InitializeService(CKtvVariant()));
    // The client configuration can switch the service off; a database without it fails too.
    m_spChatDatabase->m_mapConfig["disableTableChatService"] = CKtvVariant(true);
    // The definition passed here is the standard one, which is known to work, so the switch is the
    // only reason for the failure.
    EXPECT_FALSE(Initialize(StandardDefinition()));
    // Each obstacle is taken away before the next is set up. With the switch off again, the
    // following failure can come only from the database having no client configuration.
    m_spChatDatabase->m_mapConfig["disableTableChatService"] = CKtvVariant(false);
    m_spChatDatabase->m_bHasConfig = false;
    EXPECT_FALSE(Initialize(StandardDefinition()));
    // Restored so that the last check fails for the missing tables manager and not for the missing
    // configuration.
    m_spChatDatabase->m_bHasConfig = true;
    // Without the tables manager there is no service.
    OfferChatServices(nullptr);
    EXPECT_FALSE(Initialize(StandardDefinition()));
}

// The extra configuration keys, followed by the three values the service must then report.
struct SClampCase {
    const char* pszExtra;
    int32_t nVisibility;
    int32_t nMax;
    int32_t nInterval;
};

class TableChatClampTest : public TableChatCatalogueTest, public ::testing::WithParamInterface<SClampCase> {};

TEST_P(TableChatClampTest, TheTimingKeysAreClamped)
{
    ASSERT_TRUE(Initialize(StandardDefinition(), GetParam().pszExtra));
    EXPECT_EQ(m_chat.GetItemVisibilityTime(), GetParam().nVisibility);
    EXPECT_EQ(m_chat.GetMaxItemsToRequest(), GetParam().nMax);
    EXPECT_EQ(m_chat.GetIntervalForItemNextRequest(), GetParam().nInterval);
}

// The interval has a floor of 20: 15 becomes 20, while 21 and 90 stay, and a missing key gives 60.
// The other two fall back to 5 when they are zero, negative or of the wrong kind, so -2 and "long"
// both end as 5, while 3 and 7 are taken as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableChatClampTest,
    ::testing::Values(SClampCase{"{}", 5, 5, 60},
                      SClampCase{R"({"intervalForItemNextRequest": 15, "itemVisibilityTime": 0})", 5, 5, 20},
                      SClampCase{R"({"intervalForItemNextRequest": 21, "maxItemsToRequest": -2})", 5, 5, 21},
                      SClampCase{R"({"intervalForItemNextRequest": 90, "maxItemsToRequest": 3,
                                    "itemVisibilityTime": 7})", 7, 3, 90},
                      SClampCase{R"({"itemVisibilityTime": "long", "maxItemsToRequest": {}})", 5, 5, 60}));

TEST_F(TableChatCatalogueTest, SettingsKeysAndTheAnimationPathFollowTheConfiguration)
{
    // Asset 1 is an animation (type 3) and asset 2 an image (type 2). Both have "file" and
    // "repeat", to show that the type decides whether these keys are read.
    ASSERT_TRUE(Initialize(R"({
        "defPokerTableChatGroups": [{"id": 2, "fillType": 1}],
        "defPokerTableChatAssets": [
            {"id": 1, "type": 3, "resourceId": "a", "file": "wave.kpaf", "repeat": 2, "keepVisible": true},
            {"id": 2, "type": 2, "resourceId": "b", "file": "ignored", "repeat": 4}
        ]})",
                           R"({"serviceSettingsKeyTableChatAvailability": "chatOn",
                               "serviceSettingsKeyRecentGroupData": "", "defaultPackedAnimationsPath": "anims",
                               "assetsManagerGroupName": "tableChat"})"));
    EXPECT_EQ(m_chat.GetAvailabilitySettingsKey(), "chatOn");
    EXPECT_EQ(m_chat.GetRecentListSettingsKey(), "pokerChatServiceRecentGroupData");
    EXPECT_EQ(m_chat.GetAssetsManagerGroupName(), "tableChat");
    // The only group has fill type 1, so there is no recent group and the id is 0.
    EXPECT_EQ(m_chat.GetAssetsGroupTypeRecentId(), 0);
    Asset animation;
    ASSERT_TRUE(m_chat.GetAssetRecord(1, animation));
    // The configured folder and the asset's file name are joined with a slash: "anims" and
    // "wave.kpaf" give "anims/wave.kpaf".
    EXPECT_EQ(animation.strAnimationFile, "anims/wave.kpaf");
    EXPECT_EQ(animation.nRepeat, 2);
    EXPECT_TRUE(animation.bKeepVisible);
    Asset image;
    ASSERT_TRUE(m_chat.GetAssetRecord(2, image));
    // For an image both keys are ignored: the path stays empty and the repeat count is 0, although
    // the definition says 4.
    EXPECT_TRUE(image.strAnimationFile.empty());
    EXPECT_EQ(image.nRepeat, 0);
    m_chat.DestroyService();
    EXPECT_EQ(m_chat.GetItemVisibilityTime(), 5);
    // Destroying the service drops the groups and the assets manager's group name, but not the
    // settings keys, as the last check shows.
    EXPECT_TRUE(m_chat.GetAllAssetsGroupsList().empty());
    EXPECT_TRUE(m_chat.GetAssetsManagerGroupName().empty());
    EXPECT_EQ(m_chat.GetAvailabilitySettingsKey(), "chatOn") << "the keys stay";
}

TEST_F(TableChatCatalogueTest, InvalidAndRepeatedAssetsAreLeftOut)
{
    // Only ids 4 and 5 survive. Among the rest, type 1 is not a kind an asset may have, an
    // animation needs a file, an id must be present and usable, and the bare 7 is not a map.
    ASSERT_TRUE(Initialize(R"({
        "defPokerTableChatGroups": [{"id": 2, "fillType": 1}],
        "defPokerTableChatAssets": [
            {"id": 1, "type": 1, "resourceId": "kind1"},
            {"id": 2, "type": 2, "resourceId": ""},
            {"id": 3, "type": 3, "resourceId": "noFile"},
            {"id": 4, "type": 2, "resourceId": "first"},
            {"id": 4, "type": 2, "resourceId": "second"},
            {"type": 2, "resourceId": "noId"},
            {"id": {"x": 1}, "type": 2, "resourceId": "mapId"},
            {"id": 5, "type": "2", "resourceId": "textType"},
            7
        ]})"));
    Asset record;
    for (int32_t nId : {1, 2, 3})
        EXPECT_FALSE(m_chat.GetAssetRecord(nId, record)) << nId;
    ASSERT_TRUE(m_chat.GetAssetRecord(4, record));
    EXPECT_EQ(record.strResourceId, "first");
    // A type written as text converts as the variant converts it.
    EXPECT_TRUE(m_chat.GetAssetRecord(5, record));
    // Assets 4 and 5. The count also covers the entries without a usable id, which cannot be
    // looked up by id: had one been kept, it would be more than 2.
    EXPECT_EQ(m_chat.GetAllAssetsCountInAssetsGroup(2), 2);
}

TEST_F(TableChatCatalogueTest, ListsMoveIntoTheFirstGroupOfTheirFillType)
{
    // Groups 5, 6 and 7 share fill type 1 and compete for the same two assets. Group 9 is filled
    // from the assignment under its key "9" instead.
    ASSERT_TRUE(Initialize(R"({
        "defPokerTableChatGroups": [
            {"id": 5, "fillType": 1, "priority": 2},
            {"id": 6, "fillType": 1, "priority": 1, "notEmpty": true},
            {"id": 7, "fillType": 1, "priority": 1},
            {"id": 8, "fillType": 3, "notEmpty": true},
            {"id": 9, "fillType": 0, "maxItems": {"a": 1}}
        ],
        "defPokerTableChatAssets": [{"id": 1, "type": 2, "resourceId": "a"}, {"id": 2, "type": 2, "resourceId": "b"}],
        "defPokerTableChatAssetsAssignmentInGroups": {"9": [2, 77, "x", 1]}
    })"));
    // Priorities 2, 1, 0: 6 (no assets left, "notEmpty") and 8 are left out.
    EXPECT_EQ(GroupIds(m_chat.GetAllAssetsGroupsList()), (std::vector<int32_t>{9, 7, 5}));
    // Group 5 takes the whole list, so nothing is left for 7, which stays in the catalogue with 0
    // assets because it lacks "notEmpty". Group 9 still gets both assets: an assignment does not
    // draw on the moved list.
    EXPECT_EQ(m_chat.GetAllAssetsCountInAssetsGroup(5), 2);
    EXPECT_EQ(m_chat.GetAllAssetsCountInAssetsGroup(7), 0);
    EXPECT_EQ(ListIds(9, 2), (std::vector<int32_t>{2, 1})) << "the assignment's order, unknown ids skipped";
    // Index 0 is group 9, which has no priority and so sorts first. Its "maxItems" is a map and
    // not a number, which reads as 0, meaning no limit.
    EXPECT_EQ(m_chat.GetAllAssetsGroupsList()[0].nMaxItems, 0);
}

TEST_F(TableChatCatalogueTest, LimitsCutTheWholeListOrEachCategory)
{
    ASSERT_TRUE(Initialize(StandardDefinition()));
    // Sized once and never resized, because the lists below hold pointers into this vector.
    std::vector<Asset> vecAssets(6);
    const int32_t arrCategories[] = {1, 1, 1, 2, 2, -1};
    CKtvPokerTableChatService::AssetList vecList;
    for (size_t i = 0; i < vecAssets.size(); ++i) {
        vecAssets[i].nId = static_cast<int32_t>(i + 1);
        vecAssets[i].nCategory = arrCategories[i];
        vecAssets[i].nType = i == 5 ? 3 : 2;
        vecList.push_back(&vecAssets[i]);
    }
    Group perCategory;
    // The count for category n is at index n - 1. Assets 1 and 2 use up the two places of category
    // 1 and asset 3 is dropped; asset 4 takes the single place of category 2 and asset 5 is
    // dropped.
    perCategory.vecMaxItemsPerCategory = {2, 1};
    // The method cuts the list it is given, so each check works on a copy and vecList stays whole
    // for the next one.
    CKtvPokerTableChatService::AssetList vecCut = vecList;
    m_chat.LimitAssetsListByMaxSize(perCategory, vecCut);
    // Two of category 1, one of category 2; the type-3 asset's index is beyond the two counts and stays.
    ASSERT_EQ(vecCut.size(), 4u);
    EXPECT_EQ(vecCut[0]->nId, 1);
    EXPECT_EQ(vecCut[1]->nId, 2);
    EXPECT_EQ(vecCut[2]->nId, 4);
    EXPECT_EQ(vecCut[3]->nId, 6);
    Group total;
    total.nMaxItems = 3;
    // A total limit takes precedence over the counts per category: the first three assets stay,
    // although all are of category 1 and its count is 0.
    total.vecMaxItemsPerCategory = {0};
    vecCut = vecList;
    m_chat.LimitAssetsListByMaxSize(total, vecCut);
    EXPECT_EQ(vecCut, CKtvPokerTableChatService::AssetList(vecList.begin(), vecList.begin() + 3));
    m_chat.LimitAssetsListByMaxSize(Group{}, vecList);
    EXPECT_EQ(vecList.size(), 6u);
}

TEST_F(TableChatCatalogueTest, KindsPickAssetsByPositiveCategoryOrByType)
{
    ASSERT_TRUE(Initialize(R"({
        "defPokerTableChatGroups": [{"id": 2, "fillType": 1}],
        "defPokerTableChatAssets": [
            {"id": 1, "type": 2, "resourceId": "a", "category": 3},
            {"id": 2, "type": 2, "resourceId": "b"},
            {"id": 3, "type": 3, "resourceId": "c", "file": "c.kpaf"},
            {"id": 4, "type": 2, "resourceId": "d", "category": 0}
        ]})"));
    // Asset 1 matches by its category 3, and asset 3, which has no category, by its type 3.
    EXPECT_EQ(ListIds(2, 3), (std::vector<int32_t>{1, 3}));
    // Asset 1 is also of type 2, but its positive category replaces the type. Asset 4 is missing
    // as well: a category of 0 is not the same as none and does not fall back to the type.
    EXPECT_EQ(ListIds(2, 2), (std::vector<int32_t>{2}));
    EXPECT_EQ(ListIds(2, 0), std::vector<int32_t>{}) << "category 0 never matches";
}

TEST_F(TableChatCatalogueTest, TableTypesAndTheirFiltersChooseTheGroups)
{
    // Group 2 has no filter and appears for every table. In group 5 the 9 and the text are skipped
    // and the 1 remains, so its list still restricts it, unlike that of group 6.
    ASSERT_TRUE(Initialize(R"({
        "defPokerTableChatGroups": [
            {"id": 2, "fillType": 1},
            {"id": 4, "fillType": 2, "tableFilter": {"types": [0, 2], "filters": [{}, {"tagsConsist": ["fun"]}]}},
            {"id": 5, "fillType": 2, "tableFilter": {"types": [9, "x", 1]}},
            {"id": 6, "fillType": 2, "tableFilter": {"types": [7]}}
        ],
        "defPokerTableChatAssets": [{"id": 1, "type": 2, "resourceId": "a"}]
    })"));
    using namespace ktvpokerlib;
    auto groupsFor = [&](ePokerTableTypes eKind, uint64_t uTableId) {
        std::vector<Group> vecGroups;
        // The query succeeds even for table type NONE and table id 0; the type only affects which
        // groups are returned.
        EXPECT_TRUE(m_chat.GetAssetsGroupsListByTable(eKind, uTableId, vecGroups));
        return GroupIds(vecGroups);
    };
    // No cash or queue table in the database: the filtered groups apply. Group 6 lists only an unusable type:
    // its list is empty, which applies everywhere.
    EXPECT_EQ(groupsFor(POKER_TABLE_TYPE_CASH, 12), (std::vector<int32_t>{2, 4, 6}));
    EXPECT_EQ(groupsFor(POKER_TABLE_TYPE_SNG, 12), (std::vector<int32_t>{2, 4, 6}));
    EXPECT_EQ(groupsFor(POKER_TABLE_TYPE_MTT, 0), (std::vector<int32_t>{2, 5, 6}));
    // This type is in neither the list of group 4 nor that of group 5, so just the unrestricted
    // groups remain.
    EXPECT_EQ(groupsFor(POKER_TABLE_TYPE_ZENTRIX, 3), (std::vector<int32_t>{2, 6}));
    EXPECT_EQ(groupsFor(POKER_TABLE_TYPE_NONE, 0), (std::vector<int32_t>{2, 6}));
}

struct STagsCase {
    const char* pszName;
    const char* pszFilter; // null: no filter
    std::vector<const char*> vecTags;
    bool bPasses;
};

class TableChatTagsFilterTest : public TableChatCatalogueTest, public ::testing::WithParamInterface<STagsCase> {};

TEST_P(TableChatTagsFilterTest, TagsMustBeListedAndNotExcluded)
{
    ktvpokerlib::IKtvPokerTableChatService::TagList vecTags;
    for (const char* pszTag : GetParam().vecTags)
        vecTags.push_back(std::make_shared<CKtvVariant>(pszTag));
    // A named variable, because its address is passed on. Without a filter the method gets a null
    // pointer and not the address of an empty variant.
    const CKtvVariant filter = GetParam().pszFilter ? Json(GetParam().pszFilter) : CKtvVariant();
    EXPECT_EQ(m_chat.IsPassedGroupFilterByTags(GetParam().pszFilter ? &filter : nullptr, vecTags),
              GetParam().bPasses);
}

// One common tag is enough for "tagsConsist": ["b", "a"] accepts a table with just "a". One is
// also enough for "tagsExcluded" to reject, even if another tag is not listed. A table without
// tags fails the first and passes the second. A key that is not a vector is ignored, so {"a": 1}
// excludes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableChatTagsFilterTest,
    ::testing::Values(STagsCase{"noFilter", nullptr, {"a"}, true},
                      STagsCase{"consistMatches", R"({"tagsConsist": ["b", "a"]})", {"a"}, true},
                      STagsCase{"consistMisses", R"({"tagsConsist": ["b"]})", {"a"}, false},
                      STagsCase{"consistWithoutTags", R"({"tagsConsist": ["b"]})", {}, false},
                      STagsCase{"excludedMatches", R"({"tagsExcluded": ["a"]})", {"c", "a"}, false},
                      STagsCase{"excludedWithoutTags", R"({"tagsExcluded": ["a"]})", {}, true},
                      STagsCase{"bothPass", R"({"tagsConsist": ["a"], "tagsExcluded": ["z"]})", {"a"}, true},
                      STagsCase{"wrongKinds", R"({"tagsConsist": "a", "tagsExcluded": {"a": 1}})", {"a"}, true},
                      STagsCase{"caseMatters", R"({"tagsConsist": ["A"]})", {"a"}, false}),
    [](const auto& info) { return std::string(info.param.pszName); });

} // namespace
