#pragma once
// The blinds panel of the multiplier sit-and-go table: current and next blinds from the tournament record and a
// seven-segment countdown to the next level with a blinking colon; polls the table state once a level ran out.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IDisplayObject;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CDigitalDigitCell;
class IKtvPokerTable;

class CZentrixBlindsPanel : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    using Obj = std::shared_ptr<libzarn::IDisplayObject>;
    struct __SDisplayObjectsSet__ {
        Obj root, timerLayout, colonLayout, extraFeatureIndicator;
        std::shared_ptr<libzarn::ITextField> smallBlindText, bigBlindText, nextBlindsText;
        std::vector<std::shared_ptr<CDigitalDigitCell>> digits;
        // The colon layout's dots, found with the set.
        std::vector<Obj> colonDots;
    };
    static constexpr long long TIMER_MS = 500;
    // The countdown never shows more than 99:59.
    static constexpr int32_t MAX_SHOWN_SECONDS = 99 * 60 + 59;

    explicit CZentrixBlindsPanel(IKtvPokerTable* pTable);
    ~CZentrixBlindsPanel() override;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // 275 from the timer layout while visible: one countdown tick.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // "sb", "bb" (hundredths) and "nextLevel" {"sb", "bb", "time"}; an empty record re-reads the table state.
    virtual void Update(const CKtvVariant& record);
    // The root's visibility without touching the visible flag.
    virtual void SetUIContentVisible(bool bVisible);
    virtual void ShowExtraFeatureIndicator(bool bShow);
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateTimeLeftUI(bool bBlinkTick);
    virtual void SetupTimerUIInitialState();

    // Read by tests.
    uint64_t GetLevelEnd() const { return m_uLevelEnd; }
    bool IsAwaitingNewLevel() const { return m_bAwaitingNewLevel; }
    bool IsTimerArmed() const { return m_bTimerArmed; }
    bool IsColonOn() const { return m_bColonOn; }
    uint32_t GetLastColor() const { return m_uLastColor; }
    bool IsIndicatorShown() const { return m_bIndicatorShown; }
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }

private:
    void ReadTimerSettings(const CKtvVariant& tag);
    // The first nChars characters of the digits text, each on its cell while there are cells.
    void SetDigits(const char* pszDigits, size_t nChars, uint32_t uColor);
    void BlankDigits();
    void PaintColon(uint32_t uColor);
    void ArmTimer(bool bArm);
    void SetRootVisible(bool bVisible);

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    IKtvPokerTable* m_pTable = nullptr;
    TKtvString<char> m_strContainerId;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    float m_fAlphaOff = 0.5f;
    float m_fAlphaOn = 1.0f;
    uint32_t m_uColorOff = 0;
    uint32_t m_uLastColor = 0;
    std::vector<std::pair<int32_t, uint32_t>> m_vecColorsOn;
    uint64_t m_uLevelEnd = 0;
    bool m_bTimerArmed = false;
    bool m_bColonOn = false;
    bool m_bAwaitingNewLevel = false;
    int64_t m_llSmallBlind = 0;
    int64_t m_llBigBlind = 0;
    TKtvString<char> m_strSavedSmallBlind, m_strSavedBigBlind, m_strSavedNextBlinds;
    bool m_bIndicatorShown = false;
    bool m_bSavedVisibility = true;
};

} // namespace ktvpokerlib
