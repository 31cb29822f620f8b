// The list providers of the slide menus and the pager strip against bare baselines in the same run, as a list
// scrolls (every view recycled):
// - the slide menu provider filling a recycled item view (two icons and the label's key), against the same two
//   SetTexture and SetTextLangId calls on the same children (goal 1.5x);
// - the pager strip provider filling a recycled tab (label, image and highlight by selection), against its bare
//   colour, texture and text sets (goal 2x).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/ui/menus/CKtvGenericPagerStripDataProvider.h"
#include "pokerlib/ui/menus/CKtvGenericSlideMenuDataProvider.h"
#include "shared/variant/CKtvObject.h"

namespace {

// Both sides of each pair walk the same 200 rows, so the ratio compares one provider call with one
// row of bare setters.
constexpr int ROWS = 200;

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Installs a display objects creator only when the boss has none, so repeated benchmark runs in
// one process share a single creator. Both benchmarks call this for that effect alone and ignore
// the result.
libzarn::CDisplayObjectsCreator* Creator()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    return pBoss->GetDisplayObjectsCreator();
}

// Follows the index path from the view and asks the child found there for its image interface.
// Neither step is checked, so the path must lead to an image. The pointer is borrowed: the view
// has to stay alive as long as it is used.
libzarn::IImage* ImageAt(const Object& spView, const char* pszPath)
{
    return static_cast<libzarn::IImage*>(libzarn::CDisplayObject::GetChildByIndexPattern(spView.get(), pszPath)
                                             ->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
}

libzarn::ITextField* TextAt(const Object& spView, const char* pszPath)
{
    return static_cast<libzarn::ITextField*>(libzarn::CDisplayObject::GetChildByIndexPattern(spView.get(), pszPath)
                                                 ->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
}

// One item view is built up front and then refilled for all rows. The baseline writes to the
// children of that same view through pointers taken once, so the difference left to measure is the
// provider's own lookup work.
void BM_SlideMenuRecycledItems(benchmark::State& state)
{
    Creator();
    std::string strItems = "[";
    // Neighbouring rows never share an icon or an auxiliary icon: row 6 has icon6 and aux0, row 7
    // has icon0 and aux1. The step from row 199 (icon3, aux1) back to row 0 (icon0, aux0) changes
    // both too, so no refill repeats the previous textures.
    for (int i = 0; i < ROWS; ++i)
        strItems += std::string(i ? "," : "") + R"({"textId": "menu.item)" + std::to_string(i) + R"(", "icon": "icon)" +
                    std::to_string(i % 7) + R"(", "iconAux": "aux)" + std::to_string(i % 3) +
                    R"(", "actionId": 110500})";
    strItems += "]";
    // Both keys start with "bench", the prefix handed to Initialize below. The patterns in the tag
    // give the child index of each part, and the lookups of "0", "1" and "2" further down must
    // follow the same order.
    const std::string strDefinitions = R"({"benchItemsList": )" + strItems + R"(, "benchItemObjectLandscape":
        {"type": "group", "tag": {"patterns": {"icon": "0", "iconAux": "1", "text": "2"}},
         "children": [{"type": "image"}, {"type": "image"}, {"type": "text"}]}})";
    const CKtvVariant definitions = ktvpokertest::Json(strDefinitions.c_str());
    ktvpokerlib::CKtvGenericSlideMenuDataProvider provider;
    // SkipWithError only marks the run as failed and does not leave the function, so the return is
    // needed to keep an uninitialized provider out of the timed part.
    if (!provider.Initialize(CKtvObject(&definitions.AsMap()), "bench")) {
        state.SkipWithError("the provider refused its definitions");
        return;
    }
    // With no view to recycle, this call has to supply one for row 0. The timed loop passes it
    // back in each time.
    const Object spView = provider.GetDisplayObject(0, nullptr);
    libzarn::IImage* pIcon = ImageAt(spView, "0");
    libzarn::IImage* pIconAux = ImageAt(spView, "1");
    libzarn::ITextField* pLabel = TextAt(spView, "2");
    std::vector<std::string> vecIcons, vecAux;
    std::vector<TKtvString<char>> vecKeys;
    // The strings are prepared before timing, by the same modulo rules as the JSON, so the
    // baseline pays for the setters and not for building text.
    for (int i = 0; i < ROWS; ++i) {
        vecIcons.push_back("icon" + std::to_string(i % 7));
        vecAux.push_back("aux" + std::to_string(i % 3));
        vecKeys.emplace_back(("menu.item" + std::to_string(i)).c_str());
    }
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < ROWS; ++i)
                benchmark::DoNotOptimize(provider.GetDisplayObject(i, spView));
        },
        [&] {
            for (int i = 0; i < ROWS; ++i) {
                pIcon->SetTexture(vecIcons[static_cast<size_t>(i)]);
                pIconAux->SetTexture(vecAux[static_cast<size_t>(i)]);
                pLabel->SetTextLangId(vecKeys[static_cast<size_t>(i)]);
            }
        });
}
// With manual time the library reports what is passed to SetIterationTime instead of its own
// measurement around the loop.
BENCHMARK(BM_SlideMenuRecycledItems)->UseManualTime();

void BM_PagerStripRecycledTabs(benchmark::State& state)
{
    Creator();
    std::string strItems = "[";
    // Textures repeat every five tabs, so row 4 has tab4 and row 5 has tab0, while each label is
    // unique. Consecutive tabs therefore always differ in both.
    for (int i = 0; i < ROWS; ++i)
        strItems += std::string(i ? "," : "") + R"({"text": "Tab )" + std::to_string(i) + R"(", "texture": "tab)" +
                    std::to_string(i % 5) + R"("})";
    strItems += "]";
    // Unlike the slide menu, the child patterns sit in the provider's configuration and not in the
    // tag of the item definition.
    const std::string strDefinitions = R"({"benchDataProviderConfig": {"items": )" + strItems + R"(,
        "childrenPatterns": {"landscape": {"text": "0", "image": "1", "highlight": "2"}}},
        "benchDataProviderItemLandscape": {"type": "group",
         "children": [{"type": "text"}, {"type": "image"}, {"type": "group"}]}})";
    const CKtvVariant definitions = ktvpokertest::Json(strDefinitions.c_str());
    const CKtvObject object(&definitions.AsMap());
    ktvpokerlib::CKtvGenericPagerStripDataProvider provider;
    if (!provider.Initialize(&object, "bench")) {
        state.SkipWithError("the provider refused its definitions");
        return;
    }
    const Object spTab = provider.GetDisplayObject(0, nullptr);
    libzarn::ITextField* pLabel = TextAt(spTab, "0");
    libzarn::IImage* pImage = ImageAt(spTab, "1");
    // The colour is set through the display object and the texture through the image interface, so
    // the same child is held in both forms.
    const Object spImage = libzarn::CDisplayObject::GetChildByIndexPattern(spTab.get(), "1");
    std::vector<TKtvString<char>> vecTexts;
    std::vector<std::string> vecTextures;
    for (int i = 0; i < ROWS; ++i) {
        vecTexts.emplace_back(("Tab " + std::to_string(i)).c_str());
        vecTextures.push_back("tab" + std::to_string(i % 5));
    }
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < ROWS; ++i)
                benchmark::DoNotOptimize(provider.GetDisplayObject(i, spTab));
        },
        [&] {
            // The baseline writes one fixed colour to label and image on every row, without any
            // test for selection, and leaves the highlight child alone.
            for (int i = 0; i < ROWS; ++i) {
                pLabel->SetText(vecTexts[static_cast<size_t>(i)]);
                pLabel->SetFontColor(0xff999999);
                pImage->SetTexture(vecTextures[static_cast<size_t>(i)]);
                spImage->SetColor(0xff999999);
            }
        });
}
BENCHMARK(BM_PagerStripRecycledTabs)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // The keys repeat the benchmark function names and have to change with them. A limit of 1.5
    // lets the provider take one and a half times as long as its bare setters.
    return ktvbench::RunAndReport(argc, argv, {{"BM_SlideMenuRecycledItems", 1.5}, {"BM_PagerStripRecycledTabs", 2.0}});
}
