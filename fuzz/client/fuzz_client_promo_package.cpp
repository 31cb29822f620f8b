// The promotion package overlay over a package service that answers a JSON input: the package period ("start",
// "end", numbers of any size), the item count ("count"), the package parameter "pkg" and the items ("items": each
// "s", "e" and "params"), then showings, clock updates at "times", selections of "select" and a details click.
// Never a crash or undefined behaviour; no refused id is ever posted; every texture record taken for loading names
// a bundled or https file; the scale's unit count stays within its bound.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/promo/CTalvekLobbyPromoPackageOverlayView.h"
#include "client/tests/lobby/promo/support/CPromoPackageFakes.h"
#include "client/tests/lobby/promo/support/CPromoPackageTestDefinitions.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Overlay = CTalvekLobbyPromoPackageOverlayView;

namespace {

// Each input becomes one JSON object that drives a live overlay on a throwaway stage, while checks
// watch what comes out. LLVMFuzzerInitialize registers the two global fakes once; for every input
// FillPackage rewrites them, then Run builds the window, stage and view and goes through up to two
// showings. The fakes and the fixed clock outlive an input, so FillPackage must replace every
// field it uses, or a failure would depend on earlier inputs and not reproduce alone. The static
// timeline functions are checked last, apart from the view.
constexpr CFuzzCheck Check("fuzz_client_promo_package");
constexpr int ITEM_SETS = 4;

// Replaces the overlay's source of delayed calls and its jurisdiction query, so that time moves
// when Run advances this juggler and the input decides the monetary case.
class CFuzzOverlay : public Overlay {
public:
    libzarn::CJuggler juggler;
    bool bMonetary = true;

protected:
    libzarn::IJuggler* GetDelayJuggler() const override { return const_cast<libzarn::CJuggler*>(&juggler); }
    bool IsJurisdictionMonetary() const override { return bMonetary; }
};

ktvclienttest::promo::CFakePackageService g_package;
ktvclienttest::promo::CFakePromotionsHelper g_helper;

CKtvVariant ParseText(const std::string& strText)
{
    CKtvVariant value;
    // A throw can leave value partly filled, so the handler returns a fresh variant instead of
    // value.
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        // Text the reader refuses is no input.
        return CKtvVariant();
    }
    return value;
}

void FillPackage(const CKtvVariant& input)
{
    g_package.nStart = dbread::UInt64(dbread::Find(input, "start"));
    g_package.nEnd = dbread::UInt64(dbread::Find(input, "end"));
    const CKtvVariant* pCount = dbread::Find(input, "count");
    // A missing count is passed on as -1. A given count need not match the number of items, so the
    // overlay also meets packages whose two figures disagree.
    g_package.nItemsCount = pCount ? dbread::Int(pCount, -1) : -1;
    g_package.params = CKtvVariant();
    // Without "pkg" the params stay a default variant. With it they become a map whose single
    // entry is first added empty and then filled by copy.
    if (const CKtvVariant* pPkg = dbread::Find(input, "pkg")) {
        g_package.params.AddToMap("pkg", CKtvVariant());
        g_package.params.AsMap().at("pkg")->CopyFrom(*pPkg);
    }
    g_package.vecItems.clear();
    const CKtvVariant* pItems = dbread::Find(input, "items");
    for (size_t n = 0; n < dbread::VectorSize(pItems) && n < 16; ++n) {
        const CKtvVariant* pItem = dbread::At(*pItems, n);
        ktvclienttest::promo::CFakePackageService::SItem item;
        // An element that is not a map still adds a default item below, so item n of the package
        // answers element n of the input.
        if (dbread::IsMap(pItem)) {
            item.nStart = dbread::UInt64(dbread::Find(*pItem, "s"));
            item.nEnd = dbread::UInt64(dbread::Find(*pItem, "e"));
            if (const CKtvVariant* pParams = dbread::Find(*pItem, "params"))
                item.params.CopyFrom(*pParams);
        }
        g_package.vecItems.push_back(std::move(item));
    }
    g_helper.mapItems.clear();
    auto spItem = std::make_shared<ktvclienttest::promo::CFakePromotionItem>();
    spItem->bActive = dbread::Bool(dbread::Find(input, "active"), true);
    spItem->bMonetary = dbread::Bool(dbread::Find(input, "monetary"), true);
    g_helper.mapItems["p0"] = spItem;
}

void CheckPosted(ktvtest::CRecordingWindow& window)
{
    for (const auto& message : window.Messages())
        Check(message.id <= 0 || !Overlay::IsRefusedDetailsMessageId(message.id), "no refused id is posted");
}

void CheckTextureRecords(CFuzzOverlay& view, const CKtvVariant& input)
{
    const CKtvVariant* pRecords = dbread::Find(input, "records");
    if (!pRecords)
        return;
    std::vector<std::shared_ptr<CKtvVariant>> vecOut;
    view.FillTexturesListForLoad(*pRecords, vecOut);
    for (const auto& spRecord : vecOut) {
        const TKtvString<char> strFile = dbread::String(dbread::Find(*spRecord, "file"));
        Check(strFile.compare(0, 4, "app:") == 0 || strFile.compare(0, 8, "https://") == 0,
              "texture records name bundled or https files");
    }
}

void Run(const CKtvVariant& input)
{
    FillPackage(input);
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(800, 500));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(ParseText(ktvclienttest::promo::HOST_TREE)), true);
    // Parsed on the first input and reused. The definitions object is given a pointer into this
    // variant's map, so the variant has to outlive it.
    static const CKtvVariant s_definitions = ParseText(ktvclienttest::promo::OverlayDefinitions(ITEM_SETS));
    CKtvObject definitions(&s_definitions.AsMap());
    static const CKtvVariant s_params = ParseText(ktvclienttest::promo::CREATION_PARAMS);
    // Declared after the stage and the definitions, so it is destroyed before both of them.
    CFuzzOverlay view;
    view.bMonetary = dbread::Bool(dbread::Find(input, "monetary"), true);
    view.SetCreationParams(*s_params.AsMap().at("v"));
    if (!view.Create(spStage->GetDisplayObjectPtr("host"), &definitions))
        return;
    const CKtvVariant* pTimes = dbread::Find(input, "times");
    const CKtvVariant* pSelect = dbread::Find(input, "select");
    // The second showing reuses the same view, so state that survives hiding meets a fresh Show.
    for (int nShowing = 0; nShowing < 2; ++nShowing) {
        if (!view.Show(true))
            break;
        CheckTextureRecords(view, input);
        for (size_t n = 0; n < dbread::VectorSize(pTimes) && n < 8; ++n) {
            ktvpokerlib::CDateTimeUtil::SetFixedTime(dbread::Int64(dbread::At(*pTimes, n)));
            view.UpdateUIDynamicElements();
        }
        for (size_t n = 0; n < dbread::VectorSize(pSelect) && n < 8; ++n) {
            const int nIndex = dbread::Int(dbread::At(*pSelect, n));
            // The double modulo folds any index onto 0 to 7, so -3 clicks item 5 and 10 clicks
            // item 2. SelectItem below gets the raw index, so negative and too large values reach
            // it.
            if (auto spItem = spStage->GetDisplayObjectPtr("ovPromoItem" + std::to_string(((nIndex % 8) + 8) % 8)))
                view.OnMessage(spItem.get(), Overlay::ZRM_LCLICK_END, CKtvVariant());
            view.SelectItem(nIndex, (n & 1) != 0);
            view.juggler.AdvanceTime(50);
        }
        // The details click needs a selected item to act on, so the first one is tried when the
        // input left none selected.
        if (view.GetSelectedItem() < 0)
            view.SelectItem(0, true);
        if (auto spButton = spStage->GetDisplayObjectPtr("ovItemDetailsButtonView"))
            view.OnMessage(spButton.get(), Overlay::ZRM_LCLICK_END, CKtvVariant());
        CheckPosted(window);
        view.OnMessage(nullptr, Overlay::ZRM_LANGUAGE_CHANGED, CKtvVariant());
        view.Show(false);
        // Runs after hiding, so that delayed calls still waiting in the juggler come due while the
        // view is hidden.
        view.juggler.AdvanceTime(3'600'000);
    }
    view.OnMessage(nullptr, 109045, CKtvVariant());
    CheckPosted(window);
    // Subtracting as unsigned wraps instead of overflowing, and the cast then gives a signed span:
    // start 10 and end 5 yield -5. Reversed periods thus reach TimelineUnits as negative spans.
    const int64_t nSpan = static_cast<int64_t>(g_package.nEnd - g_package.nStart);
    const int nUnits = Overlay::TimelineUnits(nSpan, dbread::Int64(dbread::Find(input, "unit"), 1));
    Check(nUnits >= 0 && nUnits <= Overlay::MAX_TIMELINE_UNITS, "the scale's units stay within 0 to 400");
    std::vector<std::pair<uint64_t, uint64_t>> vecPeriods;
    for (const auto& item : g_package.vecItems)
        vecPeriods.emplace_back(item.nStart, item.nEnd);
    const auto vecMarks = Overlay::ResolveTimelineMarks(vecPeriods, dbread::Int64(dbread::Find(input, "overlap"), 1));
    // Holds for reversed, equal and overlapping periods too: three items must give six marks, and
    // no items none.
    Check(vecMarks.size() == vecPeriods.size() * 2, "two marks per item");
    // The fixed time is global, so it is put back to 0 lest the last of "times" carry over to the
    // next input.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // A creator that is already in place is kept; one is made only when there is none, because Run
    // fetches it from here to build each tree.
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    ktvclienttest::promo::RegisterPackageTypes();
    // Static, so the scoped registration of the two fakes lasts beyond this function and covers
    // every input.
    static ktvclienttest::promo::CScopedPackageServices s_services(&g_package, &g_helper);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 65536)
        return 0;
    const CKtvVariant input = ParseText(std::string(reinterpret_cast<const char*>(pData), nSize));
    if (dbread::IsMap(&input))
        Run(input);
    return 0;
}
