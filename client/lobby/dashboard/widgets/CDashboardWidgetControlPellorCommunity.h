#pragma once
// CDashboardWidgetControlPellorCommunity: a tile that opens the operator's community link: the link id goes into
// the page root's tag, where the application's link listener reads it when a touch ends on the root.

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"

class CDashboardWidgetControlPellorCommunity : public CDashboardViewWidgetControlBase {
public:
    CDashboardWidgetControlPellorCommunity() = default;
    ~CDashboardWidgetControlPellorCommunity() override = default;

    const TKtvString<char>& GetLinkId() const { return m_strLinkId; }

protected:
    bool ReadConfigurationValues(const CKtvVariant& configuration) override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                 SDisplayObjectsSet& set) override;
    // The root keeps the touchability the objects' assignment gave it.
    void UpdateWidgetControlUI() override {}

private:
    TKtvString<char> m_strLinkId;
};
