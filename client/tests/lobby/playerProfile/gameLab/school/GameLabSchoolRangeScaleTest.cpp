// A school part's range list against a value: the suggestion of the range the value lies in, the bar's parts
// from the minimum with gaps closed, and the marker, also for a bar that does not start at 0.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolRangeScale.h"
#include "pokerlib/db/DBValueReaders.h"

namespace {

// Nothing here checks that the text parsed, so a typo in a case's JSON shows up only as a failed
// expectation.
CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

// [0-10] with thresholds 5 "A" and 10 "B", then [10-20] with its own suggestion "C".
const char* const kTwoRanges = R"([[0, 10, 4278190335, [0, 0], [[5, 1, "A"], [10, 2, "B"]], []],
                                   [10, 20, 4278255360, [0, 0], [], [3, "C"]]])";

TEST(GameLabSchoolRangeScaleTest, TheSuggestionIsThatOfTheRangeTheValueLiesIn)
{
    struct SCase {
        int nValue;
        const char* pszText;
        uint32_t uColor;
    };
    // 3 is below the first threshold and gets "A", 7 lies between 5 and 10 and gets "B". 15 falls
    // in the second range, which has no thresholds, so that range's own pair [3, "C"] applies. 25
    // is beyond all ranges and keeps the last one's suggestion.
    for (const SCase& c : {SCase{3, "A", 1}, SCase{7, "B", 2}, SCase{15, "C", 3}, SCase{25, "C", 3}}) {
        CGameLabSchoolRangeScale scale;
        const CKtvVariant ranges = Json(kTwoRanges);
        scale.Read(&ranges, c.nValue);
        EXPECT_EQ(scale.GetSuggestion().strTextId, c.pszText) << c.nValue;
        EXPECT_EQ(scale.GetSuggestion().color.m_uARGB, c.uColor) << c.nValue;
        // The limits span all ranges and do not depend on the value, even when it lies outside
        // them.
        EXPECT_EQ(scale.GetMin(), 0);
        EXPECT_EQ(scale.GetMax(), 20);
    }
}

TEST(GameLabSchoolRangeScaleTest, TheBarRunsFromTheMinimumAndClosesGaps)
{
    struct SCase {
        const char* pszWhat;
        const char* pszRanges;
        std::vector<std::array<int, 2>> parts;
    };
    // Parts are percentages of the whole extent. In the gap case 15 of 20 is 75, so the first part
    // is stretched from 50 to 75. With a minimum of 10 the boundary 20 becomes (20 - 10) / 20, or
    // 50. An entry with five elements lacks its suggestion and is dropped, and equal limits leave
    // no extent to divide by, so no part results.
    for (const SCase& c : {
             SCase{"a gap is closed by the range before it",
                   R"([[0, 10, 1, [0, 0], [], [1, "x"]], [15, 20, 2, [0, 0], [], [2, "y"]]])", {{0, 75}, {75, 100}}},
             SCase{"a minimum above 0", R"([[10, 20, 1, [0, 0], [], [1, "x"]], [20, 30, 2, [0, 0], [], [2, "y"]]])",
                   {{0, 50}, {50, 100}}},
             SCase{"short entries are skipped", R"([[0, 10, 1, [0, 0], []], [0, 10, 2, [0, 0], [], [2, "y"]]])",
                   {{0, 100}}},
             SCase{"no extent", R"([[10, 10, 1, [0, 0], [], [1, "x"]]])", {}},
         }) {
        CGameLabSchoolRangeScale scale;
        const CKtvVariant ranges = Json(c.pszRanges);
        scale.Read(&ranges, 12);
        std::vector<std::array<int, 2>> parts;
        for (const auto& part : scale.GetBarParts()) {
            parts.push_back({part.rect.left, part.rect.right});
            EXPECT_EQ(part.rect.top, 0);
            EXPECT_EQ(part.rect.bottom, 100);
        }
        EXPECT_EQ(parts, c.parts) << c.pszWhat;
    }
}

TEST(GameLabSchoolRangeScaleTest, TheMarkerSitsWithinTheBarOrNotAtAll)
{
    struct SCase {
        const char* pszRanges;
        int nValue;
        bool bShown;
        float fFactor;
    };
    const char* const kFromTen = R"([[10, 20, 1, [0, 0], [], [1, "x"]], [20, 30, 2, [0, 0], [], [2, "y"]]])";
    // The factor is (value - minimum) / extent: 5 of 20 gives 0.25, and 25 on the bar from 10 to
    // 30 gives 0.75. The ends differ: a value below the minimum is held at 0, while one at or
    // above the maximum hides the marker. Without any extent it is hidden too, even for a value
    // below the minimum.
    for (const SCase& c : {SCase{kTwoRanges, 5, true, 0.25f}, SCase{kTwoRanges, 25, false, 0.0f},
                           SCase{kTwoRanges, 20, false, 0.0f}, SCase{kFromTen, 25, true, 0.75f},
                           SCase{kFromTen, 5, true, 0.0f}, SCase{"[]", 0, false, 0.0f},
                           SCase{R"([[10, 10, 1, [0, 0], [], [1, "x"]]])", 5, false, 0.0f}}) {
        CGameLabSchoolRangeScale scale;
        const CKtvVariant ranges = Json(c.pszRanges);
        scale.Read(&ranges, c.nValue);
        // Starts outside the valid factors, so a marker reported as shown without a factor written
        // fails the comparison.
        float fFactor = -1.0f;
        EXPECT_EQ(scale.MarkerFactor(c.nValue, fFactor), c.bShown) << c.pszRanges << " " << c.nValue;
        if (c.bShown) {
            EXPECT_FLOAT_EQ(fFactor, c.fFactor) << c.pszRanges << " " << c.nValue;
        }
    }
}

TEST(GameLabSchoolRangeScaleTest, WithoutRangesTheBarIsEmptyAndTheLimitsStayAtTheirStart)
{
    // Three kinds of unusable input: no value, a value that is no list, and a list whose entries
    // are too short or no lists themselves.
    for (const CKtvVariant& ranges : {CKtvVariant(), CKtvVariant("x"), Json("[[1, 2], 3]")}) {
        CGameLabSchoolRangeScale scale;
        scale.Read(&ranges, 4);
        EXPECT_TRUE(scale.GetBarParts().empty());
        // A minimum above the maximum is the state before any range was read, so callers can meet
        // 65535 and 0 here.
        EXPECT_EQ(scale.GetMin(), 65535);
        EXPECT_EQ(scale.GetMax(), 0);
        EXPECT_EQ(scale.GetSuggestion().strTextId, "");
    }
}

} // namespace
