// Dotted version strings: which texts are legal, and how legal and illegal versions compare.

#include <gtest/gtest.h>

#include "framework/tools/VersionStrings.h"

using libzarn::CompareVersions;
using libzarn::IsLegalVersionString;

namespace {

TEST(VersionStringsTest, LegalAndIllegalTexts)
{
    struct {
        const char* text;
        bool legal;
    } const cases[] = {
        {"1", true},       {"2.14.3", true}, {"01.2", true},  {"1.2.", true},  {"0", true},
        {"", false},       {".", false},     {".1", false},   {"1..2", false}, {"1.2..", false},
        {"1.a", false},    {"1.2b", false},  {"-1.2", false}, {"1. 2", false}, {" 1.2", false},
        {"1.2 ", false},   {"+1", false},    {"1,2", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsLegalVersionString(c.text), c.legal) << '"' << c.text << '"';
}

TEST(VersionStringsTest, Comparison)
{
    struct {
        const char* first;
        const char* second;
        int expected;
    } const cases[] = {
        {"1.2", "1.2.0", 0},   {"1.2.0", "1.2", 0},  {"1.9", "1.10", 1},  {"1.10", "1.9", -1},
        {"01.2", "1.2", 0},    {"1.2.", "1.2", 0},   {"2.0", "1.99", -1}, {"1.2.3", "1.2.4", 1},
        {"1", "1.0.0.1", 1},   {"3.3", "4.1", 1},    {"4.6", "4.1", -1},  {"1.0", "1.0", 0},
        // An illegal text counts as lower than any legal one; two illegal texts are equal.
        {"", "1.0", 1},        {"1.0", "1..0", -1},  {"a", "b", 0},       {"", "", 0},
        {"1.x", "0", 1},       {"0", "-1", -1},
        // Parts too long for 32 bits still compare by value.
        {"99999999999999999999", "99999999999999999998", -1},
        {"1.00000000000000000005", "1.4", -1},
        {"0000000000000000000001", "1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareVersions(c.first, c.second), c.expected) << c.first << " vs " << c.second;
}

} // namespace
