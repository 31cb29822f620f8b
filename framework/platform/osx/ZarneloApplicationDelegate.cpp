#include "framework/platform/osx/ZarneloApplicationDelegate.h"

#include <standin/ui/AppleEvents.h>

#include "framework/app/CBoss.h"
#include "framework/window/CWindowStub.h"
#include "framework/window/CWindowsManager.h"
#include "framework/window/IWindow.h"
#include "framework/platform/osx/CApp.h"

namespace libzarn {

namespace {

// The windows manager of a boss that exists; never creates a boss.
IWindowsManager* ExistingWindowsManager()
{
    IWindowsHost* pHost = IWindowsHost::Get();
    return pHost ? pHost->GetWindowsManager() : nullptr;
}

// Whether the root window is a framework window that refuses to close.
bool RootWindowRefusesToClose()
{
    IWindowsManager* pManager = ExistingWindowsManager();
    if (!pManager || pManager->GetWindowsCount() == 0)
        return false;
    auto* pRoot = dynamic_cast<CWindowStub*>(pManager->GetRootWindow());
    return pRoot && !pRoot->CanClose();
}

} // namespace

ZarneloApplicationDelegate::ZarneloApplicationDelegate(CApp* app) : m_pApp(app)
{
    standin::ui::AppleEvents::SetGetURLHandler(
        [this](const std::string& directObject) { handleGetURLEvent(directObject); });
}

ZarneloApplicationDelegate::~ZarneloApplicationDelegate()
{
    standin::ui::AppleEvents::SetGetURLHandler(nullptr);
}

standin::ui::TerminateReply ZarneloApplicationDelegate::ShouldTerminate()
{
    if (!RootWindowRefusesToClose())
        m_pApp->SetQuitFlag();
    // The main loop ends the program, never the desktop.
    return standin::ui::TerminateReply::Cancel;
}

bool ZarneloApplicationDelegate::ShouldTerminateAfterLastWindowClosed()
{
    m_pApp->SetQuitFlag();
    return true;
}

void ZarneloApplicationDelegate::DidChangeScreenParameters()
{
    if (CBoss* pBoss = CBoss::GetInstance())
        pBoss->ScreenResolutionChangedNotify();
}

void ZarneloApplicationDelegate::handleGetURLEvent(const std::string& directObject)
{
    // The start-up parameters stay those of the process: a link opened later is a link, never start-up pairs.
    m_pApp->DelegateAppInvoke(TKtvString<char>(directObject));
}

void ZarneloApplicationDelegate::ShowEveryWindow(bool visible)
{
    IWindowsManager* pManager = ExistingWindowsManager();
    if (!pManager)
        return;
    const size_t count = pManager->GetWindowsCount();
    for (size_t i = 0; i < count; ++i) {
        if (IWindow* pWindow = pManager->GetWindow(i))
            pWindow->Show(visible);
    }
}

void ZarneloApplicationDelegate::DidHide()
{
    ShowEveryWindow(false);
    m_pApp->SetHiddenInternal(true);
}

void ZarneloApplicationDelegate::DidUnhide()
{
    m_pApp->SetHiddenInternal(false);
    ShowEveryWindow(true);
}

void ZarneloApplicationDelegate::DidBecomeActive()
{
    m_pApp->SetAppActiveStatusInternal(true);
}

void ZarneloApplicationDelegate::DidResignActive()
{
    m_pApp->SetAppActiveStatusInternal(false);
}

} // namespace libzarn
