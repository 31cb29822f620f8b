// The digit cell: the segment masks with their on and off looks, which digits it accepts and when it recolours,
// the measure from the stick texture's aspect (and without one), the segment positions and the quads it draws.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/tests/displayobject/support/CDrawnObjectsFixture.h"

namespace {

using ktvpokerlib::CDigitalDigitCell;

// The two colours must differ, as SegmentsOn tells lit from unlit by them. They match the JSON
// vectors used below: [255, 32, 16] and [0, 0, 128], each with full alpha.
constexpr uint32_t kHighlight = 0xFFFF2010u;
constexpr uint32_t kOwnColor = 0xFF000080u;

class DigitalDigitCellTest : public ktvpokertest::CDrawnObjectsFixture {
protected:
    // Yields null if creation fails or gives another type, so callers that test a definition
    // assert the result first.
    std::shared_ptr<CDigitalDigitCell> Cell(const char* pszDefinition = "{}")
    {
        return std::dynamic_pointer_cast<CDigitalDigitCell>(CDigitalDigitCell::CreateWithInit(Parse(pszDefinition)));
    }
    // Which segments carry the on look (on alpha, highlight colour); fails on a segment with neither look.
    static unsigned SegmentsOn(const CDigitalDigitCell& cell, float on, float off)
    {
        unsigned mask = 0;
        for (int i = 0; i < CDigitalDigitCell::STICKS_COUNT; ++i) {
            const libzarn::CImage* stick = cell.GetStick(i);
            const bool isOn = stick->GetAlpha() == on && stick->GetColor().m_uARGB == kHighlight;
            const bool isOff = stick->GetAlpha() == off && stick->GetColor().m_uARGB == kOwnColor;
            // A segment cannot match both looks, as the colours differ, so this fails just when it
            // matches neither, for instance when its alpha was updated but its colour was not.
            EXPECT_TRUE(isOn != isOff) << "segment " << i;
            mask |= isOn ? 1u << i : 0u;
        }
        return mask;
    }
    // Layout takes the measured size, so Measure has to run first. The height of 1000 is only
    // offered: the tests expect 60 for a width of 30.
    void MeasureAndLayout(CDigitalDigitCell& cell, int width)
    {
        cell.Measure(Exactly(width), Exactly(1000));
        cell.Layout(0, 0, cell.GetMeasuredWidth(), cell.GetMeasuredHeight());
    }

    // Upright, with a width to height ratio of 1 to 4, from which the stick sizes in the tests
    // follow.
    std::shared_ptr<libzarn::ITexture> m_spStick = m_driver.MakeTexture(10, 40);
};

TEST_F(DigitalDigitCellTest, EachCharacterLightsItsSegments)
{
    auto spCell = Cell();
    ASSERT_TRUE(spCell);
    spCell->SetColor(libzarn::SColor(kOwnColor));
    spCell->SetAlphaStickOn(0.75f);
    spCell->SetAlphaStickOff(0.25f);
    spCell->SetColorStickHighlight(libzarn::SColor(kHighlight));
    // Bits 0 to 2 are the top, middle and bottom segments, 3 and 4 the upper left and right, 5 and
    // 6 the lower left and right. So '1' is 0x50, bits 4 and 6, and '0' is 0x7D, everything but
    // the middle. The character 0 is a blank cell and stands last, because the refusal loop below
    // expects it to be showing.
    const struct {
        char c;
        unsigned mask;
    } cases[] = {{'0', 0x7D}, {'1', 0x50}, {'2', 0x37}, {'3', 0x57}, {'4', 0x5A}, {'5', 0x4F}, {'6', 0x6F},
                 {'7', 0x51}, {'8', 0x7F}, {'9', 0x5F}, {'-', 0x02}, {'_', 0x04}, {0, 0x00}};
    for (const auto& c : cases) {
        EXPECT_TRUE(spCell->SetDigit(c.c, false)) << c.c;
        EXPECT_EQ(spCell->GetDigit(), c.c);
        EXPECT_EQ(SegmentsOn(*spCell, 0.75f, 0.25f), c.mask) << "character " << int(c.c);
    }
    // '/' and ':' are the ASCII neighbours of '0' and '9', so they catch a range check that is off
    // by one. Passing true for force must not let a refused character through.
    for (char refused : {'A', ' ', '/', ':', '+'}) {
        EXPECT_FALSE(spCell->SetDigit(refused, true)) << refused;
        EXPECT_EQ(spCell->GetDigit(), 0) << "a refused character keeps the shown one";
    }
}

TEST_F(DigitalDigitCellTest, TheSameDigitRecoloursOnlyWhenForcedOrALookChanges)
{
    auto spCell = Cell();
    spCell->SetColor(libzarn::SColor(kOwnColor));
    spCell->SetColorStickHighlight(libzarn::SColor(kHighlight));
    ASSERT_TRUE(spCell->SetDigit('7', false));
    libzarn::CImage* pTop = spCell->GetStick(0);
    // A marker set by hand, equal to neither the on nor the off alpha, so that any recolouring
    // would overwrite it and be noticed.
    pTop->SetAlpha(0.5f);
    EXPECT_TRUE(spCell->SetDigit('7', false));
    EXPECT_EQ(pTop->GetAlpha(), 0.5f) << "the same digit without force changes nothing";
    EXPECT_TRUE(spCell->SetDigit('7', true));
    EXPECT_EQ(pTop->GetAlpha(), 1.0f);
    // '7' lights segments 0, 4 and 6, so segment 1 shows the off look and segment 0 the on look.
    // Each setter must take effect without another SetDigit call.
    spCell->SetAlphaStickOff(0.125f);
    EXPECT_EQ(spCell->GetStick(1)->GetAlpha(), 0.125f) << "a new off alpha re-applies the digit";
    spCell->SetAlphaStickOn(0.625f);
    EXPECT_EQ(pTop->GetAlpha(), 0.625f);
    spCell->SetColorStickHighlight(libzarn::SColor(0xFF00FF00u));
    EXPECT_EQ(pTop->GetColor().m_uARGB, 0xFF00FF00u);
    // The new highlight reaches lit segments only, and an unlit one keeps the cell's own colour.
    EXPECT_EQ(spCell->GetStick(1)->GetColor().m_uARGB, kOwnColor);
}

TEST_F(DigitalDigitCellTest, DefinitionKeysSetTheLooksAndTheDigit)
{
    struct SCase {
        const char* pszDefinition;
        char expected;
    };
    // The key takes the digit as a number, not as a character code: 7 becomes '7', and 0 becomes
    // the character '0' rather than the blank 0. Numbers out of range and other JSON types leave
    // the cell blank, but it is still created.
    const SCase cases[] = {
        {R"({"digit": 7})", '7'},
        {R"({"digit": 0})", '0'},
        {R"({"digit": 200})", 0},
        {R"({"digit": -1})", 0},
        {R"({"digit": "7"})", 0},
        {R"({"digit": [7]})", 0},
    };
    for (const SCase& c : cases) {
        auto spCell = Cell(c.pszDefinition);
        ASSERT_TRUE(spCell) << c.pszDefinition;
        EXPECT_EQ(spCell->GetDigit(), c.expected) << c.pszDefinition;
    }
    auto spCell = Cell(R"({"color": [0, 0, 128], "colorStickHighlight": [255, 32, 16], "alphaStickOff": 0.25,
                          "alphaStickOn": 0.75, "digit": 7, "stickTextureOrientation": "horizontal"})");
    ASSERT_TRUE(spCell);
    EXPECT_EQ(SegmentsOn(*spCell, 0.75f, 0.25f), 0x51u) << "7 lights the top and both right segments";
    for (int i = 0; i < CDigitalDigitCell::STICKS_COUNT; ++i) {
        // Segments 0 to 2 are turned by -90 degrees about the middle of their top edge, which
        // makes them lie to the right of their position. The others stay unturned and hang from
        // their top left corner.
        const bool horizontal = i < 3;
        EXPECT_EQ(spCell->GetStick(i)->GetRotation(), horizontal ? -90.0f : 0.0f) << "a lying texture, as upright";
        EXPECT_EQ(spCell->GetStick(i)->GetAnchorPoint().x, horizontal ? 0.5f : 0.0f);
        EXPECT_EQ(spCell->GetStick(i)->GetAnchorPoint().y, 0.0f);
    }
}

TEST_F(DigitalDigitCellTest, TheMeasureFollowsTheStickAspectAndPlacesTheSegments)
{
    auto spCell = Cell();
    spCell->SetStickTexture(m_spStick);
    // A 1 to 4 stick fits the width of 30 as 6 by 24, since one thickness plus one length make 30.
    // The height of 60 is twice the width.
    MeasureAndLayout(*spCell, 30);
    EXPECT_EQ(spCell->GetMeasuredWidth(), 30);
    EXPECT_EQ(spCell->GetMeasuredHeight(), 60);
    // These are anchor positions, not the corners of what is drawn. The 3 is half the thickness,
    // 27 and 51 each add one length of 24, and 24 in x is the width less one thickness. Width and
    // height stay 6 by 24 for lying segments too, as the turn happens in drawing.
    const int expected[CDigitalDigitCell::STICKS_COUNT][2] = {{3, 3},  {3, 27}, {3, 51}, {0, 3},
                                                                {24, 3}, {0, 27}, {24, 27}};
    for (int i = 0; i < CDigitalDigitCell::STICKS_COUNT; ++i) {
        const libzarn::CImage* stick = spCell->GetStick(i);
        EXPECT_EQ(stick->GetWidth(), 6) << i;
        EXPECT_EQ(stick->GetHeight(), 24) << i;
        EXPECT_EQ(stick->GetMeasuredWidth(), 6) << i;
        EXPECT_EQ(stick->GetPosX(), expected[i][0]) << i;
        EXPECT_EQ(stick->GetPosY(), expected[i][1]) << i;
    }
}

TEST_F(DigitalDigitCellTest, TheDrawnQuadsAreTheSegmentsWithTheirLooks)
{
    auto spCell = Cell(R"({"color": [0, 0, 128], "colorStickHighlight": [255, 32, 16], "alphaStickOff": 0.25,
                          "digit": 1})");
    spCell->SetStickTexture(m_spStick);
    MeasureAndLayout(*spCell, 30);
    const auto quads = Quads(Draw(*spCell, 0.5f));
    // '1' lights two segments, but the unlit ones are drawn as well, only fainter.
    ASSERT_EQ(quads.size(), 7u);
    // Horizontal segments lie from their position to the right, centred on it; vertical ones hang down from it.
    const libzarn::TRect<float> expected[] = {{3, 0, 27, 6},  {3, 24, 27, 30}, {3, 48, 27, 54}, {0, 3, 6, 27},
                                              {24, 3, 30, 27}, {0, 27, 6, 51},  {24, 27, 30, 51}};
    for (size_t i = 0; i < quads.size(); ++i) {
        EXPECT_NEAR(quads[i].left, expected[i].left, 1e-3f) << "segment " << i;
        EXPECT_NEAR(quads[i].top, expected[i].top, 1e-3f) << "segment " << i;
        EXPECT_NEAR(quads[i].right, expected[i].right, 1e-3f) << "segment " << i;
        EXPECT_NEAR(quads[i].bottom, expected[i].bottom, 1e-3f) << "segment " << i;
    }
    const auto& vertices = m_driver.GetDraws().back().vecVertices;
    // Seven quads of four vertices in a single draw, so segment i starts at vertex 4 * i. The size
    // is asserted before the vertices are indexed.
    ASSERT_EQ(vertices.size(), 28u);
    EXPECT_NEAR(vertices[4 * 4].a, 0.5f, 1e-6f) << "segment 4 is on: the on alpha 1 times the cell's 0.5";
    EXPECT_NEAR(vertices[4 * 4].r, 1.0f, 1e-6f);
    // The off alpha 0.25 times the 0.5 passed to Draw.
    EXPECT_NEAR(vertices[3 * 4].a, 0.125f, 1e-6f) << "segment 3 is off";
    EXPECT_NEAR(vertices[3 * 4].b, 128.0f / 255.0f, 1e-6f);
}

TEST_F(DigitalDigitCellTest, WithoutAStickTextureTheSticksMeasureNothingAndNothingIsDrawn)
{
    // A texture of 0 by 0 has no aspect to compute with and must behave just like having no
    // texture at all.
    for (bool zeroTexture : {false, true}) {
        auto spCell = Cell(R"({"digit": 8})");
        if (zeroTexture)
            spCell->SetStickTexture(m_driver.MakeTexture(0, 0));
        MeasureAndLayout(*spCell, 30);
        // The cell keeps its size, since it does not depend on a usable stick. Only the sticks
        // shrink to nothing.
        EXPECT_EQ(spCell->GetMeasuredWidth(), 30) << zeroTexture;
        EXPECT_EQ(spCell->GetMeasuredHeight(), 60) << zeroTexture;
        for (int i = 0; i < CDigitalDigitCell::STICKS_COUNT; ++i) {
            EXPECT_EQ(spCell->GetStick(i)->GetWidth(), 0) << i;
            EXPECT_EQ(spCell->GetStick(i)->GetHeight(), 0) << i;
        }
        // Passes when no quads come out at all, and otherwise demands that each one has no extent.
        for (const auto& quad : Quads(Draw(*spCell))) {
            EXPECT_EQ(quad.right, quad.left) << zeroTexture;
            EXPECT_EQ(quad.bottom, quad.top) << zeroTexture;
        }
    }
}

} // namespace
