// Hall of fame levels 4 to 7 on the real Game Lab table: royal flush rows and card images of the current deck,
// the deck-loaded refresh, touch areas without buttons, the bad beat's avatars and replays, the player's worst
// hand, the points ranking's placeholder row, streaks and the loyalty logotype with its level labels.

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel4Page.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel5Page.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel6Page.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel7Page.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabHoFSuite.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"

namespace {

using ktvclienttest::gamelab::CGameLabHoFSuite;
using ktvclienttest::gamelab::CHoFDeckServices;

// Adds the card deck service to the shared suite, so that card images get texture names of the
// form deck/card, and a helper to read which avatar a control was given.
class GameLabHoFLevels4To7Test : public CGameLabHoFSuite {
protected:
    // The avatar asked for: its own id once loaded, else the one it awaits.
    static int AvatarOf(const ktvpokerlib::CKtvPokerAvatar* pAvatar)
    {
        // A pending id other than 0 wins, because the loaded id may still be the previous avatar
        // while the new one is loading.
        return pAvatar->GetPendingAvatarId() ? pAvatar->GetPendingAvatarId() : pAvatar->GetAvatarId();
    }
    // Its strDeck is the current deck, "classic" unless a test changes it. As a fixture member it
    // exists before the test body makes a page.
    CHoFDeckServices m_textures;
};

TEST_F(GameLabHoFLevels4To7Test, OneRoyalFlushShowsThePlayersRowOnly)
{
    // A record is [cards, win, alias, currency, game, date, hand id]. The card codes come in mixed
    // case on purpose: "KH" and "qh" must both end in lower-case texture names.
    Answer(4, R"({"royalFlush": [[["Ah", "KH", "qh", "Jh", "Th"], 900, "me", 0, "Hold'em", 1700000000, 55]]})");
    auto* pPage = Make<CGameLabHoFLevel4Page>(4);
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    ASSERT_EQ(set.vecHeroBestCards.size(), 5u);
    const char* const names[] = {"classic/card-ah", "classic/card-kh", "classic/card-qh", "classic/card-jh",
                                 "classic/card-th"};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(TextureOf(set.vecHeroBestCards[k]), names[k]);
        EXPECT_TRUE(set.vecHeroBestCards[k]->GetVisible());
    }
    EXPECT_EQ(TextOf(set.pHeroBestGameType), "Hold'em");
    EXPECT_TRUE(Visible(set.pHeroBestDate));
    // Row containers are counted by record, and container 0 belongs to the player's own record 0.
    // With one record, containers 1 to 7 have nothing to show.
    ASSERT_EQ(set.vecRowContainers.size(), 8u);
    EXPECT_TRUE(set.vecRowContainers[0]->GetVisible());
    for (size_t c = 1; c < 8; ++c)
        EXPECT_FALSE(set.vecRowContainers[c]->GetVisible()) << c;
    EXPECT_TRUE(Visible(set.vecReplayButtons[0]));
    EXPECT_EQ(TagOf(set.vecReplayButtons[0]), 55u);
}

TEST_F(GameLabHoFLevels4To7Test, LatestRowsFormatByTheirCurrency)
{
    // The four records get shorter step by step: 5 elements is the least that still shows a row,
    // and the last one has 2. None reaches the hand id at index 6.
    Answer(4, R"({"royalFlush": [[["ah"], 1, "me", 0, "Hold'em"],
                                 [["as", "ks"], 1500, "ann", 1, "Omaha"], [[], 2500, "bob", 0, "Stud"], [[], 7]]})");
    auto* pPage = Make<CGameLabHoFLevel4Page>(4);
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    // The texts of the latest rows start at record 1, so index 0 here is ann's record, while the
    // containers and replay buttons are indexed from record 0. Currency 1 gives credits and 0
    // gives euros: 1500 is formatted by Credits, 2500 by Euro.
    EXPECT_EQ(TextOf(set.vecWinValueAndGameNames[0]), Credits(1500, 1) + " - Omaha");
    EXPECT_EQ(TextOf(set.vecWinValueAndGameNames[1]), Euro(2500, 1) + " - Stud");
    EXPECT_EQ(TextOf(set.vecAliases[0]), "ann");
    // Record 0 of exactly 5 elements: the game, no date.
    EXPECT_EQ(TextOf(set.pHeroBestGameType), "Hold'em");
    EXPECT_FALSE(Visible(set.pHeroBestDate));
    EXPECT_TRUE(set.vecRowContainers[0]->GetVisible());
    EXPECT_TRUE(set.vecRowContainers[2]->GetVisible());
    EXPECT_FALSE(set.vecRowContainers[3]->GetVisible()) << "a record shorter than 5 hides its row";
    // Five latest images, two cards.
    EXPECT_EQ(TextureOf(set.vecLatestCards[1]), "classic/card-ks");
    for (size_t k = 2; k < 5; ++k)
        EXPECT_FALSE(set.vecLatestCards[k]->GetVisible()) << k;
    EXPECT_FALSE(Visible(set.vecReplayButtons[1])) << "without element 6 the tag is 0";
}

TEST_F(GameLabHoFLevels4To7Test, TouchAreasReplayByTheirButtonsTag)
{
    // Four records carry hands 61 to 64, but the test layout has only two replay buttons, so
    // records 2 and 3 have a touch area without a button.
    Answer(4, R"({"royalFlush": [[[], 1, "me", 0, "g", 0, 61], [[], 1, "a", 0, "g", 0, 62], [[], 1, "b", 0, "g", 0, 63],
                                 [[], 1, "c", 0, "g", 0, 64]]})");
    auto* pPage = Make<CGameLabHoFLevel4Page>(4);
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    ASSERT_EQ(set.vecReplayButtons.size(), 2u);
    Replays();
    // Touch area 1 opens the hand in the tag of button 1, which is 62.
    EXPECT_EQ(Click(set.vecTouchAreas[1]), 0);
    EXPECT_EQ(Replays(), std::vector<uint64_t>{62});
    // Record 3 does hold hand 64, yet without a button there is no tag to read, so nothing opens
    // and the index must not run past the two buttons.
    EXPECT_EQ(Click(set.vecTouchAreas[3]), 0) << "a touch area without its button is consumed";
    EXPECT_TRUE(Replays().empty());
}

TEST_F(GameLabHoFLevels4To7Test, AFinishedDeckReTexturesTheCards)
{
    Answer(4, R"({"royalFlush": [[["ah", "kh"], 1, "me", 0, "g"]]})");
    auto* pPage = Make<CGameLabHoFLevel4Page>(4);
    ASSERT_NE(pPage, nullptr);
    // Changing the deck name alone does not touch the page; the message below makes it ask for its
    // card textures again.
    m_textures.strDeck = "neon";
    // The message is handed over directly with no sender and an empty value, so the handling must
    // not depend on either.
    pPage->OnMessage(nullptr, ktvpokerlib::IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED, CKtvVariant());
    const auto& set = *pPage->GetCurrentSet();
    EXPECT_EQ(TextureOf(set.vecHeroBestCards[0]), "neon/card-ah");
    EXPECT_EQ(TextureOf(set.vecHeroBestCards[1]), "neon/card-kh");
    // Only two cards came, so the third image has to stay hidden when the deck is applied again.
    EXPECT_FALSE(set.vecHeroBestCards[2]->GetVisible());
}

TEST_F(GameLabHoFLevels4To7Test, Level5AvatarsDefaultAndTheBadBeatNeedsItsHand)
{
    // The bad beat is [losing, winning, hand id], each side being [cards, alias]. Its third
    // element is left out here, so it has no hand to replay.
    Answer(5, R"({"worstBadBeat": [[["ah", "ad"], "ann"], [["kc", "kd"], "bob"]],
                  "yourWorst": [[["7h", "2c"], "Hold'em"], "x", 88]})");
    auto* pPage = Make<CGameLabHoFLevel5Page>(5);
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    ASSERT_NE(set.pAvatarLosing, nullptr);
    // Without avatar keys in the creation parameters the page falls back to 551 for the losing and
    // 524 for the winning player.
    EXPECT_EQ(AvatarOf(set.pAvatarLosing), 551);
    EXPECT_EQ(AvatarOf(set.pAvatarWinning), 524);
    EXPECT_EQ(TextureOf(set.vecWinningCards[1]), "classic/card-kd");
    EXPECT_EQ(TextOf(set.vecAliases[0]), "ann");
    EXPECT_FALSE(Visible(set.pBadBeatButton));
    EXPECT_FALSE(set.pBadBeatTouch->GetTouchable());
    // "yourWorst" of three: the hand read, no date.
    EXPECT_EQ(pPage->GetHeroHandId(), 88u);
    EXPECT_FALSE(Visible(set.pHeroDate));
    EXPECT_EQ(TextOf(set.pHeroGameName), "Hold'em");
    EXPECT_TRUE(Visible(set.pHeroButton));
    EXPECT_FALSE(set.vecHeroCards[2]->GetVisible());
    Replays();
    // Click reaches the touch area even though it is not touchable. With no bad beat hand it is
    // consumed and opens nothing.
    EXPECT_EQ(Click(set.pBadBeatTouch), 0);
    EXPECT_TRUE(Replays().empty());
    // The player's touch area opens the same hand that GetHeroHandId reports, 88 from index 2 of
    // "yourWorst".
    EXPECT_EQ(Click(set.pHeroTouch), 0);
    EXPECT_EQ(Replays(), std::vector<uint64_t>{88});
}

TEST_F(GameLabHoFLevels4To7Test, Level5ConfiguredAvatarsAndABadBeatReplay)
{
    // The third element, 99, is what makes the button visible and the area touchable, compared
    // with the test above.
    Answer(5, R"({"worstBadBeat": [[["ah"], "ann"], [["kc"], "bob"], 99]})");
    // The two keys are added to the creation parameters and replace both default avatars.
    auto* pPage = Make<CGameLabHoFLevel5Page>(5, R"("avatarIdLosingPlayer": 7, "avatarIdWinningPlayer": 8)");
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    EXPECT_EQ(AvatarOf(set.pAvatarLosing), 7);
    EXPECT_EQ(AvatarOf(set.pAvatarWinning), 8);
    EXPECT_TRUE(Visible(set.pBadBeatButton));
    EXPECT_TRUE(set.pBadBeatTouch->GetTouchable());
    EXPECT_FALSE(Visible(set.pHeroButton)) << "no worst hand of the player";
    Replays();
    EXPECT_EQ(Click(set.pBadBeatButton), 0);
    EXPECT_EQ(Replays(), std::vector<uint64_t>{99});
}

TEST_F(GameLabHoFLevels4To7Test, Level6RowsByWhatCame)
{
    // Index 0 of both lists is the player's own row; 1 to 3 are the podium. An empty string means
    // the text is hidden.
    struct SCase {
        const char* pszData;
        std::vector<std::string> positions; // "" hidden
        std::vector<std::string> aliases;
    };
    // The player's row and the podium come and go independently. In the last case b has no
    // position but still reads "2.", and the missing third record hides row 3.
    const SCase cases[] = {
        {R"({"topThree": [["a", 30, 1], ["b", 20, 2], ["c", 10, 3]]})", {"", "1.", "2.", "3."}, {"", "a", "b", "c"}},
        {R"({"yourPosition": ["me", 5, 17]})", {"17.", "", "", ""}, {"me", "", "", ""}},
        {R"({"yourPosition": ["me", 5, 17], "topThree": [["a", 30, 1], ["b", 20]]})", {"17.", "1.", "2.", ""},
         {"me", "a", "b", ""}},
    };
    auto* pPage = Make<CGameLabHoFLevel6Page>(6);
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    // The same page takes all three replies in turn, so a reply must also hide what the one before
    // showed. The second case, for example, has to clear the whole podium.
    for (const SCase& c : cases) {
        Refresh(6, c.pszData);
        for (size_t j = 0; j < 4; ++j) {
            EXPECT_EQ(Visible(set.vecPositions[j]) ? TextOf(set.vecPositions[j]) : "", c.positions[j]) << c.pszData << j;
            EXPECT_EQ(Visible(set.vecAliases[j]) ? TextOf(set.vecAliases[j]) : "", c.aliases[j]) << c.pszData << j;
        }
    }
    // The points are those of the last case: row 1 is podium record "a" with 30, as row 0 is the
    // player's.
    EXPECT_EQ(TextOf(set.vecPoints[1]), Credits(30, 10));
}

TEST_F(GameLabHoFLevels4To7Test, Level7StreaksAndAShrinkingPodium)
{
    Answer(7, R"({"topThree": [["a", 9], ["b", 7], ["c", 5]], "yourStreak": 0})");
    auto* pPage = Make<CGameLabHoFLevel7Page>(7);
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    // A streak of 0 is a real value and is shown as "0". The refresh below leaves the key out, and
    // only then is the text hidden.
    EXPECT_EQ(TextOf(set.pHeroStreakValue), "0");
    EXPECT_TRUE(Visible(set.pHeroStreakValue));
    EXPECT_EQ(TextOf(set.vecStreakValues[0]), "9");
    // The podium shrinks from three records to two, the second without its streak. Rows within the
    // reply are rewritten, while row 2, which has no record now, is left as it was.
    Refresh(7, R"({"topThree": [["x", 4], ["y"]]})");
    EXPECT_FALSE(Visible(set.pHeroStreakValue));
    EXPECT_FALSE(Visible(set.vecStreakValues[1])) << "a row without its streak";
    EXPECT_EQ(TextOf(set.vecAliases[1]), "y");
    EXPECT_EQ(TextOf(set.vecAliases[2]), "c") << "the third row keeps its texts";
    EXPECT_TRUE(Visible(set.vecStreakValues[2]));
}

TEST_F(GameLabHoFLevels4To7Test, TheLogotypeLookAndItsLevelLabels)
{
    // The label template is set before the pages are made, since their level labels are formatted
    // from it.
    m_localizer.Labels({{"common.text.levelAbrrevWithNumber", "L{0}"}});
    // The key is missing, false and true in turn. Missing and false must give the same look, with
    // the root's first child shown and the second hidden; true swaps them.
    for (const char* pszKeys : {"", R"("useLoyalty2026": false)", R"("useLoyalty2026": true)"}) {
        auto* pPage = Make<CGameLabHoFLevel7Page>(7, pszKeys);
        ASSERT_NE(pPage, nullptr);
        // The expected look is taken from the key text itself: only the last string contains
        // "true".
        const bool b2026 = std::string(pszKeys).find("true") != std::string::npos;
        libzarn::IDisplayObject* pRoot = pPage->GetCurrentSet()->pRoot;
        EXPECT_EQ(pRoot->GetChildAt(0)->GetVisible(), !b2026) << pszKeys;
        EXPECT_EQ(pRoot->GetChildAt(1)->GetVisible(), b2026) << pszKeys;
    }
    auto* pPage = Make<CGameLabHoFLevel6Page>(6);
    ASSERT_NE(pPage, nullptr);
    // The reference is read again after the language change, so the page and its current set must
    // stay alive until the end of the test.
    const auto& labels = pPage->GetCurrentSet()->vecLevelLabels;
    ASSERT_EQ(labels.size(), 5u);
    for (size_t k = 0; k < 5; ++k)
        EXPECT_EQ(TextOf(labels[k]), "L" + std::to_string(k + 1));
    // A new template does not reach labels already filled. OnAppLanguageChanged has to format them
    // again, turning "L5" into "Lv 5" without a new page.
    m_localizer.Labels({{"common.text.levelAbrrevWithNumber", "Lv {0}"}});
    pPage->OnAppLanguageChanged();
    EXPECT_EQ(TextOf(labels[4]), "Lv 5");
}

} // namespace
