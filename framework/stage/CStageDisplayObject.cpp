// The display-object operations as a stage answers them: a root that cannot be rotated, skewed, pivoted, padded
// or filtered; most operations store a value or answer a fixed one.
#include <algorithm>

#include "framework/stage/CStage.h"
#include "framework/app/CDevice.h"
#include "framework/window/IWindow.h"

namespace libzarn {

std::shared_ptr<IDisplayObject> CStage::GetSelfDisplayObjectPtr()
{
    return shared_from_this();
}

const char* CStage::GetID() const
{
    return m_strID.c_str();
}

void CStage::SetID(const std::string& id)
{
    m_strID = id;
}

// ---- position and order ---------------------------------------------------------------------------------------

const TPoint<int>& CStage::GetPos() const
{
    return m_ptPos;
}

int CStage::GetPosX() const
{
    return m_ptPos.x;
}

int CStage::GetPosY() const
{
    return m_ptPos.y;
}

int CStage::GetPosRight() const
{
    return m_ptPos.x + m_size.width;
}

int CStage::GetPosBottom() const
{
    return m_ptPos.y + m_size.height;
}

const TPoint3D<float>& CStage::GetPos3D() const
{
    return m_ptPos3D;
}

void CStage::SetPos(const TPoint<int>&)
{
}

void CStage::SetPos(const TPoint3D<int>&)
{
}

void CStage::SetPos3D(const TPoint3D<float>&)
{
}

void CStage::SetPos(int x, int y)
{
    if (x == m_ptPos.x && y == m_ptPos.y)
        return;
    m_ptPos = TPoint<int>(x, y);
    m_bTransformationDirty = true;
    Invalidate(true);
}

void CStage::SetPosX(int x)
{
    SetPos(x, m_ptPos.y);
}

void CStage::SetPosY(int y)
{
    SetPos(m_ptPos.x, y);
}

int CStage::GetPosZ() const
{
    return 0;
}

void CStage::SetPosZ(int)
{
}

int CStage::GetLocalZOrder() const
{
    return m_nLocalZOrder;
}

void CStage::SetLocalZOrder(int zOrder)
{
    if (zOrder == m_nLocalZOrder)
        return;
    m_nLocalZOrder = zOrder;
    if (m_pWindow)
        m_pWindow->SetStagesNeedSorting();
    Invalidate(true);
}

long long CStage::GetOrderOfArrival() const
{
    return m_llOrderOfArrival;
}

// ---- pivot, anchor, skew, rotation: fixed at zero -------------------------------------------------------------

const TPoint<int>& CStage::GetPivot() const
{
    return m_ptPivot;
}

int CStage::GetPivotX() const
{
    return 0;
}

int CStage::GetPivotY() const
{
    return 0;
}

void CStage::SetPivot(const TPoint<int>&)
{
}

void CStage::SetPivot(int, int)
{
}

void CStage::SetPivotX(int)
{
}

void CStage::SetPivotY(int)
{
}

TPoint<float> CStage::GetAnchorPoint() const
{
    return m_ptAnchor;
}

void CStage::SetAnchorPoint(const TPoint<float>&)
{
}

void CStage::SetAnchorPointX(float)
{
}

void CStage::SetAnchorPointY(float)
{
}

const TPoint<int>& CStage::GetSkew() const
{
    return m_ptSkew;
}

int CStage::GetSkewX() const
{
    return 0;
}

int CStage::GetSkewY() const
{
    return 0;
}

void CStage::SetSkew(const TPoint<int>&)
{
}

void CStage::SetSkewX(int)
{
}

void CStage::SetSkewY(int)
{
}

float CStage::GetRotation() const
{
    return m_fRotation;
}

void CStage::SetRotation(float)
{
}

float CStage::GetRotationX() const
{
    return 0.0f;
}

void CStage::SetRotationX(float)
{
}

float CStage::GetRotationY() const
{
    return 0.0f;
}

void CStage::SetRotationY(float)
{
}

// ---- size -----------------------------------------------------------------------------------------------------

const TSize<int>& CStage::GetSize() const
{
    return m_size;
}

int CStage::GetWidth() const
{
    return m_size.width;
}

int CStage::GetHeight() const
{
    return m_size.height;
}

void CStage::SetSize(const TSize<int>& size)
{
    if (size == m_size)
        return;
    m_size = size;
    RecalculateLayoutDesignedSize();
    m_bTransformationDirty = true;
    Invalidate(true);
}

void CStage::SetSize(int width, int height)
{
    SetSize(TSize<int>(width, height));
}

void CStage::SetWidth(int width)
{
    SetSize(TSize<int>(width, m_size.height));
}

void CStage::SetHeight(int height)
{
    SetSize(TSize<int>(m_size.width, height));
}

const TSize<int>& CStage::GetMinimumSize() const
{
    return m_sizeMinimum;
}

int CStage::GetMinimumWidth() const
{
    return m_sizeMinimum.width;
}

int CStage::GetMinimumHeight() const
{
    return m_sizeMinimum.height;
}

void CStage::SetMinimumSize(const TSize<int>&)
{
}

void CStage::SetMinimumSize(int, int)
{
}

void CStage::SetMinimumWidth(int)
{
}

void CStage::SetMinimumHeight(int)
{
}

const TSize<int>& CStage::GetMaximumSize() const
{
    return m_sizeMaximum;
}

int CStage::GetMaximumWidth() const
{
    return m_sizeMaximum.width;
}

int CStage::GetMaximumHeight() const
{
    return m_sizeMaximum.height;
}

void CStage::SetMaximumSize(const TSize<int>&)
{
}

void CStage::SetMaximumSize(int, int)
{
}

void CStage::SetMaximumWidth(int)
{
}

void CStage::SetMaximumHeight(int)
{
}

int CStage::GetMeasuredWidth() const
{
    return 0;
}

int CStage::GetMeasuredHeight() const
{
    return 0;
}

int CStage::GetMeasuredState() const
{
    return 0;
}

void CStage::SetMeasuredDimension(int, int)
{
}

int CStage::GetPaddingTop() const
{
    return 0;
}

int CStage::GetPaddingBottom() const
{
    return 0;
}

int CStage::GetPaddingLeft() const
{
    return 0;
}

int CStage::GetPaddingRight() const
{
    return 0;
}

void CStage::SetPadding(int, int, int, int)
{
}

CLayoutParams* CStage::GetLayoutParams()
{
    return nullptr;
}

void CStage::SetLayoutParams(const CLayoutParams&)
{
}

void CStage::ReplaceLayoutParams(std::unique_ptr<CLayoutParams>&)
{
}

// ---- state flags ----------------------------------------------------------------------------------------------

bool CStage::GetVisible() const
{
    return m_bVisible;
}

void CStage::SetVisible(bool visible)
{
    if (visible == m_bVisible)
        return;
    m_bVisible = visible;
    // On touch devices a hidden stage gives up the keyboard focus; on a desktop it stays where it was.
    if (!visible && m_pWindow && CDevice::GetInstance() && CDevice::GetInstance()->GetDeviceType() != 1) {
        const std::shared_ptr<IDisplayObject> focused = m_pWindow->GetFocusedStateObject();
        if (focused && focused->GetStage() == this)
            m_pWindow->SetFocusedStateObject({});
    }
    // Shown or hidden, its window draws again: a hidden stage's Invalidate asks for nothing.
    if (m_pWindow)
        m_pWindow->Invalidate();
}

bool CStage::GetTouchable() const
{
    return m_bTouchable;
}

void CStage::SetTouchable(bool touchable)
{
    m_bTouchable = touchable;
}

bool CStage::DoesInterceptChildrenTouches() const
{
    return false;
}

bool CStage::GetEnabledSpotTouchMode() const
{
    return false;
}

void CStage::SetEnabledSpotTouchMode(bool)
{
}

bool CStage::GetFocusable() const
{
    return false;
}

void CStage::SetFocusable(bool)
{
}

bool CStage::GetEnabled() const
{
    return m_bEnabled;
}

void CStage::SetEnabled(bool)
{
}

bool CStage::GetSelectedState() const
{
    return false;
}

void CStage::SetSelectedState(bool)
{
}

bool CStage::GetFocusedState() const
{
    return false;
}

void CStage::SetFocusedState(bool)
{
}

bool CStage::GetPressedState() const
{
    return false;
}

void CStage::SetPressedState(bool)
{
}

bool CStage::GetAcceptKeyboard() const
{
    return false;
}

void CStage::SetAcceptKeyboard(bool)
{
}

// ---- alpha, scale, colour, tag --------------------------------------------------------------------------------

float CStage::GetAlpha() const
{
    return m_fAlpha;
}

void CStage::SetAlpha(float alpha)
{
    m_fAlpha = std::clamp(alpha, 0.0f, 1.0f);
    Invalidate(true);
}

const TPoint3D<float>& CStage::GetScale() const
{
    return m_ptScale;
}

float CStage::GetScaleX() const
{
    return m_ptScale.x;
}

float CStage::GetScaleY() const
{
    return m_ptScale.y;
}

float CStage::GetScaleZ() const
{
    return m_ptScale.z;
}

void CStage::SetScale(const TPoint3D<float>& scale)
{
    m_ptScale = scale;
    m_bTransformationDirty = true;
    Invalidate(true);
}

void CStage::SetScale(float scale)
{
    if (m_ptScale == TPoint3D<float>(scale, scale, scale))
        return;
    SetScale(TPoint3D<float>(scale, scale, scale));
}

void CStage::SetScaleX(float scale)
{
    SetScale(TPoint3D<float>(scale, m_ptScale.y, m_ptScale.z));
}

void CStage::SetScaleY(float scale)
{
    SetScale(TPoint3D<float>(m_ptScale.x, scale, m_ptScale.z));
}

void CStage::SetScaleZ(float scale)
{
    SetScale(TPoint3D<float>(m_ptScale.x, m_ptScale.y, scale));
}

const SColor& CStage::GetColor() const
{
    return m_color;
}

void CStage::SetColor(const SColor& color)
{
    m_color = color;
    Invalidate(true);
}

const CKtvVariant& CStage::GetTag() const
{
    return m_varTag;
}

void CStage::SetTag(const CKtvVariant& tag)
{
    m_varTag = tag;
}

int CStage::GetVertexColor(int) const
{
    return 0;
}

float CStage::GetVertexAlpha(int) const
{
    return 0.0f;
}

void CStage::SetVertexColor(int, int)
{
}

void CStage::SetVertexColor(int, const SColor&)
{
}

void CStage::SetVertexAlpha(int, float)
{
}

// ---- drawing state --------------------------------------------------------------------------------------------

std::shared_ptr<IFragmentFilter> CStage::GetFilter() const
{
    return {};
}

void CStage::SetFilter(const std::shared_ptr<IFragmentFilter>&)
{
}

const SBlendFunc& CStage::GetBlendingFunction() const
{
    return SBlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void CStage::SetBlendingFunction(const SBlendFunc&)
{
}

bool CStage::GetDepthTestEnabled() const
{
    return m_bDepthTestEnabled;
}

void CStage::SetDepthTestEnabled(bool enabled)
{
    m_bDepthTestEnabled = enabled;
}

const std::string& CStage::GetGPUPorgram() const
{
    return m_strGPUProgram;
}

void CStage::SetGPUProgram(const std::string& name)
{
    m_strGPUProgram = name;
}

bool CStage::IsHotZoneEnabled() const
{
    return m_vecHotZone.size() > 2;
}

bool CStage::IsPointInHotZone(const TPoint<int>&)
{
    return true;
}

const std::vector<TPoint<int>>& CStage::GetHotZonePoints() const
{
    return m_vecHotZone;
}

void CStage::SetHotZonePoints(const std::vector<TPoint<int>>& points)
{
    m_vecHotZone = points;
}

void CStage::SetHotZoneByBitmap(const std::shared_ptr<IBitmap>&)
{
}

const std::string& CStage::GetTooltip() const
{
    return m_strTooltip;
}

void CStage::SetTooltip(const std::string& text)
{
    if (text != m_strTooltip)
        m_strTooltip = text;
}

const TKtvString<char>& CStage::GetTooltipLangId() const
{
    return m_strTooltipLangId;
}

void CStage::SetTooltipLangId(const TKtvString<char>&)
{
}

std::shared_ptr<ITexture> CStage::GetMaskTexture()
{
    return {};
}

const std::string& CStage::GetMaskTexture() const
{
    return m_strMaskTextureName;
}

void CStage::SetMaskTexture(const std::shared_ptr<ITexture>&)
{
}

void CStage::SetMaskTexture(const std::string&)
{
}

bool CStage::IsClearStencilBufferBeforeRender() const
{
    return false;
}

int CStage::GetStencilReferenceValue() const
{
    return 1;
}

void CStage::SetStencilReferenceValue(int)
{
}

eAppCursor CStage::GetCursorType() const
{
    return m_eCursor;
}

void CStage::SetCursorType(eAppCursor cursor)
{
    m_eCursor = cursor;
}

// ---- properties, queries, hooks -------------------------------------------------------------------------------

bool CStage::GetPropertiesAsVariant(CKtvVariant&)
{
    return true;
}

void CStage::SetPropertiesAsVariant(const CKtvVariant&)
{
}

bool CStage::GetPropertyValue(const TKtvString<char>&, CKtvVariant&)
{
    return true;
}

void CStage::SetPropertyValue(const TKtvString<char>&, const CKtvVariant&)
{
}

int CStage::GetBaseLine() const
{
    return -1;
}

void* CStage::QueryInterface(eDisplayObjectInterfaces)
{
    return nullptr;
}

bool CStage::HasVisibleArea() const
{
    return m_bVisible && m_fAlpha != 0.0f && m_ptScale.x != 0.0f && m_ptScale.y != 0.0f;
}

IDisplayObject* CStage::GetParent() const
{
    return nullptr;
}

IStage* CStage::GetStage() const
{
    return const_cast<CStage*>(this);
}

void CStage::RemoveFromParent(bool)
{
}

void CStage::ForceLayout()
{
}

void CStage::DisableLayoutRequests(bool)
{
}

void CStage::OnPosChanged(int, int, int, int)
{
}

void CStage::OnSizeChanged(int, int, int, int)
{
}

void CStage::OnAddedToParent()
{
}

void CStage::OnRemovedFromParent()
{
}

void CStage::CopyVertexDataTransformedTo(CVertexData2D&, int, const glm::mat4*, bool)
{
}

void CStage::CopyVertexDataTransformedToWithProjectionMatrix(CVertexData2D&, int, const glm::mat4*, bool,
                                                             const glm::mat4*)
{
}

IWindow* CStage::GetWindowDevice() const
{
    return m_pWindow;
}

} // namespace libzarn
