// The server's leave: a plain confirmation, the refusals and removals with their boxes, and the tournament ends
// of a sit-and-go and of a multi-table tournament (railing offered or not, bounty lines, the finish and win
// texts), each with its exact text built from localized texts T(k) = "<k>" and its result handler.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutUI.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/table/module/support/TTableRequestsSuite.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

using namespace ktvpokerlib;
using Parameters = IKtvPokerTable::CPokerTableParameters;
using ktvpokertest::CDirectTable;
using ktvpokertest::CDirectTableStage;
using ktvpokertest::CScriptedTableState;

class CAngleLocalizer : public libzarn::CLangLocalizer {
public:
    // The brackets show which texts went through the localizer: "<message.ELIMINATED>" was looked
    // up by the table, while "message.KICKED" without brackets reached the box as a bare key.
    TKtvString<char> GetText(const TKtvString<char>& label, bool) const override
    {
        return TKtvString<char>("<") + label + ">";
    }
};

// Records each box and which of the table's answers its button would run.
class CLeaveTable : public CDirectTable {
public:
    using CDirectTable::CDirectTable;
    using CDirectTable::ShowModalMessageBox;
    using CDirectTable::ReadLeaveBounties;
    // Answers the box at once, so that the handler overrides below reveal which one was bound. An
    // entry reads text, buttons, number of tags, handler: "message.KICKED |1|2|leave" has one
    // button and two placeholders. The name is cleared first, so a box without a handler ends in
    // an empty field and not in the previous box's name.
    void ShowModalMessageBox(const Str&, const Str& strText, int32_t nButtons,
                             const SMessageBoxParameters::ResultFunction& fnResult,
                             const CKtvVariant::VariantVector& vecTags, const Str&, uint32_t) override
    {
        strHandler.clear();
        if (fnResult)
            fnResult(7, CKtvVariant());
        vecBoxes.push_back(std::string(strText.c_str()) + " |" + std::to_string(nButtons) + "|" +
                           std::to_string(vecTags.size()) + "|" + strHandler);
    }
    // These overrides stand in for the table's real answers and ignore the button and data, so
    // answering from inside the box call has no further effect on the table.
    void OnLeaveConfirmBoxResult(int, const CKtvVariant&) override { strHandler = "leave"; }
    void OnInsufficientFundsConfirmBoxResult(int, const CKtvVariant&) override { strHandler = "funds"; }
    void OnLoneRangerConfirmBoxResult(int, const CKtvVariant&) override { strHandler = "lone"; }
    void OnMttEndedConfirmBoxResult(int, const CKtvVariant&) override { strHandler = "mtt"; }
    void OnSngEndedConfirmBoxResult(int, const CKtvVariant&) override { strHandler = "sng"; }
    void SetLocalizer(libzarn::CLangLocalizer* pLocalizer) { m_pLangLocalizer = pLocalizer; }
    void SetSubscribedTournament(uint64_t uId) { m_uSubscribedTournamentId = uId; }
    uint64_t ResumeHandId() const { return m_spParameters->m_uResumeHandId; }
    void GiveSitOutPanel(const std::shared_ptr<CKtvPokerTableLeaveSitOutUI>& spPanel) { m_spLeaveSitOutUI = spPanel; }

    std::vector<std::string> vecBoxes;
    std::string strHandler;
};

// A leave and sit-out panel that counts its resets.
class CResetCountingPanel : public CKtvPokerTableLeaveSitOutUI {
public:
    using CKtvPokerTableLeaveSitOutUI::CKtvPokerTableLeaveSitOutUI;
    // Counts without running the base reset.
    void ResetGame() override { ++nResets; }
    int nResets = 0;
};

class TableLeaveTest : public ktvpokertest::TTableRequestsSuite<ktvpokertest::CFakeTablesManager> {
protected:
    void ReleaseTable() override { m_upTable.reset(); }
    // The resume hand id is deliberately not zero, so that reading 0 after a leave proves it was
    // cleared.
    static Parameters Tournament()
    {
        Parameters params;
        params.m_uTournamentId = 9001;
        params.m_strInstance = "mt000001";
        params.m_uTableId = 5;
        params.m_uResumeHandId = 33;
        return params;
    }
    // Starts from the tournament parameters but zeroes the tournament id, so the table is told
    // apart by its sit-and-go ids. The 42 is the id the test subscribes to and expects to see
    // unsubscribed.
    static Parameters SitAndGo()
    {
        Parameters params = Tournament();
        params.m_uTournamentId = 0;
        params.m_nSngId = 501;
        params.m_uSngTournamentId = 42;
        params.m_strInstance = "sg000001";
        return params;
    }
    // Each call replaces the table, so recorded boxes start empty and a reference from an earlier
    // call is no longer valid. The new table is constructed before the old one is destroyed.
    CLeaveTable& Open(const Parameters& params)
    {
        m_upTable = std::make_unique<CLeaveTable>(m_stage.Stage(), params);
        m_upTable->SetLocalizer(&m_localizer);
        return *m_upTable;
    }
    void Leave(const char* pszPayload)
    {
        EXPECT_TRUE(m_upTable->HandleTableEvent(CScriptedTableState::Parse(pszPayload), "leave", "", ""));
    }
    // Takes the waiting window messages and keeps just their ids. Tests call it once after Open
    // and drop the result, so that the next call shows what the leave itself posted.
    std::vector<std::string> Posted()
    {
        std::vector<std::string> vec;
        for (const auto& [nId, payload] : m_stage.m_window.TakeMessages())
            vec.push_back(std::to_string(nId));
        return vec;
    }

    // Members are destroyed in reverse order, so the table goes before the stage and the localizer
    // it holds by raw pointer. Keep the table last.
    CAngleLocalizer m_localizer;
    CDirectTableStage m_stage{false};
    std::unique_ptr<CLeaveTable> m_upTable;
};

TEST_F(TableLeaveTest, PlainLeaveClosesAndRefusalsExplainThemselves)
{
    struct SCase {
        const char* pszPayload;
        const char* pszBox; // null: no box
    };
    // The last code is full of format markers and must come out unchanged, which shows that a
    // server code is not used as a format string. The tag count follows "phs": two entries give 2,
    // a missing list gives 0.
    const SCase aCases[] = {
        {R"({"instance": "mt000001"})", nullptr},
        {R"({"errorcode": "INSUFFICIENT_FUNDS", "phs": ["1"]})", "message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT |2|1|funds"},
        {R"({"errorcode": "LONE_RANGER"})", "message.LONE_RANGER |2|0|lone"},
        {R"({"errorcode": "KICKED", "phs": ["a", "b"]})", "message.KICKED |1|2|leave"},
        {R"({"errorcode": "%s%n{0}"})", "message.%s%n{0} |1|0|leave"},
    };
    for (const SCase& c : aCases) {
        Open(Tournament());
        Posted();
        Leave(c.pszPayload);
        EXPECT_TRUE(m_upTable->m_bLeftServer) << c.pszPayload;
        EXPECT_EQ(m_upTable->vecBoxes, c.pszBox ? std::vector<std::string>{c.pszBox} : std::vector<std::string>{})
            << c.pszPayload;
        const std::vector<std::string> vecPosted = Posted();
        // A plain leave posts its message at once. With a box nothing is posted yet, since that is
        // left to the answer.
        EXPECT_EQ(vecPosted, c.pszBox ? std::vector<std::string>{} : std::vector<std::string>{"109204"})
            << c.pszPayload;
        if (c.pszBox) {
            EXPECT_EQ(m_upTable->ResumeHandId(), 0u) << c.pszPayload;
        }
    }
}

TEST_F(TableLeaveTest, MultiTableTournamentEndsOfferRailingWithTheirTexts)
{
    struct SCase {
        const char* pszName;
        const char* pszPayload;
        uint32_t nOpened;
        const char* pszBox;
    };
    // Railing needs room for another table: with 2 of 8 open the box has two buttons and the "mtt"
    // handler, with 8 of 8 it falls back to the bare key, one button and "leave". A win offers no
    // railing either. The bounty line needs a third placeholder, so ["5", "$3"] gets none although
    // it holds an amount.
    const SCase aCases[] = {
        {"eliminated, railing possible", R"({"errorcode": "ELIMINATED", "phs": ["5"]})", 2,
         "<message.ELIMINATED>\n\n<table.dialogs.mtt.startRailing> |2|1|mtt"},
        {"eliminated with bounties but no celebration", R"({"errorcode": "ELIMINATED", "phs": ["5", "-", "$3"]})", 2,
         "<message.ELIMINATED>\n<table.tournament.winCelebration.wonInBounties>!\n\n"
         "<table.dialogs.mtt.startRailing> |2|3|mtt"},
        {"eliminated, short placeholders", R"({"errorcode": "ELIMINATED", "phs": ["5", "$3"]})", 2,
         "<message.ELIMINATED>\n\n<table.dialogs.mtt.startRailing> |2|2|mtt"},
        {"eliminated at the tables limit", R"({"errorcode": "ELIMINATED", "phs": ["5", "x", "y"]})", 8,
         "message.ELIMINATED |1|3|leave"},
        {"finished", R"({"errorcode": "TOURFINISH", "phs": ["3"]})", 2,
         "<message.TOURFINISH>\n\n<table.dialogs.mtt.startRailing> |2|1|mtt"},
        {"won", R"({"errorcode": "TOURWIN", "phs": ["1"]})", 2, "message.TOURWIN |1|1|leave"},
    };
    for (const SCase& c : aCases) {
        m_tablesManager.m_nLimit = 8;
        m_tablesManager.m_nOpened = c.nOpened;
        Open(Tournament()).m_state.m_spTag.reset();
        Posted();
        Leave(c.pszPayload);
        // Unlike a plain leave or a refusal, a tournament end does not mark the table as having
        // left the server, and it posts a different message id although a box is shown.
        EXPECT_FALSE(m_upTable->m_bLeftServer) << c.pszName;
        EXPECT_EQ(m_upTable->vecBoxes, std::vector<std::string>{c.pszBox}) << c.pszName;
        EXPECT_EQ(Posted(), std::vector<std::string>{"109202"}) << c.pszName;
    }
}

TEST_F(TableLeaveTest, SitAndGoEndUnsubscribesResetsAndOffersAnotherGame)
{
    // Both codes lead to the same offer of another game, whereas a multi-table win gets a plain
    // box.
    for (const char* pszCode : {"ELIMINATED", "TOURWIN"}) {
        Open(SitAndGo()).SetSubscribedTournament(42);
        auto spPanel = std::make_shared<CResetCountingPanel>(m_upTable.get());
        m_upTable->GiveSitOutPanel(spPanel);
        // Drops requests made while opening, so the check below sees exactly the one unsubscribe
        // caused by the leave.
        Requests();
        Leave((std::string(R"({"errorcode": ")") + pszCode + R"(", "phs": ["2"]})").c_str());
        EXPECT_EQ(spPanel->nResets, 1) << "the sit-out panel keeps the ended game's state";
        EXPECT_EQ(m_upTable->vecBoxes, std::vector<std::string>{std::string("<message.") + pszCode +
                                                                ">\n\n<table.dialogs.sng.playAnother> |2|1|sng"});
        EXPECT_EQ(Requests(), std::vector<std::string>{R"(details_unsubscribe {"ids":[42]})"}) << pszCode;
        EXPECT_EQ(m_upTable->GetSubscribedTournamentId(), 0u);
        EXPECT_EQ(m_upTable->ResumeHandId(), 0u);
        EXPECT_FALSE(m_upTable->m_bLeftServer);
    }
}

TEST_F(TableLeaveTest, BountyFlagsNeedThreePlaceholders)
{
    struct SCase {
        const char* pszTags;
        bool bA, bB;
    };
    // The first flag follows the second placeholder and the second flag the third; "-" means no
    // bounty. So ["1", "$2", "-"] gives true and false. Fewer than three entries give neither, and
    // values that are not strings, such as 5 or {}, count as present.
    const SCase aCases[] = {{R"([])", false, false},
                            {R"(["1", "2"])", false, false},
                            {R"(["1", "-", "$3"])", false, true},
                            {R"(["1", "$2", "-"])", true, false},
                            {R"(["1", "$2", "$3"])", true, true},
                            {R"(["1", 5, {}])", true, true}};
    for (const SCase& c : aCases) {
        const auto bounties = CLeaveTable::ReadLeaveBounties(CScriptedTableState::Parse(c.pszTags).AsVector());
        EXPECT_EQ(bounties.bA, c.bA) << c.pszTags;
        EXPECT_EQ(bounties.bB, c.bB) << c.pszTags;
    }
}

} // namespace
