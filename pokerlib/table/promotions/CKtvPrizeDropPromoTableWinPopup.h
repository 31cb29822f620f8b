#pragma once
// The prize-drop win popup: an appear animation, the tier's icon (a theme texture or a configured colour by tier)
// and the prize described in the player's language; each change of its visibility is announced to the stage
// (109412 shown, 109413 hidden).

#include <cstdint>

#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableView.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class IAnimation;
}

namespace ktvpokerlib {

class IKtvAppGlobalThemeService;

class CKtvPrizeDropPromoTableWinPopup : public CKtvPrizeDropPromoTableView {
public:
    static constexpr int ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_TABLE_WIN_POPUP_SHOWN = 109412;
    static constexpr int ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_TABLE_WIN_POPUP_HIDDEN = 109413;
    static constexpr const char* DESCRIPTION_KEY = "promo.prizeDrop.tableDropWinPopupDescription";

    CKtvPrizeDropPromoTableWinPopup();

    // A language change while shown describes the prize again; every message passes on.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // False when nothing changes, without a stage, or (showing) without the orientation's layout.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // Kept for the next SetupUIElements.
    virtual void SetPrizeAndTier(const Str& strPrize, int32_t nTier);
    // The tier's icon (a tier counts from 0; one outside the lists changes nothing) and the description.
    virtual void SetupUIElements();

    const Str& GetPrize() const { return m_strPrize; }
    int32_t GetTier() const { return m_nTier; }

protected:
    void ReadConfiguration() override;
    std::vector<const char*> ObjectSuffixes() const override
    {
        return {"AnimationAppear", "TierIcon", "PrizeDescriptionText"};
    }

private:
    libzarn::IAnimation* AppearAnimation() const;
    // The list's entry at the tier, or null when the tier lies outside it.
    static const CKtvVariant* TierEntry(const CKtvVariant* pList, int32_t nTier);

    int32_t m_nTier = 0;
    Str m_strPrize;
    CKtvVariant m_varTierIconColors;
    CKtvVariant m_varTierIconTextures;
    const CKtvVariant* m_pTierIconColors = nullptr;
    const CKtvVariant* m_pTierIconTextures = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    IKtvAppGlobalThemeService* m_pThemeService = nullptr;
};

} // namespace ktvpokerlib
