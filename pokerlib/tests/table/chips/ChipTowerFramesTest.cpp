// The chip towers and pots as the headless root window presents them: towers of 25, 3,625, 1,234,567 and
// 2,000,000,000 show their chips bottom to top 7 pixels apart, and a main pot and two side pots show their plates on
// the configured side; both frames match their reference frames within 2 per channel.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackMainPot.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackRenderer.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackSidePot.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CReferenceFrame.h"
#include "pokerlib/tests/table/chips/support/CChipsStageFixture.h"
#include "pokerlib/tests/ui/support/CViewStage.h"

namespace {

using ktvpokerlib::CKtvPokerTableChipStackRenderer;
using Renderer = CKtvPokerTableChipStackRenderer;

// Builds chip towers and pots from flat grey textures on a view stage, presents the root window
// and reads single pixels back, so that a grey value tells which denomination is seen. SetUp makes
// the textures, the plate and the root group that both tests share; the tests hang their objects
// below that group while the stage is locked and unlock it before presenting. The frame is first
// probed at computed points, which names the chip or pot that is wrong, and then goes through
// Check, which covers the whole picture.
constexpr int kTolerance = 2;
constexpr int kChipWidth = 32;
constexpr int kChipHeight = 10;
// The y of the towers. The tallest case has 19 chips, so its top chip starts at 210 - 7 * 18 = 84.
constexpr int kBaseY = 210;

// Denomination k of the default list is drawn in grey 60 + 11 k.
int GreyOf(size_t k)
{
    // Neighbours differ by 11, well over the tolerance of 2, so a probe cannot take one
    // denomination for the next. Index 16 gives 236, which still fits a byte, and index 0 gives
    // 60, which stays above the bound of 40 that the tests use for an empty background.
    return 60 + 11 * static_cast<int>(k);
}

class ChipTowerFramesTest : public ktvpokertest::CFrameworkSuite {
protected:
    // Returns null when there is no video driver; SetUp checks this on the plate.
    static std::shared_ptr<libzarn::ITexture> Solid(int width, int height, uint8_t grey)
    {
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        if (!pDriver)
            return {};
        std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4), grey);
        // Byte 3 of each four is alpha; setting it to 0xFF keeps the texture opaque whatever its
        // grey.
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 0xFF;
        return pDriver->AddTexture(pixels.data(), width, height, libzarn::ECF_A8R8G8B8, false, false, false, false);
    }
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spTextures = std::make_shared<Renderer::Textures>();
        for (size_t k = 0; k < Renderer::DENOMINATIONS_COUNT; ++k)
            m_spTextures->emplace_back(Renderer::DEFAULT_DENOMINATIONS[k],
                                       Solid(kChipWidth, kChipHeight, static_cast<uint8_t>(GreyOf(k))));
        m_spPlate = Solid(40, 12, 230);
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on
        // without its plate.
        ASSERT_NE(m_spPlate, nullptr);
        // A plain group keeps its children where they are put; the stage only places the group.
        m_spRoot = libzarn::CDisplayObject::Create();
        m_stage.Stage()->Lock();
        m_stage.Stage()->AddChild(m_spRoot, true);
        m_stage.Stage()->Unlock();
    }
    // The tower gets its textures, seed and position before it joins the group, and its value
    // last. Callers may drop the returned pointer, as the first test does: the group keeps the
    // tower on the stage.
    std::shared_ptr<Renderer> Tower(int x, int y, int64_t value)
    {
        auto tower = Renderer::Create();
        tower->SetTextures(m_spTextures);
        // With a fixed seed, whatever the renderer draws at random repeats on each run, which a
        // stored reference frame depends on.
        tower->SeedRandom(7);
        tower->SetPos(x, y);
        m_stage.Stage()->Lock();
        m_spRoot->AddChild(tower, true);
        tower->SetValue(value, true);
        m_stage.Stage()->Unlock();
        return tower;
    }
    std::vector<uint8_t> Rgba(const ktvpokertest::SPresentedFrame& frame) const
    {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < ktvpokertest::CViewStage::HEIGHT; ++y)
            for (int x = 0; x < ktvpokertest::CViewStage::WIDTH; ++x) {
                const std::array<uint8_t, 3> rgb = frame.Rgb(x, y);
                // The frame gives three channels; the fourth is filled in as opaque to make four
                // bytes a pixel, row by row from the top.
                rgba.insert(rgba.end(), {rgb[0], rgb[1], rgb[2], 255});
            }
        return rgba;
    }
    // An empty result means a match; any other text is printed by gtest when the caller compares
    // it with "".
    std::string Check(const char* name, const ktvpokertest::SPresentedFrame& frame) const
    {
        std::error_code error;
        // The overload with an error code does not throw, and a folder that already exists is no
        // error.
        std::filesystem::create_directories(KTV_POKERLIB_FRAMES_OUT_DIR "/chips", error);
        std::filesystem::create_directories(KTV_POKERLIB_REFERENCE_DIR "/chips", error);
        return ktvpokertest::CReferenceFrame::Check(name, ktvpokertest::CViewStage::WIDTH,
                                                    ktvpokertest::CViewStage::HEIGHT, Rgba(frame),
                                                    KTV_POKERLIB_REFERENCE_DIR "/chips", KTV_POKERLIB_FRAMES_OUT_DIR "/chips",
                                                    kTolerance);
    }

    // Declared first and so destroyed last, after the group, the table and the textures.
    ktvpokertest::CViewStage m_stage;
    std::shared_ptr<Renderer::Textures> m_spTextures;
    std::shared_ptr<libzarn::ITexture> m_spPlate;
    ktvpokertest::CChipsTable m_table;
    std::shared_ptr<libzarn::CDisplayObject> m_spRoot;
};

TEST_F(ChipTowerFramesTest, TowersShowTheirChipsBottomToTop)
{
    // The expected chips are indices into the denomination list, which runs from the largest down,
    // so rising indices put the largest chip at the bottom. The last case expects 19 chips of
    // index 0, the largest one.
    struct SCase {
        int x;
        int64_t value;
        std::vector<size_t> chips; // denomination indices, bottom to top
    } cases[] = {
        {20, 25, {13}},
        {90, 3625, {9, 10, 12, 13}},
        {160, 1234567, {4, 6, 6, 8, 8, 8, 9, 10, 10, 13, 13, 14, 15, 16, 16}},
        {230, 2000000000, std::vector<size_t>(19, 0)},
    };
    // One frame serves all four towers: they stand 70 pixels apart and a chip is 32 wide, so they
    // do not overlap.
    for (const SCase& c : cases)
        ASSERT_NE(Tower(c.x, kBaseY, c.value), nullptr);
    const std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    for (const SCase& c : cases) {
        const int centre = c.x + kChipWidth / 2;
        for (size_t i = 0; i < c.chips.size(); ++i) {
            // The band of chip i that the chip above leaves showing.
            const int y = kBaseY - 7 * static_cast<int>(i) + 6;
            // In the 3,625 tower, chip 1 covers rows 203 to 212 and chip 2 above it rows 196 to
            // 205, so row 209 shows chip 1 alone: index 10, grey 60 + 110 = 170. Red is enough, as
            // the channels are equal.
            EXPECT_NEAR(frame->Rgb(centre, y)[0], GreyOf(c.chips[i]), kTolerance) << c.value << " chip " << i;
        }
        // Three rows over the top chip: 210 - 21 - 3 = 186 for 3,625. A fifth chip would cover
        // rows 182 to 191 and show a grey of at least 60.
        const int above = kBaseY - 7 * static_cast<int>(c.chips.size() - 1) - 3;
        EXPECT_LT(frame->Rgb(centre, above)[0], 40) << c.value << ": nothing above the top chip";
    }
    EXPECT_EQ(Check("towers", *frame), "");
}

TEST_F(ChipTowerFramesTest, PotsShowTheirPlatesOnTheirSide)
{
    struct SPot {
        const char* id;
        int x;
        int64_t value;
        bool left;
    } pots[] = {{"tablePot0", 150, 1000, false}, {"tablePot1", 70, 2500, true}, {"tablePot2", 250, 500, false}};
    // Declared outside the loop because the stacks have to outlive the presenting, and filled in
    // the order of the pots, since the checks look them up by index.
    std::vector<std::unique_ptr<ktvpokerlib::CKtvPokerTableChipStackPotBase>> stacks;
    m_stage.Stage()->Lock();
    for (const SPot& p : pots) {
        auto container = libzarn::CDisplayObject::Create();
        container->SetID(p.id);
        container->SetPos(p.x, 100);
        auto plate = libzarn::CImage::Create();
        plate->SetTexture(m_spPlate);
        plate->SetPosX(36);
        plate->SetHeight(12);
        auto label = libzarn::CTextField::Create();
        label->SetPosX(10);
        plate->AddChild(label, false);
        // The plate becomes child 0 of the container and the tower child 1, the same layout as the
        // containers of the chips fixture.
        container->AddChild(plate, false);
        auto tower = Renderer::Create();
        tower->SetTextures(m_spTextures);
        tower->SeedRandom(11);
        container->AddChild(tower, false);
        m_spRoot->AddChild(container, true);
        if (stacks.empty())
            stacks.push_back(std::make_unique<ktvpokerlib::CKtvPokerTableChipStackMainPot>(&m_table));
        else
            stacks.push_back(std::make_unique<ktvpokerlib::CKtvPokerTableChipStackSidePot>(&m_table));
        ASSERT_TRUE(stacks.back()->Create(container, nullptr));
        stacks.back()->SetLabelAlignLeft(p.left);
        stacks.back()->SetValue(p.value);
    }
    m_stage.Stage()->Unlock();
    const std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    // The loop must bind by reference: &p - pots gives the index of the stack only for an element
    // of the array itself.
    for (const SPot& p : pots) {
        // The plate is anchored at its right edge on the left side, at its left edge on the right side; without a
        // font its width is the label's margin, 10 x 1.8.
        EXPECT_EQ(stacks[static_cast<size_t>(&p - pots)]->GetCurrentSet()->m_spLabelBackground->GetWidth(), 18);
        // 36 is the plate's configured x and 9 half its width of 18. The pot at 150 is probed at
        // 195 and, for the empty side, at 105; the left one at 70 is probed at 25 and 115. The
        // empty side of the pot at 250 is 205, just past the first pot's plate (186 to 203), so
        // moving a pot can upset a neighbour's check.
        const int plateCentre = p.left ? p.x - 36 - 9 : p.x + 36 + 9;
        const int otherSide = p.left ? p.x + 36 + 9 : p.x - 36 - 9;
        // Row 106 is the middle of the plate, which starts at the container's y of 100 and is 12
        // high.
        EXPECT_NEAR(frame->Rgb(plateCentre, 106)[0], 230, kTolerance) << p.id;
        EXPECT_LT(frame->Rgb(otherSide, 106)[0], 40) << p.id;
        EXPECT_GT(frame->Rgb(p.x + kChipWidth / 2, 106)[0], 40) << p.id << ": the pot's chip";
    }
    EXPECT_EQ(Check("pots", *frame), "");
}

} // namespace
