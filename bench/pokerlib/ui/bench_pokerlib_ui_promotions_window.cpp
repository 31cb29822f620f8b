// The promotions window on its hot paths, each against a bare loop in the same run. First: the tabs are refreshed
// and rebuilt for 30 promotions (the items read and sorted, every tab object repainted with its colours and
// progress text), against a bare stable sort of 30 pointers and the same 30 tabs painted through their parts
// found once (goal 4x). Second: the player switches between two promotions whose pages are made already (title,
// opt-in, header and banner set again, the previous page hidden), against the item's title written and a pair of
// visibility changes (goal 3x).
// Third: the whole window shown and hidden with 10 promotions, which must stay within one frame (16 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/support/CPromotionsWindowFakes.h"
#include "pokerlib/ui/promotions/CCombinedPromotionsView.h"
#include "pokerlib/ui/promotions/CCombinedPromotionsViewTabCtrlDataProvider.h"

namespace {

// Measures the promotions window at two levels: the tab data provider driven directly, and the
// whole window driven through its show and page calls. Each measurement builds its own setup,
// which installs a fake promotions helper as the service the library asks for, parses the two
// definitions here and puts the window's tree on a stage. The service query is shared by the whole
// process, so a setup resets it when it goes and two setups should not overlap. After the
// benchmarks, main times a single opening on a fresh setup.
constexpr const char* DEFINITIONS = R"({"defCombinedPromoViewConfig": {"dataProviderDataPrefix": "tabs"},
    "tabsLandscapeTabItem": {"type": "framelayout", "layout_size": [40, 20], "children": [
        {"type": "quad", "width": 40, "height": 20}, {"type": "image", "width": 10, "height": 10},
        {"type": "quad", "width": 4, "height": 4},
        {"type": "framelayout", "layout_size": [30, 10], "children": [
            {"type": "quad", "width": 30, "height": 10}, {"type": "text", "width": 30, "height": 10, "font_size": 8}]}]},
    "tabsLandscapeTabNavigationItem": {"type": "framelayout", "layout_size": [20, 20]},
    "tabsLandscapeTabItemRenderData": {"childrenPatterns": {"itemBackground": "0", "iconPromo": "1",
        "iconAttention": "2", "containerProgress": "3", "backgroundProgress": "3/0", "textProgress": "3/1"}}})";

// The tab control's type is not a plain display object: it must be registered with the creator
// before this text is turned into objects. The benchmarks also look up some of these ids by name,
// so the ids have to match there.
constexpr const char* WINDOW = R"({"type": "framelayout", "id": "cpw", "layout_size": [320, 240], "children": [
    {"type": "promoviewtabctrl", "id": "cpwTabCtrl", "orientation": "horizontal", "layout_size": [300, 20],
     "tabItemDesignedDimension": 40},
    {"type": "text", "id": "cpwPromotionTitleText", "width": 100, "height": 20, "font_size": 10},
    {"type": "text", "id": "cpwPromotionSubTitleText", "width": 100, "height": 20, "font_size": 10},
    {"type": "image", "id": "cpwBannerImage", "width": 40, "height": 20},
    {"type": "group", "id": "cpwButtonOptIn", "width": 10, "height": 10},
    {"type": "group", "id": "cpwContextViewSelector", "width": 10, "height": 10},
    {"type": "framelayout", "id": "cpwPagesContainer", "layout_size": [320, 200]}]})";

// A page that keeps no record of its calls: the recording page's lists would grow with every switch measured.
class CQuietPage : public ktvpokertest::CRecordingPage {
public:
    // Keeps just the latest visibility and reports success, so a page costs the same after
    // thousands of switches as after the first.
    bool Show(bool bShow) override
    {
        bVisible = bShow;
        return true;
    }
    void SetPromotionProviderItem(ktvpokerlib::IPromotionProviderItem*) override {}
};

// Replaces the window's page factory, so the pages made through it are quiet ones whatever name
// and item are asked for. That leaves the window's own work as the thing being timed.
class CBenchWindow : public ktvpokerlib::CCombinedPromotionsView {
public:
    std::shared_ptr<ktvpokerlib::IPromotionPagesView> CreateUnknownPromotionViewInstance(
        const char*, ktvpokerlib::IPromotionProviderItem*) override
    {
        return std::make_shared<CQuietPage>();
    }
};

// Owns what a measurement needs: the fake items, the definitions and the stage with the window's
// tree. Objects built on it keep to its lifetime, so the benchmarks declare it first and it is
// destroyed last.
struct SSetup {
    SSetup(size_t nItems)
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        // The boss is a singleton and several setups are made in one process, so the creator is
        // installed just once and later setups reuse it; the type registration below is checked
        // for the same reason.
        if (!pBoss->GetDisplayObjectsCreator())
            pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        libzarn::CDisplayObjectsCreator* pCreator = pBoss->GetDisplayObjectsCreator();
        if (!pCreator->IsObjectRegisteredByType("promoviewtabctrl"))
            pCreator->Register("promoviewtabctrl", &ktvpokerlib::CPromoViewTabControl::CreateWithInit);
        // The lambda captures this setup, so the query must not outlive it; the destructor's Reset
        // sees to that. Any other service id is answered with false.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&helper);
            return true;
        });
        for (size_t i = 0; i < nItems; ++i) {
            // The second argument repeats every four items while the third rises by one, so
            // promo0, promo4 and promo8 share the former and differ in the latter.
            ktvpokertest::CFakeTabItem* pItem = helper.Add("promo" + std::to_string(i), static_cast<int32_t>(i % 4),
                                                           1'800'000'000 + i);
            pItem->nValue = static_cast<int32_t>(i);
            pItem->nLimit = 40;
            pItem->strIcon = "icon";
        }
        definitions = ktvpokertest::CViewHarnessModule::Definitions(DEFINITIONS);
        stage = std::make_shared<libzarn::CStage>(&window);
        tree = pCreator->CreateDisplayObjectFromDefWithChildren(ktvpokertest::CViewHarnessModule::DefinitionValue(WINDOW));
        stage->AddChild(tree, true);
    }
    ~SSetup() { CKtvPokerLibApplicationFactory::Reset(); }

    ktvpokertest::CFakeItemsHelper helper;
    CKtvObject definitions;
    // Declared before the stage that is given its address, so it is destroyed after the stage.
    ktvtest::CRecordingWindow window{libzarn::TSize<int>(320, 240)};
    std::shared_ptr<libzarn::CStage> stage;
    std::shared_ptr<libzarn::IDisplayObject> tree;
};

// Builds 30 tabs once, then repaints those same objects from both sides: through the provider, and
// through part pointers gathered in advance. Creation and part lookup therefore stay out of the
// measured time.
void RefreshAndRebuildTabs(benchmark::State& state)
{
    SSetup s(30);
    ktvpokerlib::CCombinedPromotionsViewTabCtrlDataProvider provider;
    // The prefix must match the start of the tab keys in the definitions, such as
    // tabsLandscapeTabItem.
    provider.Create("tabs", &s.definitions);
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecTabs(30);
    for (int i = 0; i < 30; ++i)
        vecTabs[static_cast<size_t>(i)] = provider.GetItemDisplayObject(i, false, nullptr);
    std::vector<ktvpokertest::CFakeTabItem*> vecItems;
    // The helper keeps ownership; these plain pointers hold good while the setup lives and its
    // list is left alone.
    for (const auto& up : s.helper.vecItems)
        vecItems.push_back(up.get());
    // The bare side paints the same tabs through their parts, found once: background, icon, attention mark,
    // progress container with its background and text.
    struct SParts {
        std::shared_ptr<libzarn::IDisplayObject> spBackground, spIcon, spAttention, spContainer, spProgress, spText;
        libzarn::IImage* pIcon = nullptr;
        libzarn::ITextField* pText = nullptr;
    };
    std::vector<SParts> vecParts(30);
    for (size_t i = 0; i < 30; ++i) {
        libzarn::IDisplayObject* pTab = vecTabs[i].get();
        SParts& parts = vecParts[i];
        // The child indexes repeat the childrenPatterns of the definitions: 0 to 3 on the tab
        // itself, then 3/0 and 3/1 inside the container. Changing the tab's layout means changing
        // both.
        parts.spBackground = pTab->GetChildAt(0);
        parts.spIcon = pTab->GetChildAt(1);
        parts.spAttention = pTab->GetChildAt(2);
        parts.spContainer = pTab->GetChildAt(3);
        parts.spProgress = parts.spContainer->GetChildAt(0);
        parts.spText = parts.spContainer->GetChildAt(1);
        // The interface pointers are looked up once and kept; the shared pointers beside them keep
        // the objects alive.
        parts.pIcon = static_cast<libzarn::IImage*>(parts.spIcon->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
        parts.pText = static_cast<libzarn::ITextField*>(
            parts.spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    }
    // Index 0 is the colour of an unselected tab and index 1 that of the selected one.
    const libzarn::SColor colors[2] = {libzarn::SColor(0x80222222u), libzarn::SColor(0xff333333u)};
    const std::string strIcon = "icon";
    // Each side advances its own counter, so its selection moves on by one tab per pass, from 29
    // back to 0, no matter how the passes are interleaved.
    int nSelected = 0;
    int nBareSelected = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            // The data is refreshed before the tabs are asked for, and each existing tab is passed
            // back in to be painted again, where the first loop passed null.
            provider.RefreshProviderData();
            nSelected = (nSelected + 1) % 30;
            for (int i = 0; i < 30; ++i)
                provider.GetItemDisplayObject(i, i == nSelected, vecTabs[static_cast<size_t>(i)]);
        },
        [&] {
            // Sorting a copy leaves the source order alone, so every pass has the same unsorted
            // list to sort.
            std::vector<ktvpokertest::CFakeTabItem*> vecSorted = vecItems;
            std::stable_sort(vecSorted.begin(), vecSorted.end(), [](const auto* a, const auto* b) {
                // Lower priority values come first, and equal ones are ordered by the earlier
                // expiry.
                return a->nPriority != b->nPriority ? a->nPriority < b->nPriority : a->nExpire < b->nExpire;
            });
            nBareSelected = (nBareSelected + 1) % 30;
            char szText[24];
            for (size_t i = 0; i < vecSorted.size(); ++i) {
                const SParts& parts = vecParts[i];
                const libzarn::SColor& color = colors[static_cast<int>(i) == nBareSelected ? 1 : 0];
                parts.spBackground->SetColor(color);
                parts.pIcon->SetTexture(strIcon);
                parts.spIcon->SetColor(color);
                // A 32-bit number takes at most 11 characters with its sign, so two of them and
                // the slash need 23 of the 24. An item with value 7 and limit 40 gives 7/40. No
                // terminator is written, since the string is built from the two end pointers.
                char* pEnd = std::to_chars(szText, szText + 11, vecSorted[i]->nValue).ptr;
                *pEnd++ = '/';
                pEnd = std::to_chars(pEnd, pEnd + 11, vecSorted[i]->nLimit).ptr;
                parts.pText->SetText(TKtvString<char>(std::string(szText, pEnd)));
                parts.spProgress->SetColor(color);
                parts.spContainer->SetVisible(true);
                parts.spAttention->SetVisible(false);
            }
        });
}

void SwitchCachedPages(benchmark::State& state)
{
    SSetup s(2);
    // Declared after the setup, so the window is gone before the tree and the service it was built
    // on.
    CBenchWindow window;
    window.Create(s.tree, &s.definitions);
    window.Show(true);
    ktvpokerlib::IPromotionProviderItem* pItems[2] = {s.helper.vecItems[0].get(), s.helper.vecItems[1].get()};
    // Each promotion is shown once before the measurement, which keeps the making of its page out
    // of the timed switches.
    window.ShowPromotionView(pItems[0]);
    window.ShowPromotionView(pItems[1]);
    std::shared_ptr<libzarn::IDisplayObject> spTitle =
        s.stage->GetDisplayObjectPtr(std::string("cpwPromotionTitleText"));
    std::shared_ptr<libzarn::IDisplayObject> spSubTitle =
        s.stage->GetDisplayObjectPtr(std::string("cpwPromotionSubTitleText"));
    auto* pTitle = static_cast<libzarn::ITextField*>(spTitle->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    // These two objects take the place of the two pages on the bare side: one is shown and the
    // other hidden on each pass.
    std::shared_ptr<libzarn::IDisplayObject> spA = s.stage->GetDisplayObjectPtr(std::string("cpwButtonOptIn"));
    std::shared_ptr<libzarn::IDisplayObject> spB = s.stage->GetDisplayObjectPtr(std::string("cpwBannerImage"));
    int nNext = 0;
    int nBare = 0;
    ktvbench::RunPaired(
        state, [&] { window.ShowPromotionView(pItems[nNext ^= 1]); },
        [&] {
            // The same visible result at its least: the item's title written, no subtitle, the previous page
            // hidden and the next one shown.
            s.stage->Lock();
            // Flips between 0 and 1, and the same value picks the title and which of the two
            // objects is visible.
            nBare ^= 1;
            TKtvString<char> strTitle;
            pItems[nBare]->GetPromotionProviderItemTitle(strTitle);
            pTitle->SetText(strTitle);
            spSubTitle->SetVisible(false);
            spA->SetVisible(nBare == 0);
            spB->SetVisible(nBare == 1);
            s.stage->Unlock();
        });
}

// Has no bare side, so it uses the library's ordinary loop and clock. Each pass ends with the
// window hidden, which lets the next one start from the same state.
void ShowWindowWithTenItems(benchmark::State& state)
{
    SSetup s(10);
    CBenchWindow window;
    window.Create(s.tree, &s.definitions);
    for (auto _ : state) {
        window.Show(true);
        window.Show(false);
    }
}

} // namespace

// The names registered here must equal those in main's goal list. The two paired benchmarks report
// their own times, while the third leaves the timing to the library.
BENCHMARK(RefreshAndRebuildTabs)->Name("promotions_refresh_rebuild_30_tabs")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SwitchCachedPages)->Name("promotions_switch_two_cached_pages")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ShowWindowWithTenItems)->Name("promotions_show_and_hide_10_items")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const int nResult = ktvbench::RunAndReport(
        argc, argv, {{"promotions_refresh_rebuild_30_tabs", 4.0}, {"promotions_switch_two_cached_pages", 3.0}});
    // One frame's budget for opening the window with 10 promotions, measured once more after the runs.
    SSetup s(10);
    CBenchWindow window;
    window.Create(s.tree, &s.definitions);
    // The clock starts after the setup and Create, so the figure covers just the first Show of a
    // new window, taken as a single sample.
    const auto t0 = std::chrono::steady_clock::now();
    window.Show(true);
    const double dMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Exactly 16 ms still counts as met. The verdict is only printed; the exit code comes from the
    // benchmark run above.
    std::printf("absolute promotions_show_10_items %.3f ms (goal 16 ms) %s\n", dMs, dMs <= 16.0 ? "met" : "MISSED");
    return nResult;
}
