// The HUD service without a server: its life cycle, the display-mode settings and their messages, the filling of a
// player's figures, the HUD server's messages for open and unknown tables, the sender check, notes, tables left,
// tournament counts, tag colours, and table threads reading while the message thread stores.

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cstring>
#include <thread>
#include <vector>

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/hud/CKtvPokerTableHUDService.h"
#include "pokerlib/tests/table/hud/support/CHudServiceFixture.h"
#include "pokerlib/tests/table/support/TablesManagerSuite.h"

using namespace ktvpokertest;
using ktvpokerlib::CKtvPokerTableHUDService;
using Hud = ktvpokerlib::IKtvPokerTableHUDService;

namespace {

const char* const FROM_HUD = "hud@game.localhost/srv1";

// Calls the service directly on the test's own thread instead of registering it with a window:
// Feed hands a message to OnMessage, and both the return value and the broadcasts seen by the
// suite are then checked. The service is not initialised in SetUp, so a test can change
// configuration, token or settings first and call Start when it needs a running service.
class TableHUDServiceTest : public TablesManagerSuite {
protected:
    void SetUp() override
    {
        // The base goes first: the manager and the database used below come from it.
        TablesManagerSuite::SetUp();
        // Wraps the suite's database and takes its place in the factory, so a test can change
        // settings, configuration and token through m_spHudDatabase while the service reads them
        // through the application.
        m_spHudDatabase = std::make_shared<CHudTestDatabase>(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spHudDatabase);
        ktvpokerlib::IKtvPokerTablesManager* pTables = m_spManager.get();
        // The service finds open tables through this query. It answers for the tables manager only
        // and false for other ids. The captured pointer is borrowed and does not keep the manager
        // alive.
        CKtvPokerLibApplicationFactory::SetServiceQuery([pTables](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) != 0)
                return false;
            *ppService = pTables;
            return true;
        });
    }
    void TearDown() override
    {
        // Destroyed before the base tears down, because the service reaches the manager and the
        // database that the base owns. This also runs after tests that never initialised the
        // service.
        m_hud.DestroyService();
        TablesManagerSuite::TearDown();
    }
    void Start()
    {
        // A failed ASSERT leaves this helper only; the test body goes on with the failure
        // recorded.
        ASSERT_TRUE(m_hud.InitializeService(HudConfiguration()));
        ASSERT_TRUE(m_hud.StartService());
    }
    // Opens a ready cash table of the table id.
    void OpenTable(const char* pszInstance, uint64_t uTableId)
    {
        const std::string strJson = R"({"cashGameId": 7, "instance": ")" + std::string(pszInstance) +
                                    R"(", "tableId": )" + std::to_string(uTableId) + "}";
        ASSERT_EQ(OpenReady(Tables::TABLE_TYPE_CASH_GAME, strJson.c_str()), Tables::OPEN_TABLE_LOADING);
    }
    // Answers what OnMessage returns: 0 when the service took the message, -1 when it passes it
    // on, either because it is not for the service or because its content cannot be used. A
    // "leave" gives -1 even though it is acted upon.
    int Feed(const char* pszFrom, const std::string& strData)
    {
        return m_hud.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED,
                               HudRecord(pszFrom, strData));
    }
    // A "hudStatsUpdate" message of the table with the entries (JSON).
    static std::string Stats(uint64_t uTableId, const std::string& strEntries)
    {
        // The entries are pasted in unchecked, so a test can also pass something that is no list,
        // such as a single object, to see it refused.
        return R"({"tags": ["hudStatsUpdate"], "payLoad": {"tid": )" + std::to_string(uTableId) +
               R"(, "hudUpdates": )" + strEntries + "}}";
    }
    static std::vector<TKtvString<char>> Aliases(const CKtvVariant& payload)
    {
        std::vector<TKtvString<char>> vecAliases;
        const CKtvVariant* pAliases = ktvpokerlib::dbread::Find(payload, "aliases");
        // A missing list gives an empty vector, since the pointer is tested before it is used. The
        // order of the list is kept, so comparisons check the order too.
        for (size_t i = 0; pAliases && i < pAliases->AsVector().size(); ++i)
            vecAliases.push_back(pAliases->AsVector()[i]->AsString());
        return vecAliases;
    }
    // Changes the stored value without any message. The getters see it at once, so they can be
    // tested without announcing a change.
    void SetSetting(const char* pszKey, const CKtvVariant& value) { m_spHudDatabase->m_settings.Set(pszKey, value); }

    std::shared_ptr<CHudTestDatabase> m_spHudDatabase;
    CKtvPokerTableHUDService m_hud;
};

// Walks one service through its states: refused before initialisation, initialised once, started
// once, stopped once. The refused attempts in between must leave it usable, as the later calls on
// the same object succeed.
TEST_F(TableHUDServiceTest, InitialisationNeedsItsBlockAndTheFeatureOn)
{
    EXPECT_FALSE(m_hud.StartService()) << "not initialised";
    // A configuration with another service's block only: without its own block the service
    // refuses.
    EXPECT_FALSE(m_hud.InitializeService(Json(R"({"pokerTableChatService": {}})")));
    // The switch wins over a valid configuration: the same HudConfiguration() is accepted once the
    // switch is false.
    m_spHudDatabase->m_mapConfig["disableTableHUDFeature"] = CKtvVariant(true);
    EXPECT_FALSE(m_hud.InitializeService(HudConfiguration()));
    m_spHudDatabase->m_mapConfig["disableTableHUDFeature"] = CKtvVariant(false);
    ASSERT_TRUE(m_hud.InitializeService(HudConfiguration()));
    EXPECT_FALSE(m_hud.InitializeService(HudConfiguration())) << "once";
    EXPECT_FALSE(m_hud.StopService()) << "not started";
    ASSERT_TRUE(m_hud.StartService());
    EXPECT_EQ(m_hud.GetHUDAddress(), "hud@game.localhost") << "the bare address";
    EXPECT_FALSE(m_hud.StartService()) << "already started";
    EXPECT_TRUE(m_hud.StopService());
    // The address is held only between start and stop.
    EXPECT_EQ(m_hud.GetHUDAddress(), "");
    EXPECT_FALSE(m_hud.StopService());
}

// A token without the address answers the key itself: that is no address to start with.
TEST_F(TableHUDServiceTest, StartingNeedsTheAddressInTheToken)
{
    // The lookup of the missing "hudjid" gives back the text "hudjid", which is not empty, so a
    // test for emptiness alone would let the service start with a useless address.
    m_spHudDatabase->m_token.SetTokenJson(R"({"statusjid": "status@game.localhost"})");
    ASSERT_TRUE(m_hud.InitializeService(HudConfiguration()));
    EXPECT_FALSE(m_hud.StartService());
    // The same object starts now: the failed start left it initialised, and the token is read
    // again at each start.
    m_spHudDatabase->m_token.SetTokenJson(R"({"hudjid": "hud@game.localhost"})");
    EXPECT_TRUE(m_hud.StartService());
}

// The service is not initialised here: the display settings can be read without it.
TEST_F(TableHUDServiceTest, TheModeIsReadFromTheUserSettings)
{
    struct SCase {
        const char* pszStored; // JSON, or null for no setting
        Hud::eHUDUIMode eExpected;
    };
    // Only 0, 1 and 2 are modes. Numbers outside that range, such as 7 and -1, and the string "2"
    // fall back to mode 1, while the number 2.0 is accepted as 2.
    for (const SCase& c : {SCase{nullptr, Hud::HUD_UI_MODE_1}, SCase{"0", Hud::HUD_UI_MODE_OFF},
                           SCase{"1", Hud::HUD_UI_MODE_1}, SCase{"2", Hud::HUD_UI_MODE_2},
                           SCase{"7", Hud::HUD_UI_MODE_1}, SCase{"-1", Hud::HUD_UI_MODE_1},
                           SCase{R"("2")", Hud::HUD_UI_MODE_1}, SCase{"2.0", Hud::HUD_UI_MODE_2}}) {
        // The case without a setting has to stay first: nothing removes the key between cases, so
        // a later null would read the value of the case before it.
        if (c.pszStored)
            SetSetting("hudFeatureUIMode", Json(c.pszStored));
        EXPECT_EQ(m_hud.GetHUDUIMode(), c.eExpected) << (c.pszStored ? c.pszStored : "none");
    }
    EXPECT_TRUE(m_hud.IsShowHUDIconOnTable()) << "true when missing";
    SetSetting("showHUDIconOnTable", CKtvVariant(false));
    EXPECT_FALSE(m_hud.IsShowHUDIconOnTable());
}

// Switching off also writes the mode being left as the last known one, in the same change set, so
// that the HUD can later be switched back on to it. A change between modes, or switching on,
// writes the mode alone, and a mode equal to the current one writes nothing.
TEST_F(TableHUDServiceTest, SettingTheModeWritesOneChangeSet)
{
    struct SCase {
        int32_t nCurrent;
        int32_t nWanted;
        const char* pszWritten; // JSON of the change set, or null for none
    };
    // The wanted mode is corrected before it is compared with the current one. From 0, a wanted 9
    // becomes 1, which differs and is written; from 1, a wanted 5 also becomes 1, which is no
    // change, so nothing is written.
    for (const SCase& c : {SCase{2, 0, R"({"hudFeatureLastKnownUIMode": 2, "hudFeatureUIMode": 0})"},
                           SCase{1, 0, R"({"hudFeatureLastKnownUIMode": 1, "hudFeatureUIMode": 0})"},
                           SCase{1, 2, R"({"hudFeatureUIMode": 2})"}, SCase{0, 1, R"({"hudFeatureUIMode": 1})"},
                           SCase{0, 9, R"({"hudFeatureUIMode": 1})"}, SCase{2, 2, nullptr},
                           SCase{1, 5, nullptr}, SCase{0, 0, nullptr}}) {
        CFakeUserSettingsTable& settings = m_spHudDatabase->m_settings;
        settings.Set("hudFeatureUIMode", CKtvVariant(c.nCurrent));
        // The recorded updates pile up over the cases, so each case counts from here, after its
        // own starting value has been set.
        const size_t nBefore = settings.Updates().size();
        m_hud.SetHUDUIMode(c.nWanted);
        const std::vector<CKtvVariant> vecUpdates = settings.Updates();
        const std::string strCase = std::to_string(c.nCurrent) + " -> " + std::to_string(c.nWanted);
        if (!c.pszWritten) {
            EXPECT_EQ(vecUpdates.size(), nBefore) << strCase;
            continue;
        }
        ASSERT_EQ(vecUpdates.size(), nBefore + 1) << strCase;
        const CKtvVariant expected = Json(c.pszWritten);
        // Equal sizes together with a match for each expected key make the comparison exact: an
        // additional key would fail here.
        ASSERT_EQ(vecUpdates.back().AsMap().size(), expected.AsMap().size()) << strCase;
        // -99 stands for a missing key and equals none of the expected values, so an absent key
        // cannot pass as a 0.
        for (const auto& [strKey, spValue] : expected.AsMap())
            EXPECT_EQ(ktvpokerlib::dbread::Int64(ktvpokerlib::dbread::Find(vecUpdates.back(), strKey.c_str()), -99),
                      spValue->AsInt64())
                << strCase << " " << strKey.c_str();
    }
}

// 109110 with a number sets that mode; without one it switches the HUD back on to the mode it was switched off from.
TEST_F(TableHUDServiceTest, TheSetModeRequestSwitchesBackOn)
{
    struct SCase {
        int32_t nCurrent;
        const char* pszLastKnown; // JSON or null
        const char* pszPayload;   // JSON or null for nothing
        Hud::eHUDUIMode eAfter;
    };
    // Without a number in the payload, a HUD that is on keeps its mode (2 stays 2 although 1 was
    // last known), and one that is off takes the last known mode. A last known mode that is
    // missing or 0 cannot switch it on, so mode 1 is used. The string "1" in the last case is no
    // number: the result is the last known 2, not 1.
    for (const SCase& c : {SCase{0, "2", nullptr, Hud::HUD_UI_MODE_2}, SCase{0, nullptr, nullptr, Hud::HUD_UI_MODE_1},
                           SCase{0, "0", nullptr, Hud::HUD_UI_MODE_1}, SCase{2, "1", nullptr, Hud::HUD_UI_MODE_2},
                           SCase{1, nullptr, "2", Hud::HUD_UI_MODE_2}, SCase{2, nullptr, "0", Hud::HUD_UI_MODE_OFF},
                           SCase{0, "2", R"("1")", Hud::HUD_UI_MODE_2}}) {
        CHudTestDatabase& db = *m_spHudDatabase;
        db.m_settings.Set("hudFeatureUIMode", CKtvVariant(c.nCurrent));
        // The settings live on from case to case, so a case without a last known mode overwrites
        // the key with a string, which is no usable mode.
        db.m_settings.Set("hudFeatureLastKnownUIMode", c.pszLastKnown ? Json(c.pszLastKnown) : CKtvVariant("x"));
        // The request is passed on with -1 even when it changed the mode.
        EXPECT_EQ(m_hud.OnMessage(nullptr, Hud::ZRM_KTVPOKERLIB_HUD_SET_MODE_REQUEST,
                                  c.pszPayload ? Json(c.pszPayload) : CKtvVariant()),
                  -1);
        EXPECT_EQ(m_hud.GetHUDUIMode(), c.eAfter) << c.nCurrent << " " << (c.pszLastKnown ? c.pszLastKnown : "-")
                                                  << " " << (c.pszPayload ? c.pszPayload : "-");
    }
}

TEST_F(TableHUDServiceTest, ChangedSettingsAreAnnounced)
{
    // Collecting also empties the recorder, so the counts below cover only what this test causes.
    m_witness.Collect();
    // The announced values come from the payload: the settings table is not touched here. The
    // unrelated key "other" causes no message, and the service need not be started.
    EXPECT_EQ(m_hud.OnMessage(nullptr, CKtvPokerTableHUDService::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                              Json(R"({"hudFeatureUIMode": 2, "showHUDIconOnTable": false, "other": 1})")),
              -1);
    std::vector<CMessageRecorder::SMessage> vecMessages = m_witness.Collect();
    ASSERT_EQ(vecMessages.size(), 2u);
    EXPECT_EQ(vecMessages[0].id, Hud::ZRM_KTVPOKERLIB_HUD_MODE_CHANGED);
    EXPECT_EQ(vecMessages[0].payload.AsInt64(), 2);
    EXPECT_EQ(vecMessages[1].id, Hud::ZRM_KTVPOKERLIB_HUD_AVAILABILITY_CHANGED);
    EXPECT_FALSE(vecMessages[1].payload.AsBool());
    // Values of another kind count as absent.
    m_hud.OnMessage(nullptr, CKtvPokerTableHUDService::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                    Json(R"({"hudFeatureUIMode": "2", "showHUDIconOnTable": {"a": 1}})"));
    EXPECT_TRUE(m_witness.Collect().empty());
}

// Only the hand count and the profile tag keep their old value when the entry leaves them out. The
// other figures of a level being filled are set to -1, which means no value, so an old figure
// never stands beside new ones.
TEST_F(TableHUDServiceTest, FillingKeepsWhatTheEntryLeavesOut)
{
    Hud::SPlayerStats stats;
    stats.uHands = 40;
    stats.nProfileTag = 3;
    stats.fAts = 12.0f;
    // With the level-2 flag false, "ats" is not read although the entry has it: fAts stays 12, not
    // 99. In level 1, null, a string and a missing key all end as -1.
    m_hud.FillPlayerStatsData(Json(R"({"vpip": 23.5, "pfr": 18, "xbet": null, "al": "7", "ats": 99})"), false, stats);
    EXPECT_EQ(stats.uHands, 40u) << "left as it was";
    EXPECT_EQ(stats.nProfileTag, 3);
    EXPECT_FLOAT_EQ(stats.fVpip, 23.5f);
    EXPECT_FLOAT_EQ(stats.fPfr, 18.0f);
    EXPECT_FLOAT_EQ(stats.fXbet, -1.0f) << "no value";
    EXPECT_FLOAT_EQ(stats.fAl, -1.0f) << "no number";
    EXPECT_FLOAT_EQ(stats.f3bet, -1.0f) << "missing";
    EXPECT_FLOAT_EQ(stats.fAts, 12.0f) << "level 2 left alone";
    // With the flag true both levels are filled: fVpip falls from 23.5 to -1 because this entry
    // lacks it. C++ leaves the conversion of a double outside the float range undefined, so 1e300
    // has to be limited to FLT_MAX before it is stored.
    m_hud.FillPlayerStatsData(Json(R"({"hands": 120, "profileTag": 1, "ats": 1e300, "wsd": -1e300, "cb": 4})"), true,
                              stats);
    EXPECT_EQ(stats.uHands, 120u);
    EXPECT_EQ(stats.nProfileTag, 1);
    EXPECT_FLOAT_EQ(stats.fVpip, -1.0f);
    EXPECT_EQ(stats.fAts, FLT_MAX) << "kept inside the float range";
    EXPECT_EQ(stats.fWsd, -FLT_MAX);
    EXPECT_FLOAT_EQ(stats.fCb, 4.0f);
    EXPECT_FLOAT_EQ(stats.fF3b, -1.0f);
}

// Statistics are kept for open tables only, and for entries with an alias.
TEST_F(TableHUDServiceTest, StatisticsOfOpenTablesAreStoredAndAnnounced)
{
    Start();
    OpenTable("cg00d001", 9101);
    m_witness.Collect();
    // Three of the four entries are unusable: an empty alias, no alias, and a plain number. They
    // are skipped one by one without spoiling the message, which is still taken and stores "ann".
    EXPECT_EQ(Feed(FROM_HUD, R"({"tags": ["hudStatsUpdate"], "payLoad": {"tid": 9101, "hudUpdates": [
                  {"alias": "ann", "hands": 120, "vpip": 23.5, "pfr": 18.0}, {"alias": ""}, {"hands": 3}, 7]}})"),
              0);
    std::vector<CKtvVariant> vecUpdates = Broadcasts(Hud::ZRM_KTVPOKERLIB_HUD_STATS_UPDATED);
    ASSERT_EQ(vecUpdates.size(), 1u);
    EXPECT_EQ(vecUpdates[0].GetFromMap("tid")->AsUInt64(), 9101u);
    EXPECT_EQ(Aliases(vecUpdates[0]), (std::vector<TKtvString<char>>{"ann"}));
    EXPECT_TRUE(m_hud.IsSubscribedToTable(9101));
    // True means the statistics are already held, which needs no server; stored statistics are
    // what makes a table count as subscribed.
    EXPECT_TRUE(m_hud.SubscribeToTable(9101, {"ann"}, "")) << "held: no request";
    Hud::SPlayerStats stats;
    ASSERT_TRUE(m_hud.GetPlayerStats(9101, "ann", false, stats));
    EXPECT_EQ(stats.uHands, 120u);
    EXPECT_FLOAT_EQ(stats.fVpip, 23.5f);
    // A "hudStatsUpdate" carries level 1 only, so the level-2 figures of a new record stay at -1.
    for (float f : {stats.fAts, stats.fF3b, stats.fCb, stats.fFcb, stats.fTcb, stats.fFtcb, stats.fRcb, stats.fWsd})
        EXPECT_FLOAT_EQ(f, -1.0f);
    EXPECT_FALSE(m_hud.GetPlayerStats(9101, "", false, stats));
    EXPECT_FALSE(m_hud.GetPlayerStats(0, "ann", false, stats));
    EXPECT_FALSE(m_hud.GetPlayerStats(9101, "bob", false, stats));
    // An unknown table, a missing id or list: nothing stored, nothing announced.
    EXPECT_EQ(Feed(FROM_HUD, Stats(9999, R"([{"alias": "bob"}])")), -1);
    EXPECT_EQ(Feed(FROM_HUD, R"({"tags": ["hudStatsUpdate"], "payLoad": {"hudUpdates": [{"alias": "bob"}]}})"), -1);
    // Here "hudUpdates" is an object instead of a list, which is refused as a whole.
    EXPECT_EQ(Feed(FROM_HUD, Stats(9101, R"({"alias": "bob"})")), -1);
    EXPECT_FALSE(m_hud.IsSubscribedToTable(9999));
    EXPECT_FALSE(m_hud.IsSubscribedToTable(0));
    EXPECT_TRUE(Broadcasts(Hud::ZRM_KTVPOKERLIB_HUD_STATS_UPDATED).empty());
    // The level-2 answer fills both levels of its one alias.
    EXPECT_EQ(Feed(FROM_HUD, R"({"tags": ["getLevel2Stats"], "payLoad": {"tid": 9101, "alias": "ann", "hands": 121,
                  "vpip": 24, "ats": 30, "wsd": 51.5}})"),
              0);
    ASSERT_TRUE(m_hud.GetPlayerStats(9101, "ann", false, stats));
    EXPECT_EQ(stats.uHands, 121u);
    // The answer has no "pfr", so the earlier 18 gives way to -1: the record is replaced, not
    // merged.
    EXPECT_FLOAT_EQ(stats.fPfr, -1.0f);
    EXPECT_FLOAT_EQ(stats.fAts, 30.0f);
    EXPECT_FLOAT_EQ(stats.fWsd, 51.5f);
    vecUpdates = Broadcasts(Hud::ZRM_KTVPOKERLIB_HUD_STATS_UPDATED);
    ASSERT_EQ(vecUpdates.size(), 1u);
    EXPECT_EQ(Aliases(vecUpdates[0]), (std::vector<TKtvString<char>>{"ann"}));
    // A late level-2 answer for a table that is not open does not make it look subscribed.
    EXPECT_EQ(Feed(FROM_HUD, R"({"tags": ["getLevel2Stats"], "payLoad": {"tid": 9102, "alias": "bob"}})"), -1);
    EXPECT_FALSE(m_hud.IsSubscribedToTable(9102));
}

// Only the HUD's own bare address is its sender: a longer address that begins with it is someone else.
TEST_F(TableHUDServiceTest, OnlyTheHudAddressIsHeard)
{
    Start();
    OpenTable("cg00d001", 9101);
    const std::string strUpdate = Stats(9101, R"([{"alias": "eve"}])");
    for (const char* pszFrom : {"hud@game.localhost.evil/1", "hud@game.localhostx/hud", "hud@game.localhost.evil",
                                "t9101@game.localhost/1", "HUD@game.localhost/1", ""})
        EXPECT_EQ(Feed(pszFrom, strUpdate), -1) << pszFrom;
    EXPECT_FALSE(m_hud.IsSubscribedToTable(9101));
    // The address is accepted without a resource and with a different one: only the part before
    // the slash counts.
    EXPECT_EQ(Feed("hud@game.localhost", strUpdate), 0);
    EXPECT_EQ(Feed("hud@game.localhost/other", strUpdate), 0);
    EXPECT_TRUE(m_hud.IsSubscribedToTable(9101));
    // No payload, an unknown tag: passed on.
    EXPECT_EQ(Feed(FROM_HUD, R"({"tags": ["getNotes"]})"), -1);
    EXPECT_EQ(Feed(FROM_HUD, R"({"tags": ["somethingElse"], "payLoad": {}})"), -1);
}

TEST_F(TableHUDServiceTest, NotesAreStoredAsTheServerAnswers)
{
    Start();
    m_witness.Collect();
    // "ann" and "bob" are stored; the entry without an alias and the one whose alias is a number
    // are skipped. "bob" has neither note nor tag and still gets an entry, so "nothing noted" can
    // be told from "not known yet".
    EXPECT_EQ(Feed(FROM_HUD, R"({"tags": ["getNotes", "ok"], "payLoad": {"notes": [
                  {"alias": "ann", "note": "tight", "tag": 2}, {"alias": "bob"}, {"note": "nobody"}, {"alias": 5}]}})"),
              0);
    std::vector<CKtvVariant> vecNotes = Broadcasts(Hud::ZRM_KTVPOKERLIB_HUD_NOTES_UPDATED);
    ASSERT_EQ(vecNotes.size(), 1u);
    EXPECT_EQ(Aliases(vecNotes[0]), (std::vector<TKtvString<char>>{"ann", "bob"}));
    TKtvString<char> strNote;
    // Starts at a value that no entry has, so the checks below can pass only if the call writes
    // the tag.
    int32_t nTag = -5;
    ASSERT_TRUE(m_hud.GetPlayerNoteAndTag("ann", false, strNote, nTag));
    EXPECT_EQ(strNote, "tight");
    EXPECT_EQ(nTag, 2);
    ASSERT_TRUE(m_hud.GetPlayerNoteAndTag("bob", false, strNote, nTag));
    EXPECT_EQ(strNote, "") << "empty when missing";
    EXPECT_EQ(nTag, 0) << "0 when missing";
    EXPECT_FALSE(m_hud.GetPlayerNoteAndTag("cid", true, strNote, nTag));
    EXPECT_EQ(m_hud.GetNotesCount(), 2u);
    // The answer to a note set replaces the entry; tournament note updates store the same way.
    EXPECT_EQ(Feed(FROM_HUD, R"({"tags": ["setNote", "ok"], "payLoad": {"alias": "ann", "note": "", "tag": 3}})"), 0);
    EXPECT_EQ(Feed(FROM_HUD, R"({"tags": ["setNote", "ok"], "payLoad": {"note": "x"}})"), -1);
    EXPECT_EQ(Feed(FROM_HUD, R"({"tags": ["mttNotesUpdate"], "payLoad": {"notes": [{"alias": "dan", "tag": 1}]}})"), 0);
    EXPECT_EQ(Feed(FROM_HUD, R"({"tags": ["subscribeToMttLobby"], "payLoad": {"notes": []}})"), 0);
    ASSERT_TRUE(m_hud.GetPlayerNoteAndTag("ann", false, strNote, nTag));
    EXPECT_EQ(strNote, "");
    EXPECT_EQ(nTag, 3);
    EXPECT_TRUE(m_hud.GetPlayerNoteAndTag("dan", false, strNote, nTag));
    vecNotes = Broadcasts(Hud::ZRM_KTVPOKERLIB_HUD_NOTES_UPDATED);
    // The two are the accepted "setNote" and the "mttNotesUpdate"; the refused "setNote" without
    // an alias announces nothing either.
    ASSERT_EQ(vecNotes.size(), 2u) << "an empty list announces nothing";
    EXPECT_EQ(Aliases(vecNotes[1]), (std::vector<TKtvString<char>>{"dan"}));
    // The empty alias is left out of the question, so it does not make the answer false.
    EXPECT_TRUE(m_hud.RequestPlayersInfo({"ann", "dan", ""})) << "every alias has a note";
    // The setters refuse without sending.
    EXPECT_FALSE(m_hud.SetPlayerTag("ann", -1));
    EXPECT_FALSE(m_hud.SetPlayerTag("", 1));
    // A tag can be set only for an alias whose note is stored, so a player the server has not yet
    // answered for is refused.
    EXPECT_FALSE(m_hud.SetPlayerTag("zed", 1)) << "no stored note";
    EXPECT_FALSE(m_hud.SetPlayerNote("", "x"));
}

// A table's "leave" forgets its statistics, found by id or through the tables manager by instance, and is passed on.
TEST_F(TableHUDServiceTest, ALeftTableIsForgotten)
{
    Start();
    OpenTable("cg00d001", 9101);
    OpenTable("cg00d002", 9102);
    for (int nTable : {9101, 9102})
        ASSERT_EQ(Feed(FROM_HUD, Stats(nTable, R"([{"alias": "ann"}])")), 0);
    // The sender is the table, not the HUD, so "leave" has to be handled apart from the sender
    // check. It names only the instance: the manager turns "cg00d001" into table 9101, whose
    // statistics are dropped while those of 9102 stay.
    EXPECT_EQ(Feed("t9101@game.localhost/1", R"({"tags": ["leave"], "payLoad": {"instance": "cg00d001"}})"), -1);
    EXPECT_FALSE(m_hud.IsSubscribedToTable(9101));
    EXPECT_TRUE(m_hud.IsSubscribedToTable(9102));
    // The manager knows no such instance, so nothing is forgotten.
    EXPECT_EQ(Feed("t9101@game.localhost/1", R"({"tags": ["leave"], "payLoad": {"instance": "unknown"}})"), -1);
    // With a "tid" in the payload the table is found directly, without the manager.
    EXPECT_EQ(Feed(FROM_HUD, R"({"tags": ["leave"], "payLoad": {"tid": 9102}})"), -1);
    EXPECT_TRUE(m_hud.GetTablesWithStats().empty());
}

TEST_F(TableHUDServiceTest, StoppingForgetsEverythingAndStopsListening)
{
    Start();
    OpenTable("cg00d001", 9101);
    ASSERT_EQ(Feed(FROM_HUD, Stats(9101, R"([{"alias": "ann"}])")), 0);
    ASSERT_EQ(Feed(FROM_HUD, R"({"tags": ["getNotes"], "payLoad": {"notes": [{"alias": "ann"}]}})"), 0);
    // The result is not checked; what matters here is the count, which stopping must bring back to
    // 0.
    m_hud.SubscribeToMTT(77, false);
    EXPECT_EQ(m_hud.GetMTTSubscriptionCount(77), 1u);
    ASSERT_TRUE(m_hud.StopService());
    EXPECT_TRUE(m_hud.GetTablesWithStats().empty());
    EXPECT_EQ(m_hud.GetNotesCount(), 0u);
    EXPECT_EQ(m_hud.GetMTTSubscriptionCount(77), 0u);
    // The same message was taken with 0 before the stop. Now it is passed on, so a late answer
    // cannot fill the emptied store again.
    EXPECT_EQ(Feed(FROM_HUD, R"({"tags": ["getNotes"], "payLoad": {"notes": [{"alias": "ann"}]}})"), -1);
    EXPECT_EQ(m_hud.GetNotesCount(), 0u);
    EXPECT_FALSE(m_hud.SubscribeToTable(9101, {"ann"}, "")) << "nothing is sent while stopped";
    EXPECT_FALSE(m_hud.SubscribeToMTT(77, false));
}

// Subscriptions are counted: an unsubscription drops the count, and the entry goes when it reaches 0.
TEST_F(TableHUDServiceTest, TournamentSubscriptionsAreCounted)
{
    Start();
    // The count runs 1, 2, 1, 0 through this test. An unsubscription that leaves the count above 0
    // answers true, as the tournament is still held.
    m_hud.SubscribeToMTT(77, false);
    EXPECT_TRUE(m_hud.SubscribeToMTT(77, false)) << "held: only counted";
    EXPECT_EQ(m_hud.GetMTTSubscriptionCount(77), 2u);
    EXPECT_TRUE(m_hud.SubscribeToMTT(77, true)) << "still held once";
    EXPECT_EQ(m_hud.GetMTTSubscriptionCount(77), 1u);
    m_hud.SubscribeToMTT(77, true);
    EXPECT_EQ(m_hud.GetMTTSubscriptionCount(77), 0u);
    EXPECT_FALSE(m_hud.SubscribeToMTT(77, true)) << "not held";
    // 0 is no tournament id: it is refused and leaves no entry behind.
    EXPECT_FALSE(m_hud.SubscribeToMTT(0, false));
    EXPECT_EQ(m_hud.GetMTTSubscriptionCount(0), 0u);
}

TEST_F(TableHUDServiceTest, TagColoursComeFromTheConfiguration)
{
    Start();
    struct SCase {
        int32_t nTag;
        uint32_t uColor;
    };
    // The configuration has three colours, and the tag is the index into them. The cases take both
    // edges: -1 lies before the first, 2 is the last, and 3 is the first past the end. Outside the
    // range the answer is 0.
    for (const SCase& c : {SCase{-1, 0u}, SCase{0, 0xFFFF0000u}, SCase{1, 0xFF00FF00u}, SCase{2, 0xFF0000FFu},
                           SCase{3, 0u}, SCase{INT32_MAX, 0u}})
        EXPECT_EQ(m_hud.GetProfileTagColor(c.nTag), c.uColor) << c.nTag;
}

// Table threads read and ask while the message thread stores and forgets: every read sees a whole record.
TEST_F(TableHUDServiceTest, TableThreadsReadWhileMessagesArrive)
{
    Start();
    OpenTable("cg00d001", 9101);
    std::atomic<bool> bStop{false};
    // The threads only count what they find, and the test's own thread checks the total after they
    // have ended.
    std::atomic<int> nTorn{0};
    std::vector<std::thread> vecThreads;
    for (int i = 0; i < 4; ++i) {
        vecThreads.emplace_back([&] {
            while (!bStop.load()) {
                // A new record in each round, so no figures are left over from an earlier read.
                Hud::SPlayerStats stats;
                // Both figures are written from the same n, so a record with 120 hands and a vpip
                // of 119 would mix two updates. Whole numbers up to 300 are exact in a float,
                // which allows a plain comparison. A false answer is no error, as the statistics
                // may just have been dropped.
                if (m_hud.GetPlayerStats(9101, "ann", false, stats) &&
                    static_cast<float>(stats.uHands) != stats.fVpip)
                    ++nTorn;
                TKtvString<char> strNote;
                int32_t nTag = 0;
                // The results of these calls are not checked: they are there to reach the notes
                // and the table list while the loop below changes them.
                m_hud.GetPlayerNoteAndTag("ann", false, strNote, nTag);
                m_hud.IsSubscribedToTable(9101);
                m_hud.RequestPlayersInfo({"ann"});
            }
        });
    }
    // The test's own thread plays the message thread: it is the only one that feeds messages.
    for (int n = 1; n <= 300; ++n) {
        const std::string strN = std::to_string(n);
        Feed(FROM_HUD, Stats(9101, R"([{"alias": "ann", "hands": )" + strN + R"(, "vpip": )" + strN + "}]"));
        Feed(FROM_HUD, R"({"tags": ["getNotes"], "payLoad": {"notes": [{"alias": "ann", "note": ")" + strN +
                           R"("}]}})");
        // Six times in the 300 rounds the statistics are dropped, so the readers also meet a
        // record that is being removed.
        if (n % 50 == 0)
            Feed(FROM_HUD, R"({"tags": ["leave"], "payLoad": {"tid": 9101}})");
    }
    // Has to come before the joins, as the readers loop until they see it. The joins in turn must
    // come before the end of the test, because the threads use its local variables by reference.
    bStop = true;
    for (std::thread& thread : vecThreads)
        thread.join();
    EXPECT_EQ(nTorn.load(), 0);
}

} // namespace
