// Fuzzes the promotions window, its tab data and the package button with what reaches them from outside. The
// first byte chooses the input:
//   0  a script of at most 48 steps over a window on recording pages and a helper whose items come and go: add or
//      drop an item, change a page's answers, or deliver a message (an id of the window's table or any id, from no
//      sender or one of the window's objects, with a JSON payload of any kind)
//   1  up to 12 items (priorities, expiries and progress pairs at any value) and the JSON tab definitions, then the
//      tab of every position from -1 to the count and the position of each id
//   2  the JSON package parameter of the button, then its states, hovers and clicks
// Checks: no page is created twice for one id, the stage lock is free after every step, no message the window or
// the button posts is an acting one, a position outside the tabs gives nothing.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "fuzz/support/CFuzzReader.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/navigation/CProgressPageIndicator.h"
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"
#include "pokerlib/services/promotions/IPromotionsPackageService.h"
#include "pokerlib/tests/ui/promotions/support/CPromotionsWindowFakes.h"
#include "pokerlib/ui/promotions/CCombinedPromotionsView.h"
#include "pokerlib/ui/promotions/CCombinedPromotionsViewTabCtrlDataProvider.h"
#include "pokerlib/ui/promotions/package/CKtvPromoPackageActionButtonCtrl.h"
#include "pokerlib/utils/CKtvActingMessageIds.h"
#include "shared/variant/CKtvObject.h"

namespace {

const CFuzzCheck Check("promotions window");
constexpr size_t MAX_STEPS = 48;
// Also sets how many bytes LLVMFuzzerTestOneInput reserves for items in front of the JSON, so
// changing it shifts where the definitions begin in stored inputs.
constexpr size_t MAX_ITEMS = 12;

// The list is short so that a script meets the same id again: items added twice, dropped while
// shown, or added once more. It has no "missions" entry, so ChangePage never alters the page that
// CreateMissionsPagesInstance hands out.
const char* const ITEM_IDS[] = {"prizedrop", "missions1", "missions2", "daily", "zentrix21", "leaderboard", "x"};
const int MESSAGE_IDS[] = {514,    4097,   4105,   4108,   108992, 109020, 109037, 109038, 110195, 110255,
                           110294, 110349, 111243, 111244, 111245, 111287, 111292, 110311};
const char* const SENDERS[] = {"",
                               "cpwButtonClose",
                               "cpwOuterQuad",
                               "cpwContextViewSelector",
                               "cpwButtonNextDetailsPage",
                               "cpwExcludedFromPromotionsText",
                               "cpwButtonOptIn",
                               "cpwButtonCustomPromoPage",
                               "cpwTabCtrl",
                               "cpwPageIndicator"};

// The service query set in LLVMFuzzerInitialize reads these two pointers on each call. They point
// at objects local to one input and are cleared before those go; while one is null, its service is
// reported as absent.
ktvpokertest::CFakeItemsHelper* g_pHelper = nullptr;
ktvpokerlib::IPromotionsPackageService* g_pPackage = nullptr;

// The first literal leaves the "children" list open. Each group appended below brings its own
// leading comma, and the return statement closes the list and the object, so the literal must end
// with a complete child. The suffix ButtonClose gives the id cpwButtonClose, which SENDERS names
// too; an id has to be changed in both places.
std::string WindowDefinition()
{
    std::string str = R"({"type": "framelayout", "id": "cpw", "layout_size": [320, 240], "children": [
        {"type": "promoviewtabctrl", "id": "cpwTabCtrl", "orientation": "horizontal", "layout_size": [300, 20],
         "tabItemDesignedDimension": 40},
        {"type": "text", "id": "cpwPromotionTitleText", "width": 100, "height": 20, "font_size": 10},
        {"type": "text", "id": "cpwButtonCustomPromoPage", "width": 40, "height": 20, "font_size": 10},
        {"type": "image", "id": "cpwBannerImage", "width": 40, "height": 20},
        {"type": "pageindicator", "id": "cpwPageIndicator", "layout_size": [60, 10]},
        {"type": "progresspageindicator", "id": "cpwProgressPageIndicator", "layout_size": [60, 10]},
        {"type": "framelayout", "id": "cpwPagesContainer", "layout_size": [320, 200]})";
    for (const char* pszSuffix : {"OuterQuad", "ButtonClose", "ExcludedFromPromotionsText", "ContextViewSelector",
                                  "ContextViewIndicator", "ButtonNextDetailsPage", "ButtonOptIn"})
        str += std::string(R"(, {"type": "group", "id": "cpw)") + pszSuffix + R"(", "width": 10, "height": 10})";
    return str + "]}";
}

// The leaderboard id equals an entry of ITEM_IDS, so a script can add that item. The three layout
// keys begin with "tabs", the prefix named in dataProviderDataPrefix.
constexpr const char* WINDOW_DEFINITIONS = R"({"defCombinedPromoViewConfig": {"dataProviderDataPrefix": "tabs",
    "providerLeaderboardsId": "leaderboard", "defaultBanner": [{"id": "b0"}, {"id": "b1"}],
    "customButtonInHeaderDefaultProperties": [{"alpha": 1}, {"alpha": 0.5}]},
    "tabsLandscapeTabItem": {"type": "framelayout", "layout_size": [40, 20], "children": [{"type": "quad"}]},
    "tabsLandscapeTabNavigationItem": {"type": "framelayout", "layout_size": [20, 20]},
    "tabsLandscapeTabItemRenderData": {"childrenPatterns": {"itemBackground": "0", "textProgress": "0/0"}}})";

// The length is passed along, so a zero byte inside the text does not cut it short.
CKtvVariant ParseText(const std::string& str)
{
    return CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(str.data()), str.size());
}

// The window over recording pages for every id; counts the successful creations per id.
class CFuzzWindow : public ktvpokerlib::CCombinedPromotionsView {
public:
    // Both factories return the page kept in mapPages, not a new one, so a second request for an
    // id reaches the same object and its creation count goes on. With fresh pages the check at the
    // end of RunScript could not notice a repetition.
    std::shared_ptr<ktvpokerlib::IPromotionPagesView> CreateUnknownPromotionViewInstance(
        const char* pszId, ktvpokerlib::IPromotionProviderItem*) override
    {
        return Page(pszId);
    }
    // All missions share one page, whatever the id of the item that led here.
    std::shared_ptr<ktvpokerlib::IPromotionPagesView> CreateMissionsPagesInstance() override
    {
        return Page("missions");
    }
    // Makes the page at its first use, by the window or by ChangePage, so a script can set a
    // page's answers before the window asks for it.
    std::shared_ptr<ktvpokertest::CRecordingPage> Page(const std::string& strId)
    {
        auto& sp = mapPages[strId];
        if (!sp)
            sp = std::make_shared<ktvpokertest::CRecordingPage>();
        return sp;
    }
    // Shares ownership with the window, so a page and its count remain after the window lets go of
    // it.
    std::map<std::string, std::shared_ptr<ktvpokertest::CRecordingPage>> mapPages;
};

// The stage lock is free for another thread.
void CheckLockFree(libzarn::CStage& stage)
{
    bool bFree = false;
    // The attempt has to come from another thread, since a lock that its holder may take again
    // would look free from this one. TryLock does not wait, so a lock left held ends in a failed
    // check and not in a hang. The join orders the write of bFree before its read, so a plain bool
    // is enough.
    std::thread probe([&] {
        bFree = stage.TryLock();
        if (bFree)
            stage.Unlock();
    });
    probe.join();
    Check(bFree, "the stage lock is held after a step");
}

// Clears the messages after reading them, so each call covers what was posted since the last one.
// The first call in RunScript also covers what the window posted while it was created.
void CheckPosted(ktvtest::CRecordingWindow& window)
{
    for (const auto& message : window.Messages())
        Check(!ktvpokerlib::CKtvActingMessageIds::IsRefused(message.id), "an acting message was posted");
    window.ClearMessages();
}

void AddItem(CFuzzReader& reader)
{
    ktvpokertest::CFakeTabItem* pItem = g_pHelper->Add(ITEM_IDS[reader.Byte() % std::size(ITEM_IDS)],
                                                       static_cast<int32_t>(reader.Bits()), reader.Bits());
    // Three independent bits: a byte of 5 makes a mission that wants attention but needs no
    // opt-in.
    const uint8_t nFlags = reader.Byte();
    pItem->bMission = nFlags & 1;
    pItem->bNeedsOptIn = nFlags & 2;
    pItem->bAttention = nFlags & 4;
    // Value and limit are raw and unrelated, so progress may be negative, above its limit, or set
    // against a limit of zero.
    pItem->nValue = static_cast<int32_t>(reader.Bits());
    pItem->nLimit = static_cast<int32_t>(reader.Bits());
}

// Changes the very object the window may already hold, so a page can answer differently from one
// step to the next.
void ChangePage(CFuzzWindow& window, CFuzzReader& reader)
{
    const auto spPage = window.Page(ITEM_IDS[reader.Byte() % std::size(ITEM_IDS)]);
    // The cast to int8_t lets page counts and positions go below zero: a byte of 255 becomes -1.
    // The current page is not fitted to the count either.
    spPage->nPages = static_cast<int8_t>(reader.Byte());
    spPage->nCurrentPage = static_cast<int8_t>(reader.Byte());
    const uint8_t nFlags = reader.Byte();
    spPage->bProgressive = nFlags & 1;
    spPage->bContextView = nFlags & 2;
    spPage->bContextVisible = nFlags & 4;
    // This bit is inverted, so a flag byte of zero leaves creation working and only a set bit
    // makes it fail.
    spPage->bCreates = !(nFlags & 8);
    spPage->nCustomId = static_cast<int32_t>(reader.Bits());
    spPage->banner = ParseText(reader.Text());
}

// The window is declared last and so destroyed first, while the layout and the definitions it was
// given still exist.
void RunScript(CFuzzReader& reader, libzarn::CStage& stage, ktvtest::CRecordingWindow& recorder)
{
    CKtvVariant definitionsValue = ParseText(WINDOW_DEFINITIONS);
    CKtvObject definitions(&definitionsValue.AsMap());
    const CKtvVariant tree = ParseText(WindowDefinition());
    auto spTree = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(tree);
    Check(spTree != nullptr, "the window's layout builds");
    // The tree has to be on the stage before the steps run, because senders are looked up there by
    // id.
    stage.AddChild(spTree, true);
    CFuzzWindow window;
    Check(window.Create(spTree, &definitions), "the window binds to its layout");
    // A short script ends when its bytes run out, a long one after MAX_STEPS.
    for (size_t nStep = 0; nStep < MAX_STEPS && !reader.Empty(); ++nStep) {
        // Of the eight values, 0 to 3 have one action each and 4 to 7 all deliver a message, which
        // gives messages the largest share.
        const uint8_t nOp = reader.Byte() % 8;
        if (nOp == 0) {
            AddItem(reader);
        } else if (nOp == 1) {
            g_pHelper->Drop(ITEM_IDS[reader.Byte() % std::size(ITEM_IDS)]);
        } else if (nOp == 2) {
            ChangePage(window, reader);
        } else if (nOp == 3) {
            window.Show(reader.Byte() & 1);
        } else {
            const uint8_t nPick = reader.Byte();
            // Values below 200 choose from the table: 20 modulo its 18 entries is 2, which gives
            // 4105. The other 56 values read an arbitrary id from the script, so only they use up
            // those further bytes.
            const int nId = nPick < 200 ? MESSAGE_IDS[nPick % std::size(MESSAGE_IDS)] : static_cast<int>(reader.Bits());
            const char* pszSender = SENDERS[reader.Byte() % std::size(SENDERS)];
            // A name without characters means no sender. Others are looked up anew for each
            // message, so no pointer is carried over from an earlier step.
            libzarn::IDisplayObject* pSender = *pszSender ? stage.GetDisplayObject(std::string(pszSender)) : nullptr;
            window.OnMessage(pSender, nId, ParseText(reader.Text()));
        }
        CheckLockFree(stage);
        CheckPosted(recorder);
    }
    // Checked once at the end, because the count covers the whole script, including items that
    // were dropped and added again.
    for (const auto& [strId, spPage] : window.mapPages)
        Check(spPage->nCreated <= 1, "a page created twice for one id");
}

void RunTabs(CFuzzReader& reader, const std::string& strDefinitions)
{
    // The remainder by MAX_ITEMS + 1 gives 0 to 12, so a provider without items is covered as
    // well.
    const size_t nItems = reader.Byte() % (MAX_ITEMS + 1);
    for (size_t i = 0; i < nItems; ++i)
        AddItem(reader);
    CKtvVariant value = ParseText(strDefinitions);
    // The input may be JSON of any kind, but AsMap below needs a map.
    if (value.GetType() != CKtvVariant::Type::MAP)
        return;
    CKtvObject definitions(&value.AsMap());
    ktvpokerlib::CCombinedPromotionsViewTabCtrlDataProvider provider;
    // Refusing the definitions is an accepted result; the checks apply only to a provider that was
    // created.
    if (!provider.Create("t", &definitions))
        return;
    const int nCount = provider.GetCount();
    // Goes one position past each end. With three tabs it asks for -1, 0, 1, 2 and 3, and the
    // first and last must give neither a tab nor an item. The parity of i only alternates the
    // second argument.
    for (int i = -1; i <= nCount; ++i) {
        const auto spTab = provider.GetItemDisplayObject(i, i % 2 == 0, nullptr);
        if (i < 0 || i >= nCount)
            Check(spTab == nullptr && provider.GetPromotionProviderItemByIndex(i) == nullptr,
                  "a position outside the tabs gave something");
    }
    // The results of these two calls are not examined; they run to show that they end without an
    // abort.
    provider.GetNavigationItemDisplayObject(true);
    provider.GetNavigationItemDisplayObject(false);
    for (const char* pszId : ITEM_IDS) {
        const int nIndex = provider.GetPromotionItemIndexById(pszId);
        // All known ids are asked for, also those never added, and even then the answer may not be
        // negative. Zero is allowed separately because with no tabs at all it is not below the
        // count.
        Check(nIndex >= 0 && (nIndex < nCount || nIndex == 0), "a position outside the tabs");
    }
    provider.GetPromotionItemIndexById(ktvpokerlib::CCombinedPromotionsViewTabCtrlDataProvider::FIRST_AVAILABLE_MISSION_ID);
}

// A package that is always active but gives no periods and no item parameters, so the fuzzed
// variant is the only content the button gets from it.
class CFuzzPackage : public ktvpokerlib::IPromotionsPackageService {
public:
    bool HasActivePackage() override { return true; }
    bool GetActivePackagePeriodByItems(uint64_t&, uint64_t&) override { return false; }
    bool GetActivePackageParamValue(const TKtvString<char>&, const CKtvVariant*& pOut) override
    {
        // The same variant is returned for every parameter name, so the key in the layout's tag
        // does not decide whether the input is reached. The pointer refers to a member, so the
        // package has to outlive whoever keeps it.
        pOut = &param;
        return true;
    }
    int GetActivePackageItemsCount() override { return 1; }
    bool GetActivePackageItemPeriod(int, uint64_t&, uint64_t&) override { return false; }
    bool GetActivePackageItemParamValue(int, const TKtvString<char>&, const CKtvVariant*&) override { return false; }
    CKtvVariant param;
};

void RunButton(const std::string& strParam, libzarn::CStage& stage, ktvtest::CRecordingWindow& recorder)
{
    CFuzzPackage package;
    package.param = ParseText(strParam);
    // Published before the button exists, so the service query can already answer while the button
    // is created.
    g_pPackage = &package;
    const CKtvVariant tree = ParseText(R"({"type": "framelayout", "id": "pkg", "layout_size": [80, 30],
        "tag": {"servicePropsKey": "k"}, "children": [{"type": "image", "width": 20, "height": 20},
        {"type": "framelayout", "layout_size": [60, 30], "children": [{"type": "group", "width": 6, "height": 3}]}]})");
    auto spTree = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(tree);
    stage.AddChild(spTree, true);
    {
        // The inner block ends the button's life while the package is still published; the pointer
        // is cleared only after that.
        ktvpokerlib::CKtvPromoPackageActionButtonCtrl button;
        Check(button.Create(spTree, nullptr), "the button binds to its layout");
        // The second round shows a button that has already been shown, selected and told of a
        // deactivation, since nothing here takes the selection back.
        for (int nRound = 0; nRound < 2; ++nRound) {
            button.Show(true);
            const auto* pSet = button.GetCurrentSet();
            // Read after Show. Without a set or a touch object the messages are sent with a null
            // sender.
            libzarn::IDisplayObject* pTouch = pSet && pSet->spTouch ? pSet->spTouch.get() : nullptr;
            for (int nMessage : {2304, 513, 514, 675})
                button.OnMessage(pTouch, nMessage, CKtvVariant());
            button.SetSelectedState(true);
            // Message 514 is repeated after each change, so every round delivers it before the
            // selection, after it and after the deactivation.
            button.OnMessage(pTouch, 514, CKtvVariant());
            button.OnMessage(nullptr, ktvpokerlib::CKtvPromoPackageActionButtonCtrl::ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_DEACTIVATED,
                             CKtvVariant());
            button.OnMessage(pTouch, 514, CKtvVariant());
            CheckLockFree(stage);
            CheckPosted(recorder);
        }
    }
    // The package is a local object, so the pointer must not remain for the next input.
    g_pPackage = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // A creator that is already present is kept, and the two types are added to it.
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (pCreator) {
        // WindowDefinition uses both types, so they have to be registered before RunScript builds
        // the window's tree.
        pCreator->Register("promoviewtabctrl", &ktvpokerlib::CPromoViewTabControl::CreateWithInit);
        pCreator->Register("progresspageindicator", &ktvpokerlib::CProgressPageIndicator::CreateWithInit);
    }
    // The function captures nothing and is set once. It looks at the global pointers at each call,
    // so every input is served by its own helper and package.
    CKtvPokerLibApplicationFactory::SetServiceQuery([](const char* pszIID, void** ppService) {
        // The cast comes before the pointer is stored as void*, because the caller reads it back
        // as the interface and the fake's own address need not be the same. The package pointer
        // below already has the interface type.
        if (g_pHelper && std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) == 0) {
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(g_pHelper);
            return true;
        }
        if (g_pPackage && std::strcmp(pszIID, ktvpokerlib::IPromotionsPackageService::IID) == 0) {
            *ppService = g_pPackage;
            return true;
        }
        // For an unknown or absent service the output pointer is left untouched.
        return false;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 16384)
        return 0;
    ktvpokertest::CFakeItemsHelper helper;
    g_pHelper = &helper;
    // Declared before the stage, which receives its address, and so destroyed after it.
    ktvtest::CRecordingWindow recorder(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&recorder);
    const uint8_t nSelector = data[0] % 3;
    if (nSelector == 0) {
        CFuzzReader reader(data + 1, size - 1);
        RunScript(reader, *spStage, recorder);
    } else if (nSelector == 1) {
        // Splits the input into a head for the items and the JSON behind it. The head is at most 1
        // + 12 * 26 = 313 bytes: an input of 1000 bytes leaves 686 for the JSON, while one of 200
        // is all head and leaves an empty text.
        const size_t nHead = std::min<size_t>(size - 1, 1 + MAX_ITEMS * 26);
        CFuzzReader reader(data + 1, nHead);
        RunTabs(reader, std::string(reinterpret_cast<const char*>(data) + 1 + nHead, size - 1 - nHead));
    } else {
        RunButton(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), *spStage, recorder);
    }
    // The children are removed while the helper can still be reached through the service query;
    // only then is its pointer cleared.
    spStage->RemoveChildren(0, -1, false);
    g_pHelper = nullptr;
    return 0;
}
