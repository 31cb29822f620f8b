#pragma once
// A bare gloox client for sandbox tests and benchmarks: TLS required, the sandbox CA trusted, and the server
// certificate accepted only when its status is exactly CertOk. Single-threaded: the caller pumps it. Ignores SIGPIPE process-wide.

#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/messagehandler.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace gloox {
class TLSDefault;
}

namespace ktvsandbox {

class CSandboxState;

struct SSandboxXmppOptions {
  std::string username;
  std::string domain;
  std::string password;
  std::string resource;
  std::string server;  // host to connect to; the certificate must be issued for it
  int port = 0;        // always explicit: without it the library would look up SRV records
  std::string caFile;
};

struct SSandboxMessage {
  std::string from;
  std::string body;
};

class CSandboxXmppClient : private gloox::ConnectionListener, private gloox::MessageHandler {
 public:
  // Options for user n (0-based) of the sandbox on its master domain, connecting to 127.0.0.1.
  static SSandboxXmppOptions UserOptions(const CSandboxState& state, size_t user, const std::string& resource);

  explicit CSandboxXmppClient(SSandboxXmppOptions options);
  ~CSandboxXmppClient() override;
  CSandboxXmppClient(const CSandboxXmppClient&) = delete;
  CSandboxXmppClient& operator=(const CSandboxXmppClient&) = delete;

  // Connects (again) and pumps until logged in or the attempt ends; true when logged in.
  bool Connect(std::chrono::milliseconds timeout);
  void Disconnect();
  void Send(const std::string& to, const std::string& body);
  void SendPresence(const std::string& to, bool available);
  // Pumps until a message is queued (returned and removed) or the time is up.
  std::optional<SSandboxMessage> WaitForMessage(std::chrono::milliseconds timeout);
  // Pumps until the stream ends; true when it did within the time.
  bool WaitForDisconnect(std::chrono::milliseconds timeout);
  // One receive step of at most the given time.
  void Pump(std::chrono::milliseconds timeout);

  bool LoggedIn() const { return m_loggedIn; }
  std::string FullJid() const;
  // Status bits of the last certificate seen (gloox::CertStatus), or -1 when none was seen yet.
  int LastCertStatus() const { return m_certStatus; }
  gloox::ConnectionError LastError() const { return m_lastError; }
  gloox::StreamError LastStreamError() const { return m_streamError; }

 private:
  void onConnect() override;
  void onDisconnect(gloox::ConnectionError error) override;
  bool onTLSConnect(const gloox::CertInfo& info) override;
  void handleMessage(const gloox::Message& message, gloox::MessageSession* session) override;

  SSandboxXmppOptions m_options;
  std::unique_ptr<gloox::Client> m_client;
  gloox::TLSDefault* m_tls = nullptr;  // owned by m_client
  std::deque<SSandboxMessage> m_inbox;
  bool m_loggedIn = false;
  bool m_disconnected = true;
  int m_certStatus = -1;
  gloox::ConnectionError m_lastError = gloox::ConnNoError;
  gloox::StreamError m_streamError = gloox::StreamErrorUndefined;
};

}  // namespace ktvsandbox
