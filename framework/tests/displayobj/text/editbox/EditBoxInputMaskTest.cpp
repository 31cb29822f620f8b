// The input mask alone: whole-text matching, masks that do not compile, the cap on candidate length, nested
// quantifiers in polynomial time and back-references refused.
#include <gtest/gtest.h>

#include <string>

#include "framework/displayobj/text/editbox/CEditBoxInputMask.h"

namespace {

using libzarn::CEditBoxInputMask;

TEST(EditBoxInputMaskTest, MatchesTheWholeCandidateOnly)
{
    CEditBoxInputMask mask;
    EXPECT_TRUE(mask.Matches("anything", 8)) << "no mask in force";
    ASSERT_TRUE(mask.Set("[0-9]{0,3}"));
    EXPECT_TRUE(mask.IsInForce());
    EXPECT_TRUE(mask.Matches("", 0));
    EXPECT_TRUE(mask.Matches("123", 3));
    EXPECT_FALSE(mask.Matches("1234", 4));
    EXPECT_FALSE(mask.Matches("a12", 3)) << "a search would find digits; a full match does not";
    ASSERT_TRUE(mask.Set(""));
    EXPECT_FALSE(mask.IsInForce());
}

TEST(EditBoxInputMaskTest, AMaskThatDoesNotCompileSwitchesTestingOffAndKeepsTheLastText)
{
    CEditBoxInputMask mask;
    ASSERT_TRUE(mask.Set("[a-z]*"));
    // Counts and back-reference numbers past a thousand are refused before the library's compiler expands them (or
    // overflows reading them).
    for (const char* bad : {"(", "[a-", "a{2,1}", "*", "(?<", "a{5555555555555555555}", "a{1,1001}", "x{1001,}",
                            "(a)\\55555555555555555555"}) {
        EXPECT_FALSE(mask.Set(bad)) << bad;
        EXPECT_FALSE(mask.IsInForce());
        EXPECT_EQ(mask.GetText(), "[a-z]*");
    }
    EXPECT_TRUE(mask.Set("[a-z]*")) << "the same mask again compiles and is in force again";
    EXPECT_TRUE(mask.IsInForce());
    EXPECT_TRUE(mask.Set("[0-9]{1000}")) << "a thousand is still a count";
    EXPECT_TRUE(mask.Set("\\{99999\\}")) << "escaped braces are literal";
}

TEST(EditBoxInputMaskTest, LongCandidatesAreRefusedBeforeMatching)
{
    CEditBoxInputMask mask;
    ASSERT_TRUE(mask.Set("a*"));
    const std::string fits(CEditBoxInputMask::MAX_CANDIDATE_CODE_POINTS, 'a');
    EXPECT_TRUE(mask.Matches(fits, fits.size()));
    const std::string longer(CEditBoxInputMask::MAX_CANDIDATE_CODE_POINTS + 1, 'a');
    EXPECT_FALSE(mask.Matches(longer, longer.size()));
}

TEST(EditBoxInputMaskTest, NestedQuantifiersMatchInPolynomialTime)
{
    // A backtracking matcher would need about 2^40 steps to refuse this candidate.
    CEditBoxInputMask mask;
    ASSERT_TRUE(mask.Set("(a+)+$"));
    EXPECT_FALSE(mask.Matches(std::string(40, 'a') + "b", 41));
    EXPECT_TRUE(mask.Matches(std::string(4000, 'a'), 4000));
}

TEST(EditBoxInputMaskTest, BackReferencesDoNotCompileAndSwitchTestingOff)
{
    CEditBoxInputMask mask;
    EXPECT_FALSE(mask.Set("(a|b)*\\1"));
    EXPECT_FALSE(mask.IsInForce());
    EXPECT_TRUE(mask.Matches("anything", 8));
}

} // namespace
