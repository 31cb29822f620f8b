/*
 * Creates missing menu levels on demand and adds one hidden full-screen shortcut to them. The
 * application menu is reached through the main menu, and the shortcut is added only after a search
 * from the main menu finds no item with its action. Callers get borrowed pointers; the menus stay
 * owned by shared pointers.
 */
#include "framework/platform/osx/MacMenus.h"

#include <memory>

#include <standin/ui/Application.h>
#include <standin/ui/Menu.h>
#include <standin/ui/MenuItem.h>

namespace libzarn {

standin::ui::Menu* MacMenus::EnsureMainMenu()
{
    standin::ui::Application* pApp = standin::ui::Application::Shared();
    if (!pApp)
        return nullptr;
    if (!pApp->MainMenu())
        pApp->SetMainMenu(std::make_shared<standin::ui::Menu>());
    return pApp->MainMenu();
}

standin::ui::Menu* MacMenus::EnsureAppMenu()
{
    standin::ui::Menu* pMain = EnsureMainMenu();
    if (!pMain)
        return nullptr;
    standin::ui::MenuItem* pFirst = pMain->ItemAt(0);
    if (!pFirst)
        pFirst = pMain->AddItem(standin::ui::MenuItem{});
    if (!pFirst->submenu)
        pFirst->submenu = std::make_shared<standin::ui::Menu>();
    return pFirst->submenu.get();
}

standin::ui::MenuItem* MacMenus::FindItemWithAction(standin::ui::Menu* menu, const std::string& action)
{
    if (!menu)
        return nullptr;
    for (int i = 0; i < menu->ItemCount(); ++i) {
        standin::ui::MenuItem* pItem = menu->ItemAt(i);
        if (pItem->action == action)
            return pItem;
        // A leaf item passes a null submenu here, which the check at the top turns into "not
        // found".
        if (standin::ui::MenuItem* pFound = FindItemWithAction(pItem->submenu.get(), action))
            return pFound;
    }
    return nullptr;
}

void MacMenus::AddFullScreenMenuItem()
{
    standin::ui::Menu* pMain = EnsureMainMenu();
    if (!pMain || FindItemWithAction(pMain, TOGGLE_FULL_SCREEN_ACTION))
        return;
    // Shared() needs no null check here: a non-null main menu already proves the application
    // exists.
    standin::ui::Menu* pTarget = standin::ui::Application::Shared()->WindowsMenu();
    if (!pTarget)
        pTarget = EnsureAppMenu();
    standin::ui::MenuItem item;
    item.title = "Toggle Full Screen";
    item.action = TOGGLE_FULL_SCREEN_ACTION;
    item.keyEquivalent = "f";
    item.modifierMask = FULL_SCREEN_MODIFIERS;
    item.hidden = true;
    // Without this, hiding the item would also disable its key equivalent.
    item.allowsKeyEquivalentWhenHidden = true;
    pTarget->AddItem(std::move(item));
}

} // namespace libzarn
