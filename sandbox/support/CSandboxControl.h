#pragma once
// Client of the sandbox's control interface: scripts the game service and the HTTPS routes and reads
// what they received, over HTTPS on loopback with the sandbox CA and token. Failures throw std::runtime_error.

#include "sandbox/support/CSandboxState.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace ktvsandbox {

// One stanza the game service received.
struct SSandboxRecord {
  long seq = 0;
  std::string kind;    // "message" or "presence"
  std::string type;    // stanza type ("normal", "chat", "available", ...)
  std::string from;    // full JID of the sender
  std::string to;      // the service address it was sent to
  std::string body;    // message body exactly as received (empty for presences)
  std::string action;  // "action" of a JSON request body, else empty
};

// One request the HTTPS services received.
struct SSandboxHttpRecord {
  long seq = 0;
  std::string method;
  std::string path;
  std::string query;  // without the "?"
  std::string body;
  std::map<std::string, std::string> headers;  // names as the client sent them
};

// What GET /_sandbox/game/tables/{id} answered: the main fields, and the whole answer as JSON text.
struct SSandboxTableState {
  std::string phase;    // "queued", "seated", "hand", "paused" or "ended"
  std::string waiting;  // "hero", "pause:<name>" or "none"
  long hand = 0;        // number of the current hand, 0 before the first
  long long hid = 0;
  long aid = 0;
  long street = 0;
  std::vector<std::string> errorKinds;  // "kind" of every entry of "errors", in order
  std::string json;
};

class CSandboxControl {
 public:
  using Filters = std::map<std::string, std::string>;

  explicit CSandboxControl(const CSandboxState& state);
  ~CSandboxControl();
  CSandboxControl(const CSandboxControl&) = delete;
  CSandboxControl& operator=(const CSandboxControl&) = delete;

  // Raw call: method "GET", "POST" or "DELETE", path below the HTTPS base; the answer body (HTTP 200 only).
  std::string Call(const std::string& method, const std::string& path, const std::string& body = "");

  // rulesJson: a JSON array of rules (see sandbox/README.md); returns the rule ids as JSON text.
  std::string AddGameRules(const std::string& rulesJson);
  void RemoveGameRules(const std::string& owner);
  // from: a service name ("status") or a JID of the game domain.
  void PushMessage(const std::string& to, const std::string& from, const std::string& body);
  // count messages sent back to back, in order: the body with every "{n}" replaced by the message's number from 0.
  void FloodMessages(const std::string& to, const std::string& from, const std::string& body, int count);
  // condition: a stream error condition ("system-shutdown", "conflict"), or empty for a plain close.
  void DropStream(const std::string& jid, const std::string& condition);
  // Filters: from, to, action, kind, after. Waits up to timeout for at least atLeast matches.
  std::vector<SSandboxRecord> GameRequests(const Filters& filters, size_t atLeast = 0,
                                           std::chrono::milliseconds timeout = std::chrono::milliseconds(0));

  // routesJson: a JSON array of routes (see sandbox/README.md); they win over the table, the latest first.
  void AddHttpRoutes(const std::string& routesJson);
  void RemoveHttpRoutes(const std::string& owner);
  // Filters: method, path (exact), after. Waits up to timeout for at least atLeast matches.
  std::vector<SSandboxHttpRecord> HttpRequests(const Filters& filters, size_t atLeast = 0,
                                               std::chrono::milliseconds timeout = std::chrono::milliseconds(0));

  // Table scenarios of the game service's table engine. requestJson: {"owner", "script"}; returns the id.
  std::string StartTable(const std::string& requestJson);
  // waitFor: "", "hero", "buyin", "pause:<name>", "ended" or "hand:<n>"; waits up to timeout for it.
  SSandboxTableState TableState(const std::string& id, const std::string& waitFor = "",
                                std::chrono::milliseconds timeout = std::chrono::milliseconds(0));
  void ContinueTable(const std::string& id, const std::string& point);
  // Stops and forgets every scenario of the owner; returns how many.
  int StopTables(const std::string& owner);

  // The text as a JSON string literal (quotes included).
  static std::string Quote(const std::string& text);

 private:
  std::string Query(const Filters& filters) const;

  void* m_curl;
  std::string m_base;
  std::string m_caFile;
  std::string m_tokenHeader;
};

}  // namespace ktvsandbox
