// The edit box's geometry on the fixed-box fake font (8 x 16 per character): character rectangles across line
// feeds and wraps, the cursor from a point, Up and Down, selection quads per line, auto scroll, the wheel, the
// caret's place and blink, and the number of font calls a keystroke costs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/text/CEditBox.h"
#include "framework/displayobj/controls/IScrollBar.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/tests/displayobj/support/CEditBoxFixture.h"

namespace {

using libzarn::CEditBox;
using libzarn::TRect;

constexpr int kKeyHome = 36, kKeyLeft = 37, kKeyUp = 38, kKeyDown = 40;

// Builds a box definition from a braced list, so that one list can mix booleans, numbers, strings
// and a nested map such as the scroll bar's.
CKtvVariant GeometryDef(std::initializer_list<std::pair<const char*, CKtvVariant>> entries)
{
    CKtvVariant map;
    for (const auto& [key, value] : entries)
        map.AddToMap(key, value);
    return map;
}

class EditBoxGeometryTest : public ktvtest::CEditBoxFixture {
protected:
    // The left edge of the text field inside the box. Clicks are given relative to it because
    // alignment and scrolling move the field: scrolled by 41 pixels it stands at -41.
    int TextX() const { return m_spBox->GetTextFieldObject()->GetPosX(); }
};

// The switch from before a character to after it falls between its offsets 4 and 5, and repeats
// for each 8-pixel character: 12 still gives 1 and 13 gives 2.
TEST_F(EditBoxGeometryTest, ASingleLineClickTakesTheRightThirtyPercentAsAfter)
{
    CEditBox& box = Make();
    box.SetText("abc");
    LayOut();
    ASSERT_EQ(box.GetCharsBounds().size(), 3u);
    EXPECT_EQ(box.GetCharsBounds()[1], TRect<int>(8, 0, 16, 16));
    const int x = TextX();
    // Offsets from the text's left edge. The -3 and the 300 lie outside the text and must give its
    // two ends, 0 and 3, rather than an invalid position.
    struct {
        int d;
        int cursor;
    } cases[] = {{-3, 0}, {0, 0}, {4, 0}, {5, 1}, {8 + 4, 1}, {8 + 5, 2}, {23, 3}, {24, 3}, {300, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(box.GetCursorPos(x + c.d, 8), c.cursor) << c.d;
}

TEST_F(EditBoxGeometryTest, MultiLineClicksFindTheLineAndItsEnd)
{
    CEditBox& box = Make(GeometryDef({{"multiline", true}}), true, 200, 64);
    box.SetText("ab\ncd");
    LayOut();
    // The line feed has an entry of its own, so an index into the bounds is also an index into the
    // text: five entries for "ab\ncd", with 'c' at 3.
    ASSERT_EQ(box.GetCharsBounds().size(), 5u);
    EXPECT_EQ(box.GetCharsBounds()[2], TRect<int>(16, 0, 16, 15)) << "the line feed is an empty rectangle";
    EXPECT_EQ(box.GetLinesCount(), 2);
    const int x = TextX();
    const int top = box.GetTextFieldObject()->GetPosY();
    EXPECT_EQ(box.GetCursorPos(x + 100, top + 5), 2) << "right of a line's end: before its line feed";
    EXPECT_EQ(box.GetCursorPos(x + 100, top + 20), 5) << "right of the last line: the end";
    // On the second line the three clicks fall 3 pixels into 'c', 1 pixel into 'd' and 6 pixels
    // into 'd'. Only the last is far enough right to count as after its character.
    EXPECT_EQ(box.GetCursorPos(x + 3, top + 20), 3);
    EXPECT_EQ(box.GetCursorPos(x + 9, top + 20), 4);
    EXPECT_EQ(box.GetCursorPos(x + 14, top + 20), 5);
    EXPECT_EQ(box.GetLineStartCursorPos(1), 3);
    EXPECT_EQ(box.GetLineEndCursorPos(0), 2);
    EXPECT_EQ(box.GetLineEndCursorPos(1), 5);
}

TEST_F(EditBoxGeometryTest, ClicksAboveTheFirstLine)
{
    CEditBox& box = Make(GeometryDef({{"multiline", true}}), true, 200, 64);
    box.SetText("ab\ncd");
    LayOut();
    // The text field sits at the top of a 64-high box only with top alignment; use its own coordinates.
    box.SetAlign(0x06);
    // The alignment changed after the first layout, so the box is laid out again before any
    // position is read.
    LayOut();
    const int x = TextX();
    EXPECT_EQ(box.GetCursorPos(x + 1, -5), 0) << "less than a line above counts as the first line";
    EXPECT_EQ(box.GetCursorPos(x + 1, -16), 5) << "a line or more above gives the end";
}

TEST_F(EditBoxGeometryTest, UpAndDownKeepTheColumn)
{
    CEditBox& box = Make(GeometryDef({{"multiline", true}}), true, 200, 64);
    box.SetText("ab\ncd");
    box.SetAlign(0x06);
    LayOut();
    box.MoveCursorToPos(4);
    EXPECT_EQ(box.GetCurrentLine(), 1);
    EXPECT_TRUE(Press(kKeyUp));
    EXPECT_EQ(box.GetCursorPos(), 1);
    EXPECT_EQ(box.GetCurrentLine(), 0);
    EXPECT_TRUE(Press(kKeyUp));
    EXPECT_EQ(box.GetCursorPos(), 1) << "Up on the first line does nothing";
    // With shift held, Down leaves the anchor at 1 and carries the other end to 4, so the
    // selection takes in the line feed.
    EXPECT_TRUE(Press(kKeyDown, true));
    EXPECT_EQ(box.GetCursorPos(), 4);
    EXPECT_EQ(box.GetSelectionStart(), 1);
    EXPECT_EQ(box.GetSelectionEnd(), 4);
    box.MoveCursorToPos(5);
    EXPECT_TRUE(Press(kKeyDown));
    EXPECT_EQ(box.GetCursorPos(), 5) << "Down at the end does nothing";
}

TEST_F(EditBoxGeometryTest, WrapBlanksEndTheirLines)
{
    // A width of 40 holds five characters. "aaa" and its two blanks fill the first line exactly
    // and "bbb" wraps, so the second line starts at position 5 and the blanks stay with the first.
    CEditBox& box = Make(GeometryDef({{"wordwrap", true}, {"align", "left|top"}}), true, 40, 64);
    box.SetText("aaa  bbb");
    LayOut();
    const auto& bounds = box.GetCharsBounds();
    ASSERT_EQ(bounds.size(), 8u);
    EXPECT_EQ(box.GetLinesCount(), 2);
    EXPECT_EQ(bounds[5].top, 16) << "the word after the wrap is on the next line";
    EXPECT_EQ(box.GetCursorPosLine(3), 0);
    EXPECT_EQ(box.GetCursorPosLine(6), 1);
    EXPECT_EQ(box.GetLineStartCursorPos(1), 5);
}

TEST_F(EditBoxGeometryTest, MissingGlyphRectanglesReuseTheLastWithNoWidth)
{
    // A word longer than the box stays whole, so no glyph is lost here; drop glyphs by hand through a text the
    // font wraps at a blank that then has no rectangle of its own and nothing after it.
    CEditBox& box = Make(GeometryDef({{"wordwrap", true}, {"align", "left|top"}}), true, 24, 64);
    box.SetText("abc ");
    LayOut();
    const auto& bounds = box.GetCharsBounds();
    ASSERT_EQ(bounds.size(), 4u);
    // A rectangle may be empty but never inverted, whatever the font reported for its character.
    for (const TRect<int>& r : bounds) {
        EXPECT_LE(r.left, r.right);
        EXPECT_LE(r.top, r.bottom);
    }
    // A click far to the right gives 4, the end of the text after the blank, and not 3, the end of
    // the visible glyphs.
    EXPECT_EQ(box.GetCursorPos(TextX() + 200, 4), 4);
}

TEST_F(EditBoxGeometryTest, ASelectionOverThreeLinesUsesTwoChildQuadsAndKeepsThem)
{
    CEditBox& box = Make(GeometryDef({{"multiline", true}, {"align", "left|top"}}), true, 200, 80);
    box.SetText("ab\ncd\nef");
    LayOut();
    // Markers 1 and 7 select "b", "cd" and "e" with the line feeds between them. The selection
    // quad itself covers the first line and each child covers one further line, so three lines
    // need two children.
    box.SetTextMarkers(1, 7, false);
    const auto& quad = box.GetSelectionQuad();
    ASSERT_EQ(quad->GetChildrenCount(), 2);
    EXPECT_TRUE(quad->GetVisible());
    EXPECT_EQ(quad->GetWidth(), 16 - 8);
    EXPECT_EQ(quad->GetHeight(), 16);
    EXPECT_EQ(quad->GetChildAt(0)->GetWidth(), 16);
    EXPECT_EQ(quad->GetChildAt(0)->GetPosY(), 16);
    EXPECT_EQ(quad->GetChildAt(1)->GetWidth(), 8) << "the last line ends at the end marker";
    EXPECT_FLOAT_EQ(quad->GetChildAt(1)->GetAlpha(), 1.0f);
    // A selection on one line needs no child. The two children stay attached with an alpha of 0,
    // ready for the next longer selection, so the child count does not show how many lines are
    // selected.
    box.SetTextMarkers(0, 1, false);
    ASSERT_EQ(quad->GetChildrenCount(), 2);
    EXPECT_FLOAT_EQ(quad->GetChildAt(0)->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(quad->GetChildAt(1)->GetAlpha(), 0.0f);
    // Equal markers mean an empty selection, which hides the parent quad.
    box.SetTextMarkers(2, 2, false);
    EXPECT_FALSE(quad->GetVisible());
}

TEST_F(EditBoxGeometryTest, AutoScrollKeepsTheCaretOnePixelInside)
{
    // A maximum of 0 sets no limit, so all ten characters go in although the box is only five
    // wide.
    CEditBox& box = Make(GeometryDef({{"autoScroll", true}, {"max_chars", 0}}), true, 40, 16);
    box.SetText("");
    LayOut();
    Type(L"abcdefghij");
    LayOut();
    // Ten characters take 80 pixels. Scrolling by 80 - 40 + 1 = 41 puts their right edge at 39 and
    // leaves the last pixel column for the caret.
    EXPECT_EQ(box.GetScrollX(), 10 * 8 - 40 + 1);
    EXPECT_EQ(TextX() + box.GetCharsBounds().back().right, 39);
    Press(kKeyHome);
    EXPECT_EQ(box.GetScrollX(), 0);
    EXPECT_EQ(TextX(), 0);
    // Position 3 is at x = 24, inside the 40 visible pixels, so the scroll offset must not change.
    box.MoveCursorToPos(3);
    EXPECT_EQ(box.GetScrollX(), 0) << "no scroll while the cursor is inside";
    box.SetFocusedState(false);
    EXPECT_EQ(box.GetScrollX(), 0);
}

TEST_F(EditBoxGeometryTest, TheWheelMovesByLinesAndStopsAtTheEnds)
{
    CEditBox& box = Make(GeometryDef({{"multiline", true}, {"align", "left|top"}}), true, 100, 32);
    box.SetText("1\n2\n3\n4\n5");
    LayOut();
    ASSERT_EQ(box.GetTextFieldObject()->GetHeight(), 80);
    // Sends one wheel step and returns the new offset. The step must count as handled even when
    // the box already stands at an end and nothing moves.
    const auto wheel = [&box](double delta) {
        CKtvVariant m;
        m.AddToMap("delta", delta);
        EXPECT_TRUE(box.OnMouseWheel(m));
        return box.GetScrollY();
    };
    // Five lines are 80 high in a box of 32, so the offset runs from 0 to 48. A positive delta
    // goes up and one unit is one line of 16: -10 asks for 160 more and is held at 48.
    EXPECT_EQ(wheel(1), 0);
    EXPECT_EQ(wheel(-1), 16);
    EXPECT_EQ(wheel(-10), 48);
    EXPECT_EQ(wheel(1), 32);
}

TEST_F(EditBoxGeometryTest, TheCaretBlinksOnTheMonotonicClock)
{
    CEditBox& box = Make();
    Type(L"a");
    // Times are absolute and lie on both sides of each switch: the caret is shown for 350 ms, then
    // hidden for 350 ms.
    struct {
        int advanceTo;
        bool shown;
    } steps[] = {{0, true}, {349, true}, {350, false}, {699, false}, {700, true}, {1049, true}, {1050, false}};
    int at = 0;
    for (const auto& s : steps) {
        // The clock moves by differences, so the time already reached is subtracted.
        m_spClock->AdvanceMs(s.advanceTo - at);
        at = s.advanceTo;
        EXPECT_EQ(box.IsCaretShown(), s.shown) << s.advanceTo;
    }
    // The last step left the caret in its hidden half, so only a restart of the blink can make it
    // visible here without moving the clock.
    Press(kKeyLeft);
    EXPECT_TRUE(box.IsCaretShown()) << "a cursor key restarts the blink";
    box.SetFocusedState(false);
    EXPECT_FALSE(box.IsCaretShown());
}

TEST_F(EditBoxGeometryTest, AnEmptyBoxPlacesItsCaretByAlignment)
{
    // At the right the caret stands at 199 and not 200, so that its single pixel column still
    // falls inside the 200-wide box.
    struct {
        const char* align;
        int x;
    } cases[] = {{"left", 0}, {"right", 200 - 1}, {"hcenter", 100}};
    for (const auto& c : cases) {
        CEditBox& box = Make(GeometryDef({{"align", c.align}}), false);
        box.SetFocusedState(true);
        const auto& caret = box.GetCaretQuad();
        // An empty text has no character rectangle to take a height from.
        EXPECT_EQ(caret->GetHeight(), 16) << "measured on a sample text";
        EXPECT_EQ(caret->GetWidth(), 1);
        EXPECT_EQ(caret->GetPosX(), c.x) << c.align;
    }
}

TEST_F(EditBoxGeometryTest, AKeystrokeCostsOneFontCall)
{
    // Auto scroll and a mask are both on, so the count below would also show any font call that
    // either of them adds.
    Make(GeometryDef({{"autoScroll", true}, {"input_mask", "[a-z0-9]*"}}), true, 80, 16);
    Type(L"a");
    // The first character is typed before the count starts, which keeps any one-time drawing out
    // of it. The nine that follow must cost exactly nine draws.
    const int before = m_spFont->m_nDraws.load();
    Type(L"bcdefghij");
    EXPECT_EQ(m_spFont->m_nDraws.load() - before, 9);
    Type(L"!");
    EXPECT_EQ(m_spFont->m_nDraws.load() - before, 9) << "a refused character draws nothing";
}

TEST_F(EditBoxGeometryTest, ClicksFocusPlaceAndDragSelect)
{
    CEditBox& box = Make(CKtvVariant(), false);
    box.SetText("abcdef");
    LayOut();
    const int x = TextX();
    // Offset 17 is one pixel into 'c', which gives 2. The drag to 40 gives 5, and the release at
    // 48 gives 6: the release moves the selection's end as well.
    EXPECT_TRUE(box.OnLClick(At(x + 17, 8)));
    EXPECT_TRUE(box.IsEditModeActive());
    EXPECT_EQ(box.GetCursorPos(), 2);
    EXPECT_TRUE(box.OnMouseMove(At(x + 40, 8)));
    EXPECT_EQ(box.GetSelectionStart(), 2);
    EXPECT_EQ(box.GetSelectionEnd(), 5);
    EXPECT_TRUE(box.OnLClickEnd(At(x + 48, 8)));
    EXPECT_EQ(box.GetSelectionEnd(), 6);
    EXPECT_FALSE(box.OnMouseMove(At(x + 1, 8))) << "no drag without a pressed button";
    EXPECT_TRUE(box.OnLClick(At(x + 1, 8)));
    EXPECT_EQ(box.GetSelectionStart(), box.GetSelectionEnd()) << "a plain click clears the selection";
    box.OnLClickEnd(At(x + 1, 8));
    // The click before left the cursor at 0, and that is the anchor shift+click extends from.
    // Offset 33 is one pixel into 'e', so the other end is 4.
    EXPECT_TRUE(box.OnLClick(At(x + 33, 8, true)));
    EXPECT_EQ(box.GetSelectionStart(), 0);
    EXPECT_EQ(box.GetSelectionEnd(), 4) << "shift+click extends";
}

TEST_F(EditBoxGeometryTest, AFocusingClickCanSelectAll)
{
    // The box is made without the focus, because the option concerns the click that gives it.
    // Without the option this click would put the cursor at 2, as in the test above.
    CEditBox& box = Make(GeometryDef({{"select_all_on_focusing_click", true}}), false);
    box.SetText("abcdef");
    LayOut();
    box.OnLClick(At(TextX() + 17, 8));
    box.OnLClickEnd(At(TextX() + 17, 8));
    EXPECT_EQ(box.GetSelectionStart(), 0);
    EXPECT_EQ(box.GetSelectionEnd(), 6);
}

TEST_F(EditBoxGeometryTest, OnATouchDeviceTheBoxTakesTheFocusOnRelease)
{
    libzarn::CDevice::SetDeviceTypeForTesting(2);
    CEditBox& box = Make(CKtvVariant(), false);
    box.SetText("abc");
    LayOut();
    // The press alone must not start editing; the release at the same place does.
    box.OnLClick(At(TextX() + 1, 8));
    EXPECT_FALSE(box.IsEditModeActive());
    box.OnLClickEnd(At(TextX() + 1, 8));
    EXPECT_TRUE(box.IsEditModeActive());
}

TEST_F(EditBoxGeometryTest, TheVerticalScrollBarCountsLinesByHundreds)
{
    // The box builds its bar from the nested definition by type name, so a creator has to be
    // installed before the box is made.
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    CKtvVariant bar;
    bar.AddToMap("type", "thumbscrollbar");
    CEditBox& box = Make(GeometryDef({{"multiline", true}, {"align", "left|top"}, {"autoScroll", true}, {"scrollbarvert", bar}}),
                         true, 100, 32);
    ASSERT_NE(box.GetScrollBarObject(), nullptr);
    box.SetText("1\n2\n3\n4\n5");
    LayOut();
    // The interface comes back untyped, so the cast must name the type that belongs to the
    // identifier asked for.
    auto* scroll = static_cast<libzarn::IScrollBar*>(
        box.GetScrollBarObject()->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_SCROLL_BAR));
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(box.GetScrollBarObject()->GetVisible());
    // Each line counts 100: five lines give a maximum of 500, and the two that fit in 32 pixels
    // give a page of 200.
    EXPECT_EQ(scroll->GetMaximumPosition(), 500);
    EXPECT_EQ(scroll->GetPageValue(), 200);
    EXPECT_EQ(box.GetScrollY(), 48) << "the cursor at the end brings the last line up";
    // The end of the text is an offset of 48, three lines down, yet the bar reports 500 and not
    // 300. In the other direction 100 is one line: the position sent below gives an offset of 16.
    EXPECT_EQ(scroll->GetCurrentPosition(), 500) << "scrolled to the end, the bar stands at its maximum";
    int position = 100;
    box.GetScrollBarObject()->DispatchEventWith(libzarn::IScrollBar::EVENT_POSITION_CHANGED, false, &position);
    EXPECT_EQ(box.GetScrollY(), 16);
    box.SetText("1");
    LayOut();
    EXPECT_FALSE(box.GetScrollBarObject()->GetVisible()) << "no bar while every line fits";
    m_spBox->RemoveFromParent(false);
    m_spBox.reset();
    // The creator is held by a singleton and would otherwise stay installed for the tests that
    // follow in the same process.
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr);
}

} // namespace
