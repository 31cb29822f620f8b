/*
 * Drives a running sandbox through its HTTPS control interface, so that a test can add rules, push
 * messages, read recorded traffic and run scripted tables. Public operations build a path and
 * often a JSON body, then go through Call, which makes one blocking request and returns the answer
 * text or throws std::runtime_error. Operations that need data from the answer parse it with cJSON
 * and throw when the expected part is absent. The object's single curl handle serves both the
 * requests and the query escaping, so two threads must not use one object at the same time.
 */
#include "sandbox/support/CSandboxControl.h"

#include <cjson/cJSON.h>
#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace ktvsandbox {
namespace {

using JsonPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// curl may deliver an answer in several pieces, so each is appended. Returning any number other
// than the bytes offered would make curl abort the transfer with a write error.
size_t Collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// Gives an empty string for an absent member and for one that isn't a string. A null object is
// fine too, because the cJSON lookups accept null; StartTable relies on that when its answer
// doesn't parse.
std::string Field(const cJSON* object, const char* key) {
  const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
  return cJSON_IsString(item) ? item->valuestring : "";
}

CURL* Handle(void* curl) { return static_cast<CURL*>(curl); }

}  // namespace

CSandboxControl::CSandboxControl(const CSandboxState& state)
    : m_base(state.httpsBase), m_caFile(state.caFile), m_tokenHeader("X-Sandbox-Token: " + state.controlToken) {
  static std::once_flag once;
  // The global setup has to come before the first easy handle and run once per process, even when
  // several threads construct objects together.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  m_curl = curl_easy_init();
  if (m_curl == nullptr) throw std::runtime_error("curl_easy_init failed");
}

CSandboxControl::~CSandboxControl() { curl_easy_cleanup(Handle(m_curl)); }

std::string CSandboxControl::Call(const std::string& method, const std::string& path, const std::string& body) {
  CURL* curl = Handle(m_curl);
  // Drops the options of the previous call, so a POST body or method can't carry over into a later
  // GET. Open connections survive the reset and can be reused.
  curl_easy_reset(curl);
  std::string answer;
  const std::string url = m_base + path;
  curl_slist* headers = curl_slist_append(nullptr, m_tokenHeader.c_str());
  headers = curl_slist_append(headers, "Content-Type: application/json");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CAINFO, m_caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // This replaces only the method word. The body argument is sent for POST alone, which is why the
  // DELETE operations pass their owner in the query.
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Limits the whole transfer, including time the server spends holding a request open. A
  // timeoutMs of 120000 would therefore end here after 90 seconds as a curl error.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 90L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  if (method == "POST") {
    // curl keeps this pointer without copying the text, so body must stay alive and unchanged
    // until the transfer ends.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  }
  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // The header list must outlive the transfer, and freeing it before the checks below covers both
  // throwing paths.
  curl_slist_free_all(headers);
  if (result != CURLE_OK) {
    throw std::runtime_error("sandbox control " + method + " " + path + ": " + curl_easy_strerror(result));
  }
  // Only 200 counts as success; even 204 throws. The answer text goes into the exception, so the
  // server's explanation reaches the caller.
  if (status != 200) {
    throw std::runtime_error("sandbox control " + method + " " + path + ": HTTP " + std::to_string(status) + " " +
                             answer);
  }
  return answer;
}

// The rules are inserted as raw JSON, so they must already be a valid value: [{"action":"bench"}]
// becomes {"rules":[{"action":"bench"}]}. Plain text inside them has to go through Quote first.
std::string CSandboxControl::AddGameRules(const std::string& rulesJson) {
  return Call("POST", "/_sandbox/game/rules", "{\"rules\":" + rulesJson + "}");
}

void CSandboxControl::RemoveGameRules(const std::string& owner) {
  Call("DELETE", "/_sandbox/game/rules" + Query({{"owner", owner}}));
}

// The body travels as a JSON string even when it is JSON itself: {"a":1} is sent as "{\"a\":1}".
void CSandboxControl::PushMessage(const std::string& to, const std::string& from, const std::string& body) {
  Call("POST", "/_sandbox/game/push",
       "{\"to\":" + Quote(to) + ",\"from\":" + Quote(from) + ",\"body\":" + Quote(body) + "}");
}

void CSandboxControl::FloodMessages(const std::string& to, const std::string& from, const std::string& body,
                                    int count) {
  Call("POST", "/_sandbox/game/flood",
       "{\"to\":" + Quote(to) + ",\"from\":" + Quote(from) + ",\"body\":" + Quote(body) +
           ",\"count\":" + std::to_string(count) + "}");
}

void CSandboxControl::DropStream(const std::string& jid, const std::string& condition) {
  Call("POST", "/_sandbox/game/drop", "{\"jid\":" + Quote(jid) + ",\"condition\":" + Quote(condition) + "}");
}

std::vector<SSandboxRecord> CSandboxControl::GameRequests(const Filters& filters, size_t atLeast,
                                                          std::chrono::milliseconds timeout) {
  Filters query = filters;
  // Set on the copy after the caller's filters, so these two arguments win over entries with the
  // same keys. For example, 2 and 1500 ms add min=2 and timeoutMs=1500.
  query["min"] = std::to_string(atLeast);
  query["timeoutMs"] = std::to_string(timeout.count());
  const std::string text = Call("GET", "/_sandbox/game/requests" + Query(query));
  JsonPtr root(cJSON_Parse(text.c_str()), &cJSON_Delete);
  const cJSON* list = root ? cJSON_GetObjectItemCaseSensitive(root.get(), "requests") : nullptr;
  if (!cJSON_IsArray(list)) throw std::runtime_error("sandbox control: unexpected answer " + text);
  std::vector<SSandboxRecord> records;
  const cJSON* item = nullptr;
  cJSON_ArrayForEach(item, list) {
    const cJSON* seq = cJSON_GetObjectItemCaseSensitive(item, "seq");
    // A seq that is absent or not a number is recorded as 0 instead of rejecting the whole list.
    records.push_back({cJSON_IsNumber(seq) ? static_cast<long>(seq->valuedouble) : 0, Field(item, "kind"),
                       Field(item, "type"), Field(item, "from"), Field(item, "to"), Field(item, "body"),
                       Field(item, "action")});
  }
  return records;
}

void CSandboxControl::AddHttpRoutes(const std::string& routesJson) {
  Call("POST", "/_sandbox/http/routes", "{\"routes\":" + routesJson + "}");
}

void CSandboxControl::RemoveHttpRoutes(const std::string& owner) {
  Call("DELETE", "/_sandbox/http/routes" + Query({{"owner", owner}}));
}

std::vector<SSandboxHttpRecord> CSandboxControl::HttpRequests(const Filters& filters, size_t atLeast,
                                                              std::chrono::milliseconds timeout) {
  Filters query = filters;
  query["min"] = std::to_string(atLeast);
  query["timeoutMs"] = std::to_string(timeout.count());
  const std::string text = Call("GET", "/_sandbox/http/requests" + Query(query));
  JsonPtr root(cJSON_Parse(text.c_str()), &cJSON_Delete);
  const cJSON* list = root ? cJSON_GetObjectItemCaseSensitive(root.get(), "requests") : nullptr;
  if (!cJSON_IsArray(list)) throw std::runtime_error("sandbox control: unexpected answer " + text);
  std::vector<SSandboxHttpRecord> records;
  const cJSON* item = nullptr;
  cJSON_ArrayForEach(item, list) {
    SSandboxHttpRecord record;
    const cJSON* seq = cJSON_GetObjectItemCaseSensitive(item, "seq");
    record.seq = cJSON_IsNumber(seq) ? static_cast<long>(seq->valuedouble) : 0;
    record.method = Field(item, "method");
    record.path = Field(item, "path");
    record.query = Field(item, "query");
    record.body = Field(item, "body");
    const cJSON* headers = cJSON_GetObjectItemCaseSensitive(item, "headers");
    const cJSON* header = nullptr;
    if (cJSON_IsObject(headers)) {
      // The cJSON loop also walks an object's members, where string holds the member name and
      // valuestring its value.
      cJSON_ArrayForEach(header, headers) {
        if (cJSON_IsString(header) && header->string) record.headers[header->string] = header->valuestring;
      }
    }
    records.push_back(std::move(record));
  }
  return records;
}

std::string CSandboxControl::StartTable(const std::string& requestJson) {
  const std::string text = Call("POST", "/_sandbox/game/tables", requestJson);
  JsonPtr root(cJSON_Parse(text.c_str()), &cJSON_Delete);
  const std::string id = Field(root.get(), "id");
  if (id.empty()) throw std::runtime_error("sandbox control: unexpected answer " + text);
  return id;
}

SSandboxTableState CSandboxControl::TableState(const std::string& id, const std::string& waitFor,
                                               std::chrono::milliseconds timeout) {
  SSandboxTableState state;
  state.json = Call("GET", "/_sandbox/game/tables/" + id +
                               Query({{"waitFor", waitFor}, {"timeoutMs", std::to_string(timeout.count())}}));
  JsonPtr root(cJSON_Parse(state.json.c_str()), &cJSON_Delete);
  if (!cJSON_IsObject(root.get())) throw std::runtime_error("sandbox control: unexpected answer " + state.json);
  // Absent or non-numeric members read as 0, so a caller can't tell them from a real 0. cJSON
  // holds numbers as double, which keeps whole numbers exact up to 2^53.
  const auto number = [&](const char* key) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(root.get(), key);
    return cJSON_IsNumber(item) ? item->valuedouble : 0.0;
  };
  state.phase = Field(root.get(), "phase");
  state.waiting = Field(root.get(), "waiting");
  state.hand = static_cast<long>(number("hand"));
  state.hid = static_cast<long long>(number("hid"));
  state.aid = static_cast<long>(number("aid"));
  state.street = static_cast<long>(number("street"));
  const cJSON* error = nullptr;
  // The loop accepts a null list, so an answer without errors simply leaves errorKinds empty.
  cJSON_ArrayForEach(error, cJSON_GetObjectItemCaseSensitive(root.get(), "errors")) {
    state.errorKinds.push_back(Field(error, "kind"));
  }
  return state;
}

void CSandboxControl::ContinueTable(const std::string& id, const std::string& point) {
  Call("POST", "/_sandbox/game/tables/" + id + "/continue", "{\"point\":" + Quote(point) + "}");
}

int CSandboxControl::StopTables(const std::string& owner) {
  const std::string text = Call("DELETE", "/_sandbox/game/tables" + Query({{"owner", owner}}));
  JsonPtr root(cJSON_Parse(text.c_str()), &cJSON_Delete);
  const cJSON* stopped = root ? cJSON_GetObjectItemCaseSensitive(root.get(), "stopped") : nullptr;
  if (!cJSON_IsNumber(stopped)) throw std::runtime_error("sandbox control: unexpected answer " + text);
  return stopped->valueint;
}

// The result includes the surrounding quotes, so callers add none: say "hi" becomes "say \"hi\"".
std::string CSandboxControl::Quote(const std::string& text) {
  JsonPtr value(cJSON_CreateString(text.c_str()), &cJSON_Delete);
  // The printed text comes from cJSON's own allocator and must go back through cJSON_free. A
  // failed creation above yields null here as well and ends in the throw.
  std::unique_ptr<char, decltype(&cJSON_free)> printed(cJSON_PrintUnformatted(value.get()), &cJSON_free);
  if (!printed) throw std::runtime_error("cannot quote text as JSON");
  return printed.get();
}

// Builds the part after the path: owner = "a b" gives ?owner=a%20b, and no filters give an empty
// string. Only values are escaped, so keys must already be fit for a URL.
std::string CSandboxControl::Query(const Filters& filters) const {
  std::string query;
  for (const auto& [key, value] : filters) {
    // For an empty value the length is 0, which tells curl to measure the string itself; the pair
    // is still sent, as key= with nothing after it.
    char* escaped = curl_easy_escape(Handle(m_curl), value.c_str(), static_cast<int>(value.size()));
    query += (query.empty() ? "?" : "&") + key + "=" + (escaped ? escaped : "");
    curl_free(escaped);
  }
  return query;
}

}  // namespace ktvsandbox
