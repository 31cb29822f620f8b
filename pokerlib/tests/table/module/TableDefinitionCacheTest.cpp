// The definition caches shared by all tables: one parse for tables opened one after another and at most two for
// two at once, nothing cached for a file that fails or parses to nothing, read-only sharing with a deep copy for
// writers, and a missing file through the real reader.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "pokerlib/table/module/CKtvPokerTableDefinitionCache.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"

using ktvpokerlib::CKtvPokerTableDefinitionCache;
using Cache = CKtvPokerTableDefinitionCache;

namespace {

// Parses "variables" {"seats": [2, 6, 9]} into every object, or nothing for paths beginning "empty", and fails
// for paths beginning "bad"; counts its parses.
struct SCountingParser {
    bool operator()(const TKtvString<char>& strPath, CKtvObject& out) const
    {
        pnParses->fetch_add(1);
        const std::string strText = strPath.c_str();
        if (strText.rfind("bad", 0) == 0)
            return false;
        if (strText.rfind("empty", 0) != 0)
            out.SetParameter("variables", ktvpokertest::ParseTableJson(R"({"seats":[2,6,9]})"));
        return true;
    }
    std::shared_ptr<std::atomic<int>> pnParses = std::make_shared<std::atomic<int>>(0);
};

TEST(TableDefinitionCacheTest, AFileIsParsedOnceForTablesOpenedOneAfterAnother)
{
    SCountingParser parser;
    Cache cache(parser);
    const auto spFirst = cache.Get("app:/assets/table/cashGameTable-Desktop.rdf.bin");
    const auto spSecond = cache.Get("app:/assets/table/cashGameTable-Desktop.rdf.bin");
    ASSERT_TRUE(spFirst);
    EXPECT_EQ(spFirst, spSecond);
    EXPECT_EQ(parser.pnParses->load(), 1);
    cache.Get("app:/assets/table/tablePreloader-Desktop.rdf.bin");
    EXPECT_EQ(parser.pnParses->load(), 2);
}

TEST(TableDefinitionCacheTest, TwoTablesOpenedAtOnceParseAtMostTwice)
{
    for (int nRound = 0; nRound < 20; ++nRound) {
        SCountingParser parser;
        Cache cache(parser);
        std::shared_ptr<const CKtvObject> aResults[2];
        std::thread first([&] { aResults[0] = cache.Get("table"); });
        std::thread second([&] { aResults[1] = cache.Get("table"); });
        first.join();
        second.join();
        EXPECT_TRUE(aResults[0] && aResults[1]);
        EXPECT_GE(parser.pnParses->load(), 1);
        EXPECT_LE(parser.pnParses->load(), 2);
        cache.Get("table");
        EXPECT_LE(parser.pnParses->load(), 2);
    }
}

TEST(TableDefinitionCacheTest, AFailedOrEmptyParseIsNotCached)
{
    SCountingParser parser;
    Cache cache(parser);
    EXPECT_FALSE(cache.Get("empty.rdf.bin"));
    EXPECT_FALSE(cache.Get("empty.rdf.bin"));
    EXPECT_FALSE(cache.Get("bad.rdf.bin"));
    EXPECT_EQ(parser.pnParses->load(), 3);
    // The real reader: a file that does not exist.
    EXPECT_FALSE(Cache::Preloaders().Get("app:/assets/table/noSuchPreloader.rdf.bin"));
}

TEST(TableDefinitionCacheTest, AWriterCopiesDeeplyAndTheCacheStaysAsParsed)
{
    SCountingParser parser;
    Cache cache(parser);
    const auto spShared = cache.Get("table");
    ASSERT_TRUE(spShared);
    CKtvObject own;
    Cache::CopyForWriting(*spShared, own);
    CKtvVariant* pSeats = nullptr;
    ASSERT_TRUE(own.GetParameters().at("variables")->GetExistingValueRaw("seats", pSeats));
    pSeats->AddToVector(10);
    const CKtvVariant* pCachedSeats = nullptr;
    CKtvVariant* pRaw = nullptr;
    ASSERT_TRUE(cache.Get("table")->GetParameters().at("variables")->GetExistingValueRaw("seats", pRaw));
    pCachedSeats = pRaw;
    EXPECT_EQ(pCachedSeats->GetSize(), 3u);
    EXPECT_EQ(pSeats->GetSize(), 4u);
}

} // namespace
