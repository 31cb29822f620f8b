// The daily-specials leader label as the window draws it, read back from the presented frame: the label's drawn
// area (its background, filling the container) is the icon, the margin and the text side by side, as high as the
// taller of the two, and only the text's width without an icon; the icon draws in the event's colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/tables/dailySpecials/CDailySpecialsCurrentLeaderTableLable.h"
#include "client/tests/tables/dailySpecials/support/CLeaderLabelServices.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace {

using ktvpokertest::CViewHarnessModule;
using ktvpokertest::SPresentedFrame;

constexpr const char* kGroup = "leaderLabelFrameTest";
constexpr const char* kWhite = "leaderLabelFrameWhite";
constexpr int kLeft = 50;
constexpr int kTop = 40;
// The label's background: pure blue; the event's colour: pure red.
constexpr std::array<uint8_t, 3> kBlue = {0, 0, 255};
constexpr std::array<uint8_t, 3> kRed = {255, 0, 0};

// The label's container at (50, 40) with a blue background filling it, the icon (white, tinted by the event; none
// for a width of 0) and a 100 x 20 text, on black.
std::string LabelTree(int nImageWidth, int nImageHeight)
{
    std::string strImage;
    if (nImageWidth > 0)
        strImage = R"({"type": "image", "id": "leaderImage", "layout_gravity": "top|left", "texture": ")" +
                   std::string(kWhite) + R"(", "layout_size": [)" + std::to_string(nImageWidth) + ", " +
                   std::to_string(nImageHeight) + "]},";
    return R"({"type": "framelayout", "id": "leaderFrameRoot", "layout_gravity": "top|left", "layout_size": [400, 200],
        "children": [{"type": "quad", "layout_gravity": "top|left", "layout_size": [400, 200], "color": 4278190080},
        {"type": "framelayout", "id": "leader", "layout_gravity": "top|left", "layout_marginLeft": )" +
           std::to_string(kLeft) + R"(, "layout_marginTop": )" + std::to_string(kTop) +
           R"(, "layout_size": [240, 32], "visible": false, "tag": {"configurationDefId": "leaderConfig"}, "children": [
          {"type": "quad", "layout_gravity": "top|left", "layout_size": ["match_parent", "match_parent"],
           "color": 4278190335},)" + strImage +
           R"({"type": "text", "id": "leaderText", "layout_gravity": "top|left", "layout_size": [100, 20], "text": ""}]}]})";
}

// The smallest rectangle holding every pixel of the colour, as {left, top, right, bottom} (right and bottom past
// the last), or all zeros when there is none.
std::array<int, 4> BoundsOf(const SPresentedFrame& frame, const std::array<uint8_t, 3>& rgb)
{
    std::array<int, 4> box = {frame.width, frame.height, 0, 0};
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.Rgb(x, y) == rgb) {
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
            }
    return box[2] > 0 ? box : std::array<int, 4>{0, 0, 0, 0};
}

class DailySpecialsLeaderLabelFrameTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_services.Install();
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        ASSERT_NE(pDriver, nullptr);
        std::vector<unsigned char> vecWhite(4 * 4 * 4, 0xFF);
        libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->AddTexture(
            kWhite, pDriver->AddTexture(vecWhite.data(), 4, 4, libzarn::ECF_A8R8G8B8, false, false, false, false),
            kGroup);
    }
    void TearDown() override
    {
        if (m_upHarness)
            m_upHarness->Pump();
        m_spLabel.reset();
        m_upHarness.reset();
        EXPECT_TRUE(ktvpokertest::RemoveAssetsGroup(kGroup, false));
        CKtvPokerLibApplicationFactory::Reset();
    }
    // A fresh window stage with the label built on it, shown.
    void ShowLabel(int nImageWidth, int nImageHeight)
    {
        m_spLabel.reset();
        m_upHarness.reset();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(LabelTree(nImageWidth, nImageHeight)));
        m_spLabel = std::make_shared<CDailySpecialsCurrentLeaderTableLable>(&m_table);
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        ASSERT_TRUE(m_spLabel->Create(m_upHarness->Find("leader"), &m_definitions));
        ASSERT_TRUE(m_spLabel->Show(true));
    }

    ktvclienttest::CLeaderLabelServices m_services;
    ktvpokertest::CFakeTableModule m_table{"cashGamesTable"};
    CKtvObject m_definitions = CViewHarnessModule::Definitions(R"({"leaderConfig": {"marginLeftTextField": 20,
        "marginTopTextField": 5, "events": {"7": {"colorTableLabel": 4294901760}}}})");
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<CDailySpecialsCurrentLeaderTableLable> m_spLabel;
};

TEST_F(DailySpecialsLeaderLabelFrameTest, TheDrawnLabelIsTheIconTheMarginAndTheTextAsHighAsTheTallerOne)
{
    const struct {
        const char* pszName;
        int nImageWidth;
        int nImageHeight;
        int nWidth;
        int nHeight;
    } cases[] = {
        {"an icon taller than the text", 40, 30, 160, 30},
        {"an icon lower than the text", 40, 10, 160, 20},
        {"no icon", 0, 0, 100, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        ShowLabel(c.nImageWidth, c.nImageHeight);
        ASSERT_TRUE(m_upHarness->Pump());
        const std::optional<SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        ASSERT_TRUE(frame.has_value()) << "no frame was presented";
        EXPECT_EQ(BoundsOf(*frame, kBlue), (std::array<int, 4>{kLeft, kTop, kLeft + c.nWidth, kTop + c.nHeight}))
            << "the label's drawn area";
        if (c.nImageWidth > 0) {
            EXPECT_EQ(frame->Rgb(kLeft + c.nImageWidth / 2, kTop + c.nImageHeight / 2), kRed)
                << "the icon in the event's colour";
            EXPECT_EQ(frame->Rgb(kLeft + c.nImageWidth + 10, kTop + 1), kBlue) << "the margin after the icon";
        }
    }
}

} // namespace
