// Fuzzes the promotion-game pages and the multiplier-21 progress bar on a headless stage. The first byte chooses:
//   0  a promotion-game page: a JSON map whose "view" becomes the item's custom "view" block, "configuration" the
//      page configuration (colours, prefixes, "itemChildrenPatterns" of any shape), "promoInfo", "campaignUpdate"
//      and "promogameupdate" the campaign's server data and "missions" the missions table's data; the page is
//      built, shown, refreshed by every message it handles, clicked on every row and switched in orientation
//   1  the progress bar: "configuration" (threshold, limit, patterns, properties, tweens of any shape),
//      "collected" and "records" (update records of any values) announced by "ids", each step then ended
// Checks: no abort or UB; the game-type rows the page built are of the four known kinds; the bar's fill ratios,
// clip insets and thumb margins stay within [0, 1]; its queue never grows beyond its bound.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/ui/promotions/pages/support/CPromoGamePagesDatabase.h"
#include "pokerlib/tests/ui/promotions/pages/support/TPageTestItem.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/ui/promotions/pages/CGenericPromoGamesPromoViewPages.h"
#include "pokerlib/ui/zentrix/zentrix21/CZentrix21ProgressBarCtrl.h"
#include "shared/variant/CKtvObject.h"

namespace {

// Parses each input once and drives one control through its whole life on a headless stage. The
// framework and stage are made a single time, while each run sets up its own data and application
// hooks, adds a layout tree with Build, works the control inside an inner scope and takes the tree
// off with Remove. The stage and the run counter are shared by all runs, so container ids carry
// the run number. The order at the end matters: the control is destroyed first, then its tree
// leaves the stage, and then the application hooks are cleared while the objects behind them still
// exist.
constexpr CFuzzCheck Check("fuzz_pokerlib_ui_promo_game_pages");
// The limit counts the selector byte too: an input of 65536 bytes still runs, one of 65537 is
// dropped.
constexpr size_t kMaxInput = 64 * 1024;
// Caps both the stored records and the announced ids, so one long JSON list cannot stretch a run
// without limit.
constexpr size_t kMaxAnnouncements = 256;

using ktvpokerlib::dbread::Find;
using Record = ktvpokerlib::IPromotionProviderItemZentrix21::SProgressUpdateRecord;

// Set once in LLVMFuzzerInitialize before the first input, which is why the helpers below use it
// without a null test.
libzarn::IStage* g_pStage = nullptr;
// Raised before each run, so the first run uses 1 and its ids read "fzPages1" or "fzb1".
int g_nRun = 0;

// Answers the bar's queries from the input alone. FuzzBar fills both fields before it creates the
// bar and does not change them afterwards.
class CFuzzZentrix21Item : public ktvpokertest::CFakeZentrix21Item {
public:
    int32_t GetCollectedMultiplierValue() override { return nCollected; }
    // An id without a record returns false and leaves out untouched. With three records stored,
    // ids 1 to 3 succeed while 0 or 9 fail, so the input can also announce updates that have no
    // data.
    bool GetProgressUpdateRecord(uint64_t ullId, Record& out) override
    {
        const auto it = mapRecords.find(ullId);
        if (it == mapRecords.end())
            return false;
        out = it->second;
        return true;
    }
    int32_t nCollected = 0;
    std::map<uint64_t, Record> mapRecords;
};

// Meant for layout texts composed in this file. The raw input is parsed separately with an
// explicit length, because c_str() alone would end the text at the first zero byte.
CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

// The caller keeps the returned pointer, since Remove needs the same object to take the tree off
// again. Lock and Unlock bracket the change to the stage's children.
std::shared_ptr<libzarn::IDisplayObject> Build(const std::string& strDefinition)
{
    auto spTree = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
        Json(strDefinition));
    Check(spTree != nullptr, "the tree is made");
    g_pStage->Lock();
    g_pStage->AddChild(spTree, false);
    g_pStage->Unlock();
    return spTree;
}

// Both callers run this after the page or bar has left its scope, so the control's destructor
// still finds its display objects on the stage.
void Remove(const std::shared_ptr<libzarn::IDisplayObject>& spTree)
{
    g_pStage->Lock();
    g_pStage->RemoveChild(spTree, false);
    g_pStage->Unlock();
}

// Row(0) gives a frame "fzItem0" with six children in this order: image, button "fzr0Button",
// text, a frame with two texts, a frame holding three such pairs, and an empty linear layout.
// FuzzPage finds the button again by that id when it clicks.
std::string Row(int n)
{
    const std::string strId = "fzr" + std::to_string(n);
    const std::string strPair = R"({"type": "framelayout", "children": [{"type": "text"}, {"type": "text"}]})";
    return R"({"type": "framelayout", "id": "fzItem)" + std::to_string(n) + R"(", "children": [
        {"type": "image"}, {"type": "button", "id": ")" + strId + R"(Button"}, {"type": "text"},)" + strPair +
           R"(, {"type": "framelayout", "children": [)" + strPair + "," + strPair + "," + strPair + R"(]},
        {"type": "linearlayout"}]})";
}

class CPageProbe : public ktvpokerlib::CGenericPromoGamesPromoViewPages {
public:
    // Every game-type progress row the page built is of one of the four known kinds.
    bool RowsOfKnownKinds() const
    {
        // A page that built no set has no rows to judge, so it passes.
        if (!CurrentSet())
            return true;
        // One stray row fails the whole page. The kind must lie in 0 to GAME_KINDS_COUNT - 1, and
        // the lower bound is tested as well as the upper.
        for (const auto& upRow : CurrentSet()->vecRows)
            for (const SProgressRow& row : upRow->vecProgressRows)
                if (row.kind.first < 0 || row.kind.first >= GAME_KINDS_COUNT)
                    return false;
        return true;
    }
};

void FuzzPage(const CKtvVariant& input)
{
    // The database is installed and filled before the page is created, so the page can already
    // find the campaign's data while it builds.
    auto spDatabase = std::make_shared<ktvpokertest::CPromoGamePagesDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    // Wraps the value in a map under "fz", the id the test item carries. For example "promoInfo":
    // {"a": 1} reaches the container as {"fz": {"a": 1}} with the kind "promoInfo". A kind the
    // input lacks causes no update.
    auto feed = [&](const char* pszKind) {
        if (const CKtvVariant* pValue = Find(input, pszKind)) {
            CKtvVariant data;
            data.AddToMap("fz", *pValue);
            spDatabase->m_container.Update(data, pszKind);
        }
    };
    feed("promoInfo");
    feed("campaignUpdate");
    feed("promogameupdate");
    // Missions go to their own table, keyed by "missions" instead of the item id and without a
    // kind.
    if (const CKtvVariant* pMissions = Find(input, "missions")) {
        CKtvVariant data;
        data.AddToMap("missions", *pMissions);
        spDatabase->missions.Update(data);
    }
    const std::string strContainer = "fzPages" + std::to_string(g_nRun);
    auto spPages = Build(R"({"type": "framelayout", "id": ")" + strContainer + R"("})");
    CKtvObject definitions;
    // Only a missing configuration is replaced by an empty map. A number, list or string goes to
    // the page as it stands.
    const CKtvVariant* pConfiguration = Find(input, "configuration");
    definitions.AddParameter("defGenericPromoGamesPromoViewPageConfiguration",
                             pConfiguration ? *pConfiguration : CKtvVariant(CKtvVariant::VariantMap()));
    // The three rows here must match the click loop below, which looks for buttons 0 to 2.
    definitions.AddParameter("defGenericPromoGamesPromoViewPageLandscape",
                             Json(R"({"type": "framelayout", "id": "fz", "children": [
        {"type": "framelayout", "id": "fzReadMoreLayout"}, {"type": "text", "id": "fzTextInfoMessage"},
        {"type": "text", "id": "fzTextExpiredValue"}, {"type": "framelayout", "id": "fzDailyAttemptsContainer",
        "children": [{"type": "text", "id": "fzProgressDailyAttempts"}]},)" +
                                  Row(0) + "," + Row(1) + "," + Row(2) + "]}"));
    definitions.AddParameter("fzStepLandscape", Json(R"({"type": "framelayout", "children": [{"type": "text"},
        {"type": "image"}, {"type": "text"}]})"));
    ktvpokertest::TPageTestItem<> item;
    item.strItemId = "fz";
    // The "view" key is added even when the input has none, and then holds an empty variant.
    item.customData.AddToMap("view", Find(input, "view") ? *Find(input, "view") : CKtvVariant());
    {
        // The page receives the addresses of item and definitions, so it lives in an inner scope
        // that ends before either of them.
        CPageProbe page;
        // Create may refuse a strange configuration. That is an accepted outcome, and only the
        // clean-up below then runs.
        if (page.Create(&item, spPages, &definitions)) {
            page.Show(true);
            Check(page.RowsOfKnownKinds(), "progress rows of known kinds");
            for (int nId : {108728, 108707, 4108, 111287})
                page.OnMessage(nullptr, nId, CKtvVariant());
            // The temporary shared pointer lives until the end of the statement, so the button
            // stays alive while the page handles its message.
            for (int n = 0; n < 3; ++n)
                page.OnMessage(g_pStage->GetDisplayObjectPtr("fzr" + std::to_string(n) + "Button").get(), 514, CKtvVariant());
            page.OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
            page.OnOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(1), g_pStage);
            CKtvVariant banner;
            page.GetPageBannerDefinition(banner);
            // This message comes after the orientation change, so the page has to handle it with
            // whatever objects it holds by then.
            page.OnMessage(nullptr, 108992, CKtvVariant());
            page.Show(false);
        }
    }
    Remove(spPages);
    // Done once the page is gone, so that the next run does not start with this run's database.
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

// Called after showing and after every announcement, so a value out of range is caught at the step
// that caused it. The prefix is the run's own, as in "fzb7" + "FillPicture".
void CheckBar(const ktvpokerlib::CZentrix21ProgressBarCtrl& bar, const std::string& strPrefix)
{
    Check(bar.GetQueuedUpdatesCount() <= ktvpokerlib::CZentrix21ProgressBarCtrl::MAX_QUEUED_UPDATES, "queue bound");
    // A picture that is not found counts as inset 0 and passes. A NaN inset fails, because both
    // comparisons are false for it.
    for (const char* pszPicture : {"FillPicture", "BustFillPicture"}) {
        auto spPicture = g_pStage->GetDisplayObjectPtr(strPrefix + pszPicture);
        const float fInset = spPicture ? spPicture->GetClipRectArea().right : 0.0f;
        Check(fInset >= 0.0f && fInset <= 1.0f, "clip inset within the bar");
    }
    for (const char* pszThumb : {"ThumbImage", "BustThumbImage"}) {
        auto spThumb = g_pStage->GetDisplayObjectPtr(strPrefix + pszThumb);
        const float fMargin = spThumb && spThumb->GetLayoutParams() ? spThumb->GetLayoutParams()->m_fMarginValueLeft : 0.0f;
        Check(fMargin >= 0.0f && fMargin <= 1.0f, "thumb margin within the bar");
    }
}

// The child's id grows from the tween's id: "fzb7Fill" with an image holds "fzb7FillPicture", and
// "fzb7ThumbText" with a text holds "fzb7ThumbTextField". Wrapping pszChild in std::string makes
// == compare the characters and not the pointers.
std::string Tween(const std::string& strId, const char* pszChild)
{
    return R"({"type": "tweenanimation", "id": ")" + strId + R"(", "play": false, "children": [{"type": ")" +
           pszChild + R"(", "id": ")" + strId + (std::string(pszChild) == "text" ? "Field" : "Picture") + R"("}]})";
}

void FuzzBar(const CKtvVariant& input)
{
    CFuzzZentrix21Item item;
    ktvpokertest::CFakeMultiplierPromotionsHelper helper;
    helper.pZentrix21 = &item;
    // The lambda holds helper by reference, so it must be dropped before helper goes out of scope;
    // Reset at the end does that. The cast to the interface comes before the store as void*,
    // because the reader can only turn that pointer back into the interface type.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&helper](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&helper);
        return true;
    });
    item.nCollected = ktvpokerlib::dbread::Int(Find(input, "collected"));
    // Any other shape of "records" leaves the map empty, and then no announced id finds a record.
    if (const CKtvVariant* pRecords = Find(input, "records"); ktvpokerlib::dbread::IsVector(pRecords)) {
        uint64_t ullId = 0;
        for (const std::shared_ptr<CKtvVariant>& spRecord : pRecords->AsVector()) {
            // A null entry ends the list instead of being skipped, and the loop also stops once
            // 256 records are stored.
            if (!spRecord || ullId >= kMaxAnnouncements)
                break;
            Record record;
            // Ids follow the list order from 1, so "ids": [2, 1] announces the second record and
            // then the first, and 0 never has one.
            record.m_ullUpdateId = ++ullId;
            record.m_nStartFrom = ktvpokerlib::dbread::Int(Find(*spRecord, "startFrom"));
            record.m_nMultiplier = ktvpokerlib::dbread::Int(Find(*spRecord, "multiplier"));
            record.m_nCollectedMultiplier = ktvpokerlib::dbread::Int(Find(*spRecord, "collectedMultiplier"));
            record.m_bBust = ktvpokerlib::dbread::Bool(Find(*spRecord, "bust"));
            // A missing token becomes -1, which keeps it apart from a token given as 0.
            record.m_nWinToken = ktvpokerlib::dbread::Int(Find(*spRecord, "winToken"), -1);
            record.m_strTableInstance = ktvpokerlib::dbread::String(Find(*spRecord, "instance"));
            item.mapRecords[ullId] = record;
        }
    }
    const std::string strPrefix = "fzb" + std::to_string(g_nRun);
    // The order of the seven children is what the default patterns below count on: 0 fill, 1 plain
    // image, 2 thumb, 3 thumb text, 4 bust fill, 5 bust thumb, 6 bust text. The tag names "cfg",
    // the key under which the configuration is added.
    auto spHost = Build(R"({"type": "framelayout", "id": ")" + strPrefix + R"(Host", "children": [
        {"type": "framelayout", "id": ")" + strPrefix + R"(", "tag": {"configurationDefId": "cfg"}, "children": [)" +
                        Tween(strPrefix + "Fill", "image") + R"(, {"type": "image"},)" +
                        Tween(strPrefix + "Thumb", "image") + "," + Tween(strPrefix + "ThumbText", "text") + "," +
                        Tween(strPrefix + "BustFill", "image") + "," + Tween(strPrefix + "BustThumb", "image") + "," +
                        Tween(strPrefix + "BustText", "text") + "]}]}");
    CKtvVariant configuration = Find(input, "configuration") ? *Find(input, "configuration") : CKtvVariant();
    // Fills in patterns only for a map that has none, so that simple inputs still reach a working
    // bar. The input's own patterns, and a configuration that is not a map, are left alone.
    if (configuration.GetType() == CKtvVariant::Type::MAP && !Find(configuration, "childrenPatterns"))
        configuration.AddToMap("childrenPatterns", Json(R"({"landscape": {"progressFill": "0", "imgProgressBar": "1",
            "imageThumb": "2", "textThumbMultiplierValue": "3", "bustProgressFill": "4", "bustImageThumb": "5",
            "bustTextMultiplierValue": "6"}})"));
    CKtvObject definitions;
    definitions.AddParameter("cfg", configuration);
    {
        ktvpokerlib::CZentrix21ProgressBarCtrl bar;
        bar.SetParentContainer(spHost);
        // Each record also carries an "instance", so the input decides whether a record's table
        // matches the bar's or differs from it.
        bar.SetTableInstance(ktvpokerlib::dbread::String(Find(input, "host")));
        if (bar.Create(g_pStage->GetDisplayObjectPtr(strPrefix), &definitions)) {
            Check(bar.GetFillRatioLimit() >= 0.0f && bar.GetFillRatioLimit() <= 1.0f, "limit within [0, 1]");
            // Covers both ends of the 64-bit range, the values around zero, 2100 and its
            // neighbour, and the item's own value. The explicit int64_t is needed because a braced
            // list in a range loop must have one element type.
            for (int64_t nValue : {INT64_MIN, int64_t{-1}, int64_t{0}, int64_t{2100}, int64_t{2101}, int64_t{INT32_MAX},
                                   INT64_MAX, static_cast<int64_t>(item.nCollected)}) {
                const float fRatio = bar.FillRatio(nValue);
                Check(fRatio >= 0.0f && fRatio <= 1.0f, "fill ratio within [0, 1]");
            }
            bar.Show(true);
            CheckBar(bar, strPrefix);
            const CKtvVariant* pIds = Find(input, "ids");
            // The ids may repeat, come in any order or name no record.
            const size_t nIds = std::min(ktvpokerlib::dbread::VectorSize(pIds), kMaxAnnouncements);
            auto spFill = g_pStage->GetDisplayObjectPtr(strPrefix + "Fill");
            for (size_t i = 0; i < nIds; ++i) {
                const uint64_t ullId = ktvpokerlib::dbread::UInt64(ktvpokerlib::dbread::At(*pIds, i));
                // The cast fixes the integer type by which the variant's constructor is chosen, as
                // uint64_t is unsigned long on some platforms.
                bar.OnMessage(nullptr, 109048, CKtvVariant(static_cast<unsigned long long>(ullId)));
                CheckBar(bar, strPrefix);
                // Runs at i = 2, 5, 8 and so on, so announcements can gather in the queue in
                // between. With five ids it runs once, and the last two are still unended when the
                // closing messages arrive.
                if (i % 3 == 2) {
                    bar.OnMessage(g_pStage->GetDisplayObjectPtr(strPrefix + "ThumbPicture").get(), 275, CKtvVariant());
                    bar.OnMessage(g_pStage->GetDisplayObjectPtr(strPrefix + "ThumbTextField").get(), 275, CKtvVariant());
                    bar.OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
                    bar.OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, g_pStage);
                    bar.OnMessage(spFill.get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
                    CheckBar(bar, strPrefix);
                }
            }
            bar.OnMessage(nullptr, 109047, CKtvVariant());
            bar.OnMessage(nullptr, 108992, CKtvVariant());
            bar.Show(false);
        }
    }
    Remove(spHost);
    // Drops the service query that refers to the local helper before this function returns.
    CKtvPokerLibApplicationFactory::Reset();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Held by a static pointer and never deleted, so the framework lasts until the process ends
    // and no exit-time destructor takes it down.
    static ktvpokertest::CHeadlessFramework* s_pFramework = new ktvpokertest::CHeadlessFramework();
    Check(s_pFramework->IsUp(), "the headless framework starts");
    g_pStage = ktvpokertest::CHeadlessFramework::RootWindow()->CreateWindowStage();
    Check(g_pStage != nullptr, "a stage");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The empty input must go first: pData[0] is read below, and nSize - 1 would wrap to a huge
    // length.
    if (nSize < 1 || nSize > kMaxInput)
        return 0;
    CKtvVariant input;
    // The length is passed because the fuzzer's buffer has no terminating zero.
    ktvpokerlib::dbread::ParseJsonText(TKtvString<char>(reinterpret_cast<const char*>(pData + 1), nSize - 1), input);
    // Both runs read their parts by key, so anything but a map is dropped here.
    if (input.GetType() != CKtvVariant::Type::MAP)
        return 0;
    ++g_nRun;
    // Even bytes choose the page and odd ones the bar, so the readable characters '0' (48) and '1'
    // (49) work as selectors too.
    if (pData[0] % 2 == 0)
        FuzzPage(input);
    else
        FuzzBar(input);
    return 0;
}
