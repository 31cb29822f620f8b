#pragma once
// CKtvComplianceBarFr: the French compliance bar: a link object that opens its tag's link when released and the
// placeholder "<id>ContainerFake" beside it, shown and hidden together on whichever stage the host shows.

#include <map>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CKtvComplianceBarFr : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr const char* PLACEHOLDER_SUFFIX = "ContainerFake";

    struct __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pLinkObject = nullptr;
        libzarn::IDisplayObject* pPlaceholder = nullptr;
    };

    ~CKtvComplianceBarFr() override;

    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return MESSAGE_PASSED_ON; }
    // Keeps the object's id and stage; nothing is looked up or shown yet.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    virtual void AssignDisplayObjects(libzarn::IStage* pStage);

private:
    void SetObjectsVisible(bool bVisible);

    void SetStage(libzarn::IStage* pStage);

    libzarn::IStage* m_pStage = nullptr;
    // Whether the stage still exists when the bar goes.
    std::weak_ptr<libzarn::IDisplayObject> m_wpStage;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapStageObjects;
    __SDisplayObjectsSet__* m_pObjects = nullptr;
};

} // namespace ktvpokerlib
