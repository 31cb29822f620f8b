/*
 * Stores menu items in the order added and hands out raw pointers that the menu owns. Each item
 * has its own allocation, so those pointers stay valid as the list grows.
 */
#include "standin/ui/Menu.h"

namespace standin::ui {

MenuItem* Menu::ItemAt(int index) const {
  if (index < 0 || index >= ItemCount()) return nullptr;
  return m_items[static_cast<size_t>(index)].get();
}

MenuItem* Menu::AddItem(MenuItem item) {
  m_items.push_back(std::make_unique<MenuItem>(std::move(item)));
  return m_items.back().get();
}

MenuItem* Menu::AddItem(std::string title, std::string action, std::string keyEquivalent) {
  MenuItem item;
  item.title = std::move(title);
  item.action = std::move(action);
  item.keyEquivalent = std::move(keyEquivalent);
  return AddItem(std::move(item));
}

}  // namespace standin::ui
