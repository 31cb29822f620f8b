// The sports predictor provider's conversation with the promo-game service: the three requests the pages trigger,
// throttled by the configured intervals, the answers that fill the campaigns' legs, events and predictions, and the
// mission summary built from the missions table.

#include "pokerlib/services/promotions/providers/CPromotionProviderSportsPredictor.h"

#include <algorithm>
#include <cstdlib>
#include <shared_mutex>

#include "framework/app/CBoss.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiHelpers.h"
#include "pokerlib/connection/PokerApiJID.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using ExchangeReadLock = std::shared_lock<CKtvReentrantSharedMutex>;
using ExchangeWriteLock = std::unique_lock<CKtvReentrantSharedMutex>;

// Seconds, with a negative clock reading taken as 0 so that the cast to unsigned cannot produce a
// huge time.
uint64_t ExchangeNow()
{
    return static_cast<uint64_t>(std::max<int64_t>(0, CDateTimeUtil::GetTimestamp()));
}

// A number only: booleans, texts, lists and maps keep the default.
int32_t NumberOr(const CKtvVariant* pValue, int32_t nDefault)
{
    return dbread::IsNumber(pValue) && pValue->GetType() != CKtvVariant::Type::BOOL ? dbread::Int(pValue, nDefault)
                                                                                    : nDefault;
}

// The ids are left out, because the caller has already paired the two events by id.
bool SamePrediction(const ISportsPredictorPromotionProviderItem::SPredictionData& a,
                    const ISportsPredictorPromotionProviderItem::SPredictionData& b)
{
    return a.confirmed == b.confirmed && a.selection == b.selection && a.result == b.result && a.eventTime == b.eventTime;
}

// Turns the server's map, whose keys are numbers of correct predictions written as text, into a
// list with the highest count first. {"3": 10, "5": 20, "x": 1} becomes (5, 20), (3, 10); the key
// "x" is skipped.
ISportsPredictorPromotionProviderItem::LegPrizes ParsePrizes(const CKtvVariant* pPrizes)
{
    ISportsPredictorPromotionProviderItem::LegPrizes vecPrizes;
    if (!dbread::IsMap(pPrizes))
        return vecPrizes;
    for (const auto& [strKey, spValue] : pPrizes->AsMap()) {
        char* pEnd = nullptr;
        const long nCorrect = std::strtol(strKey.c_str(), &pEnd, 10);
        // An empty key needs its own test: strtol stops at once on the terminator, so it would
        // otherwise pass as 0. The terminator test refuses keys such as "5a", which strtol would
        // read as 5.
        if (strKey.empty() || !pEnd || *pEnd != '\0' || nCorrect < INT32_MIN || nCorrect > INT32_MAX)
            continue;
        vecPrizes.emplace_back(static_cast<int32_t>(nCorrect), dbread::Int(spValue.get()));
    }
    // Comparing whole pairs orders equal counts by prize id. Such ties can arise because "5" and
    // "05" are different keys with the same number.
    std::sort(vecPrizes.begin(), vecPrizes.end(), [](const auto& a, const auto& b) { return a > b; });
    return vecPrizes;
}

// Builds a leg from one entry of a campaign answer. Its events and correct predictions are not set
// here: the former come with the "getLeg" answer, the latter from a separate list that
// ApplyCampaignLocked reads.
CPromotionProviderSportsPredictor::SLegData ParseLeg(const CKtvVariant& source)
{
    CPromotionProviderSportsPredictor::SLegData leg;
    leg.legNo = dbread::Int(dbread::Find(source, "legno"), -1);
    leg.settled = dbread::Bool(dbread::Find(source, "settled"), false);
    if (const CKtvVariant* pMission = dbread::Find(source, "mission"); dbread::IsMap(pMission)) {
        leg.missionId = dbread::UInt(dbread::Find(*pMission, "missionid"));
        leg.missionCompleted = dbread::Bool(dbread::Find(*pMission, "completed"), false);
        leg.missionExpired = dbread::Bool(dbread::Find(*pMission, "expired"), false);
        leg.missionStatus = dbread::Int(dbread::Find(*pMission, "status"));
    } else if (dbread::IsNumber(pMission)) {
        // The mission may also arrive as a bare number, the id alone; its completed, expired and
        // status fields then keep their defaults.
        leg.missionId = dbread::UInt(pMission);
    }
    leg.startingTime = dbread::UInt(dbread::Find(source, "startingTime"));
    leg.endingTime = dbread::UInt(dbread::Find(source, "endingTime"));
    leg.prizes = ParsePrizes(dbread::Find(source, "prizes"));
    return leg;
}

} // namespace

// Without a connection manager nothing is sent and the result is false. The local shared pointer
// keeps the manager alive during the send.
bool CPromotionProviderSportsPredictor::SendPromoGameAction(const char* pszAction, const CKtvObject& params)
{
    std::shared_ptr<CXmppConnectionManager> spManager = CKtvPokerLibApplicationFactory::GetXmppConnectionManager();
    return spManager && spManager->SendMsg(pokerapi::helpers::CreateAction(pszAction, params), pokerapi::JID::PROMOGAME,
                                           false);
}

void CPromotionProviderSportsPredictor::RequestCampaign() { SendCampaignRequest(); }

// Asks for the campaigns unless the last request is too recent. With an interval of 300 and a last
// request at 1000, calls are refused until 1300. True means the request went out; the answer
// arrives later in HandleGetCampaignsMessage.
bool CPromotionProviderSportsPredictor::SendCampaignRequest()
{
    const uint64_t ullNow = ExchangeNow();
    {
        ExchangeReadLock lock(m_mutexData);
        // An interval of 0 switches the throttle off.
        if (m_ullCampaignRequestInterval != 0 && ullNow < m_ullLastCampaignRequest + m_ullCampaignRequestInterval)
            return false;
    }
    CKtvObject params;
    params.SetParameter("gameId", ProviderId());
    // Sent with no lock held, so readers and message handlers are not blocked by the connection.
    if (!SendPromoGameAction("getcampaigns", params))
        return false;
    ExchangeWriteLock lock(m_mutexData);
    // Noted after a successful send, so a failed one does not start the interval and may be
    // repeated at once.
    m_ullLastCampaignRequest = ullNow;
    return true;
}

void CPromotionProviderSportsPredictor::RequestLegData(int32_t nLeg) { SendLegRequest(nLeg); }

// Throttles each leg separately: asking for leg 0 does not delay leg 1. The lock is exclusive from
// the start because the list of request times may be created here.
bool CPromotionProviderSportsPredictor::SendLegRequest(int32_t nLeg)
{
    const uint64_t ullNow = ExchangeNow();
    TKtvString<char> strCampaign;
    {
        ExchangeWriteLock lock(m_mutexData);
        const SSportsPredictorPromoData* pCampaign = CurrentLocked();
        if (!pCampaign)
            return false;
        // Sized by the current campaign's legs on first use. While the campaign has no legs the
        // list stays empty, the range test below refuses the call, and the next call tries again.
        if (m_vecLegRequestTimes.empty())
            m_vecLegRequestTimes.assign(pCampaign->legs.size(), 0);
        if (nLeg < 0 || static_cast<size_t>(nLeg) >= m_vecLegRequestTimes.size())
            return false;
        const uint64_t ullLast = m_vecLegRequestTimes[static_cast<size_t>(nLeg)];
        // A time of 0 means the leg has not been asked for, or that a confirmation has released
        // it, so the request goes through whatever the interval.
        if (m_ullLegRequestInterval != 0 && ullLast != 0 && ullNow < ullLast + m_ullLegRequestInterval)
            return false;
        strCampaign = pCampaign->campaignId;
    }
    CKtvObject params;
    params.SetParameter("gameId", ProviderId());
    params.SetParameter("campaignId", strCampaign);
    params.SetParameter("leg", static_cast<int>(nLeg));
    if (!SendPromoGameAction("getLeg", params))
        return false;
    ExchangeWriteLock lock(m_mutexData);
    // The lock was released during the send, and an announcement or a stop may have emptied the
    // list meanwhile, so the position is checked again.
    if (static_cast<size_t>(nLeg) < m_vecLegRequestTimes.size())
        m_vecLegRequestTimes[static_cast<size_t>(nLeg)] = ullNow;
    return true;
}

// Sends the user's picks for one leg. A pick names an event by its position; the server gets the
// event's id. With events 71 and 72, the picks (0, 2), (1, -1) and (5, 1) send just [71, 2]. The
// stored events are not touched here: they change when HandleSetLegResponseMessage receives the
// server's acceptance, so true means sent, not accepted.
bool CPromotionProviderSportsPredictor::ConfirmLegPredictions(int32_t nLeg, const LegPicks& picks)
{
    CKtvVariant predictions;
    TKtvString<char> strCampaign;
    {
        ExchangeReadLock lock(m_mutexData);
        const SLegData* pLeg = LegLocked(nLeg);
        if (!pLeg)
            return false;
        for (const auto& [nEvent, nSelection] : picks) {
            // A pick outside the event list or without a selection is passed over, and the
            // remaining picks are still sent.
            if (nEvent < 0 || static_cast<size_t>(nEvent) >= pLeg->predictions.size() || nSelection < 0)
                continue;
            CKtvVariant pair;
            pair.AddToVector(static_cast<unsigned long long>(pLeg->predictions[static_cast<size_t>(nEvent)].id));
            pair.AddToVector(static_cast<int>(nSelection));
            predictions.AddToVector(std::move(pair));
        }
        // CurrentLocked cannot be null here: LegLocked found a leg in the current campaign, and
        // the same lock is still held.
        strCampaign = CurrentLocked()->campaignId;
    }
    // If no pick survived there is nothing to confirm, and no request goes out.
    if (predictions.GetType() != CKtvVariant::Type::VECTOR || predictions.AsVector().empty())
        return false;
    CKtvObject params;
    params.SetParameter("gameId", ProviderId());
    params.SetParameter("campaignId", strCampaign);
    params.SetParameter("leg", static_cast<int>(nLeg));
    params.SetParameter("predictions", predictions);
    if (!SendPromoGameAction("setLeg", params))
        return false;
    ExchangeWriteLock lock(m_mutexData);
    // The leg is asked for again at once after a confirmation.
    if (static_cast<size_t>(nLeg) < m_vecLegRequestTimes.size())
        m_vecLegRequestTimes[static_cast<size_t>(nLeg)] = 0;
    return true;
}

// Merges one entry of the campaign answer into a stored campaign; the caller holds the write lock.
// Parts missing from the entry keep their stored values. The result is bChanged, or true once
// something differs, which decides whether the pages are told.
bool CPromotionProviderSportsPredictor::ApplyCampaignLocked(SSportsPredictorPromoData& campaign, const CKtvVariant& entry,
                                                            bool bChanged)
{
    if (const CKtvVariant* pLegs = dbread::Find(entry, "legs"); dbread::IsVector(pLegs)) {
        std::vector<SLegData> vecLegs;
        // An unreadable entry still yields a leg, so the count matches the server's. Its legNo is
        // -1, which sorts it ahead of legs numbered from 0 up.
        for (const std::shared_ptr<CKtvVariant>& spLeg : pLegs->AsVector())
            vecLegs.push_back(spLeg && dbread::IsMap(spLeg.get()) ? ParseLeg(*spLeg) : SLegData());
        // Pages address legs by position, so the order must not depend on how the server lists
        // them: legs 3, 1, 2 end up at positions 2, 0, 1. Legs with equal numbers keep the
        // server's order.
        std::stable_sort(vecLegs.begin(), vecLegs.end(), [](const SLegData& a, const SLegData& b) { return a.legNo < b.legNo; });
        // A new number of legs rebuilds them, each campaign on its own count.
        if (vecLegs.size() != campaign.legs.size()) {
            // The new legs carry no events; those come back with the next "getLeg" answers.
            campaign.legs = std::move(vecLegs);
            bChanged = true;
        } else {
            // With an unchanged count just the settled flag is taken over, so the events already
            // received for each leg survive a repeated answer.
            for (size_t n = 0; n < vecLegs.size(); ++n) {
                if (campaign.legs[n].settled != vecLegs[n].settled) {
                    campaign.legs[n].settled = vecLegs[n].settled;
                    bChanged = true;
                }
            }
        }
    }
    if (const CKtvVariant* pType = dbread::Find(entry, "type"); dbread::IsNumber(pType) &&
                                                                dbread::Int(pType) != campaign.predictionType) {
        campaign.predictionType = dbread::Int(pType);
        bChanged = true;
    }
    if (const CKtvVariant* pCorrect = dbread::Find(entry, "correctpredictions"); dbread::IsVector(pCorrect)) {
        // Runs after the legs are in place, since rebuilt legs start with (-1, -1) and are filled
        // here. An entry that is not a pair sets its leg back to (-1, -1).
        for (size_t n = 0; n < campaign.legs.size(); ++n) {
            const CKtvVariant* pPair = dbread::At(*pCorrect, n);
            LegCorrectPredictions pair(-1, -1);
            if (dbread::VectorSize(pPair) == 2)
                pair = {dbread::Int(dbread::At(*pPair, 0)), dbread::Int(dbread::At(*pPair, 1))};
            if (campaign.legs[n].correctPredictions != pair) {
                campaign.legs[n].correctPredictions = pair;
                bChanged = true;
            }
        }
    }
    return bChanged;
}

// Updates campaigns already known from "promoInfo"; an id not in the map is skipped, since this
// answer is not read for the visibility times a new record would need.
void CPromotionProviderSportsPredictor::HandleGetCampaignsMessage(const CKtvVariant& payLoad)
{
    const CKtvVariant* pCampaigns = dbread::Find(payLoad, "campaigns");
    if (!IsStarted() || !dbread::IsVector(pCampaigns))
        return;
    bool bChanged = false;
    for (const std::shared_ptr<CKtvVariant>& spEntry : pCampaigns->AsVector()) {
        if (!spEntry || !dbread::IsMap(spEntry.get()))
            continue;
        const TKtvString<char> strId = dbread::String(dbread::Find(*spEntry, "campaignId"));
        // Taken anew for each entry, so readers can get in between campaigns and the lock is free
        // again before the broadcast.
        ExchangeWriteLock lock(m_mutexData);
        auto it = strId.empty() ? m_mapCampaigns.end() : m_mapCampaigns.find(strId);
        if (it == m_mapCampaigns.end())
            continue;
        // The call stands on the left on purpose: with bChanged first, the short circuit would
        // skip the merge of every campaign after the first changed one.
        bChanged = ApplyCampaignLocked(it->second, *spEntry, false) || bChanged;
    }
    if (!bChanged)
        return;
    // The mission summary is rebuilt first, because the listeners of the broadcast below read it.
    // Passing false avoids a second broadcast for the same change.
    UpdateMissionsData(false);
    libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED, CKtvVariant());
}

// Stores the details of one leg. Here "leg" is a map whose "legno" is used directly as the
// position in the campaign's leg list. The campaign is found by the id in the answer, so a late
// answer cannot land in another campaign that has become current since.
void CPromotionProviderSportsPredictor::HandleGetLegMessage(const CKtvVariant& payLoad)
{
    const TKtvString<char> strId = dbread::String(dbread::Find(payLoad, "campaignId"));
    const CKtvVariant* pLegPart = dbread::Find(payLoad, "leg");
    if (!IsStarted() || strId.empty() || !dbread::IsMap(pLegPart) || !dbread::IsNumber(dbread::Find(*pLegPart, "legno")))
        return;
    const int32_t nLeg = dbread::Int(dbread::Find(*pLegPart, "legno"));
    bool bChanged = false;
    {
        ExchangeWriteLock lock(m_mutexData);
        auto it = m_mapCampaigns.find(strId);
        if (it == m_mapCampaigns.end() || nLeg < 0 || static_cast<size_t>(nLeg) >= it->second.legs.size())
            return;
        SLegData& leg = it->second.legs[static_cast<size_t>(nLeg)];
        // The stored flag serves as the default, so a value that cannot be read as a boolean
        // counts as no change. Once the two differ, flipping the stored flag equals taking the new
        // one.
        if (const CKtvVariant* pSettled = dbread::Find(*pLegPart, "settled");
            pSettled && dbread::Bool(pSettled, leg.settled) != leg.settled) {
            leg.settled = !leg.settled;
            bChanged = true;
        }
        if (const CKtvVariant* pPredictions = dbread::Find(*pLegPart, "predictions"); dbread::IsVector(pPredictions)) {
            std::vector<SPredictionData> vecNew;
            bool bDiffers = false;
            for (const std::shared_ptr<CKtvVariant>& spEvent : pPredictions->AsVector()) {
                const CKtvVariant* pEventId = spEvent && dbread::IsMap(spEvent.get()) ? dbread::Find(*spEvent, "id") : nullptr;
                // Events are matched by id, here and when picks are confirmed, so one without an
                // id is dropped.
                if (!pEventId)
                    continue;
                SPredictionData event;
                event.id = dbread::UInt64(pEventId);
                event.confirmed = dbread::Bool(dbread::Find(*spEvent, "confirmed"), false);
                // -1 stands for no result and no selection yet, since 0 is a valid selection in
                // ConfirmLegPredictions.
                event.result = NumberOr(dbread::Find(*spEvent, "result"), -1);
                event.selection = NumberOr(dbread::Find(*spEvent, "selection"), -1);
                const CKtvVariant* pTime = dbread::Find(*spEvent, "eventTime");
                event.eventTime = dbread::IsNumber(pTime) && pTime->GetType() != CKtvVariant::Type::BOOL ? dbread::UInt64(pTime) : 0;
                const CKtvVariant* pTeams = dbread::Find(*spEvent, "teams");
                for (size_t t = 0; t < dbread::VectorSize(pTeams); ++t)
                    event.teams.push_back(dbread::Int(dbread::At(*pTeams, t)));
                const auto itOld = std::find_if(leg.predictions.begin(), leg.predictions.end(),
                                                [&event](const SPredictionData& old) { return old.id == event.id; });
                // Compared with the stored event before the new one is moved away. The same events
                // in another order count as no change, so the stored order, which picks refer to
                // by position, then stays.
                bDiffers = bDiffers || itOld == leg.predictions.end() || !SamePrediction(*itOld, event);
                vecNew.push_back(std::move(event));
            }
            // An answer listing fewer events replaces the leg's events too.
            bDiffers = bDiffers || vecNew.size() != leg.predictions.size();
            // An identical answer is discarded and nothing is broadcast, so repeated requests do
            // not make the pages redraw.
            if (bDiffers) {
                leg.predictions = std::move(vecNew);
                bChanged = true;
            }
        }
    }
    if (bChanged)
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_LEG_RECEIVED,
                                                                 CKtvVariant(static_cast<int>(nLeg)));
}

// Handles the server's reply to ConfirmLegPredictions: a refusal is broadcast with its code, an
// acceptance is written into the stored events.
void CPromotionProviderSportsPredictor::HandleSetLegResponseMessage(const CKtvVariant& payLoad)
{
    if (!IsStarted())
        return;
    // The presence of "errorcode" alone marks a refusal, whatever its value. The stored events are
    // left as they were, and the leg number is passed on just when the server gave one.
    if (const CKtvVariant* pError = dbread::Find(payLoad, "errorcode")) {
        CKtvVariant notice;
        notice.AddToMap("errorcode", dbread::String(pError));
        if (const CKtvVariant* pLegNo = dbread::Find(payLoad, "legno"))
            notice.AddToMap("legno", dbread::Int(pLegNo));
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_SET_LEG_FAILED, notice);
        return;
    }
    const TKtvString<char> strId = dbread::String(dbread::Find(payLoad, "campaignId"));
    const CKtvVariant* pLegValue = dbread::Find(payLoad, "leg");
    // Unlike in the "getLeg" answer, "leg" is a plain number here.
    if (strId.empty() || !dbread::IsNumber(pLegValue))
        return;
    const int32_t nLeg = dbread::Int(pLegValue);
    bool bFound = false;
    {
        ExchangeWriteLock lock(m_mutexData);
        auto it = m_mapCampaigns.find(strId);
        if (it == m_mapCampaigns.end() || nLeg < 0 || static_cast<size_t>(nLeg) >= it->second.legs.size())
            return;
        SLegData& leg = it->second.legs[static_cast<size_t>(nLeg)];
        const CKtvVariant* pPredictions = dbread::Find(payLoad, "predictions");
        for (size_t n = 0; n < dbread::VectorSize(pPredictions); ++n) {
            const CKtvVariant* pPair = dbread::At(*pPredictions, n);
            if (dbread::VectorSize(pPair) != 2)
                continue;
            const uint64_t ullEvent = dbread::UInt64(dbread::At(*pPair, 0));
            auto itEvent = std::find_if(leg.predictions.begin(), leg.predictions.end(),
                                        [ullEvent](const SPredictionData& event) { return event.id == ullEvent; });
            if (itEvent == leg.predictions.end())
                continue;
            // The selection is taken from the server's reply, not from what the page sent, so the
            // stored event shows what was accepted.
            itEvent->confirmed = true;
            itEvent->selection = dbread::Int(dbread::At(*pPair, 1));
            bFound = true;
        }
    }
    // If no listed event matches a stored one, nothing was confirmed and no success is announced.
    if (bFound)
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_SET_LEG_OK,
                                                                 CKtvVariant(static_cast<int>(nLeg)));
}

// Fills the summary from one mission's record, using its phase 1. The caller must have checked
// m_pMissionsTable. On false the summary is untouched, so an earlier leg's mission stays in it.
bool CPromotionProviderSportsPredictor::ApplyMissionRecord(uint32_t uMissionId, int32_t nLeg, SMissionData& summary)
{
    const IKtvPokerDBMissionsTable::RecordPtr spRecord = m_pMissionsTable->GetMissionRecordById(uMissionId);
    SKtvPokerMissionPhaseRecord phase;
    if (!spRecord || spRecord->GetPhaseCount() == 0 || !spRecord->GetPhase(1, phase))
        return false;
    summary.missionId = uMissionId;
    summary.legIndex = nLeg;
    summary.completed = spRecord->IsCompleted();
    summary.expires = phase.m_ullExpires;
    if (!phase.m_vecStepProgress.empty() && phase.m_vecStepProgress[0] && dbread::IsMap(phase.m_vecStepProgress[0].get())) {
        const CKtvVariant& progress = *phase.m_vecStepProgress[0];
        if (const CKtvVariant* pCurrent = dbread::Find(progress, "current"))
            summary.current = dbread::Int(pCurrent);
        if (const CKtvVariant* pMax = dbread::Find(progress, "max"))
            summary.max = dbread::Int(pMax);
        if (const CKtvVariant* pStep = dbread::Find(progress, "step"))
            summary.step = dbread::UInt(pStep);
    }
    if (!phase.m_vecSteps.empty()) {
        summary.stepParams.clear();
        const CKtvVariant* pFirst = phase.m_vecSteps[0].get();
        const size_t nSize = dbread::VectorSize(pFirst);
        // A phase whose done count is 1 takes its step from the first element of the step's own
        // list, replacing the one read from the progress map.
        if (phase.m_nDone == 1 && nSize > 0)
            summary.step = dbread::UInt(dbread::At(*pFirst, 0));
        // The parameters start at the third element: a list of 7, 1, 20, 30 gives the parameters
        // 20 and 30.
        for (size_t n = 2; n < nSize; ++n)
            summary.stepParams.push_back(pFirst->AsVector()[n]);
    }
    return true;
}

// Rebuilds the current campaign's mission summary from the missions table. A later leg overwrites
// an earlier one: with missions 11, none and 13 the summary shows 13 and leg 2, or 11 and leg 0 if
// 13 has no usable record.
void CPromotionProviderSportsPredictor::UpdateMissionsData(bool bBroadcast)
{
    if (!m_pMissionsTable)
        return;
    SMissionData summary;
    {
        ExchangeReadLock lock(m_mutexData);
        const SSportsPredictorPromoData* pCampaign = CurrentLocked();
        if (!pCampaign)
            return;
        for (size_t n = 0; n < pCampaign->legs.size(); ++n) {
            if (pCampaign->legs[n].missionId != 0)
                ApplyMissionRecord(pCampaign->legs[n].missionId, static_cast<int32_t>(n), summary);
        }
    }
    // No leg had a usable record: the previous summary stays and nothing is broadcast.
    if (summary.missionId == 0)
        return;
    {
        ExchangeWriteLock lock(m_mutexData);
        // The shared lock was released before the exclusive one is taken, so the campaign is
        // looked up again instead of reusing a pointer that may be gone.
        if (SSportsPredictorPromoData* pCampaign = CurrentLocked())
            pCampaign->mission = summary;
    }
    if (bBroadcast)
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_MISSIONS_UPDATED,
                                                                 CKtvVariant());
}

// True means that the leg's mission ran out before it was completed, not merely that it is still
// open. The missions table decides; the flags sent with the leg stand in while the table has no
// record.
bool CPromotionProviderSportsPredictor::IsMissionIncompletedForLeg(int32_t nLeg)
{
    ExchangeReadLock lock(m_mutexData);
    const SLegData* pLeg = LegLocked(nLeg);
    if (!pLeg || pLeg->missionId == 0)
        return false;
    const IKtvPokerDBMissionsTable::RecordPtr spRecord =
        m_pMissionsTable ? m_pMissionsTable->GetMissionRecordById(pLeg->missionId) : nullptr;
    if (!spRecord)
        return !pLeg->missionCompleted && pLeg->missionExpired;
    const int32_t nPhase = spRecord->GetFirstNotCompletedPhaseNo();
    SKtvPokerMissionPhaseRecord phase;
    // A phase number of 0 or less means that no open phase is left, so nothing was missed.
    if (nPhase <= 0 || !spRecord->GetPhase(nPhase, phase) || spRecord->IsCompleted())
        return false;
    // The comparison is strict: a phase expiring at 1000 is still open at 1000 and counts as
    // missed from 1001.
    return phase.m_ullExpires < ExchangeNow();
}

} // namespace ktvpokerlib
