#pragma once
// The hand-history table as the library sees it; so far only its per-hand record, which the replayer drives its
// table with. Records are shared through shared pointers and not changed once handed out.

#include <cstdint>
#include <vector>

#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBHandHistoryTable {
public:
    // One hand as replayable table messages, with its display data.
    class CHandMessageHistory {
    public:
        uint64_t m_ullHandId = 0;
        // The table messages in playing order ({"tags", "payLoad", "hjid"} each).
        std::vector<CKtvObject> m_vecMessages;
        // Indices into m_vecMessages of the street messages; -1 when the hand ended before.
        int32_t m_iFlopIndex = -1;
        int32_t m_iTurnIndex = -1;
        int32_t m_iRiverIndex = -1;
        int32_t m_iBackgroundId = 0;
        int64_t m_llPrizePool = 0;
        // Hundredths of the currency unit.
        int64_t m_llBuyIn = 0;
        // Unix seconds.
        uint64_t m_ullTimestamp = 0;
        bool m_bFinished = false;
        CKtvVariant m_varBounties;
        CKtvVariant m_varBountyReveal;
        bool m_bMysteryProgressive = false;
    };

    virtual ~IKtvPokerDBHandHistoryTable() = default;
};

} // namespace ktvpokerlib
