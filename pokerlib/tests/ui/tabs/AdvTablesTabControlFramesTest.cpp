// The tables tab strip as the headless root window draws it: the home tab, an active table, a table whose turn it
// is, a sitting-out and a faded black-and-white table, the restore tab, each against a reference frame; tabs
// pressed by the window's input post their messages; and turn-to-act refreshes from another thread while the
// render thread draws are free of data races.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/base/TPoint.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "pokerlib/tests/ui/support/CViewStageFrame.h"
#include "pokerlib/tests/ui/tabs/support/CTabStripFixture.h"

using ktvpokertest::CASH;
using ktvpokertest::CHeadlessWindows;
using Rgb = std::array<uint8_t, 3>;
using Strs = std::vector<std::string>;

namespace {

constexpr const char* GROUP = "tabstripframes";
constexpr int kTolerance = 2;

constexpr uint32_t NORMAL = 0xFF404040u;
constexpr uint32_t ACTIVE = 0xFF2060C0u;
constexpr uint32_t TURN = 0xFFE0A000u;
constexpr uint32_t RESTORE = 0xFF00C000u;

Rgb RgbOf(uint32_t uArgb)
{
    return {uint8_t(uArgb >> 16), uint8_t(uArgb >> 8), uint8_t(uArgb)};
}

class AdvTablesTabControlFramesTest : public ktvpokertest::CTabStripFixture {
protected:
    void SetUp() override
    {
        CTabStripFixture::SetUp();
        for (const auto& [pszName, uArgb] : {std::pair{"d1/card-As", 0xFFFF0000u}, std::pair{"d1/card-Kd", 0xFF0000FFu},
                                             std::pair{"d1/card-back-red", 0xFFC000C0u},
                                             std::pair{"restoreIcon", 0xFFFFFFFFu}, std::pair{"home", 0xFFFFFFFFu}})
            AddSolidTexture(pszName, uArgb);
        const std::string strConfig = std::string(BASE_CONFIG) + ", \"tabColorNormal\": " + std::to_string(NORMAL) +
                                      ", \"tabColorActive\": " + std::to_string(ACTIVE) +
                                      ", \"tabColorTurnToAct\": " + std::to_string(TURN) +
                                      ", \"textureColorRestoreTables\": " + std::to_string(RESTORE) +
                                      ", \"homeItemIconNormalColor\": " + std::to_string(0xFFFFFFFFu);
        Bind(strConfig, 8, true);
        m_spStrip->Show(true);
    }
    void TearDown() override
    {
        CTabStripFixture::TearDown();
        EXPECT_TRUE(ktvpokertest::RemoveAssetsGroup(GROUP, false));
    }
    static void AddSolidTexture(const char* pszName, uint32_t uArgb)
    {
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        ASSERT_NE(pDriver, nullptr);
        std::vector<unsigned char> pixels;
        for (int i = 0; i < 16 * 16; ++i)
            pixels.insert(pixels.end(), {uint8_t(uArgb >> 16), uint8_t(uArgb >> 8), uint8_t(uArgb), 0xFF});
        libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->AddTexture(
            pszName, pDriver->AddTexture(pixels.data(), 16, 16, libzarn::ECF_A8R8G8B8, false, false, false, false),
            GROUP);
    }
    // Home, "a" active, "b" whose turn it is, "c" sitting out, "d" with another status, then the restore tab.
    void AddTables()
    {
        const int aStatus[] = {1, 1, 4, 7};
        const char* aNames[] = {"a", "b", "c", "d"};
        for (int n = 0; n < 4; ++n) {
            m_vecTables.push_back(Table(CASH, aNames[n]));
            m_vecTables.back()->SetHero(aStatus[n], {"As", "Kd"});
            m_vecTables.back()->m_spSeat->m_bPreFlopDealt = true;
            ASSERT_TRUE(m_spStrip->AddPokerTableItem(m_vecTables.back().get(), n == 0, false));
            m_spStrip->NotifyItemTableStateChanged(aNames[n]);
        }
        m_spStrip->SetUserTurnToActStatus("b", true, true);
        m_spStrip->UpdateRestoreTablesIndicatorVisibility(true);
        ASSERT_EQ(Tabs(), (Strs{"H", "a*", "b", "c", "d", "R"}));
    }
    // A slot's corner in window pixels (columns of four, 60 pixels apart).
    static libzarn::TPoint<int> SlotAt(int nSlot, int dx, int dy)
    {
        return {60 * (nSlot / 4) + dx, 60 * (nSlot % 4) + dy};
    }
    // Waits for a frame that handled the input, then hands what the stage received to the strip.
    void ClickSlot(int nSlot)
    {
        CHeadlessWindows::UserClick(m_upHarness->Window(), SlotAt(nSlot, 40, 20));
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value()) << "no frame was presented";
        ASSERT_TRUE(m_upHarness->Pump());
    }

    std::vector<std::shared_ptr<ktvpokertest::CStripTable>> m_vecTables;
};

TEST_F(AdvTablesTabControlFramesTest, EachTabDrawsItsState)
{
    AddTables();
    const std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    const auto at = [&](int nSlot, int dx, int dy) {
        const libzarn::TPoint<int> pt = SlotAt(nSlot, dx, dy);
        return frame->Rgb(pt.x, pt.y);
    };
    struct SCase {
        const char* pszWhat;
        int nSlot, dx, dy;
        Rgb expected;
    } const cases[] = {
        {"home background", 0, 40, 20, RgbOf(NORMAL)},
        {"home icon", 0, 10, 10, RgbOf(0xFFFFFFFFu)},
        {"active background", 1, 40, 20, RgbOf(ACTIVE)},
        {"active first card", 1, 6, 37, RgbOf(0xFFFF0000u)},
        {"active second card", 1, 15, 37, RgbOf(0xFF0000FFu)},
        {"turn-to-act background", 2, 40, 20, RgbOf(TURN)},
        {"turn-to-act first card", 2, 6, 37, RgbOf(0xFFFF0000u)},
        {"sitting out background", 3, 40, 20, RgbOf(NORMAL)},
        {"restore background", 5, 40, 20, RgbOf(NORMAL)},
        {"restore icon", 5, 10, 10, RgbOf(RESTORE)},
        {"an unused slot", 6, 25, 25, RgbOf(0xFF000000u)},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(at(c.nSlot, c.dx, c.dy), c.expected) << c.pszWhat;
    // Sitting out: faded backs in colour, half of the back over the tab.
    const Rgb faded = at(3, 6, 37);
    EXPECT_NEAR(faded[0], (0xC0 + 0x40) / 2, 3);
    EXPECT_NEAR(faded[1], 0x40 / 2, 3);
    EXPECT_NEAR(faded[2], (0xC0 + 0x40) / 2, 3);
    // Another status: the same backs faded and in grey.
    const Rgb grey = at(4, 6, 37);
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
    EXPECT_NE(grey, RgbOf(NORMAL));
    EXPECT_EQ(at(1, 24, 37), RgbOf(ACTIVE)) << "a third card image stays hidden";
    EXPECT_EQ(ktvpokertest::CViewStageFrame::Check("tabstrip-states", "tabs", kTolerance), "");
}

TEST_F(AdvTablesTabControlFramesTest, PressedTabsPostTheirMessagesAndTheOwnersAnswerIsDrawn)
{
    AddTables();
    m_upHarness->ClearPosted();
    ClickSlot(2);
    const auto vecSwitch = m_upHarness->Posted(Strip::ZRM_KTVPOKERLIB_SWITCH_TO_TABLE);
    ASSERT_EQ(vecSwitch.size(), 1u);
    EXPECT_EQ(vecSwitch[0].payload.GetFromMap("instancePokerTable")->ToString(), "b");
    // The owner switches to the pressed table: its tab takes the active colour, the flash stops.
    m_spStrip->SetPokerTableItemActiveStatus("b", true);
    EXPECT_FALSE(m_spStrip->GetItemsInUse()[2].m_bTurnToActAnimation);
    EXPECT_EQ(ktvpokertest::CViewStageFrame::Check("tabstrip-switched", "tabs", kTolerance), "");

    struct SCase {
        int nSlot;
        int nExpected;
    } const cases[] = {
        {5, Strip::ZRM_KTVPOKERLIB_ONE_WINDOW_INTERNAL_1},
        {0, Strip::ZRM_KTVPOKERLIB_TABLES_TAB_HOME_PRESSED},
        {1, Strip::ZRM_KTVPOKERLIB_SWITCH_TO_TABLE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nSlot);
        m_upHarness->ClearPosted();
        ClickSlot(c.nSlot);
        EXPECT_EQ(m_upHarness->Posted(c.nExpected).size(), 1u);
    }
    m_upHarness->ClearPosted();
    ClickSlot(7);
    for (int nId : {Strip::ZRM_KTVPOKERLIB_SWITCH_TO_TABLE, Strip::ZRM_KTVPOKERLIB_ONE_WINDOW_INTERNAL_1,
                    Strip::ZRM_KTVPOKERLIB_ONE_WINDOW_INTERNAL_2, Strip::ZRM_KTVPOKERLIB_TABLES_TAB_HOME_PRESSED})
        EXPECT_TRUE(m_upHarness->Posted(nId).empty()) << "a hidden slot takes no press: " << nId;
}

// The owner's thread sets the turn to act and new table states while the render thread draws the strip; under
// TSan an access of either side outside the stage lock shows.
TEST_F(AdvTablesTabControlFramesTest, TurnToActRefreshesRaceWithNoFrame)
{
    AddTables();
    std::atomic<bool> bStop{false};
    std::atomic<int> nRounds{0};
    std::thread owner([&] {
        for (int i = 0; !bStop.load() || i < 50; ++i) {
            m_spStrip->SetUserTurnToActStatus("c", i % 2 == 0, true);
            m_spStrip->NotifyItemTableStateChanged("d");
            m_spStrip->SetHomeButtonVisibleStatus(i % 3 != 0);
            nRounds.fetch_add(1);
        }
    });
    for (int n = 0; n < 5; ++n)
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    bStop.store(true);
    owner.join();
    EXPECT_GE(nRounds.load(), 50);
    m_spStrip->SetUserTurnToActStatus("c", true, false);
    m_spStrip->SetHomeButtonVisibleStatus(true);
    const std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->Rgb(40, 60 * 3 + 20), RgbOf(TURN)) << "the last turn to act is drawn";
    EXPECT_EQ(frame->Rgb(40, 20), RgbOf(NORMAL)) << "the home tab shown again";
}

} // namespace
