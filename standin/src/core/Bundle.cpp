/*
 * Answers for one folder on disk: string values from its Info.json, and a menu bar built from a
 * menu description beside it. Both go through ReadJson, which tells an absent file from one that
 * does not parse. LoadNib needs the difference: an absent description gives a small default menu,
 * a broken one gives failure. Main uses the folder given to SetMainFolder, else the executable's
 * own, and the two share a mutex.
 */
#include "standin/ui/Bundle.h"

#include <cjson/cJSON.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <sstream>

#include "core/MainThread.h"
#include "core/Utf8.h"
#include "standin/ui/Application.h"
#include "standin/ui/SysLog.h"

namespace standin::ui {

namespace {

std::mutex g_mutex;
std::optional<std::filesystem::path> g_mainFolder;

// Falls back to the working directory when the link cannot be read. The error_code forms report
// failure without throwing, so the worst case is an empty path.
std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

struct JsonDeleter {
  void operator()(cJSON* j) const { cJSON_Delete(j); }
};
using Json = std::unique_ptr<cJSON, JsonDeleter>;

// Nothing when the file is absent; a null Json with `failed` set when it exists but is not JSON.
std::optional<Json> ReadJson(const std::filesystem::path& path, bool* failed) {
  *failed = false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream all;
  all << in.rdbuf();
  Json json(cJSON_Parse(all.str().c_str()));
  if (!json) *failed = true;
  return json;
}

// A missing key and a value of another type both read as the empty string.
std::string StringField(const cJSON* obj, const char* key) {
  const cJSON* v = cJSON_GetObjectItemCaseSensitive(obj, key);
  return cJSON_IsString(v) && v->valuestring ? v->valuestring : "";
}

std::shared_ptr<Menu> MenuFromJson(const cJSON* obj, std::shared_ptr<Menu>* windowsMenu, int depth) {
  auto menu = std::make_shared<Menu>(StringField(obj, "title"));
  const cJSON* items = cJSON_GetObjectItemCaseSensitive(obj, "items");
  // Bounds the recursion: menus at depths 0 to 8 get their items, one at depth 9 keeps its title
  // but stays empty.
  if (depth > 8 || !cJSON_IsArray(items)) return menu;
  const cJSON* it = nullptr;
  cJSON_ArrayForEach(it, items) {
    if (!cJSON_IsObject(it)) continue;
    MenuItem item;
    item.title = StringField(it, "title");
    item.action = StringField(it, "action");
    item.keyEquivalent = StringField(it, "key");
    // Without a usable number the item keeps its default modifier mask.
    if (const cJSON* m = cJSON_GetObjectItemCaseSensitive(it, "modifiers"); cJSON_IsNumber(m) && m->valuedouble >= 0) {
      item.modifierMask = static_cast<uint64_t>(m->valuedouble);
    }
    item.hidden = cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(it, "hidden"));
    item.allowsKeyEquivalentWhenHidden = cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(it, "keyWhenHidden"));
    if (const cJSON* sub = cJSON_GetObjectItemCaseSensitive(it, "submenu"); cJSON_IsObject(sub)) {
      item.submenu = MenuFromJson(sub, windowsMenu, depth + 1);
      // The flag counts only beside a submenu object. The recursion is over by now, so a flagged
      // outer menu replaces one flagged inside it, and among siblings the last wins.
      if (cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(it, "windowsMenu"))) *windowsMenu = item.submenu;
    }
    menu->AddItem(std::move(item));
  }
  return menu;
}

}  // namespace

Bundle::Bundle(std::filesystem::path folder) : m_folder(std::move(folder)) {}

Bundle Bundle::Main() {
  std::lock_guard lock(g_mutex);
  return Bundle(g_mainFolder ? *g_mainFolder : ExecutableFolder());
}

void Bundle::SetMainFolder(std::optional<std::filesystem::path> folder) {
  std::lock_guard lock(g_mutex);
  g_mainFolder = std::move(folder);
}

// Reads the file anew on each call; an absent file, broken JSON, a value that is no string and
// invalid UTF-8 all give nullopt.
std::optional<std::string> Bundle::InfoValue(const std::string& key) const {
  bool failed = false;
  auto json = ReadJson(m_folder / "Info.json", &failed);
  if (!json || !*json) return std::nullopt;
  const cJSON* v = cJSON_GetObjectItemCaseSensitive(json->get(), key.c_str());
  if (!cJSON_IsString(v) || !v->valuestring || !detail::IsValidUtf8(v->valuestring)) return std::nullopt;
  return std::string(v->valuestring);
}

bool Bundle::LoadNib(const std::string& name, Application* owner) const {
  if (!owner || !detail::MainThread::Require("Bundle::LoadNib")) return false;
  bool failed = false;
  auto json = ReadJson(m_folder / (name + ".menu.json"), &failed);
  // Returning before the setters leaves the owner with the menus it had.
  if (failed) {
    SysLog("cannot read the menu description %s.menu.json", name.c_str());
    return false;
  }
  std::shared_ptr<Menu> windowsMenu;
  std::shared_ptr<Menu> mainMenu;
  if (json && *json) {
    mainMenu = MenuFromJson(json->get(), &windowsMenu, 0);
  } else {
    const std::string appName = InfoValue("CFBundleDisplayName").value_or(InfoValue("CFBundleName").value_or(""));
    mainMenu = std::make_shared<Menu>();
    auto appMenu = std::make_shared<Menu>(appName);
    appMenu->AddItem(appName.empty() ? "Quit" : "Quit " + appName, "terminate:", "q");
    MenuItem appItem;
    appItem.title = appName;
    appItem.submenu = appMenu;
    mainMenu->AddItem(std::move(appItem));
    windowsMenu = std::make_shared<Menu>("Window");
    MenuItem windowItem;
    windowItem.title = "Window";
    windowItem.submenu = windowsMenu;
    mainMenu->AddItem(std::move(windowItem));
  }
  owner->SetMainMenu(mainMenu);
  // Null when the description flags no windows menu.
  owner->SetWindowsMenu(windowsMenu);
  return true;
}

}  // namespace standin::ui
