#pragma once
// The about popup over the lobby: binds to the container of the modal stage's layout, shows the version line in
// the current language, the credits of what this build links, and licence links that open only https addresses;
// it closes on its close button or the shaded area around it and posts 210233 and 210234 once per change.

#include <map>
#include <memory>
#include <mutex>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class CEventListener;
}

class CTalvekAppAboutPopup : public libzarn::IWindowMessageCallback, public ktvpokerlib::IKtvAppCommonUIView {
public:
    static constexpr int GM_KTVPOKER_ABOUT_POPUP_SHOW = 210232;
    static constexpr int GM_KTVPOKER_APP_ABOUT_POPUP_SHOWN = 210233;
    static constexpr int GM_KTVPOKER_APP_ABOUT_POPUP_HIDDEN = 210234;

    CTalvekAppAboutPopup();
    ~CTalvekAppAboutPopup() override;
    CTalvekAppAboutPopup(const CTalvekAppAboutPopup&) = delete;
    CTalvekAppAboutPopup& operator=(const CTalvekAppAboutPopup&) = delete;

    // 514 from the close button or the outer area hides it (0); 4108 refreshes the version line (-1). Only while
    // shown; everything else passes on.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // False unless the container is on a stage and has an id and the definitions are there and not empty.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    // False when nothing changes; when shown the version line is set first.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

protected:
    // Makes the object set of that stage (looked up once per stage) the current one.
    virtual void AssignObjects(libzarn::IStage* pStage);
    // "info.version" of the default language with the application's version for "{0}".
    virtual void SetVersionText();

private:
    // The objects of one stage, found by the container id and a suffix; held weakly (the stage owns them).
    struct SObjects {
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
        std::weak_ptr<libzarn::IDisplayObject> wpClose;
        std::weak_ptr<libzarn::IDisplayObject> wpOuter;
        std::weak_ptr<libzarn::IDisplayObject> wpVersion; // only when it is a text field
    };

    std::shared_ptr<libzarn::IDisplayObject> Find(libzarn::IStage* pStage, const char* pszSuffix) const;

    mutable std::recursive_mutex m_mutex;
    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    std::map<libzarn::IStage*, SObjects> m_sets;
    SObjects* m_pCurrent = nullptr;
    bool m_bVisible = false;
    std::shared_ptr<libzarn::CEventListener> m_spLinkListener;
};
