// The application's user settings table at shut-down: a delayed save that the render thread runs while the table
// goes either finishes before the table's parts go or never starts, and the last change reaches the file either way.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "client/db/CTalvekDBUserSettingsTable.h"
#include "framework/animation/CJuggler.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"

using ktvpokerlib::CKtvPokerDBScheduler;

namespace {

class TalvekDBUserSettingsTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() / ("ktv-talvek-settings-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_spJuggler = std::make_shared<libzarn::CJuggler>();
        CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        // The render thread: every pass is past the save delay, so a scheduled save runs on the next one.
        m_render = std::thread([this] {
            while (!m_bStop.load())
                m_spJuggler->AdvanceTime(CTalvekDBUserSettingsTable::SAVE_DELAY_MS);
        });
    }
    void TearDown() override
    {
        m_bStop.store(true);
        m_render.join();
        CKtvPokerDBScheduler::SetJuggler(nullptr);
        std::filesystem::remove_all(m_dir);
    }
    TKtvString<char> File() const { return (m_dir / "settings.dat").string(); }

    std::filesystem::path m_dir;
    std::shared_ptr<libzarn::CJuggler> m_spJuggler;
    std::atomic<bool> m_bStop{false};
    std::thread m_render;
};

TEST_F(TalvekDBUserSettingsTableTest, ADelayedSaveOnTheRenderThreadNeverRacesTheTableGoing)
{
    // Half the rounds let the delayed save run (or start) before the table goes, half drop the table at once.
    for (int nRound = 0; nRound < 60; ++nRound) {
        auto spTable = std::make_unique<CTalvekDBUserSettingsTable>(nullptr);
        spTable->Initialize(CKtvVariant(CKtvVariant::VariantMap()), File());
        spTable->SetValue("roundNumber", CKtvVariant(nRound));
        if (nRound % 2 == 0) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (spTable->GetSaveCount() == 0 && spTable->HasPendingSave() &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
        }
        spTable.reset();

        CTalvekDBUserSettingsTable reloaded(nullptr);
        reloaded.Initialize(CKtvVariant(CKtvVariant::VariantMap()), File());
        CKtvVariant value;
        ASSERT_TRUE(reloaded.GetValue("roundNumber", value)) << "round " << nRound;
        EXPECT_EQ(value.AsInt(), nRound) << "the last change is in the file whether the delayed save ran or not";
    }
}

} // namespace
