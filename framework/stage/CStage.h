#pragma once
// The root of one display tree on a window. Its lock (Lock/Unlock, its own recursive dispatch lock) guards the
// tree; it keeps the children in z-order, the registry of objects by name, per-frame update calls and a frame timer.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/events/CEventDispatcher.h"
#include "framework/stage/IStage.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

class CEventListener;
class IWindow;

class CStage final : public IStage, public CEventDispatcher, public std::enable_shared_from_this<IStage> {
public:
    // The name a new stage carries.
    static constexpr const char* DEFAULT_ID = "STAGE";
    // The framework message posted when the stage's timer fires.
    static constexpr int TIMER_MESSAGE_ID = 275;

    // A stage of the window (may be null); it takes the window's size and follows its "resize" events.
    explicit CStage(IWindow* window);
    // Releases the children, dispatches "destroy" and drops the window subscription.
    ~CStage() override;

    CStage(const CStage&) = delete;
    CStage& operator=(const CStage&) = delete;

    // Event dispatcher operations, forwarded to the CEventDispatcher base.
    void AddEventListener(const std::shared_ptr<CEventListener>& listener) override;
    void RemoveEventListener(const std::shared_ptr<CEventListener>& listener) override;
    void RemoveEventListeners(const TKtvString<char>& type) override;
    void DispatchEvent(IEvent* event) override;
    void DispatchEventWith(const TKtvString<char>& type, bool bubbles, void* userData) override;
    bool HasEventListener(const TKtvString<char>& type) override;

    // IDisplayObject, as a stage answers it.
    std::shared_ptr<IDisplayObject> GetSelfDisplayObjectPtr() override;
    const char* GetID() const override;
    void SetID(const std::string& id) override;
    const TPoint<int>& GetPos() const override;
    int GetPosX() const override;
    int GetPosY() const override;
    int GetPosRight() const override;
    int GetPosBottom() const override;
    const TPoint3D<float>& GetPos3D() const override;
    void SetPos(const TPoint<int>& pos) override;
    void SetPos(const TPoint3D<int>& pos) override;
    void SetPos3D(const TPoint3D<float>& pos) override;
    void SetPos(int x, int y) override;
    void SetPosX(int x) override;
    void SetPosY(int y) override;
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
    bool TryLock() override;
    std::weak_ptr<IStage> GetWeakStage() override { return weak_from_this(); }
    void Unlock() override;
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    int PostFrameworkMessage(int id, const CKtvVariant& payload) override;
    bool HasVisibleArea() const override;
    IDisplayObject* GetParent() const override;
    IStage* GetStage() const override;
    int GetChildrenCount() const override;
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
    std::shared_ptr<IDisplayObject> GetChildAt(int index) const override;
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
    const CVertexData2D* PrepareVertexDataToTransform() override { return nullptr; }
    TPoint<int> LocalCoordinatesToGlobal(const TPoint<int>& local) override;
    TPoint<int> GlobalCoordinatesToLocal(const TPoint<int>& global) override;
    void Invalidate(bool onlyIfVisible) override;

    // IStage
    IWindow* GetWindowDevice() const override;
    const TRect<int>& GetViewport() const override;
    bool SetViewport(const TRect<int>& viewport) override;
    IDisplayObject* GetDisplayObject(const std::string& name) override;
    IDisplayObject* GetDisplayObject(const std::regex& pattern) override;
    IDisplayObject* GetDisplayObject(const TKtvString<char>& name, IDisplayObject* ancestor) override;
    std::shared_ptr<IDisplayObject> GetDisplayObjectPtr(const std::string& name) override;
    std::shared_ptr<IDisplayObject> GetDisplayObjectPtr(const std::regex& pattern) override;
    std::shared_ptr<IDisplayObject> GetDisplayObjectPtr(const TKtvString<char>& name,
                                                        IDisplayObject* ancestor) override;
    void GetDisplayObjectsList(const std::string& name, std::vector<IDisplayObject*>& out) override;
    void GetDisplayObjectsList(const std::regex& pattern, std::vector<IDisplayObject*>& out) override;
    void GetDisplayObjectsPtrList(const std::string& name, std::vector<std::shared_ptr<IDisplayObject>>& out) override;
    void GetDisplayObjectsPtrList(const std::regex& pattern,
                                  std::vector<std::shared_ptr<IDisplayObject>>& out) override;
    void RegisterDisplayObject(IDisplayObject* object) override;
    void UnregisterDisplayObject(IDisplayObject* object) override;
    bool IsDisabledStageLayoutMode() const override;
    void DisableStageLayoutMode(bool disable) override;
    bool IsInUse() const override;
    void SetInUse(bool inUse) override;
    bool IsInLayoutPass() const override;
    bool RequestLayoutDuringLayout(IDisplayObject* object) override;
    bool RegisterForUpdateFrameCall(const std::shared_ptr<IDisplayObject>& object) override;
    bool UnregisterForUpdateFrameCall(IDisplayObject* object) override;
    float GetLayoutDesignedAspectRatio() const override;
    void SetLayoutDesignedAspectRatio(float ratio) override;
    const TSize<int>& GetLayoutDesignedSizeCalculated() const override;
    const TSize<int>& GetLayoutDesignedSize() const override;
    void SetLayoutDesignedSize(const TSize<int>& size) override;
    void SetLayoutDesignedSize(int width, int height) override;

    // Offers a key message to the subtree of node, top-most objects first; true once one handled it.
    virtual bool HandleKeyboardMessage(IDisplayObject* node, const CKtvVariant& message);
    // Sorts the children by z-order and order of arrival when they are marked for it (under the stage lock).
    virtual void SortAllChildren();
    // The top-most touchable object of node's subtree under the point, both in root's coordinates, or null. Does
    // not enter the children of an object that intercepts its children's touches.
    IDisplayObject* FindTopTouchableDisplayObject(IDisplayObject* root, const TPoint<int>& point, IDisplayObject* node);
    // Derives the calculated designed size from the stage size and the designed aspect ratio.
    void RecalculateLayoutDesignedSize();

    // Layout passes. Measures the layout-container children with exact specs of the size.
    void MeasureHierarchy(int width, int height);
    // Lays the layout-container children out over (0, 0, width, height); objects that asked for a layout while it
    // ran are laid out again in a second pass, and those that ask during that one at the next frame.
    void PerformLayout(int width, int height);
    // Marks a hidden requester and its ancestors up to the highest hidden one, whose request was left out.
    void KeepHiddenRequest(IDisplayObject* object);
    // The live, attached and visible entries of the list (only those still marked unless secondPass); empties it.
    std::vector<std::weak_ptr<IDisplayObject>> GetValidLayoutRequesters(
        std::vector<std::weak_ptr<IDisplayObject>>& requesters, bool secondPass);
    // Recomputes the viewport clamped to the window when the viewport changed since the last time, or when forced.
    void UpdateViewport(bool force);

private:
    using WeakObjects = std::vector<std::weak_ptr<IDisplayObject>>;

    void OnWindowResize(IEvent* event);
    void EnsureRoomForOneMoreChild(size_t firstAllocation);
    // Detaches a child that leaves the stage: hook, then parent and stage cleared.
    static void DetachChild(IDisplayObject* child);
    void AttachChild(IDisplayObject* child);
    void ComputeClippedViewport();
    // Render steps: the layout pass when one is due, and the stage's own clip rectangle (false: nothing to draw).
    void LayoutIfRequested();
    bool PushOwnClipRect(CRenderSupport* support, bool& pushed);
    // Erases the entries of the object and the dead ones from one vector of the registry.
    static void PruneEntries(WeakObjects& entries, const IDisplayObject* object);
    static bool IsBelow(IDisplayObject* object, const IDisplayObject* ancestor);

    IWindow* m_pWindow;
    std::string m_strID = DEFAULT_ID;
    TPoint<int> m_ptPos;
    TPoint3D<float> m_ptPos3D;
    int m_nLocalZOrder = 0;
    TSize<int> m_size;
    TPoint<int> m_ptPivot;
    TPoint<float> m_ptAnchor;
    TPoint<int> m_ptSkew;
    // Read by the render thread's input handling while a message thread shows or hides the stage.
    std::atomic<bool> m_bVisible{false};
    bool m_bEnabled = true;
    bool m_bTouchable = true;
    float m_fAlpha = 1.0f;
    float m_fRotation = 0.0f;
    TPoint3D<float> m_ptScale{1.0f, 1.0f, 1.0f};
    SColor m_color{0xFF000000};
    CKtvVariant m_varTag;
    std::string m_strGPUProgram;
    std::vector<TPoint<int>> m_vecHotZone;
    TRect<int> m_rcClip;
    TRect<int> m_rcComputedClip;
    TRect<float> m_rcClipInsets;
    bool m_bClipChanged = false;
    bool m_bUseComputedClip = false;
    bool m_bChildrenNeedSorting = false;
    long long m_llOrderOfArrival = 0;
    std::string m_strTooltip;
    TKtvString<char> m_strTooltipLangId;
    TSize<int> m_sizeMaximum{2147483647, 2147483647};
    TSize<int> m_sizeMinimum;
    eAppCursor m_eCursor = APP_CURSOR_ARROW;
    bool m_bDepthTestEnabled = false;
    std::atomic<bool> m_bInUse{false};
    TSize<int> m_sizeLastLayout;
    std::atomic<bool> m_bLayoutModeDisabled{false};
    float m_fDesignedAspectRatio = 0.0f;
    TSize<int> m_sizeDesigned;
    TSize<int> m_sizeDesignedCalculated;
    long long m_llTimerInterval = 0;
    bool m_bTimerRepeats = false;
    std::chrono::steady_clock::time_point m_tpTimerStart{};
    std::string m_strMaskTextureName;
    std::vector<std::shared_ptr<IDisplayObject>> m_vecChildren;
    size_t m_uChildrenCount = 0;
    std::map<std::string, WeakObjects, std::less<>> m_mapRegistry;
    std::unordered_map<std::uintptr_t, std::weak_ptr<IDisplayObject>> m_mapUpdateFrame;
    bool m_bTransformationDirty = false;
    glm::mat4 m_matTransformation{1.0f};
    TRect<int> m_rcViewport;
    TRect<int> m_rcCachedViewport;
    TRect<int> m_rcClippedViewport;
    std::shared_ptr<CEventListener> m_spResizeListener;
    // The window's size as the stage last heard it: a stage still covering exactly that follows the window.
    TSize<int> m_sizeWindowLast;
    // Set by the layout pass on the render thread, read by any object asking for a layout (a tween's step
    // changing a property on another thread among them).
    std::atomic<bool> m_bInLayoutPass{false};
    // Written under the stage lock, read by a tween's step on the render thread too.
    std::atomic<bool> m_bLayoutRequested{true};
    int m_nLastWidthSpec = 0;
    int m_nLastHeightSpec = 0;
    WeakObjects m_vecLayoutRequesters;
    bool m_bHandlingLayoutRequestedDuringLayout = false;
};

} // namespace libzarn
