// The daily-specials page's countdown tick (the timer message: today's record, the time left, its text and the four
// digit cells) against writing the four cells directly with texts made beforehand; and the week view's update of its seven days (the
// events' banner textures, line and label colours, banner texts, no-event objects and header colours, asked by the
// provider's message) against setting the same textures, colours and texts directly. On a stage of a recording
// window; the server clock moves a minute per tick, so that every tick changes the cells.
// And the virtual series pages' tour-list order of 500 tournaments (time ascending, higher buy-in first, stable,
// then the listing rules walked) against a bare stable sort of copies of the same maps by the same keys.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/tests/ui/promotions/pages/dailySpecials/support/CDailySpecialsPagesLayouts.h"
#include "client/ui/promotions/pages/dailySpecials/CDailySpecialsPromoFullView.h"
#include "client/ui/promotions/pages/dailySpecials/CDailySpecialsPromoViewPage.h"
#include "client/ui/promotions/pages/virtual/CVirtualPromoTourList.h"
#include "pokerlib/db/DBValueReaders.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/tests/services/promotions/providers/dailyspecials/support/CDailySpecialsTestDatabase.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

using EventRecord = ktvpokerlib::IDailySpecialsPromotionProviderItem::EventRecord;
using Object = std::shared_ptr<libzarn::IDisplayObject>;

constexpr const char* TICK_NAME = "client_promo_pages_countdown_tick";
constexpr const char* WEEK_NAME = "client_promo_pages_week_update_7_days";
constexpr const char* TOURS_NAME = "client_promo_pages_tour_list_500";
constexpr int64_t START = 1773086400; // Monday 20:00 UTC
// Midnight UTC of the same Monday, 72000 seconds (20 hours) before START; the countdown therefore
// has 1200 different minutes to step through.
constexpr int64_t DAY_START = 1773014400;

// Supplies the week from a vector the benchmark can also read, so the view and the bare loop work
// from the same seven records.
class CBenchDailyItem : public ktvpokertest::CFakeDailySpecialsItem {
public:
    bool GetWeekEvents(std::vector<EventRecord>& vecOut) override
    {
        vecOut = vecWeek;
        return true;
    }
    std::vector<EventRecord> vecWeek;
};

// The parser gets a bare pointer and a length, so strText has to outlive it; as a local of this
// function the parser ends first.
CKtvVariant ParseText(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

// A null object gives null. The cast is unchecked, so the interface id asked for must stay the one
// that belongs to the returned type; the same holds for ImageOf.
libzarn::ITextField* TextOf(const Object& sp)
{
    return sp ? static_cast<libzarn::ITextField*>(sp->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD)) : nullptr;
}

libzarn::IImage* ImageOf(const Object& sp)
{
    return sp ? static_cast<libzarn::IImage*>(sp->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE)) : nullptr;
}

// The stage, the sources and the definitions of both benchmarks.
struct SWorld {
    // The members are already constructed when this body runs, so the database, the fakes and the
    // stage can be handed out here.
    SWorld()
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        // CBoss is a single shared instance that outlasts a world, and the benchmark library may
        // call a benchmark function several times. The creator and the cell type are therefore
        // added just when they are absent.
        if (!pBoss->GetDisplayObjectsCreator())
            pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        libzarn::CDisplayObjectsCreator* pCreator = pBoss->GetDisplayObjectsCreator();
        if (!pCreator->IsObjectRegisteredByType("digitaldigit"))
            pCreator->Register("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDb);
        helper.pDaily = &item;
        // The lambda captures this, so a world must stay at its address while the query is
        // installed. The helper is cast to the interface before it is stored as void*, since the
        // receiver can only read it back as that interface.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&helper);
            return true;
        });
        item.spToday = std::make_shared<EventRecord>();
        item.spToday->nId = 3;
        item.spToday->ullStart = START;
        item.spToday->ullEnd = START + 3 * 3600;
        item.spToday->ullDayStart = DAY_START;
        // The ids become 1, 2, 3, 0, 5, 6, 7: day index 3 is the day without an event, and id 3,
        // also the id of today's record, takes the special colours in the bare loop.
        for (int n = 0; n < 7; ++n) {
            EventRecord record;
            record.nId = n == 3 ? 0 : n + 1;
            item.vecWeek.push_back(record);
        }
        // One tree serves both benchmarks: "pages" is the container the countdown page is created
        // in, and the week view's objects stand beside it.
        spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(ParseText(
                              R"({"type": "framelayout", "id": "window", "children": [
                                  {"type": "framelayout", "id": "pages", "width": 400, "height": 300},)" +
                              ktvpokertest::WeekViewTree() + "]}")),
                          true);
        definitionsValue = ParseText(ktvpokertest::DailySpecialsDefinitions());
        definitions = CKtvObject(&definitionsValue.AsMap());
    }
    // Runs before the members are destroyed, while the database and the helper that the factory
    // was given still exist.
    ~SWorld() { CKtvPokerLibApplicationFactory::Reset(); }
    Object Find(const std::string& strId) const { return spStage->GetDisplayObjectPtr(strId); }

    std::shared_ptr<ktvpokertest::CDailySpecialsTestDatabase> spDb = std::make_shared<ktvpokertest::CDailySpecialsTestDatabase>();
    CBenchDailyItem item;
    ktvpokertest::CFakePromotionsHelper helper;
    // Declared before the stage, which is built with its address; the reverse order of destruction
    // then ends the stage's member pointer before the window.
    ktvtest::CRecordingWindow window{libzarn::TSize<int>(800, 500)};
    std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    CKtvVariant definitionsValue;
    CKtvObject definitions;
};

void BM_CountdownTick(benchmark::State& state)
{
    SWorld world;
    // Set before the page is created, so that its first showing already has the full 20 hours
    // left.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(DAY_START);
    CDailySpecialsPromoViewPage page;
    if (!page.Create(&world.item, world.Find("pages"), &world.definitions) || !page.Show(true)) {
        state.SkipWithError("the page is not shown");
        return;
    }
    const Object spCountdown = world.Find("dsCountdown");
    std::vector<ktvpokerlib::CDigitalDigitCell*> vecCells;
    // The cells in reading order: tens and units of the hours, then tens and units of the minutes,
    // matching the four characters of each prepared text.
    for (int n = 0; n < 4; ++n)
        vecCells.push_back(dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(world.Find("dsDigit" + std::to_string(n)).get()));
    // The bare side writes texts made beforehand: only the cells' writes are its work.
    std::vector<std::string> vecTexts;
    // Entry k is the text k minutes after DAY_START: entry 0 is "2000", entry 1 has 71940 seconds
    // left and is "1959", and the last, entry 1199, is "0001".
    for (int64_t nNow = DAY_START; nNow < START; nNow += 60) {
        char szText[8];
        std::snprintf(szText, sizeof(szText), "%02d%02d", static_cast<int>((START - nNow) / 3600),
                      static_cast<int>((START - nNow) / 60 % 60));
        vecTexts.push_back(szText);
    }
    // Each side has its own clock, so both walk the same series of minutes however their calls are
    // interleaved.
    int64_t nSubjectNow = DAY_START;
    int64_t nBareNow = DAY_START;
    // Advances before it returns, so the first tick is minute 1. START itself is never returned:
    // from START - 60 it wraps to DAY_START, which keeps the index into vecTexts at 1199 or less.
    const auto next = [](int64_t& nNow) {
        nNow = nNow + 60 >= START ? DAY_START : nNow + 60;
        return nNow;
    };
    ktvbench::RunPaired(
        state,
        [&] {
            // The clock moves first because the message handler works out the time left from it.
            // The message is then delivered by a direct call, with no waiting for a real timer.
            ktvpokerlib::CDateTimeUtil::SetFixedTime(next(nSubjectNow));
            page.OnMessage(spCountdown.get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
        },
        [&] {
            const std::string& strText = vecTexts[static_cast<size_t>((next(nBareNow) - DAY_START) / 60)];
            world.spStage->Lock();
            for (size_t n = 0; n < vecCells.size(); ++n)
                vecCells[n]->SetDigit(strText[n], false);
            world.spStage->Unlock();
        });
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}

void BM_WeekUpdate(benchmark::State& state)
{
    SWorld world;
    ktvpokerlib::CDateTimeUtil::SetFixedTime(DAY_START);
    CDailySpecialsPromoFullView view;
    if (!view.Create(world.Find("dailySpecialsFullViewPopup"), &world.definitions) || !view.Show(true)) {
        state.SkipWithError("the week view is not shown");
        return;
    }
    // Texture, text and font colour go through the raw interface pointers, visibility and object
    // colour through the shared ones. The banner and header text have no owning pointer here and
    // rely on the stage to keep their objects.
    struct SBareDay {
        libzarn::IImage* pBanner;
        Object spLine;
        libzarn::ITextField* pDescription;
        Object spDescription;
        libzarn::ITextField* pLabel;
        Object spLabel;
        Object spNoEvent;
        Object spHeader;
        libzarn::ITextField* pHeaderText;
    };
    std::vector<SBareDay> vecDays;
    for (int n = 0; n < 7; ++n) {
        const std::string strId = "dailySpecialsFullViewPopupEventItem" + std::to_string(n);
        // The initialisers are positional and must follow the field order of SBareDay. Looking
        // everything up here leaves the bare loop with nothing but writes.
        vecDays.push_back({ImageOf(world.Find(strId + "Banner")), world.Find(strId + "Line"), TextOf(world.Find(strId + "Description")),
                           world.Find(strId + "Description"), TextOf(world.Find(strId + "Label")), world.Find(strId + "Label"),
                           world.Find(strId + "NoEvent"), world.Find(strId + "Header"), TextOf(world.Find(strId + "HeaderText"))});
    }
    ktvbench::RunPaired(
        state, [&] { view.OnMessage(nullptr, CDailySpecialsPromoFullView::ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_UPDATE, CKtvVariant()); },
        [&] {
            world.spStage->Lock();
            for (size_t n = 0; n < vecDays.size(); ++n) {
                SBareDay& day = vecDays[n];
                const int32_t nId = world.item.vecWeek[n].nId;
                // True for day index 3 alone. Its banner is cleared and its texts hidden, while
                // the line keeps its colour; the no-event object is shown further down, where the
                // test is for exactly 0.
                if (nId < 1) {
                    day.pBanner->ClearTexture();
                    day.spDescription->SetVisible(false);
                    day.spLabel->SetVisible(false);
                } else {
                    day.pBanner->SetTexture("bannerDailySpecialsEvent" + std::to_string(nId));
                    day.spLine->SetColor(libzarn::SColor(nId == 3 ? 4294901760u : 4278190335u));
                    day.pDescription->SetTextLangId(("dailySpecialsFullView.bannerText.event" + std::to_string(nId)).c_str());
                    day.spDescription->SetVisible(true);
                    day.pLabel->SetFontColor(libzarn::SColor(nId == 3 ? 4278255360u : 0u));
                    // The label's text is written for event 3 alone; the other events get a font
                    // colour and visibility.
                    if (nId == 3)
                        day.pLabel->SetTextLangId("dailySpecialsFullView.label.hot");
                    day.spLabel->SetVisible(true);
                }
                day.spNoEvent->SetVisible(nId == 0);
                day.spHeader->SetColor(libzarn::SColor(n == 0 ? 4294944000u : 4286611584u));
                day.pHeaderText->SetFontColor(libzarn::SColor(n == 0 ? 4278190080u : 4294967295u));
            }
            world.spStage->Unlock();
        });
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}

void BM_TourList(benchmark::State& state)
{
    std::vector<CKtvVariant> vecTournaments;
    for (int n = 0; n < 500; ++n) {
        CKtvVariant tournament;
        tournament.AddToMap("trid", static_cast<unsigned long long>(n));
        // The product is reduced first, giving 97 slots of ten minutes: n = 1 falls in slot 62,
        // 37200 seconds after START. Five or six tournaments share a slot, so the buy-in often
        // decides. No two share both keys, as their n would have to differ by 97 * 13 = 1261.
        tournament.AddToMap("time", static_cast<unsigned long long>(START + (n * 7919) % 97 * 600));
        tournament.AddToMap("buyIn", static_cast<long long>((n * 31) % 13 * 100));
        tournament.AddToMap("tname", "Series event");
        tournament.AddToMap("tournamentStatus", n % 5 == 0 ? "RUNNING" : "NOT_STARTED");
        vecTournaments.push_back(tournament);
    }
    namespace dbread = ktvpokerlib::dbread;
    auto time = [](const CKtvVariant& t) { return dbread::UInt64(dbread::Find(t, "time")); };
    auto buyIn = [](const CKtvVariant& t) { return dbread::Int64(dbread::Find(t, "buyIn")); };
    // Summed over the runs and handed to DoNotOptimize at the end, so that the compiler cannot
    // drop the IsListed calls.
    size_t nListed = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            // Sort works in place, so each run needs a fresh copy; otherwise later runs would sort
            // a list already in order.
            std::vector<CKtvVariant> vecCopy = vecTournaments;
            CVirtualPromoTourList::Sort(vecCopy);
            for (const CKtvVariant& tournament : vecCopy)
                nListed += CVirtualPromoTourList::IsListed(tournament, START) ? 1 : 0;
            benchmark::DoNotOptimize(vecCopy.data());
        },
        [&] {
            // The same order with each tournament's keys read once, the least a sort of these maps can do.
            std::vector<std::pair<std::pair<uint64_t, int64_t>, size_t>> vecKeys;
            vecKeys.reserve(vecTournaments.size());
            for (size_t n = 0; n < vecTournaments.size(); ++n)
                vecKeys.push_back({{time(vecTournaments[n]), buyIn(vecTournaments[n])}, n});
            // Equal keys compare false both ways, as a sort's ordering requires. For example, n =
            // 0 and n = 97 both start at START with buy-ins 0 and 400, so 97 comes first.
            std::stable_sort(vecKeys.begin(), vecKeys.end(), [](const auto& a, const auto& b) {
                return a.first.first != b.first.first ? a.first.first < b.first.first : a.first.second > b.first.second;
            });
            std::vector<CKtvVariant> vecCopy;
            vecCopy.reserve(vecKeys.size());
            // The maps are copied once, straight into their final order; the sort above moved just
            // keys and indexes.
            for (const auto& key : vecKeys)
                vecCopy.push_back(vecTournaments[key.second]);
            benchmark::DoNotOptimize(vecCopy.data());
        });
    benchmark::DoNotOptimize(nListed);
}

} // namespace

BENCHMARK(BM_CountdownTick)->Name(TICK_NAME)->UseManualTime()->MinTime(0.2);
BENCHMARK(BM_WeekUpdate)->Name(WEEK_NAME)->UseManualTime()->MinTime(0.2);
BENCHMARK(BM_TourList)->Name(TOURS_NAME)->UseManualTime()->MinTime(0.2);

int main(int argc, char** argv)
{
    // Each limit is tied to its benchmark by name, so the constants used here must be the ones
    // given to Name() above.
    return ktvbench::RunAndReport(argc, argv, {{TICK_NAME, 1.5}, {WEEK_NAME, 2.0}, {TOURS_NAME, 1.5}});
}
