#pragma once
// The schedule's fold-out legend of its icons: a closed and an expanded face toggled by one button while shown, the
// JP PKO entry only when the app configuration asks for it; hiding folds it. Message thread, under the stage lock.

#include <map>
#include <memory>
#include <string>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

namespace libzarn {
class IDisplayObject;
class IImage;
class IStage;
} // namespace libzarn

class CLobbyGamesSelectorMttScheduleLegendView : public ktvpokerlib::IKtvAppCommonUIView,
                                                 public libzarn::IWindowMessageCallback {
public:
    static constexpr int ZRM_LCLICK_END = 514;
    static constexpr const char* SHOW_JP_PKO_CONFIG_KEY = "showJpPkoMttUiElements";

    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::IDisplayObject> spExpandedViewContainer;
        std::shared_ptr<libzarn::IDisplayObject> spClosedViewContainer;
        std::shared_ptr<libzarn::IDisplayObject> spButtonExpand;
        std::shared_ptr<libzarn::IDisplayObject> spExpandedIndicator;
        libzarn::IImage* pExpandedIndicatorImage = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spIndicatorJpPko;
    };

    CLobbyGamesSelectorMttScheduleLegendView();
    ~CLobbyGamesSelectorMttScheduleLegendView() override;
    CLobbyGamesSelectorMttScheduleLegendView(const CLobbyGamesSelectorMttScheduleLegendView&) = delete;
    CLobbyGamesSelectorMttScheduleLegendView& operator=(const CLobbyGamesSelectorMttScheduleLegendView&) = delete;

    // False without a container on a stage with an id.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // False without a stage or objects, or when the state does not change.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // Consumes only the expand button's click, while shown.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // The object under which the container is looked up (the page's root); not owned.
    virtual void SetParentView(libzarn::IDisplayObject* pParent) { m_pParentView = pParent; }
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void SetupUIByExpandedStatus();

    bool IsExpanded() const { return m_bExpanded; }
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }

private:
    std::shared_ptr<libzarn::IDisplayObject> FindUnder(libzarn::IStage* pStage, const std::string& strId,
                                                       libzarn::IDisplayObject* pParent) const;
    static bool IsJpPkoShown();

    std::string m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    libzarn::IDisplayObject* m_pParentView = nullptr;
    bool m_bVisible = false;
    bool m_bExpanded = false;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapObjectsSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
};
