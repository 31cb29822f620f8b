// The table's identity from the lobby's data: the cash table's window title with and without its table id, the
// game switching to Omaha once, the definition's common options (face-down dealing kept off by the application
// configuration), the background's order of priority (today's specials of a tournament's tags or of a cash game
// among them) and the user's choice against a themed background.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/tests/support/TPromotionsServingItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/table/background/CKtvPokerTableBackgroundCtrl.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"

namespace {

using namespace ktvpokerlib;
using ktvpokertest::CDirectTable;
using ktvpokertest::CDirectTableStage;
using ktvpokertest::CScriptedTableState;
using Parameters = IKtvPokerTable::CPokerTableParameters;

// Stands in for the control that draws the table's background: each id handed to it is kept in
// call order and nothing is drawn. An empty list means the table applied no background, and a
// repeated id shows a background applied twice.
class CRecordingBackground : public CKtvPokerTableBackgroundCtrl {
public:
    void SetBackgroundId(int32_t nId) override { vecIds.push_back(nId); }
    std::vector<int32_t> vecIds;
};

// Today's specials with the backgrounds the test sets; what they were asked is kept ("tournament a b", "cash 11").
class CDailySpecials : public ktvpokertest::TStubPromotionProviderItem<IDailySpecialsPromotionProviderItem> {
public:
    const std::shared_ptr<EventRecord>& GetTodayEventRecordPtr() const override { return m_spNone; }
    // The two promotion questions answer no throughout, so the background ids below are the sole
    // thing these specials can contribute to a table.
    bool HasActivePromoTodayByGameTags(const std::vector<TKtvString<char>>&, int32_t) override { return false; }
    bool IsActivePromoGameTodayById(int32_t, int32_t) override { return false; }
    int32_t GetTodayCashGameBackgroundId(int32_t nCashGameId) override
    {
        // The question is noted before the answer is given, so a test can tell specials that were
        // asked and answered 0 from specials that were not asked at all.
        vecAsked.push_back("cash " + std::to_string(nCashGameId));
        return nCashBackground;
    }
    int32_t GetTodayTournamentBackgroundId(const CKtvVariant::VariantVector& vecTags, int32_t nGameId) override
    {
        std::string strAsked = "tournament";
        for (const auto& spTag : vecTags)
            strAsked += std::string(" ") + spTag->AsString().c_str();
        // A game id is added to the record when it is not 0: tags a and b with id 0 give
        // "tournament a b", with id 5 "tournament a b game 5". An expected "tournament a b"
        // therefore also checks that the table passed 0.
        vecAsked.push_back(strAsked + (nGameId == 0 ? "" : " game " + std::to_string(nGameId)));
        return nTournamentBackground;
    }
    int32_t nCashBackground = 0;
    int32_t nTournamentBackground = 0;
    std::vector<std::string> vecAsked;

private:
    std::shared_ptr<EventRecord> m_spNone;
};

// Feeds tables from a fake database and fake services that the application factory hands out. The
// factory's hooks are static and outlive a single test, so SetUp installs them and TearDown has to
// take them away again.
class TableIdentityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window title shows these labels, not the game name of the record: the cash game
        // below is stored as "HoldEm" and titled "Hold'em".
        m_localizer.Labels({{"common.gameType.texas", "Hold'em"}, {"common.gameType.omaha", "Omaha"}});
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // The query reads the fixture's members at each call, so a test can switch a service on or
        // off between two lookups without installing the query again.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // Promotions are served only while a test has set an item. Without one the request
            // drops to the texture check, fails its id comparison and is refused. The cast to the
            // interface comes before the conversion to void*, because the caller gets a bare
            // address and must find the interface exactly there.
            if (m_promotions.pItem && std::strcmp(pszIID, IPromotionsHelperService::IID) == 0) {
                *ppService = static_cast<IPromotionsHelperService*>(&m_promotions);
                return true;
            }
            if (!m_bTextures || std::strcmp(pszIID, IKtvPokerTextureServices::IID) != 0)
                return false;
            *ppService = static_cast<IKtvPokerTextureServices*>(&m_textures);
            return true;
        });
        auto& cashGames = m_spDatabase->m_cashGames;
        cashGames.Add(11, "HoldEm", "NL", "trad", 0);
        // Chosen to show how the title gets its stake: 40099 divided by 100 is 400.99, and the
        // expected title says NL400, so the fraction is cut off and not rounded up to 401.
        cashGames.m_games.back().m_llMaxBuyIn = 40099;
    }
    void TearDown() override
    {
        // The query holds this fixture's address, so it has to go before the members it reads are
        // destroyed.
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
        CKtvPokerLibApplicationFactory::Reset();
    }
    // The instance name is the same for whatever id is passed. Records are found by the tournament
    // id: a table for 9002 gets the record of 9002 although its instance ends in 9001.
    static Parameters Tournament(uint64_t uId)
    {
        Parameters params;
        params.m_uTournamentId = uId;
        params.m_strInstance = "rl77m9001";
        return params;
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CFakeHelpersDatabase> m_spDatabase =
        std::make_shared<ktvpokertest::CFakeHelpersDatabase>();
    ktvpokertest::CFakeTextureServices m_textures;
    // When false, the texture services are refused, which lets a lookup get as far as the
    // payload's default or the final fallback.
    bool m_bTextures = true;
    // Its pItem is a plain pointer to specials that live on a test's stack. A test sets it before
    // the lookup and must not leave it in use after those specials are gone.
    ktvpokertest::TPromotionsServingItem<IDailySpecialsPromotionProviderItem> m_promotions;
    // Declared last and so destroyed first, while the database and the fake services above still
    // exist.
    CDirectTableStage m_stage;
};

// The three tables write to one window, one after the other, so each expectation also depends on
// the title the table before it left there.
TEST_F(TableIdentityTest, TheCashTitleEndsWithTheTableIdOnlyOnceThereIsOne)
{
    Parameters params;
    params.m_nCashGameId = 11;
    CDirectTable queued(m_stage.Stage(), params);
    queued.UpdateWindowTitle();
    EXPECT_EQ(m_stage.m_window.m_strTitle, "Hold'em - NL400");
    // The low 32 bits of the id, printed signed.
    params.m_uTableId = 0x1'0000'004DULL;
    CDirectTable seated(m_stage.Stage(), params);
    seated.UpdateWindowTitle();
    EXPECT_EQ(m_stage.m_window.m_strTitle, "Hold'em - NL400 (77)");
    // Without a known cash game the title stays.
    params.m_nCashGameId = 12;
    // The parameters still carry the table id from the seated table. The missing record for cash
    // game 12 alone stops the update, and a title rebuilt from partial data would show here.
    CDirectTable unknown(m_stage.Stage(), params);
    unknown.UpdateWindowTitle();
    EXPECT_EQ(m_stage.m_window.m_strTitle, "Hold'em - NL400 (77)");
}

// Each reconfiguration a table makes adds one entry to m_vecReconfigured, so its size tells a real
// switch of the game from a call that found nothing to change.
TEST_F(TableIdentityTest, AnOmahaTournamentSwitchesTheGameOnce)
{
    m_spDatabase->m_tournaments.m_data[9001] = CScriptedTableState::Parse(R"({"game":"Omaha","type":"PL"})");
    CDirectTable table(m_stage.Stage(), Tournament(9001));
    table.UpdateTableGameTypeConfigurations();
    EXPECT_EQ(table.GetTableParameters().m_strGameName, "Omaha");
    EXPECT_EQ(table.GetTableParameters().m_strGameType, "PL");
    EXPECT_EQ(table.m_vecReconfigured.size(), 1u);
    // The names already match the record by now. A second reconfiguration would raise the count to
    // 2.
    table.UpdateTableGameTypeConfigurations();
    EXPECT_EQ(table.m_vecReconfigured.size(), 1u);

    // A cash game's record names its game too.
    Parameters cash;
    cash.m_nCashGameId = 11;
    CDirectTable cashTable(m_stage.Stage(), cash);
    cashTable.UpdateTableGameTypeConfigurations();
    // The parameters take the record's own spelling, not the localized label the title uses.
    EXPECT_EQ(cashTable.GetTableParameters().m_strGameName, "HoldEm");
    EXPECT_EQ(cashTable.m_vecReconfigured.size(), 1u);
}

TEST_F(TableIdentityTest, TheCommonOptionsAreReadAndFaceDownDealingCanBeKeptOff)
{
    // The last value is a word where the other times are numbers. It must not keep the options
    // around it from being read.
    const char* pszConfig = R"({"enableHeroHandCardsFaceDownMode": true, "timeDistributeWinningDelay": 1500,
        "timeRabbitHuntMaxVisible": 4000, "timeLeftUntilTimelimitExpiresToShowWarningMessage": 30,
        "timeManualRabbitHuntActivationPeriod": "soon"})";
    CDirectTable table(m_stage.Stage());
    table.ReadAdditionalCommonConfigValues(CScriptedTableState::Parse(pszConfig));
    // The definition's true becomes mode 2, while -1 stands for face-down dealing being off, as
    // the tables below show.
    EXPECT_EQ(table.GetDealHeroHandCardsFaceDownMode(), 2);
    EXPECT_EQ(table.m_nWinningsDelayMs, 1500);
    EXPECT_EQ(table.m_nRabbitHuntDisplayMs, 4000);
    EXPECT_EQ(table.m_uTimeLimitWarningThreshold, 30u);
    EXPECT_FALSE(table.m_bRabbitHuntDisabled);

    // Set only after the first table has read its options, so the same definition is read once
    // without and once with the application's switches. Both switches stay set for the rest of the
    // test.
    m_spDatabase->m_config.m_values.AddToMap("dealHeroHandCardsFaceDownDisabled", CKtvVariant(true));
    m_spDatabase->m_config.m_values.AddToMap("disableRabbitHuntFeature", CKtvVariant(true));
    CDirectTable disabled(m_stage.Stage());
    disabled.ReadAdditionalCommonConfigValues(CScriptedTableState::Parse(pszConfig));
    EXPECT_EQ(disabled.GetDealHeroHandCardsFaceDownMode(), -1);
    EXPECT_TRUE(disabled.m_bRabbitHuntDisabled);
    // Absent keys keep the defaults.
    CDirectTable plain(m_stage.Stage());
    plain.ReadAdditionalCommonConfigValues(CScriptedTableState::Parse("{}"));
    EXPECT_EQ(plain.GetDealHeroHandCardsFaceDownMode(), -1);
    EXPECT_EQ(plain.m_nWinningsDelayMs, 1000);
}

// The order is the id stored in the parameters, the tournament's themed background, the texture
// services' default, the payload's default and finally 1. The next test adds today's specials
// after the tournament's own background.
TEST_F(TableIdentityTest, TheBackgroundIsTheFirstPositiveOfItsSources)
{
    m_spDatabase->m_tournaments.m_data[9001] = CScriptedTableState::Parse(R"({"themedBackground": 12})");
    m_spDatabase->m_tournaments.m_data[9002] = CScriptedTableState::Parse(R"({"themedBackground": 0})");
    m_spDatabase->m_tournaments.m_data[9003] = CScriptedTableState::Parse(R"({"themedBackground": "12"})");
    struct SCase {
        const char* pszName;
        Parameters params;
        bool bThemed;
        bool bTextures;
        int nDefaultTexture;
        const char* pszPayload;
        int32_t nExpected;
    };
    // The record of 9002 says 0, so the expected 7 can only come from the id stored in the
    // parameters.
    Parameters stored = Tournament(9002);
    stored.m_nTournamentBackgroundId = 7;
    // A themed 0 or a themed string passes the lookup on, but the later sources are taken at their
    // word: a texture answer of 0 stays 0, and so does a payload's 0. The final 1 appears only
    // when the texture services are refused and the payload has no default.
    const SCase aCases[] = {
        {"stored themed background", stored, true, true, 3, "{}", 7},
        {"tournament's themed background", Tournament(9001), true, true, 3, "{}", 12},
        {"themed backgrounds off", Tournament(9001), false, true, 3, "{}", 3},
        {"themed 0 falls through to the user's", Tournament(9002), true, true, 3, "{}", 3},
        {"a themed value of another kind", Tournament(9003), true, true, 3, "{}", 3},
        {"payload's default", Parameters{}, true, false, 0, R"({"default_background_id": 5})", 5},
        {"texture services answer 0", Parameters{}, true, true, 0, "{}", 0},
        {"payload's 0", Parameters{}, true, false, 0, R"({"default_background_id": 0})", 0},
        {"nothing at all", Parameters{}, true, false, 0, "{}", 1},
    };
    for (const SCase& c : aCases) {
        m_bTextures = c.bTextures;
        m_textures.SetDefaultBackgroundId(c.nDefaultTexture);
        CDirectTable table(m_stage.Stage(), c.params);
        table.Setting("enableThemedMttBackgrounds", CKtvVariant(c.bThemed));
        EXPECT_EQ(table.GetTableBackgroundId(CScriptedTableState::Parse(c.pszPayload)), c.nExpected) << c.pszName;
    }
    // A themed background found once is kept.
    CDirectTable table(m_stage.Stage(), Tournament(9001));
    // Called for its side effect: the themed id found is written to the table's parameters, where
    // later lookups find it first.
    table.GetTableBackgroundId(CKtvVariant());
    EXPECT_EQ(table.GetTableParameters().m_nTournamentBackgroundId, 12);
}

TEST_F(TableIdentityTest, TodaysSpecialsGiveTheBackgroundOfATournamentByItsTagsAndOfACashGame)
{
    m_spDatabase->m_tournaments.m_data[9001] =
        CScriptedTableState::Parse(R"({"themedBackground": 12, "tournamentTags": ["a", "b"]})");
    m_spDatabase->m_tournaments.m_data[9004] =
        CScriptedTableState::Parse(R"({"themedBackground": 0, "tournamentTags": ["a", "b"]})");
    // The tags are one string here, not an array. The expected empty list of questions shows that
    // the specials are not asked at all, rather than asked with no tags.
    m_spDatabase->m_tournaments.m_data[9005] = CScriptedTableState::Parse(R"({"tournamentTags": "a,b"})");
    m_spDatabase->m_tournaments.m_data[9006] = CScriptedTableState::Parse(R"({"themedBackground": 0})");
    Parameters cash;
    cash.m_nCashGameId = 11;
    Parameters sitAndGo;
    sitAndGo.m_nSngId = 5;
    struct SCase {
        const char* pszName;
        Parameters params;
        bool bSpecials;
        bool bThemed; // tournament and cash-game themed backgrounds alike
        bool bTextures;
        int32_t nCashSpecials;
        int32_t nExpected;
        std::vector<std::string> vecAsked;
    };
    // The tournament and sit-and-go cases also get 31 as the cash answer, so a table that asked
    // the wrong question would return 31 instead of 3. The last case expects 0, not the 1 of a
    // table with no source at all, so the specials' 0 does not lead on to that fallback.
    const SCase aCases[] = {
        {"the tournament's own themed background first", Tournament(9001), true, true, true, 31, 12, {}},
        {"today's specials by the tournament's tags", Tournament(9004), true, true, true, 31, 21,
         {"tournament a b"}},
        {"tags of another kind are none", Tournament(9005), true, true, true, 31, 3, {}},
        {"a tournament without tags", Tournament(9006), true, true, true, 31, 3, {}},
        {"without the daily specials", Tournament(9004), false, true, true, 31, 3, {}},
        {"tournament themed backgrounds off", Tournament(9004), true, false, true, 31, 3, {}},
        {"today's specials of the cash game", cash, true, true, true, 31, 31, {"cash 11"}},
        {"cash-game themed backgrounds off", cash, true, false, true, 31, 3, {}},
        {"a sit-and-go takes no daily-specials background", sitAndGo, true, true, true, 31, 3, {}},
        {"the cash game's specials answer 0 and nothing follows", cash, true, true, false, 0, 0, {"cash 11"}},
    };
    for (const SCase& c : aCases) {
        // Made anew for each case so that the questions start empty, and declared before the table
        // so that it outlives it.
        CDailySpecials specials;
        specials.nTournamentBackground = 21;
        specials.nCashBackground = c.nCashSpecials;
        m_promotions.pItem = c.bSpecials ? &specials : nullptr;
        m_bTextures = c.bTextures;
        m_textures.SetDefaultBackgroundId(3);
        CDirectTable table(m_stage.Stage(), c.params);
        table.Setting("enableThemedMttBackgrounds", CKtvVariant(c.bThemed));
        table.Setting("enableThemedCashGamesBackgrounds", CKtvVariant(c.bThemed));
        // The lookup fills the list of questions, so it has to run before the list is compared.
        EXPECT_EQ(table.GetTableBackgroundId(CKtvVariant()), c.nExpected) << c.pszName;
        EXPECT_EQ(specials.vecAsked, c.vecAsked) << c.pszName;
    }

    // The tournament's specials background is kept, and wins over the user's choice.
    CDailySpecials specials;
    specials.nTournamentBackground = 21;
    m_promotions.pItem = &specials;
    CDirectTable tournament(m_stage.Stage(), Tournament(9004));
    tournament.Setting("enableThemedMttBackgrounds", CKtvVariant(true));
    auto spBackground = std::make_shared<CRecordingBackground>();
    tournament.m_spBackgroundCtrl = spBackground;
    tournament.m_state.m_nScriptedTableType = 1;
    tournament.OnNotifyTableBackgroundChangedByUser(CScriptedTableState::Parse(R"({"id": 4})"));
    EXPECT_TRUE(spBackground->vecIds.empty());
    // Turning down the user's choice stores nothing. The parameters change only when the
    // background itself is looked up, as the next call does.
    EXPECT_EQ(tournament.GetTableParameters().m_nTournamentBackgroundId, 0);
    tournament.GetTableBackgroundId(CKtvVariant());
    EXPECT_EQ(tournament.GetTableParameters().m_nTournamentBackgroundId, 21);
    // With the specials now answering 0, a 21 can only be the stored id, which comes before the
    // specials in the order.
    specials.nTournamentBackground = 0;
    EXPECT_EQ(tournament.GetTableBackgroundId(CKtvVariant()), 21);
    // A cash table's specials background is asked again each time: it is today's.
    CDirectTable cashTable(m_stage.Stage(), cash);
    cashTable.Setting("enableThemedCashGamesBackgrounds", CKtvVariant(true));
    specials.nCashBackground = 31;
    EXPECT_EQ(cashTable.GetTableBackgroundId(CKtvVariant()), 31);
    // The fixture outlives this test's specials, so the pointer is cleared before they go out of
    // scope.
    m_promotions.pItem = nullptr;
}

TEST_F(TableIdentityTest, TheUsersBackgroundIsIgnoredWhereAThemedOneWins)
{
    m_spDatabase->m_tournaments.m_data[9001] = CScriptedTableState::Parse(R"({"themedBackground": 12})");
    struct SCase {
        const char* pszName;
        Parameters params;
        int32_t nTableType;
        bool bThemed;
        const char* pszPayload;
        std::vector<int32_t> vecApplied;
    };
    // The multiplier sit-and-go has empty parameters, so its table type alone makes the choice
    // ignored. An id counts only as a positive number: 0 and the string "4" apply nothing.
    const SCase aCases[] = {
        {"cash table", Parameters{}, 0, true, R"({"id": 4})", {4}},
        {"themed tournament", Tournament(9001), 1, true, R"({"id": 4})", {}},
        {"themed backgrounds off", Tournament(9001), 1, false, R"({"id": 4})", {4}},
        {"multiplier sit-and-go", Parameters{}, 3, true, R"({"id": 4})", {}},
        {"no id", Parameters{}, 0, true, "{}", {}},
        {"id 0", Parameters{}, 0, true, R"({"id": 0})", {}},
        {"id of another kind", Parameters{}, 0, true, R"({"id": "4"})", {}},
    };
    for (const SCase& c : aCases) {
        CDirectTable table(m_stage.Stage(), c.params);
        auto spBackground = std::make_shared<CRecordingBackground>();
        table.m_spBackgroundCtrl = spBackground;
        table.m_state.m_nScriptedTableType = c.nTableType;
        table.Setting("enableThemedMttBackgrounds", CKtvVariant(c.bThemed));
        // The answer is 0 whether the choice is applied or ignored, so only the recorded ids tell
        // the two apart.
        EXPECT_EQ(table.OnNotifyTableBackgroundChangedByUser(CScriptedTableState::Parse(c.pszPayload)), 0);
        EXPECT_EQ(spBackground->vecIds, c.vecApplied) << c.pszName;
    }
    CDirectTable replay(m_stage.Stage());
    // The payload is the one a cash table accepts above. On a replayer's table it must leave the
    // background alone.
    replay.m_bReplayer = true;
    auto spBackground = std::make_shared<CRecordingBackground>();
    replay.m_spBackgroundCtrl = spBackground;
    replay.OnNotifyTableBackgroundChangedByUser(CScriptedTableState::Parse(R"({"id": 4})"));
    EXPECT_TRUE(spBackground->vecIds.empty());
}

// The settings popup broadcasts a background chosen for every table: the message without a sender reaches the
// table's background as the popup of the table itself posts it.
TEST_F(TableIdentityTest, ABroadcastBackgroundChoiceReachesACashTable)
{
    // Goes through OnMessage, unlike the tests above that call the handler directly, so the
    // routing of the message id is covered too.
    CDirectTable table(m_stage.Stage());
    auto spBackground = std::make_shared<CRecordingBackground>();
    table.m_spBackgroundCtrl = spBackground;
    EXPECT_EQ(table.OnMessage(nullptr, ZRM_KTVPOKERLIB_TABLE_BACKGROUND_SELECTED, CScriptedTableState::Parse(R"({"id": 14})")),
              0);
    EXPECT_EQ(spBackground->vecIds, std::vector<int32_t>{14});
}

// A table whose background control was made, as its game stage makes it.
class CListeningTable : public CDirectTable {
public:
    using CDirectTable::CDirectTable;
    using Base::ListenForTableBackgroundChanges;
};

TEST_F(TableIdentityTest, ATournamentTableFollowsTheBackgroundItsStateAnnouncesOnce)
{
    // The id is put into the state before the event goes out, so a listener that reads the state
    // during the event finds the new background.
    const auto announce = [](CListeningTable& table, int32_t nId) {
        table.m_state.m_nScriptedMttBackground = nId;
        table.m_state.DispatchEventWith(CKtvPokerDataTableState::EVENT_TABLE_BACKGROUND_CHANGED, false, nullptr);
    };
    // This test sets no record for 9001 and no specials, so the 21 can only come from the table's
    // state.
    CListeningTable tournament(m_stage.Stage(), Tournament(9001));
    tournament.Setting("enableThemedMttBackgrounds", CKtvVariant(true));
    auto spBackground = std::make_shared<CRecordingBackground>();
    tournament.m_spBackgroundCtrl = spBackground;
    // The control made again (a new layout) keeps one listener.
    tournament.ListenForTableBackgroundChanges();
    tournament.ListenForTableBackgroundChanges();
    announce(tournament, 21);
    // Two listeners would have recorded 21 twice.
    EXPECT_EQ(spBackground->vecIds, std::vector<int32_t>{21});
    // The announced id is stored as well, so it becomes the first source for later lookups.
    EXPECT_EQ(tournament.GetTableParameters().m_nTournamentBackgroundId, 21);

    // A cash table does not listen.
    Parameters cash;
    cash.m_nCashGameId = 11;
    CListeningTable table(m_stage.Stage(), cash);
    auto spCashBackground = std::make_shared<CRecordingBackground>();
    table.m_spBackgroundCtrl = spCashBackground;
    // The call and the announcement are the same as for the tournament. The kind of table alone
    // makes the difference.
    table.ListenForTableBackgroundChanges();
    announce(table, 21);
    EXPECT_TRUE(spCashBackground->vecIds.empty());
}

} // namespace
