#pragma once
// The levelled-cash flip variant's equity bar: the clip of its progress group
// moves to 1 - equity / 100, by a linear tween for a changed value and at once
// for the first or an unchanged one; the fill takes the mode's tint.

#include <cstdint>
#include <memory>

#include "client/games/tumblo/CKtvTumbloPlayerEquityBoxCtrl.h"

namespace libzarn {
class CTween;
}

namespace ketra_tumblo {

class CKtvVortanFlipsPlayerAIEIndicatorCtrl : public CKtvTumbloPlayerEquityBoxCtrl {
public:
    static constexpr int64_t DEFAULT_TWEEN_MS = 300;

    struct __SVortanFlipsDisplayObjectsSet__ : public __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> m_spProgressClipGroup;
        std::shared_ptr<libzarn::IDisplayObject> m_spProgressFill;
    };

    CKtvVortanFlipsPlayerAIEIndicatorCtrl() = default;
    ~CKtvVortanFlipsPlayerAIEIndicatorCtrl() override;

    // Hiding also drops a running tween and empties the bar.
    bool Show(bool bShow) override;
    // A running tween ends first.
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    // Moves the bar; no text is written.
    bool ShowValue(float fEquity, bool bWinMode) override;
    std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) override;
    // "timeTweenEquityChange" of 15 ms or less lasts one frame at the
    // application's frame-rate limit.
    bool ReadConfigurationValues(const CKtvVariant& configuration) override;

    int64_t GetTweenDuration() const { return m_llTweenDuration; }
    std::shared_ptr<libzarn::CTween> GetTween() const { return m_spTween; }

private:
    void FinishRunningTween();
    void DropTween();
    void ApplyAtOnce(__SVortanFlipsDisplayObjectsSet__& set, float fClip, uint32_t uColor);
    void StartTween(__SVortanFlipsDisplayObjectsSet__& set, float fClip, uint32_t uColor);

    int64_t m_llTweenDuration = DEFAULT_TWEEN_MS;
    std::shared_ptr<libzarn::CTween> m_spTween;
};

} // namespace ketra_tumblo
