// The flip game module on a headless window: the variant chosen by the game id and the definition, the options it
// reads, the controls it makes, the flip and collect buttons by state, the seats' street display with the leading
// marks, the info popup's do-not-show-again setting, the prize ladder it makes and moves, and the table group's place.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "client/games/tumblo/CKtvTumbloGameInfoPopup.h"
#include "client/games/tumblo/CKtvTumbloPlayerContainer.h"
#include "client/games/tumblo/CKtvTumbloPrizeLadderCtrl.h"
#include "client/games/tumblo/CKtvTumbloPrizeTableCtrl.h"
#include "client/games/tumblo/CKtvTumbloPrizeTableCtrlListDataProvider.h"
#include "client/games/tumblo/CKtvTumbloPrizeWinConfirmationPopup.h"
#include "client/games/tumblo/TumbloGameMessageIds.h"
#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"
#include "client/games/tumblo/vortanFlips/CKtvVortanFlipsPrizeLadderCtrl.h"
#include "client/tests/games/tumblo/support/CTestTumbloGame.h"
#include "client/tests/games/tumblo/support/TumbloTestDefinition.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/displayobject/cards/CKtvPokerPlayingCard3D.h"
#include "pokerlib/table/cards/CKtvPokerCardDeck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameBackgroundCtrl.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfobarCtrl.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokertest {
namespace {

using ketra_tumblo::CKtvTumbloPlayerContainer;
using ketra_tumblo::CKtvTumbloPromotionGame;
using Base = ktvpokerlib::CKtvPokerPromotionGameBase;

CKtvVariant FlipJson(const std::string& strJson)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strJson.c_str(), value);
    return value;
}

// The status is fixed to "ok" and the payload goes in unquoted, so it has to be a complete JSON
// value.
CKtvVariant Answer(const std::string& strCommand, const std::string& strPayload)
{
    return FlipJson(R"({"tags": [")" + strCommand + R"(", "ok"], "payLoad": )" + strPayload + "}");
}

// Three tiers with 3, 1 and 0 tokens. The first ladder has three prizes with the two-line ticket
// on top, which the ladder and table checks read back, and the names Ann and King are the ones the
// seats show.
constexpr const char* kLogin = R"({"tokensAvailable": [3, 1, 0], "prizeTable": [
    {"maxPosition": 3, "prizes": [[1, "5 EUR"], [2, "10 EUR"], [3, "Ticket\nMain event"]]},
    {"maxPosition": 1, "prizes": [[1, "1 EUR"]]}, {"maxPosition": 1, "prizes": [[1, "x"]]}],
    "houseAvatar": [11, 12, 13], "houseScreenname": "King", "playerAvatar": 4, "playerScreenname": "Ann"})";

// A play answer whose pre-flop equities are given (percent as fractions; a missing list leaves them at -1).
std::string Play(const std::string& strEquities)
{
    // strEquities lands between two fields, so it is either empty or ends with a comma after the
    // last list.
    return R"({"tier": 0, "playerCards": ["As", "Kd"], "houseCards": ["Qh", "Qc"],
        "tableCards": ["2s", "7d", "Jc", "Ks", "3h"], "playerStrengths": ["High card", "High card", "Pair", "Pair"],
        "houseStrengths": ["Pair", "Pair", "Pair", "Pair"], )" +
           strEquities + R"("action": ["play", "cashout"], "result": "win", "reachedPosition": 1, "prize": "5 EUR"})";
}

// A play answer with the result, the actions offered and the position reached.
std::string Round(const char* pszResult, const char* pszActions, int nPosition, int nTier = 0)
{
    // No strengths and no equities here: the tests using it follow the states, the ladder and the
    // requests.
    return R"({"tier": )" + std::to_string(nTier) + R"(, "playerCards": ["As", "Kd"], "houseCards": ["Qh", "Qc"],
        "tableCards": ["2s", "7d", "Jc", "Ks", "3h"], "action": )" +
           std::string(pszActions) + R"(, "result": ")" + pszResult + R"(", "reachedPosition": )" +
           std::to_string(nPosition) + "}";
}

std::string TumbloVariables(const std::string& strExtra = "") { return TumbloTestVariables(strExtra); }

std::string TumbloDefinition(const std::string& strVariables = TumbloVariables(), const std::string& strBlocks = "")
{
    return TumbloTestDefinitionText(strVariables, strBlocks);
}

std::string LadderDefinition(const std::string& strVariables = TumbloVariables(), bool bPlace = true)
{
    return TumbloTestDefinitionWithLadderText(strVariables, bPlace);
}

// The text of the stage's text field of that id, "<none>" without one.
std::string TextOf(libzarn::IStage* pStage, const char* pszId)
{
    auto* pText = pStage ? dynamic_cast<libzarn::ITextField*>(pStage->GetDisplayObject(std::string(pszId))) : nullptr;
    return pText ? std::string(pText->GetText()) : std::string("<none>");
}

// A seat that writes down what the module shows on it.
class CRecordingSeat : public CKtvTumbloPlayerContainer {
public:
    using CKtvTumbloPlayerContainer::CKtvTumbloPlayerContainer;
    // The overrides do not call the base, so the log is their whole effect. Each call adds one
    // entry ending in a semicolon, which makes the order and the number of calls part of the
    // comparison.
    void ShowHandStrength(const TKtvString<char>& strText) override { m_strLog += "strength " + std::string(strText.c_str()) + ";"; }
    void ClearHandStrength() override { m_strLog += "clear;"; }
    void ShowAllInEquityIndicator(float fEquity, bool bWinMode) override
    {
        // The percent is cut to a whole number: 50 with bWinMode set is logged as "equity 50
        // leading;".
        m_strLog += "equity " + std::to_string(static_cast<int>(fEquity)) + (bWinMode ? " leading;" : " behind;");
    }
    void HideAllInEquityIndicator() override { m_strLog += "hide;"; }
    std::string m_strLog;
};

// The steps build on each other: Create makes and initialises the game, StartUp loads it and hands
// in the login answer, and from then on a test drives it by calling OnMessage, Handle or
// ForceStates directly. A login with an unfinished round can leave the game in LoginReceived
// instead of Idle.
class TumbloPromotionGameTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_pWindow = CHeadlessFramework::RootWindow();
        ASSERT_NE(m_pWindow, nullptr);
        m_spRecorder = std::make_shared<CMessageRecorder>();
        m_pWindow->RegisterWindowMessageCallback(m_spRecorder);
        m_pStage = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
        ASSERT_NE(m_pStage, nullptr);
    }
    void TearDown() override
    {
        // Messages the game posted hold its stages: they are handed over before the game takes its stages away.
        EXPECT_TRUE(DrainWindowMessages(m_pWindow));
        // The game goes before the stage it was initialised with. The second drain hands out what
        // was posted while both were taken away, with the recorder still registered.
        m_upGame.reset();
        if (m_pStage)
            m_pWindow->RemoveStage(m_pStage);
        EXPECT_TRUE(DrainWindowMessages(m_pWindow));
        m_pWindow->UnregisterWindowMessageCallback(m_spRecorder);
        CKtvPokerLibApplicationFactory::Reset();
    }
    void Create(const std::string& strGameId, const std::string& strDefinition = TumbloDefinition())
    {
        // Some tests call Create once per case, so the earlier game is taken down before the next
        // one uses the same stage.
        m_upGame.reset();
        // Definitions are cached by path for the process: each text gets a path of its own.
        static int s_nDefinitions = 0;
        // The counter is static and so runs on over the tests of the process: "tumblo-1",
        // "tumblo-2" and so on, even when two texts are equal.
        const std::string strPath = WriteTestPromotionGameDefinition("tumblo-" + std::to_string(++s_nDefinitions),
                                                                     strDefinition);
        m_upGame = std::make_unique<CTestTumbloGame>(strPath);
        // The settings belong to the fixture and outlive the game: what one game stores is still
        // there for the next Create of the same test.
        m_upGame->UseSettings(&m_settings);
        ktvpokerlib::SPromotionGameModuleInitData record{strGameId.c_str(), 110270};
        ASSERT_TRUE(m_upGame->Initialize(m_pStage, &record));
    }
    // Loading as the stage's window hands the start-up messages over, then the login answer.
    // bWithoutMessageBox: the message box is gone before the login answer arrives.
    void StartUp(const std::string& strLogin = kLogin, bool bWithoutMessageBox = false)
    {
        CKtvVariant params = FlipJson(R"({"promoGameData": {"tier": 0}, "pokerAppParams": {"language": "en_US"}})");
        // Load alone does not finish the start. The five notices follow in order, and after the
        // last of them, layout created, the game must no longer be loading; only then is the login
        // answer handed in.
        ASSERT_TRUE(m_upGame->Load({}, &params));
        for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED})
            m_upGame->OnMessage(m_pStage, nId, CKtvVariant());
        ASSERT_FALSE(m_upGame->IsLoading());
        if (bWithoutMessageBox)
            m_upGame->DropMessageBox();
        m_upGame->Handle(Answer("login", strLogin));
    }
    // The tier the selector offers first, as it posts it on the first Idle.
    void PickFirstTier()
    {
        m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, CKtvVariant(0));
    }
    // Hands the click straight to the module with the button as sender, so it arrives even while
    // the button is hidden.
    int Click(libzarn::IDisplayObject* pSender) { return m_upGame->OnMessage(pSender, libzarn::ZRM_LCLICK_END, CKtvVariant()); }
    // "operation params" of every request after the login.
    std::vector<std::string> Requests() const
    {
        // The login is left out, so a game that has just started has an empty list. The tests
        // compare the whole text, for example play
        // {"promogameId":"tumblo","restoreState":"preflop","tier":0}.
        std::vector<std::string> vec;
        for (const auto& request : m_upGame->Provider()->Requests())
            if (request.strOperation != "login")
                vec.push_back(request.strOperation + " " + request.strParams);
        return vec;
    }

    libzarn::IWindow* m_pWindow = nullptr;
    libzarn::CStage* m_pStage = nullptr;
    std::shared_ptr<CMessageRecorder> m_spRecorder;
    CTumbloSettingsTable m_settings;
    std::unique_ptr<CTestTumbloGame> m_upGame;
};

// Two choices are made apart from each other. The id picks the definition file, the game name and
// the mute key; the variable gameVariantVortanFlips, when the definition has it, decides the
// variant over the id. So "tumblo" with the variable true keeps its plain files and is still the
// Vortan variant.
TEST_F(TumbloPromotionGameTest, GameIdAndDefinitionChooseTheVariant)
{
    struct SCase {
        const char* pszGameId;
        const char* pszVariables;
        const char* pszDefinitionEnd;
        const char* pszGameName;
        const char* pszMuteKey;
        bool bVortan;
    };
    const SCase aCases[] = {
        {"tumblo", "", "/tumblo-Desktop.rdf.bin", "tumblo", "tumbloSoundsMuted", false},
        {"vortanflips", "", "/vortanflips-Desktop.rdf.bin", "vortanflips", "vortanflipsSoundsMuted", true},
        // The Vortan files, with the plain ladder and equity boxes.
        {"vortanflips", R"(, "gameVariantVortanFlips": false)", "/vortanflips-Desktop.rdf.bin", "vortanflips",
         "vortanflipsSoundsMuted", false},
        {"tumblo", R"(, "gameVariantVortanFlips": true)", "/tumblo-Desktop.rdf.bin", "tumblo", "tumbloSoundsMuted", true},
        // An id of neither game keeps the plain files.
        {"flipsoftheday", "", "/tumblo-Desktop.rdf.bin", "tumblo", "tumbloSoundsMuted", false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::string(c.pszGameId) + c.pszVariables);
        Create(c.pszGameId, TumbloDefinition(TumbloVariables(c.pszVariables)));
        const std::string strPath = m_upGame->ChosenDefinitionPath();
        // Guards the subtraction below: with a path shorter than the expected end it would wrap
        // around and substr would throw. Only the end is compared, whatever directory stands in
        // front of it.
        ASSERT_GE(strPath.size(), std::string(c.pszDefinitionEnd).size());
        EXPECT_EQ(strPath.substr(strPath.size() - std::string(c.pszDefinitionEnd).size()), c.pszDefinitionEnd);
        EXPECT_EQ(std::string(m_upGame->GetGameName().c_str()), c.pszGameName);
        EXPECT_EQ(std::string(m_upGame->GetMuteSettingKey().c_str()), c.pszMuteKey);
        EXPECT_EQ(m_upGame->IsVariantVortanFlips(), c.bVortan);
        // The seats are made after the variant is known and choose their equity control by it.
        StartUp();
        ASSERT_NE(m_upGame->GetPlayerSeat(), nullptr);
        // The id itself is kept as given, even for "flipsoftheday", which falls back to the plain
        // files and name.
        EXPECT_EQ(std::string(m_upGame->GetPromotionGameId().c_str()), c.pszGameId);
    }
}

// The definition settles whether there is a ladder, a table or neither; the variant settles which
// kind of ladder is made. With a table, or with no place at all, both variants give the same
// outcome.
TEST_F(TumbloPromotionGameTest, TheVariantChoosesItsLadderAndTheDefinitionItsPlace)
{
    enum eDisplay { NONE, PLAIN, LEVELLED, TABLE };
    struct SCase {
        const char* pszGameId;
        const char* pszVariables;
        bool bPlace;
        bool bTable;
        eDisplay eExpected;
    };
    const SCase aCases[] = {
        {"tumblo", "", true, false, PLAIN},
        {"vortanflips", "", true, false, LEVELLED},
        {"vortanflips", R"(, "gameVariantVortanFlips": false)", true, false, PLAIN},
        {"tumblo", "", false, false, NONE},
        {"vortanflips", "", false, false, NONE},
        // No ladder's place: the prize table.
        {"tumblo", "", false, true, TABLE},
        {"vortanflips", "", false, true, TABLE},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::string(c.pszGameId) + c.pszVariables + (c.bPlace ? "" : " without a place") +
                     (c.bTable ? " with a table" : ""));
        // bTable picks a definition with the prize table; otherwise the ladder's definition is
        // used, and bPlace says whether it has the ladder's place.
        Create(c.pszGameId, c.bTable ? TumbloTestDefinitionWithTableText(TumbloVariables(c.pszVariables))
                                     : LadderDefinition(TumbloVariables(c.pszVariables), c.bPlace));
        StartUp();
        // The tier notice is not part of StartUp, so a test that looks at the prizes sends it
        // itself.
        PickFirstTier();
        // Without a ladder the game still reaches Idle and offers the flip.
        EXPECT_EQ(m_upGame->GetCurrentGameState(), Base::STATE_IDLE);
        EXPECT_TRUE(m_upGame->GetFlipButton()->GetVisible());
        const auto& spLadder = m_upGame->GetPrizeLadder();
        const auto& spTable = m_upGame->GetPrizeTable();
        const bool bLevelled = dynamic_cast<ketra_tumblo::CKtvVortanFlipsPrizeLadderCtrl*>(spLadder.get()) != nullptr;
        // The table is asked first and the null ladder next, so the cast's result counts only when
        // a ladder exists.
        EXPECT_EQ(spTable ? TABLE : !spLadder ? NONE : (bLevelled ? LEVELLED : PLAIN), c.eExpected);
        EXPECT_FALSE(spTable && spLadder) << "a ladder or a table, never both";
        if (spTable) {
            // Made from the login's prizes of the tier and shown at the first Idle, the top prize on its panel.
            EXPECT_TRUE(spTable->GetVisible());
            EXPECT_TRUE(spTable->GetEnabled());
            // Three prizes in the tier: the top one stands on the panel, the other two make the
            // list.
            EXPECT_EQ(spTable->GetProvider()->GetCount(), 2);
            EXPECT_EQ(TextOf(m_upGame->GetLayoutStage(), "tumbloPrizeTableCtrlTextMainPrize"), "Ticket\nMain event");
        }
        if (!spLadder)
            continue;
        // Made from the login's prizes of the tier and shown at the first Idle.
        EXPECT_TRUE(spLadder->GetVisible());
        // Tickets count from the top prize down: of three, ticket 2 is position 1 with "5 EUR".
        ASSERT_EQ(spLadder->GetTicketsCount(), 3u);
        ASSERT_NE(spLadder->GetTicket(2)->pTextMain, nullptr);
        EXPECT_EQ(std::string(spLadder->GetTicket(2)->pTextMain->GetText()), "5 EUR");
    }
}

// The ladder follows the showdown: a win moves it to the reached position (even while an earlier win still colours
// its ticket), a tie leaves it, a loss clears it.
TEST_F(TumbloPromotionGameTest, TheLadderMovesAtTheShowdownByResult)
{
    // The ladder counts reached levels from 0 while the answers count positions from 1: position 2
    // reads back as 1, the first level as 0, and -1 is a cleared ladder.
    struct SCase {
        const char* pszResult;
        const char* pszActions;
        int nPosition;
        int nReachedBefore;
        int nReachedAfter;
    };
    const SCase aCases[] = {
        {"win", R"(["play", "cashout"])", 2, 0, 1},
        {"tie", R"(["play"])", 1, 0, 0},
        {"loose", "[]", 0, 0, -1},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszResult);
        Create("tumblo", LadderDefinition());
        StartUp();
        PickFirstTier();
        const auto& spLadder = m_upGame->GetPrizeLadder();
        ASSERT_NE(spLadder, nullptr);
        // A first level already won in this round.
        spLadder->ShowPrizeWin(1);
        ASSERT_EQ(spLadder->GetReached(), c.nReachedBefore);
        // The answer goes into the storage and not through Handle, so it does not move the game's
        // state. ForceStates then puts the game at the river's end, from where one timer tick
        // leads to the showdown that moves the ladder.
        ASSERT_EQ(m_upGame->GetTumbloStorage()->Parse(Answer("play", Round(c.pszResult, c.pszActions, c.nPosition))),
                  0);
        m_upGame->ForceStates(19, CKtvTumbloPromotionGame::eTumbloStateRiverCardCompleted);
        m_upGame->OnMessage(m_upGame->TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
        ASSERT_EQ(m_upGame->GetCurrentGameState(), CKtvTumbloPromotionGame::eTumbloStateShowdown);
        EXPECT_EQ(spLadder->GetReached(), c.nReachedAfter);
    }
}

// A background whose picture is still loading holds the layout-created notice until the background is ready; without
// a background the notice goes out at once; once the layout is made a later ready notice posts nothing more.
TEST_F(TumbloPromotionGameTest, ALoadingBackgroundHoldsTheLayoutCreatedNoticeUntilItIsReady)
{
    constexpr int LAYOUT_CREATED = ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED;
    constexpr int BACKGROUND_READY = ktvpokerlib::CKtvPromoGameBackgroundCtrl::ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_READY;
    // Without a background the counts run 1, 2, 2; with one they run 0, 1, 1. The first number
    // follows the assets notice, the second the background's notice, and the third another
    // background notice after loading has ended.
    for (const bool bBackground : {false, true}) {
        SCOPED_TRACE(bBackground ? "with a background" : "without");
        std::string strDefinition = TumbloDefinition(TumbloVariables(), R"("bgConfig": {"tiers": [{"levels": [[11]]}]})");
        if (bBackground) {
            // The new group goes in right in front of the table group, and its text ends in a
            // comma so that the list of children stays valid.
            const std::string strTable = R"({"type": "group", "id": "tumbloTableGroup")";
            strDefinition.insert(strDefinition.find(strTable),
                                 R"({"type": "group", "id": "promoGameBackground", "width": 400, "height": 300,
                                     "tag": {"configurationDefId": "bgConfig"}, "children": [
                                     {"type": "image", "id": "promoGameBackgroundMainImage", "width": 400,
                                      "height": 100}]},)");
        }
        Create("tumblo", strDefinition);
        // The notices the game posted to its window since it was made, once the window handed them out.
        const size_t nBefore = m_spRecorder->WaitFor(LAYOUT_CREATED, 0, std::chrono::milliseconds(0)).size();
        // The recorder lives as long as the fixture, so the second round would count the first
        // one's notices too; nBefore takes them off. Draining comes first, because a posted notice
        // reaches the recorder only when the window hands it out.
        const auto fnPosted = [&] {
            EXPECT_TRUE(DrainWindowMessages(m_pWindow));
            return m_spRecorder->WaitFor(LAYOUT_CREATED, 0, std::chrono::milliseconds(0)).size() - nBefore;
        };
        CKtvVariant params = FlipJson(R"({"promoGameData": {"tier": 0}, "pokerAppParams": {"language": "en_US"}})");
        ASSERT_TRUE(m_upGame->Load({}, &params));
        // StartUp's notices without the last: layout created is what the game itself has to post
        // here, and the test hands it in further down.
        for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED})
            m_upGame->OnMessage(m_pStage, nId, CKtvVariant());
        EXPECT_EQ(m_upGame->GetBackground() != nullptr, bBackground);
        EXPECT_EQ(fnPosted(), bBackground ? 0u : 1u);
        m_upGame->OnMessage(m_pStage, BACKGROUND_READY, CKtvVariant());
        EXPECT_EQ(fnPosted(), bBackground ? 1u : 2u) << "the ready background releases the notice";
        m_upGame->OnMessage(m_pStage, LAYOUT_CREATED, CKtvVariant());
        ASSERT_FALSE(m_upGame->IsLoading());
        m_upGame->OnMessage(m_pStage, BACKGROUND_READY, CKtvVariant());
        EXPECT_EQ(fnPosted(), bBackground ? 1u : 2u) << "nothing more once the layout is made";
    }
}

TEST_F(TumbloPromotionGameTest, LayoutOptionsAreReadWithTheirDefaults)
{
    struct SCase {
        std::string strVariables;
        std::string strBlocks;
        int nTableDelay;
        int nShowdownDelay;
        bool bHouseStrength;
    };
    // Each option falls back on its own default, 2000 ms, 5000 ms and off, when it is absent or of
    // the wrong kind. A text or a list is no delay, and the number 1 does not count as true.
    const SCase aCases[] = {
        {"", "", 2000, 5000, false},
        {R"(, "tableCardsProcedureDelay": 700, "showdownProcedureDelay": 1500)",
         R"("game_debug_options": {"show_dealer_hand_strength_on_preflop": true})", 700, 1500, true},
        // Values of the wrong kind keep the defaults.
        {R"(, "tableCardsProcedureDelay": "fast", "showdownProcedureDelay": [1])",
         R"("game_debug_options": {"show_dealer_hand_strength_on_preflop": 1})", 2000, 5000, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.strVariables + c.strBlocks);
        // The delays are variables and the debug options are a block of the definition, hence two
        // texts.
        Create("tumblo", TumbloDefinition(TumbloVariables(c.strVariables), c.strBlocks));
        StartUp();
        EXPECT_EQ(m_upGame->GetTableCardsDelayMs(), c.nTableDelay);
        EXPECT_EQ(m_upGame->GetShowdownDelayMs(), c.nShowdownDelay);
        EXPECT_EQ(m_upGame->GetShowHouseHandStrength(), c.bHouseStrength);
    }
}

TEST_F(TumbloPromotionGameTest, StartsIdleWithItsControlsAndTheFlipButtonShown)
{
    Create("tumblo");
    StartUp();
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Base::STATE_IDLE);
    EXPECT_NE(m_upGame->GetTableGroup(), nullptr);
    EXPECT_NE(m_upGame->GetHouseSeat(), nullptr);
    EXPECT_NE(m_upGame->GetPrizeWinPopup(), nullptr);
    ASSERT_NE(m_upGame->GetFlipButton(), nullptr);
    EXPECT_TRUE(m_upGame->GetFlipButton()->GetVisible());
    // No round has been won yet, so there is nothing to collect and the button stays hidden.
    EXPECT_FALSE(m_upGame->GetCollectButton()->GetVisible());
    EXPECT_EQ(std::string(m_upGame->GetPlayerSeat()->GetPlayerAlias().c_str()), "Ann");
    EXPECT_EQ(std::string(m_upGame->GetHouseSeat()->GetPlayerAlias().c_str()), "King");
    // The first idle after login shows the rules with the do-not-show-again box.
    ASSERT_NE(m_upGame->GetTumbloInfoPopup(), nullptr);
    EXPECT_TRUE(m_upGame->GetTumbloInfoPopup()->GetVisible());
    EXPECT_TRUE(m_upGame->GetTumbloInfoPopup()->GetCheckBoxActive());
}

TEST_F(TumbloPromotionGameTest, FlipSendsPlayFromIdleOrSubIdleOnly)
{
    struct SCase {
        int nState;
        bool bSends;
    };
    // The state decides, since the click reaches the module in each case. After a sent play the
    // state is PlaySent, which is itself among the states that send nothing, so a quick second
    // click has no effect.
    const SCase aCases[] = {{Base::STATE_IDLE, true},
                            {CKtvTumbloPromotionGame::eTumbloStateSubIdle, true},
                            {Base::STATE_PLAY_SENT, false},
                            {Base::STATE_PLAY, false},
                            {CKtvTumbloPromotionGame::eTumbloStateShowdown, false},
                            {Base::STATE_COLLECT_SENT, false}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nState);
        Create("tumblo");
        StartUp();
        m_upGame->ForceStates(Base::STATE_IDLE, c.nState);
        // Returns 0 whether or not a play goes out.
        EXPECT_EQ(Click(m_upGame->GetFlipButton()), 0);
        // The play request itself carries the pre-flop restore state, so no setRestoreState
        // request is sent for it.
        const std::vector<std::string> vecExpected =
            c.bSends ? std::vector<std::string>{R"(play {"promogameId":"tumblo","restoreState":"preflop","tier":0})"}
                     : std::vector<std::string>{};
        EXPECT_EQ(Requests(), vecExpected);
        EXPECT_EQ(m_upGame->GetCurrentGameState(), c.bSends ? int(Base::STATE_PLAY_SENT) : c.nState);
        if (c.bSends) {
            EXPECT_FALSE(m_upGame->GetFlipButton()->GetVisible());
        }
    }
}

TEST_F(TumbloPromotionGameTest, CollectAsksOnlyInSubIdleWithCashOutOffered)
{
    Create("tumblo");
    StartUp();
    // Idle: nothing is asked and nothing sent.
    EXPECT_EQ(Click(m_upGame->GetCollectButton()), 0);
    EXPECT_TRUE(Requests().empty());
    // SubIdle after a win that offers the cash-out.
    ASSERT_EQ(m_upGame->GetTumbloStorage()->Parse(Answer("play", Play(""))), 0);
    ASSERT_TRUE(m_upGame->GetTumbloStorage()->IsCashoutActionAvailable());
    m_upGame->ForceStates(CKtvTumbloPromotionGame::eTumbloStateShowdown, CKtvTumbloPromotionGame::eTumbloStateSubIdle);
    EXPECT_EQ(Click(m_upGame->GetCollectButton()), 0);
    EXPECT_TRUE(Requests().empty()); // only asked: the confirmation sends
    // Called with result 0, as an answer from the message box. The request is named collect, while
    // the service's answer to it comes as "cashout".
    m_upGame->OnMsgBoxCollectConfirmResult(0, CKtvVariant());
    EXPECT_EQ(Requests(), std::vector<std::string>{R"(collect {"promogameId":"tumblo","tier":0})"});
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Base::STATE_COLLECT_SENT);
    // A second confirmation after the state moved on collects nothing more.
    m_upGame->OnMsgBoxCollectConfirmResult(0, CKtvVariant());
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(TumbloPromotionGameTest, SeatsShowTheirStreetAndEqualEquitiesMarkBoth)
{
    // The house's strength is shown only with this debug option, so it is switched on to see the
    // strengths of both seats.
    Create("tumblo", TumbloDefinition(TumbloVariables(),
                                      R"("game_debug_options": {"show_dealer_hand_strength_on_preflop": true})"));
    StartUp();
    struct SCase {
        std::string strEquities;
        int nStreet;
        std::string strPlayer;
        std::string strHouse;
    };
    // Each list has one value per street, and the street passed in picks it: at street 2 the
    // player shows 30, not the pre-flop 20. The seat with the higher equity is marked as leading;
    // at 50 to 50 neither is lower, so both are. Missing equities read -1 and hide the indicator.
    const SCase aCases[] = {
        {R"("playerEquities": [0.5, 0, 0, 0], "houseEquities": [0.5, 0, 0, 0], )", 0,
         "strength High card;equity 50 leading;", "strength Pair;equity 50 leading;"},
        {R"("playerEquities": [0.6, 0, 0, 0], "houseEquities": [0.4, 0, 0, 0], )", 0,
         "strength High card;equity 60 leading;", "strength Pair;equity 40 behind;"},
        {R"("playerEquities": [0.2, 0, 0.3, 0], "houseEquities": [0.8, 0, 0.7, 0], )", 2,
         "strength Pair;equity 30 behind;", "strength Pair;equity 70 leading;"},
        // No equities: neither seat shows an indicator.
        {"", 1, "strength High card;hide;", "strength Pair;hide;"},
        // Streets outside pre-flop to river clear the seat.
        {R"("playerEquities": [0.5, 0, 0, 0], "houseEquities": [0.5, 0, 0, 0], )", 4, "clear;hide;", "clear;hide;"},
        {R"("playerEquities": [0.5, 0, 0, 0], "houseEquities": [0.5, 0, 0, 0], )", -1, "clear;hide;", "clear;hide;"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.strEquities + std::to_string(c.nStreet));
        ASSERT_EQ(m_upGame->GetTumbloStorage()->Parse(Answer("play", Play(c.strEquities))), 0);
        // The method takes the seat as an argument, so recording seats can be passed in place of
        // the module's own. Its last argument says whether the seat is the house.
        CRecordingSeat player(m_upGame.get());
        CRecordingSeat house(m_upGame.get());
        m_upGame->ShowPlayerContainerHandStageSpecificData(&player, c.nStreet, false);
        m_upGame->ShowPlayerContainerHandStageSpecificData(&house, c.nStreet, true);
        EXPECT_EQ(player.m_strLog, c.strPlayer);
        EXPECT_EQ(house.m_strLog, c.strHouse);
    }
}

TEST_F(TumbloPromotionGameTest, HouseStrengthIsShownOnlyWhenTheDefinitionAsks)
{
    Create("tumblo");
    StartUp();
    ASSERT_EQ(m_upGame->GetTumbloStorage()->Parse(Answer("play", Play(""))), 0);
    CRecordingSeat house(m_upGame.get());
    m_upGame->ShowPlayerContainerHandStageSpecificData(&house, 0, true);
    // A single entry: the strength is neither shown nor cleared, and the indicator is hidden
    // because the answer has no equities.
    EXPECT_EQ(house.m_strLog, "hide;");
}

// The popup has two ways in. Shown by the game at the first Idle, its check box is active and
// closing stores it; opened from the info button, the box is inactive and closing leaves the
// setting as it is.
TEST_F(TumbloPromotionGameTest, InfoPopupFromTheInfoButtonLeavesTheSettingAlone)
{
    Create("tumblo");
    StartUp();
    auto spPopup = m_upGame->GetTumbloInfoPopup();
    ASSERT_NE(spPopup, nullptr);
    // The automatic showing: closing it stores the check box.
    spPopup->Show(false);
    m_upGame->OnMessage(m_pStage, ketra_tumblo::ZRM_KETRA_TUMBLO_INFO_POPUP_HIDDEN, CKtvVariant());
    CKtvVariant value;
    ASSERT_TRUE(m_settings.GetValue(CKtvTumbloPromotionGame::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, value));
    // A known value goes in, so the check at the end compares against what stood there before the
    // second closing.
    m_settings.Set(CKtvTumbloPromotionGame::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, CKtvVariant(true));
    // From the info button the box is inactive: closing changes nothing.
    EXPECT_EQ(m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_INFO_BUTTON, CKtvVariant()), 0);
    EXPECT_TRUE(spPopup->GetVisible());
    EXPECT_FALSE(spPopup->GetCheckBoxActive());
    spPopup->Show(false);
    m_upGame->OnMessage(m_pStage, ketra_tumblo::ZRM_KETRA_TUMBLO_INFO_POPUP_HIDDEN, CKtvVariant());
    ASSERT_TRUE(m_settings.GetValue(CKtvTumbloPromotionGame::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, value));
    EXPECT_TRUE(value.AsBool());
}

// The deck's notices as the deck posts them, and the step timer's ticks.
TEST_F(TumbloPromotionGameTest, AWonFlipWalksTheStreetsSavingEachAndOffersTheNextStep)
{
    Create("tumblo");
    StartUp();
    Click(m_upGame->GetFlipButton());
    // Handed in through Handle, unlike in the tests that only fill the storage, so the answer
    // itself takes the game from PlaySent to Play.
    m_upGame->Handle(Answer("play", Round("win", R"(["play", "cashout"])", 1)));
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Base::STATE_PLAY);
    auto tick = [this] { m_upGame->OnMessage(m_upGame->TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()); };
    struct SStep {
        int nDeckMessage; // 0: a timer tick
        int nState;
    };
    // Deck notices and timer ticks take turns up to the river, and the last two steps are both
    // ticks. The order matters, since each step is taken from the state the one before has led to.
    const SStep aSteps[] = {{109236, 14}, {0, 15}, {109224, 16}, {0, 17}, {109225, 18},
                            {0, 19},      {109226, 20}, {0, 21}, {0, 13}};
    for (const SStep& step : aSteps) {
        SCOPED_TRACE(step.nState);
        if (step.nDeckMessage)
            EXPECT_EQ(m_upGame->OnMessage(m_pStage, step.nDeckMessage, CKtvVariant()), 0);
        else
            tick();
        EXPECT_EQ(m_upGame->GetCurrentGameState(), step.nState);
    }
    const std::string strRestore = R"(setRestoreState {"promogameId":"tumblo","restoreState":")";
    // Five saves follow the play, one for each step a later login can go on from: flop, turn,
    // river, showdown and subidle. Pre-flop needs none, as the play request carries it.
    const std::vector<std::string> vecExpected = {
        R"(play {"promogameId":"tumblo","restoreState":"preflop","tier":0})", strRestore + R"(flop","tier":0})",
        strRestore + R"(turn","tier":0})", strRestore + R"(river","tier":0})", strRestore + R"(showdown","tier":0})",
        strRestore + R"(subidle","tier":0})"};
    EXPECT_EQ(Requests(), vecExpected);
    // Both buttons are up because the answer offers both play and cashout.
    EXPECT_TRUE(m_upGame->GetFlipButton()->GetVisible());
    EXPECT_TRUE(m_upGame->GetCollectButton()->GetVisible());
}

TEST_F(TumbloPromotionGameTest, ShowdownEndsTheRoundByResult)
{
    struct SCase {
        const char* pszResult;
        const char* pszActions;
        int nState;
        bool bFinish;
    };
    // A loss and a win without further actions both finish the round, the win by way of the main
    // prize. A tie that offers play leads to SubIdle, and no finish is sent because the round goes
    // on.
    const SCase aCases[] = {
        {"loose", "[]", Base::STATE_IDLE, true},
        {"win", "[]", CKtvTumbloPromotionGame::eTumbloStateShowdownMainPrize, true},
        {"tie", R"(["play"])", CKtvTumbloPromotionGame::eTumbloStateSubIdle, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszResult);
        Create("tumblo");
        StartUp();
        // The round is played on the second tier while the selector stands on the first: the round finish carries
        // the round's tier even though the round data are cleared before it is sent.
        ASSERT_EQ(m_upGame->GetTumbloStorage()->Parse(Answer("play", Round(c.pszResult, c.pszActions, 1, 1))), 0);
        m_upGame->ForceStates(20, CKtvTumbloPromotionGame::eTumbloStateRiverCardCompleted);
        // Two ticks: the first leads to the showdown, the second ends it by the result.
        m_upGame->OnMessage(m_upGame->TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
        ASSERT_EQ(m_upGame->GetCurrentGameState(), CKtvTumbloPromotionGame::eTumbloStateShowdown);
        m_upGame->OnMessage(m_upGame->TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
        EXPECT_EQ(m_upGame->GetCurrentGameState(), c.nState);
        const std::vector<std::string> vecRequests = Requests();
        // The empty list is ruled out before back() is called; rfind from position 0 tests for a
        // leading "finishGame".
        const bool bFinished = !vecRequests.empty() && vecRequests.back().rfind("finishGame", 0) == 0;
        EXPECT_EQ(bFinished, c.bFinish);
        if (bFinished) {
            // Load was given tier 0, so the tier 1 in this request comes from the played round.
            EXPECT_EQ(vecRequests.back(), R"(finishGame {"promogameId":"tumblo","tier":1})");
        }
    }
}

TEST_F(TumbloPromotionGameTest, DeckNoticesAndTicksOutOfTurnChangeNothing)
{
    Create("tumblo");
    StartUp();
    // These are the notices that move the game in the walk through the streets. In Idle the same
    // ids, and a tick for the 0, neither change the state nor send a request.
    for (int nMessage : {109236, 109224, 109225, 109226, 0}) {
        SCOPED_TRACE(nMessage);
        if (nMessage)
            m_upGame->OnMessage(m_pStage, nMessage, CKtvVariant());
        else
            m_upGame->OnMessage(m_upGame->TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
        EXPECT_EQ(m_upGame->GetCurrentGameState(), Base::STATE_IDLE);
    }
    EXPECT_TRUE(Requests().empty());
}

TEST_F(TumbloPromotionGameTest, ACollectShowsThePrizeAndClosingItReturnsToIdle)
{
    struct SCase {
        bool bPopup;
        bool bMessageBox;
        int nStateAfterAnswer;
    };
    // Neither popup nor box: nobody could close them, the game goes back to Idle at once.
    const SCase aCases[] = {{true, true, Base::STATE_COLLECT_RECEIVED},
                            {false, true, Base::STATE_COLLECT_RECEIVED},
                            {false, false, Base::STATE_IDLE}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::to_string(c.bPopup) + std::to_string(c.bMessageBox));
        std::string strDefinition = TumbloDefinition();
        // The first occurrence of the id is overwritten with a name of the same 19 characters, so
        // the definition stays valid and the game finds no popup of that id.
        if (!c.bPopup)
            strDefinition.replace(strDefinition.find("tumbloPrizeWinPopup"), 19, "noPrizeWinPopupHere");
        Create("tumblo", strDefinition);
        StartUp();
        ASSERT_EQ(m_upGame->GetPrizeWinPopup() != nullptr, c.bPopup);
        if (!c.bMessageBox)
            m_upGame->DropMessageBox();
        ASSERT_EQ(m_upGame->GetTumbloStorage()->Parse(Answer("play", Round("win", R"(["play", "cashout"])", 1))), 0);
        m_upGame->ForceStates(CKtvTumbloPromotionGame::eTumbloStateShowdown,
                              CKtvTumbloPromotionGame::eTumbloStateSubIdle);
        // Sends at once, without the question that a click on the button brings up first.
        ASSERT_TRUE(m_upGame->SendCollect());
        m_upGame->Handle(Answer("cashout", R"({"tier": 0, "prize": "5 EUR"})"));
        EXPECT_EQ(m_upGame->GetCurrentGameState(), c.nStateAfterAnswer);
        if (c.bPopup) {
            EXPECT_TRUE(m_upGame->GetPrizeWinPopup()->GetVisible());
            // With a popup the game stays in CollectReceived until the hidden notice comes; that
            // notice is what leads back to Idle.
            m_upGame->OnMessage(m_pStage, ketra_tumblo::ZRM_KETRA_TUMBLO_PRIZE_WIN_POPUP_HIDDEN, CKtvVariant());
            EXPECT_EQ(m_upGame->GetCurrentGameState(), Base::STATE_IDLE);
        }
    }
}

// A login with an unfinished round on the second tier: the box over LoginReceived, then the round goes on from the
// step the restore state names; without a message box at once.
TEST_F(TumbloPromotionGameTest, AnUnfinishedRoundGoesOnFromItsRestoreState)
{
    struct SCase {
        const char* pszRestore;
        int nState;
    };
    // Each saved name leads back to a step of its own, with "preflop" going to Play. A name that
    // belongs to no step ends in Idle, so a login cannot hang on it.
    const SCase aCases[] = {{"preflop", Base::STATE_PLAY},
                            {"flop", CKtvTumbloPromotionGame::eTumbloStateFlopCards},
                            {"turn", CKtvTumbloPromotionGame::eTumbloStateTurnCard},
                            {"river", CKtvTumbloPromotionGame::eTumbloStateRiverCard},
                            {"showdown", CKtvTumbloPromotionGame::eTumbloStateShowdown},
                            {"subidle", CKtvTumbloPromotionGame::eTumbloStateSubIdle},
                            {"elsewhere", Base::STATE_IDLE}};
    for (bool bMessageBox : {true, false}) {
        for (const SCase& c : aCases) {
            SCOPED_TRACE(std::string(c.pszRestore) + (bMessageBox ? " box" : " no box"));
            Create("tumblo");
            // The login's closing brace is cut off and the refresh list put behind its last field.
            // The round sits at index 1 and carries no tier of its own: the index alone makes it
            // the second tier.
            const std::string strLogin = std::string(kLogin).substr(0, std::string(kLogin).rfind('}')) +
                                         R"(, "refresh": [0, {"playerCards": ["As", "Kd"], "houseCards": ["Qh", "Qc"],
                 "tableCards": ["2s", "7d", "Jc", "Ks", "3h"], "result": "win", "action": ["play"],
                 "reachedPosition": 1, "restoreState": ")" + c.pszRestore + R"("}]})";
            StartUp(strLogin, !bMessageBox);
            // The box holds the game in LoginReceived until its result comes; with no box the
            // round has already gone on inside StartUp.
            if (bMessageBox) {
                EXPECT_EQ(m_upGame->GetCurrentGameState(), Base::STATE_LOGIN_RECEIVED);
                m_upGame->OnMsgBoxUnfinishedGameRoundResult(0, CKtvVariant());
            }
            EXPECT_EQ(m_upGame->GetCurrentGameState(), c.nState);
            // The mark of the unfinished round is used up for each name, the unknown one included.
            EXPECT_FALSE(m_upGame->GetTumbloStorage()->IsBrokenGame());
            // The restored round belongs to its own tier; "subidle" is not saved again.
            EXPECT_EQ(m_upGame->GetTumbloStorage()->GetGameRoundTierWithManualValue(), 1);
            for (const std::string& strRequest : Requests())
                EXPECT_EQ(strRequest.find("subidle"), std::string::npos) << strRequest;
        }
    }
}

// The prize table's list binds its items from the storage while it lays out, on the render thread under its stage's
// lock, as login answers rebuild the prize tables on the message thread: a list sees one whole answer or the other.
TEST_F(TumbloPromotionGameTest, APrizeListLayingOutWhileALoginAnswerRebuildsThePrizesSeesOneWholeAnswer)
{
    Create("tumblo", TumbloTestDefinitionWithTableText(TumbloVariables()));
    StartUp();
    PickFirstTier();
    const auto spTable = m_upGame->GetPrizeTable();
    ASSERT_TRUE(spTable && spTable->GetStage() && spTable->GetStorage());
    // Forty prizes against the three of kLogin, so a count tells which of the two answers was
    // read.
    std::string strLong = R"({"tokensAvailable": [3, 1, 0], "prizeTable": [{"maxPosition": 40, "prizes": [)";
    for (int i = 1; i <= 40; ++i)
        strLong += (i > 1 ? ", [" : "[") + std::to_string(i) + R"(, "Prize )" + std::to_string(i) + R"("])";
    strLong += R"(]}, {"maxPosition": 1, "prizes": [[1, "1 EUR"]]}, {"maxPosition": 1, "prizes": [[1, "x"]]}]})";
    std::atomic<bool> bStop{false};
    // Written by the layout thread and read after join(), so it needs no lock of its own. As a set
    // it keeps each count once, however many passes there are.
    std::set<int> setCounts;
    // The thread plays the part of the list laying out. No ASSERT may come between here and
    // join(): it would return from the test, and destroying a thread that is still joinable ends
    // the process.
    std::thread layout([&] {
        while (!bStop.load()) {
            // The lock covers the count and all the reads that rest on it. Taken anew on each
            // turn, it lets an answer in between two passes but not in the middle of one.
            ktvpokerlib::CKtvStageLock lock(spTable->GetStage());
            const int nCount = spTable->PrizeCount();
            ketra_tumblo::CKtvTumbloPromoGameDataStorage* pStorage = spTable->GetStorage();
            const int nTier = pStorage->GetGameRoundTierWithManualValue();
            for (int i = 0; i < nCount; ++i) {
                const auto* pRecord = pStorage->FindPrizeTableItem(nTier, i);
                if (!pRecord || pRecord->strName.empty())
                    setCounts.insert(-1);
            }
            setCounts.insert(nCount);
        }
    });
    // Even turns bring 40 prizes and odd turns 3, so each answer changes the count.
    for (int i = 0; i < 200; ++i)
        m_upGame->Handle(Answer("login", i % 2 ? kLogin : strLong));
    bStop = true;
    layout.join();
    // -1: a record of the count read missing or empty.
    for (int nCount : setCounts)
        EXPECT_TRUE(nCount == 3 || nCount == 40) << nCount;
}

TEST_F(TumbloPromotionGameTest, ARestoreAtTheTurnPlacesTheEarlierStreetsAtOnceAndDealsTheTurn)
{
    // The definition below asks for a card of this type, so the type is registered with the
    // creator before the game makes its objects.
    libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->Register(
        ::CKtvPokerPlayingCard3D::TYPE_NAME, ::CKtvPokerPlayingCard3D::CreateWithInit);
    // The deck's cards and deals: each card moves from the deck to its place in 300 ms.
    const std::string strMove = R"([{"time": 0, "x": 0, "y": 0}, {"time": 300, "x": 50, "y": 0}])";
    // Two moves for each of the two hands, three for the flop and one each for turn and river make
    // the nine cards of a flip.
    Create("tumblo", TumbloDefinition(TumbloVariables(),
                                      R"("defTableCard3dObject": {"type": "tweenanimation_ltd",
                                           "children": [{"type": "ktvpokerplayingcard3d"}]},
                                         "defTableCardDeckDefaultSetup": {"size3d": [29, 40, 0.3]},
                                         "defTable3dCardsAnimations": {"preflop": {"0": [)" +
                                          strMove + "," + strMove + R"(], "1": [)" + strMove + "," + strMove +
                                          R"(]}, "flopCard0": )" + strMove + R"(, "flopCard1": )" + strMove +
                                          R"(, "flopCard2": )" + strMove + R"(, "turn": )" + strMove +
                                          R"(, "river": )" + strMove + "}"));
    const std::string strLogin = std::string(kLogin).substr(0, std::string(kLogin).rfind('}')) +
                                 R"(, "refresh": [0, {"playerCards": ["As", "Kd"], "houseCards": ["Qh", "Qc"],
         "tableCards": ["2s", "7d", "Jc", "Ks", "3h"], "result": "win", "action": ["play"],
         "reachedPosition": 1, "restoreState": "turn"}]})";
    // The message box is dropped, so the restored round goes on inside StartUp, before the test
    // looks at the deck.
    StartUp(strLogin, true);
    ASSERT_EQ(m_upGame->GetCurrentGameState(), CKtvTumbloPromotionGame::eTumbloStateTurnCard);
    const auto& spDeck = m_upGame->GetCardDeck();
    ASSERT_NE(spDeck, nullptr);
    // Nothing has advanced the deck's animations: the hole cards and the flop are in place already, the turn is on
    // its way.
    EXPECT_TRUE(spDeck->IsPreFlopDealt());
    EXPECT_TRUE(spDeck->IsFlopDealt(true)) << "the flop is placed without its deal";
    // The argument sets how strict the question is: with false a card on its way counts as dealt,
    // with true only one that has arrived.
    EXPECT_TRUE(spDeck->IsTurnDealt(false));
    EXPECT_FALSE(spDeck->IsTurnDealt(true)) << "the turn is dealt with its animation";
    EXPECT_FALSE(spDeck->IsRiverDealt(false));
}

TEST_F(TumbloPromotionGameTest, TableGroupIsCentredAcrossAndPlacedByOrientation)
{
    struct SCase {
        int nWidth, nHeight, nDesignedWidth, nDesignedHeight;
        bool bPortrait;
        int nX, nY;
    };
    // Across, half of the spare width goes to the left: (2048 - 1600) / 2 = 224. Down it is a
    // quarter in landscape, (1152 - 900) / 4 = 63, and half in portrait, (1800 - 1600) / 2 = 100.
    // A stage smaller than designed gives negative places, (1000 - 1600) / 2 = -300 and (600 -
    // 900) / 4 = -75, and a spare pixel of 1 halves to 0.
    const SCase aCases[] = {
        {2048, 1152, 1600, 900, false, 224, 63},
        {1600, 900, 1600, 900, false, 0, 0},
        {1000, 600, 1600, 900, false, -300, -75}, // a stage smaller than designed
        {900, 1600, 900, 1600, true, 0, 0},
        {1000, 1800, 900, 1600, true, 50, 100},
        {901, 1601, 900, 1600, true, 0, 0},       // halvings are shifts
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::to_string(c.nWidth) + "x" + std::to_string(c.nHeight));
        int nX = 0, nY = 0;
        CKtvTumbloPromotionGame::TableGroupPosition(c.nWidth, c.nHeight, c.nDesignedWidth, c.nDesignedHeight,
                                                    c.bPortrait, nX, nY);
        EXPECT_EQ(nX, c.nX);
        EXPECT_EQ(nY, c.nY);
    }
}

} // namespace
} // namespace ktvpokertest
