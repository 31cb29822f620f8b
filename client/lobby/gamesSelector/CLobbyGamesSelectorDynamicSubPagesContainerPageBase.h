#pragma once
// A games-selector page of the lobby's content area: its tree from the definitions named by the creation parameter
// "pageContainerDefPrefix", built hidden inside the container's page view on its first showing per stage, and shown
// or hidden with the page. The sub-pages it will hold (games lists, tickets, history) are not part of it yet.

#include <memory>

#include "client/lobby/container/ILobbySDIContainerChildView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CLobbyGamesSelectorDynamicSubPagesContainerPageBase : public ILobbySDIContainerChildView {
public:
    static constexpr const char* PREFIX_PARAM = "pageContainerDefPrefix";

    CLobbyGamesSelectorDynamicSubPagesContainerPageBase() = default;
    ~CLobbyGamesSelectorDynamicSubPagesContainerPageBase() override = default;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void SetCreationParams(const CKtvVariant& params) override { m_varCreationParams = CKtvVariant().CopyFrom(params); }
    void SetShowParams(const CKtvVariant& params) override { m_varShowParams = CKtvVariant().CopyFrom(params); }
    // False without host or definitions, when created before, without a host id or without the prefix.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spHost, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // False without a stage, without a tree for the stage, or when the page already is as asked.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

protected:
    // Builds the stage's tree once and makes it current.
    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);

private:
    struct SDisplayObjectsSet {
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
    };
    std::shared_ptr<libzarn::IDisplayObject> CurrentRoot() const;

    CKtvVariant m_varCreationParams;
    CKtvVariant m_varShowParams;
    TKtvString<char> m_strPrefix;
    TKtvString<char> m_strHostId;
    TKtvString<char> m_strRootId;
    CKtvObject* m_pDefinitions = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bCreated = false;
    bool m_bVisible = false;
    ktvpokerlib::TKtvStageRecords<SDisplayObjectsSet> m_records;
};
