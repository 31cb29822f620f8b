#pragma once
// The full-screen celebration of the flip game's top prize: background, title,
// message and ticket animations at once; when the ticket ends the screen takes
// a click (308196), and the click asks the game to close it (308197).

#include <array>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class IAnimation;
}

namespace ketra_tumblo {

class CKtvTumbloMainPrizeWinAniCtrl : public libzarn::IWindowMessageCallback, public ktvpokerlib::IKtvAppCommonUIView {
public:
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
        std::shared_ptr<libzarn::IDisplayObject> m_spBackgroundAnimation;
        libzarn::IAnimation* m_pBackgroundAnimation = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> m_spTouchQuad;
        std::shared_ptr<libzarn::IDisplayObject> m_spTitleAnimation;
        libzarn::IAnimation* m_pTitleAnimation = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> m_spMessageAnimation;
        libzarn::IAnimation* m_pMessageAnimation = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> m_spMessageText;
        std::shared_ptr<libzarn::IDisplayObject> m_spTicketAnimation;
        libzarn::IAnimation* m_pTicketAnimation = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> m_spSingleValueText;
        std::shared_ptr<libzarn::IDisplayObject> m_spMainPrizeText;
        std::shared_ptr<libzarn::IDisplayObject> m_spSecondRowText;
    };

    CKtvTumbloMainPrizeWinAniCtrl() = default;
    ~CKtvTumbloMainPrizeWinAniCtrl() override = default;
    CKtvTumbloMainPrizeWinAniCtrl(const CKtvTumbloMainPrizeWinAniCtrl&) = delete;
    CKtvTumbloMainPrizeWinAniCtrl& operator=(const CKtvTumbloMainPrizeWinAniCtrl&) = delete;

    // While visible: the ticket's end makes the screen touchable, a release on it
    // asks to close.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    // The definitions are not read.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Hiding stops and rewinds every animation and empties the message.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void SetTextMessage(const TKtvString<char>& strText);
    // An empty second row shows the main value alone on the single-value line.
    virtual void SetTicketTextValues(const TKtvString<char>& strMain, const TKtvString<char>& strSecondRow);
    virtual void PlayMainAnimation();
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void ResetUIToInitialState();

    const TKtvString<char>& GetTextMessage() const { return m_strMessage; }

private:
    // Per animation (background, title, message, ticket): whether it played and
    // where, across a stage change.
    struct SSavedAnimation {
        bool bPlaying = false;
        float fFraction = 0.0f;
    };

    void ApplyTexts(__SDisplayObjectsSet__& set);
    std::array<libzarn::IAnimation*, 4> Animations(const __SDisplayObjectsSet__& set) const;
    std::array<libzarn::IDisplayObject*, 4> AnimationObjects(const __SDisplayObjectsSet__& set) const;

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    TKtvString<char> m_strMessage;
    TKtvString<char> m_strTicketMain;
    TKtvString<char> m_strTicketSecondRow;
    ktvpokerlib::TKtvStageRecords<__SDisplayObjectsSet__> m_records;
    bool m_bSavedTouchable = false;
    std::array<SSavedAnimation, 4> m_arrSaved{};
};

} // namespace ketra_tumblo
