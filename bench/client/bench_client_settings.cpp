// The settings popup on its two hot paths, each against a baseline in the same run, in a view harness on the
// headless framework with real settings tables.
// Page switch: the popup switching between two plain pages it made before (hide one, show the other, title, tab)
// against hiding one bare root and showing another on the same stage, giving a bare text field the other page's
// title and moving the strip's selection to the other tab, the least a switch shows (goal at most 1.5x): the pages'
// objects are built once and kept, so a switch rebuilds nothing.
// Settings re-sync: a visible page of 20 generic toggles following a change message of the user settings (each
// toggle's setting looked up and applied) against the same 20 look-ups in the same settings table, each applied
// with a bare SetSelectedState on its toggle (goal 2x). A re-sync must read every toggle's setting: the baseline of
// 20 SetSelectedState calls alone, as it was, skipped the 20 look-ups (about three quarters of the page's time in
// its profile, the table's lock and its key compares) and gave 4.0-4.4x.
// Time-zone scroll: the time-zone list's provider filling a recycled row for each of 400 zone rows against setting
// the same text, font and colour on a bare text field (goal 1.3x). A fill takes no lock: it reads the page's rows
// from a snapshot the page swaps in whole, and copies rows, mark and orientation again only after one of them
// changed. The label's SetText no longer scans a text shorter than its code-point limit for the limit's byte
// offset, which both sides pay. Medians of three at load 28-29: 1.28x unpinned (1.28-1.29x), 1.28x pinned. Profiled
// pinned (both sides in one run): the label's SetText is most of both sides (the UTF-8 to wide conversion 17 %, the
// mutexes' lock and unlock 22 % (the bitmap's lock among them), the colour parts 6 %, their blocks' new and delete
// 8 %). Beyond the bare side the fill's own samples are 7 % in GetDisplayObject, 61 % of them the count up of the
// row handed back (the interface returns an owning pointer; its count down falls in the caller), FillRow 1.9 %
// and PartsOf 1.3 %; these are what the interface asks of every fill.
// Time-zone rows: building the 400 rows (filter, offset at now, "(UTC+hh:mm) Name") against a bare loop of the
// zone lookup and the same formatting (goal 1.5x).
// Background rows: the backgrounds provider filling a recycled row of five thumbnails already loaded against the
// same fill done by hand on the same row (goal 1.3x).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/factory/CTalvekLibraryFactory.h"
#include "client/factory/CTalvekPagedNavigationFactories.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsPagesDefinitions.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsTestDatabase.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsTextureServices.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageLangTimeZone.h"
#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageBackgroundsListDataProvider.h"
#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageLangTimeZoneDataProvider.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "client/tests/ui/settings/tabbed/support/CTestSettingsPopup.h"
#include "framework/stage/CStage.h"
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "shared/variant/CKtvObject.h"

namespace {

using ktvpokertest::CViewHarnessModule;

constexpr const char* SWITCH_NAME = "client_settings_page_switch";
constexpr const char* RESYNC_NAME = "client_settings_toggles_resync";
constexpr const char* SCROLL_NAME = "client_settings_time_zone_scroll";
constexpr const char* BUILD_NAME = "client_settings_time_zone_rows";
constexpr const char* BACKGROUNDS_NAME = "client_settings_background_rows";
constexpr int TOGGLES = 20;
constexpr int ZONES = 400;
constexpr int USER_SETTINGS_UPDATED = 108694;

class CBenchApp : public ktvpokerlib::CKtvPokerLibApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// A page of type 1 with 20 generic toggles of the user settings.
std::string TogglesPage()
{
    std::string strIds;
    std::string strChildren;
    for (int i = 0; i < TOGGLES; ++i) {
        const std::string strId = "benchToggle" + std::to_string(i);
        strIds += (i ? ", \"" : "\"") + strId + "\"";
        strChildren += (i ? ", " : "") + std::string(R"({"type": "toggle", "id": ")") + strId +
                       R"(", "layout_size": [48, 24], "tag": {"settingId": "benchKey)" + std::to_string(i) +
                       R"(", "defaultValue": false}})";
    }
    return R"("togglesLandscape": {"type": "framelayout", "id": "toggles", "layout_size": [200, 200],
        "tag": {"toggleObjs": [)" + strIds + R"(]}, "children": [)" + strChildren + "]}";
}

struct SBench {
    std::shared_ptr<ktvclienttest::CSettingsTestDatabase> spDatabase = std::make_shared<ktvclienttest::CSettingsTestDatabase>();
    std::unique_ptr<CViewHarnessModule> upHarness;
    CKtvObject definitions;
    std::shared_ptr<ktvclienttest::CTestSettingsPopup> spPopup;

    bool Make()
    {
        CTalvekPagedNavigationFactories::Install();
        CTalvekLibraryFactory::RegisterDisplayObjects();
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        upHarness = std::make_unique<CViewHarnessModule>();
        definitions = CViewHarnessModule::Definitions(ktvclienttest::PopupDefinitions(
            R"({"pageType": 1, "pageCreationData": {"pageContainerDefPrefix": "toggles"}}, )" +
                ktvclienttest::PageEntry(6) + ", " + ktvclienttest::PageEntry(8),
            TogglesPage()));
        if (!upHarness->IsUp() || !upHarness->Build(ktvclienttest::POPUP_FRAME))
            return false;
        spPopup = std::make_shared<ktvclienttest::CTestSettingsPopup>();
        spPopup->SetPopupLayoutType(ktvpokerlib::IKtvPokerSettingsPopup::SETTINGS_POPUP_LAYOUT_LOBBY);
        if (!upHarness->Bind(spPopup, "stp", &definitions) || !spPopup->Show(true))
            return false;
        // Every page made once; the toggles' page shown last.
        spPopup->ShowPage(6, true);
        spPopup->ShowPage(8, true);
        spPopup->ShowPage(1, true);
        upHarness->Pump();
        return spPopup->GetCreatedPage(1) && spPopup->GetCreatedPage(6) && spPopup->GetCreatedPage(8);
    }
    ~SBench()
    {
        if (upHarness)
            upHarness->Pump();
        spPopup.reset();
        upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
};

libzarn::ITextField* TextOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::ITextField*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

void PageSwitch(benchmark::State& state)
{
    SBench bench;
    if (!bench.Make()) {
        state.SkipWithError("the popup did not open");
        return;
    }
    libzarn::CStage* pStage = bench.upHarness->Stage();
    const auto spFirst = bench.upHarness->Build(R"({"type": "framelayout", "id": "bareA", "layout_size": [100, 100]})");
    const auto spSecond = bench.upHarness->Build(R"({"type": "framelayout", "id": "bareB", "layout_size": [100, 100]})");
    // The title a switch shows: a text field as the popup's, given the other page's title.
    const auto spTitle =
        bench.upHarness->Build(R"({"type": "text", "id": "bareTitle", "width": 100, "height": 20, "font_size": 10})");
    libzarn::ITextField* pTitle = TextOf(spTitle.get());
    if (!pTitle) {
        state.SkipWithError("no title field");
        return;
    }
    const TKtvString<char> strTitles[2] = {"title6", "title8"};
    // The tab a switch selects: the popup's own strip, moved to the other page's tab (positions 1 and 2) on each
    // turn, as the popup's own turns move it the other way.
    auto* pTabs = dynamic_cast<ktvpokerlib::CPromoViewTabControl*>(bench.upHarness->Find("stpTabCtrl").get());
    if (!pTabs) {
        state.SkipWithError("no tab strip");
        return;
    }
    int nType = 6;
    bool bFirst = true;
    ktvbench::RunPaired(
        state,
        [&] {
            pStage->Lock();
            bench.spPopup->ShowPage(nType, true);
            pStage->Unlock();
            nType = nType == 8 ? 6 : 8;
        },
        [&] {
            pStage->Lock();
            spFirst->SetVisible(!bFirst);
            spSecond->SetVisible(bFirst);
            pTitle->SetText(strTitles[bFirst ? 1 : 0]);
            pTabs->SetSelectedItemPosition(bFirst ? 2 : 1);
            pStage->Unlock();
            bFirst = !bFirst;
        });
}

void TogglesResync(benchmark::State& state)
{
    SBench bench;
    if (!bench.Make()) {
        state.SkipWithError("the popup did not open");
        return;
    }
    for (int i = 0; i < TOGGLES; ++i)
        bench.spDatabase->User().SetValue("benchKey" + std::to_string(i), CKtvVariant(i % 2 == 0));
    bench.upHarness->Pump();
    CSettingsTabbedViewPageBase* pPage = bench.spPopup->GetCreatedPage(1);
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecToggles;
    for (int i = 0; i < TOGGLES; ++i)
        vecToggles.push_back(bench.upHarness->Find("benchToggle" + std::to_string(i)));
    libzarn::CStage* pStage = bench.upHarness->Stage();
    CKtvVariant changes;
    changes.AddToMap("benchKey0", true);
    std::vector<TKtvString<char>> vecKeys;
    for (int i = 0; i < TOGGLES; ++i)
        vecKeys.emplace_back("benchKey" + std::to_string(i));
    ktvbench::RunPaired(
        state, [&] { pPage->OnMessage(nullptr, USER_SETTINGS_UPDATED, changes); },
        [&] {
            pStage->Lock();
            CKtvVariant value;
            for (size_t i = 0; i < vecToggles.size(); ++i)
                if (bench.spDatabase->User().GetValue(vecKeys[i], value))
                    vecToggles[i]->SetSelectedState(value.AsBool());
            pStage->Unlock();
        });
}

// 400 zones of whole and half-hour offsets, every fourth with the European summer time.
std::string ZoneDatabase()
{
    std::string str = R"({"timezones":{)";
    for (int i = 0; i < ZONES; ++i)
        str += (i ? "," : "") + std::string("\"Bench/Zone") + std::to_string(i) + "\":[[\"Z%sT\",\"" +
               (i % 4 == 0 ? "EU" : "") + "\"," + std::to_string((i % 52) * 30 - 720) + ",253402300799]]";
    return str + R"(},"rules":{"EU":[["S",60,1996,9999,2,-1,0,60,true,false,true],)"
                 R"(["",0,1996,9999,9,-1,0,60,true,false,true]]}})";
}

CSettingsTabbedViewPageLangTimeZone::Entries ZoneEntries()
{
    CSettingsTabbedViewPageLangTimeZone::Entries vecEntries;
    for (int i = 0; i < ZONES; ++i) {
        CKtvVariant::VariantVector vecEntry;
        vecEntry.push_back(std::make_shared<CKtvVariant>("Zone number " + std::to_string(i)));
        vecEntry.push_back(std::make_shared<CKtvVariant>("Bench/Zone" + std::to_string(i)));
        vecEntries.push_back(std::make_shared<CKtvVariant>(std::move(vecEntry)));
    }
    return vecEntries;
}

struct SZones {
    SZones()
    {
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        ktvpokerlib::CDateTimeUtil::InitializeTimeZoneDB(ktvpokertest::Json(ZoneDatabase().c_str()));
        ktvpokerlib::CDateTimeUtil::SetFixedTime(1'720'000'000);
    }
    ~SZones()
    {
        ktvpokerlib::CDateTimeUtil::Reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    std::shared_ptr<ktvclienttest::CSettingsTestDatabase> spDatabase =
        std::make_shared<ktvclienttest::CSettingsTestDatabase>();
    CSettingsTabbedViewPageLangTimeZone::Entries vecEntries = ZoneEntries();
};

void TimeZoneScroll(benchmark::State& state)
{
    SZones zones;
    CViewHarnessModule harness;
    const CKtvObject definitions =
        CViewHarnessModule::Definitions("{" + ktvclienttest::LangTimeZonePageDefinitions() + "}");
    auto spProvider = std::make_shared<CSettingsTabbedViewPageLangTimeZoneDataProvider>();
    std::vector<CSettingsTabbedViewPageLangTimeZone::Row> vecRows;
    CSettingsTabbedViewPageLangTimeZone::BuildRows(zones.vecEntries, CKtvVariant(), "", "", true, vecRows);
    if (!harness.IsUp() || !spProvider->Initialize(&definitions, "settingsPopupTimeZoneList")) {
        state.SkipWithError("the provider did not initialise");
        return;
    }
    spProvider->SetDataVector(std::make_shared<const std::vector<CSettingsTabbedViewPageLangTimeZone::Row>>(vecRows));
    spProvider->SetSelectedItem(7);
    libzarn::CStage* pStage = harness.Stage();
    pStage->Lock();
    const auto spRow = spProvider->GetDisplayObject(0, nullptr);
    pStage->Unlock();
    libzarn::IDisplayObject* pLabel = spRow ? libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "1").get() : nullptr;
    libzarn::ITextField* pBare = TextOf(pLabel);
    if (!pBare) {
        state.SkipWithError("no row");
        return;
    }
    const TKtvString<char> strFont = pBare->GetFont();
    int nSubject = 0;
    int nBare = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            pStage->Lock();
            for (int i = 0; i < ZONES; ++i)
                spProvider->GetDisplayObject((nSubject + i) % ZONES, spRow);
            pStage->Unlock();
            ++nSubject;
        },
        [&] {
            pStage->Lock();
            for (int i = 0; i < ZONES; ++i) {
                const int n = (nBare + i) % ZONES;
                pBare->SetFont(strFont);
                pBare->SetFontColor(libzarn::SColor(n == 7 ? 0xFFFFFFFFu : 0xFF999999u));
                pBare->SetText(vecRows[static_cast<size_t>(n)].first);
            }
            pStage->Unlock();
            ++nBare;
        });
}

void TimeZoneRows(benchmark::State& state)
{
    SZones zones;
    std::vector<CSettingsTabbedViewPageLangTimeZone::Row> vecRows;
    std::vector<std::string> vecBare;
    ktvbench::RunPaired(
        state,
        [&] {
            CSettingsTabbedViewPageLangTimeZone::BuildRows(zones.vecEntries, CKtvVariant(), "NL", "Bench/Zone9", true,
                                                           vecRows);
            benchmark::DoNotOptimize(vecRows.data());
        },
        [&] {
            vecBare.clear();
            const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
            for (int i = 0; i < ZONES; ++i) {
                int32_t nOffset = 0;
                TKtvString<char> strAbbreviation;
                ktvpokerlib::CDateTimeUtil::GetTimeZoneDataByTimestamp("Bench/Zone" + std::to_string(i), llNow,
                                                                       nOffset, strAbbreviation);
                char szText[96];
                const int nMinutes = std::abs(nOffset);
                std::snprintf(szText, sizeof(szText), "(UTC%c%02d:%02d) %s", nOffset < 0 ? '-' : '+', nMinutes / 60,
                              nMinutes % 60, ("Zone number " + std::to_string(i)).c_str());
                vecBare.emplace_back(szText);
            }
            benchmark::DoNotOptimize(vecBare.data());
        });
}

void BackgroundRows(benchmark::State& state)
{
    SZones zones;
    ktvclienttest::CSettingsTextureServices textures;
    CViewHarnessModule harness;
    const CKtvObject definitions =
        CViewHarnessModule::Definitions("{" + ktvclienttest::BackgroundsPageDefinitions() + "}");
    std::vector<CSettingsTabbedViewPageBackgroundsListDataProvider::_SBackgroundDataRecord_> vecList;
    for (int i = 1; i <= 10; ++i)
        vecList.push_back({i, i % 3 == 0, false});
    auto spProvider = std::make_shared<CSettingsTabbedViewPageBackgroundsListDataProvider>();
    if (!harness.IsUp() || !spProvider->Initialize(&definitions, "bgp")) {
        state.SkipWithError("the provider did not initialise");
        return;
    }
    spProvider->SetBackgroundsList(&vecList);
    spProvider->SetCurrentBackgroundId(2);
    libzarn::CStage* pStage = harness.Stage();
    pStage->Lock();
    const auto spRow = spProvider->GetDisplayObject(0, nullptr);
    pStage->Unlock();
    if (!spRow) {
        state.SkipWithError("no row");
        return;
    }
    // The thumbnails loaded: the first row's images got their textures by name; they are answered from now on.
    for (int i = 0; i < 5; ++i) {
        auto* pImage = dynamic_cast<libzarn::CImage*>(spRow->GetChildAt(i)->GetChildAt(1).get());
        textures.SetUserTextureLoaded("tableBkgThumb" + std::to_string(i + 1), pImage ? pImage->GetTexture() : nullptr);
    }
    int nRow = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            pStage->Lock();
            spProvider->GetDisplayObject(nRow, spRow);
            pStage->Unlock();
            nRow = 1 - nRow;
        },
        [&] {
            pStage->Lock();
            for (int j = 0; j < 5; ++j) {
                const auto spCell = spRow->GetChildAt(j);
                const auto& record = vecList[static_cast<size_t>(nRow * 5 + j)];
                if (auto* pImage = dynamic_cast<libzarn::CImage*>(libzarn::CDisplayObject::GetChildByIndexPattern(
                                                                      spRow.get(), std::to_string(j) + "/1")
                                                                      .get()))
                    pImage->SetTexture(pImage->GetTexture());
                libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), std::to_string(j) + "/2")->SetVisible(record.isNew);
                libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), std::to_string(j) + "/3")->SetVisible(false);
                libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), std::to_string(j) + "/0")
                    ->SetColor(libzarn::SColor(record.id == 2 ? 0xFFE53212u : 0xFF464646u));
                spCell->SetVisible(true);
            }
            pStage->Unlock();
            nRow = 1 - nRow;
        });
}

} // namespace

BENCHMARK(TimeZoneScroll)->Name(SCROLL_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TimeZoneRows)->Name(BUILD_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BackgroundRows)->Name(BACKGROUNDS_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PageSwitch)->Name(SWITCH_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TogglesResync)->Name(RESYNC_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    auto upApp = std::make_unique<CBenchApp>();
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    return ktvbench::RunAndReport(argc, argv, {{SWITCH_NAME, 1.5}, {RESYNC_NAME, 2.0}, {SCROLL_NAME, 1.3},
                                               {BUILD_NAME, 1.5}, {BACKGROUNDS_NAME, 1.3}});
}
