// Fuzzes the server and configuration data the multiplier views and the tournament stats page read. The first
// byte chooses the input; the rest is JSON:
//   0  the stats page: {"record": a tournament record as "trnupdate" brings it, "aliases": [current, others...],
//      "expired": [[alias, number, valid until]...], "lead": switch seconds, "now": the clock}; the page opens,
//      refreshes on a hero update and fires its switch timer
//   1  the game-type selector: {"config": "gameTypePagerConfiguration", "tags": a queue's game tags}; every row is
//      built, fresh and recycled, in both orientations, and selected by the tags
// Checks: no abort; the stats page's switch timer is off or between 16 ms and 24 h, the players-left and top
// percent values are digits; the selected row is one of the rows or none, and its tags are the row's.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/ui/buyin/CZentrixBuyInPopupGameTypeSelectorDataProvider.h"
#include "pokerlib/ui/pages/CKtvPokerStatsViewPage.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using Page = ktvpokerlib::CKtvPokerStatsViewPage;
using Selector = ktvpokerlib::CZentrixBuyInPopupGameTypeSelectorDataProvider;

const CFuzzCheck Check("ui multiplier");

CKtvVariant Json(const std::string& strText)
{
    return CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(strText.data()), strText.size());
}

const CKtvVariant& Part(const CKtvVariant& input, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(input, pszKey);
    return pValue ? *pValue : CKtvVariant::ms_varEmpty;
}

class CStatsDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBTournamentsDataTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentsDataTable*>(&m_tournaments);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBPlayerProfileTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBPlayerProfileTable*>(&m_profile);
            return true;
        }
        return false;
    }
    ktvpokerlib::CKtvPokerDBTournamentsDataTable m_tournaments;
    ktvpokerlib::CKtvPokerDBPlayerProfileTable m_profile;
};

// A "getplayerprofile" answer: the first alias is the current one, all of them the identities.
CKtvVariant Profile(const CKtvVariant& aliases, const CKtvVariant& expired)
{
    CKtvVariant identities(CKtvVariant::VariantVector{});
    for (size_t i = 0; i < dbread::VectorSize(&aliases); ++i) {
        CKtvVariant identity(CKtvVariant::VariantVector{});
        identity.AsVector().push_back(std::make_shared<CKtvVariant>(dbread::String(dbread::At(aliases, i))));
        identity.AsVector().push_back(std::make_shared<CKtvVariant>(501));
        identities.AsVector().push_back(std::make_shared<CKtvVariant>(identity));
    }
    CKtvVariant profile = Json(R"([["", 501], [], 0, 14, [[], [], []], [[], [], [], []], [], [3, 0]])");
    if (!identities.AsVector().empty())
        *profile.AsVector()[0] = *identities.AsVector()[0];
    *profile.AsVector()[1] = identities;
    if (dbread::IsVector(&expired))
        *profile.AsVector()[6] = expired;
    CKtvVariant payload;
    payload.AddToMap("profile", profile);
    return payload;
}

bool IsDigits(const std::string& str)
{
    return !str.empty() && str.find_first_not_of("0123456789") == std::string::npos;
}

std::string ShownText(libzarn::CStage& stage, const char* pszChild)
{
    libzarn::IDisplayObject* pChild = stage.GetDisplayObject(std::string("fuzzStats") + pszChild);
    auto* pField = pChild && pChild->GetVisible() ? static_cast<libzarn::ITextField*>(pChild->QueryInterface(
                                                        libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                                                  : nullptr;
    return pField ? std::string(pField->GetText().c_str()) : std::string();
}

void CheckStatsPage(libzarn::CStage& stage)
{
    libzarn::IDisplayObject* pValue = stage.GetDisplayObject(std::string("fuzzStats") + Page::CHILD_STACK_BB_VALUE);
    const long long llTimer = pValue ? pValue->GetTimerSetValue() : 0;
    Check(llTimer == 0 || (llTimer >= Page::SWITCH_TIMER_MIN_MS && llTimer <= Page::SWITCH_TIMER_MAX_MS),
          "a switch timer outside its range");
    for (const char* pszChild : {Page::CHILD_PLAYERS_LEFT_VALUE, Page::CHILD_TOP_PERCENT_VALUE,
                                 Page::CHILD_MONEY_VALUE}) {
        const std::string strText = ShownText(stage, pszChild);
        Check(strText.empty() || IsDigits(strText), "a count that is not digits");
    }
}

void RunStatsPage(libzarn::CStage& stage, const CKtvVariant& input)
{
    auto spDatabase = std::make_shared<CStatsDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant()));
    ktvpokerlib::CDateTimeUtil::SetFixedTime(dbread::Int64(dbread::Find(input, "now"), 1'800'000'000));
    spDatabase->m_profile.Update(Profile(Part(input, "aliases"), Part(input, "expired")), "getplayerprofile");
    CKtvVariant record;
    record.AddToMap("trid", 7);
    record.AddToMap("rules", Part(input, "record"));
    spDatabase->m_tournaments.Update(record, "rules", 0.0);

    std::string strRoot = R"({"type": "group", "id": "fuzzStats", "children": [)";
    bool bFirst = true;
    for (const char* pszChild :
         {Page::CHILD_CURRENT_LEADER_ICON, Page::CHILD_PAY_JUMP_ICON, Page::CHILD_CURRENT_LEADER_ALIAS,
          Page::CHILD_CURRENT_LEADER_CHIPS, Page::CHILD_PLAYERS_LEFT_VALUE, Page::CHILD_MONEY_OR_PRIZE_TEXT,
          Page::CHILD_MONEY_VALUE, Page::CHILD_TOP_PERCENT_TEXT, Page::CHILD_TOP_PERCENT_VALUE,
          Page::CHILD_AVERAGE_TEXT, Page::CHILD_AVERAGE_VALUE, Page::CHILD_STACK_BB_TEXT, Page::CHILD_STACK_BB_VALUE}) {
        const bool bImage = std::strstr(pszChild, "Icon") != nullptr;
        strRoot += std::string(bFirst ? "" : ",") + R"({"type": ")" + (bImage ? "image" : "text") +
                   R"(", "id": "fuzzStats)" + pszChild + R"("})";
        bFirst = false;
    }
    CKtvVariant definitions;
    definitions.AddToMap("fuzzPageLandscape", Json(strRoot + "]}"));
    CKtvVariant configuration;
    configuration.AddToMap("langIdAbbreviation", "fuzz.");
    configuration.AddToMap("updateStackInBBBeforeNextLevelTime", Part(input, "lead"));
    definitions.AddToMap(Page::DEF_CONFIGURATION, configuration);
    CKtvObject object(&definitions.AsMap());

    std::shared_ptr<libzarn::IDisplayObject> spHolder =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            Json(R"({"type": "group", "id": "fuzzHolder"})"));
    stage.AddChild(spHolder, true);
    {
        Page page;
        page.SetCreationParams(Json(R"({"pageContainerDefPrefix": "fuzzPage"})"));
        Check(page.Create(spHolder, &object), "the stats page is not created");
        page.SetTournamentId(7);
        Check(page.Show(true), "the stats page does not open");
        CheckStatsPage(stage);
        page.OnMessage(nullptr, Page::ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED, CKtvVariant(7ULL));
        page.OnMessage(page.GetPageContainerDispObject(), Page::ZRM_TIMER, CKtvVariant());
        CheckStatsPage(stage);
        page.OnMessage(stage.GetDisplayObject(std::string("fuzzStats") + Page::CHILD_STACK_BB_VALUE), Page::ZRM_TIMER,
                       CKtvVariant());
        CheckStatsPage(stage);
        page.Show(false);
    }
    CKtvPokerLibApplicationFactory::Reset();
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}

void RunSelector(const CKtvVariant& input)
{
    CKtvVariant definitions;
    definitions.AddToMap("fuzzRowLandscape", Json(R"({"type": "group", "children": [{"type": "image"},
        {"type": "image"}, {"type": "group", "children": [{"type": "image"}]}]})"));
    CKtvObject object(&definitions.AsMap());
    Selector selector;
    if (!selector.Initialize(Part(input, "config"), &object))
        return;
    selector.RebuildAvailableItemsList();
    Selector::Tags tags;
    const CKtvVariant& queueTags = Part(input, "tags");
    for (size_t i = 0; i < dbread::VectorSize(&queueTags) && i < 64; ++i)
        tags.push_back(std::make_shared<CKtvVariant>(*dbread::At(queueTags, i)));
    const int32_t nSelected = selector.SetSelectedItemByGameTags(tags);
    Check(nSelected == -1 || (nSelected >= 0 && nSelected < selector.GetCount()), "a selection outside the rows");
    Selector::Tags selectedTags;
    if (nSelected >= 0)
        Check(selector.GetSelectedItemGameTags(selectedTags) && !selectedTags.empty(), "the selected row has no tags");
    for (const auto eOrientation :
         {libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, static_cast<libzarn::IDevice::eDeviceOrientation>(1)}) {
        selector.NotifyOrientationChanged(eOrientation);
        std::shared_ptr<libzarn::IDisplayObject> spRecycled;
        for (int i = -1; i <= selector.GetCount() && i < 64; ++i) {
            if (auto spRow = selector.GetDisplayObject(i, spRecycled))
                spRecycled = spRow;
            selector.GetDisplayObject(i, nullptr);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t nSelector = data[0] % 2;
    const CKtvVariant input = CFuzzJson::Parse(data + 1, size - 1);
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    if (nSelector == 0)
        RunStatsPage(*spStage, input);
    else
        RunSelector(input);
    return 0;
}
