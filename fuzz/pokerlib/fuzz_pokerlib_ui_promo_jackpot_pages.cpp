// Fuzzes the data the promotions window's jackpot, high hand and cup series pages show. The first byte chooses the
// input; the rest is JSON:
//   0  the launch-promotion page: {"kind": 0 list, 1 mystery, 2 time based, "monetary": bool, "now": the clock,
//      "queues": [{"id", "buyIn", "tournamentTags"}], "rounds": [{"sngId", "entries", "hits", "maxRounds",
//      "played", "multiplier", "active", "start", "end"}], "variables": the page's variables block (colour keys of any
//      text), "theme": the theme's custom properties}; the page shows, its timer fires as the clock moves, rows are
//      clicked and hovered, the data change, the theme is applied
//   1  the high hand page: {"campaigns": ["besthandspromo" payloads], "now", "steps": clock moves}; the page shows,
//      ticks, and takes every payload in turn
//   2  the cup series page: {"tournaments": [tournament rules], "configuration": the page's configuration block,
//      "appConfig": the "promotionFrenchCup" block, "tags": [stage names of the detail blocks], "header": an id}
// Checks: no abort or UB; every digit cell holds 0 to 9, '-', '_' or nothing; no timer below 0; the time-based
// refresh and the high hand clock are 250 ms; no acting id is offered as the header button's message.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBHighHandPromoTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/tests/support/CConfigAppDatabase.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CFakeThemeService.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/ui/promotions/frenchCup/CFrenchCupPromoViewPage.h"
#include "pokerlib/ui/promotions/pages/CHighHandPromoViewPages.h"
#include "pokerlib/ui/promotions/zentrixpromo/CZentrixLaunchPromoViewPages.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvActingMessageIds.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/variant/CKtvObject.h"

namespace {

namespace dbread = ktvpokerlib::dbread;

// Builds a fresh window, stage and set of fake services for each input, then lets one of three Run
// functions drive its page. A Run function turns the input's lists into table rows or records,
// installs its own database in the application factory, hands the layouts over in a definitions
// map, and sends the page messages, with clock moves where the page has a timer. The factory and
// the fixed clock are global, so the entry point resets both at the end of a run. The layouts' ids
// tie the parts together, because messages and checks find their objects by them.
const CFuzzCheck Check("promotion jackpot pages");
// Must equal the type written in the layout text of Cells. If the two differed, the layout would
// not yield CDigitalDigitCell objects and CheckCells would report them missing.
constexpr const char* CELL_TYPE = "digitaldigitcell";
// Applies to each list separately, which also bounds the number of clock moves on the high hand
// page.
constexpr size_t MAX_ENTRIES = 40;
// The clock used when the input gives no "now".
constexpr int64_t BASE_NOW = 1'800'000'000;

CKtvVariant Json(const std::string& strText)
{
    return CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(strText.data()), strText.size());
}

// Returns a reference into input, or to the shared empty variant when the key is missing, so the
// result may only be used while input lives.
const CKtvVariant& Part(const CKtvVariant& input, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(input, pszKey);
    return pValue ? *pValue : CKtvVariant::ms_varEmpty;
}

// The vector is a copy but its entries are shared with the input. An entry may be null, so callers
// test each one before reading it.
std::vector<std::shared_ptr<CKtvVariant>> Entries(const CKtvVariant& input, const char* pszKey)
{
    const CKtvVariant& list = Part(input, pszKey);
    if (!dbread::IsVector(&list))
        return {};
    std::vector<std::shared_ptr<CKtvVariant>> vecEntries = list.AsVector();
    // Taking the minimum means the list is only ever cut, never padded with null entries: 100
    // entries become 40, and 3 stay 3.
    vecEntries.resize(std::min(vecEntries.size(), MAX_ENTRIES));
    return vecEntries;
}

int64_t Now(const CKtvVariant& input)
{
    // Bounding the clock at 2^40 either way keeps later sums far from overflow. The high hand page
    // adds at most 41 steps of 2^32, about 1.8e11, to a value of about 1.1e12.
    return std::clamp<int64_t>(dbread::Int64(dbread::Find(input, "now"), BASE_NOW), -(1LL << 40), 1LL << 40);
}

// Gives ids 0 to 5. Each cell starts with a comma, so the text must follow an element already in
// the children list.
std::string Cells(const char* pszPrefix)
{
    std::string strCells;
    for (int n = 0; n < 6; ++n)
        strCells += std::string(",") + R"({"type": "digitaldigitcell", "id": ")" + pszPrefix + std::to_string(n) + R"("})";
    return strCells;
}

void CheckCells(libzarn::CStage& stage, const char* pszPrefix)
{
    for (int n = 0; n < 7; ++n) {
        // The cast yields null both for an id that is not on the stage and for an object of
        // another type, so either counts as a missing cell.
        auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(stage.GetDisplayObject(pszPrefix + std::to_string(n)));
        if (!pCell) {
            // The loop asks for one cell more than Cells makes. Cells 0 to 5 must exist, and only
            // number 6 may be absent.
            Check(n == 6, "a digit cell is missing");
            continue;
        }
        const char c = pCell->GetDigit();
        // The first value is the character code 0, an empty cell, and not the digit '0'.
        Check(c == 0 || c == '-' || c == '_' || (c >= '0' && c <= '9'), "a digit cell shows something else");
    }
}

// The object itself must exist. An interval of 0 is accepted beside 250, since the page may have
// no clock running at that moment.
void CheckTimer(libzarn::CStage& stage, const char* pszId)
{
    libzarn::IDisplayObject* pObject = stage.GetDisplayObject(pszId);
    Check(pObject && (pObject->GetTimerSetValue() == 0 || pObject->GetTimerSetValue() == 250),
          "a page clock other than 250 ms");
}

// ---- 0: the launch-promotion page ----

class CLaunchItem : public ktvpokertest::CFakeZentrixPromoItem {
public:
    bool IsMystery() override { return bMystery; }
    // The first round with a matching id wins when the input repeats one. The signed template id
    // is cast before comparing, so -1 matches the queue id 4294967295.
    DataPtr GetPromotionDataBySngId(uint32_t nQueueId) override
    {
        for (const auto& spRound : vecRounds) {
            if (static_cast<uint32_t>(spRound->m_iTemplateId) == nQueueId)
                return spRound;
        }
        return nullptr;
    }
    // Replaces whatever vecOut held. The pointers are shared, so the page sees the same records as
    // this item.
    void GetPromotionRecords(std::vector<DataPtr>& vecOut) override { vecOut.assign(vecRounds.begin(), vecRounds.end()); }
    // Flipped in the middle of RunLaunchPage to make the page meet a change of kind while it is
    // shown.
    bool bMystery = false;
    std::vector<std::shared_ptr<ktvpokerlib::SZentrixLaunchPromoJackpotHitData>> vecRounds;
};

class CQueuesDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // Knows the queues table only; for every other id it returns false and leaves ppTable
    // unwritten. The pointer leads into this object, so the database has to outlive its users.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBSNGQueuesTable::IID) != 0)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvPokerDBSNGQueuesTable*>(&table);
        return true;
    }
    ktvpokerlib::CKtvPokerDBSNGQueuesTable table;
};

// Copies the fields without checking them against each other, so a round may end before it starts
// or count more hits than entries.
std::shared_ptr<ktvpokerlib::SZentrixLaunchPromoJackpotHitData> Round(const CKtvVariant& entry)
{
    auto spRound = std::make_shared<ktvpokerlib::SZentrixLaunchPromoJackpotHitData>();
    spRound->m_iTemplateId = dbread::Int(dbread::Find(entry, "sngId"));
    spRound->m_uEntryCount = dbread::UInt(dbread::Find(entry, "entries"));
    spRound->m_uHitCount = dbread::UInt(dbread::Find(entry, "hits"));
    spRound->m_uMaxRounds = dbread::UInt(dbread::Find(entry, "maxRounds"));
    spRound->m_uTournamentsPlayed = dbread::UInt(dbread::Find(entry, "played"));
    spRound->m_uGuaranteedMultiplier = dbread::UInt(dbread::Find(entry, "multiplier"));
    spRound->m_bActive = dbread::Bool(dbread::Find(entry, "active"));
    spRound->m_ullStartingTime = dbread::UInt64(dbread::Find(entry, "start"));
    spRound->m_ullEndingTime = dbread::UInt64(dbread::Find(entry, "end"));
    return spRound;
}

std::string LaunchLayout()
{
    std::string strRows;
    // The number of rows is fixed, whatever the input's queues. The first is "zlItem0" with the
    // touch quad "zlItem0T", which is the object RunLaunchPage later sends its row messages from.
    for (int n = 0; n < 4; ++n) {
        const std::string strId = "zlItem" + std::to_string(n);
        // The comma is put before every row but the first, so the joined text stays a valid JSON
        // list.
        strRows += std::string(n ? "," : "") + R"({"type": "group", "id": ")" + strId + R"(", "children": [
            {"type": "quad", "id": ")" + strId + R"(T"}, {"type": "quad"}, {"type": "text"}, {"type": "text"},
            {"type": "group"}]})";
    }
    // The pattern numbers are child positions inside a row: 0 touch quad, 1 second quad, 2 and 3
    // the texts, 4 the group. Changing the order of a row's children means changing these too.
    return R"({"type": "group", "id": "zl", "tag": {"itemChildrenPatterns": {"touchItem": "0", "widget": "1",
        "textDesc": "2", "textValue": "3", "selectIndicator": "4"}}, "children": [
        {"type": "group", "id": "zlMysteryJPInfoContainer"}, {"type": "text", "id": "zlMysteryJPInfoText"},
        {"type": "scrolllayout", "id": "zlScrollLayout", "width": 100, "height": 50, "children": [
          {"type": "linearlayout", "orientation": "vertical", "children": [)" + strRows + R"(]}]},
        {"type": "group", "id": "zlTimeBasedContainer"}, {"type": "group", "id": "zlTimeBasedPhaseInfoContainer"},
        {"type": "text", "id": "zlTimeBasedTimerText"}, {"type": "group", "id": "zlTimeBasedHourDigitsContainer"},
        {"type": "group", "id": "zlNonMonetaryContainer"}, {"type": "text", "id": "zlNonMonetaryBoostedPrizepool"},
        {"type": "text", "id": "zlNonMonetaryGameType"}, {"type": "group", "id": "zlNonMonetaryNotActiveObj"})" +
           Cells("zlTimeBasedDigit") + "]}";
}

void RunLaunchPage(libzarn::CStage& stage, const std::shared_ptr<libzarn::IDisplayObject>& spHolder,
                   const CKtvVariant& input, ktvpokertest::CFakeMultiplierPromotionsHelper& helper)
{
    auto spDatabase = std::make_shared<CQueuesDatabase>();
    CLaunchItem item;
    for (const auto& spQueue : Entries(input, "queues")) {
        // A null entry or one that is not a map is left out altogether and adds neither a table
        // row nor an accepted id.
        if (!spQueue || !dbread::IsMap(spQueue.get()))
            continue;
        // Type and game stay fixed so that the queues differ only in the fuzzed buy-in and tags.
        CKtvVariant rules;
        rules.AddToMap("type", "JPSNG");
        rules.AddToMap("game", "HoldEm");
        rules.AddToMap("buyIn", static_cast<long long>(dbread::Int64(dbread::Find(*spQueue, "buyIn"))));
        rules.AddToMap("tournamentTags", Part(*spQueue, "tournamentTags"));
        CKtvVariant queue;
        const int nId = dbread::Int(dbread::Find(*spQueue, "id"));
        queue.AddToMap("sngid", nId);
        queue.AddToMap("rules", rules);
        // Lives to the end of this pass of the loop, so it covers the table update on the next
        // line.
        const ktvpokerlib::CKtvPokerDBThread::CScope scope;
        spDatabase->table.Update(queue, "rules");
        // Uses the same unsigned cast as GetPromotionDataBySngId, so a negative id still finds its
        // round.
        item.vecAccepted.push_back(static_cast<uint32_t>(nId));
    }
    for (const auto& spEntry : Entries(input, "rounds")) {
        if (spEntry && dbread::IsMap(spEntry.get()))
            item.vecRounds.push_back(Round(*spEntry));
    }
    // Any kind other than 1 or 2 leaves both flags false, which is the list page.
    const int nKind = dbread::Int(dbread::Find(input, "kind"));
    item.bMystery = nKind == 1;
    item.bTimeBased = nKind == 2;
    // Only the first active round is taken. With rounds inactive, active, active the second
    // becomes spActive, and with none active it stays as it was.
    for (const auto& spRound : item.vecRounds) {
        if (spRound->m_bActive && !item.spActive)
            item.spActive = spRound;
    }
    // The time-based round is the first one listed, active or not, and null when there are no
    // rounds.
    item.spTimeBased = item.vecRounds.empty() ? nullptr : item.vecRounds.front();
    helper.pZentrix = &item;
    // A missing flag counts as monetary.
    helper.bMonetary = dbread::Bool(dbread::Find(input, "monetary"), true);
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvVariant definitions;
    definitions.AddToMap("defZentrixPromoViewLandscape", Json(LaunchLayout()));
    definitions.AddToMap("variablesZentrixPromoView", Part(input, "variables"));
    // Gets the address of the map inside definitions, so definitions is filled completely first
    // and is declared early enough to outlive both object and page.
    CKtvObject object(&definitions.AsMap());
    const int64_t nNow = Now(input);
    // The clock is set before Create, so a time read while the page is being built already comes
    // from the input.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(nNow);
    ktvpokertest::CStubPromotionProviderItem stub;
    {
        ktvpokerlib::CZentrixLaunchPromoViewPages page;
        if (!page.Create(&stub, spHolder, &object))
            return;
        page.Show(true);
        // Each step is added to the starting time and not to the step before. The clock moves on
        // by 0, 1, 3599 and 432000, then jumps back to 7200 before the start, so the page also
        // sees time run backwards.
        for (int64_t nStep : {0LL, 1LL, 3599LL, 86400LL * 5, -7200LL}) {
            ktvpokerlib::CDateTimeUtil::SetFixedTime(nNow + nStep);
            // Sent in the name of the container whose timer CheckTimer reads, after the clock has
            // moved, so the digits checked next come from the new time.
            page.OnMessage(stage.GetDisplayObject("zlTimeBasedContainer"), 275, CKtvVariant());
            CheckCells(stage, "zlTimeBasedDigit");
            CheckTimer(stage, "zlTimeBasedContainer");
        }
        // All four rows are tried even if the input has fewer queues, so rows without data get
        // these messages too.
        for (int n = 0; n < 4; ++n) {
            libzarn::IDisplayObject* pTouch = stage.GetDisplayObject("zlItem" + std::to_string(n) + "T");
            page.OnMessage(pTouch, 2304, CKtvVariant());
            page.OnMessage(pTouch, 514, CKtvVariant());
            page.OnMessage(pTouch, 675, CKtvVariant());
        }
        page.OnMessage(nullptr, ktvpokerlib::IKtvAppGlobalThemeService::ZRM_KTVPOKERLIB_APP_THEME_ACTIVATED, CKtvVariant());
        CKtvVariant banner;
        page.GetPageBannerDefinition(banner);
        // The kind changes before the batch message, so the refresh has to cope with it. Kind 0
        // turns into mystery, kind 1 into the plain list, and kind 2 ends with both flags set.
        item.bMystery = !item.bMystery;
        page.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED, CKtvVariant());
        page.OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
        page.OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, &stage);
        // The promotion turns inactive before its update message. The digits and the clock must
        // still satisfy the same checks afterwards.
        item.bActive = false;
        page.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED, CKtvVariant());
        CheckCells(stage, "zlTimeBasedDigit");
        CheckTimer(stage, "zlTimeBasedContainer");
    }
    helper.pZentrix = nullptr;
}

// ---- 1: the high hand page ----

class CHighHandDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // Works like the query in CQueuesDatabase, but for the high hand table: any other id is
    // refused.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBHighHandPromoTable::IID) != 0)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvPokerDBHighHandPromoTable*>(&table);
        return true;
    }
    // The table is given a pointer to its database. As a member it is destroyed together with it,
    // so that pointer cannot outlast its target.
    ktvpokerlib::CKtvPokerDBHighHandPromoTable table{this};
};

class CDeckTextures : public ktvpokertest::CFakeTextureServices {
public:
    // The id holds %s and %n, so code that used it as a printf format instead of an argument would
    // read arguments nobody passed, which the fuzzer can notice.
    TKtvString<char> GetCurrentCardsDeckId() override { return "Deck%s%n"; }
};

void RunHighHandPage(libzarn::CStage& stage, const std::shared_ptr<libzarn::IDisplayObject>& spHolder,
                     const CKtvVariant& input)
{
    auto spDatabase = std::make_shared<CHighHandDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    const std::vector<std::shared_ptr<CKtvVariant>> vecCampaigns = Entries(input, "campaigns");
    std::string strCards;
    // Each card starts with a comma because it follows the two texts in the first item's children.
    // The ids run from "hhItem0Card0" to "hhItem0Card2".
    for (int k = 0; k < 3; ++k)
        strCards += R"(,{"type": "image", "id": "hhItem0Card)" + std::to_string(k) + R"("})";
    // Only the first item has texts and cards. The other two are bare groups, so the page also
    // meets items whose parts are absent.
    const std::string strLayout = R"({"type": "group", "id": "hh", "children": [
        {"type": "group", "id": "hhItem0", "children": [{"type": "text", "id": "hhItem0TextHandValue"},
          {"type": "text", "id": "hhItem0TextAlias"})" + strCards + R"(]},
        {"type": "group", "id": "hhItem1"}, {"type": "group", "id": "hhItem2"},
        {"type": "text", "id": "hhTextExpiredValue"}, {"type": "group", "id": "hhContainerPhaseActive"},
        {"type": "group", "id": "hhContainerPhaseNotActive"})" + Cells("hhTimeToStartDigit") + Cells("hhTimeToFinishDigit") + "]}";
    CKtvVariant definitions;
    definitions.AddToMap("defHighHandPromoViewLandscape", Json(strLayout));
    CKtvObject object(&definitions.AsMap());
    const int64_t nNow = Now(input);
    ktvpokerlib::CDateTimeUtil::SetFixedTime(nNow);
    ktvpokertest::CStubPromotionProviderItem stub;
    ktvpokerlib::CHighHandPromoViewPages page;
    if (!page.Create(&stub, spHolder, &object))
        return;
    // Given after Create and before Show, so the item is in place when the page first appears.
    page.SetPromotionProviderItem(&stub);
    page.Show(true);
    // Sum of all steps so far, kept apart from nNow.
    int64_t nOffset = 0;
    // Runs once more than there are campaigns: two payloads give three passes, and an empty list
    // still gives one, so the page is also worked without new data.
    for (size_t n = 0; n <= vecCampaigns.size(); ++n) {
        // A null payload skips the table update only; the clock still moves and the messages are
        // still sent.
        if (n < vecCampaigns.size() && vecCampaigns[n])
            spDatabase->table.Update(*vecCampaigns[n]);
        const CKtvVariant* pSteps = dbread::Find(input, "steps");
        // Steps add up here, unlike on the launch page: [10, -3] puts the clock at +10 and then at
        // +7. Without "steps" each pass moves it by 61. The clamp keeps a single step within 2^32
        // either way.
        nOffset += std::clamp<int64_t>(dbread::Int64(pSteps ? dbread::At(*pSteps, n) : nullptr, 61), -(1LL << 32), 1LL << 32);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(nNow + nOffset);
        // New data and the new time are both in place before this message, so the page refreshes
        // from a consistent pair.
        page.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_HIGH_HAND_PROMO_TABLE_UPDATED, CKtvVariant());
        page.OnMessage(stage.GetDisplayObject("hhContainerPhaseActive"), 275, CKtvVariant());
        page.OnMessage(nullptr, ktvpokerlib::IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED, CKtvVariant());
        CheckCells(stage, "hhTimeToStartDigit");
        CheckCells(stage, "hhTimeToFinishDigit");
        CheckTimer(stage, "hhContainerPhaseActive");
        // The page may have hidden itself during a pass. Showing it again keeps the following
        // passes on a visible page.
        if (!page.GetVisible())
            page.Show(true);
    }
    page.OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    page.OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, &stage);
    page.Show(false);
    // Hiding must leave the clock's object on the stage, with its interval at 0 or 250.
    CheckTimer(stage, "hhContainerPhaseActive");
}

// ---- 2: the cup series page ----

class CCupDatabase : public ktvpokertest::CConfigAppDatabase {
public:
    // Adds the tournaments table to the configuration database. Other ids go to the base class, so
    // the values put in m_mapValues stay reachable.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBTournamentsDataTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentsDataTable*>(&tournaments);
            return true;
        }
        return CConfigAppDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    ktvpokerlib::CKtvPokerDBTournamentsDataTable tournaments;
};

class CCupItem : public ktvpokertest::CStubPromotionProviderItem {
public:
    // Points at the item's own member, so it is valid for as long as the item. This run leaves
    // custom default-constructed.
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override { return &custom; }
    CKtvVariant custom;
};

void RunCupPage(libzarn::CStage& stage, const std::shared_ptr<libzarn::IDisplayObject>& spHolder, const CKtvVariant& input)
{
    auto spDatabase = std::make_shared<CCupDatabase>();
    // Ids start at 1 and follow the list order, which keeps every tournament's row distinct even
    // when two have the same rules.
    uint64_t nId = 1;
    for (const auto& spRules : Entries(input, "tournaments")) {
        CKtvVariant wrapper(CKtvVariant::VariantMap{});
        wrapper.AddToMap("trid", static_cast<unsigned long long>(nId++));
        // A null entry still uses up an id and gets a row with empty rules, so the table also
        // holds tournaments without data.
        wrapper.AddToMap("rules", spRules ? *spRules : CKtvVariant());
        spDatabase->tournaments.Update(wrapper, "rules", 0.0);
    }
    // The block is stored only when the input has it, so the page also runs with no such
    // configuration.
    if (const CKtvVariant* pApp = dbread::Find(input, "appConfig"))
        spDatabase->m_mapValues["promotionFrenchCup"] = *pApp;
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    std::string strBlocks;
    size_t nBlock = 0;
    // Only the number of tags counts here: every entry, null or not, yields one block. Its four
    // texts are the positions 0 to 3 named by the default patterns below.
    for (const auto& spTag : Entries(input, "tags")) {
        (void)spTag;
        const std::string strId = "fcDetailedInfoContainer" + std::to_string(nBlock++);
        strBlocks += R"(,{"type": "group", "id": ")" + strId + R"(", "children": [{"type": "text"}, {"type": "text"},
            {"type": "text"}, {"type": "text"}]})";
    }
    CKtvVariant configuration = Part(input, "configuration");
    // The default positions refer to two different parents. "containerContent" 0 and
    // "indicatorExpandDetails" 1 are the children of "fcItemContainer0", while the text positions
    // 0 to 3 lie inside a detail block. A map from the input is used unchanged, even an empty one.
    if (!dbread::IsMap(&configuration))
        configuration = Json(R"({"itemChildrenPatterns": {"landscape": {"containerContent": "0",
            "indicatorExpandDetails": "1", "textDateValue": "0", "textBuyinValue": "1", "textPlayersValue": "2",
            "textBountyValue": "3"}}})");
    CKtvVariant definitions;
    definitions.AddToMap("defFrenchCupPromoViewConfiguration", configuration);
    definitions.AddToMap("defFrenchCupPromoViewLandscape",
                         Json(R"({"type": "group", "id": "fc", "children": [{"type": "group", "id": "fcItemContainer0",
                             "children": [{"type": "group"}, {"type": "quad"}]},
                             {"type": "quad", "id": "fcSeeTournamentsButton"}])" + strBlocks + "]}"));
    CKtvObject object(&definitions.AsMap());
    CCupItem item;
    ktvpokerlib::CFrenchCupPromoViewPage page;
    if (!page.Create(&item, spHolder, &object))
        return;
    // The detail blocks' stage names, as the layout's tags carry them.
    nBlock = 0;
    page.Show(true);
    // Walks the same list in the same order as above, so block n gets tag n. The counter also
    // advances for a null tag, which keeps the two in step.
    for (const auto& spTag : Entries(input, "tags")) {
        libzarn::IDisplayObject* pBlock = stage.GetDisplayObject("fcDetailedInfoContainer" + std::to_string(nBlock++));
        if (!pBlock)
            continue;
        CKtvVariant tag;
        // A tag can be any JSON value, so it is attached as a variant instead of being spliced
        // into the layout text.
        tag.AddToMap("detailedInfoTournamentStage", spTag ? *spTag : CKtvVariant());
        pBlock->SetTag(tag);
    }
    // Sent after the tags are set, because the page was shown before the blocks carried any.
    page.OnMessage(nullptr, 4108, CKtvVariant());
    const int nButton = page.GetCustomButtonMessageId();
    // -1 stands for no button and is accepted. Any other id must be one that CKtvActingMessageIds
    // does not refuse.
    Check(nButton == -1 || !ktvpokerlib::CKtvActingMessageIds::IsRefused(nButton), "an acting id offered to the header");
    // The same message goes out twice, so the second one acts on the state the first has left.
    page.OnMessage(stage.GetDisplayObject("fcItemContainer0"), 514, CKtvVariant());
    page.OnMessage(stage.GetDisplayObject("fcItemContainer0"), 514, CKtvVariant());
    // The payload comes straight from the input, so it may name no tournament at all.
    page.OnMessage(nullptr, 4099, CKtvVariant(static_cast<int64_t>(dbread::Int64(dbread::Find(input, "header")))));
    page.OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    page.OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, &stage);
    page.Show(false);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Each step is made only if it is still needed, so a creator or cell type that is already
    // there is kept. The creator has to exist before the registration, which goes through it.
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    if (pBoss && !pBoss->GetDisplayObjectsCreator()->IsObjectRegisteredByType(CELL_TYPE))
        pBoss->GetDisplayObjectsCreator()->Register(CELL_TYPE, &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without this, data[0] would be read from an empty buffer and size - 1 would wrap to a huge
    // length.
    if (size == 0)
        return 0;
    // Every byte picks a page. The characters '0', '1' and '2' (48, 49, 50) give 0, 1 and 2, so
    // readable inputs work as well as raw ones.
    const uint8_t nSelector = data[0] % 3;
    const CKtvVariant input = CFuzzJson::Parse(data + 1, size - 1);
    // Declared before the stage, which is given its address, so it is also destroyed after this
    // function's stage pointer. A new pair per input means the fixed ids cannot clash with an
    // earlier run's objects.
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    // The frame into which each page builds its layout.
    std::shared_ptr<libzarn::IDisplayObject> spHolder =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            Json(R"({"type": "group", "id": "fzPages"})"));
    spStage->AddChild(spHolder, true);
    ktvpokertest::CFakeMultiplierPromotionsHelper helper;
    ktvpokertest::CFakeThemeService theme;
    theme.m_properties = Part(input, "theme");
    CDeckTextures textures;
    // The factory holds the formatter weakly.
    const auto spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
    // Captures the local fakes by reference, so the query must not stay installed after this
    // function returns.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) == 0) {
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&helper);
            return true;
        }
        // The theme service exists only when the input's "theme" is a map. Otherwise the query
        // falls through to false and the page has to manage without one.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvAppGlobalThemeService::IID) == 0 && dbread::IsMap(&theme.m_properties)) {
            *ppService = static_cast<ktvpokerlib::IKtvAppGlobalThemeService*>(&theme);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTextureServices::IID) == 0) {
            *ppService = static_cast<ktvpokerlib::IKtvPokerTextureServices*>(&textures);
            return true;
        }
        return false;
    });
    if (nSelector == 0)
        RunLaunchPage(*spStage, spHolder, input, helper);
    else if (nSelector == 1)
        RunHighHandPage(*spStage, spHolder, input);
    else
        RunCupPage(*spStage, spHolder, input);
    // Removes the query and the database while the fakes they lead to are still alive.
    CKtvPokerLibApplicationFactory::Reset();
    // The cup page sets no clock of its own, so without this it would run at the time an earlier
    // input left behind.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    return 0;
}
