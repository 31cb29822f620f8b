#pragma once
// The table's nudge of the multiplier format's time-based jackpot game: the jackpot prize, the game's name and buy-in
// and a four-digit countdown to the game's end, shown while the promotion says the table may show it; a player's
// close holds until a jackpot game with another end.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class CLangLocalizer;
class CTextField;
class IAnimateable;
class IAnimation;
} // namespace libzarn

namespace ktvpokerlib {

class CDigitalDigitCell;
class CKtvPokerSNGQueueRecord;
class IKtvPokerAppDB;
class IKtvPokerDBSNGQueuesTable;
class IKtvPokerTable;
class IPromotionProviderItemZentrixPromo;

class CKtvPokerZumbraTableNudgeCtrl : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    static constexpr int ZRM_KTVPOKERLIB_ZUMBRA_TABLE_NUDGE_CTRL_SHOWN = 110341;
    static constexpr int ZRM_KTVPOKERLIB_ZUMBRA_TABLE_NUDGE_CTRL_HIDDEN = 110342;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED = 108700;
    // The promotion's re-check is due (posted to the nudge's stage by the juggler's call, payload its generation).
    static constexpr int ZRM_KTVPOKERLIB_ZUMBRA_TABLE_NUDGE_INTERNAL_RECHECK = 109988;
    static constexpr long long COUNTDOWN_TICK_MS = 250;
    // The longest wait before the promotion is asked again; a longer answer is asked again after it.
    static constexpr long long MAX_RECHECK_DELAY_MS = 24LL * 3600 * 1000;
    static constexpr int MAX_SHOWN_HOURS = 99;

    explicit CKtvPokerZumbraTableNudgeCtrl(IKtvPokerTable* pTable);
    ~CKtvPokerZumbraTableNudgeCtrl() override;

    // False without a table or promotion item, without a container, once created, or for a container without a
    // stage or an id. The definitions are not read.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // False when nothing changes, without a stage, or when showing is not possible now.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;

    virtual bool AssignObjects(libzarn::IStage* pStage);
    // Active and time based, a game id for the table's kind, eligible now, and not closed for this jackpot game.
    virtual bool IsPossibleToShowCtrl();
    virtual bool StartShowJPData();
    // False once the jackpot game is over.
    virtual bool UpdateCountDown();
    virtual void UpdateJPGameNameLabel();

    // The countdown's four characters for the seconds left ("" when over): hours and minutes (rounded up) from an
    // hour on, hours at most 99, else minutes and seconds.
    static TKtvString<char> CountdownText(int64_t llSecondsLeft, bool& bHoursOut);

    IKtvPokerTable* GetTable() const { return m_pTable; }
    libzarn::IDisplayObject* GetContainer() const;
    // Read by tests.
    bool IsRecheckPending() const;
    bool IsClosedByUser() const { return m_bClosedByUser; }

private:
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::IDisplayObject> spAnimationObject;
        libzarn::IAnimation* pAnimation = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spContent;
        std::shared_ptr<libzarn::IDisplayObject> spButtonClose;
        std::shared_ptr<libzarn::CTextField> spTextJPValue;
        std::shared_ptr<libzarn::CTextField> spTextJPGameName;
        std::vector<std::shared_ptr<CDigitalDigitCell>> vecDigits;
    };

    uint64_t GameIdForKind(int32_t nKind) const;
    void ScheduleRecheck(int nSeconds);
    void CancelRecheck();
    void OnRecheckDue(const CKtvVariant& payload);
    void HideSelf();

    IKtvPokerTable* m_pTable = nullptr;
    TKtvString<char> m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    bool m_bClosedByUser = false;
    int64_t m_llEndingTime = 0;
    // The end of the jackpot game the player closed the nudge for.
    int64_t m_llClosedEndingTime = 0;
    std::shared_ptr<CKtvPokerSNGQueueRecord> m_spQueue;
    std::map<libzarn::IStage*, std::unique_ptr<SDisplayObjectsSet>> m_mapDisplayObjectsSets;
    SDisplayObjectsSet* m_pCurrentSet = nullptr;
    IPromotionProviderItemZentrixPromo* m_pPromoItem = nullptr;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvPokerDBSNGQueuesTable* m_pQueuesTable = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    // The re-check and its generation, shared with the juggler's thread.
    mutable std::mutex m_mutexRecheck;
    std::shared_ptr<libzarn::IAnimateable> m_spRecheck;
    uint64_t m_uRecheckGeneration = 0;
    bool m_bHoursShown = true;
    int32_t m_nSavedFrame = 0;
    CKtvLifeToken m_lifeToken;
};

} // namespace ktvpokerlib
