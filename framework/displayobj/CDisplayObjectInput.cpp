// Input side of the display object: the pointer and key handlers the window calls with its system-message maps,
// the framework messages and events they produce, the spot-touch press cancel, and the hit test with hot zones.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "framework/base/FloatToInt.h"
#include "framework/assets/IBitmap.h"
#include "framework/stage/IStage.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectHitTest.h"
#include "framework/displayobj/DisplayObjectPointerKeys.h"
#include "framework/displayobj/DisplayObjectMatrix.h"

namespace libzarn {

namespace {

// Framework message ids of the input the object reports.
constexpr int kMsgKeyDown = 256;
constexpr int kMsgKeyUp = 257;
constexpr int kMsgMouseMove = 512;
constexpr int kMsgLClick = 513;
constexpr int kMsgLClickEnd = 514;
constexpr int kMsgLDblClick = 515;
constexpr int kMsgRClick = 516;
constexpr int kMsgRClickEnd = 517;
constexpr int kMsgRDblClick = 518;
constexpr int kMsgMClick = 519;
constexpr int kMsgMClickEnd = 520;
constexpr int kMsgMDblClick = 521;
constexpr int kMsgMouseWheel = 522;
constexpr int kMsgMouseLeave = 675;
constexpr int kMsgMouseOver = 2304;

// The event types the handlers use on every message, built once rather than from text at each call.
const TKtvString<char>& TouchMoveType()
{
    static const TKtvString<char> type(IDisplayObject::EVENT_TOUCH_MOVE);
    return type;
}

// An integer entry of a message map; 0 when the key is absent or holds a container.
int MessageInt(const CKtvVariant& message, const TKtvString<char>& key)
{
    CKtvVariant* value = nullptr;
    if (!message.GetExistingValueRaw(key, value) || !value)
        return 0;
    if (value->GetType() == CKtvVariant::Type::MAP || value->GetType() == CKtvVariant::Type::VECTOR)
        return 0;
    return value->AsInt();
}

int MessageInt(const CKtvVariant& message, const char* key)
{
    return MessageInt(message, TKtvString<char>(key));
}

// Events carry the message map itself as their user data.
void* AsUserData(const CKtvVariant& message)
{
    return const_cast<CKtvVariant*>(&message);
}

// Pointer input reaches only objects that are visible, touchable and enabled.
bool IsActiveForInput(const CDisplayObject& object)
{
    return object.GetVisible() && object.GetTouchable() && object.GetEnabled();
}

// Visibility is not asked here: a hidden object that holds the focus still hears its keys.
bool TakesKeyboardInput(const CDisplayObject& object)
{
    return object.GetTouchable() && object.GetEnabled() &&
           (object.GetAcceptKeyboard() || (object.GetFocusable() && object.GetFocusedState()));
}

// The plain button handlers: the tooltip goes away in any case, an active object reports the message.
bool PostClickMessage(CDisplayObject& object, int id, const CKtvVariant& message)
{
    object.HideTooltip();
    if (!IsActiveForInput(object))
        return false;
    object.PostFrameworkMessage(id, message);
    return true;
}

// The pixel at (bx, by) of a locked hot-zone bitmap counts as inside.
bool IsBitmapPixelInside(const uint8_t* pixels, const IBitmap& bitmap, int bx, int by)
{
    const ECOLOR_FORMAT format = bitmap.GetColorFormat();
    const int bpp = GetColorFormatBytesPerPixel(format);
    const long long offset =
        (static_cast<long long>(bitmap.GetDimension().width) * by + bx) * static_cast<long long>(bpp);
    if (bpp <= 0 || offset + bpp > static_cast<long long>(bitmap.GetImageDataSizeInBytes()))
        return false;
    const uint8_t* pixel = pixels + offset;
    if (format == ECF_L8)
        return pixel[0] == 255;
    const bool opaqueEnough = format == ECF_R8G8B8 || pixel[3] != 0;
    // A near-black pixel marks the outside even where it is opaque.
    const bool nearBlack = pixel[0] <= 16 && pixel[1] <= 16 && pixel[2] <= 16;
    return opaqueEnough && !nearBlack;
}

// The bitmap is scaled to the object's width; points off the bitmap are outside.
bool IsPointInBitmap(IBitmap& bitmap, int objectWidth, const TPoint<int>& local)
{
    const TSize<int> size = bitmap.GetDimension();
    if (size.width <= 0 || size.height <= 0)
        return false;
    // One factor for both axes: the bitmap keeps the object's aspect.
    const float scale = static_cast<float>(objectWidth) / static_cast<float>(size.width);
    if (!(scale > 0.0f) || !std::isfinite(scale))
        return false;
    const float fx = static_cast<float>(local.x) / scale + 0.5f;
    const float fy = static_cast<float>(local.y) / scale + 0.5f;
    // Truncation toward zero: anything above -1 lands on column or row 0.
    if (!(fx > -1.0f && fx < static_cast<float>(size.width) && fy > -1.0f && fy < static_cast<float>(size.height)))
        return false;
    const int bx = static_cast<int>(fx);
    const int by = static_cast<int>(fy);
    const auto* pixels = static_cast<const uint8_t*>(bitmap.Lock());
    if (!pixels)
        return false;
    const bool inside = IsBitmapPixelInside(pixels, bitmap, bx, by);
    bitmap.Unlock();
    return inside;
}

// Even-odd rule over the edges of a closed polygon.
bool IsInsidePolygon(const std::vector<TPoint<int>>& polygon, const TPoint<int>& point)
{
    bool inside = false;
    for (size_t j = 0; j + 1 < polygon.size(); ++j) {
        const TPoint<int>& a = polygon[j];
        const TPoint<int>& b = polygon[j + 1];
        const bool spans = (point.y >= a.y && point.y < b.y) || (point.y < a.y && point.y >= b.y);
        if (!spans)
            continue;
        const float crossX = static_cast<float>(a.x) + static_cast<float>(b.x - a.x) *
                                                           static_cast<float>(point.y - a.y) /
                                                           static_cast<float>(b.y - a.y);
        if (static_cast<float>(point.x) < crossX)
            inside = !inside;
    }
    return inside;
}

} // namespace

// ---- pointer and keys -----------------------------------------------------------------------------------------

bool CDisplayObject::OnLClick(const CKtvVariant& message)
{
    HideTooltip();
    if (!IsActiveForInput(*this))
        return false;
    if (m_bSpotTouchMode) {
        m_ptSpotTouchStart = TPoint<int>(MessageInt(message, XStageKey()), MessageInt(message, YStageKey()));
        m_bSpotTouchPressed = true;
    }
    PostFrameworkMessage(kMsgLClick, message);
    if (MayHaveListeners())
        DispatchEventWith(EVENT_TOUCH_BEGAN, false, AsUserData(message));
    return true;
}

bool CDisplayObject::OnLDblClick(const CKtvVariant& message)
{
    return PostClickMessage(*this, kMsgLDblClick, message);
}

bool CDisplayObject::OnLClickEnd(const CKtvVariant& message)
{
    HideTooltip();
    if (!IsActiveForInput(*this))
        return false;
    if (m_bSpotTouchMode) {
        // The press was cancelled by a move beyond the slop: the release is taken but reports nothing.
        if (!m_bSpotTouchPressed)
            return true;
        m_bSpotTouchPressed = false;
    }
    PostFrameworkMessage(kMsgLClickEnd, message);
    if (MayHaveListeners())
        DispatchEventWith(EVENT_TOUCH_END, false, AsUserData(message));
    return true;
}

bool CDisplayObject::OnMClick(const CKtvVariant& message)
{
    return PostClickMessage(*this, kMsgMClick, message);
}

bool CDisplayObject::OnMDblClick(const CKtvVariant& message)
{
    return PostClickMessage(*this, kMsgMDblClick, message);
}

bool CDisplayObject::OnMClickEnd(const CKtvVariant& message)
{
    return PostClickMessage(*this, kMsgMClickEnd, message);
}

bool CDisplayObject::OnRClick(const CKtvVariant& message)
{
    return PostClickMessage(*this, kMsgRClick, message);
}

bool CDisplayObject::OnRDblClick(const CKtvVariant& message)
{
    return PostClickMessage(*this, kMsgRDblClick, message);
}

bool CDisplayObject::OnRClickEnd(const CKtvVariant& message)
{
    return PostClickMessage(*this, kMsgRClickEnd, message);
}

bool CDisplayObject::OnMouseOver(const CKtvVariant& message)
{
    PostFrameworkMessage(kMsgMouseOver, message);
    if (!m_strTooltip.empty() && !m_bTooltipPending) {
        m_llHoverMs = GetClockMilliseconds();
        m_bTooltipPending = true;
        m_ptHover = TPoint<int>(MessageInt(message, "x"), MessageInt(message, "y"));
    }
    return true;
}

bool CDisplayObject::OnMouseMove(const CKtvVariant& message)
{
    if (!IsActiveForInput(*this))
        return false;
    if (m_bSpotTouchMode && m_bSpotTouchPressed) {
        const long long dx = std::llabs(static_cast<long long>(MessageInt(message, XStageKey())) - m_ptSpotTouchStart.x);
        const long long dy = std::llabs(static_cast<long long>(MessageInt(message, YStageKey())) - m_ptSpotTouchStart.y);
        if (dx > m_nTouchSlop || dy > m_nTouchSlop)
            OnLClickCancel(message);
    }
    PostFrameworkMessage(kMsgMouseMove, message);
    // Moves come many a second: the event is built only when somebody may listen.
    if (MayHaveListeners())
        DispatchEventWith(TouchMoveType(), false, AsUserData(message));
    if (m_bTooltipPending) {
        m_llHoverMs = GetClockMilliseconds();
        m_ptHover = TPoint<int>(MessageInt(message, "x"), MessageInt(message, "y"));
    }
    return true;
}

bool CDisplayObject::OnMouseLeave(const CKtvVariant& message)
{
    PostFrameworkMessage(kMsgMouseLeave, message);
    HideTooltip();
    return true;
}

bool CDisplayObject::OnMouseWheel(const CKtvVariant& message)
{
    PostFrameworkMessage(kMsgMouseWheel, message);
    HideTooltip();
    return true;
}

bool CDisplayObject::OnLClickCancel(const CKtvVariant& message)
{
    if (!IsActiveForInput(*this))
        return false;
    if (m_bSpotTouchMode)
        m_bSpotTouchPressed = false;
    if (MayHaveListeners())
        DispatchEventWith(EVENT_TOUCH_CANCEL, false, AsUserData(message));
    return true;
}

bool CDisplayObject::OnKeyDown(const CKtvVariant& message)
{
    if (!TakesKeyboardInput(*this))
        return false;
    PostFrameworkMessage(kMsgKeyDown, message);
    return true;
}

bool CDisplayObject::OnKeyUp(const CKtvVariant& message)
{
    if (!TakesKeyboardInput(*this))
        return false;
    PostFrameworkMessage(kMsgKeyUp, message);
    return true;
}

bool CDisplayObject::OnCharKey(const CKtvVariant&)
{
    return false;
}

bool CDisplayObject::DoesInterceptChildrenTouches() const
{
    return false;
}

bool CDisplayObject::IsSupportNestedScroll() const
{
    return false;
}

bool CDisplayObject::CanScrollHorizontallyOnTouch(int) const
{
    return false;
}

bool CDisplayObject::CanScrollVerticallyOnTouch(int) const
{
    return false;
}

// ---- hit test -------------------------------------------------------------------------------------------------

IDisplayObject* CDisplayObject::FindTopTouchableDisplayObject(IDisplayObject* space, const TPoint<int>& point,
                                                              IDisplayObject* candidate)
{
    if (!candidate || !candidate->GetVisible())
        return nullptr;
    // Later children are drawn on top, so they are asked first. The walk only reads the tree (under the stage
    // lock), so a display object's own child list is read directly; GetChildAt, which the direct walk is checked
    // against, hands out a held copy of each child.
    CDisplayObject* node = hittest::g_bPlainChildWalk.load(std::memory_order_relaxed) ? nullptr
                                                                                     : AsDisplayObject(candidate);
    if (node) {
        for (size_t i = node->m_uChildrenCount; i-- > 0;) {
            IDisplayObject* child = i < node->m_uChildrenCount ? node->m_vecChildren[i].get() : nullptr;
            if (!child)
                continue;
            if (IDisplayObject* hit = FindTopTouchableDisplayObject(space, point, child))
                return hit;
        }
    } else {
        for (int i = candidate->GetChildrenCount() - 1; i >= 0; --i) {
            const std::shared_ptr<IDisplayObject> child = candidate->GetChildAt(i);
            if (!child)
                continue;
            if (IDisplayObject* hit = FindTopTouchableDisplayObject(space, point, child.get()))
                return hit;
        }
    }
    if (!candidate->GetTouchable() || !candidate->GetEnabled())
        return nullptr;
    return hittest::IsPointOnNode(candidate, space, point) ? hittest::TakerOfPressOn(candidate, space, point) : nullptr;
}

// ---- hot zone -------------------------------------------------------------------------------------------------

bool CDisplayObject::IsHotZoneEnabled() const
{
    return m_vecHotZonePoints.size() >= 4 || m_spHotZoneBitmap != nullptr;
}

bool CDisplayObject::IsPointInHotZone(const TPoint<int>& local)
{
    if (m_spHotZoneBitmap)
        return IsPointInBitmap(*m_spHotZoneBitmap, m_size.width, local);
    if (m_vecHotZonePoints.size() < 4)
        return false;

    // The polygon is drawn for the design width and follows the object's width and its rotation, scale and skew.
    const float scale = m_sizeHotZoneDesign.width > 0
                            ? static_cast<float>(m_size.width) / static_cast<float>(m_sizeHotZoneDesign.width)
                            : 1.0f;
    const glm::mat4& m = GetTransformationMatrix();
    std::vector<TPoint<int>> polygon;
    polygon.reserve(m_vecHotZonePoints.size());
    for (const TPoint<int>& p : m_vecHotZonePoints) {
        const float x = static_cast<float>(RoundFloatToNearestInt(static_cast<float>(p.x) * scale));
        const float y = static_cast<float>(RoundFloatToNearestInt(static_cast<float>(p.y) * scale));
        polygon.emplace_back(TruncateFloatToInt(displaymatrix::At(m, 0) * x + displaymatrix::At(m, 1) * y),
                             TruncateFloatToInt(displaymatrix::At(m, 4) * x + displaymatrix::At(m, 5) * y));
    }
    return IsInsidePolygon(polygon, local);
}

const std::vector<TPoint<int>>& CDisplayObject::GetHotZonePoints() const
{
    return m_vecHotZonePoints;
}

void CDisplayObject::SetHotZonePoints(const std::vector<TPoint<int>>& points)
{
    m_vecHotZonePoints = points;
}

void CDisplayObject::SetHotZoneByBitmap(const std::shared_ptr<IBitmap>& bitmap)
{
    if (!bitmap) {
        m_spHotZoneBitmap.reset();
        return;
    }
    const ECOLOR_FORMAT format = bitmap->GetColorFormat();
    if (format == ECF_L8 || format == ECF_R8G8B8 || format == ECF_A8R8G8B8 || format == ECF_B8G8R8A8)
        m_spHotZoneBitmap = bitmap;
}

} // namespace libzarn
