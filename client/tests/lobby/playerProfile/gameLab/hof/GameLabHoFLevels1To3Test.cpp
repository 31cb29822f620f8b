// Hall of fame levels 1 to 3 on the real Game Lab table: podium rows against their objects, the biggest win and
// multiplier texts, replay marks and buttons by the replay flag, money and big-blind podiums with their replay tags,
// and clicks that open a replay only for a hand.

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel1Page.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel2Page.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel3Page.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabHoFSuite.h"

namespace {

using ktvclienttest::gamelab::CGameLabHoFSuite;

// The tests share one pattern. Answer sets the table's reply for a level, Make creates the page
// over it, and GetCurrentSet gives the bound display objects to check. Replays returns the hands
// opened since it was last called and starts over, so a test calls it once before its clicks to
// drop earlier entries.
class GameLabHoFLevels1To3Test : public CGameLabHoFSuite {};

// Podium records are [win, alias, date, hand id]; the two biggest records are [value, date, hand
// id]. Two podium records for three rows leave the last row empty, and the zeros in bob's record
// and in the biggest win test each field's hiding on its own.
constexpr const char* kLevel1Data = R"({"topThree": [[5000, "ann", 1700000000, 77], [300, "bob", 0, 0]],
    "biggestWin": [0, 1700000000, 91], "biggestMultiplier": [2.5, 1700000000, 92]})";

TEST_F(GameLabHoFLevels1To3Test, TwoPodiumRecordsFillTwoRowsAndHideTheThird)
{
    // The reply has to be in place before Make, because the texts are read straight after creation
    // with no refresh between.
    Answer(1, kLevel1Data);
    auto* pPage = Make<CGameLabHoFLevel1Page>(1);
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    // Three rows are bound even though two records came. The assert guards the indexing up to 2
    // below.
    ASSERT_EQ(set.vecPodiumWinValues.size(), 3u);
    EXPECT_EQ(TextOf(set.vecPodiumWinValues[0]), Euro(5000, 1));
    EXPECT_EQ(TextOf(set.vecPodiumAliases[1]), "bob");
    EXPECT_TRUE(Visible(set.vecPodiumDates[0]));
    EXPECT_FALSE(Visible(set.vecPodiumDates[1])) << "a date of 0 is none";
    EXPECT_TRUE(Visible(set.vecPodiumReplayButtons[0]));
    EXPECT_TRUE(Visible(set.vecPodiumReplayMarks[0]));
    EXPECT_FALSE(Visible(set.vecPodiumReplayButtons[1])) << "a hand id of 0 has no replay";
    // No record reaches row 2, so its texts, mark and button must all be hidden rather than show
    // leftovers of the layout.
    for (const auto* pText : {set.vecPodiumWinValues[2], set.vecPodiumAliases[2], set.vecPodiumDates[2]})
        EXPECT_FALSE(Visible(pText));
    EXPECT_FALSE(Visible(set.vecPodiumReplayMarks[2]));
    EXPECT_FALSE(Visible(set.vecPodiumReplayButtons[2]));
    // The biggest win of 0 hides its value; its date and button follow their own fields.
    EXPECT_FALSE(Visible(set.pBiggestWinValue));
    EXPECT_TRUE(Visible(set.pBiggestWinDate));
    EXPECT_TRUE(Visible(set.pBiggestWinButton));
}

TEST_F(GameLabHoFLevels1To3Test, TheBiggestMultiplierReadsInTenths)
{
    // The multiplier is kept as text and spliced into the JSON, so the page parses exactly what is
    // written here, "3" as a whole number and "2.5" as a fraction.
    struct SCase {
        const char* pszMultiplier;
        const char* pszText; // null: value, date and button hidden
    };
    // A whole number shows no decimal: 3 gives "3x", not "3.0x". 2.3 has no exact binary form, so
    // careless cutting to tenths could lose a tenth. 0.05 is below one tenth and -4 is negative,
    // and both hide the value, date and button together.
    const SCase cases[] = {{"2.5", "2.5x"}, {"3", "3x"}, {"2.3", "2.3x"}, {"0.05", nullptr}, {"12.7", "12.7x"},
                           {"-4", nullptr}};
    // One page goes through all the cases. 12.7 comes after the hidden 0.05, so the controls must
    // also come back once a valid multiplier arrives.
    auto* pPage = Make<CGameLabHoFLevel1Page>(1);
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    for (const SCase& c : cases) {
        Refresh(1, std::string(R"({"biggestMultiplier": [)") + c.pszMultiplier + R"(, 1700000000, 5]})");
        EXPECT_EQ(Visible(set.pBiggestMultValue), c.pszText != nullptr) << c.pszMultiplier;
        EXPECT_EQ(Visible(set.pBiggestMultDate), c.pszText != nullptr) << c.pszMultiplier;
        EXPECT_EQ(Visible(set.pBiggestMultButton), c.pszText != nullptr) << c.pszMultiplier;
        // A null expectation must not reach the comparison, since it stands for hidden and is no
        // string.
        if (c.pszText) {
            EXPECT_EQ(TextOf(set.pBiggestMultValue), c.pszText);
        }
    }
}

TEST_F(GameLabHoFLevels1To3Test, ReplaysDisabledHideEveryMarkAndButtonAndOpenNothing)
{
    // The flag is switched off before the page is made, so the first fill already runs without
    // replays. The data is the same that shows row 0's button when replays are on.
    EnableReplays(false);
    Answer(1, kLevel1Data);
    auto* pPage = Make<CGameLabHoFLevel1Page>(1);
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_FALSE(Visible(set.vecPodiumReplayMarks[j]));
        EXPECT_FALSE(Visible(set.vecPodiumReplayButtons[j]));
    }
    EXPECT_FALSE(Visible(set.pBiggestWinButton));
    EXPECT_FALSE(Visible(set.pBiggestMultButton));
    Replays();
    // Click reaches the button although it is hidden, so the click handling itself has to refuse
    // the replay, not just the visibility.
    EXPECT_EQ(Click(set.vecPodiumReplayButtons[0]), 0);
    EXPECT_EQ(Click(set.pBiggestWinButton), 0);
    EXPECT_TRUE(Replays().empty());
}

TEST_F(GameLabHoFLevels1To3Test, Level1ClicksReplayTheStoredHandOnce)
{
    Answer(1, kLevel1Data);
    auto* pPage = Make<CGameLabHoFLevel1Page>(1);
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    // Each control is paired with the hand it should open, 0 meaning none. Row 1 has a stored hand
    // id of 0 and row 2 has no record at all; both must stay silent.
    const std::pair<libzarn::IDisplayObject*, uint64_t> cases[] = {
        {set.vecPodiumReplayButtons[0], 77}, {set.vecPodiumReplayButtons[1], 0}, {set.vecPodiumReplayButtons[2], 0},
        {set.pBiggestWinButton, 91},         {set.pBiggestMultButton, 92}};
    Replays();
    for (const auto& [pButton, llHand] : cases) {
        EXPECT_EQ(Click(pButton), 0) << "a replay control's click is consumed";
        // The list is read once into a local because reading empties it; a second call in the
        // check would see nothing. Exactly one entry also proves that one click opens one replay.
        const std::vector<uint64_t> vec = Replays();
        EXPECT_EQ(vec, llHand ? std::vector<uint64_t>{llHand} : std::vector<uint64_t>{}) << llHand;
    }
}

TEST_F(GameLabHoFLevels1To3Test, Level2FormatsMoneyAndBigBlindRowsAndTagsTheirReplays)
{
    // Rows are [win, alias, game, date, hand id], and a record may stop early. The euro rows have
    // 5, 4 and 1 elements, which covers a full record, one without a hand and one with a value
    // alone.
    Answer(2, R"({"biggestWin": [[250000, "ann", "Hold'em", 1700000000, 41], [3000000000, "bob", "Omaha", 1700000000],
                                 [12]],
                  "biggestWinBB": [[1500, "cat", "Stud", 0, 43]]})");
    auto* pPage = Make<CGameLabHoFLevel2Page>(2);
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    EXPECT_EQ(TextOf(set.euro.vecWinValues[0]), Euro(250000, 1));
    EXPECT_EQ(TextOf(set.euro.vecWinValues[1]), Euro(3000000000LL, 3)) << "wins above the 32-bit range keep their value";
    EXPECT_EQ(TextOf(set.euro.vecGames[1]), "Omaha");
    // A record of exactly 4 elements: its date shows, its button hides with tag 0.
    EXPECT_TRUE(Visible(set.euro.vecDates[1]));
    EXPECT_FALSE(Visible(set.euro.vecButtons[1]));
    EXPECT_EQ(TagOf(set.euro.vecButtons[1]), 0u);
    // The hand id of the record is kept as the button's tag: 41 here, 0 where the record has none.
    EXPECT_EQ(TagOf(set.euro.vecButtons[0]), 41u);
    // A record of one element: only its value.
    EXPECT_TRUE(Visible(set.euro.vecWinValues[2]));
    EXPECT_FALSE(Visible(set.euro.vecAliases[2]));
    EXPECT_FALSE(Visible(set.euro.vecGames[2]));
    // The big-blind podium uses the credits format with a " BB" suffix instead of the euro format,
    // while its rows are read in the same order of elements.
    EXPECT_EQ(TextOf(set.bigBlinds.vecWinValues[0]), Credits(1500, 10) + " BB");
    // The date of 0 hides only the date. The button of the same row still carries hand 43, and the
    // click below opens it.
    EXPECT_FALSE(Visible(set.bigBlinds.vecDates[0]));
    EXPECT_EQ(TagOf(set.bigBlinds.vecButtons[0]), 43u);
    Replays();
    EXPECT_EQ(Click(set.bigBlinds.vecButtons[0]), 0);
    EXPECT_EQ(Replays(), std::vector<uint64_t>{43});
}

TEST_F(GameLabHoFLevels1To3Test, ClicksOnTagsThatAreNoHandOpenNothing)
{
    Answer(3, R"({"biggestWin": [[100, "ann", "Hold'em", 1700000000, 41], [100, "bob", "Omaha", 1700000000, 42],
                                 [100, "cat", "Stud", 1700000000, 43]]})");
    auto* pPage = Make<CGameLabHoFLevel3Page>(3);
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    // The tags are a number 0, a string, a bool and an empty variant. "41" is the row's real hand
    // written as text, so a handler that converted strings would wrongly open it.
    const CKtvVariant tags[] = {CKtvVariant(0), CKtvVariant("41"), CKtvVariant(true), CKtvVariant()};
    Replays();
    for (const CKtvVariant& tag : tags) {
        // The tag is overwritten after the page has filled the row with hand 41. The empty result
        // shows that the click goes by the tag, not by the stored record.
        set.podium.vecButtons[0]->SetTag(tag);
        EXPECT_EQ(Click(set.podium.vecButtons[0]), 0);
        EXPECT_TRUE(Replays().empty()) << static_cast<int>(tag.GetType());
    }
    // Button 2 keeps its own tag, 43. Opening it proves that clicks do work on this page, so the
    // empty results above come from the tags.
    EXPECT_EQ(Click(set.podium.vecButtons[2]), 0);
    EXPECT_EQ(Replays(), std::vector<uint64_t>{43});
}

TEST_F(GameLabHoFLevels1To3Test, UnlockingShowsTheContentWithFreshValues)
{
    // Loyalty level 1 is set before the page is made, which is too low for this page, so its
    // content starts hidden.
    m_env.m_table.AnswerLevel(1);
    Answer(3, R"({"biggestWin": [[100, "ann"]]})");
    auto* pPage = Make<CGameLabHoFLevel3Page>(3);
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    ASSERT_NE(set.pContainerContent, nullptr);
    EXPECT_FALSE(set.pContainerContent->GetVisible());
    // The new reply arrives while the page is still locked, and no refresh is asked for. If
    // unlocking only switched the visibility, the alias would still be "ann".
    Answer(3, R"({"biggestWin": [[100, "zed"]]})");
    m_env.m_table.AnswerLevel(7);
    // Changing the table's level is not enough; the page learns of it through this call, which
    // shows the content and fills it again.
    pPage->OnLoyaltyLevelUpdated(7);
    EXPECT_TRUE(set.pContainerContent->GetVisible());
    EXPECT_EQ(TextOf(set.podium.vecAliases[0]), "zed");
}

} // namespace
