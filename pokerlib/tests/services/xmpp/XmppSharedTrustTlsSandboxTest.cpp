// The streams' TLS client on the process's shared trust judges the sandbox's certificates exactly as the XMPP
// library's own client does on trust read for the connection, and a CA file rewritten is read again.

#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/tlsdefault.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "pokerlib/services/xmpp/CXmppSharedTrustTls.h"
#include "pokerlib/services/xmpp/CXmppTrustCredentials.h"
#include "sandbox/support/CSandboxState.h"

namespace ktvpokerlib {
namespace {

using Clock = std::chrono::steady_clock;

// What one connection's TLS reported and whether the login followed.
struct SOutcome
{
    // Tells a certificate that was judged from none seen at all: the zeroed info below has status
    // 0, which is CertOk, so the status alone would look like a pass.
    bool bChecked = false;
    bool bLoggedIn = false;
    gloox::CertInfo info{};
};

// A bare library client to the sandbox, with either TLS object; it accepts only a certificate without a fault.
class CTlsProbe : private gloox::ConnectionListener
{
public:
    // Makes one whole connection and blocks until login, disconnect, a receive error or about ten
    // seconds. The run number and the process id go into the resource, so no two runs log in under
    // the same full address.
    SOutcome Run(const ktvsandbox::CSandboxState& state, const std::string& strDomain,
                 const std::vector<std::string>& vecCAFiles, bool bShared, int nRun)
    {
        gloox::JID jid;
        jid.setUsername(state.users.at(0).username);
        jid.setServer(strDomain);
        jid.setResource("trust-" + std::to_string(getpid()) + "-" + std::to_string(nRun));
        gloox::Client client(jid, state.users.at(0).password);
        // The TCP connection goes to the sandbox's host whatever strDomain is; the domain in the
        // JID is what differs between the certificate cases.
        client.setServer(state.host);
        client.setPort(state.xmppPort);
        client.setTls(gloox::TLSRequired);
        client.setCompression(false);
        client.disableRoster();
        gloox::TLSBase* pTls = bShared ? static_cast<gloox::TLSBase*>(new CXmppSharedTrustTls(&client, state.host))
                                       : new gloox::TLSDefault(&client, state.host);
        // The client takes ownership of the TLS object and deletes it, so pTls is not freed here.
        client.setEncryptionImpl(pTls);
        EXPECT_TRUE(pTls->init());
        // With an empty list setCACerts is not called at all, so that case runs on the trust
        // init() left in place.
        if (!vecCAFiles.empty())
            pTls->setCACerts(gloox::StringList(vecCAFiles.begin(), vecCAFiles.end()));
        client.registerConnectionListener(this);
        // The probe is reused for many runs; an m_bEnded or bLoggedIn left over from the last one
        // would end the loop below before it received anything.
        m_outcome = SOutcome();
        m_bEnded = false;
        // With false, connect returns at once and recv drives the stream. The callbacks therefore
        // run on this thread inside recv, and the members they set need no lock.
        if (client.connect(false)) {
            const auto end = Clock::now() + std::chrono::seconds(10);
            while (!m_bEnded && !m_outcome.bLoggedIn && Clock::now() < end) {
                // The timeout is in microseconds, so a silent server still lets the loop look at
                // its deadline about every 20 ms.
                if (client.recv(20000) != gloox::ConnNoError)
                    break;
            }
        }
        if (m_outcome.bLoggedIn)
            client.disconnect();
        client.removeConnectionListener(this);
        return m_outcome;
    }

private:
    void onConnect() override { m_outcome.bLoggedIn = true; }
    void onDisconnect(gloox::ConnectionError) override { m_bEnded = true; }
    // Returning false makes the library drop the connection, so a refused certificate shows as
    // bChecked true and bLoggedIn false. The info is copied first, so the reason for a refusal is
    // kept as well.
    bool onTLSConnect(const gloox::CertInfo& info) override
    {
        m_outcome.bChecked = true;
        m_outcome.info = info;
        return info.status == gloox::CertOk;
    }

    SOutcome m_outcome;
    bool m_bEnded = false;
};

// The library's own run is the reference and must have reached a certificate. Otherwise two
// connections that both failed before TLS would agree on their default values and pass. The ASSERT
// leaves only this function, so the caller goes on to its next case.
void ExpectSame(const SOutcome& shared, const SOutcome& own, const std::string& strCase)
{
    SCOPED_TRACE(strCase);
    ASSERT_TRUE(own.bChecked) << "the library's own client checked no certificate";
    EXPECT_TRUE(shared.bChecked);
    EXPECT_EQ(shared.bLoggedIn, own.bLoggedIn);
    EXPECT_EQ(shared.info.status, own.info.status);
    EXPECT_EQ(shared.info.chain, own.info.chain);
    EXPECT_EQ(shared.info.issuer, own.info.issuer);
    EXPECT_EQ(shared.info.server, own.info.server);
    EXPECT_EQ(shared.info.date_from, own.info.date_from);
    EXPECT_EQ(shared.info.date_to, own.info.date_to);
    EXPECT_EQ(shared.info.protocol, own.info.protocol);
    EXPECT_EQ(shared.info.cipher, own.info.cipher);
    EXPECT_EQ(shared.info.mac, own.info.mac);
}

TEST(XmppSharedTrustTlsSandboxTest, JudgesEachCertificateAsTheLibrarysOwnClientDoes)
{
    const ktvsandbox::CSandboxState state = ktvsandbox::CSandboxState::Load();
    // The sandbox's own CA, no CA file at all, and a path where no file exists. With four domains
    // and two clients this makes 24 connections.
    const std::vector<std::vector<std::string>> vecTrusts = {
        {state.caFile}, {}, {std::string(KTV_SANDBOX_SCRATCH_DIR) + "/no-such-ca.pem"}};
    CTlsProbe probe;
    int nRun = 0;
    bool bSomeLogin = false;
    for (const char* pszDomain : {"master", "untrusted", "wrongHost", "expired"}) {
        for (size_t i = 0; i < vecTrusts.size(); ++i) {
            const std::string strDomain = state.domains.at(pszDomain);
            // Both clients run back to back on the same domain and trust, each with its own
            // number: master with the first trust uses runs 1 and 2.
            const SOutcome own = probe.Run(state, strDomain, vecTrusts[i], false, ++nRun);
            const SOutcome shared = probe.Run(state, strDomain, vecTrusts[i], true, ++nRun);
            ExpectSame(shared, own, std::string(pszDomain) + " with trust " + std::to_string(i));
            bSomeLogin = bSomeLogin || own.bLoggedIn;
        }
    }
    // The table holds a certificate that passes, so the comparison covered a whole login too.
    EXPECT_TRUE(bSomeLogin);
}

TEST(XmppSharedTrustTlsSandboxTest, ACAFileRewrittenIsReadAgainAndTrustsNoMore)
{
    const ktvsandbox::CSandboxState state = ktvsandbox::CSandboxState::Load();
    namespace fs = std::filesystem;
    fs::create_directories(KTV_SANDBOX_SCRATCH_DIR);
    // The test overwrites this file, so it works on a copy, and the process id keeps test
    // processes running side by side off each other's copy.
    const std::string strCopy = std::string(KTV_SANDBOX_SCRATCH_DIR) + "/trust-" + std::to_string(getpid()) + ".pem";
    fs::copy_file(state.caFile, strCopy, fs::copy_options::overwrite_existing);
    CTlsProbe probe;
    const std::string strMaster = state.domains.at("master");
    // This login has to come before the rewrite, so that credentials for this path have already
    // been read when the contents change.
    const SOutcome before = probe.Run(state, strMaster, {strCopy}, true, 1);
    EXPECT_TRUE(before.bLoggedIn);
    EXPECT_EQ(before.info.status, gloox::CertOk);
    // Read once: a second connection finds the same credentials.
    EXPECT_EQ(CXmppTrustCredentials::Instance().Acquire({strCopy}), CXmppTrustCredentials::Instance().Acquire({strCopy}));

    // The temporary stream is closed at the end of this statement, so the new text is in the file
    // before the next run opens it.
    std::ofstream(strCopy, std::ios::trunc) << "no certificate here\n";
    // Path and domain are the same as before; only the contents differ. Credentials kept from the
    // first read would let this run log in.
    const SOutcome after = probe.Run(state, strMaster, {strCopy}, true, 2);
    EXPECT_FALSE(after.bLoggedIn);
    // The status is a set of bits and other faults may be reported with this one, so the bit is
    // tested rather than the whole value.
    EXPECT_TRUE(after.info.status & gloox::CertSignerUnknown) << "status " << after.info.status;
    fs::remove(strCopy);
}

} // namespace
} // namespace ktvpokerlib
