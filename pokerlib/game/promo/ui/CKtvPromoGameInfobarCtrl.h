#pragma once
// The strip in which a mini-game tells the player what happens: one text (or text id) that may clear itself after
// a time, a colour for the next text only, and show animations of the text and of the background from the bar's
// "infoPanelTweens". What was shown last comes back after an orientation change.

#include <memory>

#include "framework/base/SColor.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IAnimation;
class ITextField;
class ITweenAnimation;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPromoGameInfobarCtrl : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    // A duration up to this keeps the text until it is cleared.
    static constexpr int MAX_DURATION_WITHOUT_TIMER_MS = 15;

    CKtvPromoGameInfobarCtrl() = default;
    ~CKtvPromoGameInfobarCtrl() override;
    CKtvPromoGameInfobarCtrl(const CKtvPromoGameInfobarCtrl&) = delete;
    CKtvPromoGameInfobarCtrl& operator=(const CKtvPromoGameInfobarCtrl&) = delete;

    // The text field's timer clears the text (consumed); everything else is passed on.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void SetText(const TKtvString<char>& strText, int nDurationMs, bool bAnimate);
    virtual void SetTextLangId(const TKtvString<char>& strTextId, int nDurationMs, bool bAnimate);
    virtual void ClearText();
    virtual void SetNextShowTextColor(const libzarn::SColor& color);
    virtual void SetTextColor(const libzarn::SColor& color);
    virtual void ShowWithAnimation(const TKtvString<char>& strAnimation, const TKtvString<char>& strText);
    virtual void AssignObjects(libzarn::IStage* pStage);

    const TKtvString<char>& GetLastText() const { return m_strLastText; }
    const TKtvString<char>& GetLastTextId() const { return m_strLastTextId; }
    libzarn::SColor GetTextColor() const { return m_textColor; }

private:
    struct SObjects {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::IDisplayObject> spBackground;
        std::shared_ptr<libzarn::IDisplayObject> spBackgroundAnimationObject;
        libzarn::IAnimation* pBackgroundAnimation = nullptr;
        libzarn::ITweenAnimation* pBackgroundTweens = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spTextAnimationObject;
        libzarn::IAnimation* pTextAnimation = nullptr;
        libzarn::ITweenAnimation* pTextTweens = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spTextObject;
        libzarn::ITextField* pText = nullptr;
    };
    void ShowTextLocked(const TKtvString<char>& strText, bool bIsId, int nDurationMs, bool bAnimate);
    // Replaces the animation's tweens by the entry and starts it (or puts it on its last frame); false without both.
    bool ReplaceAndRun(const CKtvVariant* pTweens, libzarn::IAnimation* pAnimation, libzarn::ITweenAnimation* pTween);
    void StopAndRewind(libzarn::IAnimation* pAnimation);
    void ShowLastFrame(libzarn::IAnimation* pAnimation);

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strBarName;
    bool m_bVisible = false;
    TKtvString<char> m_strLastText;
    TKtvString<char> m_strLastTextId;
    libzarn::SColor m_textColor = 0xFFFFFF;
    libzarn::SColor m_nextShowColor = 0xFFFFFF;
    bool m_bNextShowColorPending = false;
    // The bar configuration's "infoPanelTweens", copied.
    CKtvVariant m_varTweens;
    bool m_bHasTweens = false;
    TKtvString<char> m_strLastAnimation;
    TKtvStageRecords<SObjects> m_records;
    bool m_bOrientationChanging = false;
    libzarn::SColor m_savedTextColor = 0xFFFFFF;
};

} // namespace ktvpokerlib
