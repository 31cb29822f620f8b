// The client's application menu, as the framework loads it from the bundle at start: one application menu whose
// only item is Quit (terminate:, key q with the command modifier), and no Window menu.

#include <gtest/gtest.h>

#include <filesystem>

#include <standin/ui/Application.h>
#include <standin/ui/Bundle.h>
#include <standin/ui/Menu.h>
#include <standin/ui/MenuItem.h>

#include "pokerlib/tests/platform/support/CHeadlessFramework.h"

namespace {

TEST(ApplicationMenu, TheBundlesMenuHoldsQuitOnly)
{
    ktvpokertest::CHeadlessFramework framework;
    ASSERT_TRUE(framework.IsUp());
    standin::ui::Application* pApp = standin::ui::Application::Shared();
    ASSERT_NE(nullptr, pApp);
    const std::filesystem::path bundle = std::filesystem::path(KTV_CLIENT_EXECUTABLE).parent_path();
    ASSERT_TRUE(standin::ui::Bundle(bundle).LoadNib("MainMenu", pApp));
    standin::ui::Menu* pMain = pApp->MainMenu();
    ASSERT_NE(nullptr, pMain);
    ASSERT_EQ(1, pMain->ItemCount());
    standin::ui::MenuItem* pAppItem = pMain->ItemAt(0);
    EXPECT_EQ("ketrapoker", pAppItem->title);
    ASSERT_TRUE(pAppItem->submenu);
    ASSERT_EQ(1, pAppItem->submenu->ItemCount());
    const standin::ui::MenuItem* pQuit = pAppItem->submenu->ItemAt(0);
    EXPECT_EQ("Quit ketrapoker", pQuit->title);
    EXPECT_EQ("terminate:", pQuit->action);
    EXPECT_EQ("q", pQuit->keyEquivalent);
    EXPECT_EQ(standin::ui::ModifierFlags::Command, pQuit->modifierMask);
    EXPECT_EQ(nullptr, pApp->WindowsMenu());
}

} // namespace
