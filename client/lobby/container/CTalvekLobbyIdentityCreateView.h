#pragma once
// The identity creation view as a child view of the lobby's single-view container: its tree from the
// definitions named by "pageContainerDefPrefix", built inside the container's page view; a show parameter text
// is the alias to replace; the player's own closing asks the container (210314) to return to its last view.

#include <memory>

#include "client/lobby/container/ILobbySDIContainerChildView.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityCreateView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CTalvekLobbyIdentityCreateView : public ktvpokerlib::CKtvPokerLobbyIdentityCreateView,
                                       public ILobbySDIContainerChildView {
public:
    using Base = ktvpokerlib::CKtvPokerLobbyIdentityCreateView;
    static constexpr int VIEW_TYPE = 13;
    static constexpr int GM_KTVPOKER_IDENTITY_CREATE_VIEW_HIDE = 210314;
    static constexpr const char* PREFIX_PARAM = "pageContainerDefPrefix";

    CTalvekLobbyIdentityCreateView() = default;

    // False without host or definitions, when created before, without the profile table, a host id, the prefix
    // or an avatar grid that initialises.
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
    void SetShowParams(const CKtvVariant& params) override { m_varShowParams = CKtvVariant().CopyFrom(params); }

    void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation) override;
    // With true posts 210314 to the view's stage; with false (the view hiding on its own) nothing.
    void HideView(bool bByPlayer) override;

protected:
    void ApplyShowParamsWhenViewBecomingVisible() override;

private:
    CKtvVariant m_varCreationParams;
    CKtvVariant m_varShowParams;
    TKtvString<char> m_strPrefix;
    TKtvString<char> m_strHostId;
    TKtvString<char> m_strRootId;
    CKtvObject* m_pDefinitions = nullptr;
    bool m_bCreated = false;
};
