#pragma once
// The settings view as a child view of the lobby's single-view container: its configuration block named by
// "configurationId", its tree from the definitions named by "pageContainerDefPrefix", built inside the
// container's page view; the player's own closing asks the container (210319) to return to its last view, and
// a dropped connection hides it.

#include <memory>

#include "client/lobby/container/ILobbySDIContainerChildView.h"
#include "client/ui/settings/tabbed/CSettingsTabbedView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CTalvekLobbySettingsTabbedView : public CSettingsTabbedView, public ILobbySDIContainerChildView {
public:
    using Base = CSettingsTabbedView;
    static constexpr int VIEW_TYPE = 12;
    static constexpr int GM_KTVPOKER_SETTINGS_VIEW_HIDE = 210319;
    static constexpr const char* PREFIX_PARAM = "pageContainerDefPrefix";
    static constexpr const char* CONFIGURATION_PARAM = "configurationId";

    // The popup layout type 1.
    CTalvekLobbySettingsTabbedView();

    // False without host or definitions, when created before, without a host id, a configuration block named
    // by "configurationId" or the prefix.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spHost, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return Base::GetVisible(); }
    bool Show(bool bShow) override { return Base::Show(bShow); }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override
    {
        Base::OnBeforeOrientationChanged(eOrientation);
    }
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override
    {
        Base::OnOrientationChanged(eOrientation, pStage);
    }
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override
    {
        return Base::OnMessage(pSender, nMessageId, payload);
    }
    void SetCreationParams(const CKtvVariant& params) override { m_varCreationParams = CKtvVariant().CopyFrom(params); }
    // The base's own show parameters.
    void SetShowParams(const CKtvVariant& params) override { Base::SetShowParams(params); }

    void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation) override;
    // With true posts 210319 to the view's stage; with false (the connection dropped) the view hides itself.
    void HideView(bool bByPlayer) override;

private:
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strPrefix;
    TKtvString<char> m_strHostId;
    TKtvString<char> m_strRootId;
    CKtvObject* m_pDefinitions = nullptr;
    bool m_bCreated = false;
};
