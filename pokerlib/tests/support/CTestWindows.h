#pragma once
// Framework windows besides the root window for tests of several table windows at once: each shown side by side
// with a stage of its own that display trees are built on; a window is made the key window as a user's click does.

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

class CTestWindows {
public:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 240;

    struct SWindow {
        libzarn::IWindow* pWindow = nullptr;
        libzarn::CStage* pStage = nullptr;
    };

    explicit CTestWindows(int nCount)
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        libzarn::IWindowsManager* pManager = pBoss ? pBoss->GetWindowsManager() : nullptr;
        for (int i = 0; pManager && i < nCount; ++i) {
            SWindow window;
            window.pWindow = pManager->CreateNewWindow();
            if (!window.pWindow)
                break;
            window.pWindow->SetSize(WIDTH, HEIGHT);
            window.pWindow->SetPos(40 + i * (WIDTH + 20), 60);
            window.pWindow->Show(true);
            window.pStage = dynamic_cast<libzarn::CStage*>(window.pWindow->CreateWindowStage());
            if (window.pStage) {
                window.pStage->Lock();
                window.pStage->SetInUse(true);
                window.pStage->SetVisible(true);
                window.pStage->Unlock();
            }
            m_vecWindows.push_back(window);
        }
        CHeadlessWindows::PumpEvents();
    }
    ~CTestWindows()
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        libzarn::IWindowsManager* pManager = pBoss ? pBoss->GetWindowsManager() : nullptr;
        for (const SWindow& window : m_vecWindows) {
            if (window.pStage)
                window.pWindow->RemoveStage(window.pStage);
            if (pManager)
                pManager->DestroyWindow(window.pWindow);
        }
        CHeadlessWindows::PumpEvents();
    }
    CTestWindows(const CTestWindows&) = delete;
    CTestWindows& operator=(const CTestWindows&) = delete;

    // All the windows asked for were made, each with its stage.
    bool IsUp(int nCount) const
    {
        if (static_cast<int>(m_vecWindows.size()) != nCount)
            return false;
        for (const SWindow& window : m_vecWindows)
            if (!window.pStage)
                return false;
        return true;
    }
    const SWindow& operator[](size_t i) const { return m_vecWindows.at(i); }
    size_t size() const { return m_vecWindows.size(); }

    // Builds the definition text on the window's stage; empty when it cannot be built.
    std::shared_ptr<libzarn::IDisplayObject> Add(size_t i, const char* pszDefinition) const
    {
        ktvdefparser::CKtvDefinitionParser2 parser(pszDefinition, static_cast<int>(std::strlen(pszDefinition)), {},
                                                   {});
        CKtvVariant definition;
        libzarn::CStage* pStage = m_vecWindows.at(i).pStage;
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (!parser.ParseJson(definition) || !pStage || !pCreator)
            return {};
        std::shared_ptr<libzarn::IDisplayObject> spTree = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
        if (!spTree)
            return {};
        pStage->Lock();
        pStage->AddChild(spTree, true);
        pStage->Unlock();
        return spTree;
    }
    // A click at the window's top-left corner makes it the key window (the platform tells the key changes).
    void MakeKey(size_t i) const
    {
        libzarn::IWindow* pWindow = m_vecWindows.at(i).pWindow;
        CHeadlessWindows::UserPointerPress(pWindow, {1, 1});
        CHeadlessWindows::UserPointerRelease(pWindow, {1, 1});
    }
    // Pumps the platform's events until the condition holds; false when the generous time ran out first.
    template <typename Fn>
    static bool PumpUntil(Fn&& fnDone, std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            CHeadlessWindows::PumpEvents();
            if (fnDone())
                return true;
            if (std::chrono::steady_clock::now() >= tpEnd)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

private:
    std::vector<SWindow> m_vecWindows;
};

} // namespace ktvpokertest
