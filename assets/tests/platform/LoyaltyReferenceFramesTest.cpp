// The reference frames of the table's loyalty badge, its brief-info popup and the casino tiles, each drawn over the
// cash table's stages by the real control bound to the bundle's layout: the badge at level 3 with the ring at half
// and the multiplier 1.5; the popup of the newer scheme at level 3 of 5 with three step-prize markers, two of them
// done; a tile of a new game with 3 free spins beside one of a game with neither. Compared within 2 per channel as
// the other screens; KTV_UPDATE_REFERENCE_FRAMES=1 rewrites the committed images.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/support/CBundleDefinitions.h"
#include "assets/tests/support/CReferenceFrameCheck.h"
#include "client/factory/CTalvekDisplayObjectFactories.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/platform/metal/shaders/PokerLibShaders.h"
#include "pokerlib/services/cip/IKtvPokerCIPService.h"
#include "pokerlib/tests/ui/widgets/support/CFakeCIPService.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyBriefInfoPopup.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"
#include "pokerlib/ui/widgets/CKtvPokerTableCIPWidgetCtrl.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace {

using ktvbundletest::CScreenRun;
using ktvbundletest::SRgbaFrame;
using libzarn::IStage;

using ktvbundletest::definitions::CASH_TABLE;

void CheckKeepingFrame(const char* pszName, const CScreenRun::SScreen& screen, SRgbaFrame& frame)
{
    ktvbundletest::CReferenceFrameCheck::Check(pszName, screen, frame);
}

// {r, g, b} of a pixel of the frame.
std::vector<int> Rgb(const SRgbaFrame& frame, int x, int y)
{
    const uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// The empty table under the control, as its window shows it once loaded.
CScreenRun::SScreen TableScreen()
{
    // As the client's application does before it runs: the library's own display objects (the ring among them)
    // and their programs join the factories before the application registers what it finds there.
    CTalvekDisplayObjectFactories::RegisterBuiltDisplayObjects();
    // The library's shader functions, which the client's application registers before its first window.
    ktvpokerlib::metalshaders::RegisterPokerLibShaderLibrary(ktvpokerlib::CKtvPokerLibApp::SHADER_LIBRARY_NAME);
    CScreenRun::SScreen screen;
    screen.strDefinition = CASH_TABLE;
    screen.vecLayoutKeys = {"stageGameLandscape", "stageUILayoutLandscape"};
    return screen;
}

void ShowTable(IStage& stage)
{
    stage.GetDisplayObject(std::string("pokerTableGameStageMainContainer"))->SetVisible(true);
    stage.GetDisplayObject(std::string("gameGroup"))->SetVisible(true);
}

// The definitions the table hands to its layout stage's controls.
CKtvObject& TableDefinitions()
{
    static CKtvObject s_definitions;
    s_definitions = ktvbundletest::CBundleDefinitions::Load(CASH_TABLE);
    return s_definitions;
}

TEST(LoyaltyReferenceFrames, TheTableBadgeAtLevelThreeHalfWay)
{
    static std::unique_ptr<ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl> s_upWidget;
    CScreenRun::SScreen screen = TableScreen();
    screen.fnPrepare = [](IStage& stage) {
        ShowTable(stage);
        s_upWidget = std::make_unique<ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl>();
        ASSERT_TRUE(s_upWidget->Create(stage.GetDisplayObjectPtr(std::string("loyalty2026TableWidget")),
                                       &TableDefinitions()));
        ASSERT_TRUE(s_upWidget->Show(true));
        s_upWidget->SetLevelValue(3);
        s_upWidget->SetProgressValue(0.5f);
        s_upWidget->SetMultiplerValue(1.5f);
    };
    SRgbaFrame frame;
    CheckKeepingFrame("table-loyalty-badge", screen, frame);
    s_upWidget.reset();
    if (frame.rgba.empty())
        return;
    // The badge's ring round (64, 128): gold on the right half of the circle, the dim track on the left.
    EXPECT_GT(Rgb(frame, 64 + 36, 128)[0], 200) << "3 o'clock lit";
    EXPECT_LT(Rgb(frame, 64 - 36, 128)[0], 120) << "9 o'clock dark";
}

TEST(LoyaltyReferenceFrames, TheBriefInfoPopupWithItsStepPrizes)
{
    static std::unique_ptr<ktvpokerlib::CKtvPokerLoyaltyBriefInfoPopup> s_upPopup;
    CScreenRun::SScreen screen = TableScreen();
    screen.fnPrepare = [](IStage& stage) {
        ShowTable(stage);
        s_upPopup = std::make_unique<ktvpokerlib::CKtvPokerLoyaltyBriefInfoPopup>();
        ASSERT_TRUE(s_upPopup->Create(stage.GetDisplayObjectPtr(std::string("loyalty2026BriefInfoPopup")),
                                      &TableDefinitions()));
        ASSERT_TRUE(s_upPopup->Show(true));
        CKtvVariant data;
        KtvJsonParse(R"({"v": {"loyaltyLevel": 3, "points": 450, "currentStep": 2, "pointsToNextLevel": 150,
            "rewards": {"loyaltyLevels": [{"levelUpPoints": 100}, {"levelUpPoints": 300}, {"levelUpPoints": 600,
            "stepPrizes": [[1, [["Ticket"]]], [2, [["Spins"]]], [3, [["Cash"]]], [4, [["Bonus"]]]]},
            {"levelUpPoints": 1000}, {"levelUpPoints": 2000}]}}})").GetParameter("v", data);
        s_upPopup->ShowLoyaltyData(data);
    };
    SRgbaFrame frame;
    CheckKeepingFrame("table-loyalty-brief-info", screen, frame);
    s_upPopup.reset();
    if (frame.rgba.empty())
        return;
    // The popup's bar starts at (132, 228) and is 400 wide: filled to the half, the three markers at 1/4, 2/4 and
    // 3/4, the first two with their green marks.
    EXPECT_GT(Rgb(frame, 132 + 150, 234)[0] + Rgb(frame, 132 + 150, 234)[1], 250) << "filled before the half";
    for (int i = 0; i < 3; ++i) {
        const std::vector<int> rgb = Rgb(frame, 132 + 100 * (i + 1) + 8, 234);
        EXPECT_EQ(rgb[1] > 150 && rgb[0] < 120, i < 2) << "marker " << i << ": " << rgb[0] << " " << rgb[1];
    }
}

// A casino service that knows two games: "slot7", new with 3 free spins, and "slot8" with neither.
class CFrameCIPService : public ktvpokertest::CFakeCIPService {
public:
    CFrameCIPService()
    {
        SetGame("slot7", true, 3);
        SetGame("slot8", false, 0);
        m_uFreeSpins = 3;
    }
};

TEST(LoyaltyReferenceFrames, TheCasinoTilesWithAndWithoutTheirMarks)
{
    static CFrameCIPService s_cip;
    static std::unique_ptr<ktvpokerlib::CKtvPokerTableCIPWidgetCtrl> s_upTiles[2];
    CKtvPokerLibApplicationFactory::SetServiceQuery([](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerCIPService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IKtvPokerCIPService*>(&s_cip);
        return true;
    });
    CScreenRun::SScreen screen = TableScreen();
    screen.fnPrepare = [](IStage& stage) {
        ShowTable(stage);
        const char* const games[] = {"slot7", "slot8"};
        for (int i = 0; i < 2; ++i) {
            s_upTiles[i] = std::make_unique<ktvpokerlib::CKtvPokerTableCIPWidgetCtrl>();
            ASSERT_TRUE(s_upTiles[i]->Create(
                stage.GetDisplayObjectPtr(std::string("tableCIPWidgetCtrl") + std::to_string(i)), nullptr));
            s_upTiles[i]->SetCIPGameId(games[i]);
            ASSERT_TRUE(s_upTiles[i]->Show(true));
        }
        // What the tiles set stays on the stage; their icon loaders go with them while the application runs.
        for (auto& upTile : s_upTiles)
            upTile.reset();
    };
    SRgbaFrame frame;
    CheckKeepingFrame("table-casino-tiles", screen, frame);
    CKtvPokerLibApplicationFactory::Reset();
    if (frame.rgba.empty())
        return;
    // The tiles at (1196, 88) and (1196, 156): the red "new" label at the top left and the green counter at the
    // bottom right of the first only.
    struct SMark {
        const char* pszWhat;
        int x, y;
        bool bRed, bGreen;
    } const marks[] = {{"label of the new game", 1196, 90, true, false},
                       {"counter of the new game", 1242, 141, false, true},
                       {"no label", 1196, 158, false, false},
                       {"no counter", 1242, 209, false, false}};
    for (const SMark& m : marks) {
        const std::vector<int> rgb = Rgb(frame, m.x, m.y);
        EXPECT_EQ(rgb[0] > 180 && rgb[1] < 120, m.bRed) << m.pszWhat;
        EXPECT_EQ(rgb[1] > 150 && rgb[0] < 120, m.bGreen) << m.pszWhat;
    }
}

} // namespace
