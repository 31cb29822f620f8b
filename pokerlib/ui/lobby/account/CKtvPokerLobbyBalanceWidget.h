#pragma once
// The lobby top bar's balance: the euro balance as text, or masked while the player hides it, and whether the
// balance popup is open; a click asks the lobby to open or close the popup. Hidden until the player logs in.

#include <atomic>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/CKtvWeakStage.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CKtvPokerCurrencyFormatter;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerDBBalanceTable;
class IKtvPokerAppDB;

class CKtvPokerLobbyBalanceWidget : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    // The user setting both balance views read; false hides the balance.
    static constexpr const char* SHOW_BALANCE_SETTINGS_KEY = "showBalance";
    static constexpr const char* MASKED_BALANCE_TEXT = "???";

    static constexpr int ZRM_KTVPOKERLIB_BALANCE_UPDATED = 108692;
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN = 108993;
    static constexpr int ZRM_KTVPOKERLIB_BALANCE_POPUP_OPENED = 111249;
    static constexpr int ZRM_KTVPOKERLIB_BALANCE_POPUP_HIDDEN = 111250;
    static constexpr int ZRM_KTVPOKERLIB_BALANCE_POPUP_SHOW = 111251;
    static constexpr int ZRM_KTVPOKERLIB_BALANCE_POPUP_CLOSE_REQUEST = 111252;

    CKtvPokerLobbyBalanceWidget();
    ~CKtvPokerLobbyBalanceWidget() override;
    CKtvPokerLobbyBalanceWidget(const CKtvPokerLobbyBalanceWidget&) = delete;
    CKtvPokerLobbyBalanceWidget& operator=(const CKtvPokerLobbyBalanceWidget&) = delete;

    // False without the balance table, or for a container that is null, off any stage or without an id.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    // False without a stage or objects, or when already in that state; hiding asks the open popup to close.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    // Finds the objects of the current stage once; the root's tag may turn the setting off.
    virtual void AssignObjects();
    virtual void UpdateBalanceWidgetText();
    virtual void UpdatePopupOpenedIndicator();

    // Follows only the popup's own notifications.
    bool IsPopupOpen() const { return m_bPopupOpen.load(); }

private:
    struct SObjects {
        bool bAssigned = false;
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
        std::weak_ptr<libzarn::IDisplayObject> wpBalanceText;
        std::weak_ptr<libzarn::IDisplayObject> wpHiddenIndicator;
        std::weak_ptr<libzarn::IDisplayObject> wpOpenedIndicator;
    };

    void ShowRoot(bool bShow);
    bool ReadShowFlag() const;

    // Weak: the widget may outlive its stage, or go with it; what needs the stage is skipped once it is gone.
    CKtvWeakStage m_stage;
    std::atomic<bool> m_bVisible{false};
    std::atomic<bool> m_bPopupOpen{false};
    bool m_bUseSetting = true;
    TKtvString<char> m_strPrefix;
    TKtvStageRecords<SObjects> m_records;
    IKtvPokerDBBalanceTable* m_pBalanceTable = nullptr;
    IKtvCommonDBUserSettingsTable* m_pUserSettingsTable = nullptr;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_spCurrencyFormatter;
};

} // namespace ktvpokerlib
