#pragma once
// The balance panel that slides in under the lobby's top bar: balance, restricted amount, money in play, cash-game
// and tournament tickets, a show/hide toggle of the balance and three account links. It counts as shown or hidden
// only once a slide has ended, which it announces; slides end on the render thread under the stage lock.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "framework/base/SColor.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class CEventListener;
class CTween;
class IEvent;
class IJuggler;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerCurrencyFormatter;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerAppDB;
class IKtvPokerDBBalanceTable;
class IKtvPokerDBCashGamesTicketsTable;
class IKtvPokerDBTournamentTicketsTable;
class IKtvPokerGamesExclusionByJurisdictionHelperTable;

class CKtvPokerLobbyBalancePopup : public IKtvAppCommonUIView,
                                   public libzarn::IWindowMessageCallback,
                                   public IKtvOneTouchCloseLayerUIItem {
public:
    static constexpr int DEFAULT_SLIDE_TIME = 300;
    static constexpr uint32_t DEFAULT_COLOR_HIGHLIGHT = 0xFFFFFFFF;
    static constexpr uint32_t DEFAULT_COLOR_NORMAL = 0xFF999999;
    static constexpr const char* BALANCE_TEXT_ID = "lobbyBalanceWidgetPopupBalanceText";
    static constexpr const char* LABEL_CASH_TICKETS = "headerBar.balanceDialog.cashTickets";
    static constexpr const char* LABEL_TOURNAMENT_TICKETS = "headerBar.balanceDialog.tournamentTickets";

    static constexpr int ZRM_LANGUAGE_CHANGED = 4108;
    static constexpr int ZRM_KTVPOKERLIB_BALANCE_UPDATED = 108692;
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED = ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED;
    static constexpr int ZRM_KTVPOKERLIB_MONEY_IN_PLAY_UPDATED = 108708;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED = ktvpokerlib::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED;
    static constexpr int ZRM_KTVPOKERLIB_BALANCE_POPUP_OPENED = 111249;
    static constexpr int ZRM_KTVPOKERLIB_BALANCE_POPUP_HIDDEN = 111250;

    CKtvPokerLobbyBalancePopup();
    ~CKtvPokerLobbyBalancePopup() override;
    CKtvPokerLobbyBalancePopup(const CKtvPokerLobbyBalancePopup&) = delete;
    CKtvPokerLobbyBalancePopup& operator=(const CKtvPokerLobbyBalancePopup&) = delete;

    // False without the balance table, or for a container that is null, off any stage or without an id.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    // The state the last finished slide reached.
    bool GetVisible() const override;
    // Starts a slide (showing asks the server for the account data first); false without a stage or objects,
    // or when the last finished slide already reached that state.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    void CloseItemByOneTouchLayer() override;
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override;
    virtual void AssignObjects();
    // Callers hold the stage lock.
    virtual void SetupPopupObjectsWithData();
    // Under the stage lock (also taken here): the slide towards that state has ended.
    virtual void OnTweenComplete(bool bVisible);
    // Opens the pressed button's "linkId"; the click's own message closes the popup.
    virtual void OnButtonDepositTouchEnded(libzarn::IEvent* pEvent);
    // The juggler the slides run on: the stage window's.
    virtual libzarn::IJuggler* GetSlideJuggler() const;

    bool IsSliding() const;
    int64_t GetMoneyInPlay() const { return m_nMoneyInPlay.load(); }

private:
    struct SObjects {
        bool bAssigned = false;
        std::weak_ptr<libzarn::IDisplayObject> wpRoot, wpHeader, wpBalanceText, wpVisibilityContainer,
            wpShowBalanceButton, wpVisibleIndicator, wpHiddenIndicator, wpRestrictedContainer, wpRestrictedLabel,
            wpRestrictedValue, wpMoneyInPlayContainer, wpMoneyInPlayText, wpCashTicketsContainer, wpCashTicketsLabel,
            wpCashTicketsValue, wpTourTicketsContainer, wpTourTicketsLabel, wpTourTicketsValue, wpButtonsContainer,
            wpButtonSetLimits, wpButtonWithdraw, wpButtonDeposit;
    };
    struct SLifeline {
        std::mutex mutex;
        CKtvPokerLobbyBalancePopup* pPopup = nullptr;
    };

    void ReadTags(const SObjects& set);
    // The slide's tween on the root, or null without a root; made without the stage lock held.
    std::shared_ptr<libzarn::CTween> MakeSlideTween(bool bShow);
    void StartSlide(bool bShow, const std::shared_ptr<libzarn::CTween>& spTween);
    void SetupRestricted(const SObjects& set, bool bShow);
    bool SetupCashSection(const SObjects& set);
    void SetupTournamentTickets(const SObjects& set);
    int OnClick(libzarn::IDisplayObject* pTarget);
    void ToggleShowBalance();
    void SetRootMargin(float fMargin);
    bool ReadShowFlag() const;
    TKtvString<char> Euro(int64_t nAmount) const;
    // Shown, or sliding in: the answers to the requests of a show arrive during its slide.
    bool IsShownOrShowingLocked() const;

    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    std::atomic<bool> m_bVisible{false};
    TKtvString<char> m_strPrefix;
    TKtvStageRecords<SObjects> m_records;
    // Read and replaced only under the stage lock: the render thread drops it when a slide ends.
    std::shared_ptr<libzarn::CTween> m_spTween;
    // The state the running slide goes to; read with the tween.
    bool m_bSlidingIn = false;
    int32_t m_nSlideTime = DEFAULT_SLIDE_TIME;
    bool m_bUseSetting = true;
    libzarn::SColor m_colorHighlight = DEFAULT_COLOR_HIGHLIGHT;
    libzarn::SColor m_colorNormal = DEFAULT_COLOR_NORMAL;
    std::atomic<int64_t> m_nMoneyInPlay{0};
    std::shared_ptr<libzarn::CEventListener> m_spButtonListener;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvPokerDBBalanceTable* m_pBalanceTable = nullptr;
    IKtvPokerDBTournamentTicketsTable* m_pTournamentTicketsTable = nullptr;
    IKtvPokerDBCashGamesTicketsTable* m_pCashTicketsTable = nullptr;
    IKtvCommonDBUserSettingsTable* m_pUserSettingsTable = nullptr;
    IKtvPokerGamesExclusionByJurisdictionHelperTable* m_pExclusionTable = nullptr;
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_spCurrencyFormatter;
    std::shared_ptr<SLifeline> m_spLifeline = std::make_shared<SLifeline>();
};

} // namespace ktvpokerlib
