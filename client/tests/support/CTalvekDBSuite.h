#pragma once
// A test of the client database alone on the headless framework: messages queued as the message handler queues
// them or routed at once, its tables by interface, and the framework broadcasts made since the last look.

#include <memory>
#include <vector>

#include "client/db/CTalvekDB.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace ktvclienttest {

class CTalvekDBSuite : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override;
    void TearDown() override;

    // Queued as the message handler does, then waited for.
    void Post(const char* pszMessage);
    // Routed at once on this thread; bPromoSender marks a message of the promo-game sender.
    void Route(const char* pszMessage, bool bPromoSender = false);
    // The ids of the broadcasts since the last call, in their order.
    std::vector<int> Announced();
    template <typename T>
    T* Table()
    {
        return ktvpokerlib::QueryAppDBTable<T>(*m_spDb);
    }

    std::unique_ptr<CScratchUserFolders> m_upFolders;
    std::shared_ptr<CTalvekDB> m_spDb;
    ktvpokertest::CBroadcastWitness m_witness;
};

} // namespace ktvclienttest
