#pragma once
// One seat of the flip game (the player's or the house's): avatar, alias, hand
// strength and the equity display; a data change plays the seat animation,
// swaps avatar and alias when it stops and plays it back the other way.

#include <cstdint>
#include <map>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class IAnimation;
}

namespace ktvpokerlib {
class CKtvPokerAvatar;
class CKtvPokerCardDeck;
class CKtvPokerPromotionGameBase;
} // namespace ktvpokerlib

namespace ketra_tumblo {

class CKtvTumbloPlayerEquityBoxCtrl;

class CKtvTumbloPlayerContainer : public libzarn::IWindowMessageCallback, public ktvpokerlib::IKtvAppCommonUIView {
public:
    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        std::shared_ptr<libzarn::IDisplayObject> m_spSeat;
        libzarn::IAnimation* m_pSeatAnimation = nullptr;
        std::shared_ptr<ktvpokerlib::CKtvPokerAvatar> m_spAvatar;
        std::shared_ptr<libzarn::IDisplayObject> m_spPlayerAlias;
        std::shared_ptr<libzarn::IDisplayObject> m_spHandStrengthContainer;
        std::shared_ptr<libzarn::IDisplayObject> m_spHandStrength;
    };

    // The game module owns the seat; the levelled-cash variant's seats show their
    // equity as a bar.
    explicit CKtvTumbloPlayerContainer(ktvpokerlib::CKtvPokerPromotionGameBase* pGameModule,
                                       bool bVortanFlipsVariant = false);
    ~CKtvTumbloPlayerContainer() override;
    CKtvTumbloPlayerContainer(const CKtvTumbloPlayerContainer&) = delete;
    CKtvTumbloPlayerContainer& operator=(const CKtvTumbloPlayerContainer&) = delete;

    // Consumes the deck's notice for this seat and the end of its own animation;
    // the rest goes to the equity control.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    // Also makes the equity control on container id + "AIEIndicator"; the seat
    // works without one.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual int32_t GetAvatarId() const { return m_nAvatarId; }
    virtual void SetAvatarId(int32_t nAvatarId);
    virtual void SetPlayerAlias(const TKtvString<char>& strAlias);
    virtual void ShowHandStrength(const TKtvString<char>& strText);
    virtual void ClearHandStrength();
    // Kept for the game module; the seat itself does not use the deck.
    virtual void AttachPokerCardDeck(ktvpokerlib::CKtvPokerCardDeck* pDeck) { m_pCardDeck = pDeck; }
    // Nothing when both are the current ones; without a seat animation they are
    // set at once.
    virtual void AnimatePlayerDataChange(int32_t nAvatarId, const TKtvString<char>& strAlias);
    virtual void ShowAllInEquityIndicator(float fEquity, bool bWinMode);
    virtual void HideAllInEquityIndicator();
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual std::shared_ptr<CKtvTumbloPlayerEquityBoxCtrl> CreatePlayerEquityCtrlInstance();

    int32_t GetSeatIndex() const { return m_nSeatIndex; }
    const TKtvString<char>& GetPlayerAlias() const { return m_strAlias; }
    const TKtvString<char>& GetHandStrength() const { return m_strHandStrength; }
    bool HasPendingDataChange() const { return m_bPendingChange; }
    ktvpokerlib::CKtvPokerCardDeck* GetAttachedCardDeck() const { return m_pCardDeck; }
    const std::shared_ptr<CKtvTumbloPlayerEquityBoxCtrl>& GetEquityCtrl() const { return m_spEquityCtrl; }

private:
    void ReadSeatConfiguration(__SDisplayObjectsSet__& set);
    void ApplyPendingChange();
    void ApplyAll(__SDisplayObjectsSet__& set);
    void SetAliasText(const TKtvString<char>& strAlias);

    ktvpokerlib::CKtvPokerPromotionGameBase* m_pGameModule = nullptr;
    bool m_bVortanFlipsVariant = false;
    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    int32_t m_nAvatarId = 0;
    TKtvString<char> m_strAlias;
    TKtvString<char> m_strHandStrength;
    int32_t m_nSeatIndex = -1;
    bool m_bPendingChange = false;
    int32_t m_nPendingAvatarId = 0;
    TKtvString<char> m_strPendingAlias;
    ktvpokerlib::CKtvPokerCardDeck* m_pCardDeck = nullptr;
    std::shared_ptr<CKtvTumbloPlayerEquityBoxCtrl> m_spEquityCtrl;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
};

} // namespace ketra_tumblo
