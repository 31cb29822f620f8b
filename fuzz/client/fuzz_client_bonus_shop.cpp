// The bonus shop view under input of any kind, chosen by the first byte (the rest is a JSON map); '0' the filter
// tree: a "section" (its "supportedCategories" with bundle types, table filters, checks and "bundlesFilterItems"
// of any kind, any other key of the view's section), "bundles" of any shape, "cashgames" and "games" (queues) into
// the real tables, then a "script" of selections ({"pick": a visible row, or "id": any id, "rebuild": bool, "bundles":
// a new list, "disconnect": bool}) applied in order. Never a crash or undefined behaviour; ids rise depth first and
// are unique; every visible row is a node of the current tree and the chosen id names a node or none; every node's
// bundles are live records of its category; the category selector shows the open category's count; the page is
// handed only lists whose records it can read.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopView.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBBonusShopBundlesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using View = CTalvekLobbySDIBonusShopView;

namespace {

constexpr CFuzzCheck Check("fuzz_client_bonus_shop");
constexpr size_t MAX_STEPS = 48;
constexpr int BUNDLES_UPDATED = ktvpokerlib::IKtvPokerDBBonusShopBundlesTable::ZRM_KTVPOKERLIB_BONUS_SHOP_BUNDLES_UPDATED;

class CFuzzDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        void* pTable = nullptr;
        if (std::strcmp(pszIID, IKtvPokerDBCashGamesTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBCashGamesTable*>(&cashGames);
        else if (std::strcmp(pszIID, IKtvPokerDBBonusShopBundlesTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBBonusShopBundlesTable*>(&bundles);
        else if (std::strcmp(pszIID, IKtvPokerDBSNGQueuesTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBSNGQueuesTable*>(&queues);
        if (!pTable)
            return false;
        *ppTable = pTable;
        return true;
    }
    ktvpokerlib::CKtvPokerDBCashGamesTable cashGames;
    ktvpokerlib::CKtvPokerDBBonusShopBundlesTable bundles;
    ktvpokerlib::CKtvPokerDBSNGQueuesTable queues;
};

// A page that reads every record it is handed, so a list of freed records is found at once.
class CReadingPage : public IBonusShopBundlesCategoryView {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject*) override
    {
        return spContainer != nullptr;
    }
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override
    {
        m_bVisible = bShow;
        return true;
    }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override {}
    libzarn::IDisplayObject* GetPageContainerDispObject() override { return nullptr; }
    const TKtvString<char>& GetPageTitle() override { return CKtvVariant::ms_strEmpty; }
    const TKtvString<char>& GetPageThumbnail() override { return CKtvVariant::ms_strEmpty; }
    void SetCreationParams(const CKtvVariant&) override {}
    void SetShowParams(const CKtvVariant&) override {}
    bool IsBannersCarouselAvailable() override { return false; }
    void ShowBannersCarousel(bool) override {}
    void ShowBundles(const Bundles* pBundles, uint64_t) override
    {
        if (!pBundles)
            return;
        for (const CKtvVariant* pBundle : *pBundles)
            Check(pBundle && pBundle->GetType() == CKtvVariant::Type::MAP, "a page is handed bundle maps");
    }

private:
    bool m_bVisible = false;
};

constexpr const char* LAYOUT = R"({"type": "group", "id": "bs", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "bsContainerViews", "width": 320, "height": 200},
    {"type": "group", "id": "bsButtonFilterCategorySelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "bsTextFilterCategorySelector", "width": 100, "height": 30}]},
    {"type": "group", "id": "bsButtonFilterGameSubTypeSelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "bsTextFilterGameSubTypeSelector", "width": 100, "height": 30}]},
    {"type": "group", "id": "bsButtonFilterBuyInSelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "bsTextFilterBuyInSelector", "width": 100, "height": 30}]}]})";

CKtvVariant ParseText(const std::string& strText)
{
    CKtvVariant value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        return CKtvVariant();
    }
    return value;
}

CKtvVariant Payload(const CKtvVariant& input, const char* pszKey)
{
    CKtvVariant payload;
    if (const CKtvVariant* pValue = dbread::Find(input, pszKey))
        payload.AddToMap(pszKey, CKtvVariant().CopyFrom(*pValue));
    return payload;
}

void CheckTree(const View& view, libzarn::IStage* pStage)
{
    std::set<const View::__SFilterItemData__*> nodes;
    std::set<int64_t> ids;
    int64_t llLast = 0;
    auto visit = [&](const View::__SFilterItemData__& item, const View::__SFilterItemData__* pParent) {
        Check(item.llId > llLast, "ids rise depth first");
        llLast = item.llId;
        Check(ids.insert(item.llId).second, "ids are unique");
        Check(item.pParent == pParent, "a node links to its parent");
        Check(view.FindFilterItem(item.llId) == &item, "the id index names the node");
        for (const CKtvVariant* pBundle : item.vecBundles)
            Check(pBundle && dbread::Find(*pBundle, "items") != nullptr, "a node's bundles are live records with items");
        nodes.insert(&item);
    };
    for (const auto& category : view.GetFilterItems()) {
        visit(category, nullptr);
        for (const auto& item : category.vecChildren) {
            visit(item, &category);
            Check(item.vecBundles.size() <= category.vecBundles.size(), "an item holds some of its category's bundles");
            for (const auto& group : item.vecChildren) {
                visit(group, &item);
                Check(group.llStakeKey > 0, "a stake group has a positive key");
            }
        }
    }
    for (const auto* pRow : view.GetRows())
        Check(nodes.count(pRow) == 1, "every visible row is a node of the tree");
    Check(view.GetSelectedFilterId() < 1 || view.FindFilterItem(view.GetSelectedFilterId()) != nullptr,
          "the chosen id names a node or none");
    const View::__SFilterItemData__* pOpen = nullptr;
    for (const auto* pRow : view.GetRows())
        if (pRow->nLevel == 0 && (pRow->bExpanded || pRow->bSelected)) {
            pOpen = pRow;
            break;
        }
    if (!pOpen)
        return;
    auto* pText = dynamic_cast<libzarn::CTextField*>(pStage->GetDisplayObject(std::string("bsTextFilterCategorySelector")));
    Check(pText != nullptr, "the category selector text exists");
    const std::string strText = pText->GetText().c_str();
    const size_t nOpen = strText.rfind(" (");
    Check(nOpen != std::string::npos, "the category selector shows a count");
    Check(std::atoll(strText.c_str() + nOpen + 2) == static_cast<long long>(pOpen->vecBundles.size()),
          "the category selector's count is the open category's");
}

void RunStep(View& view, CFuzzDatabase& database, const CKtvVariant& step, libzarn::IStage* pStage)
{
    if (dbread::Find(step, "bundles")) {
        database.bundles.Update(Payload(step, "bundles"));
        view.OnMessage(nullptr, BUNDLES_UPDATED, CKtvVariant());
    }
    if (dbread::Bool(dbread::Find(step, "disconnect"))) {
        view.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
        view.Show(false);
        view.Show(true);
    }
    ktvpokerlib::CKtvStageLock lock(pStage);
    if (dbread::Bool(dbread::Find(step, "rebuild")))
        view.FillFilterList();
    int64_t llId = dbread::Int64(dbread::Find(step, "id"), -1);
    if (const CKtvVariant* pPick = dbread::Find(step, "pick"); pPick && !view.GetRows().empty())
        llId = view.GetRows()[dbread::UInt(pPick) % view.GetRows().size()]->llId;
    view.BuildFilterRealSnaphot(view.GetSelectedFilterId(), llId);
    if (const auto* pNode = view.FindFilterItem(view.GetSelectedFilterId()))
        view.ShowCategoryView(pNode->nCategoryType);
    view.RefreshFilterControls();
}

void RunFilterTree(CFuzzDatabase& database, const CKtvVariant& input)
{
    database.cashGames.Update(Payload(input, "cashgames"));
    database.queues.UpdateBatch(Payload(input, "games"));
    database.bundles.Update(Payload(input, "bundles"));
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(
                          ParseText(R"({"type": "group", "id": "bonusShopHost", "width": 320, "height": 240})")),
                      true);
    CKtvVariant definitions;
    definitions.AddToMap("bsLandscape", ParseText(LAYOUT));
    if (const CKtvVariant* pSection = dbread::Find(input, "section"))
        definitions.AddToMap("fuzzSection", CKtvVariant().CopyFrom(*pSection));
    CKtvObject object(&definitions.AsMap());
    {
        View view;
        view.SetCreationParams(ParseText(R"({"pagesSetupDataSectionId": "fuzzSection", "pageContainerDefPrefix": "bs"})"));
        if (!view.Create(spStage->GetDisplayObjectPtr(std::string("bonusShopHost")), &object) || !view.Show(true))
            return;
        CheckTree(view, spStage.get());
        const CKtvVariant* pScript = dbread::Find(input, "script");
        const size_t nSteps = std::min(dbread::VectorSize(pScript), MAX_STEPS);
        for (size_t i = 0; i < nSteps; ++i) {
            RunStep(view, database, *dbread::At(*pScript, i), spStage.get());
            CheckTree(view, spStage.get());
        }
        view.Show(false);
        view.OnMessage(nullptr, BUNDLES_UPDATED, CKtvVariant());
        view.Show(true);
        CheckTree(view, spStage.get());
    }
    database.cashGames.Reset();
    database.queues.Reset();
    database.bundles.Reset();
}

std::shared_ptr<CFuzzDatabase> g_spDatabase;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    g_spDatabase = std::make_shared<CFuzzDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(g_spDatabase);
    for (int32_t nClass = 1; nClass <= 6; ++nClass)
        View::RegisterCategoryPageFactory(nClass, [] { return std::make_unique<CReadingPage>(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2 || nSize > 65536)
        return 0;
    const CKtvVariant input = ParseText(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1));
    if (!dbread::IsMap(&input))
        return 0;
    switch (static_cast<uint8_t>(pData[0] - '0') % 1) {
    default:
        RunFilterTree(*g_spDatabase, input);
        break;
    }
    return 0;
}
