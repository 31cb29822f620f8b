#pragma once
// The timers and status icons of one seat: the turn timer keyed on the turn's deadline with the hero's alert five
// seconds before it, an opponent's time-bank countdown from a steady deadline, the disconnected icon and the row.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvPokerPlayerTurnTimer;

namespace libzarn {
class CTextField;
class IAnimateable;
class IDisplayObject;
class IJuggler;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerTableDataPlayerState;
class CKtvPokerTableSeatChildrenPatterns;
class IKtvPokerTable;

class CKtvPokerTableSeatTimers {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;
    // The hero is alerted this long before the deadline.
    static constexpr long long ALERT_BEFORE_MS = 5000;
    // Times to act beyond this are taken as this (seconds).
    static constexpr int32_t MAX_TIME_TO_ACT_S = 3600;
    static constexpr int32_t DEFAULT_SPREAD = 50;
    static constexpr int32_t TURN_MODE_NORMAL = 0;
    static constexpr int32_t TURN_MODE_TIME_BANK = 1;
    static constexpr int32_t TURN_MODE_DISCONNECTED = 2;
    static constexpr int32_t TURN_MODE_NORMAL_AGAIN = 3;

    explicit CKtvPokerTableSeatTimers(IKtvPokerTable* pTable);
    ~CKtvPokerTableSeatTimers();
    CKtvPokerTableSeatTimers(const CKtvPokerTableSeatTimers&) = delete;
    CKtvPokerTableSeatTimers& operator=(const CKtvPokerTableSeatTimers&) = delete;

    // Finds the turn timer, the time-bank group (its text and background under it), the disconnected icon, the
    // sit-out icon and the status container under the seat's root through the patterns.
    void Bind(libzarn::IStage* pStage, const ObjectPtr& spRoot, const CKtvPokerTableSeatChildrenPatterns* pPatterns);
    // The common entry's "turn_mode_icons" "spread".
    void Configure(const CKtvVariant& commonConfig);
    // The turn timer, the hero's alert and an opponent's time bank for a record of this seat, then the status row.
    void OnPlayerData(const CKtvPokerTableDataPlayerState& player, bool bHero, bool bAvatarLeft);
    // The hero's turn ends or the seat empties: the timer hides and a pending alert is cancelled.
    void StopTurn();
    // Starts (seconds above 0) or stops the time-bank countdown.
    void ActivateTimeBankTimer(uint32_t uSeconds);
    void OnTimeBankTimerTick();
    // Posts the time-to-act alert and plays the alert sound.
    void AlertTimeToAct();
    void SetDisconnectedTurnModeIconVisible(bool bVisible);
    // Connection states 0 (disconnected) and 4 (reconnecting) show the disconnected icon.
    void OnMasterConnectionStateChangeNotify(uint8_t uState);
    // Lays the visible status icons out in a row away from the avatar.
    void LayoutStatusIcons(bool bAvatarLeft);
    // The record's turn mode: disconnected shows its icon and hides the time bank, the normal modes hide the time
    // bank, and every mode but disconnected hides the icon; unknown modes change nothing.
    void ApplyTurnMode(int32_t nTurnMode);
    // The alert's time and the time-bank ticks; true when consumed.
    bool OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value);
    void HideTimeBank();

    void SetNowForTesting(Now now) { m_now = std::move(now); }
    const std::shared_ptr<CKtvPokerPlayerTurnTimer>& GetTurnTimer() const { return m_spTurnTimer; }
    const ObjectPtr& GetTimeBankGroup() const { return m_spTimeBankGroup; }
    const std::shared_ptr<libzarn::CTextField>& GetTimeBankText() const { return m_spTimeBankText; }
    const ObjectPtr& GetDisconnectedIcon() const { return m_spDisconnectedIcon; }
    bool IsAlertPending() const { return static_cast<bool>(m_spAlertCall); }
    int64_t GetTimeBankSecondsLeft() const { return m_llTimeBankSecondsLeft; }

private:
    // Whether the table's current message ends this seat's turn: another seat's turn, this seat's act, the end
    // of the hand.
    bool TurnEnds(const CKtvPokerTableDataPlayerState& player) const;
    void StartTurn(int32_t nSeconds, int32_t nTurnMode, Clock::time_point deadline, bool bHero);
    void ScheduleAlert(Clock::time_point deadline);
    void CancelAlert();
    libzarn::IJuggler* Juggler() const;

    IKtvPokerTable* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    std::weak_ptr<libzarn::IDisplayObject> m_wpRoot;
    std::shared_ptr<CKtvPokerPlayerTurnTimer> m_spTurnTimer;
    ObjectPtr m_spStatusContainer;
    ObjectPtr m_spSitOutIcon;
    ObjectPtr m_spTimeBankGroup;
    std::shared_ptr<libzarn::CTextField> m_spTimeBankText;
    ObjectPtr m_spDisconnectedIcon;
    int32_t m_nSpread = DEFAULT_SPREAD;
    Now m_now;
    // The deadline of the turn the timer shows; a record with the same deadline leaves it running.
    Clock::time_point m_tpTurnDeadline{};
    bool m_bTurnShown = false;
    std::shared_ptr<libzarn::IAnimateable> m_spAlertCall;
    uint64_t m_uAlertSerial = 0;
    Clock::time_point m_tpTimeBankDeadline{};
    int64_t m_llTimeBankSecondsLeft = 0;
    bool m_bTimeBankTicking = false;
};

} // namespace ktvpokerlib
