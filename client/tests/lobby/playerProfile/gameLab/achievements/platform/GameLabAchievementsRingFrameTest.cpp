// Achievements level 2's ring drawn headless and read back: two formats of half the circle each, the first red
// from half a gap after 12 o'clock, the second blue from half a gap after 6, the gaps at 12 and 6 left empty.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel2Page.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabAchievementsSuite.h"
#include "framework/app/CBoss.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/render/IVideoDriver.h"
#include "framework/render/ITexture.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"

namespace {

// Edge of the ring and of its texture in pixels. It has to match the 100 by 100 layout sizes
// written into the definitions below, and the probe radius of 35 is chosen for it as well.
constexpr int RING = 100;

class GameLabAchievementsRingFrameTest : public ktvclienttest::gamelab::CGameLabAchievementsSuite {
protected:
    // This hides the base suite's static set-up, so it has to call that itself or the base's part
    // would be skipped. The flag keeps the program's registration to once per process, even when
    // the suite is run repeatedly.
    static void SetUpTestSuite()
    {
        static std::once_flag s_once;
        std::call_once(s_once, [] { ktvpokerlib::CCircleProgressBar::RegisterGPUProgram(); });
        CFrameworkSuite::SetUpTestSuite();
    }
};

// With gaps of 20 degrees, 320 degrees are left for two equal shares of 160: the first runs from
// 10 to 170 and the second from 190 to 350.
TEST_F(GameLabAchievementsRingFrameTest, TwoHalvesSitOnEitherSideWithTheGapsBetweenThem)
{
    // The 50% pivot makes a sector turn about its own centre. 4294901760 is 0xFFFF0000, opaque red
    // in ARGB order.
    const std::string strSector = R"({"type": "circleprogressbar", "layout_size": [100, 100], "layout_gravity": "top|left",
        "layout_pivot": ["50%", "50%"], "color": 4294901760})";
    const std::string strKeys = R"("gameTypesOrderForOverallValues": [0, 1], "overallValuesSectorGapInDegrees": 20)";
    // Drawn sizes are layout sizes; the ring is content child 5 with the two sectors.
    std::string strText = std::regex_replace(ktvclienttest::gamelab::AchievementsDefinitions(2, strKeys),
                                             std::regex(R"re("width": (\d+), "height": (\d+))re"),
                                             R"("layout_size": [$1, $2], "layout_gravity": "top|left")");
    // The two paths name children 0 and 1 of content child 5. The text must match exactly: if it
    // is not found, replace throws std::out_of_range and the test fails here.
    const std::string strPaths = R"("progressFormatsPlayed": ["5", "6", "7"])";
    strText.replace(strText.find(strPaths), strPaths.size(), R"("progressFormatsPlayed": ["5/0", "5/1"])");
    // The second sector is the first with its colour swapped for 4278190335, 0xFF0000FF, which is
    // opaque blue.
    const std::string strRing = R"({"type": "framelayout", "layout_size": [100, 100], "layout_gravity": "top|left",
        "layout_marginLeft": 40, "layout_marginTop": 0, "children": [)" + strSector + ", " +
                                std::regex_replace(strSector, std::regex("4294901760"), "4278190335") + "]}";
    // The cut runs from the first ring bar's opening brace up to, but not including, the next
    // "]}", which stays to close the list around it.
    const size_t nSectors = strText.find(R"({"type": "circleprogressbar")");
    strText.replace(nSectors, strText.find("]}", nSectors) - nSectors, strRing);
    m_definitions = ktvpokertest::CViewHarnessModule::Definitions(strText);
    Answer(2, R"({"formatsPlayed": [0.5, 0.5], "yourFormatsPlayed": [true]})");

    // The page is built by hand because its definitions were edited above; m_upPage owns it and
    // pPage only borrows it.
    auto* pPage = new CGameLabAchievementsLevel2Page();
    m_upPage.reset(pPage);
    pPage->SetCreationParams(
        ktvpokertest::CViewHarnessModule::DefinitionValue(ktvclienttest::gamelab::AchievementsCreationParams(2)));
    ASSERT_TRUE(pPage->Create(m_upHarness->Find("host"), &m_definitions));
    const auto& set = *pPage->GetCurrentSet();
    ASSERT_EQ(set.vecSectors.size(), 2u);
    ASSERT_NE(set.vecSectors[0], nullptr);
    ASSERT_NE(set.vecSectors[1], nullptr);

    libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
    ASSERT_NE(pDriver, nullptr);
    // Every byte is 0xFF, so the texture is opaque white and each sector appears in its own
    // colour.
    std::vector<unsigned char> pixels(RING * RING * 4, 0xFF);
    auto spTexture = pDriver->AddTexture(pixels.data(), RING, RING, libzarn::ECF_A8R8G8B8, false, false, false, false);
    ASSERT_NE(spTexture, nullptr);
    // The stage stays locked while the textures are set and the page is hung into the tree.
    m_upHarness->Stage()->Lock();
    for (auto* pSector : set.vecSectors)
        static_cast<libzarn::IImage*>(pSector->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))->SetTexture(spTexture);
    m_upHarness->Find("host")->AddChild(*pPage->GetPageContainerDisplayObjectPtr(), true);
    m_upHarness->Stage()->Unlock();
    ASSERT_TRUE(pPage->Show(true));
    // Half a circle plus half a gap: 180 + 10.
    EXPECT_FLOAT_EQ(set.vecSectors[1]->GetRotation(), 190.0f);

    // The first present lays the tree out, so the bounds may be read only after it; the second
    // gives the frame that is probed.
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value()) << "laid out";
    libzarn::TRect<int> bounds;
    set.vecSectors[0]->GetParent()->GetBounds(m_upHarness->Find("host").get(), bounds);
    const std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    const float fCentreX = static_cast<float>(bounds.left) + RING / 2.0f;
    const float fCentreY = static_cast<float>(bounds.top) + RING / 2.0f;
    // Degrees run clockwise from 12 o'clock, hence sine for x and minus cosine for y, which grows
    // downwards. At 45 degrees the probe lies about 24.7 pixels right of and above the centre.
    auto at = [&](float fDegrees) {
        const float fAngle = fDegrees * 0.017453292f;
        return frame->Rgb(static_cast<int>(std::floor(fCentreX + 35.0f * std::sin(fAngle))),
                          static_cast<int>(std::floor(fCentreY - 35.0f * std::cos(fAngle))));
    };
    struct SProbe {
        float fDegrees;
        bool bRed;
        bool bBlue;
    };
    // Four probes lie well inside the sectors and two in the middle of the gaps, where neither
    // colour may be found.
    for (const SProbe& p : {SProbe{45, true, false}, SProbe{135, true, false}, SProbe{225, false, true},
                            SProbe{315, false, true}, SProbe{0, false, false}, SProbe{180, false, false}}) {
        const std::array<uint8_t, 3> rgb = at(p.fDegrees);
        EXPECT_EQ(rgb[0] > 200 && rgb[2] < 60, p.bRed) << p.fDegrees << "°: " << int(rgb[0]) << "," << int(rgb[1]) << "," << int(rgb[2]);
        EXPECT_EQ(rgb[2] > 200 && rgb[0] < 60, p.bBlue) << p.fDegrees << "°: " << int(rgb[0]) << "," << int(rgb[1]) << "," << int(rgb[2]);
    }
}

} // namespace
