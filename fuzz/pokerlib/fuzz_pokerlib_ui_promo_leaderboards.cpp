// Fuzzes the leaderboards pages of the promotions window with leaderboard data of any content. The input is one
// JSON object:
//   {"list": the server's leaderboards list (any shape: positions of any number, sizes -1, 0 or huge, categories
//    of any text), "details": [details answers of any shape: standings of any length, empty aliases],
//    "statuses": {category: opt-in status}, "ops": [numbers: actions on the pages, see Act]}
// Both list providers are read for every index and one beyond each end; the pages are shown, clicked, slid,
// swiped, rotated and disconnected as the ops say, and the page switch's adapter is asked for any index.
// Checks: no abort or UB; at most two details pages are ever made; the adapter answers a page for every index of
// the list; once the pages are gone every details subscription was ended with the id it was made with.

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "framework/animation/CJuggler.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/leaderboards/support/LeaderboardsViewsWorld.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewContextPage.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewContextPageListDataProvider.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewDetailsPage.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewDetailsPageListDataProvider.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using Pages = ktvpokertest::CTestLeaderboardsPages;
using Record = ktvpokerlib::IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData;
// Conditions passed to this object state what has to hold, so an optional result is written as
// "absent, or right": a missing value passes and a wrong one fails.
constexpr CFuzzCheck Check("fuzz_pokerlib_ui_promo_leaderboards");
constexpr size_t kMaxInput = 64 * 1024;
// Details answers after the sixteenth are ignored.
constexpr size_t kMaxAnswers = 16;
// Counts pairs, not numbers: 48 operations take up to 96 entries of "ops".
constexpr size_t kMaxOps = 48;
constexpr int kMaxReadIndexes = 512;

// State shared by all inputs of the process. Providers and pages are given the addresses of
// definitions and configuration, so both have to outlive each run.
struct SWorld {
    ktvpokertest::CHeadlessFramework framework;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> upHarness;
    CKtvObject definitions;
    CKtvVariant configuration;
};

SWorld& World()
{
    // The static initializer runs on the first call alone, so later inputs reuse the same
    // framework and harness. The object is never deleted, hence no destructor of it runs at
    // process exit.
    static SWorld* pWorld = [] {
        auto* p = new SWorld();
        p->upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        p->definitions = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::LeaderboardsDefinitions());
        p->configuration = ktvpokertest::CViewHarnessModule::DefinitionValue(ktvpokertest::LEADERBOARDS_CONFIGURATION);
        return p;
    }();
    return *pWorld;
}

// The table takes its answers as text, so values cut out of the parsed input are turned back into
// JSON here.
std::string Text(const CKtvVariant& value) { return std::string(KtvJsonStringify(value, false).c_str()); }

// Every row of a provider, one beyond each end, built and then refilled through a recycled row.
template <typename TProvider>
void ReadRows(TProvider& provider)
{
    const int nCount = std::min(provider.GetCount(), kMaxReadIndexes);
    std::shared_ptr<libzarn::IDisplayObject> spRecycled;
    // An empty provider is still asked for -1 and 0. With three rows the indexes run from -1 to 3,
    // and both -1 and 3 have to give no row.
    for (int n = -1; n <= nCount; ++n) {
        (void)provider.GetItemViewType(n);
        // The null second argument offers no old row, so this one is built from scratch.
        std::shared_ptr<libzarn::IDisplayObject> spRow = provider.GetDisplayObject(n, nullptr);
        Check(!spRow || (n >= 0 && n < nCount), "no row outside the list");
        // Only rows of view type 0 are refilled. The first is refilled through itself and later
        // ones through the row the previous refill returned, so one row meets the data of many
        // indexes.
        if (spRow && provider.GetItemViewType(n) == 0)
            spRecycled = provider.GetDisplayObject(n, spRecycled ? spRecycled : spRow);
    }
}

void ReadProviders(ktvpokerlib::CLeaderboardsPromoViewContextPageListDataProvider& context, CKtvObject& definitions,
                   CKtvVariant& configuration)
{
    context.NotifyObserversOnChanged();
    ReadRows(context);
    auto spDetails = std::make_shared<ktvpokerlib::CLeaderboardsPromoViewDetailsPageListDataProvider>();
    if (!spDetails->Initialize(&definitions, &configuration))
        return;
    // Boards are counted apart from rows: ReadRows goes by GetCount, while the standings below are
    // indexed by board.
    const int nBoards = context.GetLeaderboardsCount();
    // The cap limits the loop but not the expected result. With 3 boards, indexes -1 and 3 must
    // fail to read; with 40, index 32 is the last one asked and must succeed.
    for (int n = -1; n <= std::min(nBoards, 32); ++n) {
        // A new record for each index keeps the id of the previous board from passing as the
        // result of a failed read.
        Record record;
        const bool bRead = context.GetLeaderboardStandingsData(n, record);
        Check(bRead == (n >= 0 && n < nBoards), "a leaderboard is read exactly within the list");
        // The id is set even when the read failed, so the details provider is also read for a
        // record that no board stands behind.
        spDetails->SetLeaderboardId(record.m_strId);
        ReadRows(*spDetails);
        Record current;
        Check(!spDetails->GetCurrentLeaderboardRecord(current) || current.m_strId == record.m_strId,
              "the standings are those of the set leaderboard");
    }
}

void AskAdapter(Pages& pages, libzarn::CPageSwitch* pSwitch, int nIndex, libzarn::IStage* pStage)
{
    // Declared first and so destroyed last: the page and adapter pointers below are released while
    // the stage is still locked.
    ktvpokerlib::CKtvStageLock lock(pStage);
    const std::shared_ptr<libzarn::IPageSwitchAdapter> spAdapter = pSwitch ? pSwitch->GetPageSwitchAdapter() : nullptr;
    if (!spAdapter)
        return;
    const int nCount = spAdapter->GetPagesCount();
    const std::shared_ptr<libzarn::IDisplayObject> spPage = spAdapter->GetPageContainerInstance(nIndex);
    // This check and the next make the answer exact in both directions. With 3 pages, index 2 must
    // give a page, while -1 and 3 must give none.
    Check(!spPage || (nIndex >= 0 && nIndex < nCount), "no page outside the list");
    Check(spPage || nIndex < 0 || nIndex >= nCount, "a page for every index of the list");
    // A page that was handed out is given back under the same index, so asking does not leave it
    // attached.
    if (spPage)
        spAdapter->DetachPage(nIndex, spPage);
    Check(pages.GetCreatedDetailsPagesCount() <= 2, "at most two details pages");
}

// Runs one operation. The argument serves as an index, a time step or an even/odd switch,
// depending on the operation, and is not limited to indexes that exist. The page switch may be
// null.
void Act(Pages& pages, int nOp, int nArg, libzarn::CJuggler& juggler, SWorld& world, libzarn::CPageSwitch* pSwitch)
{
    libzarn::CStage* pStage = world.upHarness->Stage();
    // Takes the stage lock for the length of one OnMessage call, so two messages sent in a row are
    // two separate locked steps.
    const auto deliver = [&](libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) {
        ktvpokerlib::CKtvStageLock lock(pStage);
        pages.OnMessage(pTarget, nId, payload);
    };
    CKtvVariant selection;
    selection.AddToMap("selection", nArg);
    switch (nOp % 10) {
    case 0:
        // A selection is sent both as the list's own click message and as the library's message
        // from the stage, with the same index. The pointer from Find stays valid for the call
        // because the temporary owner lives to the end of the statement.
        deliver(world.upHarness->Find("lbcList").get(), libzarn::ZRM_ITEM_SELECTED_CLICKED, selection);
        deliver(pStage, ktvpokerlib::ZRM_KTVPOKERLIB_LEADERBOARD_ITEM_SELECTED, selection);
        break;
    case 1:
        pages.ShowDetailsPage(nArg);
        break;
    case 2:
        pages.ShowContextPage();
        break;
    case 3:
        juggler.AdvanceTime(std::clamp(nArg, 0, 400));
        // Time never runs backwards and moves at most 400 per operation: -5 becomes 0 and 100000
        // becomes 400.
        break;
    case 4: {
        // Even arguments give orientation 2 and odd ones 1, negative odd ones included, since -3 %
        // 2 is -1 and not 0.
        const auto eOrientation = libzarn::IDevice::eDeviceOrientation(nArg % 2 == 0 ? 2 : 1);
        // The device is switched before the pages are told, so code that asks the device during
        // either callback sees the new orientation.
        libzarn::CDevice::SetDeviceOrientationForTesting(eOrientation);
        {
            ktvpokerlib::CKtvStageLock lock(pStage);
            pages.OnBeforeOrientationChanged(eOrientation);
        }
        pages.OnOrientationChanged(eOrientation, pStage);
        break;
    }
    case 5:
        deliver(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
        break;
    case 6:
        pages.Show(nArg % 2 == 0);
        break;
    case 7:
        deliver(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED, CKtvVariant());
        deliver(nullptr, ktvpokerlib::IKtvPokerDBLeaderboardsTable::ZRM_KTVPOKERLIB_LEADERBOARD_STANDING_UPDATED,
                CKtvVariant());
        break;
    case 8:
        // The payload is a bare number here, not a map, and may name a page that does not exist.
        deliver(pSwitch, libzarn::ZRM_PAGE_CHANGE_COMPLETED, CKtvVariant(nArg));
        break;
    default:
        AskAdapter(pages, pSwitch, nArg, pStage);
        break;
    }
    // Checked after each operation, so a failure points at the operation that made the extra page.
    Check(pages.GetCreatedDetailsPagesCount() <= 2, "at most two details pages");
}

void Run(const CKtvVariant& input)
{
    SWorld& world = World();
    if (!world.upHarness->IsUp())
        return;
    // An earlier input may have rotated the device, which outlives the run, so each run starts
    // from the same orientation.
    libzarn::CDevice::SetDeviceOrientationForTesting(0);
    auto spDatabase = std::make_shared<ktvpokertest::CLeaderboardsViewsDatabase>(1'800'000'000);
    ktvpokertest::COptInHelper helper;
    // Support depends on the key being present, not on its value: "statuses": 5 means supported
    // with no status for any category.
    helper.bSupported = dbread::Find(input, "statuses") != nullptr;
    if (const CKtvVariant* pStatuses = dbread::Find(input, "statuses"); pStatuses && pStatuses->GetType() == CKtvVariant::Type::MAP)
        for (const auto& [strKey, spValue] : pStatuses->AsMap())
            helper.mapStatuses[strKey.c_str()] = dbread::Int(spValue.get());
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    // The query keeps a reference to the local helper. The factory is therefore reset at the end
    // of this function, before the helper goes out of scope.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&helper](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&helper);
        return true;
    });
    // Refers into the database, which spDatabase keeps alive to the end of the function, so the
    // table can still be read after the pages are gone.
    ktvpokertest::CRecordingLeaderboardsTable& table = spDatabase->m_table;
    CKtvVariant list;
    // The status is fixed, so the input varies the list and not the outcome of the request.
    list.AddToMap("status", "ok");
    if (const CKtvVariant* pList = dbread::Find(input, "list"))
        list.AddToMap("leaderboards", *pList);
    table.Apply(Text(list), true);
    const CKtvVariant* pDetails = dbread::Find(input, "details");
    for (size_t n = 0; n < dbread::VectorSize(pDetails) && n < kMaxAnswers; ++n)
        table.Apply(Text(*dbread::At(*pDetails, n)), false);

    auto spContext = std::make_shared<ktvpokerlib::CLeaderboardsPromoViewContextPageListDataProvider>();
    if (spContext->Initialize(-1, &world.definitions, &world.configuration))
        ReadProviders(*spContext, world.definitions, world.configuration);

    const std::shared_ptr<libzarn::IDisplayObject> spContainer =
        world.upHarness->Build(R"({"type": "framelayout", "id": "promoPages", "width": 400, "height": 300})");
    // Created outside the block below so that it outlives the pages, which get a plain pointer to
    // it.
    auto spJuggler = std::make_shared<libzarn::CJuggler>();
    {
        // Declared before the pages and so destroyed after them, as they are given its address.
        // The block itself ends the pages' life before the subscriptions are checked.
        ktvpokertest::CLeaderboardsItem item;
        item.data = world.configuration;
        Pages pages(spJuggler.get());
        if (spContainer && pages.Create(&item, spContainer, &world.definitions)) {
            pages.SetPromotionProviderItem(&item);
            pages.Show(true);
            // Looked up once, after the pages are created and shown. The result is null if no
            // object has this id or if it is of another type.
            auto* pSwitch = dynamic_cast<libzarn::CPageSwitch*>(world.upHarness->Find("lbpDetailsPagesSwitch").get());
            const CKtvVariant* pOps = dbread::Find(input, "ops");
            // Numbers are taken in pairs and a last odd one is dropped: [3, 200, 9] runs operation
            // 3 with 200. The remainder is taken before abs because abs of the smallest int
            // overflows, whereas its remainder, -8, simply gives 8.
            for (size_t n = 0; n + 1 < dbread::VectorSize(pOps) && n < 2 * kMaxOps; n += 2)
                Act(pages, std::abs(dbread::Int(dbread::At(*pOps, n)) % 10), dbread::Int(dbread::At(*pOps, n + 1)),
                    *spJuggler, world, pSwitch);
            pages.Show(false);
        }
    }
    // Valid only after the block above, since destroying the pages is part of what may end a
    // subscription.
    Check(table.Open().empty(), "every details subscription ended with its own id");
    // The stage is reused by the next input, so this run's container must not stay on it, where a
    // later search by id could meet it.
    if (spContainer) {
        ktvpokerlib::CKtvStageLock lock(world.upHarness->Stage());
        spContainer->RemoveFromParent(true);
    }
    // Pumping follows the removal so that work it leaves behind is handled in this run. Clearing
    // the posted messages then keeps them out of the next input, and the factory lets go of the
    // database and helper last.
    world.upHarness->Pump();
    world.upHarness->ClearPosted();
    CKtvPokerLibApplicationFactory::Reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > kMaxInput)
        return 0;
    const CKtvVariant input = CFuzzJson::Parse(pData, nSize);
    // Any other JSON value is skipped, because Run looks up its parts by key.
    if (input.GetType() == CKtvVariant::Type::MAP)
        Run(input);
    return 0;
}
