// Today's per-row tag test, whose short tags are held in place, against the plain walk over the event's own strings:
// both answer alike for short, long and many tags, tags of one family and the empty tag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/services/promotions/providers/dailyspecials/CDailySpecialsTodayTests.h"

namespace ktvpokertest {
namespace {

using Tags = std::vector<TKtvString<char>>;
using ktvpokerlib::CDailySpecialsTodayTests;

TEST(CDailySpecialsTodayTestsTest, TagTestAnswersAsThePlainWalk)
{
    const std::string strLongest(CDailySpecialsTodayTests::INLINE_TAG_BYTES, 'x');
    const TKtvString<char> strFits(strLongest.c_str());
    const TKtvString<char> strTooLong((strLongest + "x").c_str());
    const TKtvString<char> strFitsOther(("y" + strLongest.substr(1)).c_str());
    const Tags eventTags[] = {
        {},
        {"t0"},
        {""},
        {"nightly", "bounty"},
        {"a", "b", "c", "d"},
        {"a", "b", "c", "d", "e"},
        {strFits},
        {strTooLong},
        {"t0", strTooLong},
    };
    const Tags givenTags[] = {
        {},
        {"t0"},
        {"t1", "other"},
        {"1t", "t0"},
        {""},
        {"bounty", "nightly", "turbo"},
        {"nightly"},
        {"e", "d", "c", "b", "a"},
        {"a", "b", "c", "d"},
        {strFits},
        {strFitsOther},
        {strTooLong, "t0"},
        {strFits, "t0"},
    };
    for (const Tags& vecEvent : eventTags) {
        const CDailySpecialsTodayTests today(1, {}, vecEvent);
        for (const Tags& vecGiven : givenTags) {
            const bool bPlain = !vecEvent.empty() && ktvpokerlib::dailyspecials::TagsMatch(vecEvent, vecGiven);
            EXPECT_EQ(today.TagsAmong(vecGiven), bPlain)
                << vecEvent.size() << " event tags, " << vecGiven.size() << " given, first given "
                << (vecGiven.empty() ? "none" : vecGiven.front().c_str());
        }
    }
}

} // namespace
} // namespace ktvpokertest
