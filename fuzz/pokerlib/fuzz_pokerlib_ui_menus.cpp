// Fuzzes the definitions of the slide menus, the pager strip's tabs and the info bubble (they may come with the
// operator's downloaded content). The first byte chooses the view; the rest is JSON:
//   0  the generic slide menu: {"tag": container tag, "items": item list, "landscape": item view,
//      "portrait": item view}; then it opens, every item is clicked, and it closes
//   1  the same for the table slide menu at a cash table, refiltered on a full-screen message
//   2  the pager strip provider: {"config": the definition block, "landscape", "portrait"}; every tab is built,
//      fresh and recycled, selected and not
//   3  the info bubble: {"config": its "bubbleConfig", "params": a target's parameters}; a click, the layout
//      passes, a hover with its tooltip delay, a leave and a press elsewhere
// Checks: Create refuses or the view works; a menu's slide is never of length 0 and ends where it should; the
// shown items never outnumber the definitions; the bubble ends its placement opaque.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/events/CEvent.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/ui/menus/support/CTestSlideMenu.h"
#include "pokerlib/ui/controls/CKtvInfoBubbleCtrl.h"
#include "pokerlib/ui/menus/CKtvGenericPagerStripDataProvider.h"
#include "pokerlib/ui/menus/CKtvGenericSlideMenuDataProvider.h"
#include "pokerlib/ui/menus/CKtvPokerPlayTableSlideMenu.h"

namespace {

namespace dbread = ktvpokerlib::dbread;

// Shared by the menu, pager and bubble runs. A refused Create or Initialize is a normal end of a
// run and is not reported through it.
const CFuzzCheck Check("ui menus");

// For the fixed definitions written as literals below. Fuzzed parts are added to the parsed result
// as variants, so they cannot break the text's syntax.
CKtvVariant Json(const std::string& strText)
{
    return CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(strText.data()), strText.size());
}

// A missing key yields the shared empty variant, so a caller can put the part into a definition
// without a test. The reference points into the input and must not outlive it.
const CKtvVariant& Part(const CKtvVariant& input, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(input, pszKey);
    return pValue ? *pValue : CKtvVariant::ms_varEmpty;
}

// The caller gets the tree as well as the stage, because a menu's Create takes the container
// itself. Null means that the creator built nothing, and then nothing is added to the stage.
std::shared_ptr<libzarn::IDisplayObject> AddTree(libzarn::CStage& stage, const CKtvVariant& definition)
{
    std::shared_ptr<libzarn::IDisplayObject> spTree =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(definition);
    if (spTree)
        stage.AddChild(spTree, true);
    return spTree;
}

// The menu container with the fuzzed tag over a list and a plain child.
CKtvVariant MenuContainer(const CKtvVariant& tag)
{
    CKtvVariant container =
        Json(R"({"type": "group", "id": "fuzzMenu", "children": [{"type": "listview", "id": "fuzzMenuList"},
                 {"type": "group", "children": [{"type": "group"}]}]})");
    // The tag goes in unfiltered, whatever its type, so Create has to cope with a number or a list
    // as well as with a map.
    container.AddToMap("tag", tag);
    return container;
}

// Works on any menu class with a Juggler() to drive its slides, which both test menus offer. Time
// moves only through AdvanceTime, so the slides end at known points without waiting.
template <typename TMenu>
void RunMenu(TMenu& menu, libzarn::CStage& stage, const CKtvVariant& input)
{
    const std::shared_ptr<libzarn::IDisplayObject> spContainer = AddTree(stage, MenuContainer(Part(input, "tag")));
    CKtvVariant definitions;
    definitions.AddToMap("fuzzItemsList", Part(input, "items"));
    definitions.AddToMap("fuzzItemObjectLandscape", Part(input, "landscape"));
    // The portrait key is left out when the input has none, so the case without a portrait view
    // differs from one whose portrait view is empty.
    if (dbread::Find(input, "portrait"))
        definitions.AddToMap("fuzzItemObjectPortrait", Part(input, "portrait"));
    // Built from the address of the map inside definitions, which is therefore declared first and
    // lives longer.
    CKtvObject object(&definitions.AsMap());
    // Refusing a malformed definition is a valid result. From here on the menu counts as created
    // and must open, slide and close.
    if (!spContainer || !menu.Create(spContainer, &object))
        return;
    // The waits below advance by exactly this time, so with 0 they would move nothing.
    Check(menu.GetSlideAnimationTime() > 0, "a slide of length 0");
    Check(menu.Show(true), "a created menu opens");
    // One step covers the whole slide, after which the menu must have come to rest open.
    menu.Juggler().AdvanceTime(menu.GetSlideAnimationTime());
    Check(menu.GetVisible(), "open after its slide");
    const auto spProvider = menu.GetDataProvider();
    // Counts the definitions as given. Filtering may show fewer of them, which is why the check
    // below is an upper bound and not an equality.
    const size_t nItems = dbread::VectorSize(dbread::Find(input, "items"));
    Check(static_cast<size_t>(spProvider->GetCount()) <= nItems, "more shown items than defined");
    std::shared_ptr<libzarn::IDisplayObject> spRecycled;
    libzarn::IDisplayObject* pList = stage.GetDisplayObject(std::string("fuzzMenuList"));
    // Goes one step beyond both ends: with three shown items i runs over -1, 0, 1, 2 and 3. The
    // count is read again on each pass, since the full-screen message in the body can refilter the
    // list.
    for (int i = -1; i <= spProvider->GetCount(); ++i) {
        // The last view that was built is offered for reuse to the next index. When an index
        // yields nothing, the earlier view stays on offer.
        if (auto spView = spProvider->GetDisplayObject(i, spRecycled))
            spRecycled = spView;
        // The index travels as it is, so clicks on -1 and on the position behind the last item are
        // delivered too.
        CKtvVariant click;
        click.AddToMap("selection", i);
        menu.OnMessage(pList, ktvpokerlib::CKtvGenericSlideMenu::ZRM_KTVPOKERLIB_SLIDE_MENU_ITEM_CLICKED, click);
        menu.OnMessage(nullptr, libzarn::ZRM_WINDOW_ENTERED_FULL_SCREEN, CKtvVariant());
    }
    // Lets a slide that a click may have started run out, so that the close below starts from
    // rest.
    menu.Juggler().AdvanceTime(menu.GetSlideAnimationTime());
    menu.Show(false);
    menu.Juggler().AdvanceTime(menu.GetSlideAnimationTime());
    // Both are needed: a menu could be hidden with its slide still marked as running.
    Check(!menu.GetVisible() && !menu.IsSliding(), "closed after its slide");
}

// Needs no stage, because the views are built and recycled directly through the provider.
void RunPager(const CKtvVariant& input)
{
    CKtvVariant definitions;
    // These keys are the prefix "fuzz", which Initialize receives below, followed by the
    // provider's own names. Changing the prefix means changing both places.
    definitions.AddToMap("fuzzDataProviderConfig", Part(input, "config"));
    definitions.AddToMap("fuzzDataProviderItemLandscape", Part(input, "landscape"));
    if (dbread::Find(input, "portrait"))
        definitions.AddToMap("fuzzDataProviderItemPortrait", Part(input, "portrait"));
    CKtvObject object(&definitions.AsMap());
    ktvpokerlib::CKtvGenericPagerStripDataProvider provider;
    if (!provider.Initialize(&object, "fuzz"))
        return;
    // A provider that is set up must refuse to be set up again, even with the same definitions.
    Check(!provider.Initialize(&object, "fuzz"), "a second Initialize");
    std::shared_ptr<libzarn::IDisplayObject> spRecycled;
    // The count comes from the input, so 64 limits the time one input can take. Index -1 and the
    // one behind the last tab are asked for on purpose.
    for (int i = -1; i <= provider.GetCount() && i < 64; ++i) {
        if (auto spView = provider.GetDisplayObject(i, spRecycled)) {
            // Alternates the state, so a recycled view is switched back and forth: 0 is selected,
            // 1 is not, 2 is again. For -1 the remainder is -1, so it is not selected.
            spView->SetSelectedState(i % 2 == 0);
            spRecycled = spView;
        }
        // The same index once more with nothing to recycle, which takes the path that builds a new
        // view.
        provider.GetDisplayObject(i, nullptr);
    }
}

// Gives the bubble a clock of its own that RunBubble can advance, so the tooltip delay passes
// without waiting.
class CFuzzBubble : public ktvpokerlib::CKtvInfoBubbleCtrl {
public:
    libzarn::CJuggler& Juggler() { return m_juggler; }

protected:
    libzarn::IJuggler* GetTooltipJuggler() const override { return &m_juggler; }

private:
    // Mutable because the const override returns a non-const pointer to it.
    mutable libzarn::CJuggler m_juggler;
};

// Follows one bubble through a click with its placement, a press elsewhere, a hover with its
// delay, a leave and another click. The steps share one bubble, so each starts from the state the
// previous one left.
void RunBubble(libzarn::CStage& stage, const CKtvVariant& input)
{
    CKtvVariant root = Json(R"({"type": "framelayout", "id": "fuzzRoot", "children": [
        {"type": "quad", "id": "fuzzTarget", "width": 50, "height": 20, "touchable": true},
        {"type": "group", "id": "fuzzOutside", "touchable": true},
        {"type": "framelayout", "id": "fuzzBubble", "children": [{"type": "image", "id": "fuzzBubbleImageBackground"},
                                                                  {"type": "text", "id": "fuzzBubbleTextField"}]}]})");
    CKtvVariant tag;
    tag.AddToMap("bubbleConfig", Part(input, "config"));
    // Index 2 is the "fuzzBubble" child. A child inserted before it in the literal above would get
    // the tag instead.
    root.GetFromMap("children")->AsVector()[2]->AddToMap("tag", tag);
    const auto spRoot = AddTree(stage, root);
    libzarn::IDisplayObject* pTarget = stage.GetDisplayObject(std::string("fuzzTarget"));
    libzarn::IDisplayObject* pOutside = stage.GetDisplayObject(std::string("fuzzOutside"));
    CFuzzBubble bubble;
    if (!spRoot || !bubble.Create(stage.GetDisplayObjectPtr(std::string("fuzzBubble")), nullptr))
        return;
    // The bubble receives a bare pointer. spRoot is declared before the bubble, so the root still
    // exists when the bubble is destroyed.
    bubble.SetParentOwnerObject(spRoot.get());
    bubble.ActivateControl(true, true);
    // The target is registered before it is clicked, since the click is meant to reach the bubble
    // as one of its targets.
    bubble.AddTargetObject(pTarget, Part(input, "params"));
    bubble.OnMessage(pTarget, libzarn::ZRM_LCLICK_END, CKtvVariant());
    // Placement has to wait for layout. Three passes are the most it may take, and the check below
    // fails if it is still going on.
    for (int nPass = 0; nPass < 3; ++nPass)
        stage.DispatchEventWith(libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED, false, &stage);
    // The fuzzed configuration or parameters may keep the bubble closed, so placement is judged
    // only when it is visible.
    if (bubble.GetVisible()) {
        Check(!bubble.IsPlacing(), "still placing after three layout passes");
        Check(stage.GetDisplayObject(std::string("fuzzBubble"))->GetAlpha() > 0.0f, "placed but transparent");
    }
    bubble.OnMessage(pOutside, libzarn::ZRM_LCLICK, CKtvVariant());
    bubble.OnMessage(pTarget, libzarn::ZRM_MOUSE_OVER, CKtvVariant());
    // Exactly the default delay. The due message is then handed over directly, so that step takes
    // place even if the configuration sets another delay.
    bubble.Juggler().AdvanceTime(ktvpokerlib::CKtvInfoBubbleCtrl::DEFAULT_TOOLTIP_DELAY);
    bubble.OnMessage(pTarget, ktvpokerlib::CKtvInfoBubbleCtrl::ZRM_KTVPOKERLIB_INFO_BUBBLE_TOOLTIP_DUE, CKtvVariant());
    bubble.OnMessage(pTarget, libzarn::ZRM_MOUSE_LEAVE, CKtvVariant());
    // Another click right after the leave, so that Show(false) also meets a bubble that may just
    // have reopened and not yet been placed.
    bubble.OnMessage(pTarget, libzarn::ZRM_LCLICK_END, CKtvVariant());
    bubble.Show(false);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // A creator that is already set is kept. The definitions above cannot be built without one.
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input has no selector byte, and size - 1 below would wrap around.
    if (size == 0)
        return 0;
    // The digits '0' to '3' have the codes 48 to 51 and so select 0 to 3; '4' starts again at 0.
    const uint8_t nSelector = data[0] % 4;
    const CKtvVariant input = CFuzzJson::Parse(data + 1, size - 1);
    // Declared before the stage, which keeps its address.
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    switch (nSelector) {
    case 0: {
        ktvpokertest::CTestSlideMenu menu;
        RunMenu(menu, *spStage, input);
        break;
    }
    case 1: {
        // The menu below keeps the table's address, so the table comes first and is destroyed
        // last.
        ktvpokertest::CFakeTableModule table("fuzzTable");
        ktvpokertest::CFakeTableModule::Parameters params;
        params.m_uTableId = 7;
        params.m_nGameModuleId = 9;
        table.Initialize(nullptr, &params);
        // Set after Initialize and before the menu exists, so the menu meets a cash table from its
        // first look at it.
        table.m_eTableType = ktvpokerlib::POKER_TABLE_TYPE_CASH;
        ktvpokertest::TTestSlideMenu<ktvpokerlib::CKtvPokerPlayTableSlideMenu> menu(&table);
        RunMenu(menu, *spStage, input);
        break;
    }
    case 2:
        RunPager(input);
        break;
    // Takes the one value that is left, 3.
    default:
        RunBubble(*spStage, input);
        break;
    }
    return 0;
}
