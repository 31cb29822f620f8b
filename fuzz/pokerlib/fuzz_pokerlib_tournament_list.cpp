// Fuzzes the tournament list: any bytes as the list body through the parse step and every apply step that follows,
// into a recording tournaments table. Only tagged elements of an "updates" array are applied, each at most once;
// the same list with an "updatetime" a second time applies nothing and is reported applied; nothing stays pending.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/tournaments/CKtvPokerTournamentMonitorService.h"
#include "pokerlib/tests/services/tournaments/support/CRecordingTournamentMonitor.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

const CFuzzCheck Check("tournament list");

class CFuzzMonitor : public ktvpokerlib::CKtvPokerTournamentMonitorService {
public:
    size_t nParseDone = 0;
    size_t nUpdated = 0;

protected:
    void PostToRootWindow(int nId, const CKtvVariant&) override
    {
        nParseDone += nId == ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_PARSE_DONE ? 1 : 0;
        nUpdated += nId == ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_UPDATED ? 1 : 0;
    }
    void WriteClientLog(const TKtvString<char>&) override {}
    bool IsMonitorConnectionLoggedIn() override { return true; }
};

// Parses the text and delivers every 109015 that follows, as the root window would; answers the updates applied.
size_t Apply(CFuzzMonitor& monitor, ktvpokertest::CRecordingTournamentsTable& table, const TKtvString<char>& strText)
{
    const size_t nBefore = table.Updates().size();
    monitor.nParseDone = 0;
    monitor.nUpdated = 0;
    monitor.SetReceivedListText(strText);
    monitor.ParseReceivedCachedJson();
    for (size_t nDelivered = 0; nDelivered < monitor.nParseDone; ++nDelivered)
        monitor.OnMessage(nullptr, ktvpokerlib::CKtvPokerTournamentMonitorService::ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_PARSE_DONE,
                          CKtvVariant());
    Check(monitor.GetPendingUpdatesCount() == 0, "every update taken");
    return table.Updates().size() - nBefore;
}

// The elements an apply may hand to the table: maps whose "tags" is an array.
size_t TaggedUpdates(const CKtvObject& list)
{
    CKtvVariant updates;
    if (!list.GetParameter("updates", updates) || updates.GetType() != CKtvVariant::Type::VECTOR)
        return 0;
    size_t nTagged = 0;
    for (const auto& spUpdate : updates.AsVector()) {
        const CKtvVariant* pTags = ktvpokerlib::dbread::IsMap(spUpdate.get())
                                       ? ktvpokerlib::dbread::Find(*spUpdate, "tags")
                                       : nullptr;
        nTagged += ktvpokerlib::dbread::IsVector(pTags) ? 1 : 0;
    }
    return nTagged;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    pokerapi::helpers::SetRequestSink([](const CKtvObject&, const TKtvString<char>&, bool) { return true; });
    ktvpokertest::CScopedMonitorDatabase database;
    const TKtvString<char> strText(reinterpret_cast<const char*>(pData), nSize);
    const CKtvObject list = KtvJsonParse(strText);
    CKtvVariant updateTime;
    const bool bTimed = list.GetParameter("updatetime", updateTime);
    {
        CFuzzMonitor monitor;
        monitor.InitializeService(CKtvVariant());
        monitor.StartService();
        const size_t nApplied = Apply(monitor, database->m_recording, strText);
        Check(nApplied == TaggedUpdates(list) || (bTimed && ktvpokerlib::dbread::Double(&updateTime) == 0.0 && nApplied == 0),
              "the tagged updates applied");
        Check(monitor.nUpdated <= 1, "one end of the list");
        if (bTimed && nApplied > 0) {
            Check(Apply(monitor, database->m_recording, strText) == 0, "a repeated list applies nothing");
            Check(monitor.nUpdated == 1, "a repeated list is reported applied");
        }
        monitor.DestroyService();
    }
    pokerapi::helpers::SetRequestSink({});
    return 0;
}
