// Nine seats drawn on the headless root window and read back: a player in play or all-in shows the plate at full
// strength, every dimmed state at 0.7 of it over the table, an emptied seat nothing, a sitting-out player the sit-out
// icon, and a seat with its avatar on the right its status row mirrored.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/displayobj/images/CImage.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/emote/support/CEmoteWidgetFixture.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"

namespace {

using namespace ktvpokerlib;

constexpr unsigned char PLATE_SHADE = 200;
constexpr unsigned char MARKER_SHADE = 120;
constexpr unsigned char SITOUT_SHADE = 255;

// Seat n's corner on the window: a grid of three by three cells.
int SeatX(int n) { return 5 + (n % 3) * 105; }
int SeatY(int n) { return 5 + (n / 3) * 75; }

std::string SeatTree(int n)
{
    return R"({"type": "group", "id": "seat)" + std::to_string(n) + R"(", "x": )" + std::to_string(SeatX(n)) +
           R"(, "y": )" + std::to_string(SeatY(n)) + R"(, "width": 100, "height": 60, "children": [
        {"type": "group", "width": 100, "height": 60, "children": [
          {"type": "image", "width": 100, "height": 40},
          {"type": "group", "x": 70, "y": 45, "width": 20, "height": 10, "children": [
            {"type": "image", "width": 10, "height": 10}]},
          {"type": "image", "x": 0, "y": 45, "width": 10, "height": 10, "visible": false}]}]})";
}

constexpr const char* SEAT_COMMON = R"([{}, {"childrenPatterns": {"fadeableGroup": "0",
    "playerPlateImage": "0/0", "statusIndicatorsContainer": "0/1", "sitoutIndicatorImage": "0/2"}}])";

class SeatFramesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Opaque greys (blue, green, red, alpha in memory).
        ASSERT_TRUE(m_textures.AddBytes("seatFramesPlate", {PLATE_SHADE, PLATE_SHADE, PLATE_SHADE, 0xFF}));
        ASSERT_TRUE(m_textures.AddBytes("seatFramesMarker", {MARKER_SHADE, MARKER_SHADE, MARKER_SHADE, 0xFF}));
        ASSERT_TRUE(m_textures.AddBytes("seatFramesSitOut", {SITOUT_SHADE, SITOUT_SHADE, SITOUT_SHADE, 0xFF}));
        std::string strLayout = R"({"type": "group", "id": "root", "width": 320, "height": 240, "children": [)";
        for (int n = 0; n < 9; ++n)
            strLayout += (n ? "," : "") + SeatTree(n);
        ASSERT_TRUE(m_harness.IsUp());
        ASSERT_TRUE(m_harness.Build(strLayout + "]}"));
    }
    // Seat n with its textures, its player seated in play and then given the status, all at once (as while
    // restoring, so that no fade is waited for).
    std::unique_ptr<CKtvPokerTablePlayerContainer> MakeSeat(int n, int status, bool avatarRight)
    {
        auto root = m_harness.Find("seat" + std::to_string(n));
        auto group = root->GetChildAt(0);
        std::static_pointer_cast<libzarn::CImage>(group->GetChildAt(0))->SetTexture(std::string("seatFramesPlate"));
        std::static_pointer_cast<libzarn::CImage>(group->GetChildAt(1)->GetChildAt(0))
            ->SetTexture(std::string("seatFramesMarker"));
        std::static_pointer_cast<libzarn::CImage>(group->GetChildAt(2))->SetTexture(std::string("seatFramesSitOut"));
        auto seat = std::make_unique<CKtvPokerTablePlayerContainer>(&m_table);
        seat->SetCommonConfig(ktvpokertest::ParseTableJson(SEAT_COMMON));
        EXPECT_TRUE(seat->Create(root, &m_definitions));
        seat->SetLocalIndex(n);
        seat->Configure(9, ktvpokertest::ParseTableJson(avatarRight ? R"({"avatar_align": "right"})" : "{}"));
        auto player = std::make_shared<CKtvPokerTableDataPlayerState>(n);
        seat->SetDataRestoringFlag(true);
        ktvpokertest::UpdateSeatRecord(*player, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "ann");
        seat->OnPlayerDataChangedNotify(player);
        ktvpokertest::UpdateSeatRecord(*player, status, "ann");
        seat->OnPlayerDataChangedNotify(player);
        seat->SetDataRestoringFlag(false);
        return seat;
    }
    static int Shade(const ktvpokertest::SPresentedFrame& frame, int x, int y)
    {
        const auto rgb = frame.Rgb(x, y);
        return (int(rgb[0]) + int(rgb[1]) + int(rgb[2])) / 3;
    }

    ktvpokertest::CEmoteTextures m_textures{"seatFramesTest"};
    ktvpokertest::CViewHarnessModule m_harness;
    ktvpokertest::CSeatsTable m_table;
    CKtvObject m_definitions;
};

TEST_F(SeatFramesTest, EachSeatStateDrawsItsPlateAtItsStrengthAndTheRightHandSeatMirrorsItsRow)
{
    struct Case {
        int status;
        bool avatarRight;
        bool drawn;      // the seat is drawn at all
        bool dimmed;     // the plate at 0.7 over the table
        bool sitOutIcon;
    };
    const Case cases[] = {
        {POKER_TABLE_PLAYER_STATUS_NO_PLAYER, false, false, false, false},
        {POKER_TABLE_PLAYER_STATUS_IN_PLAY, false, true, false, false},
        {POKER_TABLE_PLAYER_STATUS_ALL_IN, false, true, false, false},
        {POKER_TABLE_PLAYER_STATUS_FOLDED, false, true, true, false},
        {POKER_TABLE_PLAYER_STATUS_SITTING_OUT, false, true, true, true},
        {POKER_TABLE_PLAYER_STATUS_SITTING_IN, false, true, true, false},
        {POKER_TABLE_PLAYER_STATUS_WAITING_FOR_BB, false, true, true, false},
        {POKER_TABLE_PLAYER_STATUS_DEAL_OUT, false, true, true, false},
        {POKER_TABLE_PLAYER_STATUS_IN_PLAY, true, true, false, false},
    };
    std::vector<std::unique_ptr<CKtvPokerTablePlayerContainer>> seats;
    m_harness.Stage()->Lock();
    for (int n = 0; n < 9; ++n)
        seats.push_back(MakeSeat(n, cases[n].status, cases[n].avatarRight));
    m_harness.Stage()->Unlock();
    const std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    // The table between the seats.
    const int table = Shade(*frame, 318, 238);
    const int dimmed = (7 * PLATE_SHADE + 3 * table) / 10;
    for (int n = 0; n < 9; ++n) {
        const Case& c = cases[n];
        const int x = SeatX(n), y = SeatY(n);
        const int plate = Shade(*frame, x + 50, y + 20);
        const int expected = !c.drawn ? table : c.dimmed ? dimmed : PLATE_SHADE;
        EXPECT_LE(std::abs(plate - expected), 3) << "seat " << n << " plate " << plate << ", expected " << expected;
        // The status row's marker: at 70 to 80 with the avatar on the left, at 30 to 40 mirrored.
        const int strength = !c.drawn ? 0 : c.dimmed ? 7 : 10;
        const int marker = (strength * MARKER_SHADE + (10 - strength) * table) / 10;
        const int markerX = c.avatarRight ? x + 35 : x + 75;
        const int otherX = c.avatarRight ? x + 75 : x + 35;
        EXPECT_LE(std::abs(Shade(*frame, markerX, y + 50) - marker), 3) << "seat " << n << " marker";
        if (c.drawn) {
            EXPECT_LE(std::abs(Shade(*frame, otherX, y + 50) - table), 3) << "seat " << n << " no marker there";
        }
        const int icon = c.sitOutIcon ? (7 * SITOUT_SHADE + 3 * table) / 10 : table;
        EXPECT_LE(std::abs(Shade(*frame, x + 5, y + 50) - icon), 3) << "seat " << n << " sit-out icon";
    }
}

} // namespace
