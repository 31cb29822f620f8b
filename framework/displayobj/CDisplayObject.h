#pragma once
// The node of every user interface and the base of every display object; usable on its own as a grouping node.
// Owned by shared pointers in a tree; tree operations take no lock: callers changing an attached tree hold the stage lock.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "framework/events/CEventDispatcher.h"
#include "framework/render/CVertexData2D.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/tools/IMonotonicClock.h"
#include "shared/sync/TKtvAtomicPtr.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

class CEventListener;
class IEvent;

class CDisplayObject : public IDisplayObject,
                       public CEventDispatcher,
                       public std::enable_shared_from_this<CDisplayObject> {
public:
    // Numbers the objects in the order they were added to a parent; shared by display objects and stages.
    static std::atomic<long long> s_llGlobalOrderOfArrival;

    // A new object owned by a shared pointer; empty when it cannot be allocated.
    static std::shared_ptr<CDisplayObject> Create();
    // With true every object takes the full render pass (clip, stencil, sort), even a leaf that needs none of it:
    // the plain path that drawing tests compare the leaf's short pass against.
    static void SetFullRenderPassOnly(bool bFullOnly) { s_bFullRenderPassOnly.store(bFullOnly); }
    // Create, then applies the definition when it is a map.
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // The descendant reached through a "/"-separated list of child indexes (for example "2/0/1"), or empty.
    static std::shared_ptr<IDisplayObject> GetChildByIndexPattern(IDisplayObject* root, const TKtvString<char>& pattern);
    // The same walk over indexes read as signed 32-bit values (a negative one counts from the end).
    static std::shared_ptr<IDisplayObject> GetChildByIntArrayPattern(IDisplayObject* root,
                                                                     const std::vector<size_t>& path);

    // Definition values: a colour (an int32/int64 number, [r, g, b] or [a, r, g, b]; 0 for any other form), a
    // pixel string ("12dp" and "12dip" density-scaled, "12px" and "12" pixels), dips to pixels, one layout
    // dimension into params (index 0 width, 1 height, 2 all margins, 3-6 left, top, right, bottom margin), and
    // the fragment filter a definition's "filter" names (empty when none is known).
    static SColor ParseDefinitionFileColorValue(const CKtvVariant& value);
    static int GetPixelsFromTheNumberRepresentationString(const TKtvString<char>& text);
    static int ConvertDipToPx(float dips);
    static int ConvertDipToPx(unsigned int dips);
    static void ParseLayoutDimensionValueFromDef(const CKtvVariant& value, CLayoutParams* params, int index);
    static std::shared_ptr<IFragmentFilter> CreateFilterFromDef(const CKtvVariant& definition);
    // The measured size for a wanted size under a measureSpec, with the too-small state bit where it applies and
    // the child state's top byte.
    static int ResolveSizeAndState(int size, int measureSpec, int childState);

    ~CDisplayObject() override;

    CDisplayObject(const CDisplayObject&) = delete;
    CDisplayObject& operator=(const CDisplayObject&) = delete;

    // Written by the parent that adds the object; not part of the virtual interface.
    void SetOrderOfArrival(long long order) { m_llOrderOfArrival = order; }
    // Stores the z-order without telling the parent (the parent's ReorderChild uses it).
    void SetLocalZOrderField(int zOrder) { m_nLocalZOrder = zOrder; }

    // The clock that the object's timer, tooltip and animations read: the shared steady clock unless a test hands
    // in its own (null restores the steady clock). Containers pass it on to nothing; each object keeps its own.
    void SetClock(std::shared_ptr<IMonotonicClock> clock) { m_spClock = std::move(clock); }
    IMonotonicClock& GetClock() const;
    // Whole milliseconds on the object's clock.
    long long GetClockMilliseconds() const;

    // Event dispatcher operations, forwarded to the CEventDispatcher base. Dispatch is final: the touch handlers
    // skip dispatches nobody can hear (MayHaveListeners), which an override would otherwise miss.
    void AddEventListener(const std::shared_ptr<CEventListener>& listener) override;
    void RemoveEventListener(const std::shared_ptr<CEventListener>& listener) override;
    void RemoveEventListeners(const TKtvString<char>& type) override;
    void DispatchEvent(IEvent* event) final;
    void DispatchEventWith(const TKtvString<char>& type, bool bubbles, void* userData) final;
    bool HasEventListener(const TKtvString<char>& type) override;

    // IDisplayObject
    std::shared_ptr<IDisplayObject> GetSelfDisplayObjectPtr() override;
    const char* GetID() const override;
    void SetID(const std::string& id) override;

    const TPoint<int>& GetPos() const override;
    // The plain position accessors are final: OffsetPosX and OffsetPosY do their work without calling them.
    int GetPosX() const final;
    int GetPosY() const final;
    int GetPosRight() const override;
    int GetPosBottom() const override;
    const TPoint3D<float>& GetPos3D() const override;
    void SetPos(const TPoint<int>& pos) override;
    void SetPos(const TPoint3D<int>& pos) override;
    void SetPos3D(const TPoint3D<float>& pos) override;
    void SetPos(int x, int y) override;
    void SetPosX(int x) final;
    void SetPosY(int y) final;
    void OffsetPosX(int dx) override;
    void OffsetPosY(int dy) override;
    int GetPosZ() const override;
    void SetPosZ(int z) override;
    int GetLocalZOrder() const override;
    void SetLocalZOrder(int zOrder) override;
    long long GetOrderOfArrival() const override;

    const TPoint<int>& GetPivot() const override;
    int GetPivotX() const override;
    int GetPivotY() const override;
    void SetPivot(const TPoint<int>& pivot) override;
    void SetPivot(int x, int y) override;
    void SetPivotX(int x) override;
    void SetPivotY(int y) override;
    TPoint<float> GetAnchorPoint() const override;
    void SetAnchorPoint(const TPoint<float>& anchor) override;
    void SetAnchorPointX(float x) override;
    void SetAnchorPointY(float y) override;
    const TPoint<int>& GetSkew() const override;
    int GetSkewX() const override;
    int GetSkewY() const override;
    void SetSkew(const TPoint<int>& skew) override;
    void SetSkewX(int degrees) override;
    void SetSkewY(int degrees) override;

    const TSize<int>& GetSize() const override;
    int GetWidth() const override;
    int GetHeight() const override;
    void SetSize(const TSize<int>& size) override;
    void SetSize(int width, int height) override;
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    const TSize<int>& GetMinimumSize() const override;
    int GetMinimumWidth() const override;
    int GetMinimumHeight() const override;
    void SetMinimumSize(const TSize<int>& size) override;
    void SetMinimumSize(int width, int height) override;
    void SetMinimumWidth(int width) override;
    void SetMinimumHeight(int height) override;
    const TSize<int>& GetMaximumSize() const override;
    int GetMaximumWidth() const override;
    int GetMaximumHeight() const override;
    void SetMaximumSize(const TSize<int>& size) override;
    void SetMaximumSize(int width, int height) override;
    void SetMaximumWidth(int width) override;
    void SetMaximumHeight(int height) override;
    int GetMeasuredWidth() const override;
    int GetMeasuredHeight() const override;
    int GetMeasuredState() const override;
    void SetMeasuredDimension(int width, int height) override;

    int GetPaddingTop() const override;
    int GetPaddingBottom() const override;
    int GetPaddingLeft() const override;
    int GetPaddingRight() const override;
    void SetPadding(int left, int top, int right, int bottom) override;

    CLayoutParams* GetLayoutParams() override;
    void SetLayoutParams(const CLayoutParams& params) override;
    void ReplaceLayoutParams(std::unique_ptr<CLayoutParams>& params) override;

    bool GetVisible() const override;
    void SetVisible(bool visible) override;
    bool GetTouchable() const override;
    void SetTouchable(bool touchable) override;
    bool DoesInterceptChildrenTouches() const override;
    bool GetEnabledSpotTouchMode() const override;
    void SetEnabledSpotTouchMode(bool enabled) override;
    bool GetFocusable() const override;
    void SetFocusable(bool focusable) override;
    bool GetEnabled() const override;
    void SetEnabled(bool enabled) override;
    bool GetSelectedState() const override;
    void SetSelectedState(bool selected) override;
    bool GetFocusedState() const override;
    void SetFocusedState(bool focused) override;
    bool GetPressedState() const override;
    void SetPressedState(bool pressed) override;
    bool GetAcceptKeyboard() const override;
    void SetAcceptKeyboard(bool accept) override;

    float GetAlpha() const override;
    void SetAlpha(float alpha) override;

    const TPoint3D<float>& GetScale() const override;
    float GetScaleX() const override;
    float GetScaleY() const override;
    float GetScaleZ() const override;
    void SetScale(const TPoint3D<float>& scale) override;
    void SetScale(float scale) override;
    void SetScaleX(float scale) override;
    void SetScaleY(float scale) override;
    void SetScaleZ(float scale) override;

    float GetRotation() const override;
    void SetRotation(float degrees) override;
    float GetRotationX() const override;
    void SetRotationX(float degrees) override;
    float GetRotationY() const override;
    void SetRotationY(float degrees) override;

    const SColor& GetColor() const override;
    void SetColor(const SColor& color) override;
    const CKtvVariant& GetTag() const override;
    void SetTag(const CKtvVariant& tag) override;
    int GetVertexColor(int index) const override;
    float GetVertexAlpha(int index) const override;
    void SetVertexColor(int index, int argb) override;
    void SetVertexColor(int index, const SColor& color) override;
    void SetVertexAlpha(int index, float alpha) override;

    std::shared_ptr<IFragmentFilter> GetFilter() const override;
    void SetFilter(const std::shared_ptr<IFragmentFilter>& filter) override;
    const SBlendFunc& GetBlendingFunction() const override;
    void SetBlendingFunction(const SBlendFunc& blend) override;
    bool GetDepthTestEnabled() const override;
    void SetDepthTestEnabled(bool enabled) override;
    const TRect<int>& GetClipRect() const override;
    void SetClipRect(const TRect<int>& rect) override;
    const TRect<float>& GetClipRectArea() const override;
    void SetClipRectArea(const TRect<float>& area) override;
    const std::string& GetGPUPorgram() const override;
    void SetGPUProgram(const std::string& name) override;

    bool IsHotZoneEnabled() const override;
    bool IsPointInHotZone(const TPoint<int>& local) override;
    const std::vector<TPoint<int>>& GetHotZonePoints() const override;
    void SetHotZonePoints(const std::vector<TPoint<int>>& points) override;
    void SetHotZoneByBitmap(const std::shared_ptr<IBitmap>& bitmap) override;
    const std::string& GetTooltip() const override;
    void SetTooltip(const std::string& text) override;
    const TKtvString<char>& GetTooltipLangId() const override;
    void SetTooltipLangId(const TKtvString<char>& id) override;

    std::shared_ptr<ITexture> GetMaskTexture() override;
    const std::string& GetMaskTexture() const override;
    void SetMaskTexture(const std::shared_ptr<ITexture>& texture) override;
    void SetMaskTexture(const std::string& name) override;
    bool IsClearStencilBufferBeforeRender() const override;
    int GetStencilReferenceValue() const override;
    void SetStencilReferenceValue(int value) override;

    eAppCursor GetCursorType() const override;
    void SetCursorType(eAppCursor cursor) override;

    bool GetPropertiesAsVariant(CKtvVariant& properties) override;
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    bool GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value) override;
    void SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value) override;

    void CalculateTransformationMatrix(IDisplayObject* target, glm::mat4& out) override;
    const glm::mat4& GetTransformationMatrix() override;
    void GetBounds(IDisplayObject* target, TRect<int>& out) override;

    void Layout(int left, int top, int right, int bottom) override;
    void Measure(int widthSpec, int heightSpec) override;
    void ReMeasure() override;
    int GetBaseLine() const override;

    void Lock() override;
    void Unlock() override;

    void* QueryInterface(eDisplayObjectInterfaces id) override;
    int PostFrameworkMessage(int id, const CKtvVariant& payload) override;
    bool HasVisibleArea() const override;

    IDisplayObject* GetParent() const override;
    IStage* GetStage() const override;
    // Final, as GetChildAt: the hit test reads the child list itself.
    int GetChildrenCount() const final;
    void AddChild(const std::shared_ptr<IDisplayObject>& child, bool requestLayout) override;
    void AddChild(const std::shared_ptr<IDisplayObject>& child, int zOrder, bool requestLayout) override;
    void AddChildAt(const std::shared_ptr<IDisplayObject>& child, int index, bool requestLayout) override;
    void ReorderChild(const std::shared_ptr<IDisplayObject>& child, int zOrder) override;
    void ReorderChild(IDisplayObject* child, int zOrder) override;
    void SwapChildren(const std::shared_ptr<IDisplayObject>& a, const std::shared_ptr<IDisplayObject>& b) override;
    void SwapChildren(IDisplayObject* a, IDisplayObject* b) override;
    void RemoveFromParent(bool requestLayout) override;
    std::shared_ptr<IDisplayObject> RemoveChild(const std::shared_ptr<IDisplayObject>& child,
                                                bool requestLayout) override;
    std::shared_ptr<IDisplayObject> RemoveChild(const IDisplayObject* child, bool requestLayout) override;
    std::shared_ptr<IDisplayObject> RemoveChildAt(size_t index, bool requestLayout) override;
    void RemoveChildren(size_t first, int end, bool requestLayout) override;
    int GetChildIndex(const std::shared_ptr<IDisplayObject>& child) const override;
    int GetChildIndex(const IDisplayObject* child) const override;
    std::shared_ptr<IDisplayObject> GetChildAt(int index) const final;
    // The child at index as GetChildAt finds it, without taking a share of it: for a caller that holds this object
    // and keeps no pointer to the child past its own call (a list filling a recycled row).
    IDisplayObject* PeekChildAt(int index) const
    {
        const int count = static_cast<int>(m_uChildrenCount);
        if (index < 0)
            index += count;
        return index < 0 || index >= count ? nullptr : m_vecChildren[static_cast<size_t>(index)].get();
    }
    // The display object behind an interface pointer, or null for another implementation. Classes derived from
    // this one hand the display object interface query on to their base, which answers it.
    static CDisplayObject* AsDisplayObject(IDisplayObject* object);
    bool ReplaceChild(int index, std::shared_ptr<IDisplayObject> newChild, bool requestLayout) override;
    bool ReplaceChild(const std::shared_ptr<IDisplayObject>& oldChild, std::shared_ptr<IDisplayObject> newChild,
                      bool requestLayout) override;
    bool ReplaceChild(const IDisplayObject* oldChild, std::shared_ptr<IDisplayObject> newChild,
                      bool requestLayout) override;

    long long GetTimerSetValue() const override;
    bool SetTimer(long long milliseconds, bool repeat) override;

    void OnPosChanged(int newX, int newY, int oldX, int oldY) override;
    void OnSizeChanged(int newWidth, int newHeight, int oldWidth, int oldHeight) override;
    void OnAddedToParent() override;
    void OnRemovedFromParent() override;

    void ForceLayout() override;
    void RequestLayout() override;
    void ResetLayoutRequestFlags() override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    void OnMeasure(int widthSpec, int heightSpec) override;
    bool IsLayoutRequested() const override;
    void DisableLayoutRequests(bool disable) override;

    void UpdateFrame(long long elapsedMs) override;
    void Render(CRenderSupport* support, float parentAlpha) override;
    void CopyVertexDataTransformedTo(CVertexData2D& target, int targetIndex, const glm::mat4* modelView,
                                     bool copyUnits) override;
    void CopyVertexDataTransformedToWithProjectionMatrix(CVertexData2D& target, int targetIndex,
                                                         const glm::mat4* modelView, bool copyUnits,
                                                         const glm::mat4* projection) override;
    const CVertexData2D* PrepareVertexDataToTransform() override { return &m_vertexData; }
    TPoint<int> LocalCoordinatesToGlobal(const TPoint<int>& local) override;
    TPoint<int> GlobalCoordinatesToLocal(const TPoint<int>& global) override;
    void Invalidate(bool onlyIfVisible) override;

    // Input handlers, called by the window with the system message map; true when the object handled it.
    virtual bool OnLClick(const CKtvVariant& message);
    virtual bool OnLDblClick(const CKtvVariant& message);
    virtual bool OnLClickEnd(const CKtvVariant& message);
    virtual bool OnMClick(const CKtvVariant& message);
    virtual bool OnMDblClick(const CKtvVariant& message);
    virtual bool OnMClickEnd(const CKtvVariant& message);
    virtual bool OnRClick(const CKtvVariant& message);
    virtual bool OnRDblClick(const CKtvVariant& message);
    virtual bool OnRClickEnd(const CKtvVariant& message);
    virtual bool OnMouseOver(const CKtvVariant& message);
    virtual bool OnMouseMove(const CKtvVariant& message);
    virtual bool OnMouseLeave(const CKtvVariant& message);
    virtual bool OnMouseWheel(const CKtvVariant& message);
    virtual bool OnLClickCancel(const CKtvVariant& message);
    virtual bool OnKeyDown(const CKtvVariant& message);
    virtual bool OnKeyUp(const CKtvVariant& message);
    virtual bool OnCharKey(const CKtvVariant& message);
    virtual bool IsSupportNestedScroll() const;
    virtual bool CanScrollHorizontallyOnTouch(int direction) const;
    virtual bool CanScrollVerticallyOnTouch(int direction) const;

    virtual void CleanupLayoutState();
    // True when OnLayout places the children by the object's own position as well as its size, so that a move
    // must lay them out again. Containers that place children only inside their own size answer false.
    virtual bool LayoutDependsOnOwnPosition() const { return true; }
    // True when the object carries no measure that was not laid out yet and, unless told to overlook it, no layout
    // request. Lists check it over a reused item's tree before keeping the item's measure.
    bool IsLaidOut(bool overlookRequest = false) const
    {
        const unsigned int flags = overlookRequest ? LAYOUT_FLAG_MEASURED_SINCE_LAYOUT
                                                   : LAYOUT_FLAG_REQUESTED | LAYOUT_FLAG_MEASURED_SINCE_LAYOUT;
        return (m_uLayoutFlags & flags) == 0;
    }
    // Calls visit with every descendant, depth first, while it answers true; false as soon as one answers false
    // or a descendant is not a display object of this class.
    template <typename Visit>
    bool VisitDescendants(const Visit& visit) const
    {
        for (size_t i = 0; i < m_uChildrenCount; ++i) {
            CDisplayObject* child = AsDisplayObject(m_vecChildren[i].get());
            if (m_vecChildren[i] && (!child || !visit(*child) || !child->VisitDescendants(visit)))
                return false;
        }
        return true;
    }
    // Whether the last Measure of this object was given these two constraints.
    bool WasMeasuredWith(int widthConstraint, int heightConstraint) const
    {
        return m_nLastWidthMeasureSpec == widthConstraint && m_nLastHeightMeasureSpec == heightConstraint;
    }
    virtual CLayoutParams* RecalculateObjectLayoutMargins(const TSize<int>& viewport);
    virtual void RecalculateObjectMinMaxSizeByLayoutMode(const TSize<int>& viewport, const TSize<int>& reference);

    // Stores the parent pointer (and the display object behind it).
    virtual void SetParent(IDisplayObject* parent);
    // Registers with the new stage, unregisters from the old one, and passes the stage on to every child.
    virtual void SetStage(IStage* stage);
    // Places the four vertices of the object's own quad inside the paddings.
    virtual void UpdateVerticesWithSize();
    // Sorts the children by z-order and order of arrival when they are marked for it.
    virtual void SortAllChildren();
    virtual void SetupDefaultTextureCoordinates(CVertexData2D* target);
    virtual void HideTooltip();
    virtual int ResolveAdjustedSize(int desired, int maximum, int measureSpec);
    virtual void OffsetChildrenByX(int dx);
    virtual void OffsetChildrenByY(int dy);
    virtual void OnLangLocalizerLanguageLoaded(IEvent* event);
    virtual void RenderDisplayObject(IDisplayObject* child, CRenderSupport* support, float alpha);
    virtual void RenderBeforeChildren(CRenderSupport* support, float alpha);
    virtual void RenderAfterChildren(CRenderSupport* support, float alpha);
    virtual IDisplayObject* FindTopTouchableDisplayObject(IDisplayObject* space, const TPoint<int>& point,
                                                          IDisplayObject* candidate);
    virtual int SetupClipRectForRenderPass(CRenderSupport* support, bool clipToOwnBounds);

protected:
    CDisplayObject();

    void MarkTransformationDirty() { m_bTransformationDirty = true; }
    // Recomputes the cached matrix from position, pivot or anchor, rotations, scale and skew.
    void RecalculateTransformationMatrix();
    // Called after the children were sorted or changed by hand; the next render pass sorts again.
    void MarkChildrenForSorting() { m_bChildrenNeedSorting = true; }

    // Layout flags.
    static constexpr unsigned int LAYOUT_FLAG_REQUESTED = 0x1000;
    static constexpr unsigned int LAYOUT_FLAG_MEASURED_SINCE_LAYOUT = 0x2000;

    IDisplayObject* m_pParent = nullptr;
    // The parent when it is a display object of this class, kept by SetParent: invalidations climb through it
    // without asking the parent for its interface at every step. The climb also runs from a tween's step on the
    // render thread, so the parent and the two flags it reads are atomic.
    std::atomic<CDisplayObject*> m_pParentObject{nullptr};
    // Set as the object joins or leaves a stage, which a layout on the render thread may do while the message
    // thread asks an object for its stage.
    TKtvAtomicPtr<IStage> m_pStage;
    // While set, the object's own invalidations and those its children pass up stop at it: a parent that moves
    // many children at once sets it, and invalidates itself once when done.
    std::atomic<bool> m_bBlocking{false};
    std::string m_strID;
    TPoint<int> m_ptPos;
    int m_nPosZ = 0;
    TPoint3D<float> m_ptPos3D;
    int m_nLocalZOrder = 0;
    TSize<int> m_size;
    TSize<int> m_sizeMaximum{0x7FFFFFFF, 0x7FFFFFFF};
    TSize<int> m_sizeMinimum;
    TPoint<int> m_ptPivot;
    TPoint3D<float> m_ptModelCenter;
    TPoint<float> m_ptAnchor;
    TPoint<int> m_ptSkewDegrees;
    TPoint<float> m_ptSkewRadians;
    std::atomic<bool> m_bVisible{true};
    bool m_bEnabled = true;
    bool m_bTouchable = false;
    bool m_bSpotTouchMode = false;
    bool m_bSelected = false;
    bool m_bFocusable = false;
    bool m_bFocused = false;
    bool m_bPressed = false;
    float m_fAlpha = 1.0f;
    float m_fRotationDegrees = 0.0f;
    float m_fRotationRadians = 0.0f;
    float m_fRotationXDegrees = 0.0f;
    float m_fRotationYDegrees = 0.0f;
    TPoint3D<float> m_ptScale{1.0f, 1.0f, 1.0f};
    SColor m_color{0xFF000000};
    CKtvVariant m_varTag;
    std::string m_strGPUProgram = LIBZARNELO_SHADER_NAME_SPRITE2D;
    std::vector<TPoint<int>> m_vecHotZonePoints;
    TSize<int> m_sizeHotZoneDesign;
    TRect<float> m_rcClipArea;
    TRect<int> m_rcComputedClip;
    bool m_bClipAreaDirty = false;
    bool m_bComputedClipValid = false;
    bool m_bChildrenNeedSorting = false;
    long long m_llOrderOfArrival = 0;
    std::shared_ptr<IBitmap> m_spHotZoneBitmap;
    std::string m_strTooltip;
    TKtvString<char> m_strTooltipLangId;
    TKtvString<char> m_strTooltipLocalizerName;
    TKtvString<char> m_strTooltipTextKey;
    bool m_bHasMinimumSize = false;
    std::shared_ptr<IFragmentFilter> m_spFilter;
    // The blend function starts a cache line of the fields every draw reads: a batch reads the blend function and
    // depth test of every object it draws, and the render pass's test for a leaf with nothing to wrap (children,
    // fill, clip, mask) the fields after them; one of them in another line would cost the draw a miss per object.
    alignas(64) SBlendFunc m_blendFunc = SBlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool m_bDepthTestEnabled = false;
    bool m_bObjectFill = false;
    bool m_bClipToOwnBounds = false;
    TRect<int> m_rcClip;
    size_t m_uChildrenCount = 0;
    std::shared_ptr<ITexture> m_spMaskTexture;
    bool m_bAcceptKeyboard = false;
    eAppCursor m_eCursorType = APP_CURSOR_ARROW;
    SColor m_colorObjectFill{0xFF000000};
    unsigned int m_uObjectFillColorWriteMask = 1;
    SBlendFunc m_blendObjectFill{0, 1, 1, 0};
    TKtvString<char> m_strObjectFillGPUProgram;
    TPoint<float> m_ptMinimumSizeFractions;
    TPoint<float> m_ptMaximumSizeFractions;
    TPoint<int> m_ptMinimumSizeModes;
    TPoint<int> m_ptMaximumSizeModes;
    bool m_bLayoutRequestsDisabled = false;
    TPoint<int> m_ptSpotTouchStart;
    int m_nTouchSlop = 8;
    bool m_bSpotTouchPressed = false;
    // Written under the timer lock; atomic so that a frame update can see that no timer is set without taking it.
    std::atomic<long long> m_llTimerInterval{0};
    bool m_bTimerRepeats = false;
    long long m_llTimerStartMs = 0;
    int m_nPaddingTop = 0;
    int m_nPaddingBottom = 0;
    int m_nPaddingLeft = 0;
    int m_nPaddingRight = 0;
    int m_nGravity = 0x800033;
    std::unique_ptr<CLayoutParams> m_upLayoutParams;
    std::vector<std::shared_ptr<IDisplayObject>> m_vecChildren;
    std::string m_strMaskTextureName;
    bool m_bClearStencilBufferBeforeRender = false;
    int m_nStencilReferenceValue = 1;
    std::recursive_mutex m_mtxObject;
    bool m_bTransformationDirty = true;
    bool m_bSizeChangedSinceAnchor = false;
    bool m_bAnchorPointInUse = false;
    glm::mat4 m_matTransformation{1.0f};
    CVertexData2D m_vertexData{4, true};
    bool m_bTooltipShown = false;
    bool m_bTooltipPending = false;
    TPoint<int> m_ptHover;
    long long m_llHoverMs = 0;
    std::shared_ptr<IMonotonicClock> m_spClock;
    int m_nLastWidthMeasureSpec = static_cast<int>(0x80000000u);
    int m_nLastHeightMeasureSpec = static_cast<int>(0x80000000u);
    int m_nMeasuredWidth = 0;
    int m_nMeasuredHeight = 0;
    unsigned int m_uLayoutFlags = 0;
    std::shared_ptr<CEventListener> m_spLangLoadedListener;

private:
    void ClearTimerOnLeavingStage();
    void PutChildOnStage(CDisplayObject& child);
    static inline std::atomic<bool> s_bFullRenderPassOnly{false};

    // Whether the render pass has nothing to wrap around the object's hooks: no children, clip, mask or fill.
    bool IsBareLeafForRenderPass() const;

    // Makes room for one more child: 4 slots at first, then growth to about three times.
    void EnsureRoomForOneMoreChild();

    // The render pass: the object-fill quad over the object's rectangle, and the clip rectangle after its area.
    void RenderObjectFill(CRenderSupport* support);
    void RecalculateComputedClipRect();
    // The bounds of the object's own rectangle (0, 0, width, height) under the matrix.
    TRect<int> OwnRectangleBounds(const glm::mat4& m) const;

    // Definition keys that take more than a setter call; each answers false for a value of the wrong kind.
    bool ApplyPositionList(const CKtvVariant& list);
    bool ApplyPositionCoordinate(int axis, const CKtvVariant& value);
    bool ApplyScale(const CKtvVariant& value);
    bool ApplyClip(const CKtvVariant& value);
    void ApplyPaddingDefinitionKeys(const CKtvVariant& definition);
    void ApplyLayoutDefinitionKeys(const CKtvVariant& definition);
    static bool ApplyLayoutPivot(const CKtvVariant& value, CLayoutParams& params);
    bool ApplyMinMaxSizeDefinition(const CKtvVariant& value, bool maximum);
};

} // namespace libzarn
