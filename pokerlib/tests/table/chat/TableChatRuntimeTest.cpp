// The chat service at run time without a server: start and stop, the feature switch, mute, the recent list, the
// routing of incoming emotes to their table, forgotten tables, refused requests and the service textures.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/tests/table/chat/support/CChatServiceFixture.h"
#include "pokerlib/tests/table/support/TablesManagerSuite.h"

using namespace ktvpokertest;
using ktvpokerlib::CKtvPokerTableChatService;
using Chat = ktvpokerlib::IKtvPokerTableChatService;

namespace {

// Drives one chat service object directly, through method calls and hand-made window messages, and
// checks its answers, its broadcasts and the settings it writes. The fixture wraps the suite's
// database in a test one and offers the services; a test then seeds settings, calls Start and
// acts. Seeding has to come before Start, because starting is when the service reads its settings.
// Broadcasts yields only what was sent since the previous look, whereas SavedRecentLists and a
// fake table's ServerMessages keep growing through a test, so their counts are totals.
class TableChatRuntimeTest : public TablesManagerSuite {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: the lines below wrap its database and pass on its
        // manager.
        TablesManagerSuite::SetUp();
        m_spChatDatabase = std::make_shared<CChatTestDatabase>(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spChatDatabase);
        OfferChatServices(m_spManager.get());
    }
    void TearDown() override
    {
        // The service is a plain member, so its destructor would run only after TearDown;
        // destroying it here ends its work before the suite takes down its own part.
        m_chat.DestroyService();
        TablesManagerSuite::TearDown();
    }
    // Initializes with the standard definition, plus optional extra configuration as JSON text,
    // and then starts. A failed ASSERT leaves only this helper, not the calling test, so the
    // test's later checks still run.
    void Start(const char* pszExtra = nullptr)
    {
        ASSERT_TRUE(m_chat.InitializeService(ChatConfiguration(m_folder, StandardDefinition(), pszExtra)));
        ASSERT_TRUE(m_chat.StartService());
        // Empties the witness, so that anything broadcast during the start is not counted by the
        // test.
        m_witness.Collect();
    }
    // Marks an asset as used the way a sent emote would, but without a connection: the id is
    // looked up in the catalogue and its record is handed to the recent list.
    void UseAsset(int32_t nId)
    {
        Chat::SAssetRecord record;
        ASSERT_TRUE(m_chat.GetAssetRecord(nId, record));
        m_chat.UpdateRecentGroupList(&record);
    }
    // Picks the recent lists out of all settings saved so far, in the order Saved() gives them.
    // Nothing is cleared, so a count that stays the same between two calls means no list was saved
    // in between.
    std::vector<CKtvVariant> SavedRecentLists()
    {
        std::vector<CKtvVariant> vecLists;
        for (const auto& [strKey, value] : m_spChatDatabase->m_settings.Saved()) {
            if (strKey == "pokerChatServiceRecentGroupData")
                vecLists.push_back(value);
        }
        return vecLists;
    }
    // Turns a saved list into plain numbers for comparison. A null entry becomes -1 and so shows
    // up as a mismatch, while a value that is not a vector gives an empty result.
    static std::vector<int64_t> Ids(const CKtvVariant& list)
    {
        std::vector<int64_t> vecIds;
        if (list.GetType() == CKtvVariant::Type::VECTOR) {
            for (const auto& spId : list.AsVector())
                vecIds.push_back(spId ? spId->AsInt64() : -1);
        }
        return vecIds;
    }
    // Builds a received message record with the defaults of a valid emote. Only the outer tag
    // follows pszTag; the inner "tags" list stays "emote", so a case with another tag shows that
    // the outer one decides.
    static std::shared_ptr<CKtvVariant> EmoteRecord(const char* pszInstance, const char* pszTag = "emote",
                                                    bool bHand = false)
    {
        auto spRecord = std::make_shared<CKtvVariant>();
        CKtvVariant data = Json(R"({"tags": ["emote"], "payLoad": {"seat": 2, "assetid": 7, "showtime": 5}})");
        data.GetFromMap("payLoad")->AddToMap("instance", pszInstance);
        data.AddToMap("fromjid", "t9101@game.localhost");
        spRecord->AddToMap("data", data);
        spRecord->AddToMap("tag", pszTag);
        spRecord->AddToMap("handMsg", bHand);
        spRecord->AddToMap("tableChatMsg", true);
        return spRecord;
    }
    // Opens a cash game table and returns its fake module, which callers check for null. The
    // instance is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
    std::shared_ptr<CFakeTableModule> OpenTable(const char* pszInstance)
    {
        const std::string strJson = std::string(R"({"cashGameId": 7, "instance": ")") + pszInstance + R"("})";
        EXPECT_EQ(OpenReady(Tables::TABLE_TYPE_CASH_GAME, strJson.c_str()), Tables::OPEN_TABLE_LOADING);
        return m_spModules->Find(pszInstance);
    }

    CScratchFolder m_folder;
    // Held by its concrete type so that tests can reach m_settings, both to seed values and to
    // read back what was saved.
    std::shared_ptr<CChatTestDatabase> m_spChatDatabase;
    // Declared last and therefore destroyed first, while the folder and the database still exist.
    CKtvPokerTableChatService m_chat;
};

TEST_F(TableChatRuntimeTest, StartNeedsACatalogueAndStopAnswersWhetherItWasStarted)
{
    // Nothing has been initialized yet, so there is no catalogue and the start is refused.
    EXPECT_FALSE(m_chat.StartService());
    EXPECT_FALSE(m_chat.StopService());
    EXPECT_FALSE(m_chat.IsFeatureAvailable());
    EXPECT_TRUE(m_chat.IsMutedOnTable("cg1")) << "stopped: every table counts as muted";
    Start();
    EXPECT_TRUE(m_chat.IsFeatureAvailable());
    EXPECT_FALSE(m_chat.IsMutedOnTable("cg1"));
    // An empty instance counts as muted even while the service runs.
    EXPECT_TRUE(m_chat.IsMutedOnTable(""));
    EXPECT_TRUE(m_chat.StopService());
    EXPECT_FALSE(m_chat.StopService());
}

TEST_F(TableChatRuntimeTest, MuteIsAnnouncedOnlyWhenItChanges)
{
    Start();
    m_chat.SetMuteStateOnTable("cg1", false);
    EXPECT_TRUE(Broadcasts(Chat::ZRM_KTVPOKERLIB_TABLE_CHAT_MUTE_CHANGED).empty()) << "no record, not muted";
    m_chat.SetMuteStateOnTable("cg1", true);
    m_chat.SetMuteStateOnTable("cg1", true);
    // Of these three calls only the first announces anything: the second repeats the state and the
    // third names no table.
    m_chat.SetMuteStateOnTable("", true);
    auto vecMutes = Broadcasts(Chat::ZRM_KTVPOKERLIB_TABLE_CHAT_MUTE_CHANGED);
    ASSERT_EQ(vecMutes.size(), 1u);
    EXPECT_EQ(vecMutes[0].GetFromMap("instance")->AsString(), "cg1");
    EXPECT_TRUE(vecMutes[0].GetFromMap("mute")->AsBool());
    EXPECT_TRUE(m_chat.IsMutedOnTable("cg1"));
    EXPECT_FALSE(m_chat.RequestForEmotion(9101, "cg1", "t9101@game.localhost", 1)) << "a muted table sends none";
    m_chat.SetMuteStateOnTable("cg1", false);
    // One again, not two: the earlier announcement was already taken by the previous call.
    vecMutes = Broadcasts(Chat::ZRM_KTVPOKERLIB_TABLE_CHAT_MUTE_CHANGED);
    ASSERT_EQ(vecMutes.size(), 1u);
    EXPECT_FALSE(vecMutes[0].GetFromMap("mute")->AsBool());
}

TEST_F(TableChatRuntimeTest, TheFeatureSwitchComesFromTheSettings)
{
    m_spChatDatabase->m_settings.Set("pokerChatServiceEnabled", CKtvVariant(false));
    Start();
    EXPECT_FALSE(m_chat.IsFeatureAvailable());
    EXPECT_TRUE(m_chat.IsMutedOnTable("cg1"));
    // With the feature off, a mute request is not announced.
    m_chat.SetMuteStateOnTable("cg1", true);
    EXPECT_TRUE(Broadcasts(Chat::ZRM_KTVPOKERLIB_TABLE_CHAT_MUTE_CHANGED).empty());
    CKtvVariant changes;
    changes.AddToMap("pokerChatServiceEnabled", true);
    EXPECT_EQ(m_chat.OnMessage(nullptr, CKtvPokerTableChatService::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                               changes),
              -1);
    EXPECT_TRUE(m_chat.IsFeatureAvailable());
    changes.AddToMap("pokerChatServiceEnabled", false);
    m_chat.OnMessage(nullptr, CKtvPokerTableChatService::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, changes);
    m_chat.OnMessage(nullptr, CKtvPokerTableChatService::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, changes);
    // A wrong kind counts as absent.
    changes.AddToMap("pokerChatServiceEnabled", "yes");
    m_chat.OnMessage(nullptr, CKtvPokerTableChatService::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, changes);
    // Four updates were sent: true, false, false and "yes". Only the first two changed the state,
    // so two broadcasts are expected, in that order.
    const auto vecStates = Broadcasts(Chat::ZRM_KTVPOKERLIB_TABLE_CHAT_STATE_CHANGED);
    ASSERT_EQ(vecStates.size(), 2u);
    EXPECT_TRUE(vecStates[0].AsBool());
    EXPECT_FALSE(vecStates[1].AsBool());
    EXPECT_FALSE(m_chat.IsFeatureAvailable());
    // Stopping makes the feature count as available until the next start reads the setting again.
    EXPECT_TRUE(m_chat.StopService());
    ASSERT_TRUE(m_chat.StartService());
    EXPECT_FALSE(m_chat.IsFeatureAvailable());
}

TEST_F(TableChatRuntimeTest, IncomingEmotesReachTheirTableUnlessMuted)
{
    Start();
    std::shared_ptr<CFakeTableModule> spTable = OpenTable("cg00c001");
    ASSERT_TRUE(spTable);
    const auto spEmote = EmoteRecord("cg00c001");
    // The record travels as a shared pointer inside the variant, which is the form the handler
    // accepts; the bare map further down is refused.
    EXPECT_EQ(m_chat.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, CKtvVariant(spEmote)), -1);
    auto vecPushed = spTable->ServerMessages();
    ASSERT_EQ(vecPushed.size(), 1u);
    CKtvVariant payLoad;
    ASSERT_TRUE(vecPushed[0].GetParameter("payLoad", payLoad));
    EXPECT_EQ(payLoad.GetFromMap("seat")->AsInt64(), 2);
    // Not an emote, a hand message, a record without a pointer, another table: nothing reaches this table.
    EXPECT_EQ(m_chat.OnMessageXmppMessageHandler(CKtvVariant(EmoteRecord("cg00c001", "chat"))), -1);
    EXPECT_EQ(m_chat.OnMessageXmppMessageHandler(CKtvVariant(EmoteRecord("cg00c001", "emote", true))), -1);
    EXPECT_EQ(m_chat.OnMessageXmppMessageHandler(*spEmote), -1);
    // The answer tells the cases apart: -1 where the message is not taken as an emote, 0 where it
    // is one but its table is not open or is muted.
    EXPECT_EQ(m_chat.OnMessageXmppMessageHandler(CKtvVariant(EmoteRecord("cg00c002"))), 0);
    m_chat.SetMuteStateOnTable("cg00c001", true);
    EXPECT_EQ(m_chat.OnMessageXmppMessageHandler(CKtvVariant(spEmote)), 0) << "dropped";
    // Unmuted first, so that the refusal below comes from the feature switch and not from the
    // mute.
    m_chat.SetMuteStateOnTable("cg00c001", false);
    CKtvVariant off;
    off.AddToMap("pokerChatServiceEnabled", false);
    m_chat.OnMessage(nullptr, CKtvPokerTableChatService::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, off);
    EXPECT_EQ(m_chat.OnMessageXmppMessageHandler(CKtvVariant(spEmote)), -1);
    // Still the one message from the first delivery, since the fake table keeps all it received.
    EXPECT_EQ(spTable->ServerMessages().size(), 1u);
}

TEST_F(TableChatRuntimeTest, ATableIsForgottenWhenLeftOrDestroyed)
{
    Start();
    // Both notices must have the same effect, so each round mutes the two tables afresh and runs
    // the same checks.
    for (int nId : {CKtvPokerTableChatService::ZRM_KTVPOKERLIB_TABLE_LEFT,
                    CKtvPokerTableChatService::ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED}) {
        m_chat.SetMuteStateOnTable("cg1", true);
        m_chat.SetMuteStateOnTable("cg2", true);
        CKtvVariant left;
        left.AddToMap("instance", "cg1");
        EXPECT_EQ(m_chat.OnMessage(nullptr, nId, left), -1);
        EXPECT_FALSE(m_chat.IsMutedOnTable("cg1")) << nId;
        // The second table stays muted, which shows that only the named table is forgotten.
        EXPECT_TRUE(m_chat.IsMutedOnTable("cg2")) << nId;
        // The instance may also come as a bare string instead of a map with an "instance" entry.
        m_chat.OnMessage(nullptr, nId, CKtvVariant("cg2"));
        EXPECT_FALSE(m_chat.IsMutedOnTable("cg2")) << nId;
    }
}

TEST_F(TableChatRuntimeTest, TheRecentListMovesToTheFrontIsLimitedAndSaved)
{
    m_spChatDatabase->m_settings.Set("pokerChatServiceRecentGroupData", Json("[5, 99, 3]"));
    Start();
    EXPECT_EQ(m_chat.GetAllAssetsCountInAssetsGroup(1), 2) << "an id the catalogue does not know is skipped";
    UseAsset(5);
    EXPECT_TRUE(Broadcasts(Chat::ZRM_KTVPOKERLIB_TABLE_CHAT_RECENT_GROUP_UPDATED).empty()) << "already first";
    EXPECT_TRUE(SavedRecentLists().empty());
    // The list is [5, 3] here. Using 1 gives [1, 5, 3], using 3 gives [3, 1, 5], and using 7
    // pushes out the oldest, 5, leaving [7, 3, 1]. Each change is broadcast and saved once.
    UseAsset(1);
    UseAsset(3); // third: moves to the front, its old place goes
    UseAsset(7); // the group keeps three
    EXPECT_EQ(Broadcasts(Chat::ZRM_KTVPOKERLIB_TABLE_CHAT_RECENT_GROUP_UPDATED).size(), 3u);
    const auto vecSaved = SavedRecentLists();
    ASSERT_EQ(vecSaved.size(), 3u);
    EXPECT_EQ(Ids(vecSaved[0]), (std::vector<int64_t>{1, 5, 3}));
    EXPECT_EQ(Ids(vecSaved[1]), (std::vector<int64_t>{3, 1, 5}));
    EXPECT_EQ(Ids(vecSaved[2]), (std::vector<int64_t>{7, 3, 1}));
    // A list from the settings server does not replace a list in use.
    CKtvVariant changes;
    changes.AddToMap("pokerChatServiceRecentGroupData", Json("[2]"));
    m_chat.OnMessage(nullptr, CKtvPokerTableChatService::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, changes);
    // Taking over the server's list would have left one entry; three shows that the list in use
    // was kept.
    EXPECT_EQ(m_chat.GetAllAssetsCountInAssetsGroup(1), 3);
    // Stopping empties the list in memory; the next list from the server fills it, as a start would.
    EXPECT_TRUE(m_chat.StopService());
    EXPECT_EQ(m_chat.GetAllAssetsCountInAssetsGroup(1), 0);
    // The seeded setting held only two known ids, so a count of three after this start can only
    // come from the list saved last.
    ASSERT_TRUE(m_chat.StartService());
    EXPECT_EQ(m_chat.GetAllAssetsCountInAssetsGroup(1), 3) << "read again from the saved setting";
    m_chat.UpdateRecentGroupList(nullptr);
    // A null record saves nothing, and neither did the stop and the restart.
    EXPECT_EQ(SavedRecentLists().size(), 3u);
}

TEST_F(TableChatRuntimeTest, RequestsOutsideTheRulesAreRefusedAndCountNothing)
{
    EXPECT_FALSE(m_chat.RequestForEmotion(9101, "cg1", "t9101@game.localhost", 1)) << "not started";
    Start();
    struct SCase {
        uint64_t uTableId;
        const char* pszInstance;
        const char* pszJid;
        int32_t nAssetId;
    };
    // Each of the first five rows spoils one argument and keeps the others valid: table id,
    // instance, JID, a negative asset and asset 42. The last row is valid throughout and fails
    // only at sending.
    for (const SCase& request : {SCase{0, "cg1", "t@game.localhost", 1}, SCase{9101, "", "t@game.localhost", 1},
                                 SCase{9101, "cg1", "", 1}, SCase{9101, "cg1", "t@game.localhost", -1},
                                 SCase{9101, "cg1", "t@game.localhost", 42},
                                 // No connection: the send fails and nothing is counted.
                                 SCase{9101, "cg1", "t@game.localhost", 1}}) {
        EXPECT_FALSE(m_chat.RequestForEmotion(request.uTableId, request.pszInstance, request.pszJid,
                                              request.nAssetId))
            << request.nAssetId;
    }
    // The pair holds the counted requests and the maximum, so 0 of 5 means no refusal used up any
    // allowance. The two zero times below mean that there is nothing to wait for and no refill
    // call pending.
    EXPECT_EQ(m_chat.GetAvailableEmotionsForRequest("cg1"), (std::pair<int32_t, int32_t>{0, 5}));
    EXPECT_EQ(m_chat.GetNextEmotionRequestAvailabilityTime("cg1"), 0u);
    EXPECT_EQ(m_chat.GetPendingUpdateCallTime(), 0u);
    EXPECT_TRUE(Broadcasts(Chat::ZRM_KTVPOKERLIB_TABLE_CHAT_AVAILABLE_EMOTIONS_CHANGED).empty());
}

// The textures load through one loader owned by the root window's stage; notices of another stage or of another
// transaction leave it in place.
TEST_F(TableChatRuntimeTest, TheServiceTexturesLoadThroughOneLoader)
{
    libzarn::IWindow* pRoot = CHeadlessFramework::RootWindow();
    ASSERT_NE(pRoot, nullptr);
    Start(R"({"assetsManagerGroupName": "tableChatTest",
              "textures": [{"id": "tableChatTestMissing", "file": "app:/no/such.png"}]})");
    EXPECT_TRUE(m_chat.HasAssetsLoader());
    using Loader = ktvpokerlib::CCachedAssetsLoadingHelper;
    // A stage made only to act as a foreign sender; it is removed again right after the message.
    libzarn::IStage* pOther = pRoot->CreateWindowStage();
    EXPECT_EQ(m_chat.OnMessage(pOther, Loader::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE, CKtvVariant()), -1);
    pRoot->RemoveStage(pOther);
    // These notices carry no stage, so the payload has to rule them out: -1 is not the loader's
    // transaction, and "x" is not a number at all.
    EXPECT_EQ(m_chat.OnMessage(nullptr, CKtvPokerTableChatService::ZRM_ASSETS_LOAD_COMPLETED, CKtvVariant(-1LL)), -1);
    EXPECT_EQ(m_chat.OnMessage(nullptr, CKtvPokerTableChatService::ZRM_ASSETS_LOAD_CANCELED, CKtvVariant("x")), -1);
    EXPECT_TRUE(m_chat.HasAssetsLoader());
    // A second start while the loader lives starts no other.
    EXPECT_TRUE(m_chat.StopService());
    EXPECT_TRUE(m_chat.StartService());
    EXPECT_TRUE(m_chat.HasAssetsLoader());
}

TEST_F(TableChatRuntimeTest, TexturesWithoutAUsableFirstEntryStartNoLoader)
{
    // In turn: no "textures" key, an empty list, a map where a list is expected, and a first entry
    // without an "id".
    for (const char* pszExtra : {R"({})", R"({"textures": []})", R"({"textures": {"id": "x"}})",
                                 R"({"textures": [{"file": "app:/no/such.png"}]})"}) {
        Start(pszExtra);
        EXPECT_FALSE(m_chat.HasAssetsLoader()) << pszExtra;
        // Each round initializes the same object again, so it is destroyed first; after the last
        // round TearDown destroys it a second time.
        m_chat.DestroyService();
    }
}

} // namespace
