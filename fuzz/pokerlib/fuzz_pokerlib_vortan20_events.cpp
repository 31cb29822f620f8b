// The levelled table's "vortan20" events and its big pot scene configuration. The first byte selects; the rest is
// JSON (at most 64 KiB). Selector even: a list (at most 64) of [sub-kind, payload] events fed to the level progress
// view, with the hero's [balance, mot] as the list's first entry, the juggler stepped between events: the view never
// divides by zero, never reads a colour beyond its list and keeps every clip in [0, 1]. Selector odd: a scene
// configuration block ("objectsProps" of the objects "o0".."o3", "timeSceneDefined", ...) created and run once for
// a fuzzed time: every rule's keys stay within the cap, values never repeat, and every draw loop ends.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/variants/vortan20/CVortan20ProgressToLevelUpView.h"
#include "pokerlib/table/variants/vortan20/CVortan20TableBigPotPostFlopScene.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "shared/variant/CKtvObject.h"

namespace {

using namespace ktvpokerlib;

constexpr CFuzzCheck Check("fuzz_pokerlib_vortan20_events");
// Counts the selector byte too, so the JSON itself has at most 65535 bytes.
constexpr size_t kMaxInput = 64 * 1024;
constexpr size_t kMaxEvents = 64;

// Brings its own juggler, so time passes only when the harness advances it and a run can be
// repeated exactly.
class CFuzzWindow : public ktvpokertest::CPayloadRecordingWindow {
public:
    libzarn::IJuggler* GetJuggler() const override { return &m_juggler; }
    // Mutable because the const getter has to hand out a pointer that can change it.
    mutable libzarn::CJuggler m_juggler;
};

// The hero pointer starts out null, so the view also meets a table without a local player.
class CHeroState : public CKtvPokerDataTableState {
public:
    SeatPtr GetLocalPlayerData() const override { return m_spHero; }
    SeatPtr m_spHero;
};

class CFuzzTable : public ktvpokertest::CFakeTableModule {
public:
    CFuzzTable() : CFakeTableModule("vortan20-fuzz") {}
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    CHeroState m_state;
};

// Needs the creator that the entry point installs before either run. The result can be null, for
// which RunScene tests.
std::shared_ptr<libzarn::IDisplayObject> Build(const char* pszJson)
{
    const std::string strJson(pszJson);
    CKtvVariant definition = CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(strJson.data()), strJson.size());
    return libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(definition);
}

// A missing object or property passes, as there is nothing to judge. A NaN clip fails, because
// both comparisons are false for it.
void CheckClip(libzarn::IStage& stage, const char* pszId)
{
    std::shared_ptr<libzarn::IDisplayObject> spObject = stage.GetDisplayObjectPtr(std::string(pszId));
    CKtvVariant value;
    if (!spObject || !spObject->GetPropertyValue("clipAreaRight", value))
        return;
    const double dClip = value.AsDouble();
    Check(dClip >= 0.0 && dClip <= 1.0, "clip within [0, 1]");
}

void RunEvents(const CKtvVariant& input)
{
    // An empty list has to go here, since entry 0 is read below without another test.
    if (!dbread::IsVector(&input) || input.AsVector().empty())
        return;
    CFuzzWindow window;
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CStage& stage = *spStage;
    stage.AddChild(Build(R"({"type": "framelayout", "id": "pv", "tag": {"configurationDefId": "pvConfig"}, "children": [
        {"type": "framelayout", "id": "pvContainerSenseiData", "width": 200, "children": [
          {"type": "framelayout", "id": "pvContainerSenseiProgressObjects", "width": 200, "children": [
            {"type": "framelayout", "id": "pvContainerSenseiProgressFill"},
            {"type": "framelayout", "id": "pvContainerSenseiMovingItem"}]},
          {"type": "framelayout", "id": "pvContainerYouAreSensei"}]},
        {"type": "framelayout", "id": "pvContainerLevelProgressBars", "children": [
          {"type": "framelayout", "id": "pvContainerLevelProgressFill", "children": [
            {"type": "image", "id": "pvLevelProgressFillBar", "width": 100, "height": 10}]}]},
        {"type": "framelayout", "id": "pvContainerMasteredVortan"}]})"),
                   false);
    // Declared before the view, which keeps its address, so that the table is destroyed after it.
    CFuzzTable table;
    const auto& vecEvents = input.AsVector();
    const CKtvVariant* pHero = vecEvents[0].get();
    // A pair [500, 3] becomes the text ["hero",[1],[500],[3],... with the balance third and the
    // mot fourth. Both pass through Int64, so only digits and a sign enter the text, whatever kind
    // the input had. With any other shape the table has no hero.
    if (dbread::VectorSize(pHero) == 2) {
        // The hero's seat record from a one-seat common block: [names, statuses, balances, mots, ...].
        const std::string strCommon = "[\"hero\",[1],[" + std::to_string(dbread::Int64(dbread::At(*pHero, 0))) + "],[" +
                                      std::to_string(dbread::Int64(dbread::At(*pHero, 1))) +
                                      "],[],\"\",\"\",\"\",0,1,0,0,0,0,[0],20,0,10,0]";
        CKtvPokerTableCommonData data;
        const CKtvVariant common = CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(strCommon.data()), strCommon.size());
        if (dbread::IsVector(&common)) {
            data.AssignFromArray(common.AsVector());
            auto spHero = std::make_shared<CKtvPokerTableDataPlayerState>(0);
            spHero->SetLocalPlayer(true);
            spHero->UpdateCommonData("tupdate", data, 0, "hero", false);
            table.m_state.m_spHero = spHero;
        }
    }
    CKtvObject definitions;
    CKtvVariant config;
    config.Reset(CKtvVariant::Type::MAP);
    CKtvVariant colors;
    // Five colours only, while the events may carry any level, which puts the view's list bounds
    // to the test.
    for (int n = 1; n <= 5; ++n)
        colors.AddToVector(n);
    config.AddToMap("levelColors", colors);
    config.AddToMap("timeFullBarProgressFill", CKtvVariant(1000));
    definitions.SetParameter("pvConfig", config);
    CVortan20ProgressToLevelUpView view(&table);
    if (!view.Create(stage.GetDisplayObjectPtr(std::string("pv")), &definitions))
        return;
    // Entry 0 was the hero, so events start at 1 and the limit counts events alone: entries 1 to
    // 64.
    for (size_t i = 1; i < vecEvents.size() && i <= kMaxEvents; ++i) {
        const CKtvVariant& event = *vecEvents[i];
        // The shape is tested first because both elements are read by index next.
        if (dbread::VectorSize(&event) != 2)
            continue;
        view.UpdateProgressData(*event.AsVector()[1], dbread::String(event.AsVector()[0].get()));
        view.Show(true);
        // Uneven steps from 0 to 399: event 1 advances 37, event 10 advances 370 and event 11
        // wraps to 7. Clips are thus checked at varying points of an animation.
        window.m_juggler.AdvanceTime(static_cast<long long>(i * 37 % 400));
        for (const char* pszId : {"pvContainerSenseiProgressFill", "pvContainerLevelProgressFill"})
            CheckClip(stage, pszId);
        // Events 17, 34 and 51 leave the view hidden, so the following one updates it while hidden
        // and then shows it again.
        if (i % 17 == 0)
            view.Show(false);
    }
}

// One rule of "rule" drawn straight: within the cap, no value twice in a row.
void RunRule(const CKtvVariant& block)
{
    using Scene = CVortan20TableBigPotPostFlopScene;
    const CKtvVariant* pRule = dbread::Find(block, "rule");
    Scene::__SScenarioAnimationRandomTweenRecord__ rule;
    if (!pRule || !Scene::ReadRule(*pRule, rule))
        return;
    // Seeded from the input, so a failing input draws the same keys again.
    Scene::Engine engine(dbread::UInt(dbread::Find(block, "seed")));
    std::vector<std::shared_ptr<CKtvVariant>> vecKeys;
    const int32_t nStart = dbread::Int(dbread::Find(block, "start"));
    const int32_t nEnd = dbread::Int(dbread::Find(block, "end"));
    if (!Scene::BuildRandomKeys(rule, nStart, nEnd, 0.0, false, 0.0, engine, vecKeys))
        return;
    Check(static_cast<int64_t>(vecKeys.size()) <= Scene::kMaxRandomKeys, "keys within the cap");
    double dPrevious = 0.0;
    // Only neighbours are compared: 1, 2, 1 passes and 1, 1 does not.
    for (const auto& spKey : vecKeys) {
        const double dValue = dbread::Double(dbread::Find(*spKey, rule.property.c_str()));
        Check(dValue != dPrevious, "no value twice in a row");
        dPrevious = dValue;
    }
}

void RunScene(const CKtvVariant& block)
{
    if (!dbread::IsMap(&block))
        return;
    // Comes before the scene is built, so the rule is exercised even when the block yields no
    // usable scene.
    RunRule(block);
    CFuzzWindow window;
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CStage& stage = *spStage;
    stage.SetSize(400, 300);
    std::string strChildren;
    for (int n = 0; n < 4; ++n)
        strChildren += std::string(n ? "," : "") + R"({"type": "tweenanimation", "id": "o)" + std::to_string(n) +
                       R"(", "play": false, "repeat": 1, "tweens": [{"time": 0, "alpha": 0}, {"time": 100, "alpha": 1}],
                          "children": [{"type": "quad", "width": 4, "height": 4}]})";
    // The id "c" in the tag has to match the parameter name under which the configuration is
    // registered below.
    auto spRoot = Build((R"({"type": "framelayout", "id": "bp", "tag": {"bigPotPostFlopScenarioConfigurationId": "c"},
        "children": [)" + strChildren + "]}")
                            .c_str());
    if (!spRoot)
        return;
    stage.AddChild(spRoot, false);
    // A copy, since the block is const and needs the object names added. They must equal the ids
    // o0 to o3 given to the children above.
    CKtvVariant config = block;
    CKtvVariant names;
    for (int n = 0; n < 4; ++n)
        names.AddToVector(("o" + std::to_string(n)).c_str());
    config.AddToMap("objectsList", names);
    CKtvObject definitions;
    definitions.SetParameter("c", config);
    CVortan20TableBigPotPostFlopScene scene;
    // The seed is set before Create, so draws made while the tweens are built repeat as well.
    scene.SetRandomSeedForTests(static_cast<uint32_t>(dbread::UInt(dbread::Find(block, "seed"))));
    if (!scene.Create(spRoot, &definitions))
        return;
    scene.Show(true);
    for (const auto& [strName, object] : scene.GetObjects())
        for (const CKtvVariant& built : object.builtTweens)
            Check(dbread::VectorSize(&built) <= 4 * (CVortan20TableBigPotPostFlopScene::kMaxRandomKeys + 2) + 64,
                  "bounded keys");
    // The clamp keeps a fuzzed time from stalling the run: at most 100 steps of 50. A time of 120
    // takes three steps and so runs 150.
    const int64_t llRun = std::clamp<int64_t>(dbread::Int64(dbread::Find(block, "run")), 0, 5000);
    for (int64_t llDone = 0; llDone < llRun; llDone += 50)
        window.m_juggler.AdvanceTime(50);
    scene.Show(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The selector byte is read without a further test, so an empty input has to leave here.
    if (nSize < 1 || nSize > kMaxInput)
        return 0;
    // A static initialiser runs once per process, so later inputs reuse the same creator.
    static const bool bCreator = [] {
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        return true;
    }();
    (void)bCreator;
    // With the selector alone the text is empty; both runs test the kind of the parsed value
    // before using it.
    const CKtvVariant input = CFuzzJson::Parse(pData + 1, nSize - 1);
    if (pData[0] % 2 == 0)
        RunEvents(input);
    else
        RunScene(input);
    return 0;
}
