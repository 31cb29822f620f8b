#pragma once
// A menu: an ordered list of items, each possibly with a submenu. Menus are only stored (there is no menu bar on
// this platform); their key equivalents fire through Application::SendEvent. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "standin/ui/MenuItem.h"

namespace standin::ui {

class Menu {
 public:
  explicit Menu(std::string title = {}) : m_title(std::move(title)) {}

  const std::string& Title() const { return m_title; }
  int ItemCount() const { return static_cast<int>(m_items.size()); }
  // Null when the index is out of range.
  MenuItem* ItemAt(int index) const;
  // Appends the item and returns it (stable until the menu is destroyed).
  MenuItem* AddItem(MenuItem item);
  MenuItem* AddItem(std::string title, std::string action, std::string keyEquivalent);

 private:
  std::string m_title;
  std::vector<std::unique_ptr<MenuItem>> m_items;
};

}  // namespace standin::ui
