#pragma once
// The control bar of the hand replayer table: hand and step navigation, play and pause, the replayed hand's number;
// a press of one of its buttons posts the replayer's control message to the stage while the bar is shown.

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CTextField;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerTableReplayUI : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;

    // The buttons of the bar, in the order of the control messages they post (110220 + index).
    enum eButton : int {
        BUTTON_NEXT_STEP,
        BUTTON_PREV_STEP,
        BUTTON_PLAY,
        BUTTON_STOP,
        BUTTON_GOTO_START,
        BUTTON_GOTO_END,
        BUTTON_GOTO_FLOP,
        BUTTON_GOTO_TURN,
        BUTTON_GOTO_RIVER,
        BUTTON_PREV_HAND,
        BUTTON_NEXT_HAND,
        BUTTON_COUNT
    };
    // The id suffix of a button after the container's id.
    static const char* ButtonSuffix(eButton eWhich);

    struct __SDisplayObjectsSet__ {
        ObjectPtr spContainer;
        std::shared_ptr<libzarn::CTextField> spHandIdText;
        std::array<ObjectPtr, BUTTON_COUNT> aButtons;
    };

    CKtvPokerTableReplayUI() = default;
    ~CKtvPokerTableReplayUI() override = default;
    CKtvPokerTableReplayUI(const CKtvPokerTableReplayUI&) = delete;
    CKtvPokerTableReplayUI& operator=(const CKtvPokerTableReplayUI&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bVisible) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual bool GetPaused() const { return m_bPaused; }
    virtual void SetPaused(bool bPaused);
    virtual void SetHandId(uint64_t uHandId);
    virtual void UpdateUINavigationButtons(bool bAtFirstStep, bool bAtLastStep, bool bHasPreviousHand,
                                           bool bHasNextHand, bool bHasFlop, bool bHasTurn, bool bHasRiver);

    uint64_t GetHandId() const { return m_uHandId; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateHandIdLabel();
    virtual void UpdatePlayButtonState();

private:
    // The stored navigation states, applied to the current set.
    void ApplyNavigationStates();
    int ButtonOf(const libzarn::IDisplayObject* pTarget) const;

    Str m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    uint64_t m_uHandId = 0;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplaySets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
    bool m_bPaused = true;
    // Previous hand visible, next hand visible, then enabled: previous step, next step, start, end, flop, turn, river.
    bool m_bPrevHandVisible = false;
    bool m_bNextHandVisible = false;
    bool m_bPrevStepEnabled = false;
    bool m_bNextStepEnabled = false;
    bool m_bGotoStartEnabled = false;
    bool m_bGotoEndEnabled = false;
    bool m_bGotoFlopEnabled = false;
    bool m_bGotoTurnEnabled = false;
    bool m_bGotoRiverEnabled = false;
};

} // namespace ktvpokerlib
