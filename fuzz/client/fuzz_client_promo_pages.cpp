// The daily-specials page and week view over a provider item and a tournaments table that answer a JSON input,
// chosen by the first byte: today's and tomorrow's records ("today", "tomorrow": "id", "start", "end", "dayStart",
// "type", "games", "tags"), the week's records ("week", a list of any length), the tournaments ("tournaments"), the
// server times ("times"), the show request ("payload") and the days clicked ("clicks"). Never a crash or undefined
// behaviour; the countdown's text always fits its four cells; a day without a record is never written; the
// selection is a day of the view or none.
// Selector bit 8 runs the virtual tournament-series pages over the same tournaments (any kinds of "time", "buyIn",
// "tournamentStatus", "prizePool") with the series "tags" and "period": the order is a strict weak one that keeps
// equal keys in their order, and the prize pool's conversion never wraps.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/tests/ui/promotions/pages/dailySpecials/support/CDailySpecialsPagesLayouts.h"
#include "client/tests/ui/promotions/pages/virtual/support/CFakeVirtualPromoItem.h"
#include "client/ui/promotions/pages/dailySpecials/CDailySpecialsPromoFullView.h"
#include "client/ui/promotions/pages/dailySpecials/CDailySpecialsPromoViewPage.h"
#include "client/ui/promotions/pages/virtual/CPhasedMTTVirtualPromoViewPage.h"
#include "client/ui/promotions/pages/virtual/CSeriesMTTVirtualPromoViewPage.h"
#include "client/ui/promotions/pages/virtual/CVirtualPromoTourList.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/tests/services/promotions/providers/dailyspecials/support/CDailySpecialsTestDatabase.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using EventRecord = ktvpokerlib::IDailySpecialsPromotionProviderItem::EventRecord;

namespace {

// Three separate runs share one set of global sources: the daily-specials page, the week view and
// the virtual tournament pages. The first input byte picks which of them run, and the rest of the
// input is JSON that FillSources spreads over the provider item and the tournaments table. Run
// sets the sources, the monetary flag and the clock before it builds a new stage, since the views
// read them once they are shown. LLVMFuzzerInitialize hands the globals to the application factory
// once, so each input has to overwrite them in full.
constexpr CFuzzCheck Check("fuzz_client_promo_pages");
constexpr size_t MAX_RECORDS = 32;
constexpr size_t MAX_STEPS = 16;
constexpr int DAY_ITEMS = 7;

// Adds settable answers for tomorrow and the week to the fake daily item, whose other answers are
// inherited.
class CFuzzDailyItem : public ktvpokertest::CFakeDailySpecialsItem {
public:
    bool GetTomorrowEventRecord(EventRecord& record) override
    {
        // The caller's record is left untouched when there is no tomorrow, so the page must go by
        // the return value.
        if (!bTomorrow)
            return false;
        record = tomorrow;
        return true;
    }
    bool GetWeekEvents(std::vector<EventRecord>& vecOut) override
    {
        // The output is overwritten even when the week is empty, in which case the result is
        // false.
        vecOut = vecWeek;
        return !vecWeek.empty();
    }
    // Every weekday gets the same link. The reference is to a member of the global item, so it
    // stays valid between calls.
    const TKtvString<char>& GetReadMoreLinkByWeekDay(int) override { return strReadMore; }

    bool bTomorrow = false;
    EventRecord tomorrow;
    std::vector<EventRecord> vecWeek;
};

CFuzzDailyItem g_item;
ktvpokertest::CFakePromotionsHelper g_helper;
// Shared with the application factory, so tournaments written through this pointer are the ones
// the pages find in the database.
std::shared_ptr<ktvpokertest::CDailySpecialsTestDatabase> g_spDb;

CKtvVariant ParseText(const std::string& strText)
{
    CKtvVariant value;
    // A refused text may leave value half filled, so a new variant is returned in that case.
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        // Text the reader refuses is no input.
        return CKtvVariant();
    }
    return value;
}

// Accepts null and values of any kind: whatever is not a map gives a default record, which lets
// callers pass the result of a lookup straight in.
EventRecord ReadRecord(const CKtvVariant* pMap)
{
    EventRecord record;
    if (!dbread::IsMap(pMap))
        return record;
    record.nId = dbread::Int(dbread::Find(*pMap, "id"));
    record.ullStart = dbread::UInt64(dbread::Find(*pMap, "start"));
    record.ullEnd = dbread::UInt64(dbread::Find(*pMap, "end"));
    record.ullDayStart = dbread::UInt64(dbread::Find(*pMap, "dayStart"));
    record.nEventTableType = dbread::Int(dbread::Find(*pMap, "type"), -1);
    const CKtvVariant* pGames = dbread::Find(*pMap, "games");
    // One id is kept for each element whatever its kind, up to MAX_RECORDS, so a long list in the
    // input cannot dominate the run time.
    for (size_t n = 0; n < dbread::VectorSize(pGames) && n < MAX_RECORDS; ++n)
        record.vecGameIds.push_back(dbread::Int(dbread::At(*pGames, n)));
    const CKtvVariant* pTags = dbread::Find(*pMap, "tags");
    for (size_t n = 0; n < dbread::VectorSize(pTags) && n < MAX_RECORDS; ++n)
        record.vecTags.push_back(dbread::String(dbread::At(*pTags, n)));
    return record;
}

// Every source is replaced or cleared, including those the input does not mention; otherwise a
// record of an earlier input would show up in this one.
void FillSources(const CKtvVariant& input)
{
    const CKtvVariant* pToday = dbread::Find(input, "today");
    // A missing today is a null pointer, whereas a missing tomorrow is told by a flag next to a
    // default record.
    g_item.spToday = dbread::IsMap(pToday) ? std::make_shared<EventRecord>(ReadRecord(pToday)) : nullptr;
    const CKtvVariant* pTomorrow = dbread::Find(input, "tomorrow");
    g_item.bTomorrow = dbread::IsMap(pTomorrow);
    g_item.tomorrow = ReadRecord(pTomorrow);
    g_item.vecWeek.clear();
    const CKtvVariant* pWeek = dbread::Find(input, "week");
    // Up to 32 records are taken although the view has seven day items, so weeks that are too long
    // are covered as well as short ones.
    for (size_t n = 0; n < dbread::VectorSize(pWeek) && n < MAX_RECORDS; ++n)
        g_item.vecWeek.push_back(ReadRecord(dbread::At(*pWeek, n)));
    g_item.strReadMore = dbread::String(dbread::Find(input, "link"));
    g_spDb->tournaments.vecTournaments.clear();
    const CKtvVariant* pTournaments = dbread::Find(input, "tournaments");
    for (size_t n = 0; n < dbread::VectorSize(pTournaments) && n < MAX_RECORDS; ++n)
        g_spDb->tournaments.vecTournaments.push_back(CKtvVariant().CopyFrom(*dbread::At(*pTournaments, n)));
}

// Looks the cells up by id each time. A cell that is not on the stage counts as 0, the same as a
// cell without a digit, so the check can run before the countdown has been written.
void CheckCountdown(libzarn::CStage& stage)
{
    for (int n = 0; n < 4; ++n) {
        auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(stage.GetDisplayObjectPtr("dsDigit" + std::to_string(n)).get());
        const char c = pCell ? pCell->GetDigit() : 0;
        Check(c == 0 || (c >= '0' && c <= '9'), "the countdown shows digits on its cells");
    }
}

void RunPage(libzarn::CStage& stage, CKtvObject& definitions, const CKtvVariant& input)
{
    // Works on the global item, so it sees the records FillSources has just stored.
    CDailySpecialsPromoViewPage page;
    if (!page.Create(&g_item, stage.GetDisplayObjectPtr("pages"), &definitions))
        return;
    const CKtvVariant* pTimes = dbread::Find(input, "times");
    // The first showing uses the time Run took from "now"; the entries of "times" only apply from
    // the loop on.
    page.Show(true);
    CheckCountdown(stage);
    const auto spCountdown = stage.GetDisplayObjectPtr("dsCountdown");
    for (size_t n = 0; n < dbread::VectorSize(pTimes) && n < MAX_STEPS; ++n) {
        const int64_t nNow = dbread::Int64(dbread::At(*pTimes, n));
        ktvpokerlib::CDateTimeUtil::SetFixedTime(nNow);
        int64_t nLeft = 0;
        // The builtin returns true when the difference does not fit an int64, for example a start
        // of -9223372036854775808 with a time of 1. Such a pair is left out, while a negative
        // difference that fits, a start already past, is still checked.
        if (!__builtin_sub_overflow(dbread::Int64(dbread::Find(input, "start")), nNow, &nLeft))
            Check(CDailySpecialsPromoViewPage::CountdownText(nLeft).size() == 4, "the countdown text has four characters");
        // The timer tick and the events update are each followed by their own check, so a bad
        // digit is caught right after the message that wrote it.
        page.OnMessage(spCountdown.get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
        CheckCountdown(stage);
        page.OnMessage(nullptr, CDailySpecialsPromoViewPage::ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED, CKtvVariant());
        CheckCountdown(stage);
    }
    page.OnMessage(stage.GetDisplayObjectPtr("dsJoin").get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    // The show request takes "payload" in whatever shape the input gives it, or an empty variant
    // when there is none.
    page.OnMessage(stage.GetDisplayObjectPtr("pages").get(), CDailySpecialsPromoViewPage::ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW,
                   dbread::Find(input, "payload") ? *dbread::Find(input, "payload") : CKtvVariant());
    page.Show(false);
}

void RunWeekView(libzarn::CStage& stage, CKtvObject& definitions, const CKtvVariant& input)
{
    CDailySpecialsPromoFullView view;
    if (!view.Create(stage.GetDisplayObjectPtr("dailySpecialsFullViewPopup"), &definitions))
        return;
    const CKtvVariant* pPayload = dbread::Find(input, "payload");
    const CKtvVariant* pClicks = dbread::Find(input, "clicks");
    // The second round shows the same view again after it was hidden, with the same parameters, so
    // leftovers of the first round would come to light.
    for (int nShowing = 0; nShowing < 2; ++nShowing) {
        // Set before Show, so that the request is already in place when the view opens.
        view.SetShowParams(pPayload ? *pPayload : CKtvVariant());
        view.Show(true);
        for (size_t n = 0; n < dbread::VectorSize(pClicks) && n < MAX_STEPS; ++n) {
            // The day is not limited to the view's range. When no object has the resulting id, the
            // click arrives with a null sender, and the selection must still stay within -1 to 6.
            const int nDay = dbread::Int(dbread::At(*pClicks, n));
            const auto spItem = stage.GetDisplayObjectPtr("dailySpecialsFullViewPopupEventItem" + std::to_string(nDay));
            view.OnMessage(spItem.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
            // Refreshing after each click makes the view take in the week again while a day may be
            // selected.
            view.OnMessage(nullptr, CDailySpecialsPromoFullView::ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED, CKtvVariant());
            Check(view.GetSelectedIndex() >= -1 && view.GetSelectedIndex() < DAY_ITEMS, "the selection is a day or none");
        }
        // Covers the day items past the end of the week: with five records these are items 5 and
        // 6, and with seven or more the loop does not run. A banner that is missing leaves the
        // name empty and passes.
        for (size_t n = g_item.vecWeek.size(); n < static_cast<size_t>(DAY_ITEMS); ++n) {
            std::string strTexture;
            if (auto* pBanner = dynamic_cast<libzarn::CImage*>(
                    stage.GetDisplayObjectPtr("dailySpecialsFullViewPopupEventItem" + std::to_string(n) + "Banner").get()))
                pBanner->GetTextureName(strTexture);
            Check(strTexture.empty(), "a day without a record is never written");
        }
        view.Show(false);
        Check(view.GetSelectedIndex() == -1 && view.GetPendingEventId() == -1, "hiding forgets the selection");
    }
}

// Sorts marked copies and checks the result pair by pair. Comparing neighbours is enough, because
// an order that holds between each adjacent pair holds for the whole list.
void CheckOrder(const std::vector<CKtvVariant>& vecTournaments)
{
    std::vector<CKtvVariant> vecSorted;
    for (size_t n = 0; n < vecTournaments.size(); ++n) {
        CKtvVariant copy = CKtvVariant().CopyFrom(vecTournaments[n]);
        // The original position is written into the copy so that stability can be seen afterwards.
        // Only a map can carry it, so values of other kinds take part in the sort without a mark.
        if (dbread::IsMap(&copy))
            copy.AddToMap("fuzzOrder", static_cast<unsigned long long>(n));
        vecSorted.push_back(copy);
    }
    CVirtualPromoTourList::Sort(vecSorted);
    Check(vecSorted.size() == vecTournaments.size(), "sorting keeps every tournament");
    // A key whose value is not a number is treated like a missing key, and so is every key of a
    // tournament that is not a map.
    auto key = [](const CKtvVariant& t, const char* pszKey) -> const CKtvVariant* {
        const CKtvVariant* p = dbread::IsMap(&t) ? dbread::Find(t, pszKey) : nullptr;
        return dbread::IsNumber(p) ? p : nullptr;
    };
    for (size_t n = 1; n < vecSorted.size(); ++n) {
        const uint64_t a = dbread::UInt64(key(vecSorted[n - 1], "time"));
        const uint64_t b = dbread::UInt64(key(vecSorted[n], "time"));
        Check(a <= b, "times ascend");
        // Buy-ins matter only between equal times. With (time, buy-in) pairs, (5, 300), (5, 100),
        // (7, 900) passes: 300 to 100 descends, and the step from 5 to 7 skips the second
        // comparison.
        if (a != b)
            continue;
        const int64_t x = dbread::Int64(key(vecSorted[n - 1], "buyIn"));
        const int64_t y = dbread::Int64(key(vecSorted[n], "buyIn"));
        Check(x >= y, "equal times: buy-ins descend");
        // For a full tie the earlier position must come first, which can be tested only when both
        // neighbours are maps and carry the mark.
        if (x == y && dbread::IsMap(&vecSorted[n - 1]) && dbread::IsMap(&vecSorted[n]))
            Check(dbread::UInt64(dbread::Find(vecSorted[n - 1], "fuzzOrder")) < dbread::UInt64(dbread::Find(vecSorted[n], "fuzzOrder")),
                  "equal keys keep their order");
    }
    // Uses the unsorted input, as the conversion looks at one tournament at a time.
    for (const CKtvVariant& tournament : vecTournaments) {
        const int64_t nPool = dbread::Int64(dbread::IsMap(&tournament) ? dbread::Find(tournament, "prizePool") : nullptr);
        const int64_t nUnits = CVirtualPromoTourList::PoolInCurrencyUnits(nPool);
        // Truncated toward zero: less than one unit below zero is no unit.
        Check(nPool >= 0 ? nUnits >= 0 : nUnits <= 0, "the pool keeps its sign");
        // The largest int64, 9223372036854775807, has 19 digits, hence the bound.
        Check(CVirtualPromoTourList::DigitsFromRight(nUnits).size() <= 19, "the pool's digits fit an int64");
    }
}

void RunVirtualPages(libzarn::CStage& stage, const CKtvVariant& input)
{
    // Static, so its fields outlive the input; tags, period and custom data are therefore assigned
    // on every call.
    static ktvpokertest::CFakeVirtualItem s_item;
    const CKtvVariant* pTags = dbread::Find(input, "tags");
    s_item.tags = pTags ? CKtvVariant().CopyFrom(*pTags) : CKtvVariant();
    const CKtvVariant* pPeriod = dbread::Find(input, "period");
    // Only a list of exactly two elements counts as a period. One or three elements give no
    // period, and both ends are then set to 0 so that no earlier value remains.
    s_item.bPeriod = dbread::VectorSize(pPeriod) == 2;
    s_item.ullPeriodStart = s_item.bPeriod ? dbread::UInt64(dbread::At(*pPeriod, 0)) : 0;
    s_item.ullPeriodEnd = s_item.bPeriod ? dbread::UInt64(dbread::At(*pPeriod, 1)) : 0;
    CheckOrder(g_spDb->tournaments.vecTournaments);
    // The layouts hold two tournament rows for the series page, and one row and two digit cells
    // for the phased page. Up to 32 tournaments and long prize pools therefore meet fewer objects
    // than they would fill.
    static const CKtvVariant s_definitions = ParseText(R"({
        "defSeriesMTTVirtualPromoViewPageLandscape": {"type": "framelayout", "id": "vsPage", "children": [
            {"type": "button", "id": "vsPageButtonOpenTournaments"}, {"type": "text", "id": "vsPageTextPeriod"},
            {"type": "linearlayout", "id": "vsPageContainerTourItems", "children": [{"type": "text", "id": "vs0"}, {"type": "text", "id": "vs1"}]}]},
        "defPhasedMTTVirtualPromoViewPageLandscape": {"type": "framelayout", "id": "vpPage", "children": [
            {"type": "button", "id": "vpPageButtonOpenTournaments"}, {"type": "text", "id": "vpPageTextPhase2Start"},
            {"type": "linearlayout", "id": "vpPageContainerTourItems", "children": [{"type": "text", "id": "vp0"}]},
            {"type": "digitaldigit", "id": "vpPagePrizepoolValueDigit0"}, {"type": "digitaldigit", "id": "vpPagePrizepoolValueDigit1"}]}})");
    CKtvObject definitions(&s_definitions.AsMap());
    s_item.custom = ParseText(R"({"langIdPhase2Start": "x"})");
    CSeriesMTTVirtualPromoViewPage series;
    CPhasedMTTVirtualPromoViewPage phased;
    // The casts give both elements one type, which the braced list needs for its element type to
    // be deduced.
    for (ktvpokerlib::IPromotionPagesView* pPage : {static_cast<ktvpokerlib::IPromotionPagesView*>(&series),
                                                    static_cast<ktvpokerlib::IPromotionPagesView*>(&phased)}) {
        // One page failing to open does not keep the other from being tried.
        if (!pPage->Create(&s_item, stage.GetDisplayObjectPtr("pages"), &definitions))
            continue;
        pPage->Show(true);
        pPage->OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant());
        // Both button ids go to both pages, so each page also gets a click from a button that is
        // not its own, or from a null sender if that button is not on the stage.
        for (const char* pszButton : {"vsPageButtonOpenTournaments", "vpPageButtonOpenTournaments"})
            pPage->OnMessage(stage.GetDisplayObjectPtr(pszButton).get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
        pPage->Show(false);
    }
    // Runs after both pages were hidden. Cells that are no longer on the stage pass as 0.
    for (int n = 0; n < 2; ++n) {
        auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(
            stage.GetDisplayObjectPtr("vpPagePrizepoolValueDigit" + std::to_string(n)).get());
        const char c = pCell ? pCell->GetDigit() : 0;
        Check(c == 0 || (c >= '0' && c <= '9'), "the prize pool shows digits only");
    }
    // Also reached when Create failed, so a newly made page has to meet the same condition as a
    // hidden one.
    Check(phased.GetPhase2TournamentId() == 0 && !phased.IsPhase1Open(), "hiding clears the phase state");
}

// The selector's bits are independent: 1 runs the page, 2 the week view, 4 turns the monetary flag
// off and 8 runs the virtual pages. A byte of 11 runs all three with the flag on, 6 only the week
// view with it off, and 4 only prepares the sources and the stage.
void Run(uint8_t uSelector, const CKtvVariant& input)
{
    FillSources(input);
    g_helper.bMonetary = (uSelector & 4) == 0;
    // The fixed default keeps an input without "now" repeatable, as it never depends on the real
    // clock.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(dbread::Int64(dbread::Find(input, "now"), 1773014400));
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(800, 500));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    static const std::string s_strTree = R"({"type": "framelayout", "id": "window", "children": [
        {"type": "framelayout", "id": "pages", "width": 400, "height": 300},)" + ktvpokertest::WeekViewTree() + "]}";
    // The tree's text is put together once, but its objects are created anew for each input, so no
    // view finds objects another input has changed.
    spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(ParseText(s_strTree)), true);
    static const CKtvVariant s_definitions = ParseText(ktvpokertest::DailySpecialsDefinitions(
        "", R"(, "timeTweenItemSelect": 100, "glowFilterDataSelectedItem": {"filter": "glow"})"));
    CKtvObject definitions(&s_definitions.AsMap());
    if (uSelector & 1)
        RunPage(*spStage, definitions, input);
    if (uSelector & 2)
        RunWeekView(*spStage, definitions, input);
    if (uSelector & 8)
        RunVirtualPages(*spStage, input);
    // The clock is global, so it is returned to 0 before the next input.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    libzarn::CDisplayObjectsCreator* pCreator = pBoss->GetDisplayObjectsCreator();
    // The type has to be known before any tree with a "digitaldigit" is built. The test avoids
    // registering it a second time.
    if (!pCreator->IsObjectRegisteredByType("digitaldigit"))
        pCreator->Register("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
    g_spDb = std::make_shared<ktvpokertest::CDailySpecialsTestDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(g_spDb);
    // The helper points at the global item, so FillSources only has to change that item for each
    // input.
    g_helper.pDaily = &g_item;
    // Answers for the promotions helper alone and reports every other interface as absent. The
    // pointer is cast to the interface before it becomes a void pointer, because the receiver can
    // only turn it back into that same type.
    CKtvPokerLibApplicationFactory::SetServiceQuery([](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&g_helper);
        return true;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // Two bytes are the least that hold a selector and some text. The selector is cut off before
    // parsing, so it can take any value without spoiling the JSON.
    if (nSize < 2 || nSize > 65536)
        return 0;
    const CKtvVariant input = ParseText(std::string(reinterpret_cast<const char*>(pData) + 1, nSize - 1));
    if (dbread::IsMap(&input))
        Run(pData[0], input);
    return 0;
}
