/*
 * Turns a JSON list of steps into calls on a real sports predictor provider and reports each rule
 * through a callback instead of a test framework, so different kinds of test can share it. The
 * constructor installs a database, a service look-up and a juggler, then starts the provider; the
 * destructor takes them down in the opposite sense. Run plays the steps in order on the calling
 * thread and ends with a read. Time exists twice, as the frozen server clock and as the juggler's
 * elapsed time, and a clock step moves both together.
 */
#pragma once
// The sports predictor driven by a list of steps, as the message thread and a page would: server answers
// {"tag": "promoInfo" | "getcampaigns" | "getLeg" | "setLeg", "payLoad": any}, page reads {"read": leg index}
// under LockData, and clock steps {"time": seconds} that also run the juggler's timers. The framework must be up.
// Each read reports what must hold to the check: prizes in descending order, legs out of range answering nothing.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "framework/animation/CJuggler.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/CSportsPredictorDataLock.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderSportsPredictor.h"
#include "pokerlib/tests/services/promotions/providers/support/CPromoGamesTestDatabase.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"

namespace ktvpokertest {

class CSportsPredictorStepRunner {
public:
    using FnCheck = std::function<void(bool bHolds, const char* pszWhat)>;
    // Bounds the work of one run: steps past the first 64 are ignored.
    static constexpr size_t MAX_STEPS = 64;
    // In seconds: 86,400 * 400 = 34,560,000, or 400 days. In milliseconds that is 34,560,000,000,
    // too large for 32 bits, which is why the juggler's step is computed in 64 bits.
    static constexpr int64_t MAX_TIME_STEP = 86'400 * 400;

    class CMarket : public ktvpokerlib::IPromotionsHelperService {
    public:
        bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
    };

    // The database, service and juggler are installed before the provider is created, so its
    // look-ups during initialization and start can find them.
    explicit CSportsPredictorStepRunner(FnCheck fnCheck) : m_fnCheck(std::move(fnCheck))
    {
        m_spDb->SetToken(R"({"jurisdiction":"FR","country":"FR"})");
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_market);
            return true;
        });
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        m_upProvider = std::make_unique<ktvpokerlib::CPromotionProviderSportsPredictor>();
        // The start is attempted only if the initialization succeeded; either failure is reported
        // as the same broken check.
        m_fnCheck(m_upProvider->InitializePromotionProvider(Json(R"({"id": "sportspredictor", "icon": "sp"})")) &&
                      m_upProvider->StartPromotionProvider(),
                  "the provider starts");
    }
    ~CSportsPredictorStepRunner()
    {
        // Released by hand, because members are destroyed only after this body, when the juggler
        // and database would already be uninstalled.
        m_upProvider.reset();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        CKtvPokerLibApplicationFactory::Reset();
    }
    // The service look-up captures this, so a copy would leave the look-up tied to the first
    // object.
    CSportsPredictorStepRunner(const CSportsPredictorStepRunner&) = delete;
    CSportsPredictorStepRunner& operator=(const CSportsPredictorStepRunner&) = delete;

    ktvpokerlib::CPromotionProviderSportsPredictor& Provider() { return *m_upProvider; }

    void Run(const CKtvVariant& steps)
    {
        // Anything but a list ends the run at once, without the closing read.
        if (!ktvpokerlib::dbread::IsVector(&steps))
            return;
        const size_t nSteps = std::min(steps.AsVector().size(), MAX_STEPS);
        // Null entries and entries that are not maps are skipped, but they still count towards the
        // limit.
        for (size_t i = 0; i < nSteps; ++i)
            if (const auto& spStep = steps.AsVector()[i]; spStep && ktvpokerlib::dbread::IsMap(spStep.get()))
                Step(*spStep);
        // Checks the final state even when the list contains no read step.
        Read(-1);
    }

    // What a page reads of the current campaign under one hold of the data lock.
    void Read(int32_t nAsked)
    {
        // Held until the end of the read, so the leg count taken next stays true for the loops
        // that rely on it.
        ktvpokerlib::CSportsPredictorDataLock hold(m_upProvider.get());
        const int32_t nLegs = m_upProvider->GetLegsCount();
        m_fnCheck(nLegs >= 0, "a leg count is not negative");
        for (int32_t nLeg = 0; nLeg < nLegs; ++nLeg) {
            const auto vecPrizes = m_upProvider->GetLegPrizes(nLeg);
            // Equal neighbours pass: the order is broken only where a prize is larger than the one
            // before it.
            m_fnCheck(std::is_sorted(vecPrizes.begin(), vecPrizes.end(),
                                     [](const auto& a, const auto& b) { return a.first > b.first; }),
                      "prizes in descending order");
            m_fnCheck(m_upProvider->GetLegPredictionsCount(nLeg) >= 0, "a predictions count is not negative");
            // The answer depends on the campaign, so it is not checked; the call only has to
            // complete for each valid leg.
            m_upProvider->IsMissionIncompletedForLeg(nLeg);
        }
        // Probes just past the end, the index asked for, and a negative one. With 3 legs and 1
        // asked, 3 and -1 are probed, while 1 is skipped as a valid leg.
        for (int32_t nOut : {nLegs, nAsked, -1}) {
            if (nOut >= 0 && nOut < nLegs)
                continue;
            // A new vector for each index, so the emptiness check cannot be upset by an earlier
            // answer.
            std::vector<ktvpokerlib::ISportsPredictorPromotionProviderItem::SPredictionData> vecEvents;
            m_fnCheck(!m_upProvider->GetLegPredictions(nOut, vecEvents) && vecEvents.empty() &&
                          m_upProvider->GetLegPrizes(nOut).empty() && m_upProvider->GetLegPredictionsCount(nOut) == 0 &&
                          m_upProvider->GetLegStartTime(nOut) == 0 && !m_upProvider->IsLegSettled(nOut),
                      "a leg out of range answers nothing");
        }
        m_upProvider->GetTranslatedCampaignString("promo.sports", "title");
        m_upProvider->IsPossibleToMakePredictions();
    }

private:
    void Step(const CKtvVariant& step)
    {
        using namespace ktvpokerlib;
        // One step does one thing: a string tag wins over read, and read over time. A tag of
        // another type is passed over and the later keys are tried.
        if (const CKtvVariant* pTag = dbread::Find(step, "tag"); pTag && pTag->GetType() == CKtvVariant::Type::STRING) {
            auto spRecord = std::make_shared<CKtvVariant>();
            CKtvVariant data, tags;
            tags.AddToVector(pTag->AsString().c_str());
            data.AddToMap("tags", tags);
            // Builds {"data": {"tags": [tag], "payLoad": ...}}. Without a payload the key is left
            // out, so the provider meets a message that lacks it.
            if (const CKtvVariant* pPayLoad = dbread::Find(step, "payLoad"))
                data.AddToMap("payLoad", *pPayLoad);
            spRecord->AddToMap("data", data);
            m_upProvider->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, CKtvVariant(spRecord));
        } else if (const CKtvVariant* pRead = dbread::Find(step, "read")) {
            Read(dbread::Int(pRead, -1));
        } else if (const CKtvVariant* pTime = dbread::Find(step, "time")) {
            // Negative times become 0, so the clock never runs backwards.
            const int64_t llStep = std::clamp<int64_t>(dbread::Int64(pTime), 0, MAX_TIME_STEP);
            m_llNow += llStep;
            // The clock moves before the timers run, so a timer that fires already sees the new
            // time. A step of 60 sets 1,800,000,060 and advances the juggler by 60,000 ms.
            CPromotionsTestDatabase::SetNow(m_llNow);
            m_spJuggler->AdvanceTime(static_cast<long long>(llStep) * 1000);
            DeliverTimerPosts();
        }
    }

    // The timers post to the root window; its message thread hands them to the provider, as the service does.
    void DeliverTimerPosts()
    {
        using Provider = ktvpokerlib::CPromotionProviderSportsPredictor;
        // Takes everything gathered so far, including posts from earlier steps. Only the two due
        // messages go on to the provider; the others are dropped.
        for (const auto& message : m_witness.Collect())
            if (message.id == Provider::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_START_DUE ||
                message.id == Provider::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_END_DUE)
                m_upProvider->OnMessage(nullptr, message.id, message.payload);
    }

    FnCheck m_fnCheck;
    CBroadcastWitness m_witness;
    std::shared_ptr<CPromoGamesTestDatabase> m_spDb = std::make_shared<CPromoGamesTestDatabase>();
    CMarket m_market;
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    std::unique_ptr<ktvpokerlib::CPromotionProviderSportsPredictor> m_upProvider;
    // Begins at the time the database is constructed with, so steps add to the clock the provider
    // started under.
    int64_t m_llNow = CPromoGamesTestDatabase::NOW;
};

} // namespace ktvpokertest
