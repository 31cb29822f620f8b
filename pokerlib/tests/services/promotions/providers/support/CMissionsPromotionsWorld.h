/*
 * Puts real missions and campaigns tables next to fakes that answer from plain maps and sets. A
 * consumer asks the database for an interface id and gets a pointer to a member, so tables live as
 * long as the database and a test changes answers by editing members, even between two calls. The
 * promotions service stands apart from the database and has to be registered separately. Its
 * answers come from maps as well, and a recorded opt-in does not alter them.
 */
#pragma once
// The missions, campaigns, leaderboards and bingo providers' world without a server: the real missions and
// campaigns tables in a database beside a token whose "specialmissions", "promopriority", jurisdiction and country
// tests set, an eligibility table with per-promotion answers, further tables by interface id, and a promotions
// service that answers opt-in statuses per key and records the opt-ins it is asked for.

#include <cstring>
#include <set>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBMissionsCampaignsTable.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBMissionsTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/tests/services/promotions/support/CPromotionsServiceDatabase.h"

namespace ktvpokertest {

class CMissionsTokenData : public CPromotionsTokenData {
public:
    CKtvVariant GetSpecialMissions() override
    {
        CKtvVariant value;
        // A missing parameter gives a default-constructed variant, not whatever the failed read
        // left behind.
        return GetParameter("specialmissions", value) ? value : CKtvVariant();
    }
    TKtvString<char> GetCountry() override
    {
        CKtvVariant value;
        // A country that is present but not a string reads as an empty one, the same as a missing
        // country.
        return GetParameter("country", value) && value.GetType() == CKtvVariant::Type::STRING ? value.AsString()
                                                                                              : TKtvString<char>();
    }
};

// Per-promotion eligibility answers; everything is eligible unless a test says otherwise.
class CKeyedEligibilityTable : public CFakeEligibilityTable {
public:
    bool IsPromotionActive(const TKtvString<char>& strId, ktvpokerlib::ePokerTableTypes eKind, uint64_t nGameId) override
    {
        // A refused id is turned down before the base is asked; for other ids the base still
        // decides, so absence from the set alone does not make a promotion active.
        return setRefused.count(strId.c_str()) == 0 && CFakeEligibilityTable::IsPromotionActive(strId, eKind, nGameId);
    }
    bool IsPromotionActiveByJurisdiction(const TKtvString<char>& strId, const TKtvString<char>&) override
    {
        // Independent of setRefused and of the base: a test that wants both checks to fail has to
        // put the id in both sets.
        return setJurisdictionRefused.count(strId.c_str()) == 0;
    }
    uint64_t GetPromotionStartTime(const TKtvString<char>& strId) override { return Time(mapStart, strId); }
    uint64_t GetPromotionFinishTime(const TKtvString<char>& strId) override { return Time(mapFinish, strId); }
    const CKtvVariant* GetPromotionOriginalRecordPointer(const TKtvString<char>& strId) override
    {
        const auto it = mapRecords.find(strId.c_str());
        // The pointer leads into the map. Adding other records leaves it valid, but erasing this
        // one does not, and assigning to the entry changes what the holder sees.
        return it == mapRecords.end() ? nullptr : &it->second;
    }

    std::set<std::string> setRefused;
    std::set<std::string> setJurisdictionRefused;
    std::map<std::string, uint64_t> mapStart;
    std::map<std::string, uint64_t> mapFinish;
    std::map<std::string, CKtvVariant> mapRecords;

private:
    static uint64_t Time(const std::map<std::string, uint64_t>& map, const TKtvString<char>& strId)
    {
        const auto it = map.find(strId.c_str());
        // An id without an entry reads as 0, so a time of 0 and no time at all look alike to the
        // caller.
        return it == map.end() ? 0 : it->second;
    }
};

class CMissionsTestDatabase : public CPromotionsServiceDatabase {
public:
    CMissionsTestDatabase() { missions.SetBroadcastUpdateMessageId(108707); }

    // Looks in a fixed order: own tables, extra tables, then the base. Clearing a flag such as
    // bHasMissions does not end the search, it only skips that member. An extra table under the
    // same id can then take its place, and otherwise the base answers.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The token has no flag and is matched first, so an extra table under its id is never
        // reached.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&missionsToken);
            return true;
        }
        if (bHasMissions && std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBMissionsTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBMissionsTable*>(&missions);
            return true;
        }
        if (bHasCampaigns && std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBMissionsCampaignsTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBMissionsCampaignsTable*>(&campaigns);
            return true;
        }
        if (bHasEligibility && std::strcmp(pszIID, ktvpokerlib::IKtvPokerPromoEligibilityTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerPromoEligibilityTable*>(&keyedEligibility);
            return true;
        }
        // The stored pointer is passed on as it is; void* carries no type, so the cast to the
        // interface must happen before it goes into the map.
        for (const auto& [strIID, pTable] : mapExtraTables) {
            if (strIID == pszIID) {
                *ppTable = pTable;
                return true;
            }
        }
        return CPromotionsServiceDatabase::QueryAppDBTable(pszIID, ppTable);
    }

    CMissionsTokenData missionsToken;
    ktvpokerlib::CKtvPokerDBMissionsTable missions;
    ktvpokerlib::CKtvPokerDBMissionsCampaignsTable campaigns;
    CKeyedEligibilityTable keyedEligibility;
    bool bHasMissions = true;
    bool bHasCampaigns = true;
    // Further tables by interface id (the pointer as that interface).
    std::map<std::string, void*> mapExtraTables;
};

// Opt-in statuses per key (the global one under ""), with the feature switchable and the opt-ins recorded.
class CKeyedPromotionsService : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return bMonetary; }
    int GetPromotionDynamicActivationStatus(const TKtvString<char>& strKey) override
    {
        const auto it = mapStatus.find(strKey.c_str());
        // Keys without an entry share nDefaultStatus, so a test can change the answer for all
        // unlisted keys at once.
        return it == mapStatus.end() ? nDefaultStatus : it->second;
    }
    bool SetPromotionDynamicActivationStatus(const TKtvString<char>& strCategory, bool) override
    {
        // Only the category is kept, not the flag, and mapStatus stays as it was. A test that
        // wants the status to change after an opt-in must edit the map itself.
        vecOptIns.push_back(strCategory.c_str());
        return true;
    }
    bool IsPromotionDynamicActivationStatusFeatureSupported() override { return bFeature; }
    bool GetSuggestedPromotionDynamicActivationCategoryName(const TKtvString<char>& strKey,
                                                            TKtvString<char>& strCategory) override
    {
        const auto it = mapSuggested.find(strKey.c_str());
        // On a miss the caller's string is left untouched, so only the return value tells whether
        // it was filled.
        if (it == mapSuggested.end())
            return false;
        strCategory = it->second.c_str();
        return true;
    }

    bool bMonetary = true;
    bool bFeature = true;
    int nDefaultStatus = 0;
    std::map<std::string, int> mapStatus;
    std::map<std::string, std::string> mapSuggested;
    std::vector<std::string> vecOptIns;
};

} // namespace ktvpokertest
