// A Game Lab page's data over outside input: the first byte picks the section type (its top bit: the hall of fame,
// else achievements) and the level 1 to 7; the rest is the "data" of a "labgetdata" answer, stored through the real Game Lab table and shown
// by that level's page, then shown again after a second answer of the same data under a shuffled level. Never a
// crash or undefined behaviour (no read outside the club, players, show order, server index, streak or record
// lists); ratios and margins stay numbers within their ranges; the records list keeps its configured rows. In the
// hall of fame every card image shown names a card of the deck, and a replay control's click opens at most one
// replay, only for a non-zero numeric hand id (the data's "fuzzTags" become the buttons' tags of any kind).
// With the selector's bit 0x40 the statistics pages (multiplier format, tournaments, levelled cash levels 1 and 2)
// show the data instead, or the median graph builds its vertices from the raw bytes read as floats (NaN, infinities
// and negatives included): its vertices are always numbers inside the control, and none without a scale.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel1Page.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel2Page.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel3Page.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel4Page.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel5Page.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel6Page.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel7Page.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabAchievementsDefinitions.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabHoFDefinitions.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabStatisticsDefinitions.h"
#include "client/lobby/playerProfile/gameLab/controls/CGameLabMedianGraphCtrl.h"
#include "client/lobby/playerProfile/gameLab/mtt/CGameLabSectionMttPage.h"
#include "client/lobby/playerProfile/gameLab/vortan20/CGameLabVortan20Level1Page.h"
#include "client/lobby/playerProfile/gameLab/vortan20/CGameLabVortan20Level2Page.h"
#include "client/lobby/playerProfile/gameLab/zentrix/CGameLabSectionZentrixPage.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/bars/CCircleFreeShapeGradientProgressBar.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
namespace gl = ktvclienttest::gamelab;

namespace {

// Stores outside data as a server answer, lets a real page show it and checks what its controls
// then hold. The runners for achievements, the hall of fame and the statistics share one path:
// definitions cached per page, a new environment and stage, the answer stored before Create and
// Show, then the same answer again followed by an update message. The page is hidden and destroyed
// before the shared currency formatter is taken away. The median graph has a shorter path without
// page or stage, fed with floats copied straight from the bytes.
constexpr CFuzzCheck Check("fuzz_client_gamelab_page_data");
// Sizes the tables that are indexed by level less one, and bounds the level taken from the
// selector.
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

// Text that does not parse gives an empty variant, and that still goes through the chosen page as
// its data, so a page must cope with having nothing.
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

// Both ends are allowed, 0 for an empty bar and 1 for a full one; NaN and the infinities fail.
bool IsFraction(float f)
{
    return std::isfinite(f) && f >= 0.0f && f <= 1.0f;
}

// The null test covers the hands bar alone. The indicator and the bubble are used on the strength
// of it, so definitions that have the bar need to have these two as well.
void CheckLevel1(const CGameLabAchievementsLevel1Page& page)
{
    const auto* pSet = page.GetCurrentSet();
    if (!pSet || !pSet->pProgressHands)
        return;
    Check(IsFraction(pSet->pProgressHands->GetLayoutParams()->m_fWidthFraction), "the hands bar is a fraction");
    Check(IsFraction(pSet->pIndicatorHandsProgressValue->GetLayoutParams()->m_fMarginValueLeft),
          "the hands indicator is a fraction");
    const libzarn::CLayoutParams& bubble = *pSet->pContainerHandsPlayedIndicator->GetLayoutParams();
    // The bubble's margins need to be finite, but unlike the two values above they are not held to
    // the range from 0 to 1.
    Check(std::isfinite(bubble.m_fMarginValueLeft) && std::isfinite(bubble.m_fMarginValueRight),
          "the bubble's margins are numbers");
}

// A template because the pages of level 2 and level 3 each have their own set, and the sectors
// need nothing more than a progress ratio.
template <typename TSectors>
void CheckSectors(const TSectors& vecSectors)
{
    for (const auto* pSector : vecSectors) {
        // An empty place in the list is passed over rather than counted as a failure.
        if (!pSector)
            continue;
        Check(IsFraction(pSector->GetProgressRatio()), "a sector's ratio is a fraction");
    }
}

// The casts are unchecked, so the level must be the one the page was made for. Level 6 has no
// check of its own and is covered by being shown and updated.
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
        // Six is the number of entries in level 7's "gameTypesOrderData", with the short [2] and
        // the bare "x" counted in. A change to that list needs the same change here.
        Check(spProvider && spProvider->GetCount() == 6, "the records list keeps its configured rows");
        // Has the provider build each row, which makes it read the record behind it; the objects
        // themselves are not looked at.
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
    // The data replace the "{}" of the template as a value and not as text, so they can be of any
    // kind, even the empty variant left by text that did not parse.
    answer.AsMap()["data"] = std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(data));
    env.m_table.Update(answer, "labgetdata");
}

// Plays one achievements page through its whole life: create, show, check, update, check, hide and
// destroy.
void Run(int nLevel, const CKtvVariant& data)
{
    // Each level's definitions are parsed on first use and kept between inputs; type NONE marks a
    // level not yet parsed. The map is used in place, so a page that altered its definitions would
    // affect later inputs.
    static CKtvVariant s_definitions[LEVELS];
    CKtvVariant& definitionsValue = s_definitions[nLevel - 1];
    if (definitionsValue.GetType() == CKtvVariant::Type::NONE)
        definitionsValue = ParseText(gl::AchievementsDefinitions(nLevel, LEVEL_KEYS[nLevel - 1]));
    CKtvObject definitions(&definitionsValue.AsMap());

    gl::CGameLabEnvironment env;
    auto spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    // The formatter is set for the whole process and not for this stage, so it has to be in place
    // before the page exists and be taken back at the end.
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(800, 600));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(
                          ParseText(R"({"type": "framelayout", "id": "host", "width": 800, "height": 600})")),
                      true);
    env.m_table.AnswerLevel(LEVELS);
    // The answer is stored before the page is made, so the page finds its data when it is first
    // shown.
    Answer(env, nLevel, data);
    // The factory counts from 0: level 1 is page 0 and level 7 is page 6.
    std::unique_ptr<IGameLabSectionPage> upPage = CGameLabAchievementsPageFactory::MakePage(nLevel - 1);
    Check(upPage != nullptr, "every level has its page");
    upPage->SetCreationParams(ParseText(gl::AchievementsCreationParams(nLevel)));
    // A failure here, not a quiet return, because the definitions are fixed and the input has no
    // say in them.
    Check(upPage->Create(spStage->GetDisplayObjectPtr("host"), &definitions), "the page is created");
    upPage->Show(true);
    CheckPage(*upPage, nLevel);
    // The same data a second time: lists kept from the first read meet the new values.
    Answer(env, nLevel, data);
    upPage->OnMessage(nullptr, ktvpokerlib::IKtvPokerDBGameLabDataTable::ZRM_KTVPOKERLIB_GAME_LAB_PAGE_DATA_UPDATED,
                      CKtvVariant());
    // The page is the same object as before, so this also covers controls that were filled once
    // and then filled again.
    CheckPage(*upPage, nLevel);
    upPage->Show(false);
    // Destroyed by hand, since otherwise the page would live to the end of the function and
    // outlast the formatter reset on the next line.
    upPage.reset();
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
    env.m_table.TakeAsked();
}

// The hall of fame: each level's page watched for the replays it opens.
class CFuzzDeck : public ktvpokertest::CFakeTextureServices {
public:
    // CheckCards expects texture names that start with "fz/card-", so this id and that prefix have
    // to change together.
    TKtvString<char> GetCurrentCardsDeckId() override { return "fz"; }
};

// Wraps a page so that a request for a replay is checked and written down here instead of being
// carried out by the page's own method.
template <typename TPage>
class CWatchedPage : public TPage {
public:
    void OpenReplayerTable(uint64_t llHandId) override
    {
        // The "this->" is needed because the base class depends on the template parameter, and the
        // plain name would not be looked up there.
        Check(llHandId != 0 && this->IsReplayEnabled(), "a replay opens only for a hand with replays enabled");
        vecOpened.push_back(llHandId);
    }
    std::vector<uint64_t> vecOpened;
};

// Each page is made in its watched form because ClickControls casts to that form; a plain page
// would make the cast undefined. The level is already within 1 to 7, so the default stands for
// level 7.
std::unique_ptr<IGameLabSectionPage> MakeHoFPage(int nLevel)
{
    switch (nLevel) {
    case 1: return std::make_unique<CWatchedPage<CGameLabHoFLevel1Page>>();
    case 2: return std::make_unique<CWatchedPage<CGameLabHoFLevel2Page>>();
    case 3: return std::make_unique<CWatchedPage<CGameLabHoFLevel3Page>>();
    case 4: return std::make_unique<CWatchedPage<CGameLabHoFLevel4Page>>();
    case 5: return std::make_unique<CWatchedPage<CGameLabHoFLevel5Page>>();
    case 6: return std::make_unique<CWatchedPage<CGameLabHoFLevel6Page>>();
    default: return std::make_unique<CWatchedPage<CGameLabHoFLevel7Page>>();
    }
}

void CheckCards(const std::vector<libzarn::CImage*>& vecImages)
{
    // Once one image is hidden, the rest must be hidden too: shown, shown, hidden passes, while
    // shown, hidden, shown fails.
    bool bHiddenSeen = false;
    for (const libzarn::CImage* pImage : vecImages) {
        if (!pImage->GetVisible()) {
            bHiddenSeen = true;
            continue;
        }
        Check(!bHiddenSeen, "card images show from the first on");
        std::string strName;
        pImage->GetTextureName(strName);
        // An image no card reached keeps its definition (no records leave the images untouched).
        Check(strName.empty() || strName.rfind("fz/card-", 0) == 0, "a card shown names a card of the deck");
    }
}

// Clicks each control, its tag first set from the data's "fuzzTags" (when tagged): one replay at most per click,
// and for a tag, exactly its numeric non-zero value.
template <typename TPage>
void ClickControls(TPage& page, const std::vector<libzarn::IDisplayObject*>& vecControls, const CKtvVariant& data,
                   bool bTagged)
{
    // Valid just for pages that came from MakeHoFPage with the same level.
    auto& watched = static_cast<CWatchedPage<TPage>&>(page);
    const CKtvVariant* pTags = dbread::Find(data, "fuzzTags");
    for (size_t k = 0; k < vecControls.size(); ++k) {
        libzarn::IDisplayObject* pControl = vecControls[k];
        if (!pControl)
            continue;
        // Tags go by position. With two tags and five controls the first two are overwritten and
        // the other three keep what the page gave them; a null control still uses up its position.
        if (bTagged && k < dbread::VectorSize(pTags))
            pControl->SetTag(CKtvVariant().CopyFrom(*dbread::At(*pTags, k)));
        // Emptied before each click, so the count below belongs to this control alone.
        watched.vecOpened.clear();
        // Copied before the click, so that the comparison uses the tag as it was, whatever the
        // handler does to the control.
        const CKtvVariant tag = CKtvVariant().CopyFrom(pControl->GetTag());
        Check(page.OnMessage(pControl, libzarn::ZRM_LCLICK_END, CKtvVariant()) == 0, "a replay click is consumed");
        Check(watched.vecOpened.size() <= 1, "one replay per click at most");
        // A click that opens nothing is always accepted. Where a replay did open, its id must
        // equal the numeric tag, so a string tag must not lead to one.
        if (bTagged && !watched.vecOpened.empty())
            Check(dbread::IsNumber(&tag) && dbread::UInt64(&tag) == watched.vecOpened[0], "a tag opens its own hand");
    }
}

// As in CheckPage, the level has to match the page. Levels 6 and 7 have no clicks or cards checked
// here.
void CheckHoFPage(IGameLabSectionPage& page, int nLevel, const CKtvVariant& data)
{
    switch (nLevel) {
    case 1:
        if (auto* pSet = static_cast<CGameLabHoFLevel1Page&>(page).GetCurrentSet()) {
            // A copy of the page's list, so that adding the two single buttons leaves the page's
            // own set as it is.
            std::vector<libzarn::IDisplayObject*> vec = pSet->vecPodiumReplayButtons;
            vec.push_back(pSet->pBiggestWinButton);
            vec.push_back(pSet->pBiggestMultButton);
            ClickControls(static_cast<CGameLabHoFLevel1Page&>(page), vec, data, false);
        }
        break;
    case 2:
        if (auto* pSet = static_cast<CGameLabHoFLevel2Page&>(page).GetCurrentSet()) {
            std::vector<libzarn::IDisplayObject*> vec = pSet->euro.vecButtons;
            // Both groups form one list, and the tags run on across them: with three euro buttons,
            // the fourth tag goes to the first big blinds button.
            vec.insert(vec.end(), pSet->bigBlinds.vecButtons.begin(), pSet->bigBlinds.vecButtons.end());
            ClickControls(static_cast<CGameLabHoFLevel2Page&>(page), vec, data, true);
        }
        break;
    case 3:
        if (auto* pSet = static_cast<CGameLabHoFLevel3Page&>(page).GetCurrentSet())
            ClickControls(static_cast<CGameLabHoFLevel3Page&>(page), pSet->podium.vecButtons, data, true);
        break;
    case 4:
        if (auto* pSet = static_cast<CGameLabHoFLevel4Page&>(page).GetCurrentSet()) {
            CheckCards(pSet->vecHeroBestCards);
            CheckCards(pSet->vecLatestCards);
            auto& level4 = static_cast<CGameLabHoFLevel4Page&>(page);
            ClickControls(level4, pSet->vecReplayButtons, data, true);
            // The touch areas are clicked with the tags they already have, so the hand id is not
            // compared for them.
            ClickControls(level4, pSet->vecTouchAreas, data, false);
        }
        break;
    case 5:
        if (auto* pSet = static_cast<CGameLabHoFLevel5Page&>(page).GetCurrentSet()) {
            CheckCards(pSet->vecLosingCards);
            CheckCards(pSet->vecWinningCards);
            CheckCards(pSet->vecHeroCards);
            ClickControls(static_cast<CGameLabHoFLevel5Page&>(page),
                          {pSet->pBadBeatButton, pSet->pBadBeatTouch, pSet->pHeroButton, pSet->pHeroTouch}, data, false);
        }
        break;
    default:
        break;
    }
}

void HoFAnswer(gl::CGameLabEnvironment& env, int nLevel, const CKtvVariant& data)
{
    CKtvVariant answer = ParseText(gl::HoFAnswer(nLevel, "{}"));
    answer.AsMap()["data"] = std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(data));
    env.m_table.Update(answer, "labgetdata");
}

// Follows the same steps as Run, with replays watched and a card deck in place. Its cache of
// definitions is its own, because the same level has other definitions here.
void RunHoF(int nLevel, const CKtvVariant& data)
{
    static CKtvVariant s_definitions[LEVELS];
    CKtvVariant& definitionsValue = s_definitions[nLevel - 1];
    if (definitionsValue.GetType() == CKtvVariant::Type::NONE)
        definitionsValue = ParseText(gl::HoFDefinitions(nLevel));
    CKtvObject definitions(&definitionsValue.AsMap());

    gl::CGameLabEnvironment env;
    CKtvVariant& config = env.m_spDatabase->m_config.m_values;
    // Made an empty map first, because the key below is added through AsMap and the config is to
    // hold that key alone.
    config = CKtvVariant(CKtvVariant::VariantMap{});
    config.AsMap()["enableReplayerHandHistorySerializedData"] = std::make_shared<CKtvVariant>(true);
    // Declared ahead of the page, so the deck is still there when the page is destroyed.
    CFuzzDeck deck;
    auto spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(800, 600));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(
                          ParseText(R"({"type": "framelayout", "id": "host", "width": 800, "height": 600})")),
                      true);
    env.m_table.AnswerLevel(LEVELS);
    HoFAnswer(env, nLevel, data);
    std::unique_ptr<IGameLabSectionPage> upPage = MakeHoFPage(nLevel);
    // The parameters depend on the level alone, so the input reaches the page through the stored
    // answer and, later, through the tags.
    upPage->SetCreationParams(ParseText(gl::HoFCreationParams(nLevel)));
    Check(upPage->Create(spStage->GetDisplayObjectPtr("host"), &definitions), "the page is created");
    upPage->Show(true);
    CheckHoFPage(*upPage, nLevel, data);
    // The same data again and a finished deck: stored lists meet the new values.
    HoFAnswer(env, nLevel, data);
    // The clicks before this may have left tags from the input on the buttons, so the update also
    // meets controls the page did not leave that way.
    upPage->OnMessage(nullptr, ktvpokerlib::IKtvPokerDBGameLabDataTable::ZRM_KTVPOKERLIB_GAME_LAB_PAGE_DATA_UPDATED,
                      CKtvVariant());
    upPage->OnMessage(nullptr, ktvpokerlib::IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED, CKtvVariant());
    // Runs after both messages, so one pass covers the cards and the buttons as the new data and
    // the loaded deck have left them.
    CheckHoFPage(*upPage, nLevel, data);
    upPage->Show(false);
    upPage.reset();
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
    env.m_table.TakeAsked();
}

// The statistics pages.
void CheckGraphVertices(const CGameLabMedianGraphCtrl& graph)
{
    const auto& vec = graph.GetVertices();
    // Three values give 8 vertices. An empty list passes for any data, so this does not prove that
    // a graph was built.
    Check(vec.empty() || vec.size() == 2 * graph.GetGraphData().size() + 2, "a graph has 2n + 2 vertices or none");
    const float w = static_cast<float>(graph.GetWidth());
    const float h = static_cast<float>(graph.GetHeight());
    for (const auto& v : vec) {
        Check(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.a), "a vertex is made of numbers");
        // The edges belong to the control: at width 10 both x = 0 and x = 10 pass.
        Check(v.x >= 0.0f && v.x <= w && v.y >= 0.0f && v.y <= h, "a vertex lies inside the control");
    }
}

// Compares the page with the same data it was given, so the caller must pass what was last stored
// in the table.
void CheckZentrix(const CGameLabSectionZentrixPage& page, const CKtvVariant& data)
{
    const auto* pSet = page.GetCurrentSet();
    if (!pSet)
        return;
    // The page's own static helper is run again on the raw data, which gives the number of pairs
    // the items should show.
    const auto vecPairs = CGameLabSectionZentrixPage::PlayedPairs(dbread::Find(data, "multipliersPlayed"));
    // Sorted by the multiplier alone, and equal neighbours pass.
    Check(std::is_sorted(vecPairs.begin(), vecPairs.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; }),
          "played multipliers are in order");
    // With five items and two pairs, items 0 and 1 show and the rest are hidden. With seven pairs
    // all five show, and the last two pairs have no item to be checked.
    for (size_t j = 0; j < pSet->vecPlayedItems.size(); ++j)
        Check(pSet->vecPlayedItems[j]->GetVisible() == (j < vecPairs.size()), "an item shows exactly a pair");
    // Stops at the shorter of the two lists; a game with both marks hidden is accepted.
    for (size_t k = 0; k < pSet->vecWonItems.size() && k < pSet->vecLostItems.size(); ++k)
        Check(!(pSet->vecWonItems[k]->GetVisible() && pSet->vecLostItems[k]->GetVisible()),
              "a game is never won and lost");
    if (pSet->pGraph) {
        // The vertices are built by a direct call at full alpha, so the check does not wait for
        // the graph to be drawn.
        pSet->pGraph->PrepareVertices(1.0f);
        CheckGraphVertices(*pSet->pGraph);
    }
}

// Just the default page is made in its watched form, as it is the one that ClickStatistics clicks
// and casts.
std::unique_ptr<IGameLabSectionPage> MakeStatisticsPage(int nPage)
{
    switch (nPage) {
    case gl::STATS_ZENTRIX: return std::make_unique<CGameLabSectionZentrixPage>();
    case gl::STATS_MTT: return std::make_unique<CGameLabSectionMttPage>();
    case gl::STATS_VORTAN20_LEVEL1: return std::make_unique<CGameLabVortan20Level1Page>();
    default: return std::make_unique<CWatchedPage<CGameLabVortan20Level2Page>>();
    }
}

void ClickStatistics(IGameLabSectionPage& page, int nPage)
{
    // Leaves before the cast, since the other statistics pages are not of the type that the code
    // below expects.
    if (nPage != gl::STATS_VORTAN20_LEVEL2)
        return;
    const auto* pSet = static_cast<CGameLabVortan20Level2Page&>(page).GetCurrentSet();
    if (!pSet)
        return;
    auto& watched = static_cast<CWatchedPage<CGameLabVortan20Level2Page>&>(page);
    for (const auto* pGroup : {&pSet->euro, &pSet->bigBlinds})
        for (libzarn::IDisplayObject* pButton : pGroup->vecButtons) {
            // The list of opened replays is not emptied here, so each click is judged by how much
            // it grew. The hand id itself is tested in the watched page's override.
            const size_t nBefore = watched.vecOpened.size();
            Check(page.OnMessage(pButton, libzarn::ZRM_LCLICK_END, CKtvVariant()) == 0, "a replay click is consumed");
            Check(watched.vecOpened.size() <= nBefore + 1, "a click opens at most one replay");
        }
}

void RunStatistics(int nPage, const CKtvVariant& data)
{
    // Indexed by the page number directly, from 0, whereas the other two runners use the level
    // less one.
    static CKtvVariant s_definitions[gl::STATS_PAGES];
    CKtvVariant& definitionsValue = s_definitions[nPage];
    if (definitionsValue.GetType() == CKtvVariant::Type::NONE)
        definitionsValue = ParseText(gl::StatisticsDefinitions(nPage));
    CKtvObject definitions(&definitionsValue.AsMap());

    gl::CGameLabEnvironment env;
    CKtvVariant& config = env.m_spDatabase->m_config.m_values;
    config = CKtvVariant(CKtvVariant::VariantMap{});
    config.AsMap()["enableReplayerHandHistorySerializedData"] = std::make_shared<CKtvVariant>(true);
    // The plain fake is enough here, because no card names are checked on these pages.
    ktvpokertest::CFakeTextureServices textures;
    auto spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(800, 600));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(
                          ParseText(R"({"type": "framelayout", "id": "host", "width": 800, "height": 600})")),
                      true);
    env.m_table.AnswerLevel(LEVELS);
    // Built once and stored twice, so the second update carries exactly the same answer.
    CKtvVariant answer = ParseText(gl::StatisticsAnswer(nPage, "{}"));
    answer.AsMap()["data"] = std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(data));
    env.m_table.Update(answer, "labgetdata");
    std::unique_ptr<IGameLabSectionPage> upPage = MakeStatisticsPage(nPage);
    upPage->SetCreationParams(ParseText(gl::StatisticsCreationParams(nPage)));
    Check(upPage->Create(spStage->GetDisplayObjectPtr("host"), &definitions), "the page is created");
    upPage->Show(true);
    if (nPage == gl::STATS_ZENTRIX)
        CheckZentrix(static_cast<CGameLabSectionZentrixPage&>(*upPage), data);
    // Clicked once, after the first showing; the update that follows is not followed by more
    // clicks.
    ClickStatistics(*upPage, nPage);
    env.m_table.Update(answer, "labgetdata");
    upPage->OnMessage(nullptr, ktvpokerlib::IKtvPokerDBGameLabDataTable::ZRM_KTVPOKERLIB_GAME_LAB_PAGE_DATA_UPDATED,
                      CKtvVariant());
    if (nPage == gl::STATS_ZENTRIX)
        CheckZentrix(static_cast<CGameLabSectionZentrixPage&>(*upPage), data);
    upPage->Show(false);
    upPage.reset();
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
    env.m_table.TakeAsked();
}

// The graph from raw bytes: width and height (one byte each), the median, then the values, all floats as stored.
void RunGraph(const uint8_t* pData, size_t nSize)
{
    // Two bytes for the size and four for the median; a graph without values is allowed.
    if (nSize < 6)
        return;
    std::shared_ptr<CGameLabMedianGraphCtrl> spGraph = CGameLabMedianGraphCtrl::Create();
    // One byte each gives 0 to 255, so a control without width or height is among the cases.
    spGraph->SetSize(pData[0], pData[1]);
    float fMedian = 0.0f;
    // Copied and not read through a cast pointer, because the bytes need not be aligned for a
    // float.
    std::memcpy(&fMedian, pData + 2, sizeof(float));
    // Bytes that do not fill a whole float are dropped: 17 bytes leave 11 for values, which makes
    // two floats and 3 bytes unused.
    std::vector<float> vecValues((nSize - 6) / sizeof(float));
    // An empty vector may give a null pointer, which memcpy must not be handed even for a length
    // of 0.
    if (!vecValues.empty())
        std::memcpy(vecValues.data(), pData + 6, vecValues.size() * sizeof(float));
    spGraph->SetMedianValue(fMedian);
    spGraph->SetGraphData(vecValues);
    // The alpha changes and then returns to its first value, so the same graph is rebuilt for a
    // new alpha and once more for an old one.
    for (const float fAlpha : {1.0f, 0.25f, 1.0f}) {
        spGraph->PrepareVertices(fAlpha);
        CheckGraphVertices(*spGraph);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // The runners use the creator without a null test, so it has to exist before the first input;
    // one that is already there is kept.
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    // The types of all three families are registered up front, since any input may choose any of
    // them.
    gl::RegisterAchievementsTypes();
    gl::RegisterHoFTypes();
    gl::RegisterStatisticsTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // At least one byte must follow the selector; the upper limit keeps a single input from
    // growing without bound.
    if (nSize < 2 || nSize > 65536)
        return 0;
    // Selector bit 0x40: the statistics pages, or (their last mode) the median graph from the raw bytes.
    if ((pData[0] & 0x40) != 0) {
        // The mask drops the top bit as well, so the hall of fame bit has no effect here. One
        // value more than there are pages is possible, and that extra value selects the graph.
        const int nMode = (pData[0] & 0x3f) % (gl::STATS_PAGES + 1);
        if (nMode == gl::STATS_PAGES)
            RunGraph(pData + 1, nSize - 1);
        else
            RunStatistics(nMode, ParseText(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1)));
        return 0;
    }
    // Selector: the top bit the section type (set: the hall of fame, else achievements), the rest the level.
    const bool bHallOfFame = (pData[0] & 0x80) != 0;
    // A selector of 0x89 has the top bit set and 9 below it: 9 % 7 is 2, so the hall of fame's
    // level 3 is shown.
    const int nLevel = 1 + (pData[0] & 0x7f) % LEVELS;
    const CKtvVariant data = ParseText(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1));
    if (bHallOfFame)
        RunHoF(nLevel, data);
    else
        Run(nLevel, data);
    return 0;
}
