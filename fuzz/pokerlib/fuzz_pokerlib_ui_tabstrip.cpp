// Fuzzes the tables tab strip with what reaches it from outside: the stored position settings (they come back from
// the settings server: gravity, top margin and tip flag of any kind) and a sequence of pointer messages (press,
// move, release, leave, timer) at points of stages of any size in either orientation, mixed with owner calls (add,
// remove, activate, the special tabs, reset, up to 12 tables) and switches between stages of 0 to 8 slots.
// Must hold: a stored gravity is 51 or 53 and a stored top margin finite and within [0, 1]; the container's
// margins stay finite; no crash or undefined behaviour; one tab is active after an activation of a tab in use.
//
// Input: byte 0 the stage kind and orientation, bytes 1 to 3 the kinds of the three stored values, then
// operations of three bytes each (operation, then two arguments).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/events/CEvent.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/ui/tabs/CAdvTablesTabControl.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using Strip = ktvpokerlib::CAdvTablesTabControl;
// The same three keys seed the store and pick values out of the recorded updates. CheckStored
// skips a key it does not find, so a misspelt key would turn its check off without a sign.
constexpr const char* GRAVITY_KEY = "zentTabControlHorizontalGravityPortrait";
constexpr const char* TOP_KEY = "zentTabControlTopMarginPortrait";
constexpr const char* TIP_KEY = "zentTabControlShowTipPortrait";

class CSettings : public ktvpokertest::CFakeUserSettingsTable {
public:
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override { Set(strKey.c_str(), value); }
};

class CDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // Answers only for the user settings table, matching the id by its text and not by its
    // pointer; for another id *ppTable is left as it was. The cast to the interface comes before
    // the pointer turns into void*, since the caller can only cast back to that type.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::string(pszIID) != ktvpokerlib::IKtvCommonDBUserSettingsTable::IID)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&settings);
        return true;
    }
    // Handed out by address and not owned by the receiver, so the database has to outlive whoever
    // queried it.
    CSettings settings;
};

class CTable : public ktvpokertest::CFakeTableModule {
public:
    // The number alone fixes the kind of table, so the twelve cover mixed cases: 0, 3, 6 and 9
    // share tournament 77, 1, 5 and 9 are railed, 2 and 7 are replays, and 9 is both railed and in
    // the tournament.
    CTable(int n) : CFakeTableModule("ktvPokerCashTable")
    {
        Parameters params;
        params.m_strInstance = ("t" + std::to_string(n)).c_str();
        params.m_uTournamentId = n % 3 == 0 ? 77 : 0;
        params.m_bRailing = n % 4 == 1;
        params.m_uReplayedHandId = n % 5 == 2 ? 1 : 0;
        Initialize(nullptr, &params);
    }
};

// Catches no parser exception: the text comes from Layout alone, never from the fuzzed bytes, so a
// failure here is a mistake in the harness.
CKtvVariant Json(const std::string& text)
{
    ktvdefparser::CKtvDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

// Stacks the slots 40 apart: two slots give tabsItem0 at y 0 and tabsItem1 at y 40, and eight fill
// 320 of the height of 400. With no slots the child list is empty but still valid JSON.
std::string Layout(int nSlots)
{
    std::string strSlots;
    for (int n = 0; n < nSlots; ++n)
        strSlots += std::string(n ? "," : "") + R"({"type": "quad", "id": "tabsItem)" + std::to_string(n) +
                    R"(", "y": )" + std::to_string(40 * n) + R"(, "width": 40, "height": 40, "children": [
            {"type": "animation", "delays": [50], "children": [{"type": "quad"}]}, {"type": "image"},
            {"type": "group", "children": [{"type": "image"}, {"type": "image"}]}, {"type": "quad"}]})";
    return R"({"type": "group", "id": "tabs", "width": 60, "height": 400, "tag": {"allowDragging": true,
        "allowTablesRestore": true, "dragLimits": {"minTop": 0.1, "maxTopCenter": 0.3},
        "activateDraggingByLongTouch": false, "rightEdgeAttachOriginalRightMargin": 8,
        "leftEdgeAttachOriginalLeftMargin": 4}, "children": [
        {"type": "group", "id": "tabsMainLayout", "children": [)" +
           strSlots + R"(]}, {"type": "quad", "id": "tabsTipView"}, {"type": "quad", "id": "tabsDragIndicator"}]})";
}

CKtvVariant StoredValue(uint8_t kind)
{
    switch (kind % 10) {
    case 0: return CKtvVariant(51);
    case 1: return CKtvVariant(53);
    // Integers that are never a permitted gravity: kind 2 gives -98, kind 152 gives 52 and kind
    // 252 gives 152.
    case 2: return CKtvVariant(static_cast<int>(kind) - 100);
    case 3: return CKtvVariant(std::numeric_limits<float>::quiet_NaN());
    case 4: return CKtvVariant(std::numeric_limits<double>::infinity());
    case 5: return CKtvVariant(-std::numeric_limits<double>::infinity());
    case 6: return CKtvVariant(kind % 2 ? 1e30 : -1e30);
    case 7: return CKtvVariant("0.5");
    // Kinds 8 to 248 land here, so the fraction runs from about 0.03 to 0.97 and is a valid top
    // margin.
    case 8: return CKtvVariant(static_cast<float>(kind) / 255.0f);
    default: return CKtvVariant(kind % 2 == 0);
    }
}

// The harness itself seeds bad values through Set, so this goes over the recorded updates instead
// of reading the keys back. An update without one of the keys is fine.
void CheckStored(CSettings& settings)
{
    CKtvVariant value;
    for (const CKtvVariant& update : settings.Updates()) {
        if (const CKtvVariant* pGravity = update.GetFromMap(GRAVITY_KEY)) {
            if (pGravity->AsInt() != Strip::GRAVITY_LEFT_TOP && pGravity->AsInt() != Strip::GRAVITY_RIGHT_TOP)
                std::abort();
        }
        if (const CKtvVariant* pTop = update.GetFromMap(TOP_KEY)) {
            const double dTop = pTop->AsDouble();
            // The finiteness test is needed beside the range: a NaN makes both comparisons false
            // and would pass as a margin.
            if (!std::isfinite(dTop) || dTop < 0.0 || dTop > 1.0)
                std::abort();
        }
    }
}

// The stages hold the window's address. Members are destroyed in reverse order, so the window has
// to stay declared first.
struct SWorld {
    ktvtest::CRecordingWindow window;
    std::shared_ptr<libzarn::CStage> stages[2];
};

} // namespace

// The sanitizer runtime calls this at start-up. Halting on the first report makes undefined
// behaviour end the run, where otherwise it might only be printed.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

// Runs once per process, before the first input; the creator installed here then serves every
// input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    static const int SIZES[][2] = {{0, 0}, {500, 500}, {1280, 720}, {1080, 1920}, {0, 1920}, {300, 301}};
    // Byte 0 is split three ways: 45 gives size 45 % 6 = 3 (1080 by 1920), orientation 1 as 45 / 6
    // = 7 is odd, and 45 / 12 = 3 slots on the second stage.
    const int* pSize = SIZES[data[0] % 6];
    libzarn::CDevice::SetDeviceOrientationForTesting(data[0] / 6 % 2 ? 1 : 2);
    auto spDatabase = std::make_shared<CDatabase>();
    spDatabase->settings.Set(GRAVITY_KEY, StoredValue(data[1]));
    spDatabase->settings.Set(TOP_KEY, StoredValue(data[2]));
    // Bytes such as 10 and 21 leave the tip flag out, which covers a key that was never stored.
    if (data[3] % 11 != 10)
        spDatabase->settings.Set(TIP_KEY, StoredValue(data[3]));
    // The strip is never passed the store, so the factory has to hold it before the strip is made.
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    ktvpokertest::CFakeTablesManager tables;

    SWorld world;
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    for (int s = 0; s < 2; ++s) {
        world.stages[s] = std::make_shared<libzarn::CStage>(&world.window);
        // The second stage swaps width and height, so a switch between the two acts as a rotation.
        world.stages[s]->SetSize(s ? pSize[1] : pSize[0], s ? pSize[0] : pSize[1]);
        const int nSlots = s == 0 ? 8 : data[0] / 12 % 9;
        world.stages[s]->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(Json(Layout(nSlots))), false);
    }
    // The strip is given raw pointers to these tables, so they are declared outside its block and
    // outlive it.
    std::vector<std::unique_ptr<CTable>> vecTables;
    for (int n = 0; n < 12; ++n)
        vecTables.push_back(std::make_unique<CTable>(n));
    {
        auto spStrip = std::make_shared<Strip>();
        int nStage = 0;
        if (spStrip->Create(world.stages[0]->GetDisplayObjectPtr("tabs"), nullptr)) {
            spStrip->Show(true);
            // Takes whole triples only, at most 400: nine bytes hold one operation, and the last
            // two are ignored.
            for (size_t i = 4; i + 2 < size && i < 4 + 3 * 400; i += 3) {
                const int a = data[i + 1];
                const int b = data[i + 2];
                libzarn::CStage& stage = *world.stages[nStage];
                CKtvVariant point;
                // Scales 0 to 255 onto the whole stage, both edges included: 128 on a width of
                // 1280 gives 642. A stage of width 0 counts as 1, so only 255 moves off 0.
                point.AddToMap("xstage", a * std::max(stage.GetWidth(), 1) / 255);
                point.AddToMap("ystage", b * std::max(stage.GetHeight(), 1) / 255);
                // Slot 8 exists in no layout and the second stage may have fewer still, so
                // messages also name missing slots. The target need not lie under the point.
                const std::string strSlot = "tabsItem" + std::to_string(a % 9);
                libzarn::IDisplayObject* pTarget = stage.GetDisplayObject(strSlot);
                const TKtvString<char> strInstance = ("t" + std::to_string(a % 12)).c_str();
                bool bActivated = false;
                switch (data[i] % 16) {
                case 0: spStrip->OnMessage(pTarget, libzarn::ZRM_LCLICK, point); break;
                case 1: spStrip->OnMessage(pTarget, libzarn::ZRM_MOUSE_MOVE, point); break;
                case 2: spStrip->OnMessage(pTarget, libzarn::ZRM_LCLICK_END, point); break;
                case 3: spStrip->OnMessage(pTarget, libzarn::ZRM_MOUSE_LEAVE, point); break;
                case 4: spStrip->OnMessage(pTarget, libzarn::ZRM_STAGE_TIMER, point); break;
                case 5: spStrip->AddPokerTableItem(vecTables[static_cast<size_t>(a % 12)].get(), b % 2, b % 3); break;
                case 6: spStrip->RemovePokerTableItem(strInstance); break;
                case 7:
                    spStrip->SetPokerTableItemActiveStatus(strInstance, b % 2);
                    // Only switching on is checked afterwards; switching off may leave no tab
                    // active.
                    bActivated = b % 2;
                    break;
                case 8: spStrip->UpdateRestoreTablesIndicatorVisibility(b % 2); break;
                case 9: spStrip->SetHomeButtonActiveStatus(b % 2); bActivated = b % 2; break;
                case 10: spStrip->ResetToDefaultState(); break;
                case 11:
                    spStrip->OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation(nStage));
                    // The index doubles as the orientation value. It flips between the two calls,
                    // so the first gets the old one and the second the new one with its stage;
                    // later operations then aim at the new stage.
                    nStage = 1 - nStage;
                    spStrip->OnOrientationChanged(libzarn::IDevice::eDeviceOrientation(nStage),
                                                  world.stages[nStage].get());
                    break;
                case 12: {
                    CKtvVariant changes;
                    // The message names only the gravity, while the store also gets a new top
                    // margin that nothing announces.
                    changes.AddToMap(GRAVITY_KEY, StoredValue(static_cast<uint8_t>(a)));
                    spDatabase->settings.Set(GRAVITY_KEY, StoredValue(static_cast<uint8_t>(a)));
                    spDatabase->settings.Set(TOP_KEY, StoredValue(static_cast<uint8_t>(b)));
                    spStrip->OnMessage(nullptr, Strip::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, changes);
                    break;
                }
                case 13:
                    stage.Lock();
                    stage.DispatchEventWith(libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED, false, &stage);
                    stage.Unlock();
                    break;
                case 14: spStrip->SetUserTurnToActStatus(strInstance, b % 2, b % 3); break;
                default: spStrip->NotifyItemTableStateChanged(strInstance); break;
                }
                if (bActivated) {
                    int nActive = 0;
                    // Operation 9 activates the home button, which has no table instance to look
                    // for, so it counts as in use from the start. A table that was never added
                    // stays not in use, and nothing is demanded of it.
                    bool bInUse = data[i] % 16 == 9;
                    for (const Strip::__SItemRelatedData__& item : spStrip->GetItemsInUse()) {
                        nActive += item.m_bActive;
                        bInUse = bInUse || item.m_strInstance == strInstance;
                    }
                    if (bInUse && nActive != 1)
                        std::abort();
                }
                CheckStored(spDatabase->settings);
                // Looks at both stages, as the one switched away from keeps its container and
                // margins.
                for (const auto& spStage : world.stages) {
                    libzarn::IDisplayObject* pContainer = spStage->GetDisplayObject("tabs");
                    const libzarn::CLayoutParams* pParams = pContainer ? pContainer->GetLayoutParams() : nullptr;
                    if (pParams && (!std::isfinite(pParams->m_fMarginValueTop) ||
                                    !std::isfinite(pParams->m_fMarginValueLeft) ||
                                    !std::isfinite(pParams->m_fMarginValueRight)))
                        std::abort();
                }
            }
        }
    }
    // Database and orientation are process-wide and would leak into the next input. The strip's
    // block has ended by now, so it does not lose its store while alive.
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
    libzarn::CDevice::SetDeviceOrientationForTesting(0);
    return 0;
}
