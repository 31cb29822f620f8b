#pragma once
// The application database with the real sit-and-go queues table, which the multiplier banner pages read a
// queue's buy-in and tags from; every other table is absent.

#include <cstring>

#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace ktvpokertest {

class CQueuesDatabase : public CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBSNGQueuesTable::IID) != 0)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvPokerDBSNGQueuesTable*>(&table);
        return true;
    }
    ktvpokerlib::CKtvPokerDBSNGQueuesTable table;
};

} // namespace ktvpokertest
