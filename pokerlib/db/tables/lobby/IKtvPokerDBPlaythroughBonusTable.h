#pragma once
// The player's playthrough bonuses in server order: the active one and the pending ones. Any thread; readers get
// copies.

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBPlaythroughBonusTable {
public:
    static constexpr const char* IID = "351e8365-2f1c-4514-ac32-35438b84eddc";
    static constexpr int ZRM_KTVPOKERLIB_PLAYTHROUGH_BONUS_UPDATED = 108724;

    // One bonus, from a server entry of at least twelve values (a shorter one leaves it as it was).
    struct SBonusRecord {
        // Reads the entry; false (record unchanged) when it has fewer than twelve values.
        bool Fill(const CKtvVariant::VariantVector& entry);
        void Reset() { *this = SBonusRecord(); }

        uint32_t m_uId = 0;
        uint32_t m_uSecondNumber = 0;
        TKtvString<char> m_strName;
        // Each step an array: [amount to play through, reward].
        std::vector<std::shared_ptr<CKtvVariant>> m_vecSteps;
        uint64_t m_ullExpires = 0;
        uint32_t m_uCompletedSteps = 0;
        int64_t m_llPlayedAmount = 0;
        TKtvString<char> m_strStatus; // "active", "pending"
        uint64_t m_ullValue8 = 0;
        uint64_t m_ullValue9 = 0;
        uint64_t m_ullValue10 = 0;
        uint32_t m_uValue11 = 0;
    };

    virtual ~IKtvPokerDBPlaythroughBonusTable() = default;

    virtual bool IsDataReceived() = 0;
    // The first "active" bonus whose expiry is later than now.
    virtual bool GetActiveBonus(SBonusRecord& out) = 0;
    // Appends every "pending" bonus; whether out is non-empty afterwards.
    virtual bool GetUpcomingBonuses(std::vector<SBonusRecord>& out) = 0;
    virtual void Reset() = 0;
    // "getbonuses" (the list) or, with notification, "bonusupdate" (changed and new bonuses).
    virtual void Update(const CKtvVariant& payload, bool bNotification) = 0;
};

} // namespace ktvpokerlib
