/*
 * Gives each test a new client database over scratch folders and feeds it JSON messages. Post
 * takes the way through OnMessage and the queue and waits for it to empty, while Route calls the
 * handler directly. Announced then tells which broadcasts followed.
 */
#include "client/tests/support/CTalvekDBSuite.h"

#include <chrono>
#include <thread>

#include "pokerlib/app/PokerLibMessageIds.h"

namespace ktvclienttest {

void CTalvekDBSuite::SetUp()
{
    CFrameworkSuite::SetUp();
    m_upFolders = std::make_unique<CScratchUserFolders>();
    m_spDb = std::make_shared<CTalvekDB>();
}

void CTalvekDBSuite::TearDown()
{
    // The reverse of SetUp: the suite lets go of the database while the scratch folders still
    // stand.
    m_spDb.reset();
    m_upFolders.reset();
}

void CTalvekDBSuite::Post(const char* pszMessage)
{
    auto spRecord = std::make_shared<CKtvVariant>();
    spRecord->AddToMap("data", ktvpokertest::Json(pszMessage));
    spRecord->AddToMap("handMsg", false);
    m_spDb->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, CKtvVariant(spRecord));
    // Waits for at most 2000 sleeps of 1 ms, so a little over two seconds.
    for (int i = 0; i < 2000 && m_spDb->GetQueuedMessageCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The last message taken may still be in its table: routing one more synchronously waits for it.
    m_spDb->HandleXmppMessage(nullptr);
}

void CTalvekDBSuite::Route(const char* pszMessage, bool bPromoSender)
{
    auto spRecord = std::make_shared<CKtvVariant>();
    spRecord->AddToMap("data", ktvpokertest::Json(pszMessage));
    // For other senders the key is left out, not set to false.
    if (bPromoSender)
        spRecord->AddToMap("promogameMsg", true);
    m_spDb->HandleXmppMessage(spRecord);
}

std::vector<int> CTalvekDBSuite::Announced()
{
    std::vector<int> vecIds;
    for (const auto& message : m_witness.Collect())
        vecIds.push_back(message.id);
    return vecIds;
}

} // namespace ktvclienttest
