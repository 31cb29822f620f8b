// Fuzzes the tournament table's popups with what reaches them from outside. The first byte chooses the input, the
// rest is JSON:
//   0  a rebuy or add-on offer {"max", "cost", "rake", "chips", "timeout", "received", "kind", "addon", "now",
//      "slider"} shown by the rebuy and add-on popup, its slider moved and its countdown ticked
//   1  the tournament's record (its "rules"), read by the rebuy popup (funding, tags), the simple break popup
//      ("breakEnds") and the advanced break popup ("breakEnds", "game")
//   2  a tournament notice payload offered to the notice popup
//   3  the advanced break popup's configuration ("defMttBreakAdvancedPopupConfiguration"), shown, ticked and paged
// Checks: the count stays within 1 and the offer's maximum, a countdown never shows a negative time, the funding
// flags stay within both bits, a refused notice changes nothing, the page index stays -1 or a page.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/table/tournament/CKtvPokerMttBreakAdvancedPopup.h"
#include "pokerlib/table/tournament/CKtvPokerMttBreakSimplePopup.h"
#include "pokerlib/table/tournament/CKtvPokerMttNotificationSimplePopup.h"
#include "pokerlib/table/tournament/CKtvPokerMttRebuyAddonPopup.h"
#include "pokerlib/tests/table/tournament/support/CRebuyTestTable.h"
#include "pokerlib/tests/table/tournament/support/CTournamentPopupsDatabase.h"
#include "pokerlib/tests/table/tournament/support/TournamentPopupDefinitions.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

using namespace ktvpokerlib;
namespace dbr = ktvpokerlib::dbread;

const CFuzzCheck Check("tournament popups");
// The clock stands at this value, and an offer without "received" or "now" takes it for both, so
// such an offer counts as received at this very moment.
constexpr int64_t NOW = 1'800'000'000;

CKtvVariant Parse(const std::string& str)
{
    return CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(str.data()), str.size());
}

// The tree goes onto the stage so that later lookups by id find its parts. A definition that gives
// no tree comes back as null, and the callers hand that on to Create without testing it.
std::shared_ptr<libzarn::IDisplayObject> Build(libzarn::CStage& stage, const std::string& strDefinition)
{
    auto spTree =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            Parse(strDefinition));
    if (spTree)
        stage.AddChild(spTree, true);
    return spTree;
}

// A missing id or an object that is not a text field gives an empty string. An empty string holds
// no '-', so the checks for negative times pass when there is no such field.
std::string Text(libzarn::CStage& stage, const char* pszId)
{
    libzarn::IDisplayObject* pObject = stage.GetDisplayObject(std::string(pszId));
    auto* pField = pObject ? static_cast<libzarn::ITextField*>(
                                 pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pField ? std::string(pField->GetText().c_str()) : std::string();
}

// A missing or non-numeric value gives the default. A number is narrowed to its low 32 bits, so
// 4294967297 arrives as 1, and negative values pass through to the offer.
int32_t Int32(const CKtvVariant& input, const char* pszKey, int32_t nDefault)
{
    const CKtvVariant* pValue = dbr::Find(input, pszKey);
    return dbr::IsNumber(pValue) ? static_cast<int32_t>(dbr::Int64(pValue)) : nDefault;
}

int64_t Int64(const CKtvVariant& input, const char* pszKey, int64_t nDefault)
{
    const CKtvVariant* pValue = dbr::Find(input, pszKey);
    return dbr::IsNumber(pValue) ? dbr::Int64(pValue) : nDefault;
}

void Offer(const CKtvVariant& input, libzarn::CStage& stage)
{
    ktvpokertest::CRebuyTestTable table;
    SMttTableRebuyAddonData& offer = table.rebuy;
    offer.nMaxMultiplier = Int32(input, "max", 1);
    offer.llCost = Int64(input, "cost", 0);
    offer.llRake = Int64(input, "rake", 0);
    offer.nChips = Int32(input, "chips", 0);
    offer.nRebuyTimeout = Int32(input, "timeout", 0);
    // A negative time wraps instead of being refused: -1 becomes 18446744073709551615, a moment
    // far after "now".
    offer.uReceivedAt = static_cast<uint64_t>(Int64(input, "received", NOW));
    offer.nRebuyType = Int32(input, "kind", 2);
    // Assigned once the rebuy offer is complete, so both offers carry the same numbers. Kind 3
    // alone switches the rebuy off, while the add-on depends on its own key.
    table.addon = offer;
    table.bRebuy = offer.nRebuyType != 3;
    table.bAddon = Int32(input, "addon", 0) != 0;
    // Replaces the time that LLVMFuzzerTestOneInput has fixed, and has to come before the popup is
    // shown so that its first countdown is worked out from this time.
    CDateTimeUtil::SetFixedTime(Int64(input, "now", NOW));
    auto spContainer = Build(stage, ktvpokertest::RebuyPopupDefinition("rb"));
    auto spPopup = std::make_shared<CKtvPokerMttRebuyAddonPopup>(&table);
    Check(spPopup->Create(spContainer, nullptr), "the rebuy popup binds to its layout");
    spPopup->Show(true);
    // An offer with a maximum of 0 or below still has to show a count of 1: "max" -5 gives nMax 1,
    // and the allowed range shrinks to 1..1.
    const int32_t nMax = std::max(1, offer.nMaxMultiplier);
    const auto checkCount = [&] {
        Check(spPopup->GetCount() >= 1 && spPopup->GetCount() <= nMax, "count within 1 and the maximum");
        Check(Text(stage, "rbTextTimeLeft").find('-') == std::string::npos, "no negative time left");
    };
    checkCount();
    libzarn::IDisplayObject* pSlider = stage.GetDisplayObject(std::string("rbSlider"));
    // The slider value is passed on unclamped, so 3 with a maximum of 2, or a negative number,
    // reaches the popup, which has to keep the count in range by itself.
    spPopup->OnMessage(pSlider, CKtvPokerMttRebuyAddonPopup::ZRM_KTVPOKERLIB_MTT_REBUY_SLIDER_MOVED,
                       CKtvVariant(static_cast<long long>(Int64(input, "slider", 3))));
    checkCount();
    spPopup->OnMessage(stage.GetDisplayObject(std::string("rbTextTimeLeft")), 275, CKtvVariant());
    checkCount();
    spPopup->OnMessage(stage.GetDisplayObject(std::string("rbPaymentMethodTicketButton")), 514, CKtvVariant());
    checkCount();
    spPopup->OnMessage(stage.GetDisplayObject(std::string("rbButtonBuyIn")), 514, CKtvVariant());
    spPopup->OnMessage(stage.GetDisplayObject(std::string("rbButtonClose")), 514, CKtvVariant());
    spPopup->Show(false);
}

// Pages that are never made: every sub-page fails, and is tried once.
class CPagelessPopup : public CKtvPokerMttBreakAdvancedPopup {
protected:
    IKtvPokerMttBreakAdvancedPopupPage* CreateNewSubPageInstance(const __SSubPageData__&) override { return nullptr; }
};

void Record(const CKtvVariant& rules, ktvpokertest::CTournamentPopupsDatabase& database, libzarn::CStage& stage)
{
    CKtvVariant record;
    record.AddToMap("trid", 77);
    record.AddToMap("rules", rules);
    // The record has to be in the database before the popups are shown, as the break popups are
    // pointed at its id 77. The rules go in unchecked, whatever kind of value the JSON held.
    database.m_tournaments.Update(record, "rules", 0);
    ktvpokertest::CRebuyTestTable table;
    table.bRebuy = true;
    table.rebuy.nRebuyType = 1;
    auto spRebuy = std::make_shared<CKtvPokerMttRebuyAddonPopup>(&table);
    Check(spRebuy->Create(Build(stage, ktvpokertest::RebuyPopupDefinition("rb")), nullptr), "rebuy layout");
    spRebuy->Show(true);
    // Two independent flags give 0, 1, 2 or 3, so 4 or more would mean a stray bit.
    Check(spRebuy->GetRebuyFunding() >= 0 && spRebuy->GetRebuyFunding() <= 3, "rebuy funding within both bits");
    Check(spRebuy->GetAddonFunding() >= 0 && spRebuy->GetAddonFunding() <= 3, "add-on funding within both bits");
    auto spSimple = std::make_shared<CKtvPokerMttBreakSimplePopup>();
    Check(spSimple->Create(Build(stage, ktvpokertest::BreakSimpleDefinition("bs")), nullptr), "simple layout");
    spSimple->SetTournamentId(77);
    // A false answer means that no break is shown, and there is then no end time to check. The
    // comparison with NOW works because the clock still stands at that value; an end at exactly
    // NOW fails it.
    if (spSimple->Show(true)) {
        Check(spSimple->GetCounterEndTime() > static_cast<uint64_t>(NOW), "a shown break ends later");
        Check(Text(stage, "bsTextRemaining").find('-') == std::string::npos, "no negative break time");
    }
    auto spAdvanced = std::make_shared<CPagelessPopup>();
    Check(spAdvanced->Create(Build(stage, ktvpokertest::BreakAdvancedDefinition("ba", 2)), nullptr), "advanced");
    spAdvanced->SetTournamentId(77);
    spAdvanced->Show(true);
    spAdvanced->OnMessage(stage.GetDisplayObject(std::string("ba")), 275, CKtvVariant());
    Check(Text(stage, "baTextCounter").find('-') == std::string::npos, "no negative counter");
}

void Notice(const CKtvVariant& payload, libzarn::CStage& stage)
{
    auto spPopup = std::make_shared<CKtvPokerMttNotificationSimplePopup>();
    Check(spPopup->Create(Build(stage, ktvpokertest::NotificationDefinition("nt")), nullptr), "notice layout");
    CKtvVariant hand;
    hand.AddToMap("type", "handforhand");
    // A payload known to be valid comes first, to put the popup in a known state. If the fuzzed
    // payload is then refused, the kind must still be the one set here; if it is accepted, nothing
    // further is required.
    Check(spPopup->ShowByPayloadData(hand), "hand for hand is taken");
    if (!spPopup->ShowByPayloadData(payload))
        Check(spPopup->GetNoticeKind() == CKtvPokerMttNotificationSimplePopup::NOTICE_HAND_FOR_HAND,
              "a refused notice changes nothing");
}

void Configuration(const CKtvVariant& configuration, libzarn::CStage& stage)
{
    CKtvVariant definitions;
    definitions.AddToMap("defMttBreakAdvancedPopupConfiguration", configuration);
    // The object is built from the address of this local map, so definitions has to stay alive and
    // in place while the object is used.
    CKtvObject object(&definitions.AsMap());
    auto spPopup = std::make_shared<CPagelessPopup>();
    Check(spPopup->Create(Build(stage, ktvpokertest::BreakAdvancedDefinition("ba", 3)), &object), "advanced");
    spPopup->SetOpenedManually(true);
    spPopup->Show(true);
    const auto checkIndex = [&] {
        // With no pages at all, -1 is the one value that passes; with 3 pages, -1 to 2 do.
        Check(spPopup->GetCurrentPageIndex() >= -1 && spPopup->GetCurrentPageIndex() < spPopup->GetPagesCount(),
              "page index -1 or a page");
        Check(Text(stage, "baTextCounter").find('-') == std::string::npos, "no negative counter");
    };
    checkIndex();
    for (int i = 0; i < 3; ++i)
        spPopup->OnMessage(stage.GetDisplayObject(std::string("baSelectPageButton") + std::to_string(i)), 514,
                           CKtvVariant());
    spPopup->OnMessage(stage.GetDisplayObject(std::string("baPageSwitch")), 4111, configuration);
    spPopup->OnMessage(stage.GetDisplayObject(std::string("ba")), 275, CKtvVariant());
    checkIndex();
    Check(spPopup->GetCreatedPagesCount() == 0, "no page is made");
    spPopup->Show(false);
}

} // namespace

// The sanitizer's runtime asks this function for its defaults. Stopping at the first error turns
// undefined behaviour into a crash that the fuzzer records, instead of a message it runs past.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

// The fuzzer calls this once before the first input. The creator and the two registrations last
// for the whole process, and the control types have to be known before Build makes a layout that
// uses them.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    if (libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr) {
        pCreator->Register(CSlider::TYPE_NAME, CSlider::CreateWithInit);
        pCreator->Register(CCheckBox2::TYPE_NAME, CCheckBox2::CreateWithInit);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    const uint8_t nSelector = data[0] % 4;
    const CKtvVariant input = CFuzzJson::Parse(data + 1, size - 1);
    auto spDatabase = std::make_shared<ktvpokertest::CTournamentPopupsDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CDateTimeUtil::SetFixedTime(NOW);
    {
        // The block ends the life of the stage, and then of the window it was given, before the
        // clock and the application's services are reset below.
        ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
        auto spStage = std::make_shared<libzarn::CStage>(&window);
        switch (nSelector) {
        case 0: Offer(input, *spStage); break;
        case 1: Record(input, *spDatabase, *spStage); break;
        case 2: Notice(input, *spStage); break;
        default: Configuration(input, *spStage); break;
        }
    }
    CDateTimeUtil::SetFixedTime(0);
    CKtvPokerLibApplicationFactory::Reset();
    return 0;
}
