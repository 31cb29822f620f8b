// The lobby's menus and screens on their hot paths, each against a baseline in the same run.
// Building the lobby menus' item views against the generic slide-menu provider with the same 8 items and item
// layout: the lobby slide menu's provider with a version line and a last-login line (goal at most 1.3x), and the
// bottom bar's context-menu provider with attention badges (goal at most 1.2x); and the last-login text alone, to
// show the zone data is not rebuilt per call (no goal). On the headless framework with real token and settings
// tables and a zone database.
// Welcome page change: the welcome screen's accordion of three pages built from the bundle's page definitions,
// changing page by swipe (300 ms changes, 16 ms frames, the next change started when one ends); one turn is one
// frame (UpdateFrame and a layout pass). Beside it the same screen whose page configurations have no ratio records,
// so only the accordion's own channels run (goal 1.2x). The page list is built once per show, never per frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/lobby/bottombar/CTalvekLobbyBottomBarContextMenu.h"
#include "client/lobby/bottombar/CTalvekLobbyBottomBarContextMenuDataProvider.h"
#include "client/lobby/slidemenu/CTalvekLobbySlideMenu.h"
#include "client/lobby/slidemenu/CTalvekLobbySlideMenuDataProvider.h"
#include "client/lobby/welcome/CTalvekWelcomeScreen.h"
#include "client/tests/lobby/bottombar/support/CLobbyBarTestDatabase.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/menus/CKtvGenericSlideMenuDataProvider.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace menus {

using ktvpokertest::CViewHarnessModule;

constexpr const char* SLIDE_NAME = "client_lobby_slide_menu_items";
constexpr const char* CONTEXT_NAME = "client_lobby_context_menu_items";
constexpr const char* LAST_LOGIN_NAME = "client_lobby_last_login_text";
constexpr int ITEMS = 8;

const std::string ITEM_VIEW = R"({"type": "group", "width": 300, "height": 56,
    "tag": {"patterns": {"icon": "0", "text": "1", "textVersion": "2", "highlightIndicator": "3",
                         "attentionIndicator": "3"}},
    "children": [{"type": "image", "width": 16, "height": 16}, {"type": "text", "width": 150, "height": 56},
                 {"type": "text", "width": 120, "height": 56}, {"type": "group", "width": 10, "height": 10}]})";

std::string PlainItems()
{
    std::string str;
    for (int n = 0; n < ITEMS; ++n)
        str += (n ? ", " : "") + std::string(R"({"text": "item", "icon": "dot", "actionId": 1})");
    return "[" + str + "]";
}

// Eight items: six plain, the version line and the last-login line.
std::string SlideItems()
{
    std::string str;
    for (int n = 0; n < ITEMS - 2; ++n)
        str += R"({"text": "item", "icon": "dot", "actionId": 1}, )";
    return "[" + str + R"({"text": "version", "versionTextId": "v", "versionTextActionId": 5}, )" +
           R"({"text": "last", "showSpecialDataType": 1}])";
}

std::string ContextItems()
{
    std::string str;
    for (int n = 0; n < ITEMS; ++n)
        str += (n ? ", " : "") + std::string(R"({"text": "item", "icon": "dot", "attentionSignUpdateMessages": [)") +
               std::to_string(120000 + 3 * n) + ", " + std::to_string(120001 + 3 * n) + ", " +
               std::to_string(120002 + 3 * n) + "]}";
    return "[" + str + "]";
}

std::string Definitions(const std::string& strItems)
{
    return R"({"mItemsList": )" + strItems + R"(, "mItemObjectLandscape": )" + ITEM_VIEW + R"(,
        "bareItemsList": )" + PlainItems() + R"(, "bareItemObjectLandscape": )" + ITEM_VIEW + "}";
}

constexpr const char* MENU_TREE = R"({"type": "group", "id": "%s", "width": 300, "height": 480,
    "tag": {"itemsDefPrefix": "m", "menuListPattern": "0"},
    "children": [{"type": "listview", "width": 300, "height": 480}]})";

std::string Tree(const char* pszId)
{
    std::string str(MENU_TREE);
    str.replace(str.find("%s"), 2, pszId);
    return str;
}

class CBenchApp : public ktvpokerlib::CKtvPokerLibApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// Builds every item of the provider into recycled views, as a list rebuilding its items does.
template <typename TProvider>
void BuildAll(TProvider& provider, std::vector<std::shared_ptr<libzarn::IDisplayObject>>& vecViews)
{
    vecViews.resize(static_cast<size_t>(ITEMS));
    for (int n = 0; n < ITEMS; ++n)
        vecViews[static_cast<size_t>(n)] = provider.GetDisplayObject(n, vecViews[static_cast<size_t>(n)]);
}

template <typename TMenu, typename TProvider>
void MenuItems(benchmark::State& state, const std::string& strItems)
{
    ktvpokertest::CLobbyBarTestDatabase db;
    db.LogIn(R"("jurisdiction": "SE", "lastlogin": 1700000000)");
    CViewHarnessModule harness;
    CKtvObject definitions = CViewHarnessModule::Definitions(Definitions(strItems));
    auto spMenu = std::make_shared<TMenu>();
    if (!harness.IsUp() || !harness.Build(Tree("menu")) || !harness.Bind(spMenu, "menu", &definitions)) {
        state.SkipWithError("no menu");
        return;
    }
    auto spProvider = std::dynamic_pointer_cast<TProvider>(spMenu->GetDataProvider());
    ktvpokerlib::CKtvGenericSlideMenuDataProvider bare;
    if (!spProvider || !bare.Initialize(definitions, "bare") || spProvider->GetCount() != ITEMS) {
        state.SkipWithError("no provider");
        return;
    }
    spMenu->OnMessage(nullptr, 109011, ktvpokertest::Json(R"({"unreadMessages": 2})"));
    for (int n = 0; n < 2; ++n)
        spMenu->OnMessage(nullptr, 120000 + 3 * n, CKtvVariant());
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecSubject;
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecBare;
    ktvbench::RunPaired(
        state, [&] { BuildAll(*spProvider, vecSubject); }, [&] { BuildAll(bare, vecBare); });
}

void SlideMenuItems(benchmark::State& state)
{
    MenuItems<CTalvekLobbySlideMenu, CTalvekLobbySlideMenuDataProvider>(state, SlideItems());
}

void ContextMenuItems(benchmark::State& state)
{
    MenuItems<CTalvekLobbyBottomBarContextMenu, CTalvekLobbyBottomBarContextMenuDataProvider>(state, ContextItems());
}

// The last-login text against one plain strftime-like formatting of the same moment in UTC: the zone data is read
// once, not per call.
void LastLoginText(benchmark::State& state)
{
    int64_t llMoment = 1700000000;
    ktvbench::RunPaired(
        state,
        [&] { benchmark::DoNotOptimize(CTalvekLobbySlideMenuDataProvider::FormatLastLogin(++llMoment)); },
        [&] {
            benchmark::DoNotOptimize(
                ktvpokerlib::CDateTimeUtil::FormatTimestamp(++llMoment, "%d-%m-%Y", false, false, false));
        });
}

} // namespace menus

namespace welcome {

using MC = libzarn::CMeasureConstraint;
using Accordion = ktvpokerlib::CGameLabSectionPagesAccordion;

const std::string BUNDLE_DEFINITION = std::string(KTV_CLIENT_BUNDLE_DIR) + "/assets/lobby/lobby-Desktop.rdf.bin";
constexpr const char* PAGES = R"([{"id": "one", "prefixPageBaseDefId": "welcomePageIntro"},
    {"id": "two", "prefixPageBaseDefId": "welcomePageIntro"}, {"id": "three", "prefixPageBaseDefId": "welcomePageIntro"}])";
constexpr const char* TREE = R"({"type": "framelayout", "id": "bench", "width": 760, "height": 500, "children": [
    {"type": "gameLabAccordion", "id": "benchAccordionCtrl", "width": 720, "height": 380, "animatePageChange": true,
     "durationAnimationPageChangeBySwipe": 300}]})";
constexpr const char* RANGE_KEYS[] = {
    "ratioRangesAnimationPageChangeByBookmarkTouchPageBecomesVisible",
    "ratioRangesAnimationPageChangeByBookmarkTouchPageHides",
    "ratioRangesAnimationIntermediatePageChangeByBookmarkTouch",
    "ratioRangesAnimationPageChangeBySwipePageBecomesVisible",
    "ratioRangesAnimationPageChangeBySwipePageHides",
};

CKtvVariant Json(const char* text)
{
    ktvdefparser::CKtvDefinitionParser2 parser(text, static_cast<int>(std::char_traits<char>::length(text)), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

libzarn::CDisplayObjectsCreator* Creator()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    libzarn::CDisplayObjectsCreator* pCreator = pBoss->GetDisplayObjectsCreator();
    if (!pCreator->IsObjectRegisteredByType("gameLabAccordion"))
        pCreator->Register("gameLabAccordion", &Accordion::CreateWithInit);
    return pCreator;
}

struct SWelcome {
    ktvpokertest::CPayloadRecordingWindow window;
    std::shared_ptr<libzarn::CStage> stage = std::make_shared<libzarn::CStage>(&window);
    CKtvObject definitions;
    CTalvekWelcomeScreen screen;
    Accordion* pAccordion = nullptr;
    int nTarget = 1;

    explicit SWelcome(bool bRecords)
    {
        stage->SetSize(1000, 600);
        definitions.Deserialize(BUNDLE_DEFINITION.c_str());
        CKtvVariant configuration;
        definitions.GetParameter(CTalvekWelcomeScreen::CONFIGURATION_ID, configuration);
        configuration.AddToMap("pages", Json(PAGES));
        definitions.SetParameter(CTalvekWelcomeScreen::CONFIGURATION_ID, configuration);
        if (!bRecords) {
            CKtvVariant page;
            definitions.GetParameter("welcomePageIntroConfiguration", page);
            CKtvVariant stripped;
            stripped.CopyFrom(page);
            for (const char* pszKey : RANGE_KEYS)
                stripped.AsMap().erase(pszKey);
            definitions.SetParameter("welcomePageIntroConfiguration", stripped);
        }
        auto spTree = Creator()->CreateDisplayObjectFromDefWithChildren(Json(TREE));
        stage->AddChild(spTree, false);
        pAccordion = static_cast<Accordion*>(stage->GetDisplayObjectPtr("benchAccordionCtrl").get());
        if (!screen.Create(spTree, &definitions) || !screen.Show(true) || screen.GetAvailablePagesCount() != 3)
            std::abort();
        Lay();
        // The measured path is a running change: the first one must reach its page.
        int nFrames = 0;
        for (Frame(); pAccordion->GetCurrentPageIndex() != 1 && nFrames < 1000; ++nFrames)
            Frame();
        if (nFrames < 5 || nFrames >= 1000)
            std::abort();
    }
    void Lay()
    {
        pAccordion->Measure(MC::Make(720, MC::AT_MOST), MC::Make(380, MC::AT_MOST));
        pAccordion->Layout(0, 0, pAccordion->GetMeasuredWidth(), pAccordion->GetMeasuredHeight());
    }
    void Frame()
    {
        if (!pAccordion->IsAnimationActive() && pAccordion->GetNextCurrentPageIndex() < 0) {
            nTarget = (pAccordion->GetCurrentPageIndex() + 1) % 3;
            pAccordion->BrowseToPage(nTarget, ktvpokerlib::IGameLabSectionPagesAccordion::ANIMATION_PAGE_CHANGE_BY_SWIPE);
        }
        pAccordion->UpdateFrame(16);
        Lay();
    }
};

void WelcomePageChange(benchmark::State& state)
{
    SWelcome records(true);
    SWelcome bare(false);
    ktvbench::RunPaired(state, [&] { records.Frame(); }, [&] { bare.Frame(); },
                        [&] {
                            records.window.Clear();
                            bare.window.Clear();
                        });
}

} // namespace welcome

BENCHMARK(menus::SlideMenuItems)->Name(menus::SLIDE_NAME)->UseManualTime();
BENCHMARK(menus::ContextMenuItems)->Name(menus::CONTEXT_NAME)->UseManualTime();
BENCHMARK(menus::LastLoginText)->Name(menus::LAST_LOGIN_NAME)->UseManualTime();
BENCHMARK(welcome::WelcomePageChange)->Name("welcome_page_change_frame")->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    auto upApp = std::make_unique<menus::CBenchApp>();
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    return ktvbench::RunAndReport(argc, argv, {{menus::SLIDE_NAME, 1.3}, {menus::CONTEXT_NAME, 1.2}, {menus::LAST_LOGIN_NAME, 0},
                                                {"welcome_page_change_frame", 1.2}});
}
