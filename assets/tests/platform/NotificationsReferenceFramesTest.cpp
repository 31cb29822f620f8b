// The reference frame of the lobby's notifications list popup built from the bundle's modal stage and filled by its
// own class from the real notifications list table: open over the lobby with three notifications, the open
// indicator on the two whose subject has a lobby click action. Compared within 2 per channel as the other screens;
// KTV_UPDATE_REFERENCE_FRAMES=1 rewrites the committed image.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/platform/support/LobbyScreenSupport.h"
#include "assets/tests/support/CBundleDefinitions.h"
#include "assets/tests/support/CReferenceFrameCheck.h"
#include "client/factory/CTalvekDisplayObjectFactories.h"
#include "framework/animation/CJuggler.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/platform/metal/shaders/PokerLibShaders.h"
#include "pokerlib/tests/ui/notifications/support/CNotificationsListTestDatabase.h"
#include "pokerlib/ui/notifications/CKtvPokerNotificationsListPopup.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

using namespace ktvbundletest::lobbyscreen;
using ktvbundletest::CScreenRun;
using ktvbundletest::SRgbaFrame;
using ktvpokerlib::CKtvPokerNotificationsListPopup;
using libzarn::IStage;

using ktvbundletest::definitions::LOBBY;

// {r, g, b} of a pixel of the frame.
std::vector<int> PixelRgb(const SRgbaFrame& frame, int x, int y)
{
    const uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
    return {p[0], p[1], p[2]};
}

struct SListWorld {
    std::shared_ptr<ktvpokertest::CNotificationsListTestDatabase> spDatabase;
    std::shared_ptr<libzarn::CJuggler> spJuggler;
    std::shared_ptr<CKtvPokerNotificationsListPopup> spPopup;
    CKtvObject definitions;
};

TEST(NotificationsReferenceFrames, TheListPopupOpenWithItsIndicators)
{
    static SListWorld s_world;
    CTalvekDisplayObjectFactories::RegisterBuiltDisplayObjects();
    ktvpokerlib::metalshaders::RegisterPokerLibShaderLibrary(ktvpokerlib::CKtvPokerLibApp::SHADER_LIBRARY_NAME);
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout", "stageModalLandscape"};
    screen.fnPrepare = [](IStage& stage) {
        // Subjects 12 and 13 have lobby click rules, 11 has none.
        s_world.spDatabase = std::make_shared<ktvpokertest::CNotificationsListTestDatabase>();
        s_world.spDatabase->m_list.Update(Json(R"({"notis": [)" + ktvpokertest::NotisEntry(1, 12, 6, 0) + "," +
                                               ktvpokertest::NotisEntry(2, 11, 6, 1) + "," +
                                               ktvpokertest::NotisEntry(3, 13, 6, 1) + "]}"));
        CKtvPokerLibApplicationFactory::SetAppDatabase(s_world.spDatabase);
        s_world.definitions = ktvbundletest::CBundleDefinitions::Load(LOBBY);
        s_world.spJuggler = std::make_shared<libzarn::CJuggler>();
        s_world.spPopup = std::make_shared<CKtvPokerNotificationsListPopup>();
        s_world.spPopup->SetJuggler(s_world.spJuggler);
        ASSERT_TRUE(s_world.spPopup->Create(stage.GetDisplayObjectPtr(std::string("lobbyNotificationsListPopup")),
                                            &s_world.definitions));
        ASSERT_TRUE(s_world.spPopup->Show(true));
        s_world.spJuggler->AdvanceTime(CKtvPokerNotificationsListPopup::ANIMATION_TIME);
        ASSERT_TRUE(s_world.spPopup->GetVisible());
    };
    screen.fnRelease = [](IStage&) {
        s_world.spPopup.reset();
        CKtvPokerLibApplicationFactory::Reset();
    };
    SRgbaFrame frame;
    ktvbundletest::CReferenceFrameCheck::Check("lobby-notifications-list", screen, frame);
    if (frame.rgba.empty())
        return;
    // The popup 420 wide at the right, 16 in, from the top; rows of 72 under the 52-pixel header, the indicator
    // 388 into a row and 32 down, its tip 10 pixels in: white on the first and third rows, not on the second.
    const int nLeft = CScreenRun::WIDTH - 16 - 420;
    for (int nRow = 0; nRow < 3; ++nRow) {
        const std::vector<int> rgb = PixelRgb(frame, nLeft + 388 + 10, 52 + 72 * nRow + 32 + 8);
        EXPECT_EQ(rgb[0] > 200 && rgb[1] > 200 && rgb[2] > 200, nRow != 1)
            << "row " << nRow << ": " << rgb[0] << " " << rgb[1] << " " << rgb[2];
    }
}

} // namespace
