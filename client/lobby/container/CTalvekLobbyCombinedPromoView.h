#pragma once
// The promotions window as a child view of the lobby's single-view container: its tree from the definitions
// named by "pageContainerDefPrefix", built inside the container's page view; the player's own closing asks the
// container (110294) to return to its last view. The show parameters are kept, not read.

#include <memory>

#include "client/lobby/container/ILobbySDIContainerChildView.h"
#include "client/ui/promotions/CTalvekCombinedPromoView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CTalvekLobbyCombinedPromoView : public CTalvekCombinedPromoView, public ILobbySDIContainerChildView {
public:
    using Base = CTalvekCombinedPromoView;
    static constexpr int VIEW_TYPE = 10;
    static constexpr const char* PREFIX_PARAM = "pageContainerDefPrefix";

    CTalvekLobbyCombinedPromoView() = default;

    // False without host or definitions, when created before, without the promotions helper service, a host id,
    // the prefix or the configuration block "defCombinedPromoViewConfig".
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

protected:
    void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation) override;
    // With true posts 110294 to the view's stage; with false (the view hiding on its own) nothing.
    void HideView(bool bByPlayer) override;

private:
    CKtvVariant m_varCreationParams;
    CKtvVariant m_varShowParams;
    TKtvString<char> m_strPrefix;
    TKtvString<char> m_strHostId;
    TKtvString<char> m_strRootId;
    CKtvObject* m_pDefinitions = nullptr;
    bool m_bCreated = false;
};
