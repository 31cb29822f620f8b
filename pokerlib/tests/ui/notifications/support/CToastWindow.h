#pragma once
// One window's toast popup in a view harness: the toast layout (flat colours: a blue panel, a red close button,
// a green icon; the panel and the button are quads),
// the popup bound to it with a scope, its slides on a juggler the test advances, and the steps a
// test drives: frames, juggler time, the display timer and clicks.

#include <memory>
#include <string>

#include "framework/animation/CJuggler.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/window/IWindow.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/notifications/CKtvPokerSystemNotificationsPopup.h"

namespace ktvpokertest {

inline constexpr const char* TOAST_ID = "genericServerNotificationsPopup";

// The toast's layout; its hidden offset is a quarter of the 240 px window, the toast's height. The container's tag
// keys beyond that offset are JSON members (", "-separated, may be empty).
inline std::string ToastLayout(const std::string& strTagMembers = R"("popupVisibilityTime": 5000)",
                               bool bWithChildren = true)
{
    const std::string strChildren = bWithChildren ? R"(, "children": [
            {"type": "quad", "id": "toastBackground", "width": 300, "height": 60, "color": [0, 0, 255]},
            {"type": "group", "id": "genericServerNotificationsPopupIconLayout", "x": 8, "y": 8, "width": 24,
             "height": 24, "children": [
                {"type": "image", "id": "genericServerNotificationsPopupIcon", "width": 24, "height": 24}]},
            {"type": "text", "id": "genericServerNotificationsPopupTextSubject", "x": 40, "y": 4, "width": 200,
             "height": 20},
            {"type": "text", "id": "genericServerNotificationsPopupTextBody", "x": 40, "y": 30, "width": 200,
             "height": 20},
            {"type": "quad", "id": "genericServerNotificationsPopupButtonClose", "x": 276, "y": 4, "width": 20,
             "height": 20, "color": [255, 0, 0], "touchable": true}])"
                                                  : "";
    std::string strTag = R"("layout_marginTop": -0.25)";
    if (!strTagMembers.empty())
        strTag += ", " + strTagMembers;
    return R"({"type": "group", "id": "toastRoot", "width": 320, "height": 240, "children": [
        {"type": "group", "id": "genericServerNotificationsPopup", "x": 10, "width": 300, "height": 60,
         "layout_marginTop": "-25%", "visible": false, "touchable": true, "tag": {)" +
           strTag + "}" + strChildren + "}]}";
}

class CToastWindow {
public:
    explicit CToastWindow(const char* pszScope, const std::string& strLayout = ToastLayout())
        : m_upHarness(std::make_unique<CViewHarnessModule>()),
          m_spJuggler(std::make_shared<libzarn::CJuggler>()),
          m_spPopup(std::make_shared<ktvpokerlib::CKtvPokerSystemNotificationsPopup>())
    {
        if (!m_upHarness->IsUp() || !m_upHarness->Build(strLayout))
            return;
        m_spPopup->SetJuggler(m_spJuggler);
        m_spPopup->SetLocationScope(pszScope);
        CKtvObject definitions = CViewHarnessModule::Definitions(R"({"toast": 1})");
        m_bBound = m_upHarness->Bind(m_spPopup, TOAST_ID, &definitions);
    }
    ~CToastWindow()
    {
        m_spPopup.reset();
        m_upHarness.reset();
    }

    bool Bound() const { return m_bBound; }
    ktvpokerlib::CKtvPokerSystemNotificationsPopup& Popup() { return *m_spPopup; }
    CViewHarnessModule& Harness() { return *m_upHarness; }
    libzarn::CJuggler& Juggler() { return *m_spJuggler; }
    std::shared_ptr<libzarn::IDisplayObject> Find(const char* pszId) const { return m_upHarness->Find(pszId); }
    bool Visible(const char* pszId = TOAST_ID) const
    {
        std::shared_ptr<libzarn::IDisplayObject> sp = Find(pszId);
        return sp && sp->GetVisible();
    }
    bool Pump() { return m_upHarness->Pump(); }
    // Render-frame start and end on the window, as each drawn frame dispatches them.
    void Frame()
    {
        libzarn::IWindow* pWindow = m_upHarness->Window();
        pWindow->DispatchEventWith(libzarn::IWindow::EVENT_RENDER_FRAME_STARTED, false, pWindow);
        Pump();
        pWindow->DispatchEventWith(libzarn::IWindow::EVENT_RENDER_FRAME_FINISHES, false, pWindow);
        Pump();
    }
    void Advance(long long nMs)
    {
        m_spJuggler->AdvanceTime(nMs);
        Pump();
    }
    // The next toast appears: its set-up frame and the whole slide in.
    void SlideIn()
    {
        Frame();
        Advance(500);
    }
    // The container's display timer runs out.
    void TimeOut()
    {
        m_upHarness->Post(TOAST_ID, libzarn::ZRM_STAGE_TIMER);
        Pump();
    }
    void Click(const char* pszId)
    {
        m_upHarness->Post(pszId, libzarn::ZRM_LCLICK_END);
        Pump();
    }
    float MarginTop() const
    {
        CKtvVariant value;
        Find(TOAST_ID)->GetPropertyValue("layout_marginTop", value);
        return value.AsFloat();
    }

private:
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<libzarn::CJuggler> m_spJuggler;
    std::shared_ptr<ktvpokerlib::CKtvPokerSystemNotificationsPopup> m_spPopup;
    bool m_bBound = false;
};

} // namespace ktvpokertest
