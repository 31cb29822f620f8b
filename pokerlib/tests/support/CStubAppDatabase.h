#pragma once
// An application database that holds nothing: no tables, no instances, switches on; fakes override what they serve.

#include "pokerlib/db/IKtvPokerAppDB.h"

namespace ktvpokertest {

class CStubAppDatabase : public ktvpokerlib::IKtvPokerAppDB {
public:
    bool QueryAppDBTable(const char*, void**) override { return false; }
    TKtvString<char> GetNextUniqueInstance(bool) override { return {}; }
    int64_t GetLoggedInTime() override { return 0; }
    int64_t GetNextFlashNotificationId() override { return 0; }
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool IsZenTrixEnabled() override { return true; }
    bool IsSngEnabled() override { return true; }
    bool IsSngTypeEnabled(const TKtvString<char>&) override { return true; }
    bool IsVortanEnabled() override { return true; }
};

} // namespace ktvpokertest
