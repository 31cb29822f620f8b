#pragma once
// The games-exclusion rules of the client configuration, per jurisdiction and for all of them ("ALL"), and the
// player's jurisdiction. The table keeps its own copy of the rules, replaced whole, so readers on any thread see
// either the old rules or the new ones.

#include <memory>
#include <mutex>

#include "pokerlib/db/tables/settings/IKtvPokerGamesExclusionByJurisdictionHelperTable.h"

namespace ktvpokerlib {

class CKtvPokerGamesExclusionByJurisdictionHelperTable : public IKtvPokerGamesExclusionByJurisdictionHelperTable {
public:
    bool IsGameTypeActive(ePokerTableTypes eType) override;
    bool IsGameActiveByFilterValue(const CKtvVariant& filterValue) override;
    bool IsGameActive(ePokerTableTypes eType, uint64_t nGameId) override;
    bool IsGameTypeActiveByJurisdiction(const TKtvString<char>& strJurisdiction, ePokerTableTypes eType) override;
    bool IsGameActiveByFilterValueByJurisdiction(const TKtvString<char>& strJurisdiction,
                                                 const CKtvVariant& filterValue) override;
    bool IsGameActiveByJurisdiction(const TKtvString<char>& strJurisdiction, ePokerTableTypes eType,
                                    uint64_t nGameId) override;
    void SetCurrentJurisdiction(const TKtvString<char>& strJurisdiction) override;
    void UpdateExclusionsData(const CKtvVariant* pData) override;
    void Reset() override;

    // Whether the filter describes the game: at least one shared key, and every shared key agrees.
    static bool FilterMatches(const CKtvVariant& filter, const CKtvVariant& game);

private:
    // The rules as one query sees them: the data (kept alive) and its player's and common blocks.
    struct SView {
        std::shared_ptr<const CKtvVariant> spData;
        const CKtvVariant* pOwn = nullptr;
        const CKtvVariant* pCommon = nullptr;
    };
    SView Current();
    SView ForJurisdiction(const TKtvString<char>& strJurisdiction);
    static bool TypeActive(const SView& view, ePokerTableTypes eType);
    static bool GameActive(const SView& view, ePokerTableTypes eType, uint64_t nGameId);
    static bool FilterValueActive(const SView& view, const CKtvVariant& filterValue);

    std::mutex m_mutex;
    TKtvString<char> m_strJurisdiction;
    std::shared_ptr<const CKtvVariant> m_spData;
};

} // namespace ktvpokerlib
