// A table's additional-type stage (made only from its definitions, sized only outside game mode, shown with the
// table) and its side of an orientation change through the device's event: the views of each stage kind told in
// order with the stage of their kind, the stages of the new orientation shown, and the overlay objects' visibility
// and the total pot's text carried over to the stage that now shows the table.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEvent.h"
#include "framework/stage/IStage.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

using namespace ktvpokerlib;
using ktvpokertest::CTableTestHarness;
using Rect = libzarn::TRect<int>;
using Parameters = IKtvPokerTable::CPokerTableParameters;
using Orientation = libzarn::IDevice::eDeviceOrientation;

namespace {

constexpr Orientation kPortrait = CKtvAppGameModuleBase::ORIENTATION_PORTRAIT;
constexpr Orientation kLandscape = CKtvAppGameModuleBase::ORIENTATION_LANDSCAPE;

// The harness's table with the given "variables" additions and stage definitions (JSON members, each led by a
// comma), a layout stage with the overlay buttons and a portrait game stage with its own group and pot label.
std::string TableJson(const std::string& strVariables, const std::string& strStages)
{
    // strVariables lands inside "variables" and strStages after the last root member, so either
    // may be empty but must otherwise start with a comma. Only the game stage has a portrait
    // definition; the layout and modal stages exist for landscape alone. The portrait group, label
    // and rabbit hunt button start hidden, so finding one of them visible after a turn means the
    // turn made it so.
    return R"({
        "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
        "variables": {"playerCommonConfig": {"avatar": true}, "playerSeatConfig": {"9": []})" +
           strVariables + R"(},
        "stageGameLandscape": [{"type": "group", "id": "gameGroup", "children": [
            {"type": "text", "id": "tableTotalPotTextLabel", "width": 200, "height": 30},
            {"type": "group", "id": "touchActivateRabbitHuntManual"},
            {"type": "group", "id": "pokerTableGameStageMainContainer", "visible": false}]}],
        "stageGamePortrait": [{"type": "group", "id": "gameGroup", "visible": false, "children": [
            {"type": "text", "id": "tableTotalPotTextLabel", "width": 200, "height": 30, "visible": false},
            {"type": "group", "id": "touchActivateRabbitHuntManual", "visible": false}]}],
        "stageUILayoutLandscape": [{"type": "group", "id": "tableMainMenuButton"},
            {"type": "group", "id": "ktvPokerTableExitButton"},
            {"type": "group", "id": "sit_in_button"}],
        "stageModalLandscape": [{"type": "group", "id": "modalGroup"}])" +
           strStages + "}";
}

// A cash table, opened the same way in all the tests here, so they differ just in the table
// definition handed to the harness.
Parameters OrientationCashTable()
{
    Parameters params;
    params.m_nCashGameId = 11;
    params.m_strInstance = "cg000001";
    return params;
}

// What a stage shows of itself and of one of its objects, read under its lock.
struct SStageLook {
    // The members are filled by position in LookOf, so their order here has to match the order of
    // the calls there.
    bool bVisible = false;
    bool bLayoutModeDisabled = false;
    int nZOrder = 0;
    Rect rcViewport;
};

SStageLook LookOf(libzarn::IStage* pStage)
{
    // All four values are copied under one lock and so belong to the same moment. The caller can
    // then compare them without holding the stage.
    pStage->Lock();
    const SStageLook look{pStage->GetVisible(), pStage->IsDisabledStageLayoutMode(), pStage->GetLocalZOrder(),
                          pStage->GetViewport()};
    pStage->Unlock();
    return look;
}

// The result is kept in a variable until the stage is unlocked, so fn has to return a value;
// callers with nothing to report return 0. Unlock is a plain call after fn, so fn must return
// normally. The result is returned by value, which suits flags and strings that are used after the
// lock is gone.
template <typename Fn>
auto UnderLock(libzarn::IStage* pStage, Fn&& fn)
{
    pStage->Lock();
    auto result = fn();
    pStage->Unlock();
    return result;
}

bool ObjectVisible(libzarn::IStage* pStage, const char* pszId)
{
    // The object pointer lives inside the lambda and is released before the stage is unlocked. An
    // unknown id reads as hidden.
    return UnderLock(pStage, [&] {
        auto spObject = pStage->GetDisplayObjectPtr(pszId);
        return spObject && spObject->GetVisible();
    });
}

void SetObjectVisible(libzarn::IStage* pStage, const char* pszId, bool bVisible)
{
    UnderLock(pStage, [&] {
        // An id the stage does not have is passed over without a failure.
        if (auto spObject = pStage->GetDisplayObjectPtr(pszId))
            spObject->SetVisible(bVisible);
        // UnderLock stores what the lambda returns, which it could not do with void.
        return 0;
    });
}

// Takes no lock itself, so it is called from within UnderLock. The shared pointer ends with the
// function and a raw one is returned: it is good just as long as the stage keeps the object, and
// it is null for an unknown id.
libzarn::ITextField* TextOf(libzarn::IStage* pStage, const char* pszId)
{
    auto spObject = pStage->GetDisplayObjectPtr(pszId);
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

// The device turns: the table takes the change at its next resize or tile change, on its message thread.
::testing::AssertionResult Turn(CTableTestHarness& harness, Orientation eOrientation)
{
    // The event is given the address of this local, so the variable has to stay in scope across
    // the dispatch.
    int32_t nOrientation = static_cast<int32_t>(eOrientation);
    libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CEvent::EVENT_DEVICE_ORIENTATION_CHANGED, false,
                                                     &nOrientation);
    // The area is the same at each turn; the call is there to give the table its occasion to take
    // the new orientation. Callers look at the stages after Settled has answered, because the
    // change is made on another thread.
    harness.Table()->SetTileableGameModuleArea(Rect(0, 0, 1920, 1080));
    return ktvpokertest::Settled(harness);
}

// Records what an orientation change tells it, in the order of all recorders of a test.
class CRecordingView : public IKtvAppCommonUIView {
public:
    // One recorded call. The notice before a change carries no stage, so pStage is null there; the
    // one after it carries the stage the view now belongs to. The defaulted comparison lets a
    // whole vector of calls be checked at once.
    struct SCall {
        std::string strView;
        bool bAfter;
        Orientation eOrientation;
        libzarn::IStage* pStage;
        bool operator==(const SCall&) const = default;
    };
    // The views and the test share one log, which gives a single order across all views. The mutex
    // is needed because the calls come in on the table's message thread while the test reads on
    // its own.
    struct SLog {
        std::mutex mutex;
        std::vector<SCall> vecCalls;
    };
    CRecordingView(std::string strName, std::shared_ptr<SLog> spLog) : m_strName(std::move(strName)), m_spLog(spLog) {}
    // Create, GetVisible and Show are there because the interface asks for them; they answer true
    // and leave no trace in the log.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>&, CKtvObject*) override { return true; }
    bool GetVisible() const override { return true; }
    bool Show(bool) override { return true; }
    // Recorded with the orientation as received, which in the test below is the one being left and
    // not the one to come.
    void OnBeforeOrientationChanged(Orientation eOrientation) override { Add({m_strName, false, eOrientation, nullptr}); }
    void OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage) override
    {
        Add({m_strName, true, eOrientation, pStage});
    }

private:
    void Add(SCall call)
    {
        std::lock_guard<std::mutex> lock(m_spLog->mutex);
        m_spLog->vecCalls.push_back(std::move(call));
    }
    std::string m_strName;
    std::shared_ptr<SLog> m_spLog;
};

// Lets gtest print a call in words when the vectors differ. It stands in the same namespace as the
// view so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const CRecordingView::SCall& call)
{
    return out << call.strView << (call.bAfter ? " after " : " before ") << static_cast<int>(call.eOrientation)
               << " stage " << call.pStage;
}

// The tests open a cash table from TableJson, turn the device with Turn where needed and then read
// the stages through the locking helpers above. The stages belong to the running table, so they
// are not touched without their lock.
class TableOrientationTest : public ktvpokertest::CFrameworkSuite {};

TEST_F(TableOrientationTest, TheAdditionalTypeStageComesOnlyFromItsDefinitionsAndKeepsItsSizeInGameMode)
{
    struct SCase {
        const char* pszName;
        const char* pszVariables;
        const char* pszStages;
        bool bStage;
        bool bGameMode;
    };
    // The definition is the same in all rows, so the prefix variable alone decides whether the
    // stage is made: "stageExtra" followed by "Landscape" names stageExtraLandscape, while
    // "stageOther" leads to a definition that does not exist.
    const char* pszExtra = R"(, "stageExtraLandscape": [{"type": "group", "id": "extraGroup"}])";
    const SCase aCases[] = {
        {"no prefix", "", pszExtra, false, false},
        {"a prefix without its definition", R"(, "stageAdditionalTypePrefixDef": "stageOther")", pszExtra, false,
         false},
        {"a prefix that is no text", R"(, "stageAdditionalTypePrefixDef": 7)", pszExtra, false, false},
        {"game mode by default", R"(, "stageAdditionalTypePrefixDef": "stageExtra")", pszExtra, true, true},
        {"not a game stage",
         R"(, "stageAdditionalTypePrefixDef": "stageExtra", "stageAdditionalTypeGame": false)", pszExtra, true,
         false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The stage is decided by the table's definitions, so each row needs a table of its own.
        CTableTestHarness harness(CTableTestHarness::DEFAULT_PRELOADER, TableJson(c.pszVariables, c.pszStages));
        ASSERT_EQ(harness.Open(OrientationCashTable()), 0);
        ASSERT_TRUE(harness.WaitLoaded());
        auto spTable = harness.Table();
        libzarn::IStage* pExtra = spTable->GetAdditionalTypeStage();
        // Both ways of asking have to agree, also when there is no stage and both give null.
        EXPECT_EQ(spTable->GetActiveAdditionalTypeStageByCurrentOrientation(), pExtra);
        if (!c.bStage) {
            EXPECT_EQ(pExtra, nullptr);
            EXPECT_EQ(spTable->AdditionalElementsStage(), nullptr);
            // Without a stage there is nothing to lock or measure below.
            continue;
        }
        ASSERT_NE(pExtra, nullptr);
        EXPECT_EQ(static_cast<libzarn::IStage*>(spTable->AdditionalElementsStage()), pExtra);
        EXPECT_TRUE(UnderLock(pExtra, [&] { return pExtra->GetDisplayObjectPtr("extraGroup") != nullptr; }));
        const SStageLook look = LookOf(pExtra);
        EXPECT_TRUE(look.bVisible);
        EXPECT_EQ(look.bLayoutModeDisabled, c.bGameMode);
        // The additional stage lies directly above the layout stage, whatever order that one has.
        EXPECT_EQ(look.nZOrder, LookOf(spTable->GetLayoutStage()).nZOrder + 1);
        spTable->SetTileableGameModuleArea(Rect(0, 0, 2560, 1080));
        ASSERT_TRUE(ktvpokertest::Settled(harness));
        // The viewport starts at 80 and not at 0, so it differs from the area just set. That makes
        // the comparison below able to tell a stage that followed the resize from one that kept
        // its size.
        ASSERT_EQ(LookOf(spTable->MainStage()).rcViewport, Rect(80, 0, 2480, 1080));
        // The comparison has to come out false in game mode and true otherwise: with
        // "stageAdditionalTypeGame" false the stage takes the main stage's viewport, and by
        // default it does not.
        EXPECT_EQ(LookOf(pExtra).rcViewport == Rect(80, 0, 2480, 1080), !c.bGameMode);
    }
}

TEST_F(TableOrientationTest, EachKindsViewsAreToldInOrderWithTheStageOfTheirKind)
{
    CTableTestHarness harness(
        CTableTestHarness::DEFAULT_PRELOADER,
        TableJson(R"(, "stageAdditionalTypePrefixDef": "stageExtra")",
                  R"(, "stageExtraLandscape": [{"type": "group", "id": "extraGroup"}])"));
    ASSERT_EQ(harness.Open(OrientationCashTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    auto spLog = std::make_shared<CRecordingView::SLog>();
    using Kind = CKtvPokerTableBase::eTableStageType;
    // Registered out of order on purpose, as 3, 0, 7, 2, 1, so that an order by kind cannot be
    // mistaken for the order of registration. Kind 7 has no stage of its own.
    const struct {
        const char* pszName;
        int nKind;
    } aViews[] = {{"modal", 3}, {"game", 0}, {"other kind", 7}, {"additional", 2}, {"layout", 1}};
    // The table does not keep a registered view alive, as the one that has gone shows below, so
    // this vector has to hold them for the length of the test.
    std::vector<std::shared_ptr<IKtvAppCommonUIView>> vecViews;
    for (const auto& v : aViews) {
        vecViews.push_back(std::make_shared<CRecordingView>(v.pszName, spLog));
        EXPECT_TRUE(spTable->RegisterCommonUIView(vecViews.back(), static_cast<Kind>(v.nKind))) << v.pszName;
        // A null view is refused for all of these kinds, the unknown one included.
        EXPECT_FALSE(spTable->RegisterCommonUIView(nullptr, static_cast<Kind>(v.nKind))) << v.pszName;
    }
    {
        // A view that has gone is skipped.
        auto spGone = std::make_shared<CRecordingView>("gone", spLog);
        // The view dies at the end of this block. Had it been kept, "gone" would turn up in the
        // log and break the comparison below.
        spTable->RegisterCommonUIView(spGone, CKtvPokerTableBase::TABLE_STAGE_LAYOUT);
    }
    ASSERT_TRUE(Turn(harness, kPortrait));
    libzarn::IStage* pPortrait = spTable->GetActiveGameStageByCurrentOrientation();
    // The game stage is the one that is replaced by the turn; the other three have no portrait
    // definition.
    ASSERT_NE(pPortrait, spTable->MainStage());
    libzarn::IStage* pLayout = spTable->GetLayoutStage();
    libzarn::IStage* pExtra = spTable->GetAdditionalTypeStage();
    libzarn::IStage* pModal = spTable->GetModalStage();
    using Call = CRecordingView::SCall;
    // All five views hear of the old orientation before any of them hears of the new one. Within
    // each half the order is game, layout, additional, modal. Kind 7 is treated as layout and was
    // registered before the layout view, so it comes first of those two and receives the layout
    // stage.
    const std::vector<Call> vecExpected = {
        {"game", false, kLandscape, nullptr},      {"other kind", false, kLandscape, nullptr},
        {"layout", false, kLandscape, nullptr},    {"additional", false, kLandscape, nullptr},
        {"modal", false, kLandscape, nullptr},     {"game", true, kPortrait, pPortrait},
        {"other kind", true, kPortrait, pLayout}, {"layout", true, kPortrait, pLayout},
        {"additional", true, kPortrait, pExtra},  {"modal", true, kPortrait, pModal},
    };
    {
        // The lock ends with this block. Held any longer, it would block the views' own Add during
        // the next turn. The log is emptied so that the count at the end starts from zero.
        std::lock_guard<std::mutex> lock(spLog->mutex);
        EXPECT_EQ(spLog->vecCalls, vecExpected);
        spLog->vecCalls.clear();
    }
    // The portrait game stage shows the table; the desktop's landscape-only stages are hidden with the landscape
    // game stage, and all come back with the landscape orientation.
    EXPECT_TRUE(LookOf(pPortrait).bVisible);
    for (libzarn::IStage* pStage : {static_cast<libzarn::IStage*>(spTable->MainStage()), pLayout, pExtra, pModal})
        EXPECT_FALSE(LookOf(pStage).bVisible);
    ASSERT_TRUE(Turn(harness, kLandscape));
    EXPECT_FALSE(LookOf(pPortrait).bVisible);
    for (libzarn::IStage* pStage : {static_cast<libzarn::IStage*>(spTable->MainStage()), pLayout, pExtra, pModal})
        EXPECT_TRUE(LookOf(pStage).bVisible);
    // The same orientation again changes nothing.
    ASSERT_TRUE(Turn(harness, kLandscape));
    std::lock_guard<std::mutex> lock(spLog->mutex);
    // Ten calls come from the turn back to landscape and none from the repeated one; a second
    // change would have made twenty.
    EXPECT_EQ(spLog->vecCalls.size(), vecExpected.size());
}

TEST_F(TableOrientationTest, TheOverlayObjectsAndThePotTextAreCarriedToTheNewStage)
{
    CTableTestHarness harness(CTableTestHarness::DEFAULT_PRELOADER, TableJson("", ""));
    ASSERT_EQ(harness.Open(OrientationCashTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    libzarn::IStage* pLandscape = spTable->MainStage();
    libzarn::IStage* pLayout = spTable->GetLayoutStage();
    ASSERT_TRUE(pLayout);
    // The text is set on the landscape label alone, so the portrait label can get it just by being
    // handed over.
    UnderLock(pLandscape, [&] {
        if (libzarn::ITextField* pText = TextOf(pLandscape, "tableTotalPotTextLabel"))
            pText->SetText("Pot: 12");
        return 0;
    });
    SetObjectVisible(pLandscape, "tableTotalPotTextLabel", true);
    // The menu button is hidden, the sit-in button shown and the exit button left alone, so that a
    // change which showed or hid them all alike would be noticed.
    SetObjectVisible(pLayout, "tableMainMenuButton", false);
    SetObjectVisible(pLayout, "sit_in_button", true);
    // Made visible on the stage being left, so that finding it hidden on both stages afterwards is
    // the work of the turn.
    SetObjectVisible(pLandscape, "touchActivateRabbitHuntManual", true);
    ASSERT_TRUE(Turn(harness, kPortrait));
    libzarn::IStage* pPortrait = spTable->GetActiveGameStageByCurrentOrientation();
    ASSERT_NE(pPortrait, pLandscape);
    // The portrait stage's group and label take the landscape ones' state, text included.
    EXPECT_TRUE(ObjectVisible(pPortrait, "gameGroup"));
    EXPECT_TRUE(ObjectVisible(pPortrait, "tableTotalPotTextLabel"));
    EXPECT_EQ(UnderLock(pPortrait,
                        [&] {
                            // The text is copied into a string while the stage is locked. A
                            // missing label gives "no label", which fails the comparison with a
                            // readable message where a null pointer would crash.
                            libzarn::ITextField* pText = TextOf(pPortrait, "tableTotalPotTextLabel");
                            return pText ? std::string(pText->GetText().c_str()) : std::string("no label");
                        }),
              "Pot: 12");
    // The overlay buttons keep their visibility; the sit-in button, hidden during the change, is back.
    EXPECT_FALSE(ObjectVisible(pLayout, "tableMainMenuButton"));
    EXPECT_TRUE(ObjectVisible(pLayout, "ktvPokerTableExitButton"));
    EXPECT_TRUE(ObjectVisible(pLayout, "sit_in_button"));
    // No rabbit hunt is running: its button is not shown again, on either stage.
    EXPECT_FALSE(ObjectVisible(pPortrait, "touchActivateRabbitHuntManual"));
    EXPECT_FALSE(ObjectVisible(pLandscape, "touchActivateRabbitHuntManual"));
    // Back in landscape, the landscape label is found again with the portrait one's state.
    SetObjectVisible(pPortrait, "tableTotalPotTextLabel", false);
    ASSERT_TRUE(Turn(harness, kLandscape));
    // This label was visible when landscape was left, so it can be hidden now just because the
    // portrait label's state was carried back: the handover works in both directions.
    EXPECT_FALSE(ObjectVisible(pLandscape, "tableTotalPotTextLabel"));
    EXPECT_TRUE(ObjectVisible(pLandscape, "gameGroup"));
}

} // namespace
