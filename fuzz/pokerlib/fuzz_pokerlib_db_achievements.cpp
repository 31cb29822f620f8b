// Mission, campaign, challenge, loyalty and Game Lab messages into their tables, and notification rules into the
// notification helper. The first byte selects the table (low three bits) and a variation (bits 3-7: a mission
// type, a server id, a scope); the rest is the JSON payload. Every reader runs afterwards. Oracles: nothing aborts
// or throws, every query ends; a missions answer without "missions" leaves the missions as they were; a stored
// record answers its own id; a page is never null; a notification that is not clickable has no action.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBChallengesTable.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBGameLabDataTable.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBLoyaltyFrTable.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBMissionsCampaignsTable.h"
#include "pokerlib/db/tables/account/CKtvPokerDBServerNotificationHelperTable.h"
#include "pokerlib/tests/support/CAchievementsTestDatabase.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvpokerlib;

// The tables live for the whole process, so an input acts on whatever earlier inputs left; only
// selector value 7 resets them. The switch applies the payload to one table, or to a notification
// helper built for that input alone, and afterwards the same readers run over the shared tables
// whichever case was taken. The payload serves twice: as the message to store and as the source of
// the ids, steps and tags the readers ask for.
const CFuzzCheck Check("achievements");

// The missions table belongs to the environment's database and is only referenced here; the other
// tables are owned. Members are initialised in declaration order, so env must stay first: the
// reference binds into it, and it is constructed before the other tables.
struct STables {
    ktvpokertest::CAchievementsEnvironment env;
    CKtvPokerDBMissionsTable& missions = env.m_db.m_missions;
    CKtvPokerDBMissionsCampaignsTable campaigns;
    CKtvPokerDBChallengesTable challenges;
    CKtvPokerDBLoyaltyFrTable loyalty;
    CKtvPokerDBGameLabDataTable gameLab;
};

STables& Tables()
{
    // Built on the first call and never deleted, so no table destructor runs at process exit.
    static STables* s_pTables = new STables();
    return *s_pTables;
}

TKtvString<char> Text(const CKtvVariant& payload, const char* pszKey)
{
    return dbread::String(dbread::Find(payload, pszKey));
}

int Int(const CKtvVariant& payload, const char* pszKey) { return dbread::Int(dbread::Find(payload, pszKey)); }

// Puts the received flag and the mission ids into one comparable text: data received with ids 3
// and 17 gives "+3,17,". The contents of the records are not part of it.
std::string MissionsSnapshot(CKtvPokerDBMissionsTable& missions)
{
    std::string str = missions.IsDataReceived() ? "+" : "-";
    for (uint32_t uId : missions.GetAllAvailableMissionsIds(true))
        str += std::to_string(uId) + ",";
    return str;
}

void ReadMissions(STables& t, const CKtvVariant& payload)
{
    for (uint32_t uId : t.missions.GetAllAvailableMissionsIds(true)) {
        auto spRecord = t.missions.GetMissionRecordById(uId);
        Check(spRecord && spRecord->GetId() == uId, "a mission record answers its own id");
        spRecord->GetChangesData();
        spRecord->GetFirstNotCompletedPhaseNo();
        const int32_t nCount = spRecord->GetPhaseCount();
        // Runs past the end on purpose: a count of 3 asks for phases 0 to 4. The limit of 64
        // bounds the loop when a payload leads to a huge count.
        for (int32_t nPhase = 0; nPhase <= nCount + 1 && nPhase < 64; ++nPhase) {
            SKtvPokerMissionPhaseRecord phase;
            spRecord->GetPhase(nPhase, phase);
        }
    }
    t.missions.GetAllAvailableMissionsList(false);
    t.missions.IsStepExistAndNotCompleted(Int(payload, "step"));
    t.missions.IsStepExistAndNotCompleted(1);
    const TKtvString<char> strTag = Text(payload, "tag");
    // Odd types pass the payload's tag and even types pass null, so both forms of the call are
    // made. Finding no mission is a valid answer; a found one must have the type asked for.
    for (int nType = 0; nType <= 7; ++nType) {
        auto spRecord = t.missions.GetMissionByType(nType, nType % 2 ? &strTag : nullptr);
        Check(!spRecord || spRecord->GetType() == nType, "a mission by type has the type");
    }
}

// Asks for the payload's own "id", a fixed id, the empty id and each top-level key of the payload,
// so campaigns keyed by id there are looked up too. Unknown ids are fine: the map is checked only
// when the lookup succeeds.
void ReadCampaigns(STables& t, const CKtvVariant& payload)
{
    std::vector<TKtvString<char>> vecIds = {Text(payload, "id"), "advent", ""};
    if (dbread::IsMap(&payload)) {
        for (const auto& [strId, spValue] : payload.AsMap())
            vecIds.push_back(strId);
    }
    for (const TKtvString<char>& strId : vecIds) {
        IKtvPokerDBMissionsCampaignsTable::SMissionCampaignData data;
        if (t.campaigns.GetCampaignData(strId, data))
            Check(data.m_spCampaign != nullptr, "a stored campaign has its map");
        t.campaigns.GetCampaignPromoPriority(strId);
        t.campaigns.GetActiveMissionId(strId);
        t.campaigns.GetCompletedMissionsCount(strId);
    }
}

void Notifications(const CKtvVariant& payload, uint8_t nVariation)
{
    CKtvObject definition;
    if (const CKtvVariant* pVariables = dbread::Find(payload, "vars"))
        definition.SetParameter("serverNotificationsVariables", *pVariables);
    // A local helper keeps the rules of one input from reaching the next. Without "vars" it is
    // still initialised, from an empty definition, and queried.
    CKtvPokerDBServerNotificationHelperTable helper;
    helper.Inititalize(definition);
    IKtvPokerDBServerNotificationHelperTable::Placeholders vecPlaceholders;
    if (dbread::IsVector(dbread::Find(payload, "ph")))
        vecPlaceholders = dbread::Find(payload, "ph")->AsVector();
    const int nSubject = Int(payload, "subject");
    helper.GetTextureId(nSubject, &vecPlaceholders);
    helper.GetTextureId(nSubject, nullptr);
    helper.IsAllowedSubjectIdByFilter(nSubject);
    // Variation bit 0 picks the scope and bit 1 drops the placeholders. First byte 29 is table 5
    // with variation 3: scope "table" and a null placeholder pointer.
    const char* pszScope = nVariation & 1 ? "table" : "lobby";
    CKtvVariant action;
    const bool bClickable = helper.IsNotificationClickableWithGetAction(
        nSubject, Int(payload, "body"), Text(payload, "tag"), nVariation & 2 ? nullptr : &vecPlaceholders, pszScope,
        action);
    Check(bClickable || action.GetType() == CKtvVariant::Type::NONE, "no action without a match");
    Check(!bClickable || dbread::IsMap(&action), "a match has an action map");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The selector needs one byte; with none, nSize - 1 below would wrap around to a huge length.
    if (nSize < 1)
        return 0;
    const CKtvPokerDBThread::CScope dbThread;
    STables& t = Tables();
    const uint8_t nSelector = pData[0];
    const uint8_t nVariation = nSelector >> 3;
    const CKtvVariant payload = CFuzzJson::Parse(pData + 1, nSize - 1);
    switch (nSelector & 7) {
    case 0: {
        const bool bHasMissions = dbread::Find(payload, "missions") != nullptr;
        // Taken before the update because the table may already hold missions from earlier inputs;
        // the comparison is with that state, not with an empty table.
        const std::string strBefore = MissionsSnapshot(t.missions);
        t.missions.Update(payload);
        if (!bHasMissions)
            Check(MissionsSnapshot(t.missions) == strBefore, "no missions: the table as it was");
        // Has to follow the missions update, so that the campaigns are refreshed against the new
        // missions.
        t.campaigns.RefreshByMissionsUpdate();
        break;
    }
    case 1:
        t.campaigns.Update(payload);
        break;
    case 2: {
        t.challenges.Update(payload);
        CKtvVariant challenge;
        t.challenges.GetChallengeRecord(Text(payload, "game"), Text(payload, "size"), challenge);
        std::vector<std::shared_ptr<CKtvVariant>> vecRewards;
        t.challenges.GetRewards(vecRewards);
        break;
    }
    case 3:
        t.env.m_db.m_token.m_nLoyaltyType = nVariation & 1 ? 1 : 2;
        t.loyalty.Update(payload);
        t.loyalty.RequestUpdate((nVariation & 2) != 0);
        t.env.Advance(nVariation);
        break;
    case 4: {
        static const char* const s_ids[] = {"labgetdata", "labgetavailabledata", "", "other"};
        const TKtvString<char> strId = Text(payload, "serverId");
        // The payload's own server id wins. Otherwise the two low variation bits choose one, and
        // value 2 passes the empty id.
        t.gameLab.Update(payload, strId.empty() ? s_ids[nVariation & 3] : strId.c_str());
        break;
    }
    case 5:
        Notifications(payload, nVariation);
        break;
    case 6:
        t.gameLab.RequestPageSpecificDataUpdate(Int(payload, "section"), Int(payload, "sub"), Int(payload, "level"));
        // The mask keeps the step within 0 to 255 for any payload number; -1 becomes 255.
        t.env.Advance(Int(payload, "advance") & 0xff);
        break;
    default:
        t.missions.Reset();
        t.campaigns.Reset();
        t.challenges.Reset();
        t.loyalty.Reset();
        t.gameLab.Reset();
        break;
    }
    ReadMissions(t, payload);
    ReadCampaigns(t, payload);
    CKtvVariant loyaltyData;
    t.loyalty.GetLoyaltyData(loyaltyData);
    t.loyalty.GetCurrentLevel();
    // Reads the same three keys as the request in case 6, so after that case the page just
    // requested is the one read.
    Check(t.gameLab.GetPageSpecificData(Int(payload, "section"), Int(payload, "sub"), Int(payload, "level")) != nullptr,
          "a page is never null");
    t.challenges.GetPoints();
    return 0;
}
