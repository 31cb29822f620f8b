#pragma once
// The tabbed settings view as far as its hosts use it: its configuration block, its objects in a set whose first
// member is the root, its popup layout type, showing, closing on the player's request and hiding on logout.

#include <memory>
#include <string>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

class CSettingsTabbedView : public ktvpokerlib::IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr const char* CLOSE_BUTTON_SUFFIX = "ButtonClose";

    // The objects of one stage; the root comes first and is set by whoever builds the tree.
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
        std::weak_ptr<libzarn::IDisplayObject> wpCloseButton;
    };

    CSettingsTabbedView() = default;
    ~CSettingsTabbedView() override = default;

    // False when the definitions have no map of that name; the block is kept otherwise.
    virtual bool ReadConfigurationData(CKtvObject& definitions, const std::string& strBlock);
    const CKtvVariant& GetConfigurationData() const { return m_varConfiguration; }
    // The objects named after the set's root; without a root nothing is found.
    virtual void AssignViewContainerObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    void SetPopupLayoutType(int nType) { m_nPopupLayoutType = nType; }
    int GetPopupLayoutType() const { return m_nPopupLayoutType; }
    virtual void SetShowParams(const CKtvVariant& params) { m_varShowParams = CKtvVariant().CopyFrom(params); }
    const CKtvVariant& GetShowParams() const { return m_varShowParams; }

    bool GetVisible() const override { return m_bVisible; }
    // False without a stage or a root, or when the view already is as asked.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // The close button's click is the player's close request (consumed); a logout hides the view on its own.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;

protected:
    // Binds the objects of the stage for the orientation; here nothing is bound.
    virtual void AssignObjects(libzarn::IStage*, libzarn::IDevice::eDeviceOrientation) {}
    // True when the player asked to close, false when the view hides on its own; here the view hides itself.
    virtual void HideView(bool bByPlayer);

    libzarn::IStage* GetStage() const { return m_pStage; }
    void SetStage(libzarn::IStage* pStage) { m_pStage = pStage; }
    ktvpokerlib::TKtvStageRecords<__SDisplayObjectsSet__>& Records() { return m_records; }

private:
    std::shared_ptr<libzarn::IDisplayObject> CurrentRoot() const;

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    int m_nPopupLayoutType = 0;
    CKtvVariant m_varConfiguration;
    CKtvVariant m_varShowParams;
    ktvpokerlib::TKtvStageRecords<__SDisplayObjectsSet__> m_records;
};
