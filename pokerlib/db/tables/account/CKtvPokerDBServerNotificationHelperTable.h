#pragma once
// Notification presentation rules, read once from the definition into plain rule records (the click test walks
// them without map look-ups). No lock: Inititalize runs before any reader exists, and nothing changes afterwards.

#include <set>
#include <string>
#include <vector>

#include "pokerlib/db/tables/account/IKtvPokerDBServerNotificationHelperTable.h"

namespace ktvpokerlib {

class IKtvPokerDBMissionsTable;

class CKtvPokerDBServerNotificationHelperTable : public IKtvPokerDBServerNotificationHelperTable {
public:
    // Mission types the rules name.
    static constexpr int MONTHLY_MISSION_TYPE = 0;
    static constexpr int NEW_PLAYER_MISSION_TYPE = 1;

    bool Inititalize(const CKtvObject& definition) override;
    TKtvString<char> GetTextureId(int nSubjectId, const Placeholders* pPlaceholders) override;
    bool IsNotificationClickableWithGetAction(int nSubjectId, int nBodyId, const TKtvString<char>& strTag,
                                              const Placeholders* pPlaceholders, const char* pszScope,
                                              CKtvVariant& actionOut) override;
    bool IsAllowedSubjectIdByFilter(int nSubjectId) override;

private:
    struct SClickRule {
        // What a click does: "postMsg", "broadcastMsg" (each when the rule has it) and "msgParams".
        CKtvVariant action;
        bool bHasSubjectIds = false;
        std::vector<int> vecSubjectIds;
        // Mission types whose phase ids are body ids (only without "subjectIds").
        bool bHasMissionBodyIds = false;
        std::vector<int> vecMissionTypes;
        bool bHasTags = false;
        std::vector<TKtvString<char>> vecTags;
        bool bHasSubString = false;
        std::string strSubStringLower;
    };

    static std::vector<SClickRule> ReadRules(const CKtvVariant* pRules);
    bool Matches(const SClickRule& rule, int nSubjectId, int nBodyId, const TKtvString<char>& strTag,
                 const Placeholders* pPlaceholders);
    // Whether a phase (numbers 1 to the count) of the mission of the type has the phase id.
    bool IsMissionPhaseId(int nMissionType, int nPhaseId);

    CKtvVariant m_iconsMapping;
    std::vector<SClickRule> m_vecLobbyRules;
    std::vector<SClickRule> m_vecTableRules;
    IKtvPokerDBMissionsTable* m_pMissions = nullptr;
    bool m_bFilterActive = false;
    std::set<int> m_setAllowedSubjectIds;
};

} // namespace ktvpokerlib
