// The advent calendar page refilled from its tables: a 24-day campaign shown on 7 day cards (pictures, day numbers,
// step texts with their tags, prizes, colours, the check mark) with the weekly mission and 4 additional missions,
// against a bare loop that sets the same textures, texts, colours and visibilities on the same objects, with the
// texts formatted and looked up as it goes (goal 3x).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/base/SColor.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsWorld.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/daysOfChristmas/support/AdventDefinitions.h"
#include "pokerlib/ui/promotions/daysOfChristmas/CDaysOfChristmasPromoViewPage.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/text/KtvStringUtils.h"

namespace {

namespace advent = ktvpokertest::advent;
// Used both to register the benchmark and to look up its goal in main, so the two cannot drift
// apart.
constexpr const char* UPDATE_NAME = "advent_page_24_days_7_cards_refilled";
constexpr int CARDS = 7;
constexpr int DAYS = 24;
constexpr int SLOTS = 4;

// Missions get ids 100 to 123, and the weeks table splits them into 7 + 7 + 7 + 3. The table is
// written out by hand, so it must be edited along with DAYS. Missions 0 to 4 carry true in their
// step and the rest false, which is where the 5 in the bare loop's additional progress texts comes
// from.
std::string Campaign()
{
    std::string strMissions;
    for (int n = 0; n < DAYS; ++n)
        strMissions += std::string(n ? "," : "") +
                       advent::Mission(100 + n, n, n < 5 ? R"([[104, true, "3"]])" : R"([[104, false, "3"]])", R"(, "phaseid": 500)");
    return R"({"advent": {"missions": [)" + strMissions + R"(], "weeks": [[100, 101, 102, 103, 104, 105, 106],
        [107, 108, 109, 110, 111, 112, 113], [114, 115, 116, 117, 118, 119, 120], [121, 122, 123]]}})";
}

// Yields a fragment, not a whole JSON value: the leading comma lets it continue an object that
// already has members. Slot 0 asks for 5 completed missions, slot 3 for 20. Each prefix, such as
// promo.add0xx, must match the label keys filled in by SBench.
std::string Additional()
{
    std::string str = R"(, "additionalMissions": [)";
    for (int n = 0; n < SLOTS; ++n)
        str += std::string(n ? "," : "") + R"({"prefixLangId": "promo.add)" + std::to_string(n) +
               R"(xx", "missionsComplete": )" + std::to_string(5 * (n + 1)) + "}";
    return str + "]";
}

// p must not be null. Callers pass objects that Keep() has already found, and PageUpdate does not
// run when one was missing.
libzarn::ITextField* Field(libzarn::IDisplayObject* p)
{
    return static_cast<libzarn::ITextField*>(p->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
}

// Holds the one page both sides work on. The constructor sets the clock, database, labels and
// campaign before it creates the page, then looks up the objects the bare loop needs. Check bUp
// before calling Update() or Bare(): after a failed build the map can hold null pointers.
struct SBench {
    SBench()
    {
        // Five days and a little more after the start puts the clock in the sixth day. That is why
        // the first card in the bare loop has picture 5, counted from 0, and day number 6.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(advent::kAdventStart + 5 * advent::kDay + 100);
        spDatabase->missionsToken.SetTokenJson("{}");
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        localizer.Labels({{"srv.mission.step.desc.104", "Play {0} hands"}, {"srv.mission.phase.prize.500", "A ticket"},
                          {"daysOfChristmasPopup.weeklyMission.description", "Complete {0} from {1} to {2}"},
                          {"daysOfChristmasPopup.weeklyMission.reward", "Weekly prize"}});
        for (int n = 0; n < SLOTS; ++n) {
            const std::string strPrefix = "promo.add" + std::to_string(n) + "xx.";
            // The joined strings are temporaries that live until the end of this statement, so
            // their c_str() pointers hold for the whole Labels call.
            localizer.Labels({{(strPrefix + "description").c_str(), "Complete days"}, {(strPrefix + "reward").c_str(), "Prize"}});
        }
        spDatabase->campaigns.Update(ktvpokertest::PromotionsJson(Campaign()));
        harness.Build(R"({"type": "framelayout", "id": "window", "children": [
            {"type": "framelayout", "id": "pages", "width": 400, "height": 300}]})");
        // A member rather than a local, because the page is given its address and outlives the
        // constructor.
        definitions = ktvpokertest::CViewHarnessModule::Definitions(advent::PageDefinitions(CARDS, Additional(), SLOTS));
        // Show is tried only when Create succeeded, and bUp starts out as the result of both.
        bUp = page.Create(&item, harness.Find("pages"), &definitions) && page.Show(true);
        // Keep stands before && so that the lookup still runs after an earlier failure; with the
        // operands swapped, one missing object would leave the rest out of the map.
        for (const char* pszId : {"dcContainerWeeklyMissionDataDesc", "dcContainerWeeklyMissionDataProgress",
                                  "dcContainerWeeklyMission"})
            bUp = Keep(pszId) && bUp;
        for (int k = 0; k < CARDS; ++k) {
            // The empty part gives the id of the card itself, such as dcItemDayMission0, whose
            // visibility the bare loop sets.
            for (const char* pszPart : {"Symbol", "Day", "Desc", "Reward", "Calendar", "Check", ""})
                bUp = Keep("dcItemDayMission" + std::to_string(k) + pszPart) && bUp;
        }
        for (int n = 0; n < SLOTS; ++n) {
            for (const char* pszPart : {"Desc", "Reward", "Progress", ""})
                bUp = Keep("dcContainerAdditionalMission" + std::to_string(n) + pszPart) && bUp;
        }
    }
    // Stores a plain pointer, so the object must stay in the harness's tree for as long as the map
    // is used. A missing id is stored as null and reported as false.
    bool Keep(const std::string& strId)
    {
        mapObjects[strId] = harness.Find(strId).get();
        return mapObjects[strId] != nullptr;
    }
    // The fixed clock and the application factory are shared by the whole process, so both are put
    // back here.
    ~SBench()
    {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
        CKtvPokerLibApplicationFactory::Reset();
    }

    // Takes the stage lock around the refill just as Bare() does, so locking weighs the same on
    // both sides.
    void Update()
    {
        harness.Stage()->Lock();
        page.UpdateViewData();
        harness.Stage()->Unlock();
    }
    // An id that was not kept would be added here as a null pointer, so ask only for ids the
    // constructor passed to Keep().
    libzarn::IDisplayObject* Object(const std::string& strId) { return mapObjects[strId]; }
    // What the refill sets, done directly.
    void Bare()
    {
        harness.Stage()->Lock();
        libzarn::CLangLocalizer* pLocalizer = localizer.Get();
        for (int k = 0; k < CARDS; ++k) {
            const std::string strCard = "dcItemDayMission" + std::to_string(k);
            TKtvString<char> strSymbol;
            // Pictures run from daysOfChristmas/5 on card 0 to daysOfChristmas/11 on card 6, and
            // the day numbers below from 6 to 12, one higher because days are counted from 1.
            strSymbol.Format("daysOfChristmas/%d", 5 + k);
            static_cast<libzarn::IImage*>(Object(strCard + "Symbol")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                ->SetTexture(std::string(strSymbol.c_str()));
            TKtvString<char> strDay;
            strDay.Format("%d", 6 + k);
            Field(Object(strCard + "Day"))->SetText(strDay);
            Field(Object(strCard + "Day"))->SetFontColor(libzarn::SColor(advent::kCalendarActive));
            // The "3" is the value in each mission's step, so the label reads "Play 3 hands".
            Field(Object(strCard + "Desc"))->SetText(FormatStringWithTags(pLocalizer->GetText("srv.mission.step.desc.104", false).c_str(), "3"));
            Field(Object(strCard + "Desc"))->SetFontColor(libzarn::SColor(advent::kStepActive));
            Field(Object(strCard + "Reward"))->SetText(pLocalizer->GetText("srv.mission.phase.prize.500", false));
            Object(strCard + "Reward")->SetVisible(true);
            Object(strCard + "Calendar")->SetColor(libzarn::SColor(advent::kCalendarActive));
            // The cards stand for missions 5 to 11, whose steps all carry false, so no check mark
            // is shown.
            Object(strCard + "Check")->SetVisible(false);
            Object(strCard)->SetVisible(true);
        }
        // Filled in, the label reads "Complete 5 from 4 to 10".
        Field(Object("dcContainerWeeklyMissionDataDesc"))
            ->SetText(FormatStringWithTags(pLocalizer->GetText("daysOfChristmasPopup.weeklyMission.description", false).c_str(), "5", "4", "10"));
        Field(Object("dcContainerWeeklyMissionDataProgress"))->SetText("0/5");
        Object("dcContainerWeeklyMission")->SetVisible(true);
        for (int n = 0; n < SLOTS; ++n) {
            const std::string strSlot = "dcContainerAdditionalMission" + std::to_string(n);
            const std::string strPrefix = "promo.add" + std::to_string(n) + "xx.";
            Field(Object(strSlot + "Desc"))->SetText(pLocalizer->GetText((strPrefix + "description").c_str(), false));
            Field(Object(strSlot + "Reward"))->SetText(pLocalizer->GetText((strPrefix + "reward").c_str(), false));
            TKtvString<char> strProgress;
            // The four slots read 5/5, 5/10, 5/15 and 5/20, following the targets set in
            // Additional().
            strProgress.Format("%d/%d", 5, 5 * (n + 1));
            Field(Object(strSlot + "Progress"))->SetText(strProgress);
            Object(strSlot)->SetVisible(true);
        }
        harness.Stage()->Unlock();
    }

    // Members are destroyed from the bottom up, so the page goes before the definitions, harness,
    // item, database and localizer declared above it. Keep that order when adding members.
    ktvpokertest::CScopedDefaultLocalizer localizer;
    std::shared_ptr<ktvpokertest::CMissionsTestDatabase> spDatabase = std::make_shared<ktvpokertest::CMissionsTestDatabase>();
    advent::CAdventItem item;
    ktvpokertest::CViewHarnessModule harness;
    CKtvObject definitions;
    ktvpokerlib::CDaysOfChristmasPromoViewPage page;
    bool bUp = false;
    // The objects the bare loop sets, found once.
    std::map<std::string, libzarn::IDisplayObject*> mapObjects;
};

// A benchmark function receives only its state, so the world reaches it through this pointer. It
// is set only while RunAndReport runs in main.
SBench* g_pBench = nullptr;

void PageUpdate(benchmark::State& state)
{
    SBench& s = *g_pBench;
    if (!s.bUp) {
        state.SkipWithError("the page could not be built");
        return;
    }
    ktvbench::RunPaired(state, [&] { s.Update(); }, [&] { s.Bare(); });
}

} // namespace

// Name replaces the function's own name, so the goal in main is found under UPDATE_NAME.
BENCHMARK(PageUpdate)->Name(UPDATE_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    int nResult = 0;
    {
        // The inner block destroys the bench, and with it the page and stage, before the framework
        // it was built on. The result is kept outside so that it survives the block.
        SBench bench;
        g_pBench = &bench;
        nResult = ktvbench::RunAndReport(argc, argv, {{UPDATE_NAME, 3.0}});
        g_pBench = nullptr;
    }
    return nResult;
}
