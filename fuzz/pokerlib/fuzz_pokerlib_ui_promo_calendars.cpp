// Fuzzes the calendar pages of the promotions window and the advent calendar's full view with campaigns and
// configuration of any content. The input is one JSON object:
//   {"campaign": the campaign map ("missions" with ids of any kind, repeated or negative, "start" at the range ends,
//    steps of any shape; "weeks" of any shape), "configuration": merged into both pages' and the full view's
//    configuration ("additionalMissions", "calendarSetupParams", "daySymbolImages", weekly counts, colours, patterns),
//    "now": the server time, "completed", "active", "monetary": the days-of-promo provider's answers,
//    "ops": [numbers: actions on the pages, see Act]}
// Checks: no abort or UB; the full view's grid makes at most 400 objects; texture requests name an "id" text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionProviderDaysOfPromo.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsWorld.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/daysOfChristmas/CDaysOfChristmasPromoFullViewPopup.h"
#include "pokerlib/ui/promotions/daysOfChristmas/CDaysOfChristmasPromoViewPage.h"
#include "pokerlib/ui/promotions/daysOfChristmas/CDaysOfPromoViewPage.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
constexpr CFuzzCheck Check("fuzz_pokerlib_ui_promo_calendars");
constexpr size_t kMaxInput = 64 * 1024;
constexpr size_t kMaxOps = 32;
constexpr int kMaxGridObjects = 400;

std::string Text(const std::string& strId) { return R"({"type": "text", "id": ")" + strId + R"(", "width": 40, "height": 10})"; }
std::string Image(const std::string& strId) { return R"({"type": "image", "id": ")" + strId + R"(", "width": 10, "height": 10})"; }

std::string Card(const std::string& strRoot, int n)
{
    const std::string strId = strRoot + "ItemDayMission" + std::to_string(n);
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "children": [)" + Image(strId + "C") + "," +
           Text(strId + "D") + "," + Image(strId + "S") + "," + Text(strId + "N") + "," + Text(strId + "T") + "," +
           Text(strId + "P") + "," + Text(strId + "L") + "," + Text(strId + "R") + "," + Image(strId + "K") + "]}";
}

std::string Slot(const std::string& strId)
{
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "children": [)" + Text(strId + "A") + "," +
           Text(strId + "B") + "," + Text(strId + "C") + "]}";
}

std::string PageLayout(const std::string& strRoot)
{
    std::string str = R"({"type": "framelayout", "id": ")" + strRoot + R"(", "width": 400, "height": 300, "children": [)";
    for (int n = 0; n < 4; ++n)
        str += Card(strRoot, n) + ",";
    return str + Text(strRoot + "TextExpiredValue") + R"(, {"type": "framelayout", "id": ")" + strRoot +
           R"(ContainerWeeklyMission", "children": [)" + Slot(strRoot + "ContainerWeeklyMissionData") + "]}," +
           Slot(strRoot + "ContainerAdditionalMission0") + "," + Slot(strRoot + "ContainerAdditionalMission1") + "]}";
}

const char* const kBaseConfiguration = R"({"itemChildrenPatterns": {"landscape": {"imageCalendar": "0",
    "textDayOfMonth": "1", "imageDaySymbol": "2", "textStepName": "3", "textStepDescription": "4",
    "textStepProgress": "5", "textRewardLabel": "6", "textRewardDescription": "7", "imageCheckmark": "8",
    "imageNotCompletedCover": "2", "additionalMissionTextDescription": "0", "additionalMissionRewardDescription": "1",
    "additionalMissionRewardLabel": "2", "additionalMissionTextProgress": "2"}},
    "calendarSetupParams": {"numberOfItemsTotal": 24, "landscape": {"startItemGridPos": 3, "itemsPerRow": 7}}})";

CKtvObject Definitions(const CKtvVariant& configuration)
{
    CKtvObject definitions;
    definitions.SetParameter("defDaysOfChristmasPromoViewConfiguration", configuration);
    definitions.SetParameter("defDaysOfPromoViewConfiguration", configuration);
    definitions.SetParameter("fullConfig", configuration);
    definitions.SetParameter("defDaysOfChristmasPromoViewLandscape", ktvpokertest::CViewHarnessModule::DefinitionValue(PageLayout("dc")));
    definitions.SetParameter("defDaysOfPromoViewLandscape", ktvpokertest::CViewHarnessModule::DefinitionValue(PageLayout("dp")));
    definitions.SetParameter("defDaysOfChristmasFullViewItemDayContainerLandscape",
                             ktvpokertest::CViewHarnessModule::DefinitionValue(R"({"type": "linearlayout"})"));
    definitions.SetParameter("defDaysOfChristmasFullViewItemDayLandscape",
                             ktvpokertest::CViewHarnessModule::DefinitionValue(R"({"type": "framelayout", "children": [
                                 {"type": "image"}, {"type": "text"}, {"type": "image"}]})"));
    return definitions;
}

// Texture requests are counted and must name the entry's "id" text.
class CCheckingTextures : public ktvpokertest::CFakeTextureServices {
public:
    TexturePtr RequestUserTexture(const TKtvString<char>& strId, const CKtvVariant& params, const TextureCallbackPtr&,
                                  int64_t& llSubscriberId) override
    {
        const CKtvVariant* pId = dbread::IsMap(&params) ? dbread::Find(params, "id") : nullptr;
        Check(!strId.empty() && pId && pId->GetType() == CKtvVariant::Type::STRING && pId->AsString() == strId,
              "texture requests name an id text");
        if (llSubscriberId == 0)
            llSubscriberId = ++m_llLast;
        return {};
    }
    bool RemoveUserTexturesBySubscriberId(int64_t llSubscriberId, bool) override
    {
        Check(llSubscriberId > 0, "only live ids are released");
        return true;
    }

private:
    int64_t m_llLast = 0;
};

class CInputProvider : public ktvpokerlib::IPromotionProviderDaysOfPromo {
public:
    int64_t GetPromotionProviderItemProgressData() override { return 0; }
    bool IsJurisdictionMonetary() override { return bMonetary; }
    std::shared_ptr<const CKtvVariant> GetCampaignDataRecord() override { return spCampaign; }
    int32_t GetActiveMissionId() override { return nActive; }
    int32_t GetCompletedMissionsCount() override { return nCompleted; }
    std::shared_ptr<CKtvVariant> GetActiveMissionPhaseStepProgressRecord() override { return std::make_shared<CKtvVariant>(progress); }
    uint64_t GetCampaignEndTime() override { return ullEnd; }

    bool bMonetary = true;
    std::shared_ptr<const CKtvVariant> spCampaign;
    int32_t nActive = 0;
    int32_t nCompleted = 0;
    CKtvVariant progress;
    uint64_t ullEnd = 0;
};

class CProviderService : public ktvpokertest::CKeyedPromotionsService {
public:
    bool QueryProviderItem(const char*, bool, void** ppItem) override
    {
        *ppItem = static_cast<ktvpokerlib::IPromotionProviderDaysOfPromo*>(&provider);
        return true;
    }
    CInputProvider provider;
};

class CCampaignItem : public ktvpokertest::CStubPromotionProviderItem {
public:
    bool GetPromotionProviderItemNativeId(TKtvString<char>& strId) override
    {
        strId = "advent";
        return true;
    }
};

struct SWorld {
    ktvpokertest::CHeadlessFramework framework;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> upHarness;
};

SWorld& World()
{
    static SWorld* pWorld = [] {
        auto* p = new SWorld();
        p->upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        return p;
    }();
    return *pWorld;
}

int CountBelow(libzarn::IDisplayObject* pObject)
{
    int nCount = 0;
    for (int n = 0; pObject && n < pObject->GetChildrenCount(); ++n)
        nCount += 1 + CountBelow(pObject->GetChildAt(n).get());
    return nCount;
}

void Act(int nOp, int nArg, ktvpokerlib::CDaysOfChristmasPromoViewPage& advent, ktvpokerlib::CDaysOfPromoViewPage& days,
         SWorld& world)
{
    libzarn::CStage* pStage = world.upHarness->Stage();
    switch (nOp % 8) {
    case 0:
        advent.Show(nArg % 2 == 0);
        days.Show(nArg % 2 == 0);
        break;
    case 1: {
        ktvpokerlib::CKtvStageLock lock(pStage);
        advent.OnMessage(pStage, advent.GetCustomButtonMessageId(), CKtvVariant());
        break;
    }
    case 2:
        for (int nId : {int(libzarn::ZRM_LANGUAGE_CHANGED), 108730}) {
            advent.OnMessage(nullptr, nId, CKtvVariant());
            days.OnMessage(nullptr, nId, CKtvVariant());
        }
        break;
    case 3: {
        const auto eOrientation = libzarn::IDevice::eDeviceOrientation(nArg % 2 == 0 ? 2 : 1);
        libzarn::CDevice::SetDeviceOrientationForTesting(eOrientation);
        advent.OnBeforeOrientationChanged(eOrientation);
        days.OnBeforeOrientationChanged(eOrientation);
        advent.OnOrientationChanged(eOrientation, pStage);
        days.OnOrientationChanged(eOrientation, pStage);
        break;
    }
    case 4:
        days.OnNotifyParentViewClosing();
        break;
    case 5: {
        ktvpokerlib::CKtvStageLock lock(pStage);
        for (const char* pszId : {"daysOfChristmasFullViewPopupButtonClose", "daysOfChristmasFullViewPopupOuterQuad"})
            advent.OnMessage(world.upHarness->Find(pszId).get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
        break;
    }
    case 6:
        ktvpokerlib::CDateTimeUtil::SetFixedTime(nArg);
        break;
    default:
        if (ktvpokerlib::CDaysOfChristmasPromoFullViewPopup* pPopup = advent.GetFullViewPopup())
            pPopup->Show(nArg % 2 == 0);
        break;
    }
    Check(CountBelow(world.upHarness->Find("daysOfChristmasFullViewPopupItemDayContainer").get()) <= kMaxGridObjects,
          "the grid stays bounded");
}

void Run(const CKtvVariant& input)
{
    SWorld& world = World();
    if (!world.upHarness->IsUp())
        return;
    libzarn::CDevice::SetDeviceOrientationForTesting(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    ktvpokerlib::CDateTimeUtil::SetFixedTime(dbread::Int64(dbread::Find(input, "now"), 1'800'000'000));
    auto spDatabase = std::make_shared<ktvpokertest::CMissionsTestDatabase>();
    spDatabase->missionsToken.SetTokenJson("{}");
    CCheckingTextures textures;
    CProviderService service;
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvPokerLibApplicationFactory::SetServiceQuery([&](const char* pszIID, void** ppService) {
        if (std::string(pszIID) == ktvpokerlib::IKtvPokerTextureServices::IID)
            *ppService = static_cast<ktvpokerlib::IKtvPokerTextureServices*>(&textures);
        else if (std::string(pszIID) == ktvpokerlib::IPromotionsHelperService::IID)
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&service);
        else
            return false;
        return true;
    });
    CKtvVariant campaign;
    if (const CKtvVariant* pCampaign = dbread::Find(input, "campaign"); dbread::IsMap(pCampaign)) {
        campaign.CopyFrom(*pCampaign);
        CKtvVariant update;
        update.AddToMap("advent", campaign);
        spDatabase->campaigns.Update(update);
    }
    CInputProvider& provider = service.provider;
    provider.spCampaign = std::make_shared<const CKtvVariant>(campaign);
    provider.nActive = dbread::Int(dbread::Find(input, "active"));
    provider.nCompleted = dbread::Int(dbread::Find(input, "completed"));
    provider.bMonetary = dbread::Bool(dbread::Find(input, "monetary"), true);
    provider.ullEnd = dbread::UInt64(dbread::Find(input, "end"));
    if (const CKtvVariant* pProgress = dbread::Find(input, "progress"))
        provider.progress.CopyFrom(*pProgress);
    CKtvVariant configuration = ktvpokertest::CViewHarnessModule::DefinitionValue(kBaseConfiguration);
    if (const CKtvVariant* pExtra = dbread::Find(input, "configuration"); dbread::IsMap(pExtra)) {
        for (const auto& [strKey, spValue] : pExtra->AsMap())
            configuration.AddToMap(strKey.c_str(), spValue ? *spValue : CKtvVariant());
    }
    CKtvObject definitions = Definitions(configuration);
    const std::shared_ptr<libzarn::IDisplayObject> spContainer = world.upHarness->Build(
        R"({"type": "framelayout", "id": "calendarPages", "children": [
            {"type": "framelayout", "id": "pages", "width": 400, "height": 300},
            {"type": "framelayout", "id": "daysOfChristmasFullViewPopup", "tag": {"configurationDefId": "fullConfig"},
             "children": [{"type": "quad", "id": "daysOfChristmasFullViewPopupOuterQuad"},
              {"type": "quad", "id": "daysOfChristmasFullViewPopupButtonClose"},
              {"type": "linearlayout", "id": "daysOfChristmasFullViewPopupItemDayContainer"},
              )" + Slot("daysOfChristmasFullViewPopupContainerWeeklyMissionData") + "," +
        Slot("daysOfChristmasFullViewPopupContainerAdditionalMission0") + "]}]}");
    {
        CCampaignItem item;
        ktvpokerlib::CDaysOfChristmasPromoViewPage advent;
        ktvpokerlib::CDaysOfPromoViewPage days;
        const std::shared_ptr<libzarn::IDisplayObject> spPages = world.upHarness->Find("pages");
        if (spPages && advent.Create(&item, spPages, &definitions) && days.Create(&item, spPages, &definitions)) {
            advent.Show(true);
            days.Show(true);
            const CKtvVariant* pOps = dbread::Find(input, "ops");
            for (size_t n = 0; n + 1 < dbread::VectorSize(pOps) && n < 2 * kMaxOps; n += 2)
                Act(std::abs(dbread::Int(dbread::At(*pOps, n)) % 8), dbread::Int(dbread::At(*pOps, n + 1)), advent, days, world);
            advent.Show(false);
            days.Show(false);
            days.OnNotifyParentViewClosing();
        }
    }
    if (spContainer) {
        ktvpokerlib::CKtvStageLock lock(world.upHarness->Stage());
        spContainer->RemoveFromParent(true);
    }
    world.upHarness->Pump();
    world.upHarness->ClearPosted();
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    CKtvPokerLibApplicationFactory::Reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > kMaxInput)
        return 0;
    const CKtvVariant input = CFuzzJson::Parse(pData, nSize);
    if (input.GetType() == CKtvVariant::Type::MAP)
        Run(input);
    return 0;
}
