#pragma once
// What every banner page kind shares: creation and show parameters, the root object built once per stage from the
// definition named by "pageContainerDefPrefix" under the parent container, its children by suffix, and the
// background image loaded through a cached-assets loader when its texture is missing.

#include <map>
#include <memory>
#include <vector>

#include "pokerlib/ui/lobby/IKtvPokerLobbyPromoBannerPage.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CAssetsManager;
class IImage;
} // namespace libzarn

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;

class CKtvPokerLobbyPromoBannerPageBase : public IKtvPokerLobbyPromoBannerPage {
public:
    static constexpr const char* SUFFIX_BACKGROUND = "ImageBackground";
    // Loads of one image id before the page gives up on it.
    static constexpr int MAX_LOAD_ATTEMPTS = 3;

    CKtvPokerLobbyPromoBannerPageBase();
    ~CKtvPokerLobbyPromoBannerPageBase() override;

    libzarn::IDisplayObject* GetPageContainerDispObject() override;
    const TKtvString<char>& GetPageTitle() override { return m_strPageTitle; }
    void SetCreationParams(const CKtvVariant& params) override { m_varCreationParams = params; }
    void SetShowParams(const CKtvVariant& params) override { m_varShowParams = params; }
    void SetParentContainer(const std::shared_ptr<libzarn::IDisplayObject>& spContainer) override;
    // False without container or definitions, when already created, without a prefix, or when the kind's own
    // settings are refused.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }

    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void SetBannerBackgroundImage();

    const TKtvString<char>& GetPageId() const { return m_strPageId; }
    bool IsLoadingInProgress() const { return m_bLoading; }

protected:
    struct SObjectsRecord {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::map<TKtvString<char>, std::shared_ptr<libzarn::IDisplayObject>> mapChildren;
        // The background child's image, found once when the root is built.
        libzarn::IImage* pBackground = nullptr;
    };

    // The kind's settings from the creation parameters; false refuses Create.
    virtual bool ReadKindSettings() = 0;
    // The children the kind looks up, by suffix after the page id.
    virtual std::vector<const char*> ChildSuffixes() const = 0;
    // The descriptor of the background image for the orientation, shared with its owner; null when there is none
    // to show.
    virtual std::shared_ptr<const CKtvVariant> BackgroundDescriptor(int nOrientation) = 0;
    virtual bool IsAutoConfirmLoading() const = 0;
    // Called once when a stage's root is built.
    virtual void OnRootBuilt(const std::shared_ptr<libzarn::IDisplayObject>&) {}

    std::shared_ptr<libzarn::IDisplayObject> Child(const char* pszSuffix) const;
    libzarn::IImage* BackgroundImage() const;
    static int DeviceOrientation();
    // SetBannerBackgroundImage for an orientation the caller has already read.
    void SetBackgroundImageFor(int nOrientation);
    // Ends a loading after its notice and shows the texture that arrived.
    void OnLoadingFinished();
    // True when the message is the end of this page's own loading: the loader's "nothing to load or nothing
    // arrived" notice from the loader's stage, in auto-confirm mode its completed and canceled notices, otherwise
    // the assets manager's end of the loader's transaction, which the page confirms. The loading ends also while
    // the page is hidden, so that a later showing loads again; a shown page shows what arrived.
    bool HandleLoaderNotice(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);

    std::shared_ptr<libzarn::IDisplayObject> m_spParentContainer;
    TKtvString<char> m_strPageId;
    TKtvString<char> m_strPageTitle; // banner pages have no tab title: always empty
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varShowParams;
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strDefPrefix;
    std::map<libzarn::IStage*, std::unique_ptr<SObjectsRecord>> m_mapRecords;
    SObjectsRecord* m_pRecord = nullptr;
    libzarn::CAssetsManager* m_pAssetsManager = nullptr;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_upLoader;
    libzarn::IStage* m_pLoaderStage = nullptr;
    bool m_bLoading = false;
    bool m_bCreated = false;
    std::map<TKtvString<char>, int> m_mapLoadAttempts;
};

} // namespace ktvpokerlib
