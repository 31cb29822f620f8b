// Reference frames of the skeletal animation object on a stage of the headless root window, read back and compared
// with the committed frames in pokerlib/tests/data/spine within 2 per channel: the setup pose, the middle of a
// rotation, a slot faded to half its alpha and a slot clipped by a mask.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/render/ColorFormat.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CReferenceFrame.h"
#include "pokerlib/tests/ui/support/CViewStage.h"

namespace {

using ktvpokerlib::CSpineAnimation;

constexpr int kTolerance = 2;
constexpr int kLeft = 60;
constexpr int kTop = 20;
constexpr int kSize = 200;
const char* const kGroup = "spine_frames";

// One page of two regions: the left half of the page is red with a white top row band, the right half green.
const char* const kAtlas = "images/frames.png\nsize: 64, 32\nred\n  bounds: 0, 0, 32, 32\ngreen\n  bounds: 32, 0, 32, 32\n";
// The body (red) on the root, the hand (green, additive) on an arm pointing up, a mask over the lower half of the
// hand, and two animations: the arm turning a quarter and the body fading out, each over a second.
const char* const kSkeleton = R"({"skeleton": {"x": -50, "y": -10, "width": 100, "height": 100},
 "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "rotation": 90}],
 "slots": [{"name": "body", "bone": "root", "attachment": "red"},
           {"name": "mask", "bone": "root", "attachment": "mask"},
           {"name": "hand", "bone": "arm", "attachment": "green", "blend": "additive"}],
 "skins": [{"name": "default", "attachments": {
   "body": {"red": {"y": 16, "width": 32, "height": 32}},
   "mask": {"mask": {"type": "clipping", "end": "hand", "vertexCount": 4, "vertices": [-40, 0, 40, 0, 40, 20, -40, 20]}},
   "hand": {"green": {"x": 20, "width": 40, "height": 16}}}}],
 "animations": {
   "spin": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": -90}]}}},
   "fade": {"slots": {"body": {"alpha": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}}}}})";

class SpineAnimationFramesTest : public ktvpokertest::CFrameworkSuite {
protected:
    static void SetUpTestSuite()
    {
        CFrameworkSuite::SetUpTestSuite();
        if (libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator())
            pCreator->Register("spineanimation", CSpineAnimation::CreateWithInit);
    }
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_strDir = (std::filesystem::path(KTV_POKERLIB_TZ_DB).parent_path() /
                    ("spine-frames-" + std::to_string(getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                       .string();
        std::filesystem::create_directories(m_strDir);
        std::ofstream(m_strDir + "/frames.atlas") << kAtlas;
        std::ofstream(m_strDir + "/frames.json") << kSkeleton;
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        ASSERT_NE(pDriver, nullptr);
        std::vector<unsigned char> pixels(64 * 32 * 4, 0xFF);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) {
                unsigned char* p = &pixels[static_cast<size_t>((y * 64 + x) * 4)];
                const bool bBand = x < 32 && y < 6;
                p[0] = x < 32 ? 230 : 0;
                p[1] = bBand ? 230 : (x < 32 ? 30 : 200);
                p[2] = bBand ? 230 : 30;
            }
        }
        m_spTexture = pDriver->AddTexture(pixels.data(), 64, 32, libzarn::ECF_A8R8G8B8, false, false, false, false);
        ASSERT_NE(m_spTexture, nullptr);
        libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->AddTexture("frames", m_spTexture, kGroup);
    }
    void TearDown() override
    {
        m_upStage.reset();
        CSpineAnimation::ClearSpineTexturesMap();
        if (libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager())
            pAssets->RemoveGroupResources(kGroup, false);
        std::filesystem::remove_all(m_strDir);
    }

    // The object with the definition's keys on a fresh stage, prepared under the stage's lock, drawn once; the
    // object's square of the presented frame as RGBA.
    std::vector<uint8_t> Frame(const std::string& keys, const std::function<void(CSpineAnimation&)>& fnPrepare)
    {
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        const std::string json = R"({"type": "group", "children": [{"type": "spineanimation", "id": "spine", "x": )" +
                                 std::to_string(kLeft) + R"(, "y": )" + std::to_string(kTop) + R"(, "width": )" +
                                 std::to_string(kSize) + R"(, "height": )" + std::to_string(kSize) + R"(, "atlas": ")" +
                                 m_strDir + R"(/frames.atlas", "dataFile": ")" + m_strDir + R"(/frames.json")" + keys +
                                 "}]}";
        if (!m_upStage->Add(json.c_str()))
            return {};
        auto spSpine = std::dynamic_pointer_cast<CSpineAnimation>(m_upStage->Find("spine"));
        if (!spSpine || !spSpine->HasSkeleton())
            return {};
        m_upStage->Stage()->Lock();
        // The stage places its children as they are; the object's own layout scales the skeleton to its square.
        const int nExactly = libzarn::CMeasureConstraint::Make(kSize, libzarn::CMeasureConstraint::EXACTLY);
        spSpine->Measure(nExactly, nExactly);
        fnPrepare(*spSpine);
        m_upStage->Stage()->Unlock();
        const std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        if (!frame)
            return {};
        std::vector<uint8_t> rgba;
        rgba.reserve(static_cast<size_t>(kSize * kSize * 4));
        for (int y = kTop; y < kTop + kSize; ++y) {
            for (int x = kLeft; x < kLeft + kSize; ++x) {
                const std::array<uint8_t, 3> rgb = frame->Rgb(x, y);
                rgba.insert(rgba.end(), {rgb[0], rgb[1], rgb[2], 255});
            }
        }
        return rgba;
    }
    static std::string Check(const char* pszName, const std::vector<uint8_t>& rgba)
    {
        return ktvpokertest::CReferenceFrame::Check(pszName, kSize, kSize, rgba, KTV_POKERLIB_REFERENCE_DIR "/spine",
                                                    KTV_POKERLIB_FRAMES_OUT_DIR "/spine", kTolerance);
    }
    // Shows the animation's pose at the time without playing it.
    static void PoseAt(CSpineAnimation& spine, const char* pszAnimation, int nMs)
    {
        EXPECT_TRUE(spine.SetSpineAnimationId(pszAnimation)) << pszAnimation;
        EXPECT_EQ(spine.ShowFrame(nMs), 0) << pszAnimation;
    }

    std::string m_strDir;
    std::shared_ptr<libzarn::ITexture> m_spTexture;
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
};

TEST_F(SpineAnimationFramesTest, SetupPoseMidRotationFadeAndClipMatchTheirFrames)
{
    struct SCase {
        const char* pszName;
        const char* pszKeys;
        const char* pszAnimation; // posed half-way through, or the setup pose without one
    };
    const SCase cases[] = {
        {"setup-pose", R"(, "useSpineClipping": false)", nullptr},
        {"mid-rotation", R"(, "useSpineClipping": false)", "spin"},
        {"fade", R"(, "useSpineClipping": false)", "fade"},
        {"clip", "", nullptr},
    };
    for (const SCase& c : cases) {
        const std::vector<uint8_t> rgba = Frame(c.pszKeys, [&](CSpineAnimation& spine) {
            if (c.pszAnimation)
                PoseAt(spine, c.pszAnimation, 500);
        });
        ASSERT_EQ(rgba.size(), static_cast<size_t>(kSize * kSize * 4)) << c.pszName;
        EXPECT_EQ(Check(c.pszName, rgba), "") << c.pszName;
    }
}

} // namespace
