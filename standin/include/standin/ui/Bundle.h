#pragma once
// The application bundle: a folder (by default the executable's) holding "Info.json", the information
// dictionary, and "<name>.menu.json" menu descriptions loaded as nibs.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace standin::gpu {
class Library;
}

namespace standin::ui {

class Bundle {
 public:
  explicit Bundle(std::filesystem::path folder);

  // Any thread: the main bundle (the executable's folder, unless SetMainFolder moved it).
  static Bundle Main();
  // Test hook (headless::SetMainBundleFolder); nothing goes back to the executable's folder.
  static void SetMainFolder(std::optional<std::filesystem::path> folder);

  const std::filesystem::path& Folder() const { return m_folder; }
  // A string value of the information dictionary; nothing when the key is absent, not a string or not UTF-8.
  std::optional<std::string> InfoValue(const std::string& key) const;
  // Main thread: builds the application's main menu from "<name>.menu.json", or the default menu (an
  // application menu with Quit, Command-q, and a Window menu) when there is no such file. False when the file
  // exists but cannot be read.
  bool LoadNib(const std::string& name, class Application* owner) const;
  // Compiled shader libraries are registered in code; a bundle holds none.
  std::shared_ptr<gpu::Library> DefaultLibrary() const { return nullptr; }

 private:
  std::filesystem::path m_folder;
};

}  // namespace standin::ui
