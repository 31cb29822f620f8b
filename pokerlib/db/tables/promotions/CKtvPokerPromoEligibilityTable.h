#pragma once
// The promotion eligibility rules parsed into one record per promotion id under a recursive lock; every record
// shares the rule map it came from, so the map outlives the token data and configuration that delivered it.

#include <map>
#include <mutex>
#include <vector>

#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"

namespace ktvpokerlib {

class CKtvPokerPromoEligibilityTable : public IKtvPokerPromoEligibilityTable {
public:
    // One promotion's rules.
    struct __SPromoEligibilityRecord__ {
        std::vector<TKtvString<char>> m_vecJurisdictions;
        std::vector<TKtvString<char>> m_vecCountries;
        std::vector<TKtvString<char>> m_vecExcludedJurisdictions;
        std::vector<TKtvString<char>> m_vecExcludedCountries;
        uint64_t m_ullStart = 0;
        uint64_t m_ullStop = 0;
        bool m_bAvailableOnChannel = true;
        // Kinds the promotion counts for; an empty list means every game of the kind.
        std::map<ePokerTableTypes, std::vector<uint32_t>> m_mapGameIds;
        // The rule map as parsed.
        std::shared_ptr<const CKtvVariant> m_spRecord;
        int32_t m_nPriority = 1000;
        int32_t m_nDynamicActivationStatus = 0;
        bool m_bMonetaryMarketsOnly = false;
        bool m_bNonMonetaryMarketsOnly = false;
    };

    // The channel of this client from the device's operating-system type.
    CKtvPokerPromoEligibilityTable();
    // For tests: a table of another channel ("desktop", "mobile", "web").
    explicit CKtvPokerPromoEligibilityTable(const TKtvString<char>& strChannel);

    bool IsPromotionActive(const TKtvString<char>& strPromoId, ePokerTableTypes eKind, uint64_t nGameId) override;
    bool IsPromotionActiveByJurisdiction(const TKtvString<char>& strPromoId,
                                         const TKtvString<char>& strJurisdiction) override;
    bool IsPromotionActiveByCountry(const TKtvString<char>& strPromoId, const TKtvString<char>& strCountry) override;
    uint64_t GetPromotionStartTime(const TKtvString<char>& strPromoId) override;
    uint64_t GetPromotionFinishTime(const TKtvString<char>& strPromoId) override;
    const CKtvVariant* GetPromotionOriginalRecordPointer(const TKtvString<char>& strPromoId) override;
    int32_t GetPromoPriority(const TKtvString<char>& strPromoId) override;
    int32_t GetPromoDynamicActivationStatus(const TKtvString<char>& strPromoId) override;
    bool IsMonetaryMarketsOnly(const TKtvString<char>& strPromoId) override;
    bool IsNonMonetaryMarketsOnly(const TKtvString<char>& strPromoId) override;
    bool Parse(const CKtvVariant& rules) override;
    void Reset() override;
    bool GetAvailabilityByChannelId(const CKtvVariant& rule) override;
    std::shared_ptr<const CKtvVariant> GetPromotionOriginalRecord(const TKtvString<char>& strPromoId) override;

    // The channel name of an operating-system type: 3, 4, 7 "mobile", 5 "web", any other "desktop".
    static TKtvString<char> ChannelOfOSType(int nOSType);
    const TKtvString<char>& GetChannel() const { return m_strChannel; }
    size_t GetRecordCount();

private:
    using Record = __SPromoEligibilityRecord__;

    Record BuildRecord(const std::shared_ptr<CKtvVariant>& spRule);
    const Record* FindRecord(const TKtvString<char>& strPromoId) const;
    // The list rule shared by jurisdictions and countries.
    static bool IsAllowedBy(const std::vector<TKtvString<char>>& vecPositive,
                            const std::vector<TKtvString<char>>& vecExcluded, const TKtvString<char>& strValue);

    std::map<TKtvString<char>, Record> m_mapRecords;
    const TKtvString<char> m_strChannel;
    std::recursive_mutex m_mutex;
};

} // namespace ktvpokerlib
