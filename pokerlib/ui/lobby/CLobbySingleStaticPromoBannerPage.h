#pragma once
// The single static promotion banner page (banner type 1): one image per orientation from its configuration's
// "backgroundTexture", replaced by the active theme's custom property when the theme has it.

#include <memory>
#include <vector>

#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannerPageBase.h"

namespace ktvpokerlib {

class CLobbySingleStaticPromoBannerPage : public CKtvPokerLobbyPromoBannerPageBase {
public:
    static constexpr const char* DEFAULT_THEME_PROPERTY = "lobbySingleStaticBanners";

    CLobbySingleStaticPromoBannerPage() = default;
    ~CLobbySingleStaticPromoBannerPage() override = default;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // Reads "backgroundTexture" and "themePropertyName"; false when the configuration is not a map.
    virtual bool ReadConfiguration(const CKtvVariant& configuration);

protected:
    bool ReadKindSettings() override;
    std::vector<const char*> ChildSuffixes() const override { return {SUFFIX_BACKGROUND}; }
    std::shared_ptr<const CKtvVariant> BackgroundDescriptor(int nOrientation) override;
    bool IsAutoConfirmLoading() const override { return true; }

private:
    TKtvString<char> m_strThemePropertyName = DEFAULT_THEME_PROPERTY;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecBackgroundTextures;
};

} // namespace ktvpokerlib
