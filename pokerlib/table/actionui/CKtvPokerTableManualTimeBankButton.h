#pragma once
// The hero's time bank button: pops in for his turn, asks the server once per turn for the time bank (on a click or,
// with "automaticTimebank", shortly before the time to act runs out) and counts the granted time down.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CTween;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvCommonDBUserSettingsTable;
class IKtvPokerTable;

class CKtvPokerTableManualTimeBankButton : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static const Str CONTAINER_ID;
    // The longest countdown shown; the server's seconds are clamped to it.
    static constexpr uint32_t MAX_SECONDS = 3600;

    struct __SDisplayObjectsSet__ {
        ObjectPtr spContainer;
        ObjectPtr spTimerText;
        libzarn::ITextField* pTimerText = nullptr;
        ObjectPtr spBadge;
        ObjectPtr spImage;
        ObjectPtr spButton;
    };

    explicit CKtvPokerTableManualTimeBankButton(IKtvPokerTable* pTable);
    ~CKtvPokerTableManualTimeBankButton() override;
    CKtvPokerTableManualTimeBankButton(const CKtvPokerTableManualTimeBankButton&) = delete;
    CKtvPokerTableManualTimeBankButton& operator=(const CKtvPokerTableManualTimeBankButton&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bShown; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // Starts the countdown of the granted seconds (clamped to MAX_SECONDS) under the button's stage lock; 0 hides
    // the button.
    virtual void Activate(uint32_t uSeconds);
    virtual void TimerTick();
    virtual void OnHideComplete(const CKtvVariant& argument);
    virtual void SetNumHandCardsAndPlayers(int32_t nCards, int32_t nPlayers);
    virtual void AssignObjects(libzarn::IStage* pStage);
    // Asks for the time bank; false when nothing was sent (already asked this turn, or refused).
    virtual bool SendTimebankActivation();
    virtual void ScheduleAutomaticTimebank(bool bCancel);

    int32_t GetActiveSeconds() const { return m_nActiveSeconds; }
    // For tests: the steady clock the countdown and the automatic time bank read.
    void SetClock(Clock fnClock) { m_fnClock = std::move(fnClock); }

private:
    // OnMessage's work, under the stage lock.
    int HandleMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload);
    std::chrono::steady_clock::time_point Now() const;
    bool IsAutomaticTimebankOn() const;
    // Milliseconds left for the hero to act; false without a turn of his.
    bool HeroMillisecondsLeft(int64_t& llLeft) const;
    bool IsLatchedForCurrentTurn() const;
    void DropTween();
    void StartPopIn();
    void StartPopOut();
    void CheckAutomaticActivation();
    void Restore();

    IKtvPokerTable* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    Str m_strContainerName;
    bool m_bShown = false;
    // Popping out: shown until the hide animation ends, and shown again by the next turn.
    bool m_bHiding = false;
    int32_t m_nActiveSeconds = 0;
    std::shared_ptr<libzarn::CTween> m_spTween;
    bool m_bRotating = false;
    std::chrono::steady_clock::time_point m_tpActivation;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplaySets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
    IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
    Clock m_fnClock;
    // The turn (hand and action id) the time bank was asked for: one request per turn.
    bool m_bLatched = false;
    uint64_t m_uLatchedHand = 0;
    int32_t m_nLatchedAid = 0;
    // Numbers the hide animations so that a late completion of an earlier one is ignored.
    long long m_llHideNumber = 0;
    // Held by completions that run on the render thread; gone once the button is.
    std::shared_ptr<int> m_spAlive = std::make_shared<int>(0);
};

} // namespace ktvpokerlib
