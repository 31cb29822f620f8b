#pragma once
// The table's bet slider: a back, a fill, a thumb, two buttons and five labelled steps (minimum, three quick bets,
// maximum) at equal spacing between the button centres, the value interpolated linearly between visible steps. A
// press or drag sets a pending value that the release commits; step labels select their amount.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/base/SColor.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/layouts/CLayoutBase.h"
#include "pokerlib/displayobject/sliders/CGlobalPointMapper.h"
#include "pokerlib/displayobject/sliders/IKtvBetSlider.h"
#include "pokerlib/displayobject/sliders/IKtvStepsBetSlider.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CStepsBetSlider2 : public libzarn::CLayoutBase, public IKtvBetSlider, public IKtvStepsBetSlider {
public:
    static constexpr const char* TYPE_NAME = "stepsbetslider2";
    // Dispatched with a pointer to the committed value (SetValue, SetLimits) or the pending value (drag).
    static constexpr const char* EVENT_SLIDER_CHANGED = "event_slider_change";
    static constexpr int STEP_COUNT = 5;
    // Pointer travel along the axis after a press that does not yet start a drag.
    static constexpr int DEAD_ZONE_PX = 8;
    static constexpr int MIN_REPEAT_INTERVAL_MS = 1;
    static constexpr int MAX_REPEAT_STEPS_PER_FRAME = 64;

    static std::shared_ptr<CStepsBetSlider2> Create();
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);
    ~CStepsBetSlider2() override;

    // IKtvBetSlider
    bool SetLimits(int64_t min, int64_t max, int64_t step) override;
    // The pending value while a press on the thumb or the track is active, else the committed one.
    int64_t GetValue() const override { return m_bActive ? m_llPendingValue : m_llValue; }
    bool SetValue(int64_t value) override;
    void GoToMax() override { SetValue(m_llMax); }
    void GoToMin() override { SetValue(m_llMin); }
    int64_t GetMin() const override { return m_llMin; }
    int64_t GetMax() const override { return m_llMax; }
    // Grid moves are the buttons' only; this does nothing.
    void MoveSteps(int) override {}
    // IKtvStepsBetSlider
    bool SetStepValue(unsigned int index, int64_t value, const TKtvString<char>& text) override;

    virtual int64_t GetStepDelta(int n) const;
    virtual libzarn::TRect<int> GetThumbBounds() const;
    virtual void UpdateThumbAndFillByX(int x);
    virtual void UpdateThumbAndFillByY(int y);
    virtual void SetValueInternal(int64_t value);
    virtual void LayoutStepTextsWithThumb(int64_t value, bool moveThumb);
    virtual void SetStepText(int index, const TKtvString<char>& text, bool isLangId);
    // Restyles the step only when the colour or the font differ from the ones it shows.
    virtual void SetStepTextColor(int index, uint32_t color, const TKtvString<char>& font);
    virtual int CalculateScaleLen() const;
    virtual void SetValueInternalByXPos(int x);
    virtual void SetValueInternalByYPos(int y);
    virtual void CreateStepTextObject(int index, const CKtvVariant& definition);
    virtual void ResetRepeatTimer();

    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void OnAddedToParent() override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    void OnMeasure(int widthSpec, int heightSpec) override;
    void UpdateFrame(long long elapsedMs) override;
    void Render(libzarn::CRenderSupport* support, float parentAlpha) override;
    bool OnLClick(const CKtvVariant& message) override;
    bool OnLClickEnd(const CKtvVariant& message) override;
    bool OnMouseMove(const CKtvVariant& message) override;
    bool OnMouseLeave(const CKtvVariant& message) override;
    void SetStage(libzarn::IStage* stage) override;

    int64_t GetCommittedValue() const { return m_llValue; }
    int64_t GetPendingValue() const { return m_llPendingValue; }
    int64_t GetStepAmount(int index) const { return m_vecStepValues[static_cast<size_t>(index)]; }
    bool IsVertical() const { return m_bVertical; }
    bool IsActive() const { return m_bActive; }
    bool IsMoved() const { return m_bMoved; }
    bool IsDecreaseHeld() const { return m_bDecreaseHeld; }
    bool IsIncreaseHeld() const { return m_bIncreaseHeld; }
    int GetScaleLength() const { return m_nScaleLen; }
    int GetRepeatInterval() const { return m_nRepeatInterval; }
    int GetRepeatStartDelay() const { return m_nRepeatStartDelay; }
    // Whether the inner step counts in the scale now (ends: always).
    bool IsStepShown(int index) const;
    // The step's centre on the axis, as last laid out.
    int GetStepCentre(int index) const;
    const std::vector<std::shared_ptr<libzarn::IDisplayObject>>& GetStepObjects() const { return m_vecStepObjects; }
    const std::shared_ptr<libzarn::IDisplayObject>& GetThumb() const { return m_spThumb; }
    const std::shared_ptr<libzarn::IDisplayObject>& GetFill() const { return m_spFill; }
    const std::shared_ptr<libzarn::IDisplayObject>& GetDecreaseButton() const { return m_spDecrease; }
    const std::shared_ptr<libzarn::IDisplayObject>& GetIncreaseButton() const { return m_spIncrease; }
    const libzarn::TRect<int>& GetBackActiveOffsets() const { return m_rcBackActiveOffsets; }

protected:
    CStepsBetSlider2();

private:
    struct SKnot {
        int64_t value;
        int pos;
    };
    // The shown steps as knots, in place: a drag reads them on every move.
    struct SKnots {
        std::array<SKnot, STEP_COUNT> at;
        size_t count = 0;
        const SKnot& front() const { return at[0]; }
        const SKnot& back() const { return at[count ? count - 1 : 0]; }
    };
    int Centre(const libzarn::IDisplayObject* object) const;
    int AxisOf(const libzarn::TPoint<int>& p) const { return m_bVertical ? p.y : p.x; }
    libzarn::TPoint<int> LocalPoint(const CKtvVariant& message);
    void ReadParts(const CKtvVariant& definition);
    void ReadSteps(const CKtvVariant& definition);
    // Which inner steps count: each above the last shown amount and below the next candidate and the maximum.
    void ComputeShownSteps();
    // Minimum, the shown inner steps, maximum, with their positions on the axis, from the decrease end.
    SKnots Knots() const;
    int PositionOfValue(int64_t value) const;
    void SetValueFromAxis(int pos);
    void UpdateThumbAndFill(int pos);
    void UpdateFill();
    void UpdateStepColours();
    void AnnounceCommitted();
    void ProceedWithButtonClick(bool& held, int64_t delta);
    void PlayClickSound();
    bool InStep(int index, const libzarn::TPoint<int>& p) const;
    void MoveThumbBy(const libzarn::TPoint<int>& p);
    void RunRepeatSteps(long long elapsedMs);
    void RegisterForFrames();

    int64_t m_llValue = 0;
    int64_t m_llPendingValue = 0;
    int64_t m_llMin = 0;
    int64_t m_llMax = 0;
    int64_t m_llStep = 4;
    int m_nLastPointer = 0;
    TKtvString<char> m_strStepTextLangIdPrefix{"table.buttons.quickBet."};
    bool m_bVertical = true;
    bool m_bActive = false;
    bool m_bWaitingForMove = false;
    bool m_bMoved = false;
    int m_nDragOffset = 0;
    libzarn::TPoint<int> m_ptPress;
    libzarn::TRect<int> m_rcBackActiveOffsets;
    float m_fButtonInflateRatio = 1.0f;
    bool m_bDecreaseHeld = false;
    bool m_bIncreaseHeld = false;
    int m_nRepeatStartDelay = 2000;
    int m_nRepeatInterval = 1000;
    long long m_llHoldTime = 0;
    long long m_llRepeatTime = 0;
    bool m_bRepeating = false;
    CGlobalPointMapper m_pointMapper;
    std::shared_ptr<libzarn::IDisplayObject> m_spBack;
    std::shared_ptr<libzarn::IDisplayObject> m_spThumb;
    std::shared_ptr<libzarn::IDisplayObject> m_spFill;
    std::shared_ptr<libzarn::IDisplayObject> m_spIncrease;
    std::shared_ptr<libzarn::IDisplayObject> m_spDecrease;
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> m_vecStepObjects;
    std::vector<libzarn::ITextField*> m_vecStepTexts;
    std::vector<std::vector<libzarn::IDisplayObject*>> m_vecStepColorTargets;
    std::vector<int64_t> m_vecStepValues = std::vector<int64_t>(STEP_COUNT, 0);
    std::vector<bool> m_vecStepShown = std::vector<bool>(STEP_COUNT, false);
    std::vector<int> m_vecStepCentres = std::vector<int>(STEP_COUNT, 0);
    // The colour and font each step shows, so that an unchanged style does no text work.
    std::vector<uint32_t> m_vecAppliedColor = std::vector<uint32_t>(STEP_COUNT, 0);
    std::vector<TKtvString<char>> m_vecAppliedFont = std::vector<TKtvString<char>>(STEP_COUNT);
    std::vector<bool> m_vecStyled = std::vector<bool>(STEP_COUNT, false);
    // The selected steps (a bit each) the styles were last applied for by UpdateStepColours, -1 when unknown: a
    // drag within one segment restyles nothing and so skips the five comparisons.
    int m_nStyledSelection = -1;
    int m_nScaleLen = 0;
    int m_nLastWidthSpec = 0;
    int m_nLastHeightSpec = 0;
    uint32_t m_uNormalTextColor = 0x00ADADADu;
    uint32_t m_uSelectedTextColor = 0x00FFFFFFu;
    TKtvString<char> m_strNormalFont;
    TKtvString<char> m_strSelectedFont;
    TKtvString<char> m_strMinStepTextLangId;
    TKtvString<char> m_strMaxStepTextLangId;
};

} // namespace ktvpokerlib
