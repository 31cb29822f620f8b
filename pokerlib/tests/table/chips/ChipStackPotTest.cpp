// The chip stack and the pots: binding the container's plate, label and tower, the label text, width, side and
// stage-scale font, showing, orientation changes, when the tower draws at once, and the pot climbing to its final
// value and never past it.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackMainPot.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackSidePot.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/table/chips/support/CChipsStageFixture.h"

namespace {

using ktvpokerlib::CKtvPokerTableChipStackBase;
using ktvpokerlib::CKtvPokerTableChipStackMainPot;
using ktvpokerlib::CKtvPokerTableChipStackPotBase;
using ktvpokerlib::CKtvPokerTableChipStackSidePot;

// Binds pots to containers on the fixture's stage and reads the result from the display objects:
// the plate as child 0, the label inside it and the tower's renderer. Create has to succeed before
// a pot can show anything. After that SetValue sets an amount directly, while SetFinalValue only
// sets the ceiling that AddToValue climbs to. Some tests write their own text into the label as a
// marker, to tell a redraw from a call that left the screen alone. Loops that reuse a container id
// take the container off the stage after each pass.
class ChipStackPotTest : public ktvpokertest::CChipsStageFixture {
protected:
    std::shared_ptr<libzarn::IDisplayObject> Plate(const std::shared_ptr<libzarn::IDisplayObject>& container)
    {
        return container->GetChildAt(0);
    }
    std::string LabelText(const std::shared_ptr<libzarn::IDisplayObject>& container)
    {
        auto label = std::static_pointer_cast<libzarn::CTextField>(Plate(container)->GetChildAt(0));
        return std::string(label->GetText().c_str());
    }

    ktvpokertest::CChipsTable m_table;
};

TEST_F(ChipStackPotTest, CreateNeedsAContainerOnAStageWithAnId)
{
    CKtvPokerTableChipStackMainPot pot(&m_table);
    EXPECT_FALSE(pot.Create(nullptr, nullptr));
    auto offStage = libzarn::CImage::Create();
    offStage->SetID("tablePot0");
    EXPECT_FALSE(pot.Create(offStage, nullptr));
    // The refusals come one by one: no container, one with an id but no stage, and one on a stage
    // with an empty id. None of them spoils the pot, as the same object is then bound
    // successfully.
    EXPECT_FALSE(pot.Create(AddStackContainer(""), nullptr));
    auto container = AddStackContainer("tablePot0");
    ASSERT_TRUE(pot.Create(container, nullptr));
    EXPECT_NE(pot.GetRenderer(), nullptr);
    EXPECT_TRUE(pot.GetVisible()) << "the container's visibility";
    // These are the designed values recorded at binding. The label is later placed at plus or
    // minus this x, and its font is scaled from this size.
    EXPECT_EQ(pot.GetCurrentConfig()->m_nDesignedLabelX, 32);
    EXPECT_EQ(pot.GetCurrentConfig()->m_uFontSize, 14);
    EXPECT_FLOAT_EQ(pot.GetCurrentConfig()->m_fResizeFactor, 0.4f);

    CKtvPokerTableChipStackSidePot plain(&m_table);
    // A container without a tower is still accepted. The height limit is then 0, there is no
    // renderer, and SetValue has to work with the label alone.
    ASSERT_TRUE(plain.Create(AddStackContainer("tablePot1", false), nullptr));
    EXPECT_EQ(plain.GetRenderer(), nullptr) << "child 1 is not a tower";
    EXPECT_EQ(plain.GetMaxChipsTowerHeight(), 0u);
    plain.SetValue(500);
    EXPECT_EQ(LabelText(m_spStage->GetDisplayObjectPtr("tablePot1")), "$500");
}

TEST_F(ChipStackPotTest, TheLabelShowsTheAmountAndHidesWithoutOne)
{
    auto container = AddStackContainer("tablePot0");
    CKtvPokerTableChipStackMainPot pot(&m_table);
    ASSERT_TRUE(pot.Create(container, nullptr));
    pot.SetValue(200);
    EXPECT_EQ(LabelText(container), "$200");
    EXPECT_TRUE(Plate(container)->GetVisible());
    EXPECT_TRUE(pot.GetRenderer()->GetVisible());
    // Zero and negative amounts all hide both the plate and the tower. The smallest 64-bit value
    // is included because it has no positive counterpart, so code that negates it would overflow.
    for (int64_t none : {int64_t{0}, int64_t{-1}, std::numeric_limits<int64_t>::min()}) {
        pot.SetValue(none);
        EXPECT_FALSE(Plate(container)->GetVisible()) << none;
        EXPECT_FALSE(pot.GetRenderer()->GetVisible()) << none;
    }
}

TEST_F(ChipStackPotTest, ThePlateFitsTheTextAndSitsOnEitherSide)
{
    auto container = AddStackContainer("tablePot0");
    CKtvPokerTableChipStackMainPot pot(&m_table);
    ASSERT_TRUE(pot.Create(container, nullptr));
    pot.SetValue(123456);
    auto label = std::static_pointer_cast<libzarn::CTextField>(Plate(container)->GetChildAt(0));
    const auto& bounds = label->GetTextBounds();
    // The margin left of the text (10) is repeated 0.8 times on its right.
    EXPECT_EQ(Plate(container)->GetWidth(), 18 + (bounds.right - bounds.left));

    pot.SetLabelAlignLeft(true);
    // Changing the side only flips the sign of the designed x of 32 and moves the anchor to the
    // edge facing the tower, so switching back restores the first position exactly.
    EXPECT_EQ(Plate(container)->GetPosX(), -32);
    EXPECT_FLOAT_EQ(Plate(container)->GetAnchorPoint().x, 1.0f);
    pot.SetLabelAlignLeft(false);
    EXPECT_EQ(Plate(container)->GetPosX(), 32);
    EXPECT_FLOAT_EQ(Plate(container)->GetAnchorPoint().x, 0.0f);
}

TEST_F(ChipStackPotTest, ASmallStageEnlargesTheLabelByTheResizeFactor)
{
    // The font is the whole number expected on the label: 16.8 is cut to 16, not rounded to 17. A
    // stage scale of 1 or 2 leaves the designed 14, so a large stage does not shrink the text, and
    // a resize factor of 0 switches the enlargement off.
    struct SCase {
        float resize;
        float scale;
        unsigned short font;
    } cases[] = {
        {0.4f, 0.5f, 16}, // 14 x 1.2 = 16.8
        {0.4f, 1.0f, 14}, {0.4f, 2.0f, 14}, {0.0f, 0.5f, 14},
        // Sizes a text field cannot take are clamped instead of wrapping round.
        {1e9f, 0.5f, 512}, {-1e9f, 0.5f, 1},
    };
    for (const SCase& c : cases) {
        auto container = AddStackContainer("pot", true, c.resize);
        CKtvPokerTableChipStackMainPot pot(&m_table);
        ASSERT_TRUE(pot.Create(container, nullptr));
        pot.OnStageScaleChange(c.scale);
        auto label = std::static_pointer_cast<libzarn::CTextField>(Plate(container)->GetChildAt(0));
        EXPECT_EQ(label->GetFontSize(), c.font) << c.resize << " at " << c.scale;
        m_spStage->RemoveChild(container, false);
    }
}

TEST_F(ChipStackPotTest, APotClimbsToItsFinalValueAndNeverPastIt)
{
    auto container = AddStackContainer("tablePot0");
    CKtvPokerTableChipStackMainPot pot(&m_table);
    ASSERT_TRUE(pot.Create(container, nullptr));
    pot.SetValue(600);
    pot.SetFinalValue(1000);
    EXPECT_EQ(pot.GetShownValue(), 600) << "the final value alone changes nothing on screen";
    EXPECT_EQ(LabelText(container), "$600");
    // Each step builds on the one before: 600 + 300 = 900, then 900 + 300 = 1200 is cut to 1000.
    // At the ceiling, zero and negative amounts change nothing, and the largest 64-bit value must
    // not wrap round to a negative sum.
    const std::pair<int64_t, int64_t> steps[] = {{300, 900},
                                                 {300, 1000},
                                                 {300, 1000},
                                                 {0, 1000},
                                                 {-400, 1000},
                                                 {std::numeric_limits<int64_t>::max(), 1000}};
    for (const auto& [added, shown] : steps) {
        pot.AddToValue(added);
        EXPECT_EQ(pot.GetValue(), shown) << added;
        EXPECT_EQ(pot.GetRenderer()->GetValue(), shown) << added;
    }
    EXPECT_EQ(LabelText(container), "$1000");

    pot.SetValue(10);
    // With the ceiling at the type's maximum the cap no longer hides an overflow: 10 plus the
    // maximum has to stop at the maximum by itself.
    pot.SetFinalValue(std::numeric_limits<int64_t>::max());
    pot.AddToValue(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(pot.GetValue(), std::numeric_limits<int64_t>::max()) << "the sum saturates";
}

TEST_F(ChipStackPotTest, SettingTheShownValueAgainRedrawsNothing)
{
    auto container = AddStackContainer("tablePot0");
    CKtvPokerTableChipStackMainPot pot(&m_table);
    ASSERT_TRUE(pot.Create(container, nullptr));
    pot.SetValue(750);
    // The marker text is written behind the pot's back. It survives the same value set again and
    // disappears with 751, which shows that only a changed value redraws the label.
    std::static_pointer_cast<libzarn::CTextField>(Plate(container)->GetChildAt(0))->SetText("kept");
    pot.SetValue(750);
    EXPECT_EQ(LabelText(container), "kept");
    pot.SetValue(751);
    EXPECT_EQ(LabelText(container), "$751");
}

TEST_F(ChipStackPotTest, TheTowerDrawsAtOnceWhenRestoringOrWithChipAnimationsOff)
{
    struct SCase {
        bool table;
        bool animations;
        bool restoring;
        bool atOnce;
    } cases[] = {
        {true, true, false, false},
        {true, false, false, true},
        {true, true, true, true},
        {false, true, false, false},
    };
    for (const SCase& c : cases) {
        m_table.SetChipAnimations(c.animations);
        auto container = AddStackContainer("pot");
        // Without a table there is no setting to ask, and the tower builds up with animation, as
        // the last row expects.
        CKtvPokerTableChipStackMainPot pot(c.table ? &m_table : nullptr);
        ASSERT_TRUE(pot.Create(container, nullptr));
        // The flag has to be set before the value, because SetValue is what draws the tower.
        pot.SetDataRestoringFlag(c.restoring);
        pot.SetValue(3625);
        // The second chip is read with no Step in between: at -7 the tower already stands
        // complete, at -1 it is still at the start of its animation.
        const int y = pot.GetRenderer()->GetChips()[1]->GetPosY();
        EXPECT_EQ(y, c.atOnce ? -7 : -1) << c.table << c.animations << c.restoring;
        m_spStage->RemoveChild(container, false);
    }
}

TEST_F(ChipStackPotTest, ShowingRebindsAndAnswersWhetherAnythingChanged)
{
    auto container = AddStackContainer("tablePot0");
    // Hidden before Create because the pot takes over the container's visibility when it is bound.
    container->SetVisible(false);
    CKtvPokerTableChipStackMainPot pot(&m_table);
    // A false answer has two meanings, no stage yet or nothing to change, so callers cannot use it
    // to detect a failure.
    EXPECT_FALSE(pot.Show(true)) << "no stage before Create";
    ASSERT_TRUE(pot.Create(container, nullptr));
    EXPECT_FALSE(pot.GetVisible());
    EXPECT_FALSE(pot.Show(false));
    EXPECT_TRUE(pot.Show(true));
    EXPECT_TRUE(container->GetVisible());
    EXPECT_FALSE(pot.Show(true)) << "already shown";
    pot.OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(container->GetVisible());
    // The orientation step has already hidden the container, yet this still answers true, so the
    // answer does not follow from the container's visibility alone.
    EXPECT_TRUE(pot.Show(false));
}

TEST_F(ChipStackPotTest, AnOrientationChangeBindsThatOrientationsObjectsAndRedrawsAtOnce)
{
    auto container = AddStackContainer("tablePot0");
    CKtvPokerTableChipStackMainPot pot(&m_table);
    ASSERT_TRUE(pot.Create(container, nullptr));
    pot.SetValue(3625);
    // Kept as a bare address for comparison: returning to landscape must give this same record
    // again, not a new one.
    const auto* landscape = pot.GetCurrentSet();
    pot.OnOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(1), m_spStage.get());
    EXPECT_EQ(pot.GetOrientation(), 1);
    EXPECT_NE(pot.GetCurrentSet(), landscape) << "each orientation has its own records";
    // The records differ, but both orientations are bound from the same stage here, so they point
    // to the same container.
    EXPECT_EQ(pot.GetCurrentSet()->m_spContainer, container);
    // If the flag stayed set after the change, later values would be drawn at once instead of
    // animated.
    EXPECT_FALSE(pot.GetDataRestoringFlag());
    EXPECT_TRUE(container->GetVisible());
    pot.OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_spStage.get());
    EXPECT_EQ(pot.GetCurrentSet(), landscape);
}

TEST_F(ChipStackPotTest, TheReadyTableRefreshesAShownLabel)
{
    auto container = AddStackContainer("tablePot0");
    CKtvPokerTableChipStackMainPot pot(&m_table);
    ASSERT_TRUE(pot.Create(container, nullptr));
    pot.SetValue(90);
    // Setting 90 again would not remove this marker, since the value is unchanged; the ready
    // message has to rewrite the label regardless.
    std::static_pointer_cast<libzarn::CTextField>(Plate(container)->GetChildAt(0))->SetText("stale");
    EXPECT_EQ(pot.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_TABLE_GAME_READY, CKtvVariant()), -1);
    EXPECT_EQ(LabelText(container), "stale") << "only with a target";
    // The answer is -1 with and without a target, so only the label shows whether the message had
    // an effect.
    EXPECT_EQ(pot.OnMessage(container.get(), ktvpokerlib::ZRM_KTVPOKERLIB_TABLE_GAME_READY, CKtvVariant()), -1);
    EXPECT_EQ(LabelText(container), "$90");
}

} // namespace
