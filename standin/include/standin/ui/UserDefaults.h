#pragma once
// User defaults: registered values kept in memory for the life of the process. Any thread.
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace standin::ui {

class UserDefaults {
 public:
  static UserDefaults& Standard();

  // Registered values do not replace values that were set.
  void RegisterDefaults(const std::map<std::string, std::string>& values);
  void Set(const std::string& key, std::string value);
  std::optional<std::string> Get(const std::string& key) const;

 private:
  mutable std::mutex m_mutex;
  std::map<std::string, std::string> m_registered;
  std::map<std::string, std::string> m_values;
};

}  // namespace standin::ui
