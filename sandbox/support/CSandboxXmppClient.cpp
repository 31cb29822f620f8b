/*
 * Drives one gloox client from the caller's thread. Nothing arrives unless Pump runs: it calls
 * recv, and gloox then calls the private handlers, which set the flags and fill the inbox that the
 * waiting methods poll. Connect resets the flags and may be called again after a disconnect.
 * m_disconnected is the common stop signal: once it is set, Pump does nothing and every wait ends
 * early.
 */
#include "sandbox/support/CSandboxXmppClient.h"

#include "sandbox/support/CSandboxState.h"

#include <gloox/message.h>
#include <gloox/presence.h>
#include <gloox/tlsdefault.h>

#include <csignal>
#include <stdexcept>

namespace ktvsandbox {

using Clock = std::chrono::steady_clock;

SSandboxXmppOptions CSandboxXmppClient::UserOptions(const CSandboxState& state, size_t user,
                                                    const std::string& resource) {
  // The index counts from 0 but the message from 1: index 3 with three users reports "no user 4".
  if (user >= state.users.size()) throw std::out_of_range("the sandbox has no user " + std::to_string(user + 1));
  // Positional, so the order must follow the fields of SSandboxXmppOptions.
  return {state.users[user].username, state.domains.at("master"), state.users[user].password, resource,
          state.host, state.xmppPort, state.caFile};
}

CSandboxXmppClient::CSandboxXmppClient(SSandboxXmppOptions options) : m_options(std::move(options)) {
  // A server that goes away while we write would otherwise end the whole process.
  std::signal(SIGPIPE, SIG_IGN);
  gloox::JID jid;
  jid.setUsername(m_options.username);
  jid.setServer(m_options.domain);
  jid.setResource(m_options.resource);
  m_client = std::make_unique<gloox::Client>(jid, m_options.password);
  m_client->setServer(m_options.server);
  m_client->setPort(m_options.port);
  m_client->setTls(gloox::TLSRequired);
  m_client->setCompression(false);
  m_client->disableRoster();
  // The library's own TLS object ignores CA files handed to the client; one of our own takes them.
  m_tls = new gloox::TLSDefault(m_client.get(), m_options.server);
  // The client owns the TLS object from here on; m_tls is kept only to hand it the CA file before
  // each connect.
  m_client->setEncryptionImpl(m_tls);
  // Allocates the credentials that setCACerts fills; the library re-initialises them after each disconnect.
  if (!m_tls->init()) throw std::runtime_error("cannot initialise TLS");
  m_client->registerConnectionListener(this);
  m_client->registerMessageHandler(this);
}

CSandboxXmppClient::~CSandboxXmppClient() {
  // Disconnects while the handlers are still registered and the members alive. Unregistering
  // afterwards keeps the client's own destruction from calling back into this object.
  Disconnect();
  m_client->removeConnectionListener(this);
  m_client->removeMessageHandler(this);
}

bool CSandboxXmppClient::Connect(std::chrono::milliseconds timeout) {
  // Clears what the previous attempt left, so the getters describe this one. The inbox is kept:
  // messages not yet taken survive a reconnect.
  m_loggedIn = false;
  m_certStatus = -1;
  m_lastError = gloox::ConnNoError;
  m_streamError = gloox::StreamErrorUndefined;
  // Again before every connect: after a disconnect the TLS object starts over with fresh credentials.
  m_tls->setCACerts({m_options.caFile});
  // Must be cleared before connect, because a handler may set it during the call and Pump returns
  // at once while it is set.
  m_disconnected = false;
  // false asks gloox not to block in its own receive loop; the login proceeds in the Pump calls
  // below.
  if (!m_client->connect(false)) {
    m_disconnected = true;
    return false;
  }
  // The time starts counting once connect has returned.
  const auto end = Clock::now() + timeout;
  while (!m_loggedIn && !m_disconnected && Clock::now() < end) Pump(std::chrono::milliseconds(20));
  return m_loggedIn;
}

void CSandboxXmppClient::Disconnect() {
  if (!m_disconnected) m_client->disconnect();
  m_disconnected = true;
  m_loggedIn = false;
}

void CSandboxXmppClient::Send(const std::string& to, const std::string& body) {
  gloox::Message message(gloox::Message::Normal, gloox::JID(to), body);
  m_client->send(message);
}

void CSandboxXmppClient::SendPresence(const std::string& to, bool available) {
  gloox::Presence presence(available ? gloox::Presence::Available : gloox::Presence::Unavailable, gloox::JID(to));
  m_client->send(presence);
}

std::optional<SSandboxMessage> CSandboxXmppClient::WaitForMessage(std::chrono::milliseconds timeout) {
  // Receives in slices of 20 ms, so the deadline can be overrun by about one slice.
  const auto end = Clock::now() + timeout;
  while (m_inbox.empty() && !m_disconnected && Clock::now() < end) Pump(std::chrono::milliseconds(20));
  // Looks at the inbox and not at the connection, so messages received before a disconnect can
  // still be fetched.
  if (m_inbox.empty()) return std::nullopt;
  SSandboxMessage message = std::move(m_inbox.front());
  m_inbox.pop_front();
  return message;
}

bool CSandboxXmppClient::WaitForDisconnect(std::chrono::milliseconds timeout) {
  // Messages that arrive during this wait are queued for WaitForMessage.
  const auto end = Clock::now() + timeout;
  while (!m_disconnected && Clock::now() < end) Pump(std::chrono::milliseconds(20));
  return m_disconnected;
}

void CSandboxXmppClient::Pump(std::chrono::milliseconds timeout) {
  if (m_disconnected) return;
  // gloox takes microseconds: 20 ms is passed as 20000.
  const gloox::ConnectionError error =
      m_client->recv(static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(timeout).count()));
  // recv reports a lost connection without always calling onDisconnect first.
  if (error != gloox::ConnNoError && !m_disconnected) onDisconnect(error);
}

std::string CSandboxXmppClient::FullJid() const {
  return m_options.username + "@" + m_options.domain + "/" + m_options.resource;
}

void CSandboxXmppClient::onConnect() { m_loggedIn = true; }

void CSandboxXmppClient::onDisconnect(gloox::ConnectionError error) {
  m_lastError = error;
  // The stream error has a meaning only for this kind of failure; otherwise it stays at the
  // undefined value set by Connect.
  if (error == gloox::ConnStreamError) m_streamError = m_client->streamError();
  m_loggedIn = false;
  m_disconnected = true;
}

bool CSandboxXmppClient::onTLSConnect(const gloox::CertInfo& info) {
  // Stored before the verdict, so a test can read why a certificate was refused. Any status bit at
  // all, such as a wrong host or an expired date, makes this return false and gloox gives up the
  // connection.
  m_certStatus = info.status;
  return info.status == gloox::CertOk;
}

void CSandboxXmppClient::handleMessage(const gloox::Message& message, gloox::MessageSession*) {
  m_inbox.push_back({message.from().full(), message.body()});
}

}  // namespace ktvsandbox
