// The guarded client on threads of its own, as the master and the monitor connections receive: each client parses
// its stream and hands its message on, and no state the library makes on first use is shared unordered between them
// (the thread checker's build reports it, which ends the test program).

#include <gtest/gtest.h>

#include <gloox/message.h>
#include <gloox/messagehandler.h>

#include <atomic>
#include <string>
#include <thread>

#include "pokerlib/services/xmpp/CGuardedXmppClient.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace guardedxmppclienttest {
namespace {

using ktvpokerlib::CGuardedXmppClient;

const std::string kStream = "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                            "xmlns:stream='http://etherx.jabber.org/streams' id='s' from='localhost' version='1.0'>"
                            "<message from='peer@localhost/r' type='chat'><body>hello</body></message>"
                            "<presence from='peer@localhost/r'/><iq type='result' id='q' from='localhost'/>";

class CBodies : public gloox::MessageHandler {
public:
    void handleMessage(const gloox::Message& message, gloox::MessageSession*) override { m_strBodies += message.body(); }
    std::string m_strBodies;
};

// One client of its own receives the stream on the calling thread; the bodies its handler was given.
std::string Receive(const char* pszUser)
{
    CGuardedXmppClient client(gloox::JID(std::string(pszUser) + "@localhost/r"), "secret", nullptr);
    CBodies bodies;
    client.registerMessageHandler(&bodies);
    client.handleReceivedData(nullptr, kStream);
    client.removeMessageHandler(&bodies);
    return bodies.m_strBodies;
}

TEST(GuardedXmppClientTest, TwoClientsReceivingOnThreadsOfTheirOwnShareNothingUnordered)
{
    // What a connection does before it starts its threads.
    CGuardedXmppClient::PrimeLibraryStatics();
    // The second receives once the first has, told through a flag that orders nothing: the two connections' threads
    // meet nowhere else either.
    std::atomic<bool> bFirstDone{false};
    std::string strFirst, strSecond;
    std::thread first([&] {
        strFirst = Receive("first");
        bFirstDone.store(true, std::memory_order_relaxed);
    });
    std::thread second([&] {
        while (!bFirstDone.load(std::memory_order_relaxed))
            std::this_thread::yield();
        strSecond = Receive("second");
    });
    first.join();
    second.join();
    EXPECT_EQ(strFirst, "hello");
    EXPECT_EQ(strSecond, "hello");
}

} // namespace
} // namespace guardedxmppclienttest
