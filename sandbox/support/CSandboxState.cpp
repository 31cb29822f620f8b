/*
 * Turns the JSON state file of a sandbox into a CSandboxState. Load reads the whole file, insists
 * on a JSON object whose status is "running", then copies the members one by one. Text, Number and
 * Map all fetch through Member, so an absent key throws with the file's path and the key in the
 * message. The first problem ends the load, and a caller never gets a half-filled state.
 */
#include "sandbox/support/CSandboxState.h"

#include <cjson/cJSON.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace ktvsandbox {
namespace {

using JsonPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

const cJSON* Member(const cJSON* object, const char* key, const std::string& path) {
  const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
  if (item == nullptr) throw std::runtime_error("sandbox state " + path + " lacks \"" + key + "\"");
  return item;
}

std::string Text(const cJSON* object, const char* key, const std::string& path) {
  const cJSON* item = Member(object, key, path);
  if (!cJSON_IsString(item)) throw std::runtime_error("sandbox state " + path + ": \"" + key + "\" is not text");
  return item->valuestring;
}

int Number(const cJSON* object, const char* key, const std::string& path) {
  const cJSON* item = Member(object, key, path);
  if (!cJSON_IsNumber(item)) throw std::runtime_error("sandbox state " + path + ": \"" + key + "\" is not a number");
  // cJSON has already cut the number down to an int, so 5222.7 would read as 5222.
  return item->valueint;
}

// An empty object gives an empty map, while an absent one throws in Member. If a name occurs
// twice, the later value wins.
template <typename T, typename Read>
std::map<std::string, T> Map(const cJSON* object, const char* key, const std::string& path, Read read) {
  std::map<std::string, T> result;
  const cJSON* item = nullptr;
  cJSON_ArrayForEach(item, Member(object, key, path)) { result[item->string] = read(item); }
  return result;
}

}  // namespace

std::string CSandboxState::DefaultPath() {
  const char* path = std::getenv("KTV_SANDBOX_STATE_FILE");
  // The quoted name is the environment variable, the bare one a macro set by the build. A variable
  // set to "" counts as unset.
  return path != nullptr && *path != '\0' ? path : KTV_SANDBOX_STATE_FILE;
}

std::string CSandboxState::SandboxDir() { return KTV_SANDBOX_DIR; }

CSandboxState CSandboxState::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    const std::string dir = std::filesystem::path(path).parent_path().string();
    throw std::runtime_error("no sandbox state at " + path + ": the sandbox is not started (CTest starts it for the "
                             "sandbox tests; by hand: " + SandboxDir() + "/start --state-dir " + dir + ")");
  }
  std::stringstream content;
  content << in.rdbuf();
  // root owns the whole tree, and the cJSON pointers below only borrow from it. Strings are copied
  // into the state, so nothing returned points into the tree.
  JsonPtr root(cJSON_Parse(content.str().c_str()), &cJSON_Delete);
  if (!root || !cJSON_IsObject(root.get())) throw std::runtime_error("sandbox state " + path + " is not JSON");
  const cJSON* json = root.get();
  // Checked before the other members, so a sandbox that is not running is reported as such and not
  // as a missing port.
  if (Text(json, "status", path) != "running") throw std::runtime_error("sandbox of " + path + " is not running");

  CSandboxState state;
  state.host = Text(json, "host", path);
  state.xmppPort = Number(json, "xmppPort", path);
  state.httpsPort = Number(json, "httpsPort", path);
  state.httpsBase = Text(json, "httpsBase", path);
  state.caFile = Text(json, "caFile", path);
  state.controlToken = Text(json, "controlToken", path);
  state.monitorPassword = Text(json, "monitorPassword", path);
  state.stateDir = Text(json, "stateDir", path);
  state.runDir = Text(json, "runDir", path);
  state.serverSpki = Text(json, "serverSpki", path);
  // More lenient than Text: an entry of another type becomes an empty string and does not throw.
  auto text = [](const cJSON* item) { return std::string(cJSON_IsString(item) ? item->valuestring : ""); };
  state.certs = Map<std::string>(json, "certs", path, text);
  state.domains = Map<std::string>(json, "domains", path, text);
  state.jids = Map<std::string>(json, "jids", path, text);
  state.pids = Map<int>(json, "pids", path, [](const cJSON* item) { return item->valueint; });
  const cJSON* user = nullptr;
  cJSON_ArrayForEach(user, Member(json, "users", path)) {
    state.users.push_back({Text(user, "username", path), Text(user, "password", path), Text(user, "jid", path),
                           Text(user, "monitorJid", path)});
  }
  // Guarantees callers that users[0] exists.
  if (state.users.empty()) throw std::runtime_error("sandbox state " + path + " has no users");
  return state;
}

}  // namespace ktvsandbox
