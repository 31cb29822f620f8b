#pragma once
// One spinning reel of a slot machine: a strip of symbol ids drawn through one display object per id, scrolled by
// a frame counter that playing advances. Strip, symbol objects and render items are guarded by the object's
// own recursive mutex; whoever needs the stage lock as well takes it first.

#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/IReelAnimation.h"

namespace libzarn {

class CReelAnimation : public CDisplayObject, public IReelAnimation, public IAnimation {
public:
    struct SRenderItem {
        int symbolId = 0;
        int x = 0;
        int y = 0;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        std::shared_ptr<IDisplayObject> object;
    };

    static std::shared_ptr<CReelAnimation> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    ~CReelAnimation() override;

    // IAnimation
    int GetFrameCount() const override;
    int GetCurrentFrame() override;
    long long GetTimeLength() override;
    int ShowFrame(int frame) override;
    int GetStopAtFrameValue() override;
    // Any value is stored; -1 for none.
    int StopAtFrame(int frame) override;
    bool IsPlaying() const override;
    // Always true; stopping posts the stop message with {"id", "object"} and dispatches "animation_stop".
    bool Play(bool start) override;
    float GetSpeed() const override;
    // Values that are not finite are ignored.
    void SetSpeed(float speed) override;
    // 0: the reel plays until stopped.
    int GetRepeat() const override;
    void SetRepeat(int repeat) override;
    bool GetReverse() const override;
    void SetReverse(bool reverse) override;

    // IReelAnimation
    int GetReelStripSize() override;
    bool SetFrameCount(int frameCount) override;
    bool SetDuration(long long durationMs) override;
    bool SetShift(float shift) override;
    bool SetSymbolsPrefix(const TKtvString<char>& prefix, int key) override;
    bool SetReelStrip(const std::vector<int>& strip, int unused) override;
    bool ShowByReelSymbolIndex(int index) override;
    int GetReelSymbolIndexByFrame(int frame) override;
    int GetFrameByReelSymbolIndex(int index) override;
    bool ReplaceReelSymbol(int index, int symbolId) override;
    bool RestoreOriginalReelStrip(int index) override;
    void SetSymbolFrameDimensions(int width, int height) override;
    void SetSymbolOriginalScale(float scale) override;
    void SetSymbolsRenderPriority(const std::vector<int>& priority) override;
    // The reel itself is refused as its own symbol.
    void SetReelSymbolObject(int symbolId, const std::shared_ptr<IDisplayObject>& object) override;
    void SetCalculateReelSymbolCurvaturePosOffsetFunc(const PosOffsetFunc& func) override;
    void SetCalculateReelSymbolCurvatureScaleMultiplierFunc(const ScaleMultiplierFunc& func) override;

    // Lays out the visible symbols when they are marked for update.
    virtual void UpdateSymbolsForRender();
    // Lays out the symbols from the strip index downwards until the render area is full; false for an index
    // outside the strip.
    virtual bool PrepareSymbolForRender(int index, TPoint<int> pos, int visibleHeight);
    virtual void SetupRenderArea();
    virtual TPoint<float> CalculateReelSymbolCurvatePosOffset(float y);
    virtual TPoint<float> CalculateReelSymbolCurvateScaleMultiplier(float y);

    using CDisplayObject::SetSize;
    void SetSize(const TSize<int>& size) override;
    void SetSize(int width, int height) override;
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    void SetClipRect(const TRect<int>& rect) override;
    // "reverse" and "play", then the display object's keys.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    bool GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value) override;
    void SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value) override;
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    void OnAddedToParent() override;
    // Steps the frames (the display object's own tooltip and timer work is not run) and then updates every
    // symbol object with the same elapsed time.
    void UpdateFrame(long long elapsedMs) override;
    void Render(CRenderSupport* support, float parentAlpha) override;

    const TRect<int>& GetRenderArea() const { return m_rcRenderArea; }
    // The items of the last layout (a copy, taken under the reel's mutex).
    std::vector<SRenderItem> GetRenderItems();
    int GetFirstVisibleStripIndex() const { return m_nFirstVisibleStripIndex; }
    std::vector<int> GetReelStrip();
    size_t GetSymbolObjectCount();

protected:
    CReelAnimation() = default;

private:
    // The height that stands in for a symbol without its own: the frame height when set, else the object of the
    // smallest symbol id (0 when none).
    int FallbackSymbolHeight() const;
    std::shared_ptr<IDisplayObject> FindSymbolObject(int symbolId) const;
    // The symbol object at a place of the strip (empty where its id has none), from the copy kept beside the
    // strip; made again after the strip or a symbol object changed. Under the mutex, index within the strip.
    const std::shared_ptr<IDisplayObject>& StripObject(size_t index);
    void DropStripObjects();
    void ComputeScrollPosition();
    void ApplyRenderPriority();
    void MarkSymbolsForUpdate();

    std::atomic<bool> m_bPlaying{false};
    int m_nFrameCount = 100;
    long long m_llDuration = 0;
    bool m_bReverse = false;
    int m_nCurrentFrame = 0;
    int m_nLastLaidOutFrame = -1;
    int m_nStopAtFrame = -1;
    float m_fSpeed = 1.0f;
    float m_fShift = 0.0f;
    TSize<int> m_sizeSymbolFrame{-1, -1};
    long long m_llStepTime = 0;
    std::map<int, TKtvString<char>> m_mapSymbolPrefixes;
    std::vector<int> m_vecReelStrip;
    std::vector<int> m_vecSavedReelStrip;
    std::vector<int> m_vecRenderPriority;
    std::map<int, std::shared_ptr<IDisplayObject>> m_mapSymbolObjects;
    std::vector<std::shared_ptr<IDisplayObject>> m_vecStripObjects;
    bool m_bStripObjectsStale = true;
    float m_fSymbolBaseScale = 1.0f;
    PosOffsetFunc m_fnPosOffset;
    ScaleMultiplierFunc m_fnScaleMultiplier;
    std::vector<SRenderItem> m_vecRenderItems;
    size_t m_uRenderItemsInUse = 0;
    std::atomic<bool> m_bSymbolsNeedUpdate{true};
    float m_fFirstSymbolOffset = 0.0f;
    int m_nFirstVisibleStripIndex = 0;
    TRect<int> m_rcRenderArea;
    // The symbol objects in ascending id, as a frame update passes the time on to them: replaced whole when a
    // symbol object changes, taken under the mutex and walked outside it.
    std::shared_ptr<const std::vector<std::shared_ptr<IDisplayObject>>> m_spSymbolList;
};

} // namespace libzarn
