#pragma once
// A child view of the single-view container that records what the container does to it (creation and show
// parameters, Create, Show, orientation calls, messages) in a log shared by all fakes of a test, answers Create
// as told, and consumes the message ids it is given.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/lobby/container/ILobbySDIContainerChildView.h"
#include "framework/displayobj/IDisplayObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvclienttest {

class CFakeChildView : public ILobbySDIContainerChildView {
public:
    struct SShared {
        std::vector<std::string> vecLog;
        std::set<int> setFailingCreate;
        std::set<int> setConsumed;
        int nDestroyed = 0;
    };

    CFakeChildView(int nType, std::shared_ptr<SShared> spShared) : m_nType(nType), m_spShared(std::move(spShared)) {}
    ~CFakeChildView() override { ++m_spShared->nDestroyed; }

    int OnMessage(libzarn::IDisplayObject*, int nMessageId, const CKtvVariant&) override
    {
        if (!m_spShared->setConsumed.count(nMessageId))
            return MESSAGE_PASSED_ON;
        Log("message " + std::to_string(nMessageId));
        return MESSAGE_CONSUMED;
    }
    void SetCreationParams(const CKtvVariant& params) override
    {
        m_creationParams = params;
        Log("creation");
    }
    void SetShowParams(const CKtvVariant& params) override { m_showParams = params; }
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spHost, CKtvObject*) override
    {
        m_strHostId = spHost && spHost->GetID() ? spHost->GetID() : "";
        Log("create");
        return !m_spShared->setFailingCreate.count(m_nType);
    }
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override
    {
        m_bVisible = bShow;
        Log(bShow ? "show" : "hide");
        return true;
    }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override { Log("before orientation"); }
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override { Log("orientation"); }

    const CKtvVariant& CreationParams() const { return m_creationParams; }
    const CKtvVariant& ShowParams() const { return m_showParams; }
    const std::string& HostId() const { return m_strHostId; }

private:
    void Log(const std::string& strWhat) { m_spShared->vecLog.push_back(std::to_string(m_nType) + " " + strWhat); }

    int m_nType;
    std::shared_ptr<SShared> m_spShared;
    CKtvVariant m_creationParams;
    CKtvVariant m_showParams;
    std::string m_strHostId;
    bool m_bVisible = false;
};

} // namespace ktvclienttest
