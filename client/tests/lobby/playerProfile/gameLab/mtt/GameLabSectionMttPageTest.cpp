// The tournament page on the real Game Lab table: counts, in the money and winnings by presence, big-field texts
// filled with "0", and the two goals' progress texts and avatars before and at the goal.

#include "client/lobby/playerProfile/gameLab/mtt/CGameLabSectionMttPage.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabStatisticsSuite.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"

namespace {

using namespace ktvclienttest::gamelab;
using Page = CGameLabSectionMttPage;

// Reads the page's texts and avatars after a given statistics reply. Tests call Make for a page
// over a first reply and RefreshStats to give the same page another.
class GameLabSectionMttPageTest : public CGameLabStatisticsSuite {
protected:
    // The reply is set before the page is made, so its first fill already uses it. strKeys adds
    // creation parameters, such as a goal's value or avatar.
    Page* Make(const std::string& strData, const std::string& strKeys = "")
    {
        AnswerStats(STATS_MTT, strData);
        return MakeStats<Page>(STATS_MTT, strKeys);
    }
    // The avatar asked for last (loading or shown).
    static int AvatarOf(const ktvpokerlib::CKtvPokerAvatar* pAvatar)
    {
        // A missing avatar gives -1, which matches no expected id, so the test fails at the
        // comparison instead of crashing.
        if (!pAvatar)
            return -1;
        return pAvatar->GetPendingAvatarId() ? pAvatar->GetPendingAvatarId() : pAvatar->GetAvatarId();
    }
};

TEST_F(GameLabSectionMttPageTest, CountsPercentAndBigFieldTextsFollowTheData)
{
    Page* pPage = Make(R"({"tournamentsPlayed": 1234, "itmPercentage": 37, "winnings": 99000, "bigFieldSuccess": [4, 1]})");
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    EXPECT_EQ(TextOf(set.pTextTournamentsPlayed), Credits(1234, 10));
    EXPECT_EQ(TextOf(set.pTextPercentItm), "37%");
    EXPECT_EQ(TextOf(set.pTextWinnings), Euro(99000, 1));
    ASSERT_EQ(set.vecBigFieldSuccessTexts.size(), 3u);
    // Two numbers came for three texts: 4 and 1 are shown as they are, and the missing third is
    // filled with "0".
    const char* expected[] = {"4", "1", "0"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(TextOf(set.vecBigFieldSuccessTexts[i]), expected[i]) << i;
    // With an empty reply the count, percentage and winnings are hidden, but the big-field texts
    // fall back to "0" and must not keep the old 4 and 1.
    RefreshStats(STATS_MTT, "{}");
    for (const auto* pText : {set.pTextTournamentsPlayed, set.pTextPercentItm, set.pTextWinnings})
        EXPECT_FALSE(Visible(pText));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(TextOf(set.vecBigFieldSuccessTexts[i]), "0") << i;
}

TEST_F(GameLabSectionMttPageTest, GoalsChangeTheirAvatarOnceReached)
{
    // One reply with optional creation keys, followed by the expected progress text and avatar id
    // of each of the two goals.
    struct SCase {
        const char* pszData;
        const char* pszKeys;
        const char* pszHatTrick;
        int nHatTrickAvatar;
        const char* pszStrike;
        int nStrikeAvatar;
    };
    // The default goals are 3 for the streak and 10 for the wins. A streak of 2 reads "2/3" with
    // avatar 500, while 3 reads "3/3" and switches to 1133. The last case lowers the second goal
    // to 5 and sets its avatar to 77, so 5 wins already reach it.
    const SCase cases[] = {
        {R"({"yourStreak": 3})", "", "3/3", 1133, "0/10", 500},
        {R"({"yourStreak": 2, "allTimeWins": 10})", "", "2/3", 500, "10/10", 1134},
        {"{}", "", "0/3", 500, "0/10", 500},
        {R"({"allTimeWins": 5})", R"("goalValueStrikeTeam": 5, "avatarIdStrikeTeam": 77)", "0/3", 500, "5/5", 77},
    };
    // Each case makes its own page, because the goal and avatar keys are creation parameters.
    for (const SCase& c : cases) {
        Page* pPage = Make(c.pszData, c.pszKeys);
        ASSERT_NE(pPage, nullptr) << c.pszData;
        const auto& set = *pPage->GetCurrentSet();
        EXPECT_EQ(TextOf(set.pTextHatTrickHeroProgress), c.pszHatTrick) << c.pszData;
        EXPECT_EQ(AvatarOf(set.pAvatarHatTrickHero), c.nHatTrickAvatar) << c.pszData;
        EXPECT_EQ(TextOf(set.pTextStrikeTeamProgress), c.pszStrike) << c.pszData;
        EXPECT_EQ(AvatarOf(set.pAvatarStrikeTeam), c.nStrikeAvatar) << c.pszData;
    }
}

} // namespace
