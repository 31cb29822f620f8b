// Fuzzes the missions pages of the promotions window with missions of any content. The input is one JSON object:
//   {"missions": the "getmissions" list (phases duplicated, negative or absent, steps of any length with arguments
//    of any kind, "stepProgress" entries with "index" of any kind, expiries at the range ends),
//    "id": the item's native id (any text), "ops": [numbers: actions on the pages, see Act]}
//   "tcFirst": the team collector's first abbreviation character (any code), "tcOps": [numbers: see ActTeamCollector]}
// The pages are shown, clicked, slid, swiped, rotated, rebound and refreshed as the ops say; the page switch's
// adapter is asked for any index; a phase list and a details page are also driven on their own; the team
// collector's page and full view are driven over the same missions.
// Checks: no abort or UB; the adapter answers a page exactly for the phases; items are never removed; every
// abbreviation is printable; the team collector shows a phase of the mission and one label per phase.

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CAchievementsTestDatabase.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/missions/support/MissionsViewsWorld.h"
#include "pokerlib/tests/ui/promotions/teamCollector/support/TeamCollectorDefinitions.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/missions/CGenericMissionsPromoViewContextPage.h"
#include "pokerlib/ui/promotions/missions/CGenericMissionsPromoViewDetailsPage.h"
#include "pokerlib/ui/promotions/teamCollector/CTeamCollectorPromoFullViewPopup.h"
#include "pokerlib/ui/promotions/teamCollector/CTeamCollectorPromoViewPage.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using Pages = ktvpokertest::CTestMissionsPages;
constexpr CFuzzCheck Check("fuzz_pokerlib_ui_promo_missions");
constexpr size_t kMaxInput = 64 * 1024;
// The "ops" and "tcOps" lists are each limited to this many pairs.
constexpr size_t kMaxOps = 48;
// Limits the steps clicked for each phase in DriveDetailsPage. Indexes taken from the operations
// are not held to it.
constexpr int kMaxIndex = 320;

// Kept for the whole process. The team collector does not use these definitions but builds its own
// for each input.
struct SWorld {
    ktvpokertest::CHeadlessFramework framework;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> upHarness;
    CKtvObject definitions;
    CKtvVariant configuration;
};

SWorld& World()
{
    // Built on the first call and never deleted, so references to it stay good for every later
    // input.
    static SWorld* pWorld = [] {
        auto* p = new SWorld();
        p->upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        p->definitions = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::MissionsDefinitions());
        p->configuration = ktvpokertest::CViewHarnessModule::DefinitionValue(ktvpokertest::MISSIONS_CONFIGURATION);
        return p;
    }();
    return *pWorld;
}

// The items of every list below the object: the children of each items container, whichever page holds it.
int ItemsBelow(libzarn::IDisplayObject* pObject)
{
    if (!pObject)
        return 0;
    // The id may be null, and building a std::string from a null pointer is undefined, so it
    // becomes an empty string first.
    const char* pszId = pObject->GetID();
    const std::string strId = pszId ? pszId : "";
    // Only the direct children of the two items containers count. A container with three rows adds
    // 3, whatever the rows are made of, and an object with another id adds nothing itself but is
    // still searched below.
    int nItems = strId == "mscItemsContainer" || strId == "msdItemsContainer" ? pObject->GetChildrenCount() : 0;
    for (int n = 0; n < pObject->GetChildrenCount(); ++n)
        nItems += ItemsBelow(pObject->GetChildAt(n).get());
    return nItems;
}

// Runs after creation and after each operation, as a rebind or a refresh may change the texts. An
// empty list passes.
void CheckAbbreviations(const Pages& pages)
{
    std::vector<TKtvString<char>> vecAbbreviations;
    pages.GetProgressiveDetailPagesAbbreviations(vecAbbreviations);
    for (const TKtvString<char>& str : vecAbbreviations) {
        // The cast is needed because std::isprint is undefined for negative values, which a plain
        // char above 0x7F can have.
        for (const char c : str)
            Check(std::isprint(static_cast<unsigned char>(c)) != 0, "abbreviations are printable");
    }
}

void AskAdapter(libzarn::CPageSwitch* pSwitch, int nIndex, libzarn::IStage* pStage)
{
    // Taken before the adapter and page are fetched, so both pointers are also released under the
    // lock.
    ktvpokerlib::CKtvStageLock lock(pStage);
    const std::shared_ptr<libzarn::IPageSwitchAdapter> spAdapter = pSwitch ? pSwitch->GetPageSwitchAdapter() : nullptr;
    if (!spAdapter)
        return;
    const int nCount = spAdapter->GetPagesCount();
    const std::shared_ptr<libzarn::IDisplayObject> spPage = spAdapter->GetPageContainerInstance(nIndex);
    // Together with the next check this demands a page exactly for indexes from 0 to the count
    // minus one. With no phases, index 0 must give none.
    Check(!spPage || (nIndex >= 0 && nIndex < nCount), "no page outside the phases");
    Check(spPage || nIndex < 0 || nIndex >= nCount, "a page for every phase");
    // Hands the page back under the index it was asked for, so a later request for it does not
    // start from an attached page.
    if (spPage)
        spAdapter->DetachPage(nIndex, spPage);
}

// Runs one operation and then checks that no list item was lost. The item named other belongs to
// the caller, which must keep it alive as long as the pages, since operation 7 binds them to its
// address.
void Act(Pages& pages, int nOp, int nArg, libzarn::CJuggler& juggler, SWorld& world, ktvpokertest::CMissionItem& other,
         const std::shared_ptr<libzarn::IDisplayObject>& spContainer)
{
    libzarn::CStage* pStage = world.upHarness->Stage();
    // Searched for again on each operation, so no pointer is carried over from one to the next. It
    // may be null.
    auto* pSwitch = dynamic_cast<libzarn::CPageSwitch*>(world.upHarness->Find("mspDetailsPagesSwitch").get());
    const auto deliver = [&](libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) {
        ktvpokerlib::CKtvStageLock lock(pStage);
        pages.OnMessage(pTarget, nId, payload);
    };
    // Counted before the operation and compared after it. Lists may grow or stay as they are, but
    // hiding, rebinding to another mission or binding to nothing must not shrink them.
    const int nItemsBefore = ItemsBelow(spContainer.get());
    switch (nOp % 10) {
    case 0: {
        CKtvVariant selection;
        selection.AddToMap("selection", nArg);
        deliver(pStage, ktvpokerlib::ZRM_KTVPOKERLIB_MISSION_ITEM_SELECTED, selection);
        break;
    }
    case 1:
        pages.ShowDetailsPage(nArg);
        break;
    case 2:
        pages.ShowContextPage();
        break;
    case 3:
        // A negative step becomes 0 and a huge one 400, so a slide can be caught halfway by the
        // operations that follow.
        juggler.AdvanceTime(std::clamp(nArg, 0, 400));
        break;
    case 4: {
        const auto eOrientation = libzarn::IDevice::eDeviceOrientation(nArg % 2 == 0 ? 2 : 1);
        // Set before both callbacks, so the device and the callback argument agree while the pages
        // lay themselves out.
        libzarn::CDevice::SetDeviceOrientationForTesting(eOrientation);
        pages.OnBeforeOrientationChanged(eOrientation);
        pages.OnOrientationChanged(eOrientation, pStage);
        break;
    }
    case 5: {
        // A click on an item of either list, a language change and a refresh of the table's missions.
        const char* pszContainer = nArg % 2 ? "mscItemsContainer" : "msdItemsContainer";
        // An odd argument picks the context list and an even one the details list. Half of the
        // argument picks the child: 7 with four items gives 3 % 4, the last item. Halving before
        // abs also keeps the smallest int from overflowing.
        const auto spList = world.upHarness->Find(pszContainer);
        const int nCount = spList ? spList->GetChildrenCount() : 0;
        // An empty or absent list only skips the click, which also avoids a remainder by zero. The
        // two messages after it are sent either way.
        if (nCount > 0)
            deliver(spList->GetChildAt(std::abs(nArg / 2) % nCount).get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
        deliver(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant());
        deliver(nullptr, ktvpokerlib::CGenericMissionsPromoViewContextPage::ZRM_KTVPOKERLIB_MISSIONS_UPDATED,
                CKtvVariant());
        break;
    }
    case 6:
        pages.Show(nArg % 2 == 0);
        break;
    case 7:
        // The id is changed in place, even when the pages are already bound to this item. An
        // argument of 7 binds them to mission "7", while 6, a multiple of 3, changes the id as
        // well but binds them to nothing.
        other.strNativeId = std::to_string(nArg);
        pages.SetPromotionProviderItem(nArg % 3 == 0 ? nullptr : &other);
        break;
    case 8:
        // The page number comes straight from the input and need not match a page of the switch.
        deliver(pSwitch, libzarn::ZRM_PAGE_CHANGE_COMPLETED, CKtvVariant(nArg));
        break;
    default:
        AskAdapter(pSwitch, nArg, pStage);
        break;
    }
    // Compared with "at least" because an operation may add items, for example when a details page
    // is filled for the first time.
    Check(ItemsBelow(spContainer.get()) >= nItemsBefore, "items are never removed");
    CheckAbbreviations(pages);
}

// A details page alone, bound to every phase number from -1 to one beyond the mission, each step clicked.
void DriveDetailsPage(SWorld& world, const std::shared_ptr<libzarn::IDisplayObject>& spContainer, uint32_t uMission)
{
    ktvpokerlib::CGenericMissionsPromoViewDetailsPage page;
    if (!page.Create(spContainer, &world.definitions, &world.configuration))
        return;
    page.Show(true);
    for (int nPhase = -1; nPhase <= 8; ++nPhase) {
        page.SetMissionIdAndPhaseNo(uMission, nPhase);
        // Looked up after the phase is set, and again for each phase, so the clicks go to the
        // items present after that binding.
        const auto spItems = world.upHarness->Find("msdItemsContainer");
        const int nCount = spItems ? std::min(spItems->GetChildrenCount(), kMaxIndex) : 0;
        for (int n = 0; n < nCount; ++n)
            page.OnMessage(spItems->GetChildAt(n).get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    }
    page.Show(false);
}

// Holds the rules that must be true whenever the page is at rest. It runs once after the first
// show and then after each operation.
void CheckTeamCollector(const ktvpokerlib::CTeamCollectorPromoViewPage& page)
{
    std::vector<TKtvString<char>> vecLabels;
    page.GetProgressiveDetailPagesAbbreviations(vecLabels);
    const int nCount = page.GetViewPagesCount();
    // No labels at all is accepted, but a partial set is not: a mission of three phases gives
    // either none or exactly three.
    Check(vecLabels.empty() || static_cast<int>(vecLabels.size()) == nCount, "one label per phase");
    for (const TKtvString<char>& str : vecLabels) {
        Check(!str.empty(), "no empty label");
        for (const char c : str)
            Check(std::isprint(static_cast<unsigned char>(c)) != 0, "team collector labels are printable");
    }
    const int nCurrent = page.GetCurrentDetailsPage();
    // Negative values down to -2 are allowed for when no phase is shown. The upper bound is at
    // least 1, so with no phases 0 still passes; with three phases the range is -2 to 2.
    Check(nCurrent >= -2 && nCurrent < std::max(1, nCount), "the phase shown is one of the mission's");
    Check(page.GetCompletedProgressItemNo() >= -2 && page.GetCompletedProgressItemNo() < std::max(1, nCount),
          "the completed phase is one of the mission's");
}

void ActTeamCollector(ktvpokerlib::CTeamCollectorPromoViewPage& page, int nOp, int nArg, SWorld& world)
{
    libzarn::CStage* pStage = world.upHarness->Stage();
    // Each message gets its own lock, released before the checks at the end of this function run.
    const auto deliver = [&](libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) {
        ktvpokerlib::CKtvStageLock lock(pStage);
        page.OnMessage(pSender, nId, payload);
    };
    switch (nOp % 7) {
    case 0:
        page.ShowDetailsPage(nArg);
        break;
    case 1:
        page.Show(nArg % 2 == 0);
        break;
    case 2:
        // The full view is asked for in two ways: by a click on its button, then by the show
        // message sent from the stage.
        deliver(world.upHarness->Find("tcOpenFullViewButton").get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
        deliver(pStage, ktvpokerlib::CTeamCollectorPromoViewPage::ZRM_KTVPOKERLIB_TEAM_COLLECTOR_POPUP_SHOW, CKtvVariant());
        break;
    case 3:
        // An odd argument clicks the area around the popup and an even one its close button. If
        // the popup is not there, the sender is null.
        deliver(world.upHarness->Find(nArg % 2 ? "teamCollectorFullViewPopupOuterQuad" : "teamCollectorFullViewPopupButtonClose").get(),
                libzarn::ZRM_LCLICK_END, CKtvVariant());
        break;
    case 4:
        deliver(nullptr, nArg % 2 ? libzarn::ZRM_LANGUAGE_CHANGED : ktvpokerlib::CTeamCollectorPromoViewPage::ZRM_KTVPOKERLIB_MISSIONS_UPDATED,
                CKtvVariant());
        break;
    case 5: {
        const auto eOrientation = libzarn::IDevice::eDeviceOrientation(nArg % 2 == 0 ? 2 : 1);
        // The page learns the orientation from the arguments alone. The device keeps the value
        // that Run set before the team collector was started.
        page.OnBeforeOrientationChanged(eOrientation);
        page.OnOrientationChanged(eOrientation, pStage);
        break;
    }
    default:
        // The number is widened to 64 bits, so the payload has that type whatever the size of int.
        deliver(nullptr, libzarn::ZRM_ASSETS_LOAD_COMPLETED, CKtvVariant(static_cast<int64_t>(nArg)));
        break;
    }
    CheckTeamCollector(page);
}

// The team collector's page and full view on a window tree of their own over the missions already in the table.
void DriveTeamCollector(SWorld& world, const CKtvVariant& input)
{
    namespace tc = ktvpokertest::teamcollector;
    // Keeps one byte of any number: 0x141 becomes 0x41, the letter A, and -1 becomes 0xFF. Without
    // "tcFirst" the letter A is used.
    const int nFirst = dbread::Int(dbread::Find(input, "tcFirst"), 'A') & 0xFF;
    char szEscape[16];
    std::snprintf(szEscape, sizeof(szEscape), "\\u%04x", static_cast<unsigned>(nFirst));
    // Built anew for each input because the first character is part of the text. It is declared
    // outside the block below, so it outlives the page that gets its address.
    CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(
        tc::PageDefinitions(5, std::string(R"(, "progressiveDetailPagesAbbreviationsFirstIndex": ")") + szEscape + "\""));
    const std::shared_ptr<libzarn::IDisplayObject> spWindow =
        world.upHarness->Build(tc::WindowTree(tc::Group(0, 3) + "," + tc::Group(1, 2, true)));
    if (!spWindow)
        return;
    {
        // The item comes before the page and is destroyed after it. The block ends the page before
        // its window is taken off the stage.
        tc::CTeamCollectorItem item;
        item.strNativeId = dbread::String(dbread::Find(input, "id"), "1").c_str();
        ktvpokerlib::CTeamCollectorPromoViewPage page;
        if (page.Create(&item, world.upHarness->Find("pages"), &definitions)) {
            page.SetPromotionProviderItem(&item);
            page.Show(true);
            // Checked before the first operation, so an input without "tcOps" still tests the
            // opening state.
            CheckTeamCollector(page);
            const CKtvVariant* pOps = dbread::Find(input, "tcOps");
            // Reads an operation and its argument at a time, leaving out an unpaired last number.
            // The remainder by 7 comes before abs, so no int can overflow it.
            for (size_t n = 0; n + 1 < dbread::VectorSize(pOps) && n < 2 * kMaxOps; n += 2)
                ActTeamCollector(page, std::abs(dbread::Int(dbread::At(*pOps, n)) % 7), dbread::Int(dbread::At(*pOps, n + 1)),
                                 world);
            page.Show(false);
        }
    }
    // Taken only now that the page is gone; the operations above took the lock for themselves,
    // message by message.
    ktvpokerlib::CKtvStageLock lock(world.upHarness->Stage());
    spWindow->RemoveFromParent(true);
}

void Run(const CKtvVariant& input)
{
    SWorld& world = World();
    if (!world.upHarness->IsUp())
        return;
    // Undoes a rotation left by an earlier input, so the same input starts under the same
    // conditions.
    libzarn::CDevice::SetDeviceOrientationForTesting(0);
    auto spDatabase = std::make_shared<ktvpokertest::CAchievementsDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvVariant answer;
    // Without this key the answer stays empty and the table is still updated with it, which covers
    // a reply that has no missions.
    if (const CKtvVariant* pMissions = dbread::Find(input, "missions"))
        answer.AddToMap("missions", *pMissions);
    // The table is filled before any page exists, so the pages find their mission when they are
    // created.
    spDatabase->m_missions.Update(answer);

    const std::shared_ptr<libzarn::IDisplayObject> spContainer =
        world.upHarness->Build(R"({"type": "framelayout", "id": "promoPages", "width": 400, "height": 300})");
    auto spJuggler = std::make_shared<libzarn::CJuggler>();
    {
        // Both items are declared before the pages and therefore outlive them, as the pages may be
        // bound to either.
        ktvpokertest::CMissionItem item;
        item.data = world.configuration;
        item.strNativeId = dbread::String(dbread::Find(input, "id"), "1").c_str();
        ktvpokertest::CMissionItem other;
        other.data = world.configuration;
        Pages pages(spJuggler.get());
        if (spContainer && pages.Create(&item, spContainer, &world.definitions)) {
            pages.Show(true);
            CheckAbbreviations(pages);
            const CKtvVariant* pOps = dbread::Find(input, "ops");
            // [1, 2, 7] shows details page 2 and drops the 7, which has no argument.
            for (size_t n = 0; n + 1 < dbread::VectorSize(pOps) && n < 2 * kMaxOps; n += 2)
                Act(pages, std::abs(dbread::Int(dbread::At(*pOps, n)) % 10), dbread::Int(dbread::At(*pOps, n + 1)),
                    *spJuggler, world, other, spContainer);
            pages.Show(false);
            // The mission is the one the pages ended with, so a rebind among the operations also
            // changes what the single details page is driven with.
            DriveDetailsPage(world, spContainer, pages.GetMissionId());
        }
        ktvpokerlib::CKtvStageLock lock(world.upHarness->Stage());
        spJuggler.reset();
    }
    // Takes this run's pages off the shared stage before the team collector puts its own window
    // there.
    if (spContainer) {
        ktvpokerlib::CKtvStageLock lock(world.upHarness->Stage());
        spContainer->RemoveFromParent(true);
    }
    // Operation 4 may have left either orientation, so the team collector gets a fixed one.
    libzarn::CDevice::SetDeviceOrientationForTesting(2);
    DriveTeamCollector(world, input);
    // Comes after both windows are removed and while the database is still installed, so late work
    // finds it. Posted messages are then dropped and the factory reset, leaving nothing for the
    // next input.
    world.upHarness->Pump();
    world.upHarness->ClearPosted();
    CKtvPokerLibApplicationFactory::Reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // Oversized input is turned away before the parser spends time on it.
    if (nSize > kMaxInput)
        return 0;
    const CKtvVariant input = CFuzzJson::Parse(pData, nSize);
    if (input.GetType() == CKtvVariant::Type::MAP)
        Run(input);
    return 0;
}
