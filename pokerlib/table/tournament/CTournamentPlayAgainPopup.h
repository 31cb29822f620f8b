/*
 * Declares a popup whose widgets are looked up per stage while everything else about it exists
 * once. Each stage has its own set of display objects in a map, a plain pointer names one set, and
 * a single show-data record holds what to present. A choice travels as a plain integer, from the
 * button handler's parameter to the callback stored in that record. Database tables, token data
 * and the localizer are held as plain pointers beside a shared owner of the database.
 */
#pragma once
// The end-of-tournament popup of sit-and-go, multiplier and tournament tables: the finishing place with its trophy
// tint, the prize, and the choices (play again, no, replayer, bonus time, direct buy-in) reported to a callback.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/base/SColor.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
// Forward declarations are enough here because these types appear only behind pointers, references
// and shared pointers; code that calls into them needs their full headers.
class CLangLocalizer;
class IDisplayObject;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CCheckBox2;
class CKtvPokerSNGQueueRecord;
class IKtvPokerAppDB;
class IKtvPokerDBBalanceTable;
class IKtvPokerDBHandHistoryTable;
class IKtvPokerDBSNGQueuesTable;
class IKtvPokerDBTournamentTicketsTable;
class IKtvPokerTable;
class IKtvPokerTokenData;

class CTournamentPlayAgainPopup : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;
    using ChoiceCallback = std::function<void(int nChoice, const CKtvVariant& parameters)>;

    // The namespace qualifier matters: inside the class the bare name would already mean this
    // member, which would then be initialised from itself.
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED = ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED;
    static constexpr int ZRM_KTVPOKERLIB_HAND_HISTORY_UPDATED = 108703;
    // All bits set. The trophy colour starts at this value, so GetTrophyColor returns it until a
    // tint has been stored.
    static constexpr uint32_t UNTINTED_COLOR = 0xFFFFFFFF;

    // Unscoped and based on int, so a value converts by itself to the int that
    // OnPopupButtonPressed and the callback take. Receivers see just the number, so renumbering
    // changes what existing callbacks understand.
    enum eChoice : int {
        CHOICE_PLAY_AGAIN = 0,
        CHOICE_NO = 1,
        CHOICE_REPLAYER = 2,
        CHOICE_BONUS_TIME = 3,
        CHOICE_BUY_IN = 4,
    };

    // Each plain field has a default, so a caller sets only what differs. Left alone, the question
    // and the No button are on, the replayer choice closes the popup and the bonus promotion is
    // off.
    struct STournamentPlayAgainPopupShowData {
        int64_t llAmountWon = 0;
        int32_t nPlace = 0;
        int32_t nTrophyMode = 0;
        uint64_t ullHandId = 0;
        Str strBottomInfoText;
        // May stay empty. Invoking an empty std::function throws std::bad_function_call, so test
        // HasCallback first.
        ChoiceCallback fnCallback;
        Str strPlaceTextKey;
        CKtvVariant::VariantVector vecPlaceTextValues;
        bool bQuestionShown = true;
        bool bNoButtonShown = true;
        bool bCloseOnReplayer = true;
        CKtvVariant varBottomImageProperties;
        CKtvVariant varBottomTextProperties;
        bool bBonusPromotionShown = false;
        uint32_t uSngQueueId = 0;
    };

    // Shared pointers in this set keep their objects alive, plain pointers do not. A plain pointer
    // is usable only while something else still holds its object, so clear or refill the set as a
    // whole.
    struct __SDisplayObjectsSet__ {
        ObjectPtr spRoot;
        ObjectPtr spTrophyLayout;
        ObjectPtr spTrophyImage;
        ObjectPtr spYouWonTournamentText;
        ObjectPtr spPlayAgainLayout;
        libzarn::ITextField* pPlacePlayAgainText = nullptr;
        ObjectPtr spPlayAgainQuestionText;
        libzarn::ITextField* pYouWonAmountText = nullptr;
        ObjectPtr spContainerButtons;
        ObjectPtr spButtonYes;
        ObjectPtr spButtonNo;
        ObjectPtr spReplayerContainer;
        ObjectPtr spReplayerStartLayout;
        ObjectPtr spBonusTimePromoContainer;
        ObjectPtr spBonusTimePromoButtonPlay;
        ObjectPtr spContainerBuyIn;
        ObjectPtr spPaymentMethodSubLayout;
        CCheckBox2* pPaymentMethodCashButton = nullptr;
        CCheckBox2* pPaymentMethodTicketButton = nullptr;
        ObjectPtr spButtonBuyInConfirm;
        ObjectPtr spButtonBuyInCancel;
        libzarn::ITextField* pTextBuyInValue = nullptr;
        ObjectPtr spBottomAreaContainer;
        ObjectPtr spBottomAreaInfoText;
        libzarn::ITextField* pBottomAreaInfoText = nullptr;
        ObjectPtr spBottomAreaImage;
    };

    explicit CTournamentPlayAgainPopup(IKtvPokerTable* pTable);
    ~CTournamentPlayAgainPopup() override;
    // Copying could not work by default: the map owns its sets through unique_ptr, and a copied
    // m_pSet would still point at the source popup's set.
    CTournamentPlayAgainPopup(const CTournamentPlayAgainPopup&) = delete;
    CTournamentPlayAgainPopup& operator=(const CTournamentPlayAgainPopup&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    // Reports the stored flag and asks no display object, so code that shows or hides the popup
    // has to keep the flag in step.
    bool GetVisible() const override { return m_bShown; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual bool ShowWithData(const STournamentPlayAgainPopupShowData& data);

    uint32_t GetTrophyColor() const { return m_uTrophyColor; }
    bool IsPayingWithMoney() const { return m_bPayWithMoney; }
    bool HasCallback() const { return static_cast<bool>(m_data.fnCallback); }
    // Hands out a reference to the member, not a copy; do not keep it beyond the popup's life.
    const std::vector<uint32_t>& GetPlaceColors() const { return m_vecPlaceColors; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateLocalizedTextFields();
    virtual void OnPopupButtonPressed(int nChoice);
    virtual void UpdateVisualObjects();

private:
    void FillSet(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    int ChoiceOf(const libzarn::IDisplayObject* pSender) const;
    bool OnPaymentButton(const libzarn::IDisplayObject* pSender);
    void UpdateBottomArea();
    bool UpdateBuyInSection();
    void UpdateBuyInText(int64_t llBuyIn);
    // The player's tickets worth the queue's buy-in and tagged with its tags: their count and the first one's id.
    size_t CountQueueTickets(const CKtvPokerSNGQueueRecord& queue, uint64_t* pFirstId) const;
    Str Localized(const Str& strKey) const;

    // Not owned: the table has to outlive each use the popup makes of it.
    IKtvPokerTable* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    __SDisplayObjectsSet__* m_pSet = nullptr;
    // Sets live on the heap behind unique_ptr, so adding another stage does not move existing ones
    // and a plain pointer to a set stays valid until its own entry goes.
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplaySets;
    bool m_bShown = false;
    Str m_strBaseName;
    std::vector<uint32_t> m_vecPlaceColors;
    STournamentPlayAgainPopupShowData m_data;
    uint32_t m_uTrophyColor = UNTINTED_COLOR;
    // Starts false, so IsPayingWithMoney answers no until money is chosen.
    bool m_bPayWithMoney = false;
    // Shared ownership keeps the database object alive for the popup; the table pointers below add
    // no ownership of their own.
    std::shared_ptr<IKtvPokerAppDB> m_spAppDB;
    IKtvPokerDBHandHistoryTable* m_pHandHistoryTable = nullptr;
    IKtvPokerDBSNGQueuesTable* m_pSngQueuesTable = nullptr;
    IKtvPokerDBTournamentTicketsTable* m_pTicketsTable = nullptr;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    IKtvPokerDBBalanceTable* m_pBalanceTable = nullptr;
    libzarn::CLangLocalizer* m_pLangLocalizer = nullptr;
};

} // namespace ktvpokerlib
