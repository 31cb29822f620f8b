#pragma once
// The back-office banner page (banner type 2): an image downloaded from the banner's address for the orientation, a
// title, a description and terms from its data, and a root that opens the banner's click address when touched.

#include <memory>
#include <vector>

#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannerPageBase.h"

namespace libzarn {
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CPokerBODefinedBannerPage : public CKtvPokerLobbyPromoBannerPageBase {
public:
    static constexpr const char* TEXTURE_ID_PREFIX = "bobanner-";
    static constexpr const char* SUFFIX_TITLE = "TextTitle";
    static constexpr const char* SUFFIX_DESCRIPTION = "TextDescription";
    static constexpr const char* SUFFIX_TERMS = "TextTermsConditions";
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;

    // "bobanner-" and what follows the address's last path delimiter (the whole address without one). Two
    // addresses ending in the same name share one texture: the back office gives its images distinct names.
    static TKtvString<char> TextureIdForUrl(const TKtvString<char>& strUrl);
    // Only https addresses without blanks or control characters are downloaded: plain http, scheme names of local
    // or cached files and anything else the back office sends are refused.
    static bool IsDownloadableUrl(const TKtvString<char>& strUrl);

    CPokerBODefinedBannerPage() = default;
    ~CPokerBODefinedBannerPage() override = default;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // The texts of the show parameters, and the root's link and touchability from "clickurl".
    virtual void UpdateUIWithShowParams();

    const TKtvString<char>& GetTextureGroupName() const { return m_strTextureGroupName; }

protected:
    bool ReadKindSettings() override;
    std::vector<const char*> ChildSuffixes() const override;
    std::shared_ptr<const CKtvVariant> BackgroundDescriptor(int nOrientation) override;
    bool IsAutoConfirmLoading() const override { return false; }
    void OnRootBuilt(const std::shared_ptr<libzarn::IDisplayObject>& spRoot) override;

private:
    libzarn::ITextField* Text(const char* pszSuffix) const;
    void ShowText(const char* pszSuffix, const char* pszKey) const;
    void ClearBackground() const;
    // Objects, image and texts of the current stage, root shown; under the stage lock.
    void ShowOnStage(int nOrientation);

    TKtvString<char> m_strTextureGroupName;
    bool m_bLandscapeUsePortrait = false;
    bool m_bPortraitUseLandscape = false;
};

} // namespace ktvpokerlib
