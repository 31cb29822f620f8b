// The client configuration: local defaults filling the download's gaps once, the loaded announcement, the feature
// switches, links over the configuration, and readers that keep what they were handed while it is replaced.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "pokerlib/db/tables/settings/CKtvCommonDBAppConfigTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;

namespace {

constexpr int LOADED_ID = 208194;

class AppConfigTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    // Folds a missing key into -1, so a test can assert absence through the same call as a value.
    // This works because no test here stores -1 under a key it reads this way.
    int64_t Int(const char* pszKey)
    {
        CKtvVariant value;
        return m_table.GetValue(pszKey, value) ? value.AsInt64() : -1;
    }
    CKtvCommonDBAppConfigTable m_table;
};

TEST_F(AppConfigTableTest, DefaultsFillTheFirstDownloadsGapsOnly)
{
    // The defaults can be read before any download: "a" is 1 at once.
    m_table.Configure(Json(R"({"a":1,"z":9})"));
    EXPECT_EQ(Int("a"), 1);
    // The first download wins where both name a key, so "a" goes from 1 to 2. "b" is new, and "z"
    // keeps the default 9 because the download does not mention it.
    EXPECT_TRUE(m_table.Update(R"({"a":2,"b":3})"));
    EXPECT_EQ(Int("a"), 2);
    EXPECT_EQ(Int("b"), 3);
    EXPECT_EQ(Int("z"), 9);
    // The second download stands alone: neither the first download's "a" nor the default "z" is
    // carried into it, so both read as -1.
    EXPECT_TRUE(m_table.Update(R"({"c":4})"));
    EXPECT_EQ(Int("c"), 4);
    EXPECT_EQ(Int("a"), -1);
    EXPECT_EQ(Int("z"), -1);
}

TEST_F(AppConfigTableTest, UpdateAnnouncesOnlyAStoredConfiguration)
{
    ktvpokertest::CBroadcastWitness witness;
    m_table.SetBroadcastLoadedMessageId(LOADED_ID);
    ASSERT_TRUE(m_table.Update(R"({"a":1})"));
    // An empty map, empty text, text that is no JSON, a vector, a map cut off in the middle and a
    // bare string. Each is refused and must leave the stored "a" at 1.
    for (const char* pszText : {"{}", "", "not json", "[1,2]", R"({"a":)", "\"text\""}) {
        EXPECT_FALSE(m_table.Update(pszText)) << pszText;
        EXPECT_EQ(Int("a"), 1) << pszText;
    }
    // Seven updates ran and one was stored, so exactly one message may have arrived.
    const auto vecMessages = witness.Collect();
    ASSERT_EQ(vecMessages.size(), 1u);
    EXPECT_EQ(vecMessages[0].id, LOADED_ID);
    // Without an id nothing is announced.
    m_table.SetBroadcastLoadedMessageId(0);
    // The update must succeed here, otherwise the missing message would prove nothing about the id
    // 0.
    ASSERT_TRUE(m_table.Update(R"({"a":2})"));
    EXPECT_TRUE(witness.Collect().empty());
}

TEST_F(AppConfigTableTest, FeatureSwitches)
{
    // One configuration and the four answers expected from it. The first case carries an unrelated
    // key because "{}" would be refused as an update. A string or a nested list in place of the
    // list of types, and a map in place of the flag, switch nothing off. The SNG answer as a whole
    // turns false only when both seat types are disabled.
    struct SCase {
        const char* pszConfig;
        bool bTwoSeat, bFiveSeat, bSng, bVortan;
    } cases[] = {
        {R"({"x":1})", true, true, true, true},
        {R"({"disabledsnggametypes":["2seat"]})", false, true, true, true},
        {R"({"disabledsnggametypes":["2seat","5seat"]})", false, false, false, true},
        {R"({"disabledsnggametypes":"2seat"})", true, true, true, true},
        {R"({"disabledsnggametypes":[["2seat"]]})", true, true, true, true},
        {R"({"vortandisabled":true})", true, true, true, false},
        {R"({"vortandisabled":false})", true, true, true, true},
        {R"({"vortandisabled":{"a":1}})", true, true, true, true},
    };
    for (const SCase& c : cases) {
        // Each update replaces the configuration whole, so a switch from the case before does not
        // leak into this one.
        ASSERT_TRUE(m_table.Update(c.pszConfig));
        EXPECT_EQ(m_table.IsSngTypeEnabled("2seat"), c.bTwoSeat) << c.pszConfig;
        EXPECT_EQ(m_table.IsSngTypeEnabled("5seat"), c.bFiveSeat) << c.pszConfig;
        EXPECT_EQ(m_table.IsSngEnabled(), c.bSng) << c.pszConfig;
        EXPECT_EQ(m_table.IsVortanEnabled(), c.bVortan) << c.pszConfig;
    }
}

TEST_F(AppConfigTableTest, LinksWinOverTheConfigurationAndABadBodyKeepsThem)
{
    ASSERT_TRUE(m_table.Update(R"({"help":"cfg-help","terms":"cfg-terms"})"));
    // The links name "help" only. That key now comes from them, while "terms" still falls back to
    // the configuration, and a key found in neither makes GetLink return false.
    m_table.ApplyLinks(R"({"help":"links-help"})");
    CKtvVariant value;
    ASSERT_TRUE(m_table.GetLink("help", value));
    EXPECT_EQ(value.ToString(), "links-help");
    ASSERT_TRUE(m_table.GetLink("terms", value));
    EXPECT_EQ(value.ToString(), "cfg-terms");
    EXPECT_FALSE(m_table.GetLink("none", value));
    // A body that is no JSON, such as an error page, must not clear the links applied before.
    m_table.ApplyLinks("<html>");
    ASSERT_TRUE(m_table.GetLink("help", value));
    EXPECT_EQ(value.ToString(), "links-help");
    // Without "linksconfig" nothing is requested.
    EXPECT_FALSE(m_table.HasLinksRequest());
}

TEST_F(AppConfigTableTest, CustomParameterLastsUntilTheNextUpdateAndRawPointersOutliveOtherKeysChanges)
{
    ASSERT_TRUE(m_table.Update(R"({"a":{"deep":1},"b":2})"));
    // Points at the table's own value instead of a copy, so it is good only while that value
    // lives. The test reads it before the update that drops "a" and not after.
    CKtvVariant* pRaw = nullptr;
    ASSERT_TRUE(m_table.GetValueRaw("a", pRaw));
    // One call overrides a downloaded key ("b" from 2 to 5), the other adds a key the download
    // never had.
    m_table.AddCustomParameter("b", CKtvVariant(5));
    m_table.AddCustomParameter("c", CKtvVariant(6));
    EXPECT_EQ(Int("b"), 5);
    EXPECT_EQ(Int("c"), 6);
    // The configuration was replaced twice; the value of "a" is the same object.
    ASSERT_NE(pRaw->GetFromMap("deep"), nullptr);
    EXPECT_EQ(pRaw->GetFromMap("deep")->AsInt(), 1);
    // The new download names only "d", so the custom "b" and "c" go along with everything else.
    ASSERT_TRUE(m_table.Update(R"({"d":1})"));
    EXPECT_EQ(Int("b"), -1);
    EXPECT_EQ(Int("c"), -1);
}

// There are no expectations on the values read, since they depend on timing. The test is that the
// readers and the writer get through without a crash or a hang, and it tells most when run under a
// thread checker.
TEST_F(AppConfigTableTest, ReadersWhileTheConfigurationAndLinksAreReplaced)
{
    ASSERT_TRUE(m_table.Update(R"({"help":"h","vortandisabled":false})"));
    std::atomic<bool> bStop{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            // Each reader has its own value, so the table is the only thing the threads share
            // besides the stop flag.
            CKtvVariant value;
            while (!bStop.load()) {
                m_table.GetLink("help", value);
                m_table.GetValue("help", value);
                m_table.IsVortanEnabled();
                m_table.IsSngEnabled();
            }
        });
    }
    for (int i = 0; i < 300; ++i) {
        // Odd and even rounds differ in the keys present as well as in the values, so readers meet
        // both a changing "help" and a switch list that comes and goes.
        m_table.Update(i % 2 ? R"({"help":"a","disabledsnggametypes":["2seat"]})" : R"({"help":"b"})");
        m_table.ApplyLinks(i % 2 ? R"({"help":"x"})" : R"({"help":"y"})");
        m_table.AddCustomParameter("k", CKtvVariant(i));
    }
    // The flag must be set before the joins, as the readers loop until they see it. The joins in
    // turn must come before the test ends, because the threads use the fixture's table and this
    // function's locals.
    bStop.store(true);
    for (std::thread& reader : readers)
        reader.join();
}

} // namespace
