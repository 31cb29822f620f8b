// Achievements levels 1 to 3 on a headless stage with the real Game Lab table: level 1's club by the hand-count
// boundaries with its texts, ratio and bubble side (the top club and empty ranges included), level 2's check
// marks and ring, level 3's channel positions through the show order and server indexes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel1Page.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel2Page.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel3Page.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabAchievementsSuite.h"
#include "framework/displayobj/CLayoutParams.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"

using ktvclienttest::gamelab::CGameLabAchievementsSuite;

namespace {

// Four boundaries enclose three clubs, 1K to 10K, 10K to 100K and 100K to 1M, which is why the
// full answers carry three player counts. Pages use these boundaries unless the data bring their
// own.
constexpr const char* kBoundaries = R"("clubRanges": [1000, 10000, 100000, 1000000])";

class GameLabAchievementsLevels1To3Test : public CGameLabAchievementsSuite {
protected:
    // Dereferences without a check: the object must exist and have layout parameters.
    static const libzarn::CLayoutParams& Params(libzarn::IDisplayObject* pObject) { return *pObject->GetLayoutParams(); }
};

// The ratio is (hands - min) / (max - min) of the range shown, held between 0 and 1. For 5000
// hands that is (5000 - 1000) / (10000 - 1000) = 4/9. Below the first boundary the range starts at
// 0, so 500 hands give 500 / 1000 = 0.5 without a club.
TEST_F(GameLabAchievementsLevels1To3Test, Level1PlacesTheHandsInTheirClubAndTurnsTheBubbleAtTheSwapRatio)
{
    struct SCase {
        long long nHands;
        bool bClub;
        const char* pszClub;
        const char* pszPlayers;
        const char* pszMin;
        const char* pszMax;
        float fRatio;
        int nGravity;
    };
    // 10000 lies on a boundary and belongs to the upper club, so its ratio is 0 and its player
    // count is the second, 40. The side changes between 4/9, which gives gravity 3, and 0.5, which
    // already gives 5.
    for (const SCase& c : {
             SCase{500, false, "", "", "0", "1K", 0.5f, 5},
             SCase{5000, true, "1K", "300", "1K", "10K", 4000.0f / 9000.0f, 3},
             SCase{10000, true, "10K", "40", "10K", "100K", 0.0f, 3},
             // The top club runs to the last boundary; beyond it the bar stays full.
             SCase{400000, true, "100K", "5", "100K", "1M", 300000.0f / 900000.0f, 3},
             SCase{2000000, true, "100K", "5", "100K", "1M", 1.0f, 5},
         }) {
        Answer(1, R"({"handsPlayed": )" + std::to_string(c.nHands) + R"(, "playersInClub": [300, 40, 5]})");
        auto* pPage = Make<CGameLabAchievementsLevel1Page>(1, kBoundaries);
        ASSERT_NE(pPage, nullptr);
        ASSERT_TRUE(pPage->Show(true));
        const auto& set = *pPage->GetCurrentSet();
        EXPECT_EQ(set.pTextNoClub->GetVisible(), !c.bClub) << c.nHands;
        EXPECT_EQ(set.pContainerCurrentClubData->GetVisible(), c.bClub) << c.nHands;
        EXPECT_EQ(TextOf(set.pTextCurrentClubValue), c.pszClub) << c.nHands;
        EXPECT_EQ(TextOf(set.pTextCurrentClubPlayersValue), c.pszPlayers) << c.nHands;
        EXPECT_EQ(TextOf(set.pTextMinRangeValue), c.pszMin) << c.nHands;
        EXPECT_EQ(TextOf(set.pTextMaxRangeValue), c.pszMax) << c.nHands;
        // The bar's width and the indicator's left margin carry the same ratio, so the indicator
        // stands at the end of the bar.
        EXPECT_FLOAT_EQ(Params(set.pProgressHands).m_fWidthFraction, c.fRatio) << c.nHands;
        EXPECT_FLOAT_EQ(Params(set.pIndicatorHandsProgressValue).m_fMarginValueLeft, c.fRatio) << c.nHands;
        const auto& bubble = Params(set.pContainerHandsPlayedIndicator);
        // Only the three lowest gravity bits are compared; others may be set without failing the
        // test. With 3 the bubble hangs from the left margin at the ratio, with 5 from the right
        // margin at 1 - ratio, and the margin not in use must be 0. For 500 hands the right margin
        // is 1 - 0.5 = 0.5.
        EXPECT_EQ(bubble.m_nGravity & 7, c.nGravity) << c.nHands;
        EXPECT_FLOAT_EQ(bubble.m_fMarginValueLeft, c.nGravity == 3 ? c.fRatio : 0.0f) << c.nHands;
        EXPECT_FLOAT_EQ(bubble.m_fMarginValueRight, c.nGravity == 5 ? 1.0f - c.fRatio : 0.0f) << c.nHands;
        // The field is held as a text, so a cast is needed to reach its layout. It must follow the
        // bubble to the same side.
        auto* pHands = dynamic_cast<libzarn::IDisplayObject*>(set.pTextHandsPlayedValue);
        EXPECT_EQ(Params(pHands).m_nGravity & 7, c.nGravity) << c.nHands;
    }
}

// These inputs would divide by zero, index past the player list or leave the 0 to 1 range if the
// formula were applied as it stands.
TEST_F(GameLabAchievementsLevels1To3Test, Level1RangesWithoutWidthOrPlayersGiveAFullBarAndNoReadOutside)
{
    struct SCase {
        const char* pszWhat;
        const char* pszData;
        bool bClub;
        const char* pszPlayers;
        float fRatio;
    };
    // One boundary encloses no club, so even 3 hands give a full bar. For [10, 100, 100] the last
    // club runs from 100 to 100, and its width of 0 also counts as full. 5000000 hands reach the
    // third configured club, but a list of one has no count for it and the text stays empty. -40
    // hands would give -40 / 1000 and are held at 0.
    for (const SCase& c : {
             SCase{"one boundary", R"({"handsPlayed": 3, "clubRanges": [5], "playersInClub": [1]})", false, "", 1.0f},
             SCase{"equal last boundaries", R"({"handsPlayed": 150, "clubRanges": [10, 100, 100], "playersInClub": [1, 2]})",
                   true, "2", 1.0f},
             SCase{"players shorter than the club", R"({"handsPlayed": 5000000, "playersInClub": [7]})", true, "", 1.0f},
             SCase{"negative hands", R"({"handsPlayed": -40, "playersInClub": [7]})", false, "", 0.0f},
         }) {
        Answer(1, c.pszData);
        auto* pPage = Make<CGameLabAchievementsLevel1Page>(1, kBoundaries);
        ASSERT_NE(pPage, nullptr);
        ASSERT_TRUE(pPage->Show(true));
        const auto& set = *pPage->GetCurrentSet();
        EXPECT_EQ(set.pContainerCurrentClubData->GetVisible(), c.bClub) << c.pszWhat;
        EXPECT_EQ(TextOf(set.pTextCurrentClubPlayersValue), c.pszPlayers) << c.pszWhat;
        const float fWidth = Params(set.pProgressHands).m_fWidthFraction;
        EXPECT_FLOAT_EQ(fWidth, c.fRatio) << c.pszWhat;
        const auto& bubble = Params(set.pContainerHandsPlayedIndicator);
        // A NaN width already fails the comparison above. The margins need their own check because
        // which of them carries the ratio depends on the bubble's side.
        EXPECT_FALSE(std::isnan(bubble.m_fMarginValueLeft) || std::isnan(bubble.m_fMarginValueRight)) << c.pszWhat;
    }
}

// The player counts decide whether the page fills in its texts at all: until they have arrived
// once, even the configured range is not shown.
TEST_F(GameLabAchievementsLevels1To3Test, Level1WithoutPlayersChangesNothingAndKeepsTheConfiguredBoundaries)
{
    Answer(1, R"({"handsPlayed": 5000})");
    auto* pPage = Make<CGameLabAchievementsLevel1Page>(1, kBoundaries);
    ASSERT_NE(pPage, nullptr);
    ASSERT_TRUE(pPage->Show(true));
    EXPECT_EQ(TextOf(pPage->GetCurrentSet()->pTextHandsPlayedValue), "");
    EXPECT_EQ(TextOf(pPage->GetCurrentSet()->pTextMaxRangeValue), "");

    // Players arrive later; data without boundaries keeps the configured ones, an empty list keeps the players.
    Answer(1, R"({"handsPlayed": 5000, "playersInClub": [300, 40, 5]})");
    pPage->UpdatePageContentUI();
    // 20000 hands fall in the second club, so the "40" below must come from the player list of the
    // previous answer. That the empty "clubRanges" was ignored shows in GetBoundaries().
    Answer(1, R"({"handsPlayed": 20000, "clubRanges": [], "playersInClub": []})");
    pPage->UpdatePageContentUI();
    EXPECT_EQ(pPage->GetBoundaries(), (std::vector<int64_t>{1000, 10000, 100000, 1000000}));
    EXPECT_EQ(TextOf(pPage->GetCurrentSet()->pTextHandsPlayedValue), "20,000");
    EXPECT_EQ(TextOf(pPage->GetCurrentSet()->pTextCurrentClubPlayersValue), "40");
}

// Sectors are stored by type but laid round the ring in the configured order 2, 0, 1. The first
// starts at half the gap, 1 degree, and each share moves the next start by share * 360. With [0.5,
// 0.25, 0.25], type 2 starts at 1, type 0 at 1 + 90 = 91 and type 1 at 91 + 180 = 271.
TEST_F(GameLabAchievementsLevels1To3Test, Level2RingFollowsTheOrderWithAGapAfterEachSector)
{
    struct SSector {
        bool bVisible;
        float fRotation;
        float fRatio;
    };
    struct SCase {
        const char* pszWhat;
        const char* pszShares;
        SSector sectors[3];
    };
    // The gap of 2 degrees as a part of the full circle; it is taken off the drawn length of a
    // sector, not off the angle to the next.
    const float g = 2.0f / 360.0f;
    // A zero share hides its sector and moves nothing, so type 1 follows type 2 directly at 1 +
    // 180 = 181. The share 0.004 is 1.44 degrees, less than the gap: its sector stays visible with
    // ratio 0, and type 0 starts at 2.44.
    for (const SCase& c : {
             SCase{"three shares", "[0.5, 0.25, 0.25]", {{true, 91, 0.5f - g}, {true, 271, 0.25f - g}, {true, 1, 0.25f - g}}},
             SCase{"a zero share", "[0, 0.25, 0.5]", {{false, 0, 0}, {true, 181, 0.25f - g}, {true, 1, 0.5f - g}}},
             // Below one gap: the bar refuses the negative ratio, the angle still moves by the share.
             SCase{"a share below the gap", "[0.5, 0.25, 0.004]",
                   {{true, 1 + 0.004f * 360, 0.5f - g}, {true, 1 + 0.004f * 360 + 180, 0.25f - g}, {true, 1, 0}}},
         }) {
        Answer(2, std::string(R"({"formatsPlayed": )") + c.pszShares + R"(, "yourFormatsPlayed": [true, false, true]})");
        auto* pPage = Make<CGameLabAchievementsLevel2Page>(
            2, R"("gameTypesOrderForOverallValues": [2, 0, 1], "overallValuesSectorGapInDegrees": 2)");
        ASSERT_NE(pPage, nullptr);
        ASSERT_TRUE(pPage->Show(true));
        const auto& set = *pPage->GetCurrentSet();
        ASSERT_EQ(set.vecSectors.size(), 3u);
        for (size_t t = 0; t < 3; ++t) {
            const SSector& want = c.sectors[t];
            EXPECT_EQ(set.vecSectors[t]->GetVisible(), want.bVisible) << c.pszWhat << " sector " << t;
            // The angle and ratio of a hidden sector are only fillers in the table, so they are
            // not compared.
            if (!want.bVisible)
                continue;
            EXPECT_NEAR(set.vecSectors[t]->GetRotation(), want.fRotation, 1e-3) << c.pszWhat << " sector " << t;
            EXPECT_FLOAT_EQ(set.vecSectors[t]->GetProgressRatio(), want.fRatio) << c.pszWhat << " sector " << t;
        }
        // The marks follow the answer's own order, not the ring's. It has three entries for five
        // marks, so the last two must be hidden.
        const bool marks[] = {true, false, true, false, false};
        ASSERT_EQ(set.vecCheckmarks.size(), 5u);
        for (size_t j = 0; j < 5; ++j)
            EXPECT_EQ(set.vecCheckmarks[j]->GetVisible(), marks[j]) << c.pszWhat << " mark " << j;
    }
}

TEST_F(GameLabAchievementsLevels1To3Test, Level2WithoutDataHidesEveryMarkAndSector)
{
    // The shares are a string instead of a list and the player's own formats are absent. The order
    // also names type 9, for which there is no sector.
    Answer(2, R"({"formatsPlayed": "x"})");
    auto* pPage = Make<CGameLabAchievementsLevel2Page>(2, R"("gameTypesOrderForOverallValues": [2, 0, 1, 9])");
    ASSERT_NE(pPage, nullptr);
    ASSERT_TRUE(pPage->Show(true));
    for (auto* pMark : pPage->GetCurrentSet()->vecCheckmarks)
        EXPECT_FALSE(pMark->GetVisible());
    for (auto* pSector : pPage->GetCurrentSet()->vecSectors)
        EXPECT_FALSE(pSector->GetVisible());
}

// Two lookups lead to the data: a position gives a type through the show order, and the type gives
// a server index. Position 0 shows type 2, which reads index 0 and gets 0.6; position 1 shows type
// 0, which reads index 1 and gets 0.4. Position 2 shows type 1, whose -1 means no data.
TEST_F(GameLabAchievementsLevels1To3Test, Level3ShowsChannelTypesByTheirServerIndexesColoursAndLabels)
{
    // Type 0 stands at server index 1, type 1 has no data, type 2 at index 0; type 2 has no colour.
    Answer(3, R"({"channelsPlayed": [0.6, 0.4], "yourChannelsPlayed": [true, true]})");
    auto* pPage = Make<CGameLabAchievementsLevel3Page>(
        3, R"("channelTypesShowOrder": [2, 0, 1], "serverDataIndexesChannelsTypes": [1, -1, 0],
              "channelTypesColorCodes": [4278190335, 4278255360], "channelTypeLangIdPrefix": "channel.type.")");
    ASSERT_NE(pPage, nullptr);
    ASSERT_TRUE(pPage->Show(true));
    const auto& set = *pPage->GetCurrentSet();
    struct SPosition {
        bool bChecked;
        bool bSector;
        float fRotation;
        float fRatio;
        uint32_t uColor;
        const char* pszLabel;
    };
    // No gap is configured here, and the page then uses one degree: the first sector starts at
    // half of it, 0.5, and the second at 0.5 + 216 = 216.5.
    const float g = 1.0f / 360.0f;
    // Unlike level 2, the sectors are stored by position. The colour codes are indexed by type:
    // 4278190335 is 0xFF0000FF for type 0 and 4278255360 is 0xFF00FF00 for type 1. Type 2 lies
    // past that list, so its box keeps 0xFF123456.
    const SPosition positions[] = {{true, true, 0.5f, 0.6f - g, 0xFF123456u, "channel.type.2"},
                                   {true, true, 0.5f + 0.6f * 360, 0.4f - g, 0xFF0000FFu, "channel.type.0"},
                                   {false, false, 0, 0, 0xFF00FF00u, "channel.type.1"}};
    for (size_t i = 0; i < 3; ++i) {
        const SPosition& p = positions[i];
        // A type without data keeps its row and label; only its check mark and sector are hidden.
        EXPECT_TRUE(set.vecContainersYour[i]->GetVisible()) << i;
        EXPECT_EQ(set.vecCheckboxesYour[i]->GetVisible(), p.bChecked) << i;
        EXPECT_EQ(set.vecSectors[i]->GetVisible(), p.bSector) << i;
        if (p.bSector) {
            EXPECT_NEAR(set.vecSectors[i]->GetRotation(), p.fRotation, 1e-3) << i;
            EXPECT_FLOAT_EQ(set.vecSectors[i]->GetProgressRatio(), p.fRatio) << i;
        }
        EXPECT_EQ(set.vecCheckboxesOverall[i]->GetColor().m_uARGB, p.uColor) << i;
        // The label key is the configured prefix followed by the type, not by the position or the
        // server index.
        EXPECT_EQ(set.vecTextsTypeYour[i]->GetTextLangId(), p.pszLabel) << i;
        EXPECT_EQ(set.vecTextsTypeOverall[i]->GetTextLangId(), p.pszLabel) << i;
    }
}

// Both types fail the lookup, so neither the valid share 0.5 nor the colour code 1 may turn up at
// a position.
TEST_F(GameLabAchievementsLevels1To3Test, Level3ReadsNothingOutsideItsListsForAShortShowOrderOrBadTypes)
{
    // Position 0 names a type beyond the server indexes, position 1 a negative type; only two positions are shown.
    Answer(3, R"({"channelsPlayed": [0.5], "yourChannelsPlayed": [true]})");
    auto* pPage = Make<CGameLabAchievementsLevel3Page>(
        3, R"("channelTypesShowOrder": [7, -3], "serverDataIndexesChannelsTypes": [0], "channelTypesColorCodes": [1])");
    ASSERT_NE(pPage, nullptr);
    ASSERT_TRUE(pPage->Show(true));
    const auto& set = *pPage->GetCurrentSet();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(set.vecContainersYour[i]->GetVisible(), i < 2) << i;
        // The third check box is left out of the check, since its container is already hidden.
        EXPECT_FALSE(set.vecCheckboxesYour[i]->GetVisible() && i < 2) << i;
        EXPECT_FALSE(set.vecSectors[i]->GetVisible()) << i;
        // All three boxes keep the colour they have when no code applies, the unused third one
        // included.
        EXPECT_EQ(set.vecCheckboxesOverall[i]->GetColor().m_uARGB, 0xFF123456u) << i;
    }
}

} // namespace
