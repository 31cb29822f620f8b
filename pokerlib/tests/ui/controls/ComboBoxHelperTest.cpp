// The combo box helper on a stage of the headless root window: opening and closing by its objects, the disabled
// combo, the list's selection handed on as one message to the main object (also through the window), the main
// text, the alignment of the drop-down, and the list kept across an orientation change.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEvent.h"
#include "framework/tests/displayobj/support/CCountingListProvider.h"
#include "framework/window/IWindow.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "pokerlib/ui/controls/CKtvComboBoxHelper.h"

using ktvpokerlib::CKtvComboBoxHelper;

namespace {

constexpr auto kPortrait = static_cast<libzarn::IDevice::eDeviceOrientation>(1);
constexpr auto kLandscape = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;

// The main object (a label and an open arrow), an external open button and the drop-down with a list and a close
// button; the drop-down starts hidden at the top of the stage.
constexpr const char* COMBO_DEFINITION = R"({
    "type": "group", "id": "comboRoot", "width": 320, "height": 240,
    "children": [
        {"type": "group", "id": "combo", "x": 20, "y": 60, "width": 120, "height": 24,
         "tag": {"objPatterns": {"textObj": "0", "openImgObj": "1"},
                 "dropDownContainerObjId": "comboDropDown", "dropDownListViewId": "comboList",
                 "dropDownCloseButtonId": "comboClose", "dropDownExternalOpenButton": "comboOpen"},
         "children": [
            {"type": "text", "id": "comboLabel", "width": 100, "height": 24},
            {"type": "group", "id": "comboArrow", "x": 100, "width": 20, "height": 24}]},
        {"type": "group", "id": "comboOpen", "x": 150, "y": 60, "width": 24, "height": 24},
        {"type": "group", "id": "comboDropDown", "x": 20, "y": 0, "width": 120, "height": 100, "visible": false,
         "children": [
            {"type": "listview", "id": "comboList", "width": 120, "height": 80},
            {"type": "group", "id": "comboClose", "y": 80, "width": 120, "height": 20}]}
    ]
})";

// Every framework message the window offers, with its target.
class CTargetRecorder : public libzarn::IWindowMessageCallback {
public:
    // pTarget serves to compare addresses and keeps nothing alive, so compare it while the stage
    // still holds its objects.
    struct SMessage {
        libzarn::IDisplayObject* pTarget;
        int nId;
        CKtvVariant payload;
    };
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecMessages.push_back({pTarget, nId, data});
        m_cv.notify_all();
        // The recorder just watches. Passing the message on lets the combo box, registered after
        // it on the same window, still handle it.
        return MESSAGE_PASSED_ON;
    }
    // Every message once the marker (target, id and payload) arrived, or after a generous wait.
    std::vector<SMessage> WaitForMarker(libzarn::IDisplayObject* pMarker, int nMarkerId, const CKtvVariant& payload)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The whole list is searched under the lock, so a marker that arrived before the wait
        // began counts as well. After a timeout the messages so far are returned without any sign
        // of it, and the caller notices through its own expectations.
        m_cv.wait_for(lock, std::chrono::seconds(10), [&] {
            for (const SMessage& m : m_vecMessages)
                if (m.pTarget == pMarker && m.nId == nMarkerId && m.payload == payload)
                    return true;
            return false;
        });
        return m_vecMessages;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<SMessage> m_vecMessages;
};

// Every test starts with a combo box that is bound to the stage but still hidden, so a test about
// opening calls Show(true) first.
class ComboBoxHelperTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        ASSERT_NE(m_upStage->Add(COMBO_DEFINITION), nullptr);
        m_spCombo = std::make_shared<CKtvComboBoxHelper>();
        ASSERT_TRUE(m_spCombo->Create(m_upStage->Find("combo"), nullptr));
    }
    void TearDown() override
    {
        // The combo box goes before the stage, because it is bound to objects of that stage. The
        // members are declared in the matching order, so plain destruction would release them the
        // same way round.
        m_spCombo.reset();
        m_upStage.reset();
    }

    // The shared pointer returned by Find is gone at the end of the statement; the raw pointer
    // relies on the stage holding the object.
    libzarn::IDisplayObject* Obj(const char* pszId) const { return m_upStage->Find(pszId).get(); }
    bool DropDownShown() const { return Obj("comboDropDown")->GetVisible(); }
    // Calls the helper directly on the test's thread instead of posting through the window, so the
    // answer can be checked at once: 0 for a click it took up, -1 for one it left to others.
    int Click(const char* pszId) { return m_spCombo->OnMessage(Obj(pszId), libzarn::ZRM_LCLICK_END, CKtvVariant()); }
    static std::string Label(ktvpokertest::CViewStage& stage)
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            stage.Find("comboLabel")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText()) : "<none>";
    }
    static libzarn::IListView* List(ktvpokertest::CViewStage& stage)
    {
        return static_cast<libzarn::IListView*>(
            stage.Find("comboList")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW));
    }

    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::shared_ptr<CKtvComboBoxHelper> m_spCombo;
};

TEST_F(ComboBoxHelperTest, CreateNeedsAMainObjectOnAStageWithAnIdAndHidesIt)
{
    CKtvComboBoxHelper combo;
    EXPECT_FALSE(combo.Create(nullptr, nullptr));
    // This object is on the stage but has no id, which is enough for Create to refuse it.
    EXPECT_FALSE(combo.Create(m_upStage->Add(R"({"type": "group"})"), nullptr));
    EXPECT_FALSE(combo.Show(true)) << "never created";
    // A failed Create leaves the helper unbound, so it refuses even a click on an object that is a
    // valid main object for the fixture's combo box.
    EXPECT_EQ(combo.OnMessage(Obj("combo"), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
    // The definition does not hide "combo", so it is hidden here because of the Create call in
    // SetUp.
    EXPECT_FALSE(Obj("combo")->GetVisible());
    EXPECT_FALSE(m_spCombo->GetVisible());
    // Enabled and shown are separate states: a fresh combo box is enabled although it is hidden.
    EXPECT_TRUE(m_spCombo->GetEnabled());
    EXPECT_TRUE(m_spCombo->Show(true));
    EXPECT_FALSE(m_spCombo->Show(true)) << "already shown";
    EXPECT_TRUE(Obj("combo")->GetVisible());
}

TEST_F(ComboBoxHelperTest, EachOpenObjectOpensTheCloseButtonClosesAndOtherMessagesPassOn)
{
    ASSERT_TRUE(m_spCombo->Show(true));
    struct SCase {
        const char* pszOpener;
    } const cases[] = {{"combo"}, {"comboArrow"}, {"comboOpen"}};
    // The openers come from the definition's tag: the main object itself, its child number 1
    // counted from 0 ("comboArrow"), and the external "comboOpen". Each round ends closed, so the
    // next opener has to do the opening itself.
    for (const SCase& c : cases) {
        EXPECT_EQ(Click(c.pszOpener), 0) << c.pszOpener;
        EXPECT_TRUE(DropDownShown()) << c.pszOpener;
        // The click counts as handled, yet it does not toggle: a combo box that closed on it would
        // fail the next check.
        EXPECT_EQ(Click("combo"), 0) << "a click on the main object while open";
        EXPECT_TRUE(DropDownShown()) << "stays open";
        EXPECT_EQ(Click("comboClose"), 0) << c.pszOpener;
        EXPECT_FALSE(DropDownShown()) << c.pszOpener;
    }
    EXPECT_EQ(Click("comboLabel"), -1) << "the label is not an opener";
    EXPECT_EQ(Click("comboRoot"), -1);
    EXPECT_EQ(m_spCombo->OnMessage(nullptr, libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
    // The press alone does nothing; opening waits for the end of the click.
    EXPECT_EQ(m_spCombo->OnMessage(Obj("combo"), libzarn::ZRM_LCLICK, CKtvVariant()), -1);
    EXPECT_EQ(m_spCombo->OnMessage(Obj("comboList"), libzarn::ZRM_ITEM_SELECTED, CKtvVariant(1)), -1)
        << "the list's plain selection (also posted for selections the helper sets) is not handled";
    EXPECT_EQ(m_spCombo->OnMessage(Obj("combo"), libzarn::ZRM_ITEM_SELECTED_CLICKED, CKtvVariant(1)), -1)
        << "only the list's item click is forwarded";
    // The last round left the drop-down closed, and none of the refused messages above may have
    // opened it.
    EXPECT_FALSE(DropDownShown());
}

TEST_F(ComboBoxHelperTest, ADisabledComboIgnoresEveryObjectAndDisablingClosesTheDropDown)
{
    ASSERT_TRUE(m_spCombo->Show(true));
    EXPECT_EQ(Click("comboOpen"), 0);
    ASSERT_TRUE(DropDownShown());
    // The drop-down is open at this point, so the checks below see disabling close it, not a state
    // that was closed already.
    m_spCombo->SetEnabled(false);
    EXPECT_FALSE(DropDownShown()) << "disabling closes";
    EXPECT_FALSE(m_spCombo->IsDropDownOpened());
    // Disabling also shows on the main object: it stops taking touches and loses its arrow.
    // Enabling has to restore both, as checked further down.
    EXPECT_FALSE(Obj("combo")->GetTouchable());
    EXPECT_FALSE(Obj("comboArrow")->GetVisible());
    for (const char* pszId : {"combo", "comboArrow", "comboOpen", "comboClose"})
        EXPECT_EQ(Click(pszId), -1) << pszId;
    EXPECT_EQ(m_spCombo->OnMessage(Obj("comboList"), libzarn::ZRM_ITEM_SELECTED_CLICKED, CKtvVariant(0)), -1);
    // The direct call is blocked as well as the clicks, so an owner cannot open a disabled combo
    // box from code.
    m_spCombo->OpenDropDownView();
    EXPECT_FALSE(DropDownShown()) << "no opening while disabled";
    m_spCombo->SetEnabled(true);
    EXPECT_TRUE(Obj("combo")->GetTouchable());
    EXPECT_TRUE(Obj("comboArrow")->GetVisible());
    EXPECT_EQ(Click("combo"), 0);
    EXPECT_TRUE(DropDownShown());
}

TEST_F(ComboBoxHelperTest, HidingClosesTheDropDownAndShowingAgainShowsItClosed)
{
    ASSERT_TRUE(m_spCombo->Show(true));
    EXPECT_EQ(Click("combo"), 0);
    // Hiding discards the open state instead of suspending it; otherwise the next Show(true) would
    // bring the list back up by itself.
    ASSERT_TRUE(m_spCombo->Show(false));
    EXPECT_FALSE(DropDownShown());
    EXPECT_FALSE(Obj("combo")->GetVisible());
    ASSERT_TRUE(m_spCombo->Show(true));
    EXPECT_FALSE(DropDownShown());
    EXPECT_FALSE(m_spCombo->IsDropDownOpened());
}

TEST_F(ComboBoxHelperTest, TheMainTextIsStoredBeforeBindingAndShownOncePerChange)
{
    // The combo box is still hidden here: the label follows the text without waiting for Show.
    m_spCombo->SetMainViewText("Ticket A");
    EXPECT_EQ(Label(*m_upStage), "Ticket A");
    // A text set behind the helper's back stays when the same text is set again: the label is not touched.
    static_cast<libzarn::ITextField*>(Obj("comboLabel")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
        ->SetText("other");
    m_spCombo->SetMainViewText("Ticket A");
    EXPECT_EQ(Label(*m_upStage), "other");
    m_spCombo->SetMainViewText("Ticket B");
    EXPECT_EQ(Label(*m_upStage), "Ticket B");

    CKtvComboBoxHelper early;
    early.SetMainViewText("before create");
    ktvpokertest::CViewStage second;
    ASSERT_NE(second.Add(COMBO_DEFINITION), nullptr);
    // Create writes the text stored earlier into the label it has just found. Without that step
    // the label would stay without it, since setting the same text again does not touch the label.
    ASSERT_TRUE(early.Create(second.Find("combo"), nullptr));
    EXPECT_EQ(Label(second), "before create") << "shown once bound";
}

TEST_F(ComboBoxHelperTest, ShowingAlignsTheDropDownWithTheMainObjectAndEveryLayoutPassKeepsIt)
{
    ASSERT_TRUE(m_spCombo->Show(true));
    // Under the stage lock throughout: the window's own layout passes also end in the alignment.
    m_upStage->Stage()->Lock();
    // The definition puts the drop-down at y 0 and the main object at y 60, so 60 proves that
    // showing moved it. Both have x 20, and that stays.
    EXPECT_EQ(Obj("comboDropDown")->GetPosY(), 60);
    EXPECT_EQ(Obj("comboDropDown")->GetPosX(), 20) << "horizontal position as laid out";
    Obj("combo")->SetPosY(90);
    // Both objects are moved so that neither the old 60 nor the 0 set here can pass for an
    // alignment; the layout event has to bring the drop-down to 90.
    Obj("comboDropDown")->SetPosY(0);
    // The event is dispatched by hand and its listeners run before the call returns, so the new
    // position can be read straight after it.
    m_upStage->Stage()->DispatchEventWith(libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED, false,
                                          m_upStage->Stage());
    EXPECT_EQ(Obj("comboDropDown")->GetPosY(), 90);
    m_upStage->Stage()->Unlock();
}

TEST_F(ComboBoxHelperTest, AnItemClickClosesTheDropDownAndTheOwnerGetsExactlyOneMessageOnTheMainObject)
{
    libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
    auto spRecorder = std::make_shared<CTargetRecorder>();
    // The recorder is registered beside the combo box to see the messages on their way through the
    // window, including those the combo box posts itself.
    pWindow->RegisterWindowMessageCallback(spRecorder);
    pWindow->RegisterWindowMessageCallback(m_spCombo);
    ASSERT_TRUE(m_spCombo->Show(true));
    // Opens the drop-down through the window first. Without this click the closed drop-down at the
    // end would prove nothing.
    Obj("comboArrow")->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    CKtvVariant payload;
    // A map instead of a bare number shows that the payload is forwarded whole and not reduced to
    // a position.
    payload.AddToMap("position", 2);
    Obj("comboList")->PostFrameworkMessage(libzarn::ZRM_ITEM_SELECTED_CLICKED, payload);
    // The forwarded message is posted while the click is handled, so after the first marker; the second marker,
    // posted once the first arrived, comes after it: once that arrived, everything before it has been offered.
    std::vector<CTargetRecorder::SMessage> messages;
    for (int nRound = 0; nRound < 2; ++nRound) {
        // The round number keeps the two markers apart. WaitForMarker searches all messages so
        // far, so with equal payloads the second wait would return on the first marker, possibly
        // before the forwarded message arrived.
        Obj("comboRoot")->PostFrameworkMessage(libzarn::ZRM_LCLICK, CKtvVariant(nRound));
        messages = spRecorder->WaitForMarker(Obj("comboRoot"), libzarn::ZRM_LCLICK, CKtvVariant(nRound));
    }
    // Both callbacks leave the window before the test ends, so that no later message reaches them
    // while the fixture is torn down.
    pWindow->UnregisterWindowMessageCallback(m_spCombo);
    pWindow->UnregisterWindowMessageCallback(spRecorder);
    int nOnMain = 0;
    // The list's own click carries the same id and payload, so the target decides. The forwarded
    // message passes the combo box again on its way through the window; if it were forwarded once
    // more, the count would exceed 1.
    for (const auto& m : messages)
        if (m.nId == libzarn::ZRM_ITEM_SELECTED_CLICKED && m.pTarget == Obj("combo")) {
            ++nOnMain;
            EXPECT_EQ(m.payload, payload);
        }
    EXPECT_EQ(nOnMain, 1);
    EXPECT_FALSE(DropDownShown());
}

TEST_F(ComboBoxHelperTest, AnOrientationChangeKeepsTheListProviderSelectionAndDropDownState)
{
    auto spProvider = std::make_shared<ktvtest::CCountingListProvider>(4, 20);
    m_spCombo->SetDataProvider(spProvider);
    m_spCombo->SetMainViewText("third");
    ASSERT_TRUE(m_spCombo->Show(true));
    m_upStage->Stage()->Lock();
    // The selection is set on the list view directly, not through the helper, so the helper has to
    // read it from the old list to carry it over.
    List(*m_upStage)->SetSelectedItem(2);
    m_upStage->Stage()->Unlock();
    // The state is changed before each turn, so both an open and a closed drop-down are carried to
    // the other stage.
    for (const bool bOpen : {true, false}) {
        if (bOpen)
            m_spCombo->OpenDropDownView();
        else
            m_spCombo->CloseDropDownView();
        ktvpokertest::CViewStage portrait;
        ASSERT_NE(portrait.Add(COMBO_DEFINITION), nullptr);
        m_upStage->Stage()->Lock();
        // The first call runs while the combo box is still bound to the stage it leaves, and hides
        // and detaches it there; the second binds it to the objects with the same ids on the new
        // stage. Their order cannot be swapped.
        m_spCombo->OnBeforeOrientationChanged(kPortrait);
        m_upStage->Stage()->Unlock();
        EXPECT_FALSE(Obj("combo")->GetVisible());
        EXPECT_EQ(List(*m_upStage)->GetDataProvider(), nullptr) << "detached from the stage left";
        m_spCombo->OnOrientationChanged(kPortrait, portrait.Stage());
        EXPECT_EQ(List(portrait)->GetDataProvider(), spProvider);
        EXPECT_EQ(List(portrait)->GetSelectedItemPosition(), 2);
        EXPECT_EQ(portrait.Find("comboDropDown")->GetVisible(), bOpen);
        EXPECT_EQ(m_spCombo->IsDropDownOpened(), bOpen);
        EXPECT_TRUE(portrait.Find("combo")->GetVisible());
        EXPECT_EQ(Label(portrait), "third");
        // Back to the first stage, so that the next round starts from it.
        portrait.Stage()->Lock();
        // The portrait stage ends with this round, so the combo box has to be moved off it first;
        // otherwise it would stay bound to objects of a stage that is gone.
        m_spCombo->OnBeforeOrientationChanged(kLandscape);
        portrait.Stage()->Unlock();
        m_spCombo->OnOrientationChanged(kLandscape, m_upStage->Stage());
        EXPECT_EQ(List(*m_upStage)->GetDataProvider(), spProvider);
    }
}

} // namespace
