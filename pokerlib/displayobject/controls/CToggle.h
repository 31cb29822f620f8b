#pragma once
// An on/off switch of an off and an on picture that cross-fade, a thumb sliding between two mirrored positions
// and a disabled picture. A click animates it; the state flips when the thumb's tween completes and is announced.

#include <memory>

#include "framework/displayobj/layouts/CLayoutBase.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CTween;
}

namespace ktvpokerlib {

class CToggle : public libzarn::CLayoutBase {
public:
    static constexpr const char* TYPE_NAME = "toggle";
    // Dispatched with a pointer to the new state (bool) after a click flipped it.
    static constexpr const char* EVENT_TOGGLE_CHANGED = "event_toggle_changed";
    // Posted with the new state (bool) after a click flipped it.
    static constexpr int ZRM_KTVPOKERLIB_TOGGLE_CHANGED = 110218;
    // Posted with the empty variant after the first layout pass, once.
    static constexpr int ZRM_KTVPOKERLIB_TOGGLE_LAYOUT = 110219;
    static constexpr long long DEFAULT_TWEEN_TIME_MS = 200;

    static std::shared_ptr<CToggle> Create();
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);
    ~CToggle() override;

    // Flips the state and announces it; runs on the render thread from the juggler, so under the stage lock.
    virtual void OnTweenThumbCompleted(const CKtvVariant& argument);
    // The thumb's x for the state: a quarter of its width in from the off picture's left, mirrored when on.
    int CalculateThumbPosition(bool on) const;

    // Silent: moves the thumb and swaps the pictures' alphas.
    void SetSelectedState(bool selected) override;
    void SetEnabled(bool enabled) override;
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    void OnMeasure(int widthSpec, int heightSpec) override;
    void Render(libzarn::CRenderSupport* support, float parentAlpha) override;
    // Ignored while the thumb's tween runs: the state it aims at is already the next one.
    bool OnLClick(const CKtvVariant& message) override;
    void SetStage(libzarn::IStage* stage) override;

    bool IsAnimated() const { return m_bAnimate; }
    bool IsThumbTweenRunning() const;
    const std::shared_ptr<libzarn::IDisplayObject>& GetOffPicture() const { return m_spOff; }
    const std::shared_ptr<libzarn::IDisplayObject>& GetOnPicture() const { return m_spOn; }
    const std::shared_ptr<libzarn::IDisplayObject>& GetThumb() const { return m_spThumb; }
    const std::shared_ptr<libzarn::IDisplayObject>& GetDisabledPicture() const { return m_spDisabled; }

protected:
    CToggle();

private:
    std::shared_ptr<libzarn::IDisplayObject> MakePart(const CKtvVariant& definition, const char* key);
    std::shared_ptr<libzarn::CTween> MakeTween(const std::shared_ptr<libzarn::IDisplayObject>& part,
                                               long long timeMs, const TKtvString<char>& transition);
    void PlaceThumb();
    void ShowPartsForEnabledState();
    void StartClickAnimation();

    bool m_bLayoutAnnounced = false;
    bool m_bAnimate = true;
    std::shared_ptr<libzarn::IDisplayObject> m_spOff;
    std::shared_ptr<libzarn::IDisplayObject> m_spOn;
    std::shared_ptr<libzarn::IDisplayObject> m_spThumb;
    std::shared_ptr<libzarn::IDisplayObject> m_spDisabled;
    std::shared_ptr<libzarn::CTween> m_spOffTween;
    std::shared_ptr<libzarn::CTween> m_spOnTween;
    std::shared_ptr<libzarn::CTween> m_spThumbTween;
};

} // namespace ktvpokerlib
