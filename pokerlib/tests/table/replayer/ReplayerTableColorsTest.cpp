// The felt colours of replayed multiplier hands: the ratio key with its overflow and int32 limits, the colour
// pairs of the replayer definition (per background, top level, defaults, one value, the ticket label) and the
// theme's background replacement and colour codes.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "pokerlib/table/replayer/CKtvReplayerTableColors.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"

namespace {

using ktvpokerlib::CKtvReplayerTableColors;
using Hand = CKtvReplayerTableColors::CHandMessageHistory;
using ktvpokertest::CScriptedTableState;

// The key is prize × 100 / buy-in, cut to a whole number and written in decimal: 1000 over 500
// gives "200", and 999 over 1000 gives 99.9 and so "99". A prize or buy-in of zero, or a negative
// prize, has no key.
TEST(ReplayerTableColors, RatioKey)
{
    struct SCase {
        int64_t llPrize;
        int64_t llBuyIn;
        const char* pszKey; // null: none
    };
    // The last two rows fix the upper limit. The largest int32 as prize over a buy-in of 1 gives a
    // hundred times that limit, so there is no key; over a buy-in of 100 the factor cancels out
    // and the result is the limit itself, which is still a key.
    const SCase aCases[] = {
        {1000, 500, "200"},
        {1000, 0, nullptr},
        {0, 500, nullptr},
        {-5, 500, nullptr},
        {999, 1000, "99"},
        {std::numeric_limits<int64_t>::max() / 50, 1, nullptr},          // × 100 overflows
        {int64_t{std::numeric_limits<int32_t>::max()}, 1, nullptr},      // outside int32
        {int64_t{std::numeric_limits<int32_t>::max()}, 100, "2147483647"},
    };
    for (const SCase& c : aCases) {
        const auto optKey = CKtvReplayerTableColors::RatioKey(c.llPrize, c.llBuyIn);
        EXPECT_EQ(optKey.has_value(), c.pszKey != nullptr) << c.llPrize << "/" << c.llBuyIn;
        // An empty optional must not be dereferenced. A key that is missing or unexpected has
        // already been reported by the check above.
        if (optKey && c.pszKey) {
            EXPECT_EQ(*optKey, c.pszKey);
        }
    }
}

TEST(ReplayerTableColors, DefinitionColours)
{
    // Background 6 has no "200" and no default of its own, and backgrounds 7 and 9 have no entry
    // at all, so these reach the top-level lists by different ways.
    const CKtvVariant block = CScriptedTableState::Parse(
        R"({"backgrounds": {"5": {"200": [11, 12], "default": [13]}, "6": {"300": [14, 15]}},)"
        R"( "200": [21, 22], "default": [23, 24], "backgroundsWithTicketLabel": [6, 7]})");
    // The two keys are reached with a prize of 1000: a buy-in of 333 gives 300.3 and so "300", one
    // of 250 gives "400".
    const CKtvVariant noDefault = CScriptedTableState::Parse(R"({"300": "not a list", "400": []})");
    struct SCase {
        const char* pszName;
        const CKtvVariant* pBlock;
        int32_t nBackground;
        int64_t llPrize;
        int64_t llBuyIn;
        uint32_t uHighlight;
        uint32_t uLabels;
        bool bTicket;
    };
    const uint32_t uDefH = CKtvReplayerTableColors::kDefaultHighlight;
    const uint32_t uDefL = CKtvReplayerTableColors::kDefaultLabels;
    // The key is looked up first in the background's entry, then that entry's default, then the
    // top level and its default. For 1000 over 100 the key is "1000", which background 5 lacks, so
    // its default [13] is used, and the single value serves as highlight and labels. For 1000 over
    // 300 the key is "333", which background 9 finds nowhere, so the top-level default gives 23
    // and 24.
    const SCase aCases[] = {
        {"background and ratio key 200", &block, 5, 1000, 500, 11, 12, false},
        {"the background's default, one value for both", &block, 5, 1000, 100, 13, 13, false},
        {"a background without the key falls to the top level", &block, 6, 1000, 500, 21, 22, true},
        {"the top-level default", &block, 9, 1000, 300, 23, 24, false},
        {"a listed background gets the ticket label", &block, 7, 1000, 500, 21, 22, true},
        {"no buy-in: nothing", &block, 5, 1000, 0, 0, 0, false},
        {"no block: nothing", nullptr, 5, 1000, 500, 0, 0, false},
        {"not a list: the defaults", &noDefault, 5, 1000, 333, uDefH, uDefL, false},
        {"an empty list sets nothing", &noDefault, 5, 1000, 250, 0, 0, false},
        {"nothing matches: the defaults", &noDefault, 5, 1000, 500, uDefH, uDefL, false},
    };
    for (const SCase& c : aCases) {
        // A new hand for each row, because colours left from the row before would be kept.
        Hand hand;
        hand.m_iBackgroundId = c.nBackground;
        hand.m_llPrizePool = c.llPrize;
        hand.m_llBuyIn = c.llBuyIn;
        CKtvReplayerTableColors::ApplyDefinitionColours(c.pBlock, hand);
        EXPECT_EQ(hand.m_uTableBackColour, c.uHighlight) << c.pszName;
        EXPECT_EQ(hand.m_uTableBackTextColour, c.uLabels) << c.pszName;
        EXPECT_EQ(hand.m_bMainPrize, c.bTicket) << c.pszName;
    }
    // Colours already set are kept, and the ticket label is not looked at then.
    Hand hand;
    // The same input as the row that gave 21 and 22, so only the colours set beforehand can make
    // the difference.
    hand.m_iBackgroundId = 7;
    hand.m_llPrizePool = 1000;
    hand.m_llBuyIn = 500;
    hand.m_uTableBackColour = 1;
    hand.m_uTableBackTextColour = 2;
    CKtvReplayerTableColors::ApplyDefinitionColours(&block, hand);
    EXPECT_EQ(hand.m_uTableBackColour, 1u);
    EXPECT_EQ(hand.m_uTableBackTextColour, 2u);
}

TEST(ReplayerTableColors, ThemeData)
{
    // Background 5 has no colour codes of its own. It can get 31 and 32 only if the replacement by
    // 8 comes before the colour lookup.
    const CKtvVariant theme = CScriptedTableState::Parse(
        R"({"backgroundReplacement": {"5": 8, "6": "x"}, "tableColorCodes": {"8": {"200": [31, 32]}, "6": {"200": [41]}}})");
    struct SCase {
        const char* pszName;
        int32_t nBackground;
        uint32_t uColour;
        int32_t nBackgroundAfter;
        uint32_t uHighlight;
        uint32_t uLabels;
    };
    // Replacing the background and setting colours are independent: the third row keeps its colour
    // 7 but still moves from 5 to 8. Where the theme has no entry the colours stay 0, unlike the
    // definition, which falls back to its default colours.
    const SCase aCases[] = {
        {"replaced, then the replacement's colours", 5, 0, 8, 31, 32},
        {"a replacement that is not a number is ignored", 6, 0, 6, 41, 41},
        {"colours already set are kept", 5, 7, 8, 7, 7},
        {"no entry", 9, 0, 9, 0, 0},
        {"no background", 0, 0, 0, 0, 0},
    };
    for (const SCase& c : aCases) {
        Hand hand;
        hand.m_iBackgroundId = c.nBackground;
        // Prize and buy-in give the key "200" in every row, so the rows differ only in background
        // and preset colour.
        hand.m_llPrizePool = 1000;
        hand.m_llBuyIn = 500;
        // Zero stands for a colour not yet set; both colours start from the same value.
        hand.m_uTableBackColour = hand.m_uTableBackTextColour = c.uColour;
        CKtvReplayerTableColors::ApplyThemeData(theme, hand);
        EXPECT_EQ(hand.m_iBackgroundId, c.nBackgroundAfter) << c.pszName;
        EXPECT_EQ(hand.m_uTableBackColour, c.uHighlight) << c.pszName;
        EXPECT_EQ(hand.m_uTableBackTextColour, c.uLabels) << c.pszName;
    }
}

} // namespace
