#pragma once
// Helpers for the application's menus: a main menu and an application menu that always exist, a search of the
// whole menu tree by action, and the hidden full-screen item whose key equivalent toggles full screen. Main thread.

#include <string>

namespace standin::ui {
class Menu;
struct MenuItem;
} // namespace standin::ui

namespace libzarn {

class MacMenus {
public:
    static constexpr const char* TOGGLE_FULL_SCREEN_ACTION = "toggleFullScreen:";
    // Command and Control.
    static constexpr unsigned long long FULL_SCREEN_MODIFIERS = 0x140000;

    // The main menu, created empty when the application has none; null without an application.
    static standin::ui::Menu* EnsureMainMenu();
    // The submenu of the main menu's first item, created (with the item) when missing.
    static standin::ui::Menu* EnsureAppMenu();
    // The first item, depth first through the submenus, with the action; null when there is none.
    static standin::ui::MenuItem* FindItemWithAction(standin::ui::Menu* menu, const std::string& action);
    // Adds the hidden "Toggle Full Screen" item ("f" with Command and Control) unless some item has its action.
    static void AddFullScreenMenuItem();
};

} // namespace libzarn
