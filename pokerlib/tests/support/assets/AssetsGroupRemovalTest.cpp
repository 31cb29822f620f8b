// The test helper that ends an assets group: it returns once the group is gone and leaves no removal of it waiting,
// also when it polls while the manager's run is serving its request, so a group built right after stays.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/assets/CAssetsManager.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "framework/tests/render/support/CTestTexture.h"

namespace {

using String = TKtvString<char>;

// A manager whose delayed removals run on a juggler the test advances, and whose group removal waits, while it is
// served, until the helper has looked at the group a few more times.
class CSlowRemovalManager : public libzarn::CAssetsManager {
public:
    ~CSlowRemovalManager() override { StopNotificationThread(); }

    // A texture of the group that only the manager holds, with its use count.
    void AddIcon(const String& strID, const String& strGroup, int32_t nUses)
    {
        AddTexture(strID, std::make_shared<libzarn::test::CTestTexture>(libzarn::TSize<int>(4, 4),
                                                                        std::vector<std::vector<unsigned char>>{{0}},
                                                                        false, false, false),
                   strGroup);
        std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
        m_mapTextures[strID].second = nUses;
    }
    bool IsAssetsGroupExist(const String& strGroup) override
    {
        const bool bExists = libzarn::CAssetsManager::IsAssetsGroupExist(strGroup);
        {
            std::lock_guard<std::mutex> lock(m_mutexLooks);
            ++m_nLooks;
        }
        m_condLooks.notify_all();
        return bExists;
    }

    libzarn::CJuggler m_juggler;

protected:
    libzarn::IJuggler* GetRemovalJuggler() override { return &m_juggler; }
    void RemoveGroupResourcesInternal(const String& strGroup, bool bFlag) override
    {
        {
            std::unique_lock<std::mutex> lock(m_mutexLooks);
            const int nUntil = m_nLooks + 3;
            m_condLooks.wait_for(lock, std::chrono::seconds(5), [&] { return m_nLooks >= nUntil; });
        }
        libzarn::CAssetsManager::RemoveGroupResourcesInternal(strGroup, bFlag);
    }

private:
    std::mutex m_mutexLooks;
    std::condition_variable m_condLooks;
    int m_nLooks = 0;
};

// Runs the helper on a thread of its own while this one advances the juggler as the root window would.
::testing::AssertionResult RemoveWhileAdvancing(CSlowRemovalManager& assets, const char* pszGroup)
{
    std::atomic<bool> bDone{false};
    ::testing::AssertionResult result = ::testing::AssertionFailure() << "the helper did not return";
    std::thread helper([&] {
        result = ktvpokertest::RemoveAssetsGroup(assets, pszGroup, true);
        bDone = true;
    });
    for (int n = 0; n < 3000 && !bDone; ++n) {
        assets.m_juggler.AdvanceTime(50);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    helper.join();
    return result;
}

void Advance(CSlowRemovalManager& assets, long long llMs)
{
    for (long long t = 0; t < llMs; t += 50)
        assets.m_juggler.AdvanceTime(50);
}

TEST(AssetsGroupRemovalTest, AGroupBuiltRightAfterStays)
{
    const struct {
        const char* pszName;
        int32_t nUses;
    } cases[] = {
        {"one use", 1},
        // Goes with the second removal: the helper asks again once the first was served.
        {"loaded twice", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CSlowRemovalManager assets;
        assets.AddIcon("icon", "page", c.nUses);
        ASSERT_TRUE(RemoveWhileAdvancing(assets, "page"));
        EXPECT_FALSE(assets.IsAssetsGroupExist("page"));
        EXPECT_FALSE(assets.IsGroupRemovalPending("page")) << "no request of the helper is left waiting";

        // The page is shown again: its group must not go to a removal asked for the earlier one.
        assets.AddIcon("icon", "page", 1);
        Advance(assets, 700);
        EXPECT_TRUE(assets.IsAssetsGroupExist("page"));
        EXPECT_NE(assets.GetTexture("icon"), nullptr);
    }
}

TEST(AssetsGroupRemovalTest, AGroupThatIsNotThereIsNotAskedFor)
{
    CSlowRemovalManager assets;
    ASSERT_TRUE(ktvpokertest::RemoveAssetsGroup(assets, "page", true));
    EXPECT_FALSE(assets.IsGroupRemovalPending("page"));
}

} // namespace
