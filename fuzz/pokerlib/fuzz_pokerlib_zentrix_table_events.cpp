// Fuzzes the multiplier table's server events and its blinds panel. The first byte picks the input by its two low
// bits: 0 a "hello"/"init" payload, 1 "notify"/"sngqueue", 2 "notify"/"tour", 3 "jpsngextra"/"error" (each a JSON
// text handed to HandleTableEvent of a table whose queue buy-in is 0 or 100 by bit 2, with theme colours keyed by
// multiplier); with bit 3 set and the low bits 0, a tournament record for the blinds panel followed after a NUL by
// clock steps (one byte each, signed seconds). Invariants: the places list stays within its cap; place 0 wins
// nothing; every digit cell shows a digit or nothing.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/CStage.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/variants/CZentrixTableLibBase.h"
#include "pokerlib/table/variants/zentrix/CZentrixBlindsPanel.h"
#include "pokerlib/tests/support/CFakeThemeService.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

using namespace ktvpokerlib;

const CFuzzCheck Check("zentrix table events");
constexpr size_t MAX_TEXT = 16384;
// Bounds the clock steps of one input; bytes beyond them are ignored.
constexpr size_t MAX_STEPS = 256;
constexpr int64_t NOW = 1767225600;

CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

// A table that works without a real application: the constructor fills the inherited members
// directly, money is written as a plain decimal number and message boxes are dropped.
class CFuzzTable : public CZentrixTableLibBase {
public:
    CFuzzTable(libzarn::CStage* pStage, IKtvAppGlobalThemeService* pTheme, int64_t llBuyIn)
    {
        m_pMainStage = pStage;
        Parameters params;
        params.m_nSngId = 12;
        params.m_strInstance = "zt000001";
        m_spParameters.Reset(std::move(params));
        m_pThemeService = pTheme;
        m_llQueueBuyIn = llBuyIn;
    }
    ~CFuzzTable() override
    {
        // The user interface is taken down here, while the stage pointer is set and m_state is
        // still alive; by the time the base destructor runs, m_state is gone. Clearing the pointer
        // afterwards keeps the base from using the stage.
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    TKtvString<char> FormatMoney(int64_t nAmount, eMoneyFormat, eSpecialChipsFormat) override
    {
        return TKtvString<char>(std::to_string(nAmount).c_str());
    }
    using CZentrixTableLibBase::ShowModalMessageBox;
    // The event goes on as if the box had been shown, but the result function is not called.
    void ShowModalMessageBox(const Str&, const Str&, int32_t, const SMessageBoxParameters::ResultFunction&,
                             const CKtvVariant::VariantVector&, const Str&, uint32_t) override
    {
    }
    CKtvPokerDataTableState m_state;
};

// One theme for the whole process, created on first use. LLVMFuzzerInitialize fills it and the
// tables built later are given its address.
ktvpokertest::CFakeThemeService& Theme()
{
    static ktvpokertest::CFakeThemeService theme;
    return theme;
}

// Sends one event to a new table, passes any lottery details on a second way, then checks the
// prize list.
void TableEvent(uint8_t uSelector, const uint8_t* pData, size_t nSize)
{
    if (nSize > MAX_TEXT)
        return;
    static const char* const kKinds[4][2] = {{"hello", "init"}, {"notify", "sngqueue"}, {"notify", "tour"},
                                             {"jpsngextra", "error"}};
    ktvpokertest::CPayloadRecordingWindow window;
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    // Bit 2 sets the buy-in apart from the event kind: selector 5 gives "notify"/"sngqueue" with a
    // buy-in of 100. The table holds a raw stage pointer and is declared after the stage, so it is
    // destroyed first.
    CFuzzTable table(spStage.get(), &Theme(), (uSelector & 4) ? 100 : 0);
    const CKtvVariant payload = Json(std::string(reinterpret_cast<const char*>(pData), nSize));
    const auto& kind = kKinds[uSelector & 3];
    table.HandleTableEvent(payload, kind[0], kind[1], "");
    // The details may also come straight to the draw's data reader, as the extra-multiplier round hands them.
    if (const CKtvVariant* pDetails = dbread::Find(payload, "lotteryDetails"))
        table.HandleLotteryStartMessage(*pDetails);
    // The number of places comes from server text, so the cap must hold however long that list is.
    Check(table.GetPrizesByPlace().size() <= CZentrixTableLibBase::MAX_PRIZE_PLACES, "the places stay capped");
    Check(table.GetPrizeForPlace(0) == 0, "place 0 wins nothing");
    // The results of these two calls are not checked; they only have to return for whatever prizes
    // and names the event left behind.
    table.IsCelebrationPrize(table.GetPrizeForPlace(1));
    table.BuildWindowTitle();
}

std::string PanelLayout()
{
    // The leading comma in front of each cell works because the cells follow the dots group in the
    // same list. The ids run from bpDigit0 to bpDigit3.
    std::string strDigits;
    for (int i = 0; i < 4; ++i)
        strDigits += R"(,{"type": "digitaldigitcell", "id": "bpDigit)" + std::to_string(i) + R"("})";
    // The colour lists differ in length on purpose: two pairs, an empty list and one with a single
    // number, so code that expects pairs meets short ones.
    return R"({"type": "group", "id": "bp", "children": [
        {"type": "group", "id": "bpTimerLayout", "tag": {"colorsOn": [[10, 1], [30, 2], [], [5]]}, "children": [
            {"type": "group", "id": "bpFlashingDotsLayout", "children": [{"type": "group", "id": "bpDot0"}]})" +
           strDigits + R"(]},
        {"type": "text", "id": "bpCurrentSBText"}, {"type": "text", "id": "bpCurrentBBText"},
        {"type": "text", "id": "bpNextBlindsText"}, {"type": "group", "id": "bpExtraFeatureIndicator"}]})";
}

void BlindsPanel(const uint8_t* pData, size_t nSize)
{
    const std::string strAll(reinterpret_cast<const char*>(pData), nSize);
    const size_t nSplit = strAll.find('\0');
    if (nSplit != std::string::npos && nSplit > MAX_TEXT)
        return;
    // With no NUL, substr takes the whole input as the record and no clock steps follow.
    const CKtvVariant record = Json(strAll.substr(0, nSplit));
    ktvpokertest::CPayloadRecordingWindow window;
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    static const CKtvVariant layout = Json(PanelLayout());
    auto spRoot = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(layout);
    Check(spRoot != nullptr, "the panel's layout builds");
    spStage->AddChild(spRoot, false);
    // Stage, table and panel are declared in the order they depend on each other, so the panel
    // goes first at the end and the stage last.
    CFuzzTable table(spStage.get(), &Theme(), 100);
    CZentrixBlindsPanel panel(&table);
    Check(panel.Create(spRoot, nullptr), "the panel is created");
    // The clock is fixed before the panel is shown and updated, so its countdown starts from a
    // known time.
    CDateTimeUtil::SetFixedTime(NOW);
    panel.Show(true);
    panel.Update(record);
    const auto* pSet = panel.GetCurrentSet();
    int64_t llNow = NOW;
    // Steps start after the NUL; without one the index starts at the end and the loop is skipped.
    for (size_t i = nSplit == std::string::npos ? nSize : nSplit + 1, n = 0; i < nSize && n < MAX_STEPS; ++i, ++n) {
        // Read as signed, so time can also run backwards: byte 255 is one second back. The far
        // jump exceeds a 32-bit count of seconds, while 256 of them stay well within 64 bits.
        const int8_t nStep = static_cast<int8_t>(pData[i]);
        // A step of -128 jumps far, so that the countdown's extremes are met.
        llNow += nStep == -128 ? 5000000000LL : nStep;
        CDateTimeUtil::SetFixedTime(llNow);
        // Odd steps send the same record again before the tick, even ones only let the timer run.
        // Step -1 counts as odd.
        if (nStep & 1)
            panel.Update(record);
        // If the set has no timer layout, the message is sent with a null sender.
        panel.OnMessage(pSet && pSet->timerLayout ? pSet->timerLayout.get() : nullptr, libzarn::ZRM_STAGE_TIMER,
                        CKtvVariant());
        // The expression makes a temporary copy of the cell list, which the loop keeps alive; with
        // no set the list is empty and nothing is checked.
        for (const auto& spCell : pSet ? pSet->digits : decltype(pSet->digits){}) {
            const char c = spCell->GetDigit();
            Check(c == 0 || (c >= '0' && c <= '9'), "a cell shows a digit or nothing");
        }
    }
    // The panel is hidden under the fixed clock, and only then is the clock released, so the next
    // input does not inherit this run's time.
    panel.Show(false);
    CDateTimeUtil::Reset();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CDisplayObjectsCreator* pCreator = new libzarn::CDisplayObjectsCreator();
    // The panel's layout names this type for its digit cells, so it has to be registered before
    // the first layout is built.
    pCreator->Register("digitaldigitcell", &CDigitalDigitCell::CreateWithInit);
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(pCreator);
    // Requests go nowhere.
    pokerapi::helpers::SetRequestSink([](const CKtvObject&, const TKtvString<char>&, bool) { return true; });
    Theme().m_properties.AddToMap(
        "zentrixData", Json(R"({"backgroundReplacement": {"7": 8}, "tableColorCodes": {"8": {"700": [1, 2]},
                               "9000": {"0": [3, 4], "100": [5]}}})"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    const uint8_t uSelector = pData[0];
    // Bit 3 counts only when both low bits are 0: selector 8 leads to the blinds panel, 0 and 4 to
    // "hello"/"init", and 9 is still "notify"/"sngqueue".
    if ((uSelector & 3) == 0 && (uSelector & 8))
        BlindsPanel(pData + 1, nSize - 1);
    else
        TableEvent(uSelector, pData + 1, nSize - 1);
    return 0;
}
