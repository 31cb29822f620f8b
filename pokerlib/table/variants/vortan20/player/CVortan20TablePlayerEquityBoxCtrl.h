#pragma once
// A levelled seat's all-in equity drawn as a bar: the clip of its fill group moves towards 1 - equity / 100 (at once
// for the first value or an unchanged one, else by a tween), and the fill takes the colour of the equity's kind.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "pokerlib/table/seats/CKtvPokerTablePlayerEquityBox.h"

namespace libzarn {
class CTween;
}

namespace ktvpokerlib {

class CVortan20TablePlayerEquityBoxCtrl : public CKtvPokerTablePlayerEquityBox {
public:
    static constexpr int64_t kDefaultTweenMs = 300;

    struct __SVortan20DisplayObjectsSet__ : public __SPlayerDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> m_spProgressClipGroup;
        std::shared_ptr<libzarn::IDisplayObject> m_spProgressFill;
    };

    explicit CVortan20TablePlayerEquityBoxCtrl(IKtvPokerTable* pTable = nullptr);
    ~CVortan20TablePlayerEquityBoxCtrl() override;

    // Hiding forgets the last equity and empties the bar.
    bool Show(bool bShow) override;
    // A running bar animation ends first.
    void OnBeforeOrientationChanged(Orientation eOrientation) override;
    void UpdateLabel() override;
    std::unique_ptr<__SPlayerDisplayObjectsSet__> CreatePlayerDisplayObjectsSet() override;
    void AssignAdditionalObjects(__SPlayerDisplayObjectsSet__& set, const CKtvVariant& layout) override;
    // The kind colours fill the class-wide map once; "timeTweenEquityChange" of 15 ms or less lasts one frame.
    void ReadConfigurationValues(const CKtvVariant& config) override;

    // The colour of an equity kind, opaque; 0xFF333333 for a kind without one.
    static uint32_t KindColor(int32_t nKind);
    // The configured tween time; 15 ms or less is one frame at the frame-rate limit (60 without one).
    static int64_t TweenTimeFor(int64_t llConfiguredMs, int nFrameRateLimit);
    // Empties the class-wide colour map (tests that configure several tables).
    static void ResetClassWideColorsForTests();

    float GetLastEquity() const { return m_fLastEquity; }
    int64_t GetTweenEquityChangeTime() const { return m_nTweenEquityChangeTime; }
    std::shared_ptr<libzarn::CTween> GetEquityTween() const { return m_pEquityTween; }

private:
    void FinishRunningTween();
    void ApplyAtOnce(__SVortan20DisplayObjectsSet__& set, float fClip, uint32_t uColor);
    void StartTween(__SVortan20DisplayObjectsSet__& set, float fClip, uint32_t uColor);

    float m_fLastEquity = -1.0f;
    int64_t m_nTweenEquityChangeTime = kDefaultTweenMs;
    std::shared_ptr<libzarn::CTween> m_pEquityTween;

    static std::map<int32_t, uint32_t> ms_mapVortanLabelColors;
    static std::mutex ms_mutexVortanColors;
    static std::atomic<bool> ms_bVortanColorsFilled;
};

} // namespace ktvpokerlib
