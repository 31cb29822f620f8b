#pragma once
// A suite whose tests each get a fresh slide menu of the given kind, bound to the "menu" object of a layout that the
// view harness builds on its stage, with the menus' test database installed; torn down menu first.

#include <gtest/gtest.h>

#include <memory>

#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/menus/support/CMenuTestDatabase.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {

template <typename TMenu>
class TSlideMenuSuite : public CFrameworkSuite {
protected:
    // Builds the layout, reads the item definitions and binds a new menu to the layout's "menu"; a fatal failure
    // on the way skips the test.
    void BuildMenu(const char* pszLayout, const char* pszDefinitions)
    {
        CFrameworkSuite::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_db.Install();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(pszLayout), nullptr);
        m_definitions = CViewHarnessModule::Definitions(pszDefinitions);
        m_spMenu = std::make_shared<TMenu>();
        ASSERT_TRUE(m_upHarness->Bind(m_spMenu, "menu", &m_definitions));
    }
    void TearDown() override
    {
        m_spMenu.reset();
        m_upHarness.reset();
    }

    CMenuTestDatabase m_db;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<TMenu> m_spMenu;
};

} // namespace ktvpokertest
