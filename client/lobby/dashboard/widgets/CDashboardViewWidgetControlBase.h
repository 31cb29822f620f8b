#pragma once
// CDashboardViewWidgetControlBase: a dashboard widget built from its provider's control configuration (or the
// definition parameter its "configurationId" names): its page per stage inside the tile area, its textures
// loaded on showing, a refresh on its provider's data reports, and its click posted as a framework message.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "client/lobby/dashboard/widgets/IDashboardViewWidgetControl.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class IKtvPokerDashboardViewServiceWidgetProvider;

namespace libzarn {
class CAssetsManager;
class CTextField;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {
class CCachedAssetsLoadingHelper;
}

class CDashboardViewWidgetControlBase : public IDashboardViewWidgetControl {
public:
    static constexpr const char* PREFIX_KEY = "pageContainerDefPrefix";

    CDashboardViewWidgetControlBase();
    ~CDashboardViewWidgetControlBase() override;
    CDashboardViewWidgetControlBase(const CDashboardViewWidgetControlBase&) = delete;
    CDashboardViewWidgetControlBase& operator=(const CDashboardViewWidgetControlBase&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    int32_t GetWidgetProviderId() override;
    // False without provider, container (with an id and a stage), a configuration naming a page prefix, or when
    // created before.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // False when the state is unchanged or there is no stage.
    bool Show(bool bVisible) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // Only the first provider given is kept.
    virtual void SetWidgetProvider(IKtvPokerDashboardViewServiceWidgetProvider* pProvider);

    // For tests and subclasses: what the configuration gave.
    int32_t GetClickMessageId() const { return m_nClickMessageId; }
    const TKtvString<char>& GetPagePrefix() const { return m_strPagePrefix; }
    const TKtvString<char>& GetWidgetId() const { return m_strWidgetId; }
    std::shared_ptr<libzarn::IDisplayObject> GetPageRoot() const;

    // Copies of the descriptors (maps with a text "id") the assets manager has neither as texture nor as atlas,
    // each given "group" when the group name is not empty. Shared with the dashboard view.
    static std::vector<std::shared_ptr<CKtvVariant>> CollectTexturesToLoad(const CKtvVariant& textures,
                                                                           const TKtvString<char>& strGroup,
                                                                           libzarn::CAssetsManager* pAssets);
    // The device's orientation now (landscape without a device).
    static libzarn::IDevice::eDeviceOrientation CurrentOrientation();

protected:
    // The objects of one stage's page; subclasses derive to add the objects they fill.
    struct SDisplayObjectsSet {
        virtual ~SDisplayObjectsSet() = default;
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
    };

    virtual std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet();
    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                         SDisplayObjectsSet& set);
    // Reads the control's keys; false without a non-empty "pageContainerDefPrefix".
    virtual bool ReadConfigurationValues(const CKtvVariant& configuration);
    virtual void UpdateWidgetControlUI();
    virtual int OnWidgetClickMessageHandler(const CKtvVariant& payload);
    // False for an id of 0 or less; else posted to the root window without sender, or through the stage.
    virtual bool PostFrameworkClickMessage(int32_t nId, const CKtvVariant& payload);
    virtual void OnWidgetBecomingVisible() {}
    virtual void OnWidgetBecomingHidden() {}
    virtual void OnBeforeOrientationStarstToChangeOnVisibleWidget(libzarn::IDevice::eDeviceOrientation) {}
    virtual void OnOrientationChangedOnVisibleWidget(libzarn::IDevice::eDeviceOrientation) {}
    virtual void LoadTextures();
    virtual void DestroyAssetsLoaderHelper();

    // The provider's interface of the id; null without provider or without that interface.
    void* QueryProviderInterface(const char* pszIID) const;
    // The named object below the page root: the widget id followed by the suffix; null when missing.
    std::shared_ptr<libzarn::IDisplayObject> FindBelowRoot(const char* pszSuffix) const;
    // The named object below the page root when it is a text field; null otherwise.
    std::shared_ptr<libzarn::CTextField> FindTextBelowRoot(const char* pszSuffix) const;
    // The text of a field that may be missing.
    static void SetTextOf(const std::shared_ptr<libzarn::CTextField>& spText, const TKtvString<char>& strText);
    static void SetVisibleOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible);
    bool IsOwnLoaderNotice(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) const;

    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strWidgetId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    bool m_bCreated = false;
    CKtvObject* m_pDefinitions = nullptr;
    TKtvString<char> m_strPagePrefix;
    IKtvPokerDashboardViewServiceWidgetProvider* m_pProvider = nullptr;
    int32_t m_nClickMessageId = 0;
    CKtvVariant m_varClickMessageParam;
    bool m_bPostClickMessageWithOwner = false;
    CKtvVariant m_varTextures;
    std::map<libzarn::IStage*, std::unique_ptr<SDisplayObjectsSet>> m_mapSets;
    SDisplayObjectsSet* m_pSet = nullptr;
    libzarn::CAssetsManager* m_pAssetsManager = nullptr;
    std::unique_ptr<ktvpokerlib::CCachedAssetsLoadingHelper> m_upLoader;
    libzarn::IStage* m_pLoaderStage = nullptr;
};
