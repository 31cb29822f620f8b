// The sports predictor's fuzz seeds replayed while a page thread reads under LockData all the time: every answer
// still gets merged (nothing waits forever on the page's holds) and the reads hold what they must.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/services/promotions/providers/support/CSportsPredictorStepRunner.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"

namespace ktvpokertest {
namespace {

// The witness gathers the broadcasts of all replayed seeds and is emptied once at the end. The
// default localizer is in place for the whole test, so texts can be looked up from both threads.
class SportsPredictorCorpusPageThreadTest : public CFrameworkSuite {
protected:
    CBroadcastWitness m_witness;
    CScopedDefaultLocalizer m_localizer;
};

// The test thread runs the steps of a seed while the async task keeps reading through the same
// runner. Each seed gets a new runner, so no state carries over.
TEST_F(SportsPredictorCorpusPageThreadTest, EverySeedRunsBesideAPageThatKeepsReading)
{
    const std::filesystem::path corpus =
        std::filesystem::path(KTV_POKERLIB_REFERENCE_DIR) / "../../../fuzz/corpus/pokerlib_promo_sports";
    // A wrong path has to fail here with its name, before the iterator is created on it.
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int nSeeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path());
        const std::string strSeed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        CKtvVariant steps;
        // The result of the parsing is not checked: a seed that is not valid JSON is replayed too,
        // with whatever steps then holds.
        ktvpokerlib::dbread::ParseJsonText(strSeed.c_str(), steps);
        CSportsPredictorStepRunner runner([](bool bHolds, const char* pszWhat) { EXPECT_TRUE(bHolds) << pszWhat; });
        // Declared before the future, as is the runner. The destructor of a future from std::async
        // waits for its task, so both must outlive it.
        std::atomic<bool> bStop{false};
        auto page = std::async(std::launch::async, [&] {
            while (!bStop.load()) {
                runner.Read(0);
                std::this_thread::yield();
            }
        });
        runner.Run(steps);
        bStop = true;
        // Run has returned by now, so the page has only its current read left to finish; a full
        // minute without that means it is stuck.
        ASSERT_EQ(page.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the page hung";
        ++nSeeds;
    }
    // An empty directory would otherwise let the test pass without having replayed anything.
    EXPECT_GT(nSeeds, 0) << "the seeds are there";
    m_witness.Collect();
}

} // namespace
} // namespace ktvpokertest
