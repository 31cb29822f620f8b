// Fuzzes the extra-multiplier round. The input is texts split by NULs: the first the draw's lottery details (JSON)
// given to PreparePossibleRun and StartFeature, every further one an event chosen by its first byte: a server
// result ("notify"/"tour", the rest its lottery details), a "jpsngextra" answer (error or not), a click on buy,
// cancel, cash or ticket, the end of a tile's animation, a countdown tick, or a device turn. Invariants: the state
// stays in -1 .. 5; one value per round shown (the draw's and one per result taken), so a result is never counted
// twice; the pool is the saturated sum of the values; the blink's key frames stay bounded; every call returns.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/CStage.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/table/variants/zentrix/CZentrixExtraFeatureLottery.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawObjects.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "pokerlib/tests/table/variants/zentrix/support/ZentrixDrawLayout.h"
#include "pokerlib/tests/table/variants/zentrix/support/ZentrixExtraLayout.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Round = ktvpokerlib::CZentrixExtraFeatureLottery;

const CFuzzCheck Check("zentrix extra round");
constexpr size_t MAX_TEXT = 8192;
constexpr size_t MAX_EVENTS = 256;
// The layout is built with this many tiles.
constexpr int TILES = 4;

CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

// The round's requests are counted, not sent.
class CCountingRound : public Round {
public:
    using Round::Round;
    void SendZentrixExtraCommand(bool, uint64_t) override { ++nSent; }
    size_t nSent = 0;
};

// Members are destroyed in reverse order: the round goes first, while the definitions, table and
// stage it was given still exist.
struct SRig {
    ktvpokertest::CPayloadRecordingWindow window{libzarn::TSize<int>(1000, 600)};
    std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    ktvpokertest::CZentrixDrawTable table;
    CKtvObject definitions;
    std::unique_ptr<CCountingRound> upRound;

    // Builds the layout, gives the table its instance name and creates the round with both
    // configurations in the definitions. The seed makes the round's random choices repeatable.
    bool Build(uint32_t uSeed)
    {
        static const CKtvVariant layout = Json(ktvpokertest::ExtraRoundLayout(TILES));
        auto spTree =
            libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(layout);
        if (!spTree)
            return false;
        spStage->AddChild(spTree, false);
        definitions.SetParameter("xrConfig", Json(ktvpokertest::EXTRA_ROUND_CONFIG));
        definitions.SetParameter("xrDraw", Json(ktvpokertest::EXTRA_ROUND_DRAW_CONFIG));
        ktvpokerlib::IKtvPokerTable::CPokerTableParameters params;
        // The events below use this name, or a different one on purpose, to tell results for this
        // table from those for another.
        params.m_strInstance = "zx";
        table.Initialize(nullptr, &params);
        upRound = std::make_unique<CCountingRound>(&table);
        upRound->SetRandomSeedForTests(uSeed);
        return upRound->Create(spStage->GetDisplayObjectPtr(std::string("xr")), &definitions);
    }
    std::shared_ptr<libzarn::IDisplayObject> Find(const std::string& strId)
    {
        return spStage->GetDisplayObjectPtr(strId);
    }
};

// The first byte's low three bits pick the event and its upper five bits vary it; the rest is the
// event's text. The event must not be empty, as its first byte is read unchecked.
void Event(SRig& rig, const std::string& strEvent)
{
    Round& round = *rig.upRound;
    const uint8_t uOp = static_cast<uint8_t>(strEvent[0]);
    const std::string strRest = strEvent.substr(1);
    switch (uOp % 8) {
    // Bit 3 changes the type and bit 4 the instance, so results meant for others are sent as well.
    // Byte 1 matches in both, 9 has the wrong type and 17 the wrong instance.
    case 0:
    case 1: {
        CKtvVariant payload;
        payload.AddToMap("type", uOp & 8 ? "other" : "jpsngextra");
        payload.AddToMap("instance", uOp & 16 ? "elsewhere" : "zx");
        payload.AddToMap("lotteryDetails", Json(strRest));
        round.HandleTableEvent(payload, "notify", "tour");
        break;
    }
    case 2: {
        CKtvVariant payload = Json(strRest);
        // An answer that is not a map is replaced by an empty value, so the instance can be added
        // to it. Byte 2 then sends "ok" and byte 10 "error".
        if (payload.GetType() != CKtvVariant::Type::MAP)
            payload = CKtvVariant();
        payload.AddToMap("instance", "zx");
        round.HandleTableEvent(payload, "jpsngextra", uOp & 8 ? "error" : "ok");
        break;
    }
    case 3: {
        static const char* const kButtons[] = {"xrButtonBuyIn", "xrButtonCancel", "xrPaymentMethodCashButton",
                                               "xrPaymentMethodTicketButton"};
        // Byte 11 clicks cancel: 11 % 8 = 3 leads here and 11 >> 3 = 1 is the index. The click is
        // sent in whatever state the round is.
        round.OnMessage(rig.Find(kButtons[(uOp >> 3) % 4]).get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
        break;
    }
    case 4:
    case 5: {
        // The end of a tile's scale or colour animation, whether it played or not.
        const Round::__SDisplayObjectsSet__* pSet = round.GetCurrentSet();
        // Without a current set, or with no tiles in it, there is nothing to index and the event
        // is dropped.
        if (!pSet || pSet->tiles.empty())
            break;
        // Byte 20 ends the scale animation of tile 2 (20 % 8 = 4, 20 >> 3 = 2), byte 21 the colour
        // animation of the same tile.
        const auto& tile = pSet->tiles[(uOp >> 3) % pSet->tiles.size()];
        const auto& spObject = uOp % 8 == 4 ? tile.tween : tile.colorAnimation;
        // Stopped first, so the round does not find the animation still playing while it handles
        // the end.
        ktvpokerlib::zentrixdraw::StopAnim(spObject);
        round.OnMessage(spObject.get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
        break;
    }
    case 6:
        // The time is set, not advanced: 0 to 31 seconds after the run's start. A later event can
        // thus move the clock back, and the countdown has to cope with that.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(1'800'000'000 + (uOp >> 3));
        round.OnMessage(rig.Find("xrContainerTimeLeft").get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
        break;
    default:
        // The two calls come as a pair in this order, as in a real turn. Bit 3 adds a change of
        // hand with no hand given.
        round.OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
        round.OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, rig.spStage.get());
        if (uOp & 8)
            round.OnHandChanged(nullptr);
        break;
    }
}

// Clamps after each addition, not once at the end, so the order of the values counts: the maximum,
// 1 and -1 give the maximum less one. The round must add in the same order and way to match.
int64_t SaturatedSum(const std::vector<int64_t>& vecValues)
{
    int64_t llSum = 0;
    for (int64_t llValue : vecValues) {
        int64_t llNext = 0;
        // Two numbers overflow only when they have the same sign, so the sign of the added value
        // tells which limit was passed.
        if (__builtin_add_overflow(llSum, llValue, &llNext))
            llNext = llValue > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
        llSum = llNext;
    }
    return llSum;
}

void CheckInvariants(const Round& round)
{
    Check(round.GetCurrentState() >= Round::STATE_NONE && round.GetCurrentState() <= Round::STATE_WAITING_NOTHING_TO_BUY,
          "the state is one of the round's");
    // Values, modes and pool are compared only from STATE_WAITING_USER on; earlier states are held
    // to the state range and the key frame bound alone.
    if (round.GetCurrentState() >= Round::STATE_WAITING_USER) {
        // The draw's own value comes on top of the extra rounds: after two of them there must be
        // three values. A result taken twice would add a value too many.
        Check(round.GetRoundValues().size() == static_cast<size_t>(round.GetExtraRoundsPlayed()) + 1,
              "one value per round shown: no result counted twice");
        Check(round.GetRoundModes().size() == round.GetRoundValues().size(), "a mode per value");
        Check(round.GetPrizePool() == SaturatedSum(round.GetRoundValues()), "the pool is the values' sum");
    }
    // The limit is built from the round's constants and does not grow with the number of events.
    Check(round.GetBlinkKeyFrames().size() <= Round::MAX_MODES * (1 + Round::MAX_FILLER_PASSES) * 3,
          "the blink's key frames are bounded");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // A creator that is already set is kept; the check box type is registered with whichever one
    // is in place.
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    if (libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr)
        pCreator->Register(ktvpokerlib::CCheckBox2::TYPE_NAME, ktvpokerlib::CCheckBox2::CreateWithInit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The limit covers the whole input, so the single texts need no check of their own before
    // parsing.
    if (nSize == 0 || nSize > MAX_TEXT)
        return 0;
    std::vector<std::string> vecTexts;
    const std::string strAll(reinterpret_cast<const char*>(pData), nSize);
    // The start may equal the size, so a trailing NUL yields one last empty text: "a" and a NUL
    // give "a" and "". The count allows the details plus 256 events.
    for (size_t nStart = 0; nStart <= strAll.size() && vecTexts.size() <= MAX_EVENTS;) {
        const size_t nEnd = std::min(strAll.find('\0', nStart), strAll.size());
        vecTexts.push_back(strAll.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    // The clock is fixed before the round is built, at the same base the countdown events count
    // from, so the result does not depend on the real time.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(1'800'000'000);
    SRig rig;
    Check(rig.Build(static_cast<uint32_t>(nSize)), "the round builds");
    const CKtvVariant details = Json(vecTexts[0]);
    // Both calls get the same details, the preparation first; malformed text reaches them as an
    // empty value.
    rig.upRound->PreparePossibleRun(details);
    rig.upRound->StartFeature(details);
    CheckInvariants(*rig.upRound);
    for (size_t i = 1; i < vecTexts.size(); ++i) {
        // Two NULs in a row give an empty text, which has no first byte for Event to read.
        if (vecTexts[i].empty())
            continue;
        Event(rig, vecTexts[i]);
        CheckInvariants(*rig.upRound);
    }
    // The round is destroyed before the clock is changed, so its clean-up still sees the run's
    // time.
    rig.upRound.reset();
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    return 0;
}
