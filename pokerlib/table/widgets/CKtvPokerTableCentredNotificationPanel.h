#pragma once
// One message in the middle of a table while nothing is played, with a progress text of one to three dots cycling
// once a second while it is up. Hidden until the first ShowText; hiding clears the text.

#include <map>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IDisplayObject;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerTableCentredNotificationPanel : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;

    static constexpr long long FIRST_DOT_DELAY_MS = 250;
    static constexpr long long DOT_DELAY_MS = 1000;

    struct __SDisplayObjectsSet__ {
        ObjectPtr spContainer;
        ObjectPtr spMessage;
        libzarn::ITextField* pMessageText = nullptr;
        ObjectPtr spProgress;
        libzarn::ITextField* pProgressText = nullptr;
    };

    CKtvPokerTableCentredNotificationPanel() = default;
    ~CKtvPokerTableCentredNotificationPanel() override = default;
    CKtvPokerTableCentredNotificationPanel(const CKtvPokerTableCentredNotificationPanel&) = delete;
    CKtvPokerTableCentredNotificationPanel& operator=(const CKtvPokerTableCentredNotificationPanel&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bVisible) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void ShowText(const Str& strText);

    const Str& GetShownText() const { return m_strText; }
    // The text that follows a progress text: one dot more, back to one after three.
    static Str NextProgressText(const Str& strCurrent);

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);

private:
    void ShowObjects();
    void SetProgressTimer(long long llMs);

    libzarn::IStage* m_pStage = nullptr;
    Str m_strContainerId;
    bool m_bVisible = false;
    Str m_strText;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplaySets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
};

} // namespace ktvpokerlib
