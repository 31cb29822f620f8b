// Fuzzes the table's celebrations and promotion widgets with what reaches them from the definitions and the
// promotions. The first byte chooses the input, the rest is JSON:
//   0  "defMttItmBubbleAndCoinRainConfiguration" of any shape into the money bubble and the coin rain, then the
//      table's messages and the loaders' notices
//   1  {"endingTime", "multiplier", "eligibility", "secondsLeft"} into the jackpot nudge
//   2  a vector of {"tier", "prize"} into the prize drop's win popup and animation
//   3  a vector of {"name", "amount"} leaders into the daily-specials label
// Checks: the bubble names no more objects than the stage holds and no load outlives its notices; the countdown is
// four digits or nothing; a re-check comes within a day; a prize and a leader's name are shown as text.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "client/tables/dailySpecials/CDailySpecialsCurrentLeaderTableLable.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/table/cash/CashTableMessageIds.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/mtt/itm/CKtvMttItmBubbleTableAnimation.h"
#include "pokerlib/table/mtt/itm/CKtvMttItmCoinRainTableAnimation.h"
#include "pokerlib/table/promotions/CKtvPokerZumbraTableNudgeCtrl.h"
#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableAnimation.h"
#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableWinPopup.h"
#include "pokerlib/tests/support/CFakePokerSoundsManager.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/tests/ui/lobby/support/CQueuesDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/variant/CKtvObject.h"

namespace {

using namespace ktvpokerlib;

const CFuzzCheck Check("table celebrations");
constexpr size_t MAX_RECORDS = 32;
constexpr int64_t NOW = 1700000000;

// Keeps what the widgets post, with the poster, for the test to hand back as the window's message thread would.
class CWindow : public ktvpokertest::CPayloadRecordingWindow {
public:
    libzarn::IJuggler* GetJuggler() const override { return &m_juggler; }
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>& target, int id,
                                  const CKtvVariant& payload) override
    {
        m_vecPosted.push_back({target, id, payload});
    }
    size_t Deliver(libzarn::IWindowMessageCallback& callback, int nOnlyId = 0)
    {
        std::vector<SPosted> posted;
        posted.swap(m_vecPosted);
        size_t n = 0;
        for (const SPosted& message : posted)
            if (nOnlyId == 0 || message.id == nOnlyId) {
                callback.OnMessage(message.target.get(), message.id, message.payload);
                ++n;
            }
        return n;
    }
    void Drop() { m_vecPosted.clear(); }
    mutable libzarn::CJuggler m_juggler;

private:
    struct SPosted {
        std::shared_ptr<libzarn::IDisplayObject> target;
        int id;
        CKtvVariant payload;
    };
    std::vector<SPosted> m_vecPosted;
};

// A cash table of game 11.
class CTable : public ktvpokertest::CFakeTableModule {
public:
    CTable() : CFakeTableModule("fuzz-celebrations-table") { m_eTableType = POKER_TABLE_TYPE_CASH; }
    Parameters GetTableParameters() const override
    {
        Parameters params;
        params.m_nCashGameId = 11;
        return params;
    }
};

struct SEnvironment {
    SEnvironment()
    {
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        spStage = std::make_shared<libzarn::CStage>(&window);
        spStage->SetSize(1000, 600);
        spStage->SetVisible(true);
        // The prize's description, with the prize as its tag.
        if (libzarn::CLangLocalizer* pLocalizer =
                libzarn::CBoss::GetInstance()->CreateLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID)) {
            CKtvVariant labels;
            labels.AddToMap(CKtvPrizeDropPromoTableWinPopup::DESCRIPTION_KEY, CKtvVariant("Won {0}"));
            pLocalizer->FillLanguageData(labels.AsMap(), "");
        }
        {
            const CKtvPokerDBThread::CScope scope;
            spDatabase->table.Update(CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(QUEUE), std::strlen(QUEUE)),
                                     "rules");
        }
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        OfferServices(false);
        helper.pZentrix = &zentrix;
        daily.pDaily = &dailyItem;
        zentrix.bTimeBased = true;
        sounds.AnswerHandlesFrom(0);
    }
    // The sounds and, as the promotions service, the multiplier promotion's helper or the daily specials' one.
    void OfferServices(bool bDailySpecials)
    {
        CKtvPokerLibApplicationFactory::SetServiceQuery([this, bDailySpecials](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IKtvPokerSoundsManager::IID) == 0) {
                *ppService = static_cast<IKtvPokerSoundsManager*>(&sounds);
                return true;
            }
            if (std::strcmp(pszIID, IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = bDailySpecials ? static_cast<IPromotionsHelperService*>(&daily)
                                        : static_cast<IPromotionsHelperService*>(&helper);
            return true;
        });
    }
    std::shared_ptr<libzarn::IDisplayObject> Add(const std::shared_ptr<libzarn::IDisplayObject>& spObject,
                                                 const std::string& strId)
    {
        spObject->SetID(strId.c_str());
        spStage->AddChild(spObject, false);
        return spObject;
    }
    void Clear()
    {
        while (spStage->GetChildrenCount() > 0)
            spStage->RemoveChildAt(0, false);
        window.Drop();
    }

    static constexpr const char* QUEUE = R"({"sngid":41,"rules":{"type":"JPSNG","buyIn":500,"tournamentTags":["zentrix"]}})";
    CWindow window;
    std::shared_ptr<libzarn::CStage> spStage;
    std::shared_ptr<ktvpokertest::CQueuesDatabase> spDatabase = std::make_shared<ktvpokertest::CQueuesDatabase>();
    ktvpokertest::CFakePokerSoundsManager sounds;
    ktvpokertest::CFakeZentrixPromoItem zentrix;
    ktvpokertest::CFakeMultiplierPromotionsHelper helper;
    ktvpokertest::CFakeDailySpecialsItem dailyItem;
    ktvpokertest::CFakePromotionsHelper daily;
    CTable table;
};

SEnvironment& Environment()
{
    static SEnvironment s_environment;
    return s_environment;
}

void RunItm(SEnvironment& env, const CKtvVariant& configuration)
{
    CKtvObject definitions;
    definitions.SetParameter(CKtvMttItmAssetsLoader::CONFIGURATION, configuration);
    // Objects the expression may name: short and long names, an animation among them.
    env.Add(libzarn::CFrameLayout::Create(), "mttItmBubbleAnimationMainAnimation");
    env.Add(libzarn::CFrameLayout::Create(), "itmBubble0");
    env.Add(libzarn::CFrameLayout::Create(), std::string(120, 'a') + "!");
    env.Add(libzarn::CFrameLayout::Create(), std::string(300, 'a'));
    auto spRain = env.Add(libzarn::CFrameLayout::Create(), "mttItmCoinRainTableView");
    const size_t nObjects = static_cast<size_t>(env.spStage->GetChildrenCount());
    {
        CKtvMttItmBubbleTableAnimation bubble;
        CKtvMttItmCoinRainTableAnimation rain;
        Check(bubble.Create(env.spStage->GetDisplayObjectPtr("mttItmBubbleAnimationMainAnimation"), &definitions),
              "the bubble is made on its container");
        Check(rain.Create(spRain, &definitions), "the rain is made on its container");
        for (int nId : {ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START, ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START_2,
                        ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START, ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_HIDE,
                        ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START_2}) {
            bubble.OnMessage(env.spStage.get(), nId, CKtvVariant());
            rain.OnMessage(env.spStage.get(), nId == ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_HIDE
                                                  ? ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_HIDE
                                                  : ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_START,
                           CKtvVariant());
        }
        Check(bubble.GetStageAnimationsCount(env.spStage.get()) <= nObjects, "the bubble names only stage objects");
        // The loaders' notices end their loads; none asks again by itself.
        for (int i = 0; i < 4; ++i) {
            env.window.m_juggler.AdvanceTime(1000);
            CWindow& window = env.window;
            struct SBoth : libzarn::IWindowMessageCallback {
                int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override
                {
                    pBubble->OnMessage(pSender, nId, payload);
                    pRain->OnMessage(pSender, nId, payload);
                    return -1;
                }
                CKtvMttItmBubbleTableAnimation* pBubble;
                CKtvMttItmCoinRainTableAnimation* pRain;
            } both;
            both.pBubble = &bubble;
            both.pRain = &rain;
            window.Deliver(both);
        }
        Check(!bubble.IsLoadingAssets() && !rain.IsLoadingAssets(), "a load that brought nothing is not repeated");
        bubble.Show(false);
        rain.Show(false);
    }
    env.Clear();
}

void RunNudge(SEnvironment& env, const CKtvVariant& input)
{
    const int64_t llLeft = dbread::Int64(dbread::Find(input, "secondsLeft"));
    bool bHours = false;
    const TKtvString<char> strText = CKtvPokerZumbraTableNudgeCtrl::CountdownText(llLeft, bHours);
    Check(strText.empty() == (llLeft <= 0), "the countdown is over exactly when no time is left");
    Check(strText.empty() || (strText.size() == 4 && strText.find_first_not_of("0123456789") == std::string::npos),
          "the countdown is four digits");

    auto spContainer = env.Add(libzarn::CFrameLayout::Create(), "nudge");
    auto spContent = libzarn::CFrameLayout::Create();
    spContent->SetID("nudgeContainerContent");
    for (int i = 0; i < 4; ++i) {
        auto spDigit = CDigitalDigitCell::Create();
        spDigit->SetID(("nudgeCountdownDigit" + std::to_string(i)).c_str());
        spContent->AddChild(spDigit, false);
    }
    spContainer->AddChild(spContent, false);
    env.zentrix.spActive = std::make_shared<SZentrixLaunchPromoJackpotHitData>();
    env.zentrix.spActive->m_iTemplateId = 41;
    env.zentrix.spActive->m_ullEndingTime = dbread::UInt64(dbread::Find(input, "endingTime"));
    env.zentrix.spActive->m_uGuaranteedMultiplier = dbread::UInt(dbread::Find(input, "multiplier"));
    env.zentrix.nEligibility = dbread::Int(dbread::Find(input, "eligibility"));
    CDateTimeUtil::SetFixedTime(NOW);
    {
        CKtvPokerZumbraTableNudgeCtrl nudge(&env.table);
        Check(nudge.Create(spContainer, nullptr), "the nudge is made on its container");
        nudge.Show(true);
        if (env.zentrix.nEligibility > 0) {
            Check(nudge.IsRecheckPending(), "a wait is a re-check");
            env.zentrix.nEligibility = 0;
            env.window.m_juggler.AdvanceTime(CKtvPokerZumbraTableNudgeCtrl::MAX_RECHECK_DELAY_MS);
            Check(env.window.Deliver(nudge, CKtvPokerZumbraTableNudgeCtrl::ZRM_KTVPOKERLIB_ZUMBRA_TABLE_NUDGE_INTERNAL_RECHECK) == 1,
                  "the re-check comes within a day");
        }
        CDateTimeUtil::SetFixedTime(NOW + llLeft / 2);
        nudge.OnMessage(spContainer.get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
        nudge.OnMessage(nullptr, CKtvPokerZumbraTableNudgeCtrl::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED, CKtvVariant());
        nudge.Show(false);
    }
    CDateTimeUtil::Reset();
    env.Clear();
}

void RunPrizeDrops(SEnvironment& env, const CKtvVariant& drops)
{
    if (!dbread::IsVector(&drops))
        return;
    CKtvObject definitions;
    definitions.SetParameter("prizeDropPromoConfiguration",
                             CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(R"({"tierIconColors": [1, 2, 3]})"), 25));
    const char* pszLayout = R"({"type": "group", "id": "win", "children": [{"type": "image", "id": "winTierIcon"},
        {"type": "text", "id": "winPrizeDescriptionText"}]})";
    definitions.SetParameter("defDropLandscape",
                             CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(pszLayout), std::strlen(pszLayout)));
    const char* pszAnimation = R"({"type": "group", "id": "fall", "children": [{"type": "group", "id": "fallTheme"}]})";
    definitions.SetParameter("defFallLandscape",
                             CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(pszAnimation), std::strlen(pszAnimation)));
    auto spContainer = env.Add(libzarn::CFrameLayout::Create(), "drops");
    {
        CKtvPrizeDropPromoTableWinPopup popup;
        CKtvPrizeDropPromoTableAnimation animation;
        popup.SetDefinitionIdPrefix("defDrop");
        animation.SetDefinitionIdPrefix("defFall");
        Check(popup.Create(spContainer, &definitions) && animation.Create(spContainer, &definitions),
              "the drop's views are made");
        size_t n = 0;
        for (const auto& spDrop : drops.AsVector()) {
            if (++n > MAX_RECORDS || !spDrop)
                break;
            const TKtvString<char> strPrize = dbread::String(dbread::Find(*spDrop, "prize"));
            popup.SetPrizeAndTier(strPrize, dbread::Int(dbread::Find(*spDrop, "tier")));
            animation.StartAnimation(dbread::Int(dbread::Find(*spDrop, "tier")));
            popup.Show(true);
            auto* pText = dynamic_cast<libzarn::CTextField*>(env.spStage->GetDisplayObject("winPrizeDescriptionText"));
            // A text is shown up to its first NUL byte, as every text the popup writes.
            const TKtvString<char> strShown(strPrize.c_str());
            Check(!pText || pText->GetText().find(strShown) != std::string::npos || strShown.empty(),
                  "the prize is shown as text");
            popup.Show(false);
            animation.Show(false);
        }
    }
    env.Clear();
}

void RunLeaders(SEnvironment& env, const CKtvVariant& leaders)
{
    if (!dbread::IsVector(&leaders))
        return;
    env.OfferServices(true);
    CKtvObject definitions;
    definitions.SetParameter("leaderConfig", CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(R"({"events": {"7": {}}})"), 21));
    auto spContainer = libzarn::CFrameLayout::Create();
    CKtvVariant tag;
    tag.AddToMap("configurationDefId", CKtvVariant("leaderConfig"));
    spContainer->SetTag(tag);
    env.Add(spContainer, "leader");
    env.Add(libzarn::CTextField::Create(), "leaderText");
    env.dailyItem.nActiveEventId = 7;
    {
        CDailySpecialsCurrentLeaderTableLable label(&env.table);
        Check(label.Create(spContainer, &definitions), "the label is made");
        label.Show(true);
        size_t n = 0;
        for (const auto& spLeader : leaders.AsVector()) {
            if (++n > MAX_RECORDS || !spLeader)
                break;
            const TKtvString<char> strName = dbread::String(dbread::Find(*spLeader, "name"));
            env.dailyItem.mapEventLeaders[7] = {strName, dbread::Int64(dbread::Find(*spLeader, "amount"))};
            CKtvVariant payload;
            payload.AddToMap("eventId", CKtvVariant(7));
            label.OnMessage(nullptr, ZRM_KTVPOKERLIB_DAILY_SPECIALS_CURRENT_LEADER_UPDATED, payload);
            // An empty name is an event whose standings have not come yet: no leader, the label hidden.
            if (strName.empty()) {
                Check(!spContainer->GetVisible(), "no name, no leader shown");
                continue;
            }
            auto* pText = dynamic_cast<libzarn::CTextField*>(env.spStage->GetDisplayObject("leaderText"));
            const std::string strText = pText ? pText->GetText().c_str() : "";
            Check(strText.rfind(std::string(strName.c_str()) + " - ", 0) == 0, "the name is shown as it is");
        }
        label.Show(false);
    }
    env.OfferServices(false);
    env.Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize == 0 || nSize > 64 * 1024)
        return 0;
    SEnvironment& env = Environment();
    const uint8_t uSelector = pData[0] % 4;
    const CKtvVariant input = CFuzzJson::Parse(pData + 1, nSize - 1);
    switch (uSelector) {
    case 0:
        RunItm(env, input);
        break;
    case 1:
        RunNudge(env, input);
        break;
    case 2:
        RunPrizeDrops(env, input);
        break;
    default:
        RunLeaders(env, input);
        break;
    }
    return 0;
}
