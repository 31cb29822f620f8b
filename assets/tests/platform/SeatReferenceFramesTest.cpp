// The reference frame of the cash table's nine seats, each bound by the real seat container to the bundle's seat
// (its plate, with a sit-out icon and a low big-blind warning added beside it from the bundle's textures) and shown
// in one state: the hero in play with the warning, in play, folded, sitting out, all-in, empty, sitting in, waiting
// for the big blind and dealt out. Compared within 2 per channel as the other screens; beside it, every plate is
// checked against the empty table's frame (full, at 0.7 over the felt, or gone). KTV_UPDATE_REFERENCE_FRAMES=1
// rewrites the committed image.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/support/CBundleDefinitions.h"
#include "assets/tests/support/CReferenceFrameCheck.h"
#include "assets/tests/support/CReferenceImage.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"
#include "shared/variant/CKtvObject.h"

namespace {

using ktvbundletest::CScreenRun;
using ktvbundletest::SRgbaFrame;
using libzarn::IStage;
using namespace ktvpokerlib;

const char* const CASH_TABLE = "app:/assets/table/cashGameTable-Desktop.rdf.bin";
constexpr int SEATS = 9;
constexpr int PLATE_WIDTH = 150;
constexpr int PLATE_HEIGHT = 45;
// The seats' corners on the game stage, as the bundle's table places them.
constexpr int SEAT_X[SEATS] = {565, 275, 87, 87, 313, 817, 1043, 1043, 855};
constexpr int SEAT_Y[SEATS] = {578, 540, 416, 216, 90, 90, 216, 416, 540};
// The sit-out icon's square inside the seat, and the warning's tint.
constexpr int ICON_X = 8;
constexpr int ICON_Y = 14;
constexpr int ICON_SIZE = 16;
constexpr uint32_t WARNING_TINT = 0xFFD02020;

// The bundle's seat holds its plate (child 0); the sit-out icon (child 1) and the low big-blind warning (child 2,
// an animation round one image) are added beside it with the bundle's textures.
constexpr const char* SEAT_COMMON = R"({"seatPlate": true, "childrenPatterns": {"fadeableGroup": "0",
    "playerPlateImage": "0", "sitoutIndicatorImage": "1", "lowBBWarningIndicator": "2", "lowBBWarningImage": "0"}})";

struct SSeatCase {
    const char* pszWhat;
    int nStatus;
    bool bHero;
    bool bDrawn;   // the seat's plate is drawn at all
    bool bDimmed;  // the plate at 0.7 over the table
    bool bSitOut;  // the sit-out icon shows
};

const SSeatCase SEAT_CASES[SEATS] = {
    {"hero in play with the warning", POKER_TABLE_PLAYER_STATUS_IN_PLAY, true, true, false, false},
    {"in play", POKER_TABLE_PLAYER_STATUS_IN_PLAY, false, true, false, false},
    {"folded", POKER_TABLE_PLAYER_STATUS_FOLDED, false, true, true, false},
    {"sitting out", POKER_TABLE_PLAYER_STATUS_SITTING_OUT, false, true, true, true},
    {"all-in", POKER_TABLE_PLAYER_STATUS_ALL_IN, false, true, false, false},
    {"empty", POKER_TABLE_PLAYER_STATUS_NO_PLAYER, false, false, false, false},
    {"sitting in", POKER_TABLE_PLAYER_STATUS_SITTING_IN, false, true, true, false},
    {"waiting for the big blind", POKER_TABLE_PLAYER_STATUS_WAITING_FOR_BB, false, true, true, false},
    {"dealt out", POKER_TABLE_PLAYER_STATUS_DEAL_OUT, false, true, true, false},
};

CKtvObject& TableDefinitions()
{
    static CKtvObject s_definitions;
    s_definitions = ktvbundletest::CBundleDefinitions::Load(CASH_TABLE);
    return s_definitions;
}

// The bundle's configuration of seat n at a nine-seat table, or an empty map.
CKtvVariant SeatConfig(CKtvObject& definitions, int n)
{
    CKtvVariant variables;
    definitions.GetParameter("variables", variables);
    const CKtvVariant* pAll = dbread::Find(variables, "playerSeatConfig");
    const CKtvVariant* pNine = pAll ? dbread::Find(*pAll, "9") : nullptr;
    const CKtvVariant* pSeat = dbread::IsVector(pNine) ? dbread::At(*pNine, static_cast<size_t>(n)) : nullptr;
    return pSeat ? *pSeat : ktvpokertest::ParseTableJson("{}");
}

// The sit-out icon and the low big-blind warning as the bundle would lay them out, with its textures.
void AddIndicators(libzarn::IDisplayObject& root)
{
    const std::string strTint = std::to_string(WARNING_TINT);
    const CKtvVariant icon = ktvpokertest::ParseTableJson(
        R"({"type": "image", "texture": "dot", "visible": false, "layout_gravity": "top|left", "layout_size": [)" +
        std::to_string(ICON_SIZE) + "," + std::to_string(ICON_SIZE) + R"(], "layout_marginLeft": )" +
        std::to_string(ICON_X) + R"(, "layout_marginTop": )" + std::to_string(ICON_Y) + "}");
    const CKtvVariant warning = ktvpokertest::ParseTableJson(
        R"({"type": "animation", "visible": false, "layout_gravity": "top|left", "layout_size": [)" +
        std::to_string(PLATE_WIDTH) + "," + std::to_string(PLATE_HEIGHT) + R"(], "children": [{"type": "image",
        "texture": "panel", "scale_area": [12, 12, 24, 24], "color": )" + strTint + R"(, "layout_size": [)" +
        std::to_string(PLATE_WIDTH) + "," + std::to_string(PLATE_HEIGHT) + "]}]}");
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    ASSERT_TRUE(pCreator);
    for (const CKtvVariant* pDefinition : {&icon, &warning}) {
        std::shared_ptr<libzarn::IDisplayObject> spObject =
            pCreator->CreateDisplayObjectFromDefWithChildren(*pDefinition);
        ASSERT_TRUE(spObject);
        root.AddChild(spObject, false);
    }
}

// Seat n bound to the bundle's "tablePlayerPos<n>", its player seated in play and then given the case's status at
// once (as while restoring, so that no fade is waited for).
std::unique_ptr<CKtvPokerTablePlayerContainer> MakeSeat(IStage& stage, ktvpokertest::CSeatsTable& table, int n)
{
    const SSeatCase& c = SEAT_CASES[n];
    auto spRoot = stage.GetDisplayObjectPtr("tablePlayerPos" + std::to_string(n));
    EXPECT_TRUE(spRoot) << "seat " << n;
    if (!spRoot)
        return nullptr;
    AddIndicators(*spRoot);
    auto upSeat = std::make_unique<CKtvPokerTablePlayerContainer>(&table);
    upSeat->SetCommonConfig(ktvpokertest::ParseTableJson(SEAT_COMMON));
    EXPECT_TRUE(upSeat->Create(spRoot, &TableDefinitions())) << "seat " << n;
    upSeat->SetLocalIndex(n);
    upSeat->Configure(SEATS, SeatConfig(TableDefinitions(), n));
    auto spPlayer = std::make_shared<CKtvPokerTableDataPlayerState>(n);
    upSeat->SetDataRestoringFlag(true);
    ktvpokertest::UpdateSeatRecord(*spPlayer, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "ann", 5000, 0, c.bHero);
    upSeat->OnPlayerDataChangedNotify(spPlayer);
    ktvpokertest::UpdateSeatRecord(*spPlayer, c.nStatus, "ann", 5000, 0, c.bHero);
    upSeat->OnPlayerDataChangedNotify(spPlayer);
    upSeat->SetDataRestoringFlag(false);
    if (c.bHero)
        upSeat->ShowLowBBWarning(true);
    return upSeat;
}

struct SRgb {
    int r = 0, g = 0, b = 0;
};

SRgb At(const std::vector<uint8_t>& rgba, int width, int x, int y)
{
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
}

// The colour of a layer at 0.7 over the table.
SRgb Dimmed(const SRgb& layer, const SRgb& table)
{
    return {(7 * layer.r + 3 * table.r) / 10, (7 * layer.g + 3 * table.g) / 10, (7 * layer.b + 3 * table.b) / 10};
}

bool Near(const SRgb& a, const SRgb& b)
{
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

std::string Text(const SRgb& c)
{
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

TEST(SeatReferenceFrames, NineSeatsEachInItsState)
{
    static ktvpokertest::CSeatsTable s_table;
    static std::vector<std::unique_ptr<CKtvPokerTablePlayerContainer>> s_seats;
    CScreenRun::SScreen screen;
    screen.strDefinition = CASH_TABLE;
    screen.vecLayoutKeys = {"stageGameLandscape", "stageUILayoutLandscape"};
    screen.fnPrepare = [](IStage& stage) {
        stage.GetDisplayObject(std::string("pokerTableGameStageMainContainer"))->SetVisible(true);
        stage.GetDisplayObject(std::string("gameGroup"))->SetVisible(true);
        for (int n = 0; n < SEATS; ++n)
            s_seats.push_back(MakeSeat(stage, s_table, n));
    };
    SRgbaFrame frame;
    ktvbundletest::CReferenceFrameCheck::Check("table-seat-states", screen, frame);
    s_seats.clear();
    if (frame.rgba.empty())
        return;
    // The empty table's frame shows every plate at full strength.
    int nWidth = 0, nHeight = 0;
    std::vector<uint8_t> empty;
    ASSERT_TRUE(ktvbundletest::CReferenceImage::Read(std::string(KTV_REFERENCE_DIR) + "/table-empty-nine-seats.png",
                                                     nWidth, nHeight, empty));
    ASSERT_EQ(nWidth, frame.width);
    ASSERT_EQ(nHeight, frame.height);
    for (int n = 0; n < SEATS; ++n) {
        const SSeatCase& c = SEAT_CASES[n];
        // The plate's middle, away from the icon, and the table just left of the seat at the same height (the felt
        // changes only from top to bottom).
        const int x = SEAT_X[n] + PLATE_WIDTH / 2 + 20, y = SEAT_Y[n] + PLATE_HEIGHT / 2;
        const SRgb table = At(frame.rgba, frame.width, SEAT_X[n] - 6, y);
        const SRgb plate = At(empty, nWidth, x, y);
        const SRgb drawn = At(frame.rgba, frame.width, x, y);
        if (c.bHero) {
            // The red-tinted warning over the dark plate: red well above green and blue, where the plate is bluish.
            EXPECT_TRUE(drawn.r >= drawn.g + 8 && drawn.r >= drawn.b + 8)
                << c.pszWhat << ": the warning covers the plate, " << Text(drawn);
        } else {
            const SRgb expected = !c.bDrawn ? table : c.bDimmed ? Dimmed(plate, table) : plate;
            EXPECT_TRUE(Near(drawn, expected)) << c.pszWhat << ": " << Text(drawn) << ", expected " << Text(expected);
        }
        const SRgb icon = At(frame.rgba, frame.width, SEAT_X[n] + ICON_X + ICON_SIZE / 2, SEAT_Y[n] + ICON_Y +
                                                                                              ICON_SIZE / 2);
        EXPECT_EQ(icon.r + icon.g + icon.b > 3 * 180, c.bSitOut) << c.pszWhat << ": the sit-out icon, " << Text(icon);
    }
}

} // namespace
