// A loaded table and the HUD statistics service at each new hand: the game type it names by its kind, variant and
// game, the players it subscribes to, and when it only asks for notes or does nothing.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TableEventMessages.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"
#include "pokerlib/tests/table/seats/support/CFakeHUDService.h"

using namespace ktvpokerlib;
using ktvpokertest::Applied;
using ktvpokertest::CTableTestHarness;
using Parameters = IKtvPokerTable::CPokerTableParameters;

namespace {

// What the table asked of the HUD service, from its message thread; subscriptions are held only when told to.
class CRecordingHUDService : public ktvpokertest::CFakeHUDService {
public:
    struct SCall {
        std::string strWhat;
        uint64_t uTableId = 0;
        std::string strNames;
        std::string strGameType;
        bool operator==(const SCall&) const = default;
    };
    bool SubscribeToTable(uint64_t uTableId, const AliasList& vecNames, const TKtvString<char>& strGameType) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecCalls.push_back({"subscribe", uTableId, Joined(vecNames), strGameType.c_str()});
        if (m_bHoldSubscriptions)
            m_setSubscribed.insert(uTableId);
        return true;
    }
    bool RequestPlayersInfo(const AliasList& vecNames) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecCalls.push_back({"notes", 0, Joined(vecNames), ""});
        return true;
    }
    bool IsSubscribedToTable(uint64_t uTableId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_setSubscribed.count(uTableId) > 0;
    }
    std::vector<SCall> Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_vecCalls, {});
    }
    void HoldSubscriptions()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bHoldSubscriptions = true;
    }

private:
    static std::string Joined(const AliasList& vecNames)
    {
        std::string strOut;
        for (const auto& strName : vecNames)
            strOut += (strOut.empty() ? "" : ",") + std::string(strName.c_str());
        return strOut;
    }
    std::mutex m_mutex;
    std::vector<SCall> m_vecCalls;
    bool m_bHoldSubscriptions = false;
};

std::ostream& operator<<(std::ostream& out, const CRecordingHUDService::SCall& call)
{
    return out << call.strWhat << " " << call.uTableId << " [" << call.strNames << "] \"" << call.strGameType << "\"";
}

// A new hand (init) of the small table: its kind, variant, game and seat statuses (the hero is server seat 1).
CKtvObject NewHand(uint64_t uHand, int nTableType, int nVariant, int nGame, const std::string& strStatuses = "[1,1,1]")
{
    std::string strPayload = ktvpokertest::HandPayload({.strKind = "init", .uHand = uHand, .nTableType = nTableType});
    const std::string strGame = "," + std::to_string(nTableType) + ",0,0,0,[4,4,4],";
    strPayload.replace(strPayload.find(strGame), strGame.size(),
                       "," + std::to_string(nTableType) + "," + std::to_string(nVariant) + "," +
                           std::to_string(nGame) + ",0,[4,4,4],");
    strPayload.replace(strPayload.find("[1,1,1]"), 7, strStatuses);
    return ktvpokertest::TableMessage("init", strPayload);
}

class TableHudTest : public ktvpokertest::CFrameworkSuite {
protected:
    static Parameters Table(bool bRailing = false)
    {
        Parameters params;
        params.m_nCashGameId = 77;
        params.m_strInstance = "mt1";
        params.m_bRailing = bRailing;
        return params;
    }
    std::vector<CRecordingHUDService::SCall> AfterHand(CTableTestHarness& harness, const CKtvObject& hand)
    {
        harness.Push(hand);
        EXPECT_TRUE(Applied(harness));
        return m_hud.Take();
    }

    CRecordingHUDService m_hud;
};

using Call = CRecordingHUDService::SCall;

TEST_F(TableHudTest, EachNewHandSubscribesWithTheGameTypeOfTheTablesKindVariantAndGame)
{
    struct SCase {
        const char* pszName;
        int nTableType;
        int nVariant;
        int nGame;
        const char* pszGameType;
    };
    const SCase aCases[] = {
        {"cash hold'em", 0, 0, 0, "cashTexas"},
        {"cash Omaha", 0, 0, 1, "cashOmaha"},
        {"levelled cash hold'em", 0, 2, 0, "vortanCashTexas"},
        {"levelled cash Omaha", 0, 2, 1, "vortanCashOmaha"},
        {"another cash variant", 0, 1, 0, ""},
        {"a sit-and-go", 2, 0, 0, ""},
        {"a tournament", 1, 0, 1, ""},
    };
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(Table()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    uint64_t uHand = 700001;
    for (const SCase& c : aCases) {
        // Not held by the service, so every hand subscribes again; the names from the hero round the table.
        EXPECT_EQ(AfterHand(harness, NewHand(uHand++, c.nTableType, c.nVariant, c.nGame)),
                  (std::vector<Call>{{"subscribe", 1001, "s1,s2,s0", c.pszGameType}, {"notes", 0, "s1,s2,s0", ""}}))
            << c.pszName;
    }
}

TEST_F(TableHudTest, TheSubscriptionNeedsTheHeroInPlayAndIsSentOnceTheServiceHoldsTheTable)
{
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(Table()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    EXPECT_EQ(AfterHand(harness, NewHand(700001, 0, 0, 0, "[1,3,1]")), std::vector<Call>{}) << "the hero folded";
    m_hud.HoldSubscriptions();
    // Only the seats in play are named: an empty seat and a folded player are not.
    EXPECT_EQ(AfterHand(harness, NewHand(700002, 0, 0, 0, "[0,2,3]")),
              (std::vector<Call>{{"subscribe", 1001, "s1", "cashTexas"}, {"notes", 0, "s1", ""}}));
    EXPECT_EQ(AfterHand(harness, NewHand(700003, 0, 0, 0)), std::vector<Call>{}) << "already subscribed";
}

TEST_F(TableHudTest, ASpectatedOrReplayedTableOnlyAsksForTheNotes)
{
    for (const bool bReplayer : {false, true}) {
        CTableTestHarness harness;
        if (bReplayer)
            harness.MakeReplayers();
        ASSERT_EQ(harness.Open(Table(!bReplayer)), 0);
        ASSERT_TRUE(harness.WaitLoaded());
        EXPECT_EQ(AfterHand(harness, NewHand(700001, 0, 0, 0)), (std::vector<Call>{{"notes", 0, "s1,s2,s0", ""}}))
            << (bReplayer ? "replayer" : "spectated");
    }
}

} // namespace

// The table's answer to the tables' priority queue while its HUD statistics popup has the player's note in edit
// mode: a table that asks for the player's attention then waits, so typing a note is never cut off. The popup comes
// with the HUD feature (the table keeps it in m_spHUDStatsPopup); until its class exists this test is not built.
#if __has_include("pokerlib/table/seatpopups/CKtvPokerTableHUDStatsPopup.h")

#include "pokerlib/table/seatpopups/CKtvPokerTableHUDStatsPopup.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"

namespace {

using ktvpokertest::CDirectTable;
using ktvpokertest::CDirectTableStage;

// The popup with its note's edit mode set by the test.
class CNoteEditingPopup : public ktvpokerlib::CKtvPokerTableHUDStatsPopup {
public:
    using CKtvPokerTableHUDStatsPopup::CKtvPokerTableHUDStatsPopup;
    bool IsNoteTextControlInEditMode() override { return bEditing; }
    bool bEditing = true;
};

class CHUDPopupTable : public CDirectTable {
public:
    using CDirectTable::CDirectTable;
    void SetHUDStatsPopup(std::shared_ptr<ktvpokerlib::CKtvPokerTableHUDStatsPopup> spPopup)
    {
        m_spHUDStatsPopup = std::move(spPopup);
    }
};

TEST(TablePriorityBlockTest, ANoteInEditModeInTheHUDStatisticsPopupBlocksPriorityActions)
{
    CDirectTableStage stage;
    CHUDPopupTable table(stage.Stage());
    EXPECT_FALSE(table.IsPriorityQueueActionBlocked()) << "no popup";
    auto spPopup = std::make_shared<CNoteEditingPopup>(&table);
    table.SetHUDStatsPopup(spPopup);
    EXPECT_TRUE(table.IsPriorityQueueActionBlocked()) << "the note is being edited";
    spPopup->bEditing = false;
    EXPECT_FALSE(table.IsPriorityQueueActionBlocked()) << "the popup open without editing blocks nothing";
    table.SetHUDStatsPopup(nullptr);
}

} // namespace

#endif
