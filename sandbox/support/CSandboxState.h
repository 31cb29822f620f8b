#pragma once
// Description of a running sandbox as sandbox/start records it in its state file: ports, CA file,
// accounts, service addresses, control token. Load throws std::runtime_error unless the file describes a running
// sandbox; without a state file its message says how to start one.

#include <map>
#include <string>
#include <vector>

namespace ktvsandbox {

struct SSandboxUser {
  std::string username;
  std::string password;
  std::string jid;         // on the master domain
  std::string monitorJid;  // the same user on the monitor domain (password: monitorPassword)
};

class CSandboxState {
 public:
  // The state file of the build's own sandbox (the one the CTest fixture starts), or the one the environment
  // variable KTV_SANDBOX_STATE_FILE names when it is set and not empty.
  static std::string DefaultPath();
  // The sandbox's source folder (holding start, stop and certs).
  static std::string SandboxDir();
  static CSandboxState Load(const std::string& path = DefaultPath());

  std::string host;
  int xmppPort = 0;
  int httpsPort = 0;
  std::string httpsBase;
  std::string caFile;
  std::string controlToken;
  std::string monitorPassword;
  std::string stateDir;
  std::string runDir;
  std::string serverSpki;  // base64 SHA-256 of the server certificate's public key, for a browser to trust it by
  std::map<std::string, std::string> certs;    // ca, server, wrongHost, expired, unrelatedCa, untrusted
  std::map<std::string, std::string> domains;  // master, monitor, game, expired, wrongHost, untrusted
  std::map<std::string, std::string> jids;     // logical service key ("statusjid") -> service JID
  std::map<std::string, int> pids;             // prosody, services
  std::vector<SSandboxUser> users;
};

}  // namespace ktvsandbox
