// The tournament table with its popups on one stage whose messages the test hands back: a bust offer opens the
// rebuy and add-on popup (made once), the break notice shows the simple counter and the counter's click is no
// request while the rebuy popup is open, every notice but a break goes to the notice popup first, the hand's end
// hides the break popup in front, and the first load of a session marks the first break.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEvent.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/tournament/CKtvPokerMttBreakAdvancedPopup.h"
#include "pokerlib/table/tournament/CKtvPokerMttBreakSimplePopup.h"
#include "pokerlib/table/tournament/CKtvPokerMttNotificationSimplePopup.h"
#include "pokerlib/table/tournament/CKtvPokerMttRebuyAddonPopup.h"
#include "pokerlib/table/tournament/CKtvPokerTournamentInfoPopup.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CRequestRecorder.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/table/tournament/support/CTournamentPopupsDatabase.h"
#include "pokerlib/tests/table/tournament/support/TournamentPopupDefinitions.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace mtttablepopupstest {

using namespace ktvpokerlib;
using Parameters = IKtvPokerTable::CPokerTableParameters;
using ktvpokertest::CDirectTableStage;
using ktvpokertest::CScriptedTableState;

// Keys the tournament both in the table's parameters and in the fake tournaments table. SetUp uses
// the same number for the table id, so a mix-up of the two ids would not show in these tests.
constexpr uint64_t kTournament = 9100;
// The clock stands still at this second, so a break's end can be written as NOW plus the seconds
// left and the counter's text is exact.
constexpr int64_t NOW = 1'800'000'000;

// A tournament table whose layout, modal and game stages are the test's one stage; it makes the advanced popup
// of a subclass with no pages, as the application makes its own.
class CPopupsTable : public CMttPokerTableLibBase {
public:
    // Returns no page for whatever sub-page is asked for, so the popup's own opening and closing
    // can be tested without page layouts.
    class CPagelessPopup : public CKtvPokerMttBreakAdvancedPopup {
    protected:
        IKtvPokerMttBreakAdvancedPopupPage* CreateNewSubPageInstance(const __SSubPageData__&) override
        {
            return nullptr;
        }
    };

    // The stage and the parameters must be in place before the last call, which builds the modal
    // elements. Inside this constructor's body virtual calls already reach the overrides below,
    // and the stage getters return m_pMainStage, which would still be unset if the call came
    // earlier.
    CPopupsTable(libzarn::CStage* pStage, Parameters params, IKtvPokerDBTournamentsDataTable* pTournaments)
    {
        m_pMainStage = pStage;
        // Read before the next line moves params away.
        m_uTableId = params.m_uTableId;
        m_spParameters.Reset(std::move(params));
        m_pTournamentsTable = pTournaments;
        CreateModalStageUIElements(pStage);
    }
    ~CPopupsTable() override
    {
        // Has to run here and not be left to the base destructor: by then the overrides would no
        // longer apply and m_state would be gone. The stage belongs to the fixture, so its pointer
        // is only cleared, after the popups are taken down.
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    libzarn::IStage* GetActiveModalStageByCurrentOrientation() override { return m_pMainStage; }
    libzarn::IStage* GetActiveLayoutStageByCurrentOrientation() override { return m_pMainStage; }
    libzarn::IStage* GetActiveGameStageByCurrentOrientation() override { return m_pMainStage; }
    void ReconfigurePlayers(int32_t) override {}
    // Ignores both format arguments and groups no digits: 1000 becomes "$1000".
    TKtvString<char> FormatMoney(int64_t nAmount, eMoneyFormat, eSpecialChipsFormat) override
    {
        return TKtvString<char>(("$" + std::to_string(nAmount)).c_str());
    }
    // Safe to call repeatedly: an existing popup is kept and reported as success. The member is
    // set only after registration succeeded, so a failed attempt leaves it null and a later call
    // tries again.
    bool CreateBreakAdvancedPopupInstance() override
    {
        if (m_spBreakAdvancedPopup)
            return true;
        auto spPopup = std::make_shared<CPagelessPopup>();
        if (!CreateRegisteredView(m_pMainStage, "mttTableBreakAdvancedPopup", spPopup, spPopup, TABLE_STAGE_LAYOUT))
            return false;
        spPopup->SetTournamentId(TournamentId());
        m_spBreakAdvancedPopup = spPopup;
        return true;
    }
    // Runs the marking step alone, so a test can repeat it without loading a table.
    void LoadedDuringSession() { MarkFirstBreakOfSession(); }

    // Stands in for the table state through GetCurrentTableState, which therefore never returns
    // null here. No test fills it with a hand.
    CKtvPokerDataTableState m_state;
};

class MttTablePopupsTest : public ktvpokertest::CFrameworkSuite {
protected:
    // Clock, database, labels and popup definitions come before the table, because its constructor
    // already builds the notice popup from what is on the stage. A failed assertion returns from
    // here with m_upTable still null; the test body is then skipped and TearDown copes with the
    // null pointer.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CDateTimeUtil::SetFixedTime(NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // The placeholder takes the remaining time, as in "Break 2:05".
        m_localizer.Labels({{"table.tournament.notify.break", "Break {0}"},
                            {"table.tournament.notify.handForHand", "Hand for hand"}});
        for (const std::string& strDefinition :
             {ktvpokertest::RebuyPopupDefinition("mttRebuyAddonPopup"),
              ktvpokertest::BreakSimpleDefinition("mttBreakSimplePopup"),
              ktvpokertest::NotificationDefinition("mttNotificationSimplePopup"),
              ktvpokertest::BreakAdvancedDefinition("mttTableBreakAdvancedPopup", 0)})
            ASSERT_NE(m_stage.Add(strDefinition.c_str()), nullptr);
        Parameters params;
        params.m_uTournamentId = kTournament;
        params.m_uTableId = 9100;
        params.m_strInstance = "mt0055";
        params.m_strTableJid = "t9100@game.localhost/1";
        m_upTable = std::make_unique<CPopupsTable>(m_stage.Stage(), params, &m_tournaments);
    }
    void TearDown() override
    {
        // The table goes first, while the database and the fixed clock it may use are still in
        // place.
        m_upTable.reset();
        CKtvPokerLibApplicationFactory::Reset();
        CDateTimeUtil::SetFixedTime(0);
    }
    // Passes the payload straight to the table as a "tour" message from "notify" and returns
    // whether the table took it. Whatever the handling posts stays queued until Deliver().
    bool Tour(const std::string& strPayload)
    {
        return m_upTable->HandleTableEvent(CScriptedTableState::Parse(strPayload.c_str()), "notify", "tour", "");
    }
    // Hands the table what it posted until nothing more comes; the ids handed, in order.
    std::vector<int> Deliver()
    {
        std::vector<int> vecAll;
        // Handling one message may post another, so a single round is not enough. The limit of
        // eight rounds keeps a message that reposts itself from hanging the test.
        for (int i = 0; i < 8; ++i) {
            const std::vector<int> vec = m_stage.Deliver(*m_upTable);
            if (vec.empty())
                break;
            vecAll.insert(vecAll.end(), vec.begin(), vec.end());
        }
        return vecAll;
    }
    // Calls the table's OnMessage directly with the named object as sender, bypassing the queue.
    // Direct effects can be checked at once, posted ones after Deliver().
    void Click(const char* pszId)
    {
        m_upTable->OnMessage(m_stage.Stage()->GetDisplayObject(std::string(pszId)), 514, CKtvVariant());
    }
    static bool Has(const std::vector<int>& vec, int nId) { return std::find(vec.begin(), vec.end(), nId) != vec.end(); }

    std::shared_ptr<ktvpokertest::CTournamentPopupsDatabase> m_spDatabase =
        std::make_shared<ktvpokertest::CTournamentPopupsDatabase>();
    ktvpokertest::CFakeTournamentsTable m_tournaments;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvpokertest::CRequestRecorder m_requests;
    CDirectTableStage m_stage{false};
    // Declared last so that it is destroyed before the stage and the tournaments table, to which
    // it holds plain pointers.
    std::unique_ptr<CPopupsTable> m_upTable;
};

TEST_F(MttTablePopupsTest, ABustOfferOpensTheRebuyPopupMadeOnce)
{
    ASSERT_EQ(m_upTable->GetRebuyAddonPopup(), nullptr) << "made at the first need";
    ASSERT_TRUE(Tour(R"({"type":"rebuybroke","rebuytimeout":30,"cost":1000,"chips":5000})"));
    Deliver();
    CKtvPokerMttRebuyAddonPopup* pPopup = m_upTable->GetRebuyAddonPopup();
    ASSERT_NE(pPopup, nullptr);
    EXPECT_TRUE(pPopup->GetVisible());
    EXPECT_EQ(pPopup->GetMode(), CKtvPokerMttRebuyAddonPopup::MODE_REBUY);
    // Closing declines the bust offer; the next offer shows the same popup again.
    Click("mttRebuyAddonPopupButtonClose");
    EXPECT_FALSE(pPopup->GetVisible());
    // Comparing the whole list also proves that closing sent exactly one request; the null
    // buyInType is what marks it as a refusal.
    EXPECT_EQ(m_requests.Params("mttrebuy"),
              std::vector<std::string>{R"({"buyInType":null,"instance":"mt0055","tid":9100})"});
    // Empties the queue of what the closing posted, so the second offer starts clean.
    Deliver();
    ASSERT_TRUE(Tour(R"({"type":"rebuybroke","rebuytimeout":30,"cost":1000,"chips":5000})"));
    Deliver();
    // The same address shows that the popup was reused, not built again.
    EXPECT_EQ(m_upTable->GetRebuyAddonPopup(), pPopup);
    EXPECT_TRUE(pPopup->GetVisible());
}

TEST_F(MttTablePopupsTest, ABreakDuringAHandShowsTheSimpleCounterAndItsClickWaitsForTheRebuyPopup)
{
    ASSERT_TRUE(Tour(R"({"type":"break","breaktype":"break","continues":)" + std::to_string(NOW + 125) + "}"));
    Deliver();
    CKtvPokerMttBreakSimplePopup* pSimple = m_upTable->GetBreakSimplePopup();
    ASSERT_NE(pSimple, nullptr);
    EXPECT_TRUE(pSimple->GetVisible());
    auto* pText = static_cast<libzarn::ITextField*>(m_stage.Stage()
                                                         ->GetDisplayObject(std::string("mttBreakSimplePopupTextRemaining"))
                                                         ->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    // 125 seconds are 2 times 60 plus 5, hence 2:05.
    EXPECT_EQ(std::string(pText->GetText().c_str()), "Break 2:05");
    // With the rebuy popup open the counter's click asks for nothing.
    ASSERT_TRUE(Tour(R"({"type":"rebuybroke","rebuytimeout":30,"cost":1000})"));
    Deliver();
    ASSERT_TRUE(m_upTable->GetRebuyAddonPopup()->GetVisible());
    Click("mttBreakSimplePopup");
    EXPECT_FALSE(Has(Deliver(), ZRM_KTVPOKERLIB_MTT_BREAK_POPUP_SHOW));
    // Closed, the click opens the advanced popup, marked as the player's; the tournament information popup the
    // player had open goes.
    Click("mttRebuyAddonPopupButtonClose");
    Deliver();
    // The information popup needs its definition on the stage before it is toggled; only this test
    // uses it, so SetUp leaves it out.
    ASSERT_NE(m_stage.Add(R"({"type": "group", "id": "tournamentTableInfoPopup", "visible": false,
        "tag": {"layoutDefaultId": "tournamentTableInfoPopupLayout"}, "children": [
        {"type": "group", "id": "tournamentTableInfoPopupLayout", "children": [
          {"type": "text", "id": "tournamentTableInfoPopupTextItem0", "width": 200, "height": 20}]}]})"),
              nullptr);
    m_upTable->ToggleTournamentInfoPopup();
    ASSERT_NE(m_upTable->GetTournamentInfoPopup(), nullptr);
    ASSERT_TRUE(m_upTable->GetTournamentInfoPopup()->GetVisible());
    Click("mttBreakSimplePopup");
    EXPECT_TRUE(Has(Deliver(), ZRM_KTVPOKERLIB_MTT_BREAK_POPUP_SHOW));
    EXPECT_FALSE(m_upTable->GetTournamentInfoPopup()->GetVisible());
    CKtvPokerMttBreakAdvancedPopup* pAdvanced = m_upTable->GetBreakAdvancedPopup();
    ASSERT_NE(pAdvanced, nullptr);
    // The test gives the tournament a record only now, ending at the same second as the notice.
    // The first click was checked for its message and the closed information popup; the advanced
    // popup's visibility is checked after the second click, with this record present.
    m_tournaments.m_data[kTournament] =
        CScriptedTableState::Parse(("{\"breakEnds\":" + std::to_string(NOW + 125) + "}").c_str());
    Click("mttBreakSimplePopup");
    Deliver();
    EXPECT_TRUE(pAdvanced->GetVisible());
    EXPECT_TRUE(pAdvanced->IsOpenedManually());
    EXPECT_FALSE(pSimple->GetVisible()) << "the advanced popup replaces the counter";
    // Closing the advanced popup brings the counter back.
    Click("mttTableBreakAdvancedPopupExitButton");
    Deliver();
    EXPECT_FALSE(pAdvanced->GetVisible());
    EXPECT_TRUE(pSimple->GetVisible());
}

// During a hand the counter shows clear; once the stage was laid out its look over the seats is decided (no seat
// in play under it here: opaque), once only.
TEST_F(MttTablePopupsTest, TheCounterShownDuringAHandIsDecidedAfterTheNextLayoutPass)
{
    ASSERT_TRUE(Tour(R"({"type":"break","breaktype":"break","continues":)" + std::to_string(NOW + 125) + "}"));
    Deliver();
    // The test sends no hand and no showdown: the notice alone sets this flag.
    ASSERT_TRUE(m_upTable->GetBreakFlags().bDuringHand);
    ASSERT_NE(m_upTable->GetBreakSimplePopup(), nullptr);
    libzarn::IDisplayObject* pRoot = m_stage.Stage()->GetDisplayObject(std::string("mttBreakSimplePopup"));
    ASSERT_TRUE(pRoot->GetVisible());
    // The counter counts as visible while its alpha is 0, so GetVisible alone does not tell
    // whether a player can see it.
    EXPECT_FLOAT_EQ(pRoot->GetAlpha(), 0.0f) << "clear until it was laid out";
    // Raises the layout event by hand and returns the ids that followed. The alpha changes only in
    // the handling of the posted message, so delivery belongs to the pass.
    const auto layoutPass = [this] {
        m_stage.Stage()->DispatchEventWith(libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED, false,
                                           static_cast<libzarn::IStage*>(m_stage.Stage()));
        return Deliver();
    };
    EXPECT_TRUE(Has(layoutPass(), ZRM_KTVPOKERLIB_MTT_INTERNAL_BREAK_LAYOUT_DONE));
    EXPECT_FLOAT_EQ(pRoot->GetAlpha(), 0.8f) << "no seat in play under it";
    EXPECT_FALSE(Has(layoutPass(), ZRM_KTVPOKERLIB_MTT_INTERNAL_BREAK_LAYOUT_DONE)) << "the wait is for one pass";
}

TEST_F(MttTablePopupsTest, NoticesButABreakGoToTheNoticePopupFirst)
{
    IKtvPokerMttNotificationView* pNotice = m_upTable->GetNotificationPopup();
    ASSERT_NE(pNotice, nullptr) << "made with the modal stage";
    EXPECT_TRUE(Tour(R"({"type":"handforhand"})"));
    EXPECT_TRUE(pNotice->GetVisible());
    // The rebuy popup is still unmade, so the notice was not passed on to it.
    EXPECT_EQ(m_upTable->GetRebuyAddonPopup(), nullptr);
    // An offer is no notice: it goes on to the rebuy reading.
    EXPECT_TRUE(Tour(R"({"type":"rebuy","cost":1000})"));
    EXPECT_TRUE(m_upTable->IsMttRebuyAvailable());
    // The kind is still that of the earlier notice, which shows that the offer did not overwrite
    // it.
    EXPECT_EQ(static_cast<CKtvPokerMttNotificationSimplePopup*>(pNotice)->GetNoticeKind(),
              CKtvPokerMttNotificationSimplePopup::NOTICE_HAND_FOR_HAND);
    // The hand's end hides the notice.
    m_stage.Stage()->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_NEW_HAND_STARTED, CKtvVariant());
    Deliver();
    EXPECT_FALSE(pNotice->GetVisible());
}

TEST_F(MttTablePopupsTest, TheFirstLoadOfASessionMarksTheFirstBreak)
{
    CKtvVariant value;
    m_upTable->LoadedDuringSession();
    // The lookup must succeed as well: a missing setting and a stored false are different results.
    ASSERT_TRUE(m_spDatabase->m_localSettings.GetValue(CKtvPokerMttBreakAdvancedPopup::FIRST_BREAK_SETTING, value));
    EXPECT_FALSE(value.AsBool());
    // Turned to true by hand because the first call stored false; a second write of false would
    // otherwise go unnoticed.
    m_spDatabase->m_localSettings.SetValue(CKtvPokerMttBreakAdvancedPopup::FIRST_BREAK_SETTING, CKtvVariant(true));
    m_upTable->LoadedDuringSession();
    ASSERT_TRUE(m_spDatabase->m_localSettings.GetValue(CKtvPokerMttBreakAdvancedPopup::FIRST_BREAK_SETTING, value));
    EXPECT_TRUE(value.AsBool()) << "a later table leaves the session's first break alone";
}

} // namespace mtttablepopupstest
