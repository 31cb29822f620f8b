#pragma once
// The drawn prize written on a multiplier table's felt: prize per winner or ticket prize, first places and main
// prize count in the draw's colour; binds each stage's texts once and re-applies texts and colour after rotation.

#include <map>
#include <memory>

#include "framework/base/SColor.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class CPerspectiveTextField;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CZentrixTableBackgroundLabels : public IKtvAppCommonUIView {
public:
    using Text = std::shared_ptr<libzarn::CPerspectiveTextField>;
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> container;
        Text mainText, subText, mainTicketText, prizeCountText;
    };

    CZentrixTableBackgroundLabels();
    ~CZentrixTableBackgroundLabels() override;

    // False for a container without an id or off a stage; "variables"."backgroundPrizeCountOpacity" is read.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    virtual void OnStageResizedNotify() {}

    // The prize count text also takes the designed opacity when one was given.
    virtual void SetColor(const libzarn::SColor& color);
    // A ticket prize shows the main text on the ticket object instead; empty texts hide their objects.
    virtual void SetLabels(const TKtvString<char>& strMain, const TKtvString<char>& strSub,
                           const TKtvString<char>& strPrizeCount, bool bTicketPrize);

    // Read by tests.
    float GetPrizeCountOpacity() const { return m_fPrizeCountOpacity; }
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }

private:
    void AssignObjects(libzarn::IStage* pStage);
    void ApplyColor();
    void ApplyLabels();

    TKtvString<char> m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    float m_fPrizeCountOpacity = -1.0f;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    libzarn::SColor m_textColor;
    TKtvString<char> m_strMain;
    TKtvString<char> m_strSub;
    TKtvString<char> m_strPrizeCount;
    bool m_bTicketPrize = false;
};

} // namespace ktvpokerlib
