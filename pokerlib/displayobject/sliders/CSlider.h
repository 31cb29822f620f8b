#pragma once
// A horizontal slider of a 64-bit amount built from a track, a thumb and decrease and increase buttons that it
// measures, places, draws and hit-tests itself; drag, track presses and held buttons (with auto-repeat) move it.

#include <cstdint>
#include <memory>

#include "framework/base/TRect.h"
#include "framework/displayobj/layouts/CLayoutBase.h"
#include "pokerlib/displayobject/sliders/IKtvBetSlider.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerSoundsManager;

class CSlider : public libzarn::CLayoutBase, public IKtvBetSlider {
public:
    static constexpr const char* TYPE_NAME = "slider";
    // Dispatched on the slider with a pointer to its int64 value.
    static constexpr const char* EVENT_SLIDER_CHANGED = "event_slider_change";
    // Auto-repeat bounds: the interval is at least this, and at most this many steps are made in one frame.
    static constexpr int MIN_REPEAT_INTERVAL_MS = 1;
    static constexpr int MAX_REPEAT_STEPS_PER_FRAME = 64;

    static std::shared_ptr<CSlider> Create();
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // IKtvBetSlider
    bool SetLimits(int64_t min, int64_t max, int64_t step) override;
    int64_t GetValue() const override { return m_llValue; }
    bool SetValue(int64_t value) override;
    void GoToMax() override { SetValue(m_llMax); }
    void GoToMin() override { SetValue(m_llMin); }
    int64_t GetMin() const override { return m_llMin; }
    int64_t GetMax() const override { return m_llMax; }
    void MoveSteps(int n) override;

    virtual int64_t GetStepDelta(int n) const;
    virtual void AddStep() { MoveSteps(1); }
    virtual void SubstractStep() { MoveSteps(-1); }
    // The grid value nearest to the fraction f of the range; the limits at or beyond the ends.
    virtual int64_t CalculateSliderValue(float f) const;
    virtual void CalculateFilledPartSize();
    // The part's rectangle in slider pixels; an image counts only with its active area.
    virtual libzarn::TRect<int> GetImageBounds(const std::shared_ptr<libzarn::IDisplayObject>& part) const;
    virtual void ProceedWithButtonClick(bool& held, int64_t delta);
    virtual void PlayClickSound();
    virtual void ResetRepeatTimer();

    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void OnAddedToParent() override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    void OnMeasure(int widthSpec, int heightSpec) override;
    void UpdateFrame(long long elapsedMs) override;
    void Render(libzarn::CRenderSupport* support, float parentAlpha) override;
    bool OnLClick(const CKtvVariant& message) override;
    bool OnLClickEnd(const CKtvVariant& message) override;
    bool OnMouseOver(const CKtvVariant& message) override;
    bool OnMouseMove(const CKtvVariant& message) override;
    bool OnMouseLeave(const CKtvVariant& message) override;
    bool CanScrollHorizontallyOnTouch(int direction) const override;
    void SetStage(libzarn::IStage* stage) override;

    int64_t GetStep() const { return m_llStep; }
    int GetFilledLength() const { return m_nFilledLength; }
    bool IsDragging() const { return m_bDragging; }
    bool IsDecreaseHeld() const { return m_bDecreaseHeld; }
    bool IsIncreaseHeld() const { return m_bIncreaseHeld; }
    bool IsRepeating() const { return m_bRepeating; }
    int GetRepeatStartDelay() const { return m_nRepeatStartDelay; }
    int GetRepeatInterval() const { return m_nRepeatInterval; }
    int GetContinuousClickDifference() const { return m_nContinuousClickDiff; }
    float GetButtonInflateRatio() const { return m_fButtonInflateRatio; }
    const std::shared_ptr<libzarn::IDisplayObject>& GetTrack() const { return m_spTrack; }
    const std::shared_ptr<libzarn::IDisplayObject>& GetThumb() const { return m_spThumb; }
    const std::shared_ptr<libzarn::IDisplayObject>& GetDecreaseButton() const { return m_spDecrease; }
    const std::shared_ptr<libzarn::IDisplayObject>& GetIncreaseButton() const { return m_spIncrease; }
    // The button's hover and hold rectangle: its own grown by the inflate ratio around its centre.
    libzarn::TRect<int> GetInflatedButtonRect(const std::shared_ptr<libzarn::IDisplayObject>& button) const;

    // A part's bounds in its owner's pixels: pivot and own scale, size times the owner's scale, inset by an image's
    // active area (not for a texture without size).
    static libzarn::TRect<int> PartBounds(const std::shared_ptr<libzarn::IDisplayObject>& part, float ownerScaleX,
                                          float ownerScaleY);
    // The button's rectangle grown by (ratio - 1) of its size around its centre, edges limited to the int range.
    static libzarn::TRect<int> InflatedRect(const std::shared_ptr<libzarn::IDisplayObject>& button, float ratio);

protected:
    CSlider();

private:
    void ReadPart(const CKtvVariant& definition, const char* key, std::shared_ptr<libzarn::IDisplayObject>& part);
    void AnnounceValue();
    libzarn::TPoint<int> LocalPoint(const CKtvVariant& message);
    // The part bounds, twice as high around their centre with the extended touch area.
    libzarn::TRect<int> PressBounds(const std::shared_ptr<libzarn::IDisplayObject>& part) const;
    int ThumbWidth() const;
    int ThumbMeasuredWidth() const;
    void HoverButtons(const libzarn::TPoint<int>& p, const CKtvVariant& message);
    bool MoveHeldButton(bool& held, const std::shared_ptr<libzarn::IDisplayObject>& button,
                        const libzarn::TPoint<int>& p, const CKtvVariant& message);
    bool ReleaseHeldButton(bool& held, const std::shared_ptr<libzarn::IDisplayObject>& button,
                           const CKtvVariant& message);
    void RunRepeatSteps(long long elapsedMs);
    void RegisterForFrames();

    int64_t m_llValue = 0;
    int64_t m_llMin = 0;
    int64_t m_llMax = 0;
    int64_t m_llStep = 4;
    bool m_bExtendedTouchArea = false;
    libzarn::SColor m_clrBackground{0u};
    libzarn::SColor m_clrFill{0u};
    libzarn::SColor m_clrThumbHover{0u};
    libzarn::SColor m_clrThumb{0u};
    int m_nFilledLength = 0;
    std::shared_ptr<libzarn::IDisplayObject> m_spTrack;
    std::shared_ptr<libzarn::IDisplayObject> m_spDecrease;
    std::shared_ptr<libzarn::IDisplayObject> m_spIncrease;
    std::shared_ptr<libzarn::IDisplayObject> m_spThumb;
    int m_nDragOffset = 0;
    bool m_bSetValueByThumbClickArea = false;
    bool m_bDragging = false;
    bool m_bDecreaseHeld = false;
    bool m_bIncreaseHeld = false;
    int m_nRepeatStartDelay = 2000;
    int m_nRepeatInterval = 1000;
    int m_nContinuousClickDiff = 500;
    float m_fButtonInflateRatio = 1.0f;
    long long m_llHoldTime = 0;
    long long m_llRepeatTime = 0;
    bool m_bRepeating = false;
    IKtvPokerSoundsManager* m_pSoundsManager = nullptr;
};

} // namespace ktvpokerlib
