#pragma once
// The server messages of the last hands played at the player's tables, hand by hand, for finding, stepping through
// and replaying them (the replayer drives its table with a record). Any thread; everything handed out is a copy or
// a record that no later message changes.

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBHandHistoryTable {
public:
    static constexpr const char* IID = "2f53c2bb-4f7d-455f-8a94-e4c4d8357b77";
    // Sent, with an empty payload, after every stored hand message.
    static constexpr int ZRM_KTVPOKERLIB_HAND_HISTORY_UPDATED = 108703;
    static constexpr size_t MAX_HANDS = 100;

    // One hand: its messages in arrival order, the street positions and the table's extra data of its "init".
    class CHandMessageHistory {
    public:
        virtual ~CHandMessageHistory() = default;

        uint64_t m_ullHandId = 0;
        // The hand this table added last before this one (any table instance); 0 for the first since login.
        uint64_t m_ullPreviousHandId = 0;
        // The table messages in playing order ({"tags", "payLoad", "hjid"} each).
        std::vector<CKtvObject> m_vecMessages;
        // Indices into m_vecMessages of the last street messages; -1 when the street has not come.
        int32_t m_iFlopIndex = -1;
        int32_t m_iTurnIndex = -1;
        int32_t m_iRiverIndex = -1;
        int32_t m_iBackgroundId = 0;
        uint32_t m_uTableBackColour = 0;
        uint32_t m_uTableBackTextColour = 0;
        int64_t m_llPrizePool = 0;
        // Filled for downloaded hands only.
        int64_t m_llPrizeAmount = 0;
        TKtvString<char> m_strPrizeDistributionText;
        // Hundredths of the currency unit.
        int64_t m_llBuyIn = 0;
        // Unix seconds.
        uint64_t m_ullTimestamp = 0;
        bool m_bFinished = false;
        int32_t m_iPrizeType = 0;
        int32_t m_iMainPrizeCount = 1;
        bool m_bMainPrize = false;
        CKtvVariant m_varBounties;
        CKtvVariant m_varBountyReveal;
        bool m_bMysteryProgressive = false;
    };
    using HistoryPtr = std::shared_ptr<CHandMessageHistory>;

    virtual ~IKtvPokerDBHandHistoryTable() = default;

    // Stepping stays on the hand's table instance and skips unfinished hands; 0 when there is none.
    virtual uint64_t GetNextHandId(uint64_t nHandId) = 0;
    virtual uint64_t GetPreviousHandId(uint64_t nHandId) = 0;
    virtual bool IsHandRecordExist(uint64_t nHandId, bool bFinishedOnly) = 0;
    // Empty when the hand is not held.
    virtual TKtvString<char> GetTableInstance(uint64_t nHandId) = 0;
    virtual uint64_t GetFirstHandIdByTableInstance(const TKtvString<char>& strInstance) = 0;
    virtual uint64_t GetLastHandIdByTableInstance(const TKtvString<char>& strInstance) = 0;
    // The record of a finished hand, or null; later messages of the hand never change a record handed out.
    virtual HistoryPtr GetHandHistoryMessageData(uint64_t nHandId) = 0;
    // The message at the index, or an empty object.
    virtual CKtvObject GetHandMessage(uint64_t nHandId, uint32_t uIndex) = 0;
    virtual int32_t GetHandFlopIndex(uint64_t nHandId) = 0;
    virtual int32_t GetHandTurnIndex(uint64_t nHandId) = 0;
    virtual int32_t GetHandRiverIndex(uint64_t nHandId) = 0;
    virtual int32_t GetHandEndIndex(uint64_t nHandId) = 0;
    virtual uint32_t GetHistoryLength(uint64_t nHandId) = 0;
    // The ids of the finished hands, ascending.
    virtual CKtvVariant GetStoredHandIds() = 0;
    // A hand message a table module applied to its table.
    virtual void OnHandMessage(const CKtvObject& message) = 0;
    virtual bool AddBountyRevealMessage(uint64_t nHandId, const CKtvVariant& reveal) = 0;
    virtual void Reset() = 0;
    virtual void AddHandMessage(const CKtvObject& message) = 0;
};

} // namespace ktvpokerlib
