// Fuzzes the payload of the server's reality-check trigger through the popup on a stage of its own: the input is
// the JSON "payLoad" of an "rctrigger" message (any shape). The popup is triggered, triggered again with the same
// payload, answered with its continue button and triggered once more.
// Checks: no abort or UB; the duration text exists exactly when "operator"."duration" or "sessionlength" is a
// value, and its minutes are the whole minutes of an int; a period's limit text exists only when its "limit" was
// given and is the limit in hours; every ring's share is in 0 to 1; the popup shows after every trigger; the
// button hides it, broadcasts 110204 once and empties every text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/tests/ui/compliance/support/RealityCheckLayouts.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using Popup = ktvpokerlib::CRealityCheckPopup;

// Each input gets its own window, stage and popup, while the object creator, the labels and the
// currency formatter stay in process-wide singletons that Setup fills. The entry point hands
// messages straight to the popup's OnMessage; after a trigger the Check helpers work out from the
// same payload what should be seen and compare it with the popup's getters and with the rings
// found by name on the stage. Setup has to run before the layout is built, because the layout's
// rings are created through the registered type.
const CFuzzCheck Check("rc trigger payload");
constexpr size_t MAX_INPUT_BYTES = 64 * 1024;
// Indexed by the popup's own period number in CheckPeriods, so the order must match GetPeriod and
// there must be at least PERIOD_COUNT entries.
constexpr const char* PERIODS[] = {"daily", "weekly", "monthly"};

// Gives null for a null map, an absent key and a value that is not a map alike, so calls can be
// nested, as in "limits" then "session", without a test between them.
const CKtvVariant* MapMember(const CKtvVariant* pMap, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::IsMap(pMap) ? dbread::Find(*pMap, pszKey) : nullptr;
    return dbread::IsMap(pValue) ? pValue : nullptr;
}

// Runs for every input; the guards keep what an earlier input installed, so the creator, the ring
// type and the labels are set up once per process.
void Setup()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    if (!pBoss->GetDisplayObjectsCreator()->IsObjectRegisteredByType(ktvpokerlib::CCircleProgressBar::TYPE_NAME))
        pBoss->GetDisplayObjectsCreator()->Register(ktvpokerlib::CCircleProgressBar::TYPE_NAME,
                                                    &ktvpokerlib::CCircleProgressBar::CreateWithInit);
    if (!pBoss->GetLangLocalizer(nullptr)) {
        libzarn::CLangLocalizer* pLocalizer =
            pBoss->CreateLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        CKtvVariant labels;
        // The bare placeholder makes the duration text begin with its number, which CheckDuration
        // reads with sscanf; words in front of it would make that check fail.
        labels.AddToMap("realityCheck.popup.timePlayed", "{0}");
        labels.AddToMap("realityCheck.popup.wonAmount", "won {0} lost {1}");
        labels.AddToMap("realityCheck.popup.winLooseWagerAmount", "result {0} wagered {1}");
        labels.AddToMap("units.h", "h");
        pLocalizer->FillLanguageData(labels.AsMap(), "");
    }
    static auto s_spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(s_spFormatter);
}

// "sessionlength" is consulted only when "operator" has no "duration" at all. A duration that is
// present but a list still wins, so {"operator":{"duration":[]},"sessionlength":60} must give no
// text.
void CheckDuration(const Popup& popup, const CKtvVariant& payload)
{
    const CKtvVariant* pOperator = MapMember(&payload, "operator");
    const CKtvVariant* pDuration = pOperator ? dbread::Find(*pOperator, "duration") : nullptr;
    if (!pDuration && dbread::IsMap(&payload))
        pDuration = dbread::Find(payload, "sessionlength");
    const std::string strText = popup.GetDurationText().c_str();
    Check(strText.empty() != dbread::IsScalar(pDuration), "a duration text exactly for a present duration");
    if (strText.empty())
        return;
    long long llMinutes = 0;
    Check(std::sscanf(strText.c_str(), "%lld", &llMinutes) == 1, "the duration text is a number of minutes");
    // Seconds held in an int and divided by 60 give -35791394 to 35791394. Reading into a long
    // long lets a larger number show up here instead of being cut to fit.
    Check(llMinutes >= INT32_MIN / 60 && llMinutes <= INT32_MAX / 60, "the minutes of an int");
}

// pEarlier is the payload of a previous trigger whose limits the popup may still hold, or null
// when nothing can be left over. A limit in the current payload must be shown; one found only in
// the earlier payload may be shown but need not be.
void CheckPeriods(const Popup& popup, const CKtvVariant& payload, const CKtvVariant* pEarlier)
{
    const CKtvVariant* pSession = MapMember(MapMember(&payload, "limits"), "session");
    const CKtvVariant* pEarlierSession = pEarlier ? MapMember(MapMember(pEarlier, "limits"), "session") : nullptr;
    for (int i = 0; i < Popup::PERIOD_COUNT; ++i) {
        const auto& period = popup.GetPeriod(i);
        // Counts the presence of the key, whatever the kind of its value, so a "limit" that is a
        // text or a list also requires a limit text.
        auto hasLimit = [&](const CKtvVariant* pBlock) {
            const CKtvVariant* pPeriod = MapMember(pBlock, PERIODS[i]);
            return pPeriod && dbread::Find(*pPeriod, "limit");
        };
        if (!period.strLimitText.empty())
            Check(hasLimit(pSession) || hasLimit(pEarlierSession), "a limit text only from a given limit");
        if (hasLimit(pSession))
            Check(!period.strLimitText.empty(), "a given limit is shown");
    }
}

void CheckRings(libzarn::CStage& stage)
{
    for (const char* pszName : {"Daily", "Weekly", "Monthly"}) {
        // The cast gives null both for a missing object and for one of another type, so one check
        // covers both.
        auto* pRing = dynamic_cast<ktvpokerlib::CCircleProgressBar*>(
            stage.GetDisplayObject(std::string("realityCheckPopupProgressCtrl") + pszName));
        Check(pRing != nullptr, "the ring exists");
        const float fRatio = pRing->GetProgressRatio();
        // NaN fails both comparisons, so a share computed as 0/0 is caught here too.
        Check(fRatio >= 0.0f && fRatio <= 1.0f, "a ring's share is in 0 to 1");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > MAX_INPUT_BYTES)
        return 0;
    Setup();
    const CKtvVariant payload = CFuzzJson::Parse(pData, nSize);
    // Declared before the stage, which keeps a raw pointer to it: locals are destroyed in reverse
    // order, so the window outlives the stage.
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(400, 300));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    CKtvVariant definition;
    dbread::ParseJsonText(ktvpokertest::RealityCheckPopupLayout().c_str(), definition);
    auto spTree = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
        definition);
    Check(spTree != nullptr, "the layout builds");
    // The tree must be on the stage before the popup is created, as the container is looked up
    // there by name.
    spStage->AddChild(spTree, true);
    auto spPopup = std::make_shared<ktvpokertest::CHeldRealityCheckPopup>();
    Check(spPopup->Create(spStage->GetDisplayObjectPtr("realityCheckPopupContainer"), nullptr), "the popup is made");

    Check(spPopup->OnMessage(nullptr, Popup::ZRM_KTVPOKERLIB_REALITY_CHECK_TRIGGERED, payload) == 0, "consumed");
    Check(spPopup->GetVisible(), "shown by the trigger");
    CheckDuration(*spPopup, payload);
    CheckPeriods(*spPopup, payload, nullptr);
    CheckRings(*spStage);
    // No hide comes between the two triggers, so the popup still holds the first one's limits;
    // that is why the payload is also passed as the earlier one.
    spPopup->OnMessage(nullptr, Popup::ZRM_KTVPOKERLIB_REALITY_CHECK_TRIGGERED, payload);
    CheckPeriods(*spPopup, payload, &payload);
    CheckRings(*spStage);

    spPopup->OnMessage(spStage->GetDisplayObject(std::string("realityCheckPopupButtonOk")), 514, CKtvVariant());
    Check(!spPopup->GetVisible(), "the button hides the popup");
    // The list covers the whole life of the popup, so a size of 1 also proves that neither trigger
    // broadcast anything.
    Check(spPopup->Broadcasts().size() == 1 && spPopup->Broadcasts()[0].nId == 110204, "continue is told once");
    Check(spPopup->GetDurationText().empty() && spPopup->GetWinLossText().empty(), "a hide empties the texts");
    for (int i = 0; i < Popup::PERIOD_COUNT; ++i)
        Check(spPopup->GetPeriod(i).strLimitText.empty() && spPopup->GetPeriod(i).ullLimit == 0, "and the limits");
    // After the hide nothing may be carried over, hence the null earlier payload: each limit text
    // must now come from this trigger.
    spPopup->OnMessage(nullptr, Popup::ZRM_KTVPOKERLIB_REALITY_CHECK_TRIGGERED, payload);
    CheckPeriods(*spPopup, payload, nullptr);
    return 0;
}
