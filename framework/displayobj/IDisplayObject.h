#pragma once
// The interface of every node of a user interface tree; windows, stages, tweens and list data providers hold
// display objects through it. It is an event dispatcher; properties can be read and written by name.

#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "framework/base/AppCursor.h"
#include "framework/events/IEventDispatcher.h"
#include "framework/render/SBlendFunc.h"
#include "framework/base/SColor.h"
#include "framework/base/TPoint.h"
#include "framework/base/TPoint3D.h"
#include "framework/base/TRect.h"
#include "framework/base/TSize.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace libzarn {

class CLayoutParams;
class CRenderSupport;
class CVertexData2D;
class IBitmap;
class IFragmentFilter;
class IStage;
class ITexture;

class IDisplayObject : public IEventDispatcher {
public:
    // Events a display object dispatches on itself (never bubbling; user data: the input message map).
    static constexpr const char* EVENT_TOUCH_BEGAN = "eventTouchBegin";
    static constexpr const char* EVENT_TOUCH_END = "eventTouchEnd";
    static constexpr const char* EVENT_TOUCH_MOVE = "eventTouchMove";
    static constexpr const char* EVENT_TOUCH_CANCEL = "eventTouchCancel";

    ~IDisplayObject() override = default;

    // Identity. The object must already be owned by a shared pointer (std::bad_weak_ptr otherwise).
    virtual std::shared_ptr<IDisplayObject> GetSelfDisplayObjectPtr() = 0;
    virtual const char* GetID() const = 0;
    // A new identifier re-registers an attached object with its stage under that name.
    virtual void SetID(const std::string& id) = 0;

    // Position in the parent's pixels, with a depth value and a sub-pixel copy.
    virtual const TPoint<int>& GetPos() const = 0;
    virtual int GetPosX() const = 0;
    virtual int GetPosY() const = 0;
    virtual int GetPosRight() const = 0;
    virtual int GetPosBottom() const = 0;
    virtual const TPoint3D<float>& GetPos3D() const = 0;
    virtual void SetPos(const TPoint<int>& pos) = 0;
    virtual void SetPos(const TPoint3D<int>& pos) = 0;
    virtual void SetPos3D(const TPoint3D<float>& pos) = 0;
    virtual void SetPos(int x, int y) = 0;
    virtual void SetPosX(int x) = 0;
    virtual void SetPosY(int y) = 0;
    // Moves the object along one axis: SetPosX(GetPosX() + dx) in one call (a list moves every shown item at
    // each scroll step).
    virtual void OffsetPosX(int dx) { SetPosX(GetPosX() + dx); }
    virtual void OffsetPosY(int dy) { SetPosY(GetPosY() + dy); }
    virtual int GetPosZ() const = 0;
    virtual void SetPosZ(int z) = 0;

    // Drawing order among siblings: ascending z-order, ties broken by ascending order of arrival.
    virtual int GetLocalZOrder() const = 0;
    virtual void SetLocalZOrder(int zOrder) = 0;
    virtual long long GetOrderOfArrival() const = 0;

    // Pivot (unscaled local pixels), anchor point (fractions of the size the pivot follows) and skew (degrees).
    virtual const TPoint<int>& GetPivot() const = 0;
    virtual int GetPivotX() const = 0;
    virtual int GetPivotY() const = 0;
    virtual void SetPivot(const TPoint<int>& pivot) = 0;
    virtual void SetPivot(int x, int y) = 0;
    virtual void SetPivotX(int x) = 0;
    virtual void SetPivotY(int y) = 0;
    virtual TPoint<float> GetAnchorPoint() const = 0;
    virtual void SetAnchorPoint(const TPoint<float>& anchor) = 0;
    virtual void SetAnchorPointX(float x) = 0;
    virtual void SetAnchorPointY(float y) = 0;
    virtual const TPoint<int>& GetSkew() const = 0;
    virtual int GetSkewX() const = 0;
    virtual int GetSkewY() const = 0;
    virtual void SetSkew(const TPoint<int>& skew) = 0;
    virtual void SetSkewX(int degrees) = 0;
    virtual void SetSkewY(int degrees) = 0;

    // Size, its limits and the measured size of the layout pass.
    virtual const TSize<int>& GetSize() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void SetSize(const TSize<int>& size) = 0;
    virtual void SetSize(int width, int height) = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    virtual const TSize<int>& GetMinimumSize() const = 0;
    virtual int GetMinimumWidth() const = 0;
    virtual int GetMinimumHeight() const = 0;
    virtual void SetMinimumSize(const TSize<int>& size) = 0;
    virtual void SetMinimumSize(int width, int height) = 0;
    virtual void SetMinimumWidth(int width) = 0;
    virtual void SetMinimumHeight(int height) = 0;
    virtual const TSize<int>& GetMaximumSize() const = 0;
    virtual int GetMaximumWidth() const = 0;
    virtual int GetMaximumHeight() const = 0;
    virtual void SetMaximumSize(const TSize<int>& size) = 0;
    virtual void SetMaximumSize(int width, int height) = 0;
    virtual void SetMaximumWidth(int width) = 0;
    virtual void SetMaximumHeight(int height) = 0;
    virtual int GetMeasuredWidth() const = 0;
    virtual int GetMeasuredHeight() const = 0;
    virtual int GetMeasuredState() const = 0;
    virtual void SetMeasuredDimension(int width, int height) = 0;

    virtual int GetPaddingTop() const = 0;
    virtual int GetPaddingBottom() const = 0;
    virtual int GetPaddingLeft() const = 0;
    virtual int GetPaddingRight() const = 0;
    virtual void SetPadding(int left, int top, int right, int bottom) = 0;

    // Never null for a display object; a stage has none.
    virtual CLayoutParams* GetLayoutParams() = 0;
    virtual void SetLayoutParams(const CLayoutParams& params) = 0;
    // Takes the object over (params is emptied) when it holds one.
    virtual void ReplaceLayoutParams(std::unique_ptr<CLayoutParams>& params) = 0;

    // State flags.
    virtual bool GetVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool GetTouchable() const = 0;
    virtual void SetTouchable(bool touchable) = 0;
    virtual bool DoesInterceptChildrenTouches() const = 0;
    virtual bool GetEnabledSpotTouchMode() const = 0;
    virtual void SetEnabledSpotTouchMode(bool enabled) = 0;
    virtual bool GetFocusable() const = 0;
    virtual void SetFocusable(bool focusable) = 0;
    virtual bool GetEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool GetSelectedState() const = 0;
    virtual void SetSelectedState(bool selected) = 0;
    virtual bool GetFocusedState() const = 0;
    virtual void SetFocusedState(bool focused) = 0;
    virtual bool GetPressedState() const = 0;
    virtual void SetPressedState(bool pressed) = 0;
    virtual bool GetAcceptKeyboard() const = 0;
    virtual void SetAcceptKeyboard(bool accept) = 0;

    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;

    virtual const TPoint3D<float>& GetScale() const = 0;
    virtual float GetScaleX() const = 0;
    virtual float GetScaleY() const = 0;
    virtual float GetScaleZ() const = 0;
    virtual void SetScale(const TPoint3D<float>& scale) = 0;
    virtual void SetScale(float scale) = 0;
    virtual void SetScaleX(float scale) = 0;
    virtual void SetScaleY(float scale) = 0;
    virtual void SetScaleZ(float scale) = 0;

    // Rotations in degrees: in the plane, and about the x and y axes.
    virtual float GetRotation() const = 0;
    virtual void SetRotation(float degrees) = 0;
    virtual float GetRotationX() const = 0;
    virtual void SetRotationX(float degrees) = 0;
    virtual float GetRotationY() const = 0;
    virtual void SetRotationY(float degrees) = 0;

    virtual const SColor& GetColor() const = 0;
    virtual void SetColor(const SColor& color) = 0;
    // A free value carried for the application (copied).
    virtual const CKtvVariant& GetTag() const = 0;
    virtual void SetTag(const CKtvVariant& tag) = 0;
    virtual int GetVertexColor(int index) const = 0;
    virtual float GetVertexAlpha(int index) const = 0;
    virtual void SetVertexColor(int index, int argb) = 0;
    virtual void SetVertexColor(int index, const SColor& color) = 0;
    virtual void SetVertexAlpha(int index, float alpha) = 0;

    // Drawing state.
    virtual std::shared_ptr<IFragmentFilter> GetFilter() const = 0;
    virtual void SetFilter(const std::shared_ptr<IFragmentFilter>& filter) = 0;
    virtual const SBlendFunc& GetBlendingFunction() const = 0;
    virtual void SetBlendingFunction(const SBlendFunc& blend) = 0;
    virtual bool GetDepthTestEnabled() const = 0;
    virtual void SetDepthTestEnabled(bool enabled) = 0;
    virtual const TRect<int>& GetClipRect() const = 0;
    virtual void SetClipRect(const TRect<int>& rect) = 0;
    virtual const TRect<float>& GetClipRectArea() const = 0;
    virtual void SetClipRectArea(const TRect<float>& area) = 0;
    virtual const std::string& GetGPUPorgram() const = 0;
    virtual void SetGPUProgram(const std::string& name) = 0;

    // Hit area and tooltip.
    virtual bool IsHotZoneEnabled() const = 0;
    virtual bool IsPointInHotZone(const TPoint<int>& local) = 0;
    virtual const std::vector<TPoint<int>>& GetHotZonePoints() const = 0;
    virtual void SetHotZonePoints(const std::vector<TPoint<int>>& points) = 0;
    virtual void SetHotZoneByBitmap(const std::shared_ptr<IBitmap>& bitmap) = 0;
    virtual const std::string& GetTooltip() const = 0;
    virtual void SetTooltip(const std::string& text) = 0;
    virtual const TKtvString<char>& GetTooltipLangId() const = 0;
    virtual void SetTooltipLangId(const TKtvString<char>& id) = 0;

    // Stencil mask: the texture, or (const form) its name.
    virtual std::shared_ptr<ITexture> GetMaskTexture() = 0;
    virtual const std::string& GetMaskTexture() const = 0;
    virtual void SetMaskTexture(const std::shared_ptr<ITexture>& texture) = 0;
    virtual void SetMaskTexture(const std::string& name) = 0;
    virtual bool IsClearStencilBufferBeforeRender() const = 0;
    virtual int GetStencilReferenceValue() const = 0;
    virtual void SetStencilReferenceValue(int value) = 0;

    virtual eAppCursor GetCursorType() const = 0;
    virtual void SetCursorType(eAppCursor cursor) = 0;

    // Definitions and properties by name.
    virtual bool GetPropertiesAsVariant(CKtvVariant& properties) = 0;
    virtual void SetPropertiesAsVariant(const CKtvVariant& definition) = 0;
    // Writes the current value of the named property (name compared in lower case) into value and answers true;
    // a name the object does not know leaves value as it was. Tweens read their start values with it.
    virtual bool GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value) = 0;
    // Sets the named property (name compared exactly); unknown names are ignored. Tweens call it at every step.
    virtual void SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value) = 0;

    // Transformation: the matrix from this object's coordinates into the target's (null: the root's).
    virtual void CalculateTransformationMatrix(IDisplayObject* target, glm::mat4& out) = 0;
    // The matrix from local into parent coordinates (x' = m0 x + m1 y + m2 z + m12, and so on by rows).
    virtual const glm::mat4& GetTransformationMatrix() = 0;
    virtual void GetBounds(IDisplayObject* target, TRect<int>& out) = 0;

    // Measure and layout.
    virtual void Layout(int left, int top, int right, int bottom) = 0;
    virtual void Measure(int widthSpec, int heightSpec) = 0;
    virtual void ReMeasure() = 0;
    virtual int GetBaseLine() const = 0;

    // The recursive lock of the object's event dispatcher; on a stage, the stage lock.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;

    // The requested interface of the same object, or null.
    virtual void* QueryInterface(eDisplayObjectInterfaces id) = 0;
    // Queues a framework message for the window of the object's stage with the object as target; always 0.
    virtual int PostFrameworkMessage(int id, const CKtvVariant& payload) = 0;
    // Visible, not fully transparent and not scaled to nothing.
    virtual bool HasVisibleArea() const = 0;

    // Tree.
    virtual IDisplayObject* GetParent() const = 0;
    virtual IStage* GetStage() const = 0;
    virtual int GetChildrenCount() const = 0;
    virtual void AddChild(const std::shared_ptr<IDisplayObject>& child, bool requestLayout) = 0;
    virtual void AddChild(const std::shared_ptr<IDisplayObject>& child, int zOrder, bool requestLayout) = 0;
    virtual void AddChildAt(const std::shared_ptr<IDisplayObject>& child, int index, bool requestLayout) = 0;
    virtual void ReorderChild(const std::shared_ptr<IDisplayObject>& child, int zOrder) = 0;
    virtual void ReorderChild(IDisplayObject* child, int zOrder) = 0;
    virtual void SwapChildren(const std::shared_ptr<IDisplayObject>& a, const std::shared_ptr<IDisplayObject>& b) = 0;
    virtual void SwapChildren(IDisplayObject* a, IDisplayObject* b) = 0;
    virtual void RemoveFromParent(bool requestLayout) = 0;
    virtual std::shared_ptr<IDisplayObject> RemoveChild(const std::shared_ptr<IDisplayObject>& child,
                                                        bool requestLayout) = 0;
    virtual std::shared_ptr<IDisplayObject> RemoveChild(const IDisplayObject* child, bool requestLayout) = 0;
    virtual std::shared_ptr<IDisplayObject> RemoveChildAt(size_t index, bool requestLayout) = 0;
    // Removes the children at first <= i < end; a negative end, or one not below the count, means the last.
    virtual void RemoveChildren(size_t first, int end, bool requestLayout) = 0;
    virtual int GetChildIndex(const std::shared_ptr<IDisplayObject>& child) const = 0;
    virtual int GetChildIndex(const IDisplayObject* child) const = 0;
    // A negative index counts from the end.
    virtual std::shared_ptr<IDisplayObject> GetChildAt(int index) const = 0;
    virtual bool ReplaceChild(int index, std::shared_ptr<IDisplayObject> newChild, bool requestLayout) = 0;
    virtual bool ReplaceChild(const std::shared_ptr<IDisplayObject>& oldChild, std::shared_ptr<IDisplayObject> newChild,
                              bool requestLayout) = 0;
    virtual bool ReplaceChild(const IDisplayObject* oldChild, std::shared_ptr<IDisplayObject> newChild,
                              bool requestLayout) = 0;

    // Frame timer in milliseconds (0: off).
    virtual long long GetTimerSetValue() const = 0;
    virtual bool SetTimer(long long milliseconds, bool repeat) = 0;

    // Hooks.
    virtual void OnPosChanged(int newX, int newY, int oldX, int oldY) = 0;
    virtual void OnSizeChanged(int newWidth, int newHeight, int oldWidth, int oldHeight) = 0;
    virtual void OnAddedToParent() = 0;
    virtual void OnRemovedFromParent() = 0;

    // Layout requests.
    virtual void ForceLayout() = 0;
    virtual void RequestLayout() = 0;
    virtual void ResetLayoutRequestFlags() = 0;
    virtual void OnLayout(bool changed, int left, int top, int right, int bottom) = 0;
    virtual void OnMeasure(int widthSpec, int heightSpec) = 0;
    virtual bool IsLayoutRequested() const = 0;
    virtual void DisableLayoutRequests(bool disable) = 0;

    // Frame services and drawing.
    virtual void UpdateFrame(long long elapsedMs) = 0;
    virtual void Render(CRenderSupport* support, float parentAlpha) = 0;
    virtual void CopyVertexDataTransformedTo(CVertexData2D& target, int targetIndex, const glm::mat4* modelView,
                                             bool copyUnits) = 0;
    virtual void CopyVertexDataTransformedToWithProjectionMatrix(CVertexData2D& target, int targetIndex,
                                                                 const glm::mat4* modelView, bool copyUnits,
                                                                 const glm::mat4* projection) = 0;
    // The vertices the two copies above transform, brought up to date, for a caller that stores them transformed
    // itself (the same arithmetic as the copies); null where a copy does more than transform them. An override of
    // the copies overrides this too.
    virtual const CVertexData2D* PrepareVertexDataToTransform() = 0;
    // Conversions between local and stage coordinates (truncated toward zero).
    virtual TPoint<int> LocalCoordinatesToGlobal(const TPoint<int>& local) = 0;
    virtual TPoint<int> GlobalCoordinatesToLocal(const TPoint<int>& global) = 0;
    virtual void Invalidate(bool onlyIfVisible) = 0;
};

} // namespace libzarn
