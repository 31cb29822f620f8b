// The pager strip: definition keys, work-area dimensions, navigation objects, measure, layout, drawing and input.
#include "framework/displayobj/lists/CPagerStrip.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "framework/displayobj/layouts/CGravity.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/stage/CStageLockScope.h"
#include "framework/displayobj/lists/listview/CRecycleBin.h"
#include "framework/platform/osx/CApp.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

constexpr int kDimensionMarginLeft = 3;
// The bits of a gravity value that BuildNavObject overwrites; the others keep what the definition
// gave.
constexpr int kGravityHorizontalBits = 0x07;
// Gaps and margins stay far inside the int range, so coordinates plus gaps cannot overflow.
constexpr long long kMaxDimension = 1 << 24;
constexpr int kMaxInputCoordinate = 1 << 30;

// NaN is the one value unequal to itself and becomes 0, since converting it to int is undefined.
// Infinities and huge values end at plus or minus 16,777,216.
int ClampDimension(double value)
{
    if (!(value == value))
        return 0;
    return static_cast<int>(std::clamp(value, static_cast<double>(-kMaxDimension), static_cast<double>(kMaxDimension)));
}

// Gives 0 for a message that is not a map, a missing key, a container or an empty value, so a
// click without coordinates counts as one at stage point 0, 0.
int IntOf(const CKtvVariant& message, const char* key)
{
    const CKtvVariant* value = message.GetType() == VariantType::MAP ? message.GetFromMap(key) : nullptr;
    if (!value || value->GetType() == VariantType::VECTOR || value->GetType() == VariantType::MAP ||
        value->GetType() == VariantType::NONE)
        return 0;
    return std::clamp(value->AsInt(), -kMaxInputCoordinate, kMaxInputCoordinate);
}

// Strings pass as well, so a dimension may be written as text. The range test depends on the order
// of the enumerators: a type inserted between BYTE and STRING would be accepted too.
bool IsNumber(const CKtvVariant* value)
{
    return value && value->GetType() >= VariantType::BYTE && value->GetType() <= VariantType::STRING;
}

} // namespace

CPagerStrip::CPagerStrip()
{
    CListView::SetOrientation(LIST_VIEW_HORIZONTAL);
    SetCursorType(APP_CURSOR_NONE);
}

// Yields an empty pointer when the object cannot be allocated, which CreateWithInit checks before
// it applies the definition.
std::shared_ptr<CPagerStrip> CPagerStrip::Create()
{
    CPagerStrip* strip = new (std::nothrow) CPagerStrip();
    if (!strip)
        return {};
    return std::shared_ptr<CPagerStrip>(strip);
}

// A definition that is not a map is passed over, and the strip is returned with its defaults.
std::shared_ptr<IDisplayObject> CPagerStrip::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CPagerStrip> strip = Create();
    if (strip && definition.GetType() == VariantType::MAP)
        strip->SetPropertiesAsVariant(definition);
    return strip;
}

// Definition and dimensions.

void CPagerStrip::ReadDimension(const CKtvVariant& definition, const char* key, int& mode, float& ratio, int& pixels)
{
    // A missing key or an unsuitable type leaves mode, ratio and pixels untouched, so values from
    // an earlier definition survive.
    const CKtvVariant* value = definition.GetFromMap(key);
    if (!IsNumber(value))
        return;
    CLayoutParams params;
    // The value is parsed as the left margin of a scratch object, which gives the offsets and gaps
    // the same notation as margins; the result is then copied out of the margin fields.
    ParseLayoutDimensionValueFromDef(*value, &params, kDimensionMarginLeft);
    mode = params.m_nMarginModeLeft;
    ratio = std::isfinite(params.m_fMarginValueLeft) ? params.m_fMarginValueLeft : 0.0f;
    // For any mode but plain pixels this is 0 for now; UpdateStageDimensions fills in the viewport
    // shares from the ratio.
    pixels = mode == CLayoutParams::MARGIN_PIXELS ? ClampDimension(params.m_nMarginLeft) : 0;
}

std::shared_ptr<IDisplayObject> CPagerStrip::BuildNavObject(const CKtvVariant& definition, const char* key,
                                                            int gravity)
{
    std::shared_ptr<IDisplayObject> nav = BuildPart(definition, key);
    if (!nav)
        return {};
    // Only the horizontal bits are replaced, so the vertical placement from the definition stays.
    // LayoutChildWithGravity later puts the object on the side chosen here.
    if (CLayoutParams* params = nav->GetLayoutParams())
        params->m_nGravity = (params->m_nGravity & ~kGravityHorizontalBits) | gravity;
    Adopt(nav);
    return nav;
}

void CPagerStrip::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    if (definition.GetType() != VariantType::MAP)
        return;
    CListView::SetPropertiesAsVariant(definition);
    // While this is set, LayoutChildrenHorizontal returns at once, so no layout pass sees half of
    // the new properties.
    SetBlocking(true);
    if (const CKtvVariant* value = definition.GetFromMap("workAreaAlignment")) {
        // A key that is present first resets the alignment to left, so an unknown word means left.
        // An absent key keeps the alignment already set.
        m_eWorkAreaAlignment = WORK_AREA_LEFT;
        if (value->GetType() == VariantType::STRING) {
            const std::string& text = value->AsString();
            if (text == "right")
                m_eWorkAreaAlignment = WORK_AREA_RIGHT;
            else if (text == "center")
                m_eWorkAreaAlignment = WORK_AREA_CENTER;
        }
    }
    ReadDimension(definition, "workAreaOffsetLeft", m_eWorkAreaOffsetLeftMode, m_fWorkAreaOffsetLeftRatio,
                  m_nWorkAreaOffsetLeft);
    ReadDimension(definition, "workAreaOffsetRight", m_eWorkAreaOffsetRightMode, m_fWorkAreaOffsetRightRatio,
                  m_nWorkAreaOffsetRight);
    ReadDimension(definition, "minItemsOffset", m_eMinItemsOffsetMode, m_fMinItemsOffsetRatio, m_nMinItemsOffset);
    ReadDimension(definition, "maxItemsOffset", m_eMaxItemsOffsetMode, m_fMaxItemsOffsetRatio, m_nMaxItemsOffset);
    // Must follow the four reads: it turns the shares into pixels and raises negative gaps to 0.
    UpdateStageDimensions();
    // An object is replaced only if its key is present. A key whose part cannot be built clears
    // the object held before.
    if (definition.GetFromMap("overScrollHeaderNavObj"))
        m_spOverScrollHeaderNavObj = BuildNavObject(definition, "overScrollHeaderNavObj", CGravity::LEFT);
    if (definition.GetFromMap("overScrollFooterNavObj"))
        m_spOverScrollFooterNavObj = BuildNavObject(definition, "overScrollFooterNavObj", CGravity::RIGHT);
    SetBlocking(false);
}

// Recomputes just the dimensions given as viewport shares and leaves pixel values alone, so it can
// be repeated freely. Measuring and GetLayoutParams both call it, which is how a changed design
// size reaches the offsets.
void CPagerStrip::UpdateStageDimensions()
{
    const TSize<int> stage = GetDesignSize();
    // The shares are floats: 2vw is 0.0199999996, and 1,000 wide must still give 20, so the product is truncated
    // after a nudge far below a pixel.
    auto share = [](int size, float ratio) {
        // The cast in ClampDimension drops the fraction towards zero, so the nudge points away
        // from zero: -19.9999996 becomes -20.0009996 and gives -20.
        const double value = static_cast<double>(size) * ratio;
        return ClampDimension(value + (value < 0.0 ? -1e-3 : 1e-3));
    };
    auto update = [&stage, &share](int mode, float ratio, int& pixels) {
        if (mode == CLayoutParams::MARGIN_VIEWPORT_WIDTH)
            pixels = share(stage.width, ratio);
        else if (mode == CLayoutParams::MARGIN_VIEWPORT_HEIGHT)
            pixels = share(stage.height, ratio);
    };
    update(m_eWorkAreaOffsetLeftMode, m_fWorkAreaOffsetLeftRatio, m_nWorkAreaOffsetLeft);
    update(m_eWorkAreaOffsetRightMode, m_fWorkAreaOffsetRightRatio, m_nWorkAreaOffsetRight);
    update(m_eMinItemsOffsetMode, m_fMinItemsOffsetRatio, m_nMinItemsOffset);
    update(m_eMaxItemsOffsetMode, m_fMaxItemsOffsetRatio, m_nMaxItemsOffset);
    // A negative gap would lay items over each other and let the fills walk backwards.
    m_nMinItemsOffset = std::max(0, m_nMinItemsOffset);
    m_nMaxItemsOffset = std::max(0, m_nMaxItemsOffset);
}

// Reading the parameters has a side effect: the offsets and gaps are brought up to the current
// design size first.
CLayoutParams* CPagerStrip::GetLayoutParams()
{
    UpdateStageDimensions();
    return CListView::GetLayoutParams();
}

// A work-area offset that is not positive falls back to half the minimum gap, rounded down: a gap
// of 15 gives 7.
int CPagerStrip::LeftLimit() const
{
    return m_nWorkAreaOffsetLeft > 0 ? m_nWorkAreaOffsetLeft : m_nMinItemsOffset >> 1;
}

// Measured from the strip's left edge: width 500 without an offset and with a minimum gap of 20
// gives 490.
int CPagerStrip::RightLimit() const
{
    return GetWidth() - (m_nWorkAreaOffsetRight > 0 ? m_nWorkAreaOffsetRight : m_nMinItemsOffset >> 1);
}

// Used by ArrangeFittingRow as the margin on a side that has no positive work-area offset.
int CPagerStrip::EdgeGap() const
{
    return IsDesktop() ? 0 : m_nMinItemsOffset >> 1;
}

// The sum is one past the last child's position. It says only that the last item has a child, not
// that the child is fully in view, so RenderAdditionViews also checks its right edge.
bool CPagerStrip::LastItemShown() const
{
    return static_cast<long long>(GetTopVisibleItemPosition()) + GetChildrenCount() >= GetItemsCount();
}

// Stage, measure, layout and drawing.

void CPagerStrip::SetStage(IStage* stage)
{
    CListView::SetStage(stage);
    if (!stage)
        return;
    // The navigation objects are held in members of their own, apart from the items, so they are
    // adopted here again once there is a stage.
    Adopt(m_spOverScrollHeaderNavObj);
    Adopt(m_spOverScrollFooterNavObj);
}

void CPagerStrip::OnMeasure(int widthConstraint, int heightConstraint)
{
    // Comes before the list's measure so that it works with offsets and gaps for the current
    // design size.
    UpdateStageDimensions();
    CListView::OnMeasure(widthConstraint, heightConstraint);
    using MC = CMeasureConstraint;
    // These are measured last because their limits are the strip's own measured width and height.
    // The mask leaves only the size part of those values, as Make receives the mode separately.
    for (const std::shared_ptr<IDisplayObject>* nav : {&m_spOverScrollHeaderNavObj, &m_spOverScrollFooterNavObj}) {
        if (*nav)
            MeasureChildWithMargins(nav->get(), MC::Make(GetMeasuredWidth() & MC::MEASURED_SIZE_MASK, MC::AT_MOST), 0,
                                    MC::Make(GetMeasuredHeight() & MC::MEASURED_SIZE_MASK, MC::AT_MOST), 0);
    }
}

void CPagerStrip::OnLayout(bool changed, int left, int top, int right, int bottom)
{
    CListView::OnLayout(changed, left, top, right, bottom);
    SetInLayout(true);
    for (const std::shared_ptr<IDisplayObject>* nav : {&m_spOverScrollHeaderNavObj, &m_spOverScrollFooterNavObj}) {
        // The area is given relative to the strip, from 0, 0 to its width and height; the gravity
        // set in BuildNavObject decides the side.
        if (*nav)
            LayoutChildWithGravity(nav->get(), 0, 0, right - left, bottom - top, false);
    }
    SetInLayout(false);
}

// The list places the items first, then a row that fits is spread or aligned, and only then is the
// visibility of the navigation objects decided, since it depends on the final item positions.
void CPagerStrip::LayoutChildrenHorizontal()
{
    if (IsBlocking())
        return;
    if (!GetDataProvider()) {
        ResetList();
        UpdateOverScrollNavObjectsVisibility();
        Invalidate(true);
        return;
    }
    CListView::LayoutChildrenHorizontal();
    // Moving items and switching visibility happen under blocking; the single Invalidate at the
    // end then covers all of it.
    SetBlocking(true);
    if (GetItemsCount() > 0)
        ArrangeFittingRow();
    // With no items this hides both objects, so none is left showing or clickable from an earlier pass.
    UpdateOverScrollNavObjectsVisibility();
    SetBlocking(false);
    Invalidate(true);
}

// Applies only to a row that starts with position 0 and ends before the right work-area edge;
// other rows keep the list's placement. If the computed gap is used, the items spread over the
// whole work area; if the maximum gap caps it, the narrower row is aligned as a block.
void CPagerStrip::ArrangeFittingRow()
{
    const int n = GetChildrenCount();
    if (n == 0 || GetTopVisibleItemPosition() != 0)
        return;
    const long long width = GetWidth();
    IDisplayObject* last = ChildAt(n - 1);
    if (!last || last->GetPosRight() >= width - m_nWorkAreaOffsetRight)
        return;
    long long sum = 0;
    for (int i = 0; i < n; ++i) {
        if (IDisplayObject* child = ChildAt(i))
            sum += child->GetWidth();
    }
    long long gap = 0;
    bool align = true;
    // A single item has no neighbour, and n - 1 would make the division below one by zero. It is
    // always aligned.
    if (n == 1) {
        gap = m_nMaxItemsOffset >= m_nMinItemsOffset ? m_nMaxItemsOffset : 0;
    } else {
        // Three items of 100 in a width of 500 without offsets get a gap of 200 / 2 = 100. A
        // maximum gap of 40 lowers it to 40, and the row becomes 380 wide.
        gap = (width - sum - m_nWorkAreaOffsetRight - m_nWorkAreaOffsetLeft) / (n - 1);
        if (m_nMaxItemsOffset > 0 && m_nMaxItemsOffset >= m_nMinItemsOffset && m_nMaxItemsOffset < gap)
            gap = m_nMaxItemsOffset;
        else
            align = false;
    }
    const long long leftMargin = m_nWorkAreaOffsetLeft > 0 ? m_nWorkAreaOffsetLeft : EdgeGap();
    long long x = leftMargin;
    if (align) {
        const long long rightMargin = m_nWorkAreaOffsetRight > 0 ? m_nWorkAreaOffsetRight : EdgeGap();
        const long long row = sum + (n - 1) * gap;
        // On desktop without offsets, that row of 380 in 500 starts at 120 when aligned right and
        // at 250 - 190 = 60 when centred.
        if (m_eWorkAreaAlignment == WORK_AREA_RIGHT)
            x = width - row - rightMargin;
        else if (m_eWorkAreaAlignment == WORK_AREA_CENTER)
            x = leftMargin + ((width - leftMargin - rightMargin) >> 1) - (row >> 1);
    }
    for (int i = 0; i < n; ++i) {
        IDisplayObject* child = ChildAt(i);
        if (!child)
            continue;
        child->SetPosX(ClampDimension(static_cast<double>(x)));
        x += child->GetWidth() + gap;
    }
}

// An object shows when there are items further on its side or the outermost child is cut off
// there. The flag also governs input, because HitsNavObject refuses a hidden object.
void CPagerStrip::UpdateOverScrollNavObjectsVisibility()
{
    const int count = GetItemsCount();
    const int n = GetChildrenCount();
    const int first = GetTopVisibleItemPosition();
    IDisplayObject* head = ChildAt(0);
    IDisplayObject* tail = ChildAt(n - 1);
    const bool header = count > 0 && (first > 0 || (head && head->GetPosX() < GetPaddingLeft()));
    const bool footer =
        count > 0 && (static_cast<long long>(first) + n < count || (tail && tail->GetPosRight() > GetWidth()));
    if (m_spOverScrollHeaderNavObj)
        m_spOverScrollHeaderNavObj->SetVisible(header);
    if (m_spOverScrollFooterNavObj)
        m_spOverScrollFooterNavObj->SetVisible(footer);
}

// The recycle bin is tidied on each draw, before the list renders.
void CPagerStrip::Render(CRenderSupport* support, float parentAlpha)
{
    GetRecycleBin().PruneScrapItems();
    GetRecycleBin().RemoveSkippedScrap();
    CListView::Render(support, parentAlpha);
}

// The overscroll header and footer are judged here from the current positions, whereas the
// navigation objects follow the visible flag left by the last layout pass.
void CPagerStrip::RenderAdditionViews(CRenderSupport* support, float alpha)
{
    const int children = GetChildrenCount();
    if (GetItemsCount() <= 0 || children == 0)
        return;
    IDisplayObject* first = ChildAt(0);
    IDisplayObject* last = ChildAt(children - 1);
    const std::shared_ptr<IDisplayObject>& header = GetOverscrollHeader();
    if (header && header->HasVisibleArea() &&
        (GetTopVisibleItemPosition() > 0 || (first && first->GetPosX() < GetPaddingLeft())))
        RenderDisplayObject(header.get(), support, alpha);
    if (m_spOverScrollHeaderNavObj && m_spOverScrollHeaderNavObj->GetVisible())
        RenderDisplayObject(m_spOverScrollHeaderNavObj.get(), support, alpha);
    const std::shared_ptr<IDisplayObject>& footer = GetOverscrollFooter();
    if (footer && footer->HasVisibleArea() &&
        (!LastItemShown() || (last && last->GetPosRight() > GetWidth())))
        RenderDisplayObject(footer.get(), support, alpha);
    if (m_spOverScrollFooterNavObj && m_spOverScrollFooterNavObj->GetVisible())
        RenderDisplayObject(m_spOverScrollFooterNavObj.get(), support, alpha);
}

// Input.

bool CPagerStrip::HitsNavObject(const std::shared_ptr<IDisplayObject>& nav, int x, int y) const
{
    if (!nav || !nav->GetVisible() || !nav->GetEnabled())
        return false;
    // The point must be relative to the strip. All four edges count as inside, and the sums are
    // made in 64 bits.
    const long long left = nav->GetPosX();
    const long long top = nav->GetPosY();
    return x >= left && x <= left + nav->GetWidth() && y >= top && y <= top + nav->GetHeight();
}

// Away from desktop, each item also claims half the minimum gap on either side. With a gap of 15
// between 100 and 115, one item reaches to 107 and the next begins at 108, so no pixel between
// them is lost.
bool CPagerStrip::HitsItem(int x, int y) const
{
    const long long widen = IsDesktop() ? 0 : m_nMinItemsOffset >> 1;
    for (int i = GetChildrenCount() - 1; i >= 0; --i) {
        IDisplayObject* child = ChildAt(i);
        if (!child || !child->GetVisible())
            continue;
        if (x >= child->GetPosX() - widen && x <= child->GetPosRight() + widen && y >= child->GetPosY() &&
            y <= child->GetPosBottom())
            return true;
    }
    return false;
}

// Same widening as in HitsItem, but in stage coordinates. With a gap of 20 both neighbours claim
// the middle pixel, and the search from the back gives it to the later item.
int CPagerStrip::ConvertPointToPosition(int xStage, int yStage)
{
    const long long widen = IsDesktop() ? 0 : m_nMinItemsOffset >> 1;
    for (int i = GetChildrenCount() - 1; i >= 0; --i) {
        IDisplayObject* child = ChildAt(i);
        if (!child || !child->GetVisible())
            continue;
        TRect<int> bounds;
        child->GetBounds(nullptr, bounds);
        if (xStage >= bounds.left - widen && xStage <= bounds.right + widen && yStage >= bounds.top &&
            yStage <= bounds.bottom)
            return GetTopVisibleItemPosition() + i;
    }
    return INVALID_POSITION;
}

// The first visible item becomes the last of the new page: its left edge is anchored so that it
// ends at the right work-area edge. With width 500, no offset and an item of 100, the anchor is
// 400.
bool CPagerStrip::PageBack()
{
    m_bHeaderNavPressed = true;
    IDisplayObject* first = ChildAt(0);
    SetLayoutModeInt(LAYOUT_SYNC);
    SetAnchorLeftInt(GetWidth() - m_nWorkAreaOffsetRight - (first ? first->GetWidth() : 0));
    SetSyncPositionInt(GetTopVisibleItemPosition());
    LayoutChildrenHorizontal();
    // The sync position serves this one pass only and is cleared after it. Mode, anchor and
    // position all have to be set before the layout call.
    SetSyncPositionInt(INVALID_POSITION);
    return true;
}

// The last child becomes the first of the new page, so an item cut off at the right is shown from
// its start. First position 3 with four children syncs to 6; the max covers a strip without
// children.
bool CPagerStrip::PageForward()
{
    m_bFooterNavPressed = true;
    SetLayoutModeInt(LAYOUT_SYNC);
    SetAnchorLeftInt(m_nWorkAreaOffsetLeft);
    SetSyncPositionInt(GetTopVisibleItemPosition() + std::max(0, GetChildrenCount() - 1));
    LayoutChildrenHorizontal();
    SetSyncPositionInt(INVALID_POSITION);
    return true;
}

bool CPagerStrip::OnLClick(const CKtvVariant& message)
{
    if (!GetEnabled() || !GetTouchable() || !GetVisible())
        return CListView::OnLClick(message);
    CStageLockScope lock(m_pStage);
    TRect<int> bounds;
    GetBounds(nullptr, bounds);
    // Stage coordinates become strip coordinates by subtracting the strip's own origin, in 64
    // bits: a click at 340 on a strip starting at 100 is at 240.
    const int x = static_cast<int>(static_cast<long long>(IntOf(message, "xstage")) - bounds.left);
    const int y = static_cast<int>(static_cast<long long>(IntOf(message, "ystage")) - bounds.top);
    // The navigation objects are tested before the list sees the click, so they win where they
    // overlie an item.
    if (HitsNavObject(m_spOverScrollHeaderNavObj, x, y))
        return PageBack();
    if (HitsNavObject(m_spOverScrollFooterNavObj, x, y))
        return PageForward();
    // The lock taken here is let go before the list's own handler runs.
    lock.Release();
    return CListView::OnLClick(message);
}

// Swallows the end of a click that began on a navigation object, so that the list does not receive
// an end without its beginning. The flags are cleared here, ready for the next click.
bool CPagerStrip::OnLClickEnd(const CKtvVariant& message)
{
    CStageLockScope lock(m_pStage);
    if (m_bHeaderNavPressed || m_bFooterNavPressed) {
        m_bHeaderNavPressed = m_bFooterNavPressed = false;
        return true;
    }
    lock.Release();
    return CListView::OnLClickEnd(message);
}

bool CPagerStrip::OnMouseMove(const CKtvVariant& message)
{
    CStageLockScope lock(m_pStage);
    // During a drag, a fling or a press on a navigation object the list handles the move itself,
    // and the cursor is left alone.
    if (!GetEnabled() || !GetTouchable() || !GetVisible() || m_bHeaderNavPressed || m_bFooterNavPressed ||
        GetTouchMode() != TOUCH_MODE_REST) {
        lock.Release();
        return CListView::OnMouseMove(message);
    }
    TRect<int> bounds;
    GetBounds(nullptr, bounds);
    const int x = static_cast<int>(static_cast<long long>(IntOf(message, "xstage")) - bounds.left);
    const int y = static_cast<int>(static_cast<long long>(IntOf(message, "ystage")) - bounds.top);
    const bool hand = HitsNavObject(m_spOverScrollHeaderNavObj, x, y) ||
                      HitsNavObject(m_spOverScrollFooterNavObj, x, y) || HitsItem(x, y);
    SetAppCursor(hand ? APP_CURSOR_HAND : APP_CURSOR_ARROW);
    return true;
}

void CPagerStrip::SetAppCursor(eAppCursor cursor)
{
    // Read at each use: the strip may outlive the application object.
    if (CApp* app = CApp::TryGetInstance())
        app->SetCursor(cursor);
}

// A positive direction asks for earlier items, a negative one for later items. Movements of up to
// 3 do not count as scrolling; 4 does. Widening to 64 bits lets the smallest int be negated
// without overflow.
bool CPagerStrip::CanScrollHorizontallyOnTouch(int direction) const
{
    const long long dx = direction;
    if ((dx < 0 ? -dx : dx) <= 3 || GetItemsCount() == 0)
        return false;
    const int n = GetChildrenCount();
    const int first = GetTopVisibleItemPosition();
    if (dx > 0) {
        if (first > 0)
            return true;
        IDisplayObject* head = ChildAt(0);
        // At position 0 there is still something to scroll if the first item is partly cut off at
        // the left.
        return head && head->GetPosX() < 0;
    }
    const long long end = static_cast<long long>(first) + n;
    // More children than the item count accounts for means the two are out of step, and no scroll
    // is offered.
    if (end > GetItemsCount())
        return false;
    if (end < GetItemsCount())
        return true;
    IDisplayObject* tail = ChildAt(n - 1);
    return tail && tail->GetPosRight() > GetWidth();
}

} // namespace libzarn
