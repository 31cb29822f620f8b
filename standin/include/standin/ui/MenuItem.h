#pragma once
// One menu item: a title, an action name ("terminate:", "toggleFullScreen:"), an optional key equivalent with its
// modifier mask, and an optional submenu. The layer performs the standard actions named above itself.
#include <cstdint>
#include <memory>
#include <string>

#include "standin/ui/Event.h"

namespace standin::ui {

class Menu;

struct MenuItem {
  std::string title;
  std::string action;
  std::string keyEquivalent;  // one character, lower case unless Shift is meant; empty for none
  uint64_t modifierMask = ModifierFlags::Command;
  bool hidden = false;
  bool allowsKeyEquivalentWhenHidden = false;
  std::shared_ptr<Menu> submenu;
};

}  // namespace standin::ui
