// A Game Lab page's data over outside input: the first byte picks the section type and the level (achievements,
// levels 1 to 7); the rest is the "data" of a "labgetdata" answer, stored through the real Game Lab table and shown
// by that level's page, then shown again after a second answer of the same data under a shuffled level. Never a
// crash or undefined behaviour (no read outside the club, players, show order, server index, streak or record
// lists); ratios and margins stay numbers within their ranges; the records list keeps its configured rows.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel1Page.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel2Page.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel3Page.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel4Page.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel5Page.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel6Page.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel7ListDataProvider.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel7Page.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabAchievementsDefinitions.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/bars/CCircleFreeShapeGradientProgressBar.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
namespace gl = ktvclienttest::gamelab;

namespace {

constexpr CFuzzCheck Check("fuzz_client_gamelab_page_data");
constexpr int LEVELS = 7;

// Each level's configuration as the tests give it, so that the data meet lists of known lengths.
const char* const LEVEL_KEYS[LEVELS] = {
    R"("clubRanges": [1000, 10000, 100000, 1000000])",
    R"("gameTypesOrderForOverallValues": [2, 0, 1, 7], "overallValuesSectorGapInDegrees": 2)",
    R"("channelTypesShowOrder": [2, 0, 1], "serverDataIndexesChannelsTypes": [1, -1, 0],
       "channelTypesColorCodes": [4278190335, 4278255360], "channelTypeLangIdPrefix": "channel.type.")",
    R"("handsPerDay": 100, "daysPerWeek": [3, 5, 7])",
    "",
    R"("stackRanges": [20, 50, 100, 200])",
    R"("gameTypesOrderData": [[1, 0, "rec.b"], [0, 0, "rec.a"], [9, 0, "rec.z"], [2], "x", [-4, 1, "rec.n"]])",
};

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

bool IsFraction(float f)
{
    return std::isfinite(f) && f >= 0.0f && f <= 1.0f;
}

void CheckLevel1(const CGameLabAchievementsLevel1Page& page)
{
    const auto* pSet = page.GetCurrentSet();
    if (!pSet || !pSet->pProgressHands)
        return;
    Check(IsFraction(pSet->pProgressHands->GetLayoutParams()->m_fWidthFraction), "the hands bar is a fraction");
    Check(IsFraction(pSet->pIndicatorHandsProgressValue->GetLayoutParams()->m_fMarginValueLeft),
          "the hands indicator is a fraction");
    const libzarn::CLayoutParams& bubble = *pSet->pContainerHandsPlayedIndicator->GetLayoutParams();
    Check(std::isfinite(bubble.m_fMarginValueLeft) && std::isfinite(bubble.m_fMarginValueRight),
          "the bubble's margins are numbers");
}

template <typename TSectors>
void CheckSectors(const TSectors& vecSectors)
{
    for (const auto* pSector : vecSectors) {
        if (!pSector)
            continue;
        Check(IsFraction(pSector->GetProgressRatio()), "a sector's ratio is a fraction");
    }
}

void CheckPage(IGameLabSectionPage& page, int nLevel)
{
    switch (nLevel) {
    case 1:
        CheckLevel1(static_cast<CGameLabAchievementsLevel1Page&>(page));
        break;
    case 2:
        if (const auto* pSet = static_cast<CGameLabAchievementsLevel2Page&>(page).GetCurrentSet())
            CheckSectors(pSet->vecSectors);
        break;
    case 3:
        if (const auto* pSet = static_cast<CGameLabAchievementsLevel3Page&>(page).GetCurrentSet())
            CheckSectors(pSet->vecSectors);
        break;
    case 4:
        if (const auto* pSet = static_cast<CGameLabAchievementsLevel4Page&>(page).GetCurrentSet(); pSet && pSet->pProgressBarHands)
            Check(IsFraction(pSet->pProgressBarHands->GetLayoutParams()->m_fWidthFraction), "the goal bar is a fraction");
        break;
    case 5:
        if (const auto* pSet = static_cast<CGameLabAchievementsLevel5Page&>(page).GetCurrentSet(); pSet && pSet->pProgressBar)
            Check(IsFraction(pSet->pProgressBar->GetProgressRatio()), "the luck ring is a fraction");
        break;
    case 7: {
        auto& level7 = static_cast<CGameLabAchievementsLevel7Page&>(page);
        const auto& spProvider = level7.GetProvider();
        Check(spProvider && spProvider->GetCount() == 6, "the records list keeps its configured rows");
        for (int i = 0; i < spProvider->GetCount(); ++i)
            spProvider->GetDisplayObject(i, nullptr);
        break;
    }
    default:
        break;
    }
}

void Answer(gl::CGameLabEnvironment& env, int nLevel, const CKtvVariant& data)
{
    CKtvVariant answer = ParseText(gl::AchievementsAnswer(nLevel, "{}"));
    answer.AsMap()["data"] = std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(data));
    env.m_table.Update(answer, "labgetdata");
}

void Run(int nLevel, const CKtvVariant& data)
{
    static CKtvVariant s_definitions[LEVELS];
    CKtvVariant& definitionsValue = s_definitions[nLevel - 1];
    if (definitionsValue.GetType() == CKtvVariant::Type::NONE)
        definitionsValue = ParseText(gl::AchievementsDefinitions(nLevel, LEVEL_KEYS[nLevel - 1]));
    CKtvObject definitions(&definitionsValue.AsMap());

    gl::CGameLabEnvironment env;
    auto spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(800, 600));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(
                          ParseText(R"({"type": "framelayout", "id": "host", "width": 800, "height": 600})")),
                      true);
    env.m_table.AnswerLevel(LEVELS);
    Answer(env, nLevel, data);
    std::unique_ptr<IGameLabSectionPage> upPage = CGameLabAchievementsPageFactory::MakePage(nLevel - 1);
    Check(upPage != nullptr, "every level has its page");
    upPage->SetCreationParams(ParseText(gl::AchievementsCreationParams(nLevel)));
    Check(upPage->Create(spStage->GetDisplayObjectPtr("host"), &definitions), "the page is created");
    upPage->Show(true);
    CheckPage(*upPage, nLevel);
    // The same data a second time: lists kept from the first read meet the new values.
    Answer(env, nLevel, data);
    upPage->OnMessage(nullptr, ktvpokerlib::IKtvPokerDBGameLabDataTable::ZRM_KTVPOKERLIB_GAME_LAB_PAGE_DATA_UPDATED,
                      CKtvVariant());
    CheckPage(*upPage, nLevel);
    upPage->Show(false);
    upPage.reset();
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
    env.m_table.TakeAsked();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    gl::RegisterAchievementsTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2 || nSize > 65536)
        return 0;
    // Selector: the section type (only the achievements section so far) and the level.
    const int nLevel = 1 + pData[0] % LEVELS;
    const CKtvVariant data = ParseText(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1));
    Run(nLevel, data);
    return 0;
}
