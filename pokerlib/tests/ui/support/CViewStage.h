#pragma once
// A stage of the headless root window for view tests: builds display trees from inline definition text through
// the boss's creator, finds objects by id, and removes the stage again.

#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

class CViewStage {
public:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 240;

    CViewStage()
    {
        m_pWindow = CHeadlessFramework::RootWindow();
        if (!m_pWindow)
            return;
        m_pStage = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
        if (!m_pStage)
            return;
        m_pStage->Lock();
        m_pStage->SetInUse(true);
        m_pStage->SetVisible(true);
        m_pStage->Unlock();
    }
    ~CViewStage()
    {
        if (m_pWindow && m_pStage)
            m_pWindow->RemoveStage(m_pStage);
    }
    CViewStage(const CViewStage&) = delete;
    CViewStage& operator=(const CViewStage&) = delete;

    libzarn::CStage* Stage() const { return m_pStage; }

    // Builds the definition text and adds the tree to the stage; empty when it cannot be built.
    std::shared_ptr<libzarn::IDisplayObject> Add(const char* pszDefinition)
    {
        ktvdefparser::CKtvDefinitionParser2 parser(pszDefinition, static_cast<int>(std::strlen(pszDefinition)), {},
                                                   {});
        CKtvVariant definition;
        if (!parser.ParseJson(definition) || !m_pStage)
            return {};
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        std::shared_ptr<libzarn::IDisplayObject> spTree =
            pCreator ? pCreator->CreateDisplayObjectFromDefWithChildren(definition) : nullptr;
        if (!spTree)
            return {};
        m_pStage->Lock();
        m_pStage->AddChild(spTree, true);
        m_pStage->Unlock();
        return spTree;
    }
    std::shared_ptr<libzarn::IDisplayObject> Find(const std::string& id) const
    {
        return m_pStage ? m_pStage->GetDisplayObjectPtr(id) : nullptr;
    }

private:
    libzarn::IWindow* m_pWindow = nullptr;
    libzarn::CStage* m_pStage = nullptr;
};

} // namespace ktvpokertest
