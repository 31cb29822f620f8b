// GoogleTest's regular expressions are the C library's POSIX regcomp/regexec. A run-time dependency of ktvshared
// that exported those names itself would silently take their place (and make regex death tests hang under ASan).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "shared/text/KtvStringUtils.h"

namespace {

// The wide case mapping keeps this program bound to the string code of ktvshared even when run on its own.
TEST(SystemRegexTest, MatchersNextToCaseMapping)
{
    wchar_t c = L'\u00E4';
    KtvUpcase(c);
    EXPECT_EQ(c, L'\u00C4');

    using ::testing::ContainsRegex;
    using ::testing::MatchesRegex;
    using ::testing::Not;
    EXPECT_THAT("abc123", ContainsRegex("[a-z]+[0-9]+"));
    EXPECT_THAT("abc123", MatchesRegex("^[a-z]{3}[0-9]{3}$"));
    EXPECT_THAT("abc", Not(ContainsRegex("[0-9]")));
    EXPECT_THAT("x(y)", MatchesRegex("x\\(y\\)"));
}

void DieWithCode(int nCode)
{
    std::fprintf(stderr, "fatal: code %d\n", nCode);
    std::abort();
}

TEST(SystemRegexDeathTest, MessageMatchedByRegex)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(DieWithCode(42), "fatal: code [0-9]+");
}

} // namespace
