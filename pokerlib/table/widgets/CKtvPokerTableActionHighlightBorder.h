#pragma once
// The coloured frame around a table window that holds the keyboard focus, shown only with keyboard shortcuts and
// focus on hover both on; a pointer move over an unfocused table asks for the focus, the frame follows key changes.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IAnimation;
class IWindow;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerTableActionHighlightBorder : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;

    enum ePlayerTurnState : int32_t {
        PLAYER_TURN_STATE_NORMAL = 0,
        PLAYER_TURN_STATE_TURN_TO_ACT = 1,
        PLAYER_TURN_STATE_ALERT = 2,
        PLAYER_TURN_STATE_FOCUSED = 3,
    };

    struct __SDisplayObjectsSet__ {
        ObjectPtr spContainer;
        libzarn::IAnimation* pAnimation = nullptr;
        ObjectPtr spAnimationObject; // keeps the animation's object alive
        std::vector<ObjectPtr> vecColorFill;
    };

    CKtvPokerTableActionHighlightBorder();
    ~CKtvPokerTableActionHighlightBorder() override;
    CKtvPokerTableActionHighlightBorder(const CKtvPokerTableActionHighlightBorder&) = delete;
    CKtvPokerTableActionHighlightBorder& operator=(const CKtvPokerTableActionHighlightBorder&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bShown; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void FillItemsWithColorByState(ePlayerTurnState eState);
    virtual bool IsFocusOnHoverEnabled() const { return m_bFocusOnHover && m_bShortcuts; }

    // How many times a pointer move asked the window for the focus.
    int GetFocusRequests() const { return m_nFocusRequests; }

private:
    libzarn::IWindow* Window() const;
    bool IsWindowFocused() const;
    void OnMouseMove();
    // What a message without a target (window and settings changes) does.
    int HandleWindowMessage(int nId, const CKtvVariant& payload);
    void OnSettingsUpdated(const CKtvVariant& payload);

    libzarn::IStage* m_pStage = nullptr;
    Str m_strContainerName;
    bool m_bShown = false;
    uint32_t m_uColorNormal = 0;
    uint32_t m_uColorTurnToAct = 0;
    uint32_t m_uColorAlert = 0;
    uint32_t m_uColorFocused = 0;
    ePlayerTurnState m_eState = PLAYER_TURN_STATE_NORMAL;
    bool m_bFocusMode = false;
    bool m_bShortcuts = false;
    bool m_bFocusOnHover = false;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplaySets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
    int m_nFocusRequests = 0;
    // Whether this table's window is the key window, as its key changes told (the window asked at creation), so
    // that a pointer move over the focused table asks the window nothing.
    bool m_bKeyWindow = false;
    // The focus was asked for since the last key change: asked once, not again on every move.
    bool m_bFocusAsked = false;
};

} // namespace ktvpokerlib
