/*
 * Store reads one user setting, hands whatever it got to WithGameInFront and writes the rebuilt
 * list back under the same name. The rebuilding copies records out of the old list and never
 * alters it. False from Store means the arguments were refused; it does not report a failed read
 * or write.
 */
#include "pokerlib/table/mtt/CKtvLastPlayedGamesRecord.h"

#include <cstring>
#include <memory>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"

namespace ktvpokerlib {

CKtvVariant CKtvLastPlayedGamesRecord::WithGameInFront(const CKtvVariant& list, int32_t nGameId, uint64_t uNow)
{
    CKtvVariant::VariantMap entry;
    entry["gameId"] = std::make_shared<CKtvVariant>(nGameId);
    entry["time"] = std::make_shared<CKtvVariant>(static_cast<unsigned long long>(uNow));
    CKtvVariant::VariantVector vecOut{std::make_shared<CKtvVariant>(std::move(entry))};
    bool bRemoved = false;
    // The new entry already takes one place, so at most four old records follow. With 1, 2, 3, 4,
    // 5 stored, game 9 gives 9, 1, 2, 3, 4, while game 3 gives 3, 1, 2, 4, 5.
    for (size_t i = 0; i < dbread::VectorSize(&list) && vecOut.size() < kMaxEntries; ++i) {
        const CKtvVariant* pEntry = dbread::At(list, i);
        const CKtvVariant* pId = pEntry ? dbread::Find(*pEntry, "gameId") : nullptr;
        if (!bRemoved && dbread::IsNumber(pId) && dbread::Int64(pId) == nGameId) {
            bRemoved = true;
            continue;
        }
        // Only records are kept; anything else in a list the settings server replaced is dropped.
        if (dbread::IsMap(pEntry))
            vecOut.push_back(std::make_shared<CKtvVariant>(*pEntry));
    }
    return CKtvVariant(std::move(vecOut));
}

bool CKtvLastPlayedGamesRecord::Store(IKtvCommonDBUserSettingsTable* pSettings, const char* pszName, int32_t nGameId,
                                      uint64_t uNow)
{
    if (!pszName || std::strlen(pszName) < 6 || nGameId < 1 || !pSettings)
        return false;
    CKtvVariant list;
    // A failed read starts from an empty value, whatever GetValue left in list.
    if (!pSettings->GetValue(pszName, list))
        list = CKtvVariant();
    CKtvVariant changes;
    changes.Reset(CKtvVariant::Type::MAP);
    changes.AddToMap(pszName, WithGameInFront(list, nGameId, uNow));
    pSettings->UpdateSettings(changes, false);
    return true;
}

} // namespace ktvpokerlib
