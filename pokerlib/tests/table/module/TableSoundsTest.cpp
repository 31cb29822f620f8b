// The table's sounds through a recording sounds manager: the sound of every action type with its raise and
// cost-equals-mot flags, the multiplier all-in feature sound before the bet sound, the hero's turn alert by its
// turn mode, the alert setting and spectating, and the one-shot chips and cards grants of a stage update.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/tests/support/CFakePokerSoundsManager.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/table/state/CKtvPokerTableTagAct.h"

namespace {

using namespace ktvpokerlib;
using ktvpokertest::CDirectTable;
using ktvpokertest::CDirectTableStage;

// Records every sound asked of it as "name", "feature:set/name", "zentrix:name" or "alert", with the stage.
class CRecordingSounds : public ktvpokertest::CFakePokerSoundsManager {
public:
    // The stage is only compared, never used, so a test needs no real sound playback. A variant
    // other than the default adds "@2" to the name: "raise" becomes "raise@2", which lets a test
    // see that the table passed its variant on.
    int64_t PlayTableActionSoundByID(const TKtvString<char>& strName, ePokerGameVariant eVariant,
                                     libzarn::IStage* pStage) override
    {
        Note(std::string(strName.c_str()) + (eVariant == POKER_GAME_VARIANT_DEFAULT ? "" : "@2"), pStage);
        return 1;
    }
    int64_t PlayZenTrixFeatureSound(const TKtvString<char>& strName, libzarn::IStage* pStage, bool, int64_t, float,
                                    bool) override
    {
        Note(std::string("zentrix:") + strName.c_str(), pStage);
        return 1;
    }
    int64_t PlayRegisteredFeatureSound(const TKtvString<char>& strSet, const TKtvString<char>& strName,
                                       libzarn::IStage* pStage, bool, int64_t, float, bool) override
    {
        Note(std::string("feature:") + strSet.c_str() + "/" + strName.c_str(), pStage);
        return 1;
    }
    // The alert is given no stage, so it goes straight into the list and cannot set the
    // wrong-stage flag.
    int64_t PlayTurnToActSound() override
    {
        m_vecPlayed.push_back("alert");
        return 1;
    }
    // Hands over the sounds in the order they were asked for and leaves the list empty, so a table
    // used for several cases starts each one from nothing.
    std::vector<std::string> Take() { return std::exchange(m_vecPlayed, {}); }

    // Set by the fixture to the stage of the table made last; with two tables alive, sounds of the
    // earlier one would be measured against the later one's stage.
    libzarn::IStage* m_pExpectedStage = nullptr;
    bool m_bWrongStage = false;

private:
    void Note(const std::string& strSound, libzarn::IStage* pStage)
    {
        // Once set, the flag stays set, so one check after a loop covers every sound noted in it.
        m_bWrongStage = m_bWrongStage || pStage != m_pExpectedStage;
        m_vecPlayed.push_back(strSound);
    }
    std::vector<std::string> m_vecPlayed;
};

class TableSoundsTest : public ::testing::Test {
protected:
    // The expected stage can only be read once the table exists, so it is stored here, before any
    // test asks the table for a sound.
    std::unique_ptr<CDirectTable> MakeTable(IKtvPokerTable::CPokerTableParameters params = {})
    {
        auto upTable = std::make_unique<CDirectTable>(m_stage.Stage(), std::move(params));
        m_sounds.m_pExpectedStage = upTable->GetActiveGameStageByCurrentOrientation();
        return upTable;
    }
    // Makes an "act" tag the state's current one, for example [2,3,400] for type 3. The two flags
    // are written into the tag's act data afterwards, because SetTag has to put the tag in place
    // first.
    static void Act(CDirectTable& table, int nType, bool bRaise, bool bCostEqualsMot)
    {
        table.m_state.SetTag("act", ("[2," + std::to_string(nType) + ",400]").c_str());
        table.m_state.m_spTag->GetActData()->SetRaise(bRaise);
        table.m_state.m_spTag->GetActData()->SetCostEqualsMot(bCostEqualsMot);
    }

    // The order of these members matters: the scope takes a reference to the sounds, so they are
    // built before it and destroyed after it.
    CRecordingSounds m_sounds;
    ktvpokertest::CScopedPokerSounds m_scope{m_sounds};
    CDirectTableStage m_stage;
};

TEST_F(TableSoundsTest, EveryActionTypePlaysItsSoundByTheRaiseAndCostFlags)
{
    struct SCase {
        int nType;
        bool bRaise;
        bool bCostEqualsMot;
        std::vector<std::string> vecSounds;
    };
    // The raise flag wins over the cost flag: type 4 with both set gives "raise", while type 5
    // with only the cost flag gives "call-empty". Types 0 and 1 are listed without flags, and
    // types 6 and 999 expect silence, the latter even with the raise flag set.
    const SCase aCases[] = {
        {0, false, false, {"fold"}},
        {1, false, false, {"check"}},
        {2, false, false, {"call"}},
        {2, false, true, {"call-empty"}},
        // A bet that is no raise sounds as a call.
        {3, false, false, {"call"}},
        {3, false, true, {"call-empty"}},
        {3, true, false, {"raise"}},
        {4, false, false, {"call"}},
        {4, true, true, {"raise"}},
        {5, false, true, {"call-empty"}},
        {5, true, false, {"raise"}},
        {6, false, false, {}},
        {999, true, false, {}},
    };
    auto upTable = MakeTable();
    for (const SCase& c : aCases) {
        Act(*upTable, c.nType, c.bRaise, c.bCostEqualsMot);
        upTable->PlayTableActionSound();
        EXPECT_EQ(m_sounds.Take(), c.vecSounds) << "type " << c.nType << " raise " << c.bRaise << " cost "
                                                << c.bCostEqualsMot;
    }
    EXPECT_FALSE(m_sounds.m_bWrongStage);
}

TEST_F(TableSoundsTest, AnAllInAtAMultiplierTablePlaysTheFeatureSoundThenTheBetSound)
{
    struct SCase {
        const char* pszName;
        bool bTableFlag;
        int nVariant;
        bool bStateFlag;
        int nTableType;
        int nType;
        std::vector<std::string> vecSounds;
    };
    // The table flag must be on, and then either variant 2 or the state flag is enough for the
    // feature sound. Table type 3 moves that sound from the registered feature set to the zentrix
    // call. The lists are compared in order, so a bet sound played first would fail the case.
    const SCase aCases[] = {
        {"variant 2", true, 2, false, 0, 4, {"feature:vortan20/vortanAllIn", "raise@2"}},
        {"state flag", true, 0, true, 0, 4, {"feature:vortan20/vortanAllIn", "raise"}},
        {"multiplier sit-and-go", true, 0, true, 3, 4, {"zentrix:vortanAllIn", "raise"}},
        {"definition without the sound", false, 2, true, 0, 4, {"raise@2"}},
        {"ordinary table", true, 0, false, 0, 4, {"raise"}},
        {"a raise is no all-in", true, 2, true, 0, 5, {"raise@2"}},
    };
    for (const SCase& c : aCases) {
        // A new table for each case keeps scripted values of one row from reaching the next.
        auto upTable = MakeTable();
        upTable->m_bPlayVortanAllInSound = c.bTableFlag;
        upTable->m_state.m_nScriptedVariant = c.nVariant;
        upTable->m_state.m_bScriptedVortan = c.bStateFlag;
        upTable->m_state.m_nScriptedTableType = c.nTableType;
        // The raise flag is set in every case, so the bet sound is a raise throughout and only the
        // feature sound and the variant suffix differ.
        Act(*upTable, c.nType, true, false);
        upTable->PlayTableActionSound();
        EXPECT_EQ(m_sounds.Take(), c.vecSounds) << c.pszName;
    }
}

TEST_F(TableSoundsTest, TheTurnAlertPlaysOnlyOnTheHerosAllowedTurnWithoutTurnModeOne)
{
    struct SCase {
        const char* pszName;
        const char* pszTurn;
        bool bAllowed;
        bool bRailing;
        bool bAlert;
    };
    // Each silent row breaks one condition and keeps the others, so a failure points at the check
    // concerned. The spectating row has the alert allowed, which leaves the railing parameter as
    // the only reason for silence.
    const SCase aCases[] = {
        {"hero's turn", R"([1,15,0,["fold","call"]])", true, false, true},
        {"turn mode 1", R"([1,15,1,["fold","call"]])", true, false, false},
        {"another seat's turn", R"([2,15,0,["fold","call"]])", true, false, false},
        {"no possible actions", "[1,15,0,[]]", true, false, false},
        {"fold to any bet ticked", R"([1,15,0,["fold"]])", false, false, false},
        {"spectating", R"([1,15,0,["fold"]])", true, true, false},
    };
    for (const SCase& c : aCases) {
        IKtvPokerTable::CPokerTableParameters params;
        // Railing is a construction parameter, so it is set before the table is made; the alert
        // setting is changed on the finished table.
        params.m_bRailing = c.bRailing;
        auto upTable = MakeTable(params);
        upTable->SetLocalPlayerAlertSoundAllowability(c.bAllowed);
        upTable->m_state.SetTag("pturn", c.pszTurn);
        // The same call serves both kinds of tag: with "pturn" current it decides on the alert,
        // with "act" it picks an action sound.
        upTable->PlayTableActionSound();
        EXPECT_EQ(m_sounds.Take(), c.bAlert ? std::vector<std::string>{"alert"} : std::vector<std::string>{})
            << c.pszName;
    }
}

TEST_F(TableSoundsTest, TheAlertStartsSilencedAndASpectatorStillHearsTheActions)
{
    // The alert setting is left untouched here, so a turn that would otherwise sound the alert
    // shows the setting's initial value.
    auto upTable = MakeTable();
    upTable->m_state.SetTag("pturn", R"([1,15,0,["fold"]])");
    upTable->PlayTableActionSound();
    EXPECT_TRUE(m_sounds.Take().empty());

    IKtvPokerTable::CPokerTableParameters params;
    params.m_bRailing = true;
    auto upRail = MakeTable(params);
    Act(*upRail, 1, false, false);
    upRail->PlayTableActionSound();
    EXPECT_EQ(m_sounds.Take(), std::vector<std::string>{"check"});
}

// A successful check uses up its grant, so the second check in a row returns false until the grant
// is set again.
TEST_F(TableSoundsTest, EachGrantPlaysOneSoundOnly)
{
    auto upTable = MakeTable();
    EXPECT_FALSE(upTable->CheckChipsSoundAllowability());
    EXPECT_FALSE(upTable->CheckCardsSoundAllowability());
    // Both grants are given before either is checked: the cards check still succeeds after the
    // chips grant is used up, which shows that the two are kept apart.
    upTable->SetChipsSoundAllowability();
    upTable->SetCardsSoundAllowability();
    EXPECT_TRUE(upTable->CheckChipsSoundAllowability());
    EXPECT_FALSE(upTable->CheckChipsSoundAllowability());
    EXPECT_TRUE(upTable->CheckCardsSoundAllowability());
    EXPECT_FALSE(upTable->CheckCardsSoundAllowability());
}

} // namespace
