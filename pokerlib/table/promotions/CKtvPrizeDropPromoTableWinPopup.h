#pragma once
// The prize-drop win popup: the prize text and tier it is given, shown and hidden in its container under that
// container's stage lock, announcing each change of its visibility to the stage (109412 shown, 109413 hidden).

#include <cstdint>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CKtvPrizeDropPromoTableWinPopup : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;

    static constexpr int ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_TABLE_WIN_POPUP_SHOWN = 109412;
    static constexpr int ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_TABLE_WIN_POPUP_HIDDEN = 109413;

    int OnMessage(libzarn::IDisplayObject* /*pSender*/, int /*nId*/, const CKtvVariant& /*payload*/) override
    {
        return -1;
    }
    // False without a container on a stage with an id, without definitions or before the definition prefix.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // False when nothing changes or without a stage.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void SetDefinitionIdPrefix(const Str& strPrefix) { m_strPrefix = strPrefix; }
    // Kept for the next showing.
    virtual void SetPrizeAndTier(const Str& strPrize, int32_t nTier);

    const Str& GetPrize() const { return m_strPrize; }
    int32_t GetTier() const { return m_nTier; }

private:
    libzarn::IStage* m_pStage = nullptr;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    Str m_strPrefix;
    Str m_strPrize;
    int32_t m_nTier = 0;
    bool m_bVisible = false;
};

} // namespace ktvpokerlib
