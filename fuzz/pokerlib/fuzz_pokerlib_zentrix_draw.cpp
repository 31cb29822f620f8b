// Fuzzes the multiplier draw. First byte even: the rest up to a NUL is the server's lottery details (JSON) handed
// to StartPlay on the waiting screen, the bytes after it a script of events, one or two bytes each: the helper
// timer fires, an animation of the layout ends, the table asks the draw to finish, the stage resizes. Odd: a
// queue record's data and the draw's definitions block (two JSON texts split by a NUL) for the colours and the
// waiting-screen selections. Invariants: the state stays in {-1, 0 .. 8, 12}; the winner's item never disappears;
// every step ends (the teaser redraw is bounded).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/CStage.h"
#include "framework/tests/support/CManualClock.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/table/variants/zentrix/CZentrixLottery.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawMessageIds.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawObjects.h"
#include "pokerlib/tests/support/CFakePokerSoundsManager.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "pokerlib/tests/table/variants/zentrix/support/ZentrixDrawLayout.h"
#include "shared/variant/CKtvObject.h"

namespace {

using ktvpokerlib::CZentrixLottery;

const CFuzzCheck Check("zentrix draw");
// Longer lottery details are skipped before parsing. The waiting-screen input holds two texts and
// may therefore be twice as long.
constexpr size_t MAX_TEXT = 8192;
constexpr size_t MAX_EVENTS = 512;

// As the table reads server text: malformed text is an empty value.
CKtvVariant Json(const std::string& strText)
{
    // The parser's result is not looked at: the value starts out empty, and that is what the
    // caller gets when nothing could be read.
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

// Hands out play ids and keeps nothing, so a long run does not grow.
class CCountingSounds : public ktvpokertest::CFakePokerSoundsManager {
public:
    int64_t PlayZenTrixFeatureSound(const TKtvString<char>&, libzarn::IStage*, bool, int64_t, float, bool) override
    {
        // Counting up before returning makes the first id 1, so 0 is not handed out as a play id.
        return ++m_llNext;
    }
    void StopPokerSound(int64_t) override {}

private:
    int64_t m_llNext = 0;
};

bool ValidState(int32_t nState)
{
    return nState == -1 || (nState >= 0 && nState <= 8) || nState == 12;
}

// One draw on a fresh stage with the test layout.
struct SDrawRig {
    // The member order matters. The stage is built on the window's address and the draw on the
    // table's, so those come first; destruction runs backwards, which ends the draw while its
    // definitions, table, clock and stage still exist.
    ktvpokertest::CPayloadRecordingWindow window{libzarn::TSize<int>(1000, 600)};
    std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    std::shared_ptr<ktvtest::CManualClock> spClock = std::make_shared<ktvtest::CManualClock>();
    ktvpokertest::CZentrixDrawTable table;
    CKtvObject definitions;
    std::unique_ptr<CZentrixLottery> upDraw;
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecAnimations;

    // Puts the layout on a stage, wires the test clock and random source into the draw and then
    // creates it. False means that the layout gave no tree or that Create refused the definitions.
    bool Build(const CKtvVariant& variables, uint32_t uSeed)
    {
        // Parsed once per process, since the layout does not depend on the input; the display
        // objects are built anew for each rig.
        static const CKtvVariant layout = Json(ktvpokertest::DrawLayout({}));
        auto spTree =
            libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(layout);
        if (!spTree)
            return false;
        spStage->SetSize(3000, 2000);
        spStage->AddChild(spTree, false);
        // The definitions are a member because Create is handed their address; as a member they
        // live as long as the draw.
        definitions.SetParameter("jpsng_variables", variables);
        upDraw = std::make_unique<CZentrixLottery>(&table);
        upDraw->SetClockForTests(spClock);
        // The lambda advances its own copy of the seed, so the parameter used below is unchanged.
        // Dropping 8 bits and keeping 23 gives a non-negative int up to 8388607: seed 0 becomes
        // 12345, and 12345 >> 8 returns 48.
        upDraw->SetRandomSourceForTests([uSeed]() mutable {
            uSeed = uSeed * 1103515245u + 12345u;
            return static_cast<int>((uSeed >> 8) & 0x7fffff);
        });
        // Setting the lowest bit keeps the seed non-zero, also for a size of 0.
        upDraw->SetAllocationSeedForTests(uSeed | 1u);
        Collect(spTree);
        return upDraw->Create(spStage->GetDisplayObjectPtr(std::string("ktvpokerJPSNGLotteryGameGroup")), &definitions);
    }
    // Walks the tree depth first, a parent before its children. The order depends on the layout
    // alone, so the same script byte picks the same animation in every run.
    void Collect(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
    {
        if (ktvpokerlib::zentrixdraw::Anim(spObject))
            vecAnimations.push_back(spObject);
        for (int i = 0; i < spObject->GetChildrenCount(); ++i)
            Collect(spObject->GetChildAt(i));
    }
    // Looks up the winner's item in the current set and tells whether its disappear animation is
    // playing. With no set, or a winner index outside the level 0 items, there is nothing to
    // violate and the answer is false.
    bool WinnerDisappears()
    {
        const int32_t nWinner = upDraw->GetPlan().m_nWinner;
        const auto* pSet = upDraw->GetCurrentObjectsSet();
        if (!pSet || nWinner < 0 || static_cast<size_t>(nWinner) >= pSet->level0Items.size())
            return false;
        libzarn::IAnimation* pAnim = ktvpokerlib::zentrixdraw::Anim(pSet->level0Items[static_cast<size_t>(nWinner)].aniDisappear);
        return pAnim && pAnim->IsPlaying();
    }
};

// Takes one event off the script and moves the caller's index past it. The caller must ensure i <
// nSize; when the operation is the last byte, its argument is 0.
void Event(SDrawRig& rig, const uint8_t* pData, size_t& i, size_t nSize)
{
    const uint8_t uOp = pData[i++];
    const uint8_t uArg = i < nSize ? pData[i++] : 0;
    CZentrixLottery& draw = *rig.upDraw;
    // Cases 1 and 2 share a branch, so animation ends, which drive the draw forward, come up twice
    // as often as the other events. Operation 8, for example, gives 8 % 6 = 2.
    switch (uOp % 6) {
    case 0:
        // The clock moves by the delay the draw itself asked for before the timer message arrives,
        // so time and message agree as they would with a real timer.
        rig.spClock->AdvanceMs(draw.GetHelperTimerDelay());
        draw.OnMessage(rig.spStage->GetDisplayObjectPtr(std::string("ktvpokerJPSNGLotteryJustATimer")).get(),
                       libzarn::ZRM_STAGE_TIMER, CKtvVariant());
        break;
    case 1:
    case 2: {
        // The first animation that plays from the chosen one on ends.
        const size_t n = rig.vecAnimations.size();
        // The search wraps round: with 5 animations and argument 7 it looks at 2, 3, 4, 0, 1. If
        // none is playing, the event does nothing.
        for (size_t k = 0; k < n; ++k) {
            const auto& sp = rig.vecAnimations[(uArg + k) % n];
            libzarn::IAnimation* pAnim = ktvpokerlib::zentrixdraw::Anim(sp);
            if (pAnim && pAnim->IsPlaying()) {
                // The animation is stopped before the draw hears of it, so a handler that asks
                // IsPlaying sees the ended state. The clock then moves by 0 to 255 ms to vary the
                // time between steps.
                pAnim->Play(false);
                rig.spClock->AdvanceMs(uArg);
                draw.OnMessage(sp.get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
                break;
            }
        }
        break;
    }
    case 3: {
        // Unlike the case above, the end is reported whether or not the animation was playing,
        // which covers late and repeated messages.
        const auto& sp = rig.vecAnimations[uArg % rig.vecAnimations.size()];
        draw.OnMessage(sp.get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
        break;
    }
    case 4:
        // An odd argument asks the draw to finish, an even one reports the level 0 texture as
        // ready; both may come in any state.
        draw.OnMessage(rig.spStage.get(), uArg & 1 ? ktvpokerlib::ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STOP
                                                   : ktvpokerlib::ZRM_KTVPOKERLIB_ZENTRIX_DRAW_LEVEL0_TEXTURE_READY,
                       CKtvVariant());
        break;
    default:
        // Bit 0 picks the resize. Otherwise bit 1 picks the message id and bit 2 the flag sent
        // with it: argument 6 sends 109092 with true, argument 4 sends 109093 with true.
        if (uArg & 1)
            draw.OnStageResizedNotify();
        else
            draw.OnMessage(nullptr, uArg & 2 ? 109092 : 109093, CKtvVariant((uArg & 4) != 0));
        break;
    }
}

void PlayDetails(const uint8_t* pData, size_t nSize)
{
    // Without a NUL the whole input is details: nText equals nSize, the script index below starts
    // past the end and no event runs.
    size_t nText = 0;
    while (nText < nSize && pData[nText] != 0)
        ++nText;
    if (nText > MAX_TEXT)
        return;
    SDrawRig rig;
    // The variables are fixed here, so a failing Build is an error; in WaitingScreen they come
    // from the input and may be refused. The input's size is the seed, which keeps a run
    // repeatable.
    Check(rig.Build(Json(ktvpokertest::DrawVariables()), static_cast<uint32_t>(nSize)), "the draw builds");
    Check(rig.upDraw->StartWaitingScreen("zx", nullptr), "the waiting screen starts");
    // Details may be refused, but then the draw must still be on the waiting screen; a
    // half-started game would fail the check below.
    const bool bStarted = rig.upDraw->StartPlay(Json(std::string(reinterpret_cast<const char*>(pData), nText)));
    Check(bStarted || rig.upDraw->GetCurrentGameState() == CZentrixLottery::GAME_STATE_WAITING_SCREEN,
          "refused details leave the waiting screen");
    size_t i = nText + 1;
    for (size_t nEvents = 0; i < nSize && nEvents < MAX_EVENTS; ++nEvents) {
        Event(rig, pData, i, nSize);
        // The invariants are tested after each event rather than at the end, so a failure points
        // at the event that caused it. An inactive draw ends the script.
        Check(ValidState(rig.upDraw->GetCurrentGameState()), "the state is one of the draw's states");
        Check(!rig.WinnerDisappears(), "the winner never disappears");
        if (rig.upDraw->GetCurrentGameState() == CZentrixLottery::GAME_STATE_INACTIVE)
            break;
    }
}

void WaitingScreen(const uint8_t* pData, size_t nSize)
{
    if (nSize > 2 * MAX_TEXT)
        return;
    const std::string strAll(reinterpret_cast<const char*>(pData), nSize);
    const size_t nSplit = strAll.find('\0');
    const CKtvVariant recordData = Json(strAll.substr(0, nSplit));
    // With no NUL the first text takes the whole input and the variables become an empty map;
    // substr(nSplit + 1) must not be reached with npos.
    const CKtvVariant variables = Json(nSplit == std::string::npos ? std::string("{}") : strAll.substr(nSplit + 1));
    ktvpokerlib::CKtvPokerSNGQueueRecord record;
    record.SetData(recordData);
    // The sub-variants are derived from the record's own tags, so this has to follow SetData.
    record.UpdateSubVariants(record.GetTags());
    // The same vector serves both keys, so the second call meets whatever the first one left in
    // it.
    std::vector<uint32_t> vecColors;
    for (const char* pszKey : {"lottery_items_colors", "winshow_highlight_colors"})
        if (variables.GetType() == CKtvVariant::Type::MAP)
            ktvpokerlib::FillZentrixLotteryColorsArray(ktvpokerlib::dbread::Find(variables, pszKey), &record, vecColors);
    SDrawRig rig;
    if (!rig.Build(variables, static_cast<uint32_t>(nSize)))
        return;
    Check(rig.upDraw->StartWaitingScreen("zx", &record), "the waiting screen starts");
    // The second start finds a waiting screen already up and must succeed all the same.
    Check(rig.upDraw->StartWaitingScreen("zx", &record), "the waiting screen starts again");
    // The count runs from -1 to 3, so a negative count and zero are covered too: a size of 10
    // gives -1.
    rig.upDraw->UpdateRequiredPlayersCountInQueue(static_cast<int32_t>(nSize % 5) - 1);
    Check(rig.upDraw->GetCurrentGameState() == CZentrixLottery::GAME_STATE_WAITING_SCREEN, "on the waiting screen");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    // Static, because the service query keeps handing out its address long after this function has
    // returned.
    static CCountingSounds sounds;
    CKtvPokerLibApplicationFactory::SetServiceQuery([](const char* pszIID, void** ppService) {
        // Other services are reported as missing. The cast to the interface comes before the
        // pointer is stored as void*, since the receiver can only turn it back into that
        // interface.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerSoundsManager::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IKtvPokerSoundsManager*>(&sounds);
        return true;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    if (pData[0] % 2 == 0)
        PlayDetails(pData + 1, nSize - 1);
    else
        WaitingScreen(pData + 1, nSize - 1);
    return 0;
}
