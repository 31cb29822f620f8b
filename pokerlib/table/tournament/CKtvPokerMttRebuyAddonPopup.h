/*
 * Lets a tournament player buy a rebuy or an add-on and steers one popup through both offers. The
 * popup object keeps the mode, the unit count and the payment kind, while a record for the stage
 * holds pointers to the display objects on screen. Clicks, slider moves, timer ticks and table
 * notices enter through OnMessage, change that state, and then SetupSliderRange and
 * UpdatePopupValues bring the view in line with it. A purchase has to pass both the buy lock and
 * the allowance check before a request goes out.
 */
#pragma once
// The rebuy and add-on popup of a tournament table: the offer's price and chips, payment with money or tickets,
// several units through a slider, the bust offer's countdown; one purchase per mode entry, never paid otherwise.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/db/tables/tournaments/CTournamentTicketDBTableRecord.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/buyin/CBuyInAllowanceGate.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class CLangLocalizer;
class IAnimateable;
class IDisplayObject;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CCheckBox2;
class CPopupAvatarSelector;
class CSlider;
class IKtvPokerAppDB;
class IKtvPokerDBTournamentTicketsTable;
class IKtvPokerDBTournamentsDataTable;
class IKtvPokerTable;
struct SMttTableRebuyAddonData;

class CKtvPokerMttRebuyAddonPopup : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST = 110280;
    static constexpr int ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX = 111253;
    // The namespace qualifier is needed: inside its own initializer the plain name would already
    // mean this member and not the shared id.
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED = ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED;
    // Posted by the slider's listener to the slider with its value, and by the buy lock's delay to the root.
    static constexpr int ZRM_KTVPOKERLIB_MTT_REBUY_SLIDER_MOVED = 119130;
    static constexpr int ZRM_KTVPOKERLIB_MTT_REBUY_BUY_UNLOCK = 119131;
    // Passed to the juggler's delay in LockBuy as the longest wait before the unlock message is
    // posted.
    static constexpr long long BUY_LOCK_MS = 500;
    static constexpr int TIME_LEFT_TIMER_MS = 1000;
    // The two funding values are separate bits, so they combine: 1 is money only, 2 tickets only,
    // 3 both.
    static constexpr int32_t FUNDING_REAL = 1;
    static constexpr int32_t FUNDING_TICKET = 2;
    // OnClose tests for MODE_ADDON and OnBuy for MODE_REBUY. A further mode would therefore be
    // closed like a rebuy and bought like an add-on unless both methods learn about it.
    enum eMode : int32_t { MODE_NONE = 0, MODE_REBUY = 1, MODE_ADDON = 2 };

    // Fields start out null, and the handlers compare them with a sender that is already known to
    // be non-null, so a control that was not found never matches a click. A new use that
    // dereferences a field still needs its own null check.
    struct __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pRoot = nullptr;
        libzarn::IDisplayObject* pButtonClose = nullptr;
        libzarn::IDisplayObject* pContainer = nullptr;
        libzarn::ITextField* pTextOperationInfo = nullptr;
        libzarn::ITextField* pTextChipsInfo = nullptr;
        libzarn::IDisplayObject* pNoTicketsInfoContainer = nullptr;
        libzarn::IDisplayObject* pPaymentMethodSubLayout = nullptr;
        libzarn::IDisplayObject* pPaymentMethodCashButton = nullptr;
        CCheckBox2* pPaymentMethodTicketButton = nullptr;
        libzarn::IDisplayObject* pSliderContainer = nullptr;
        // The counter texts and the time left are held twice: the object pointer is compared with
        // message senders, the text field pointer is the same control's text interface.
        libzarn::IDisplayObject* pTextMinCounterValueObject = nullptr;
        libzarn::ITextField* pTextMinCounterValue = nullptr;
        libzarn::IDisplayObject* pTextMaxCounterValueObject = nullptr;
        libzarn::ITextField* pTextMaxCounterValue = nullptr;
        CSlider* pSlider = nullptr;
        std::shared_ptr<libzarn::CEventListener> spSliderListener;
        libzarn::IDisplayObject* pValueContainer = nullptr;
        libzarn::ITextField* pInputValueText = nullptr;
        libzarn::IDisplayObject* pButtonBuyIn = nullptr;
        libzarn::IDisplayObject* pTextTimeLeftObject = nullptr;
        libzarn::ITextField* pTextTimeLeft = nullptr;
        bool bBound = false;
    };

    explicit CKtvPokerMttRebuyAddonPopup(IKtvPokerTable* pTable);
    ~CKtvPokerMttRebuyAddonPopup() override;
    CKtvPokerMttRebuyAddonPopup(const CKtvPokerMttRebuyAddonPopup&) = delete;
    CKtvPokerMttRebuyAddonPopup& operator=(const CKtvPokerMttRebuyAddonPopup&) = delete;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    // Reports the popup's own flag. OnMessage uses the same flag to ignore everything while the
    // popup is closed.
    bool GetVisible() const override { return m_bShown; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;

    int32_t GetMode() const { return m_nMode; }
    int32_t GetCount() const { return m_nCount; }
    bool IsPayingWithMoney() const { return m_bPayWithMoney; }
    bool IsBuyLocked() const { return m_bBuyLocked; }
    int32_t GetRebuyFunding() const { return m_nRebuyFunding; }
    int32_t GetAddonFunding() const { return m_nAddonFunding; }
    int64_t GetPendingRequestId() const { return m_allowance.GetRequestId(); }
    const std::vector<CTournamentTicketDBTableRecord>& GetTickets() const { return m_vecTickets; }
    // The funding flags of a "rebuyFunding" or "addonFunding" entry: 3 without one, else bit 0 for a true "real"
    // and bit 1 for a true "ticket".
    static int32_t ReadFunding(const CKtvVariant* pEntry);
    // "%d:%02d" of the seconds, or empty for a negative count.
    static TKtvString<char> MinutesText(int64_t nSeconds);

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void GetTournamentCachedData();
    virtual void OnSliderChange(int64_t nValue);
    virtual void ReinitializePopupData();
    // A ticket purchase runs this before ChosenTicketIds, so the ids come from the list as just
    // refreshed.
    virtual void UpdateTicketsList();
    virtual void UpdatePopupValues();
    virtual void UpdateTimerTextLabel();
    // The message handlers pass the current m_nCount after the payment kind or the tickets
    // changed, and call UpdatePopupValues afterwards.
    virtual void SetupSliderRange(int nValue);

private:
    void LookUpChildren(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    int OnSenderMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data);
    int OnBroadcast(int nId, const CKtvVariant& data);
    void OnClose();
    void OnBuy();
    void OnRebuyAvailabilityChanged();
    void SwitchMode(int32_t nMode);
    void SendRebuyDecline();
    // Empty when paying with money; OnBuy treats an empty result in ticket mode as a reason to
    // send nothing.
    std::vector<uint64_t> ChosenTicketIds() const;
    bool IsBuyAllowed();
    void LockBuy();
    void UnlockBuy();
    void StartTimeLeftTimer();
    void StopTimeLeftTimer();
    void ShowRealityCheckError();
    SMttTableRebuyAddonData* Offer() const;
    // Seconds left of a timed offer (negative once it is out), on the server clock.
    static int64_t SecondsLeft(const SMttTableRebuyAddonData& offer);
    int32_t ModeFunding() const;
    TKtvString<char> Money(int64_t nAmount, int nFormat) const;
    TKtvString<char> Localized(const char* pszKey) const;

    // Used without a null check by the handlers, so it must be set and stay valid for as long as
    // messages can arrive.
    IKtvPokerTable* m_pTable;
    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strBaseName;
    bool m_bShown = false;
    int32_t m_nMode = MODE_NONE;
    // Sent as the number of units; when paying with tickets it also limits how many ids are taken
    // from m_vecTickets.
    int32_t m_nCount = 1;
    bool m_bPayWithMoney = true;
    std::vector<CTournamentTicketDBTableRecord> m_vecTickets;
    TKtvStageRecords<__SDisplayObjectsSet__> m_sets;
    // While this is null, OnMessage passes every message on, which is why the handlers behind it
    // use the pointer unchecked.
    __SDisplayObjectsSet__* m_pSet = nullptr;
    std::shared_ptr<CPopupAvatarSelector> m_spAvatarSelector;
    std::shared_ptr<IKtvPokerAppDB> m_spAppDB;
    IKtvPokerDBTournamentsDataTable* m_pTournamentsTable = nullptr;
    IKtvPokerDBTournamentTicketsTable* m_pTicketsTable = nullptr;
    libzarn::CLangLocalizer* m_pLangLocalizer = nullptr;
    CKtvVariant::VariantVector m_vecTournamentTags;
    // Both kinds of payment are allowed until something narrower is read: 1 | 2 gives 3, the same
    // value ReadFunding returns without an entry.
    int32_t m_nRebuyFunding = FUNDING_REAL | FUNDING_TICKET;
    int32_t m_nAddonFunding = FUNDING_REAL | FUNDING_TICKET;
    CBuyInAllowanceGate m_allowance;
    // A purchase of this mode entry went out: the button stays disabled until the delay or an availability notice.
    bool m_bBuyLocked = false;
    // Handle of the running unlock delay; LockBuy replaces it and UnlockBuy drops it.
    std::shared_ptr<libzarn::IAnimateable> m_spBuyUnlock;
    // Declared last and so destroyed first: a delayed call that fires during or after destruction
    // finds the token gone and posts nothing.
    CKtvLifeToken m_lifeToken;
};

} // namespace ktvpokerlib
