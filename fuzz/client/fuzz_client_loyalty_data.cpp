// Fuzzes the loyalty programme's data as the server sends it, into the loyalty page: {"records": loyalty maps
// (levels of any length and kind, step prizes of any shape, multipliers, "resets" near the 64-bit ends, a retained
// level above the levels), "status": the promotion's activation status, "clicks": level indexes and step indexes
// of any kind}. Each record goes through the real loyalty table to the page (its announcement), then the level
// clicks, the step balloon and the texts of the record itself. Checks: no abort or undefined behaviour; the shown
// step stays within the page's steps; a failed time conversion gives an empty text.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "client/lobby/playerProfile/loyalty/CLobbyPlayerProfileLoyaltyFrView.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/tests/ui/loyalty/support/CLoyaltyTestDatabase.h"
#include "shared/variant/CKtvObject.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using View = CLobbyPlayerProfileLoyaltyFrView;

const CFuzzCheck Check("client loyalty data");
// Together with MAX_CLICKS this bounds the work of one input: at most 16 records with 32 clicks
// each, so 512 click rounds.
constexpr size_t MAX_RECORDS = 16;
constexpr size_t MAX_CLICKS = 32;

// Swallows every posted display object message, so nothing the page posts to the window comes back
// during a run, and supplies a juggler of its own.
class CQuietWindow : public ktvtest::CRecordingWindow {
public:
    CQuietWindow() : CRecordingWindow(libzarn::TSize<int>(800, 600)) {}
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>&, int, const CKtvVariant&) override {}
    libzarn::IJuggler* GetJuggler() const override { return &m_juggler; }
    // Mutable because GetJuggler is const and still hands out a pointer through which the juggler
    // can be changed.
    mutable libzarn::CJuggler m_juggler;
};

// The page's layout: every text it fills, three level badges and two steps.
const char* const PAGE = R"({"type": "framelayout", "id": "lv", "width": 800, "height": 600, "children": [
    {"type": "framelayout", "id": "lvMainViewContainer", "children": [
        {"type": "text", "id": "lvTextTotalPoints"}, {"type": "text", "id": "lvTextNextReset"},
        {"type": "text", "id": "lvTextLevelPointsExplanation"}, {"type": "text", "id": "lvTextBonusPoints"},
        {"type": "text", "id": "lvTextCurrentLevelWithName"}, {"type": "text", "id": "lvTextCurrentLevelPrizes"},
        {"type": "text", "id": "lvTextNextLevelLabel"}, {"type": "text", "id": "lvTextNextLevelPrizes"},
        {"type": "framelayout", "id": "lvStepProgressContainer0"}, {"type": "framelayout", "id": "lvStepProgressContainer1"},
        {"type": "framelayout", "id": "loyaltyLobbyProfileViewStepPrizesInfoPopup"}]},
    {"type": "framelayout", "id": "lvContainerOptIn", "children": [{"type": "framelayout", "id": "lvButtonOptIn"}]}]})";

// A missing key or a value of another kind yields the shared empty vector, so callers can loop
// without a test. Otherwise the reference points into the input and is valid only as long as that
// lives.
const CKtvVariant::VariantVector& Vector(const CKtvVariant& input, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(input, pszKey);
    return dbread::IsVector(pValue) ? pValue->AsVector() : CKtvVariant::ms_vecEmpty;
}

// The length is counted up to the terminating zero, so the text must be zero-terminated.
CKtvVariant ParseText(const char* pszText)
{
    return CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(pszText), std::char_traits<char>::length(pszText));
}

// Sets up the services, the host and the definitions first and the view last, then replays the
// records. The view sits in an inner block so that it is destroyed while everything it was given
// still exists.
void Run(libzarn::CStage& stage, const CKtvVariant& input)
{
    ktvpokertest::CLoyaltyEnvironment env;
    ktvpokertest::CFakePromotionsHelper promotions;
    promotions.nDynamicStatus = dbread::Int(dbread::Find(input, "status"));
    // Answers for the promotions service alone, comparing the id by content, and leaves ppService
    // untouched for any other. The cast to the interface matters: the void pointer loses its type,
    // so it must hold the interface's address, not that of the whole helper.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&promotions](const char* pszIID, void** ppService) {
        if (std::string(pszIID) != ktvpokerlib::IPromotionsHelperService::IID)
            return false;
        *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&promotions);
        return true;
    });
    auto spHost = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
        ParseText(R"({"type": "framelayout", "id": "host", "width": 800, "height": 600})"));
    if (!spHost)
        return;
    stage.AddChild(spHost, true);
    CKtvObject definitions;
    // Both orientations get the same layout under names that start with the prefix lvPage, so the
    // ids looked up below do not depend on the orientation.
    definitions.SetParameter("lvPageLandscape", ParseText(PAGE));
    definitions.SetParameter("lvPagePortrait", ParseText(PAGE));
    definitions.SetParameter("loyaltyConfiguration", ParseText(R"({"useLoyalty2026": true})"));
    {
        View view;
        view.SetCreationParams(ParseText(R"({"pageContainerDefPrefix": "lvPage", "configurationDefId": "loyaltyConfiguration"})"));
        // No record has been read yet, so a refusal here comes from the set-up and not from a
        // record.
        Check(view.Create(spHost, &definitions), "Create refused");
        view.Show(true);
        size_t nRecords = 0;
        for (const std::shared_ptr<CKtvVariant>& spRecord : Vector(input, "records")) {
            // A null record ends the replay instead of being skipped. The counter is raised before
            // the comparison, so the 16th record still runs and the 17th stops the loop.
            if (!spRecord || ++nRecords > MAX_RECORDS)
                break;
            // The table must be updated before the messages go out, because they carry an empty
            // payload and tell the page nothing about the record themselves.
            env.Loyalty().Update(*spRecord);
            view.OnMessage(nullptr, View::ZRM_KTVPOKERLIB_LOYALTY_UPDATED, CKtvVariant());
            view.OnMessage(nullptr, View::ZRM_KTVPOKERLIB_DYNAMIC_PROMO_ACTIVATION_CHANGED, CKtvVariant());
            view.ComposeLevelTexts(*spRecord);
            const CKtvVariant* pResets = dbread::Find(*spRecord, "resets");
            // Only the largest 64-bit value is checked, since its answer is known in advance: no
            // calendar reaches it, so the conversion must fail and the text must be empty.
            if (dbread::IsNumber(pResets) && dbread::Int64(pResets) == std::numeric_limits<int64_t>::max())
                Check(view.NextResetText(dbread::Int64(pResets)).empty(), "a reset beyond any calendar has a text");
            // Counted anew for each record, so the same clicks are replayed against every record
            // that runs.
            size_t nClicks = 0;
            for (const std::shared_ptr<CKtvVariant>& spClick : Vector(input, "clicks")) {
                if (!spClick || ++nClicks > MAX_CLICKS)
                    break;
                // One value serves twice: as a raw payload of any kind for the level click, then
                // reduced to an int as the step index.
                view.OnMessage(spHost.get(), View::ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_SHOW, *spClick);
                view.ShowStepPrizeBalloon(dbread::Int(spClick.get()));
                // The layout has steps 0 and 1. After click 1 the balloon may be open or closed,
                // but after click 2 or -1 it must be hidden, even if an earlier click had opened
                // it.
                if (libzarn::IDisplayObject* pBalloon =
                        stage.GetDisplayObject(std::string("loyaltyLobbyProfileViewStepPrizesInfoPopup")))
                    Check(!pBalloon->GetVisible() || (dbread::Int(spClick.get()) >= 0 && dbread::Int(spClick.get()) < 2),
                          "a balloon for a step the page does not have");
            }
        }
        view.OnMessage(nullptr, View::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
        view.Show(false);
    }
    // The query refers to the local promotions object, so it is removed before that goes out of
    // scope, and after the view that could ask for it is gone.
    CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // A creator that already exists is kept. The registration below needs one, so this step comes
    // first.
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    if (libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr)
        pCreator->Register(ktvpokerlib::CCircleProgressBar::TYPE_NAME, ktvpokerlib::CCircleProgressBar::CreateWithInit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CKtvVariant input = CFuzzJson::Parse(data, size);
    // Declared before the stage, which receives its address, so that it is destroyed after the
    // stage.
    CQuietWindow window;
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    Run(*spStage, input);
    return 0;
}
