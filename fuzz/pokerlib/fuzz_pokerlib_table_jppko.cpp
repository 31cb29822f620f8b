// Fuzzes the progressive-knockout bounty widgets with what reaches them from the server and the definitions. The
// first byte chooses the input, the rest is JSON (or, for 3, text):
//   0  an elimination vector into the scenario's Start, its messages then run until the sequence ends
//   1  {"config": scene configuration, "item": elimination item} into the scene's Create and ShowEliminationData
//   2  a vector of bounty records into the knockout badge and the bounty info popup
//   3  a level mask from the definitions
// Checks: the sequence always ends (every item moves it on) and never queues more than its bound; the key frames
// stay within their cap; the badge shows exactly for non-empty maps; a mask that is refused formats nothing and an
// accepted one formats within 255 characters.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/animation/CJuggler.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationAnimationScene.h"
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationScenario.h"
#include "pokerlib/table/mtt/player/CKtvPokerTableJpPkoPlayerBountyInfoPopup.h"
#include "pokerlib/table/mtt/player/CMttJpPkoLevelFormat.h"
#include "pokerlib/table/mtt/player/CPlayerJPPKOBountyBadge.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "shared/variant/CKtvObject.h"

namespace {

using namespace ktvpokerlib;
using Scene = CMttJpPkoEliminationAnimationScene;

const CFuzzCheck Check("table jppko");
constexpr size_t MAX_RECORDS = 64;

// Hands the posted messages with their targets to the callback, as the window's message thread would.
class CWindow : public ktvpokertest::CPayloadRecordingWindow {
public:
    // A const method that returns a changeable pointer to a member, which is why m_juggler is
    // declared mutable.
    libzarn::IJuggler* GetJuggler() const override { return &m_juggler; }
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>& target, int id,
                                  const CKtvVariant& payload) override
    {
        // The shared pointer keeps the target alive until the message is delivered or dropped,
        // even if it has left the stage by then.
        m_vecPosted.push_back({target, id, payload});
    }
    // Delivers one round and returns its size. The list is swapped out first, so a message posted
    // by a handler waits for the next round and cannot disturb the loop: of two messages, if one
    // posts another, 2 is returned and one is left waiting.
    size_t Deliver(libzarn::IWindowMessageCallback& callback)
    {
        std::vector<SPosted> posted;
        posted.swap(m_vecPosted);
        for (const SPosted& message : posted)
            callback.OnMessage(message.target.get(), message.id, message.payload);
        return posted.size();
    }
    // Throws the waiting messages away undelivered and lets go of their targets, so they do not
    // turn up in the next input.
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

const char* const SCENE_LAYOUT = R"({"type": "framelayout", "id": "elim", "children": [
    {"type": "tweenanimation_ltd", "id": "elimAnimationEliminatedText", "play": false,
     "tweens": [{"time": 0, "alpha": 1}, {"time": 120, "alpha": 1}],
     "children": [{"type": "text", "id": "elimTextElimination", "text": ""}]},
    {"type": "tweenanimation_ltd", "id": "elimAnimationWinAmount", "play": false,
     "tweens": [{"time": 0, "alpha": 0}], "children": [{"type": "text", "id": "elimTextWinAmount", "text": ""}]},
    {"type": "tweenanimation_ltd", "id": "elimAniLevelUpDelayCall", "play": false,
     "tweens": [{"time": 0, "alpha": 1}, {"time": 300, "alpha": 1}]}]})";

// Built once and used by all inputs, so each run has to remove the containers it adds and leave no
// message waiting in the window.
struct SEnvironment {
    SEnvironment()
    {
        // The creator is set before anything is made from a definition.
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        spStage = std::make_shared<libzarn::CStage>(&window);
        spStage->SetSize(1000, 600);
        definitions.SetParameter("defMttJpPkoEliminationAnimationSceneLandscape", CFuzzJson::Parse(
            reinterpret_cast<const uint8_t*>(SCENE_LAYOUT), std::char_traits<char>::length(SCENE_LAYOUT)));
    }
    // Adds three images and then a text field, so the children have indices 0 to 3 in that order.
    // The container stays on the stage until the caller removes it.
    std::shared_ptr<libzarn::IDisplayObject> Container(const char* id)
    {
        auto container = libzarn::CFrameLayout::Create();
        container->SetID(id);
        for (int i = 0; i < 3; ++i)
            container->AddChild(libzarn::CImage::Create(), false);
        container->AddChild(libzarn::CTextField::Create(), false);
        spStage->AddChild(container, false);
        return container;
    }
    void SetConfig(const CKtvVariant& config) { definitions.SetParameter(Scene::CONFIG_ID, config); }

    // Declared before the stage, which is given its address, and so destroyed after it.
    CWindow window;
    std::shared_ptr<libzarn::CStage> spStage;
    ktvpokertest::CFakeTableModule table{"fuzz-jppko-table"};
    CKtvObject definitions;
};

SEnvironment& Environment()
{
    // Built at the first call and kept from then on, which spares each input the cost of a new
    // stage.
    static SEnvironment s_environment;
    return s_environment;
}

// A small valid configuration with a single frame duration of 100, so that in the sequence test
// only the elimination data vary.
CKtvVariant DefaultSceneConfig()
{
    CKtvVariant config;
    CKtvVariant::VariantVector durations;
    durations.push_back(std::make_shared<CKtvVariant>(100));
    config.AddToMap("animationWinAmountFrameDurations", CKtvVariant(std::move(durations)));
    return config;
}

void RunSequence(SEnvironment& env, const CKtvVariant& eliminations)
{
    // The definitions outlive an input, so a configuration left by RunScene would still be in
    // force without this.
    env.SetConfig(DefaultSceneConfig());
    auto container = env.Container("mttJpPkoEliminationScene");
    {
        // The inner block destroys the scenario before its container is taken off the stage.
        CMttJpPkoEliminationScenario scenario(&env.table);
        Check(scenario.Create(container, &env.definitions), "the scenario is made on its container");
        scenario.Start(eliminations);
        Check(scenario.GetQueuedCount() <= CMttJpPkoEliminationScenario::MAX_QUEUED_ITEMS, "the queue is bounded");
        // Each item needs a few rounds: its show, the scene's close after its time, the next item.
        const size_t nRounds = 4 * scenario.GetQueuedCount() + 8;
        // The number of rounds is worked out before the loop: 3 queued items give 4 * 3 + 8 = 20.
        // The loop stops earlier when the sequence ends, and the limit turns an endless sequence
        // into a failed check.
        for (size_t i = 0; i < nRounds && scenario.IsRunning(); ++i) {
            // Time moves first and the messages follow, so what the passing time posts is handled
            // in the same round.
            env.window.m_juggler.AdvanceTime(10000);
            env.window.Deliver(scenario);
        }
        Check(!scenario.IsRunning(), "every item moves the sequence on");
        // Empties the queue of what the last round posted while the scenario still exists to
        // receive it.
        env.window.Deliver(scenario);
    }
    env.spStage->RemoveChild(container.get(), false);
}

void RunScene(SEnvironment& env, const CKtvVariant& input)
{
    const CKtvVariant* pConfig = dbread::Find(input, "config");
    const CKtvVariant* pItem = dbread::Find(input, "item");
    // A missing "config" is set as an empty value, which replaces the configuration of an earlier
    // input.
    env.SetConfig(pConfig ? *pConfig : CKtvVariant());
    auto container = env.Container("sceneParent");
    {
        Scene scene(&env.table);
        // A constant seed makes the same input take the same course each time, so a failure can be
        // repeated.
        scene.SetRandomSeed(12345);
        // Create may refuse a configuration from the input, which is no failure; the scene is then
        // destroyed without being shown.
        if (scene.Create(container, &env.definitions) && pItem) {
            scene.ShowEliminationData(*pItem);
            Check(dbread::VectorSize(&scene.GetLastKeyFrames()) <= Scene::MAX_KEY_FRAMES, "key frames are capped");
            // Skipping straight after the start and then hiding tries the way out while the
            // animation is still under way.
            scene.SkipActivity();
            scene.Show(false);
        }
    }
    env.spStage->RemoveChild(container.get(), false);
    // No callback receives the scene's messages here, so they are discarded once it is gone.
    env.window.Drop();
}

// Puts each record through the badge and the popup, which are both kept for the whole list, so a
// record also meets what the one before it left behind.
void RunBounties(SEnvironment& env, const CKtvVariant& records)
{
    if (!dbread::IsVector(&records))
        return;
    // The smallest configuration used for the badge: a list with one pattern that names just a
    // background.
    CKtvVariant badgeConfig;
    CKtvVariant::VariantVector patterns;
    patterns.push_back(std::make_shared<CKtvVariant>());
    patterns.back()->AddToMap("imgBackground", CKtvVariant("0"));
    badgeConfig.AddToMap("childrenPatterns", CKtvVariant(std::move(patterns)));
    env.definitions.SetParameter(CPlayerJPPKOBountyBadge::CONFIG_ID, badgeConfig);
    auto container = env.Container("badge");
    auto popupRoot = env.Container("info");
    {
        CPlayerJPPKOBountyBadge badge(1);
        badge.SetDispObjContainer(container);
        Check(badge.Create(env.spStage, &env.definitions), "the badge is made");
        CKtvPokerTableJpPkoPlayerBountyInfoPopup popup(&env.table);
        Check(popup.Create(popupRoot, &env.definitions), "the popup is made");
        size_t n = 0;
        for (const auto& spRecord : records.AsVector()) {
            // Counted before the test, so records 1 to 64 are handled and the 65th ends the loop.
            if (++n > MAX_RECORDS)
                break;
            // An entry of the list may be a null pointer; it is treated as an empty value, for
            // which the badge has to be hidden.
            const CKtvVariant record = spRecord ? *spRecord : CKtvVariant();
            badge.SetBounty(record);
            const bool bNonEmptyMap = dbread::IsMap(&record) && !record.AsMap().empty();
            Check(badge.GetVisible() == bNonEmptyMap, "the badge shows exactly non-empty records");
            CKtvVariant payload;
            // The index runs 1, 2, 0 and round again, so successive records are shown for
            // different players.
            payload.AddToMap("idxPlayer", static_cast<int>(n % 3));
            payload.AddToMap("bountyData", record);
            popup.ShowForPlayer(payload, 2);
            // The bare record is also given as the whole payload, so the popup meets input that
            // lacks the fields set above.
            popup.ShowForPlayer(record, 1);
            // The level is turned into an index by taking 1 off: level 1 asks for colour 0, and
            // level 0 asks for -1, before the start of the list.
            CMttJpPkoLevelFormat::ColorAt(dbread::Find(record, "colors"), CMttJpPkoLevelFormat::LevelOf(record) - 1);
        }
        popup.Show(false);
    }
    env.spStage->RemoveChild(container.get(), false);
    env.spStage->RemoveChild(popupRoot.get(), false);
    env.window.Drop();
}

// Takes the bytes as they are, at most 512 of them. That is well above the 255 characters allowed
// for the result, so the limit is really put to the test.
void RunMask(const uint8_t* pData, size_t nSize)
{
    const TKtvString<char> strMask(std::string(reinterpret_cast<const char*>(pData), std::min<size_t>(nSize, 512)));
    const bool bMask = CMttJpPkoLevelFormat::IsLevelMask(strMask);
    // Besides an ordinary level, it tries zero, a negative one and both ends of the 64-bit range,
    // where the text is longest and changing the sign of the smallest value would overflow.
    for (int64_t nLevel : {int64_t{0}, int64_t{-1}, int64_t{3}, INT64_MAX, INT64_MIN}) {
        const auto strLevel = CMttJpPkoLevelFormat::FormatLevel(strMask, nLevel);
        const auto strText = CMttJpPkoLevelFormat::FormatLevelAndText(strMask, nLevel, "en");
        // Holds in one direction only: a refused mask must give two empty texts, while an accepted
        // one is not required to give any.
        Check(bMask || (strLevel.empty() && strText.empty()), "a refused mask formats nothing");
        Check(strLevel.size() <= 255 && strText.size() <= 255, "formatted masks are bounded");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // An empty input has no selector, and one above 65536 bytes, the selector included, is left
    // out to keep each run short.
    if (nSize == 0 || nSize > 64 * 1024)
        return 0;
    SEnvironment& env = Environment();
    const uint8_t uSelector = pData[0] % 4;
    // Handled before the JSON is parsed, because the rest of this input is plain text.
    if (uSelector == 3) {
        RunMask(pData + 1, nSize - 1);
        return 0;
    }
    const CKtvVariant input = CFuzzJson::Parse(pData + 1, nSize - 1);
    switch (uSelector) {
    case 0:
        RunSequence(env, input);
        break;
    case 1:
        RunScene(env, input);
        break;
    // Stands for selector 2 alone, as 3 has already returned.
    default:
        RunBounties(env, input);
        break;
    }
    return 0;
}
