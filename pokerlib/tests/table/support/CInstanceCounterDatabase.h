#pragma once
// An application database that serves only table instances, "cg%06x" and "sg%06x" from a counter of its own.

#include <atomic>
#include <cstdio>

#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace ktvpokertest {

class CInstanceCounterDatabase : public CStubAppDatabase {
public:
    TKtvString<char> GetNextUniqueInstance(bool bSitAndGo) override
    {
        char szInstance[16];
        std::snprintf(szInstance, sizeof(szInstance), bSitAndGo ? "sg%06x" : "cg%06x", m_nNext.fetch_add(1));
        return szInstance;
    }

    std::atomic<unsigned> m_nNext{1};
};

} // namespace ktvpokertest
