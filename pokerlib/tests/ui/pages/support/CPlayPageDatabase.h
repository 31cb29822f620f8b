#pragma once
// The application database of the multiplier play page: the real sit-and-go queues and tickets tables of the
// buy-in views, with auxiliary data (set answers, or a table a test puts in), jurisdiction exclusions and client
// configuration whose answers tests set.

#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "pokerlib/db/tables/lobby/IKtvPokerDBJPSNGAuxiliaryDataTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/tests/ui/buyin/support/CSngBuyInDatabase.h"

namespace ktvpokertest {

class CPlayPageAuxTable : public ktvpokerlib::IKtvPokerDBJPSNGAuxiliaryDataTable {
public:
    std::shared_ptr<const SJPSNGGameAuxiliaryData> GetGameAuxiliaryData(uint32_t uGameId) override
    {
        const auto it = m_mapData.find(uGameId);
        // An id that was not put in gives a null pointer rather than an empty record, so a test
        // gets the no-data case by leaving the id out.
        return it == m_mapData.end() ? nullptr : it->second;
    }
    void Reset() override { m_mapData.clear(); }
    void RequestUpdate(const CKtvVariant&) override {}
    void SetBroadcastUpdateMessageId(int) override {}

    std::map<uint32_t, std::shared_ptr<const SJPSNGGameAuxiliaryData>> m_mapData;
};

class CPlayPageExclusions : public ktvpokerlib::IKtvPokerGamesExclusionByJurisdictionHelperTable {
public:
    bool IsGameActiveByFilterValue(const CKtvVariant&) override { return true; }
    bool IsGameActive(ktvpokerlib::ePokerTableTypes eType, uint64_t nId) override
    {
        // The set matters to the ZENTRIX type alone: with 7 in it, id 7 is inactive as ZENTRIX but
        // still active as any other table type.
        return eType != ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX || m_setExcluded.count(nId) == 0;
    }

    std::set<uint64_t> m_setExcluded;
};

class CPlayPageConfig : public ktvpokerlib::IKtvCommonDBAppConfigTable {
public:
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& value) override
    {
        CKtvVariant* pValue = nullptr;
        // Both getters share one lookup; on a missing key the caller's value stays as it was.
        if (!GetValueRaw(strKey, pValue))
            return false;
        value = *pValue;
        return true;
    }
    bool GetValueRaw(const TKtvString<char>& strKey, CKtvVariant*& pValue) override
    {
        const auto it = m_mapValues.find(strKey);
        if (it == m_mapValues.end())
            return false;
        // This points into the map, so a write through it changes the stored setting, and erasing
        // the key leaves it dangling.
        pValue = &it->second;
        return true;
    }

    std::map<TKtvString<char>, CKtvVariant> m_mapValues;
};

class CPlayPageDatabase : public CSngBuyInDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBJPSNGAuxiliaryDataTable::IID) == 0) {
            *ppTable = m_pAux;
            return true;
        }
        // The cast to the interface comes before the conversion to void*, because a receiver can
        // only turn a void* back into the type it was made from.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerGamesExclusionByJurisdictionHelperTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerGamesExclusionByJurisdictionHelperTable*>(&m_exclusions);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBAppConfigTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBAppConfigTable*>(&m_config);
            return true;
        }
        return CSngBuyInDatabase::QueryAppDBTable(pszIID, ppTable);
    }

    CPlayPageAuxTable m_aux;
    // Not owned: a replacement must outlive its use, and with null the lookup still returns true
    // but gives a null table.
    ktvpokerlib::IKtvPokerDBJPSNGAuxiliaryDataTable* m_pAux = &m_aux; // the table offered
    CPlayPageExclusions m_exclusions;
    CPlayPageConfig m_config;
};

} // namespace ktvpokertest
