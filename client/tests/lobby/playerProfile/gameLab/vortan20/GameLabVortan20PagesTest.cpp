// The levelled-cash pages on the real Game Lab table: level 1's avatar images in colour or black and white, its
// badges and counts and the avatar textures asked for on show; level 2's money and big-blind podiums and replays.

#include "client/lobby/playerProfile/gameLab/vortan20/CGameLabVortan20Level1Page.h"
#include "client/lobby/playerProfile/gameLab/vortan20/CGameLabVortan20Level2Page.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabStatisticsSuite.h"
#include "framework/displayobj/images/CImage.h"

namespace {

using namespace ktvclienttest::gamelab;

// Feeds recorded answers to the statistics fixture's table and checks what the levelled-cash pages
// then display. A test usually stores its answer first, then makes the page, which is created from
// definition text, put on the stage and shown; a later answer reaches the same page through a
// refresh message. Expectations are read from the page's current set of display objects, whose
// vectors follow the order of the patterns. Avatar requests and opened replays are checked through
// the fixture's recorders.
class GameLabVortan20PagesTest : public CGameLabStatisticsSuite {
protected:
    // One flag per image in set order, so comparing the vectors also compares their number. A null
    // image reads as false, the same as one in colour.
    static std::vector<bool> BlackWhite(const SGameLabVortan20Level1Set& set)
    {
        std::vector<bool> vec;
        for (const libzarn::CImage* pImage : set.vecAvatarImages)
            vec.push_back(pImage && pImage->GetBlackWhiteState());
        return vec;
    }
};

TEST_F(GameLabVortan20PagesTest, Level1ColoursUsedAvatarsAndBadgesWithCounts)
{
    struct SCase {
        const char* pszData;
        std::vector<bool> vecBlackWhite;
        const char* pszLeft;
        const char* pszRight;
    };
    // The first four images are avatars, the last two the badges for blackBelt and sensei. With 2
    // used avatars, images 0 and 1 are in colour and 2 and 3 are not; a count of 9 stops at the
    // four avatars and leaves the sensei badge black and white.
    const SCase cases[] = {
        {R"({"usedAvatars": 2, "blackBelt": 0, "sensei": 3})", {false, false, true, true, true, false}, "0", "3"},
        {"{}", {true, true, true, true, true, true}, "0", "0"},
        // Negative counts read as none, not as four billion.
        {R"({"usedAvatars": -1, "blackBelt": -5, "sensei": 1})", {true, true, true, true, true, false}, "0", "1"},
        {R"({"usedAvatars": 9, "blackBelt": 2})", {false, false, false, false, false, true}, "2", "0"},
    };
    AnswerStats(STATS_VORTAN20_LEVEL1, "{}");
    auto* pPage = MakeStats<CGameLabVortan20Level1Page>(STATS_VORTAN20_LEVEL1);
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    ASSERT_EQ(set.vecAvatarImages.size(), 6u);
    // All cases run on one page, so each also has to undo the one before: the empty answer must
    // turn images 0, 1 and 5 back to black and white.
    for (const SCase& c : cases) {
        RefreshStats(STATS_VORTAN20_LEVEL1, c.pszData);
        EXPECT_EQ(BlackWhite(set), c.vecBlackWhite) << c.pszData;
        EXPECT_EQ(TextOf(set.pTextValueLeft), c.pszLeft) << c.pszData;
        EXPECT_EQ(TextOf(set.pTextValueRight), c.pszRight) << c.pszData;
    }
}

TEST_F(GameLabVortan20PagesTest, Level1AsksForTheAvatarOfAnImageWithoutTextureOnShow)
{
    auto* pPage = MakeStats<CGameLabVortan20Level1Page>(STATS_VORTAN20_LEVEL1);
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(m_textures.RequestedAvatars(), std::vector<int>{1133});
    // -1 marks a name that holds no avatar id, which keeps 0 usable as an id. Digits followed by
    // other text are rejected, not read up to the first letter.
    const std::pair<const char*, int> names[] = {{"avatar_1133", 1133}, {"avatar_", -1}, {"avatar_12x", -1},
                                                 {"avatars_5", -1},     {"avatar_0", 0},  {"", -1}};
    for (const auto& [pszName, nId] : names)
        EXPECT_EQ(CGameLabVortan20Level1Page::AvatarIdOfTextureName(pszName), nId) << pszName;
}

TEST_F(GameLabVortan20PagesTest, Level1WithFewerThanTwoImagesTreatsEveryImageAsAnAvatar)
{
    // The counts tell the two roles apart: as an avatar the single image is in colour, as a badge
    // with count 0 it would be black and white.
    AnswerStats(STATS_VORTAN20_LEVEL1, R"({"usedAvatars": 1, "blackBelt": 0, "sensei": 0})");
    // The extra key repeats "childrenPatterns" after the one in the definitions; the size check
    // below confirms that the single-image list took effect.
    auto* pPage = MakeStats<CGameLabVortan20Level1Page>(
        STATS_VORTAN20_LEVEL1, R"("childrenPatterns": {"landscape": {"avatarImages": ["1"]}})");
    ASSERT_NE(pPage, nullptr);
    ASSERT_EQ(pPage->GetCurrentSet()->vecAvatarImages.size(), 1u);
    EXPECT_EQ(BlackWhite(*pPage->GetCurrentSet()), std::vector<bool>{false}) << "image 0 is a used avatar";
}

TEST_F(GameLabVortan20PagesTest, Level2PodiumsFormatTheirKindsAndTagReplays)
{
    // A full row is value, alias, game, date and replay id; the id becomes the button's tag.
    AnswerStats(STATS_VORTAN20_LEVEL2, R"({"biggestWin": [[250000, "ann", "Hold'em", 1700000000, 41], [120050, "bob"]],
                                           "biggestWinBB": [[1500, "cat", "Omaha", 0, 43]]})");
    auto* pPage = MakeStats<CGameLabVortan20Level2Page>(STATS_VORTAN20_LEVEL2);
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    EXPECT_EQ(TextOf(set.euro.vecWinValues[0]), Euro(250000, 1));
    EXPECT_EQ(TextOf(set.euro.vecWinValues[1]), Euro(120050, 3));
    EXPECT_EQ(TextOf(set.bigBlinds.vecWinValues[0]), Credits(1500, 10) + " BB");
    // Two values: game, date and replay hidden.
    EXPECT_TRUE(Visible(set.euro.vecAliases[1]));
    EXPECT_FALSE(Visible(set.euro.vecGames[1]));
    EXPECT_FALSE(Visible(set.euro.vecDates[1]));
    EXPECT_FALSE(Visible(set.euro.vecButtons[1]));
    EXPECT_FALSE(Visible(set.bigBlinds.vecDates[0])) << "a date of 0 is none";
    EXPECT_EQ(TagOf(set.euro.vecButtons[0]), 41u);
    // Reading the replays also empties the record, so the next read shows just what the click
    // opened.
    Replays();
    EXPECT_EQ(Click(set.bigBlinds.vecButtons[0]), 0);
    EXPECT_EQ(Replays(), std::vector<uint64_t>{43});
    // A button the page has not filled is consumed and opens nothing.
    EXPECT_EQ(Click(set.euro.vecButtons[2]), 0);
    EXPECT_TRUE(Replays().empty());
}

TEST_F(GameLabVortan20PagesTest, Level2WithReplaysDisabledHidesEveryButton)
{
    // Both rows carry a date and a replay id, so the setting alone accounts for the hidden
    // buttons.
    EnableReplays(false);
    AnswerStats(STATS_VORTAN20_LEVEL2, R"({"biggestWin": [[250000, "ann", "Hold'em", 1700000000, 41]],
                                           "biggestWinBB": [[1500, "cat", "Omaha", 1700000000, 43]]})");
    auto* pPage = MakeStats<CGameLabVortan20Level2Page>(STATS_VORTAN20_LEVEL2);
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    for (const auto* pButton : {set.euro.vecButtons[0], set.bigBlinds.vecButtons[0]}) {
        EXPECT_FALSE(Visible(pButton));
        // The click goes straight to the hidden button, which must still consume it without
        // opening a replay.
        EXPECT_EQ(Click(const_cast<libzarn::IDisplayObject*>(pButton)), 0);
    }
    EXPECT_TRUE(Replays().empty());
}

} // namespace
