#pragma once
// One seat of a table as the table module drives it: its local and server index, whether it is configured, the
// point cards are dealt from, the player it shows and the per-hand calls. Every operation is virtual so that the
// full seat (plate, cards, timers) replaces this one without the table changing.

#include <cstdint>
#include <memory>

#include "framework/base/TPoint.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IDisplayObject;
}

namespace ktvpokerlib {

class CKtvPokerTableDataPlayerState;
class IKtvPokerTable;

class CKtvPokerTablePlayerContainer {
public:
    explicit CKtvPokerTablePlayerContainer(IKtvPokerTable* pTable = nullptr) : m_pTable(pTable) {}
    virtual ~CKtvPokerTablePlayerContainer() = default;
    CKtvPokerTablePlayerContainer(const CKtvPokerTablePlayerContainer&) = delete;
    CKtvPokerTablePlayerContainer& operator=(const CKtvPokerTablePlayerContainer&) = delete;

    virtual void SetCommonConfig(const CKtvVariant& config);
    // Binds the seat to its container; false without one.
    virtual bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions);
    // Lays the seat out for a table of the seat count; the seat's own configuration entry (deal point, card deck).
    virtual bool Configure(int32_t nSeatsCount, const CKtvVariant& seatConfig);
    virtual void SetLocalIndex(int32_t nIndex) { m_nLocalIndex = nIndex; }
    virtual int32_t GetLocalIndex() const { return m_nLocalIndex; }
    virtual int32_t GetServerSeatIndex() const { return m_nServerSeat; }
    virtual void AttachDealerButton(const std::shared_ptr<libzarn::IDisplayObject>& /*spButton*/) {}
    virtual void SetPotCoordinates(const libzarn::TPoint<int>& ptPot) { m_ptPot = ptPot; }
    virtual void SetPotCoordinatesForOrientation(int32_t /*nOrientation*/, const libzarn::TPoint<int>& ptPot)
    {
        m_ptPot = ptPot;
    }
    virtual void Show(bool bShow) { m_bShown = bShow; }
    // The table state's record of the seat changed (null: the seat is empty).
    virtual void OnPlayerDataChangedNotify(const std::shared_ptr<CKtvPokerTableDataPlayerState>& spPlayer);
    virtual TKtvString<char> GetPlayerAlias() const { return m_strAlias; }
    virtual bool IsConfigured() const { return m_bConfigured; }
    virtual const libzarn::TPoint<int>& GetDealCoordinates() const { return m_ptDeal; }
    virtual const CKtvVariant& GetCardsDeckData() const { return m_varCardsDeck; }
    virtual void StartNewHand() { ++m_nHandsStarted; }
    virtual void CollectWinnings(int64_t /*nAmount*/) {}
    virtual void ShowLowBBWarning(bool bShow) { m_bLowBBWarning = bShow; }
    // Shows a player's emote (the server's payload) on the seat.
    virtual void ShowEmotion(const CKtvVariant& /*emote*/) { ++m_nEmotionsShown; }
    virtual void SetBounty(const CKtvVariant& /*bounty*/) {}
    virtual bool IsPlayerHandCardDealtFaceDown() const { return false; }
    virtual void RefreshMonetaryValues() {}
    virtual void OnMasterConnectionStateChangeNotify(uint8_t uState) { m_uConnectionState = uState; }

    int32_t GetHandsStarted() const { return m_nHandsStarted; }
    uint8_t GetLastConnectionState() const { return m_uConnectionState; }
    bool IsLowBBWarningShown() const { return m_bLowBBWarning; }
    int32_t GetEmotionsShown() const { return m_nEmotionsShown; }

protected:
    IKtvPokerTable* m_pTable = nullptr;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    CKtvVariant m_varCommonConfig;
    CKtvVariant m_varCardsDeck;
    libzarn::TPoint<int> m_ptDeal;
    libzarn::TPoint<int> m_ptPot;
    TKtvString<char> m_strAlias;
    int32_t m_nLocalIndex = -1;
    int32_t m_nServerSeat = -1;
    int32_t m_nHandsStarted = 0;
    int32_t m_nEmotionsShown = 0;
    uint8_t m_uConnectionState = 0;
    bool m_bConfigured = false;
    bool m_bShown = false;
    bool m_bLowBBWarning = false;
};

} // namespace ktvpokerlib
