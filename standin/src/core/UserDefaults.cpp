/*
 * Holds string settings in memory in two maps behind one mutex: values set explicitly and
 * registered fallbacks. Get looks in the first map before the second, so a set value wins even if
 * the default is registered later.
 */
#include "standin/ui/UserDefaults.h"

namespace standin::ui {

UserDefaults& UserDefaults::Standard() {
  static UserDefaults defaults;
  return defaults;
}

void UserDefaults::RegisterDefaults(const std::map<std::string, std::string>& values) {
  std::lock_guard lock(m_mutex);
  for (const auto& [k, v] : values) m_registered[k] = v;
}

void UserDefaults::Set(const std::string& key, std::string value) {
  std::lock_guard lock(m_mutex);
  m_values[key] = std::move(value);
}

std::optional<std::string> UserDefaults::Get(const std::string& key) const {
  std::lock_guard lock(m_mutex);
  if (auto it = m_values.find(key); it != m_values.end()) return it->second;
  if (auto it = m_registered.find(key); it != m_registered.end()) return it->second;
  return std::nullopt;
}

}  // namespace standin::ui
