#pragma once
// A mini-game's choice of the next round's tier: one tier button per "%sButton%d" object under its container,
// the tiers offered from the game's storage (tokens or the round's tier, and a prize table), the active tier kept
// valid as tiers come and go, and clicks posted to the stage (112197 changed, 112198 clicked, 112208 unchanged).

#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierButtonCtrl.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerTokensTiersPromotionGameDataStorage;

class CKtvPromoGameTierSelectorCtrl : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    CKtvPromoGameTierSelectorCtrl() = default;
    ~CKtvPromoGameTierSelectorCtrl() override = default;
    CKtvPromoGameTierSelectorCtrl(const CKtvPromoGameTierSelectorCtrl&) = delete;
    CKtvPromoGameTierSelectorCtrl& operator=(const CKtvPromoGameTierSelectorCtrl&) = delete;

    // A left-button release on a button's touchable object while visible and enabled: consumed (0), else -1.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void Enable(bool bEnable);
    virtual bool IsEnabled() const;
    virtual void UpdateData(IKtvPokerTokensTiersPromotionGameDataStorage* pStorage);
    // False for a negative tier, the active one, one without button, or without container object.
    virtual bool SetActiveTier(int nTier, bool bAnimate, bool bNotify);
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void OnTierButtonClicked(int nTier);

    int GetActiveTier() const { return m_nActiveTier; }
    size_t GetTierButtonsCount() const { return m_vecButtons.size(); }
    CKtvPromoGameTierButtonCtrl* GetTierButton(size_t nIndex) const
    {
        return nIndex < m_vecButtons.size() ? m_vecButtons[nIndex].get() : nullptr;
    }

protected:
    struct SObjects {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
    };
    libzarn::IDisplayObject* Container() const;
    void Post(int nId, int nValue);

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerName;
    bool m_bVisible = false;
    bool m_bEnabled = false;
    TKtvStageRecords<SObjects> m_records;
    int m_nActiveTier = -1;
    std::vector<std::unique_ptr<CKtvPromoGameTierButtonCtrl>> m_vecButtons;
    // The container tag's "tierButtonDef", kept for the buttons (they hold a pointer to it).
    CKtvVariant m_varButtonDefinition;
    bool m_bHasButtonDefinition = false;
};

} // namespace ktvpokerlib
