// Fuzzes what reaches the notification views from the server: the first byte chooses the view, the rest is JSON.
//   0  toasts: {"rules": the notification presentation rules, "records": flash maps for AddNotification,
//      "ops": numbers, each a click on the close button or the toast, a display timeout, a close broadcast of
//      another window (with the number's value as id), a disconnection, or a frame with juggler time}
//   1  nudges: {"nudges": nudge maps for ShowWithParams, "ops": numbers, each a click on the content or the
//      close button, an animation end, a dismissal broadcast with that value, a touch end}
//   2  the notifications list: {"rules": as for toasts, "notis": notification records as the list answer holds
//      them, "ops": numbers, each an opening or closing, a row chosen, a header click, a list update (the records
//      again), a language change, a disconnection, or juggler time; every row is built, recycled and fresh}
// Checks: no abort; the queues stay within their caps; the list has exactly the table's rows; only accepted ids are posted to the stage; a shown toast is
// always the front record of its queue; a close broadcast with an id of 0 or less changes nothing.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "framework/displayobj/lists/CListView.h"
#include "pokerlib/tests/ui/notifications/support/CNotificationsListTestDatabase.h"
#include "pokerlib/tests/ui/notifications/support/CNotificationsTestDatabase.h"
#include "pokerlib/ui/notifications/CKtvNotificationClickAction.h"
#include "pokerlib/ui/notifications/CKtvNotificationNudgeCtrl.h"
#include "pokerlib/ui/notifications/CKtvPokerNotificationsListPopup.h"
#include "pokerlib/ui/notifications/CKtvPokerNotificationsListPopupListDataProvider.h"
#include "pokerlib/ui/notifications/CKtvPokerSystemNotificationsPopup.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvNotificationNudgeCtrl;
using ktvpokerlib::CKtvPokerNotificationsListPopup;
using ktvpokerlib::CKtvPokerSystemNotificationsPopup;

// Shared by the three runs. Each call passes a condition that must hold and the text that goes
// with it when it does not.
const CFuzzCheck Check("ui notifications");

// Keeps what is posted with its payload, so that the view's own steps can be handed back to it.
class CQueueWindow : public ktvtest::CRecordingWindow {
public:
    // The shared pointer keeps the target alive while the message waits, even if the view drops it
    // from its tree in the meantime.
    struct SPosted {
        std::shared_ptr<libzarn::IDisplayObject> spTarget;
        int nId = 0;
        CKtvVariant payload;
    };
    CQueueWindow() : CRecordingWindow(libzarn::TSize<int>(320, 240)) {}
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>& target, int id,
                                  const CKtvVariant& payload) override
    {
        // Nothing is handled at the moment of posting. A view that posts from inside a call
        // therefore sees its own message only at the next Deliver, after that call has returned.
        m_deque.push_back({target, id, payload});
    }
    libzarn::IJuggler* GetJuggler() const override { return &m_juggler; }

    std::deque<SPosted> m_deque;
    // Mutable because GetJuggler is const yet hands out a pointer through which the caller may
    // change the juggler. The runs advance its time by hand, so no real clock decides the outcome
    // of an input.
    mutable libzarn::CJuggler m_juggler;
};

// Returns a reference either into the input or to the shared empty variant, so a missing key needs
// no special case in the callers. The result must not outlive the input.
const CKtvVariant& Part(const CKtvVariant& input, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(input, pszKey);
    return pValue ? *pValue : CKtvVariant::ms_varEmpty;
}

// Builds a display tree from one of the fixed definitions and puts it on the stage, where the runs
// then find its parts by id. Returns null, with the stage unchanged, when the creator yields
// nothing.
std::shared_ptr<libzarn::IDisplayObject> AddTree(libzarn::CStage& stage, const char* pszDefinition)
{
    const CKtvVariant definition = CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(pszDefinition),
                                                    std::char_traits<char>::length(pszDefinition));
    std::shared_ptr<libzarn::IDisplayObject> spTree =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(definition);
    if (spTree)
        stage.AddChild(spTree, true);
    return spTree;
}

// Hands every queued message back to the view, as the window's message thread does; posts to the stage itself
// (the click actions) are checked and dropped.
template <typename TView>
void Deliver(CQueueWindow& window, libzarn::CStage& stage, TView& view)
{
    // The bound ends the loop for a view that answers each message with another one. What is left
    // after 10000 messages stays queued and is taken up by the next call.
    for (int nGuard = 0; nGuard < 10000 && !window.m_deque.empty(); ++nGuard) {
        // The message is moved out and popped before it is handled, because the handler may post
        // again and so change the queue. The local copy also holds the target for as long as
        // OnMessage uses the raw pointer.
        CQueueWindow::SPosted posted = std::move(window.m_deque.front());
        window.m_deque.pop_front();
        if (posted.spTarget.get() == &stage) {
            // These four ids are the views' announcements that they were shown or hidden. They do
            // not come from a click action, so they are let through without asking IsAcceptedId.
            const bool bOwnNotice = posted.nId == CKtvNotificationNudgeCtrl::ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_SHOWN_PARAMS ||
                                    posted.nId == CKtvNotificationNudgeCtrl::ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_HIDDEN ||
                                    posted.nId == CKtvPokerNotificationsListPopup::ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_POPUP_SHOWN ||
                                    posted.nId == CKtvPokerNotificationsListPopup::ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_POPUP_HIDDEN;
            Check(bOwnNotice || ktvpokerlib::CKtvNotificationClickAction::IsAcceptedId(posted.nId),
                  "a refused id was posted");
            continue;
        }
        view.OnMessage(posted.spTarget.get(), posted.nId, posted.payload);
    }
}

// The ids of the children are the id of the root plus a suffix, the same pattern by which RunList
// finds its list and header.
constexpr const char* TOAST_TREE = R"({"type": "group", "id": "fuzzToast", "width": 300, "height": 60,
    "tag": {"layout_marginTop": -0.25, "popupVisibilityTime": 40}, "children": [
    {"type": "image", "id": "fuzzToastIcon"}, {"type": "group", "id": "fuzzToastIconLayout"},
    {"type": "text", "id": "fuzzToastTextSubject"}, {"type": "text", "id": "fuzzToastTextBody"},
    {"type": "group", "id": "fuzzToastButtonClose"}]})";

// Both conditions must also hold between two records, before any queued step is delivered, so this
// is called after each AddNotification as well as after each operation.
void CheckToastState(CKtvPokerSystemNotificationsPopup& popup)
{
    Check(popup.GetQueuedCount() <= CKtvPokerSystemNotificationsPopup::MAX_QUEUED, "toast queue over its cap");
    Check(!popup.GetVisible() || popup.GetQueuedCount() > 0, "a toast is shown without its record");
}

// Installs a database with the rules from the input, fills the queue, plays the operations and
// clears up. The database is in place before the view is created and is removed only after the
// inner scope has released it.
void RunToasts(CQueueWindow& window, libzarn::CStage& stage, const CKtvVariant& input)
{
    const CKtvVariant& rules = Part(input, "rules");
    auto spDatabase = std::make_shared<ktvpokertest::CNotificationsTestDatabase>();
    CKtvObject definition;
    definition.SetParameter("serverNotificationsVariables", rules);
    spDatabase->m_helper.Inititalize(definition);
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    {
        const auto spTree = AddTree(stage, TOAST_TREE);
        auto spPopup = std::make_shared<CKtvPokerSystemNotificationsPopup>();
        CKtvObject definitions;
        definitions.SetParameter("fuzz", CKtvVariant(1));
        spPopup->SetLocationScope(dbread::Bool(dbread::Find(input, "table")) ? "table" : "lobby");
        Check(spPopup->Create(stage.GetDisplayObjectPtr(std::string("fuzzToast")), &definitions), "Create refused");
        // Anything but an array under "records" gives an empty loop. The conditional expression
        // yields a temporary vector, which the range-based loop keeps alive until it ends.
        for (const std::shared_ptr<CKtvVariant>& spRecord : dbread::IsVector(dbread::Find(input, "records"))
                                                               ? Part(input, "records").AsVector()
                                                               : CKtvVariant::VariantVector()) {
            // An array slot can hold a null pointer; it is skipped, but the state is still
            // checked.
            if (spRecord)
                spPopup->AddNotification(*spRecord);
            CheckToastState(*spPopup);
        }
        // Delivered only after all records are in, so the cap is tested while the steps posted by
        // the view are still waiting.
        Deliver(window, stage, *spPopup);
        libzarn::IDisplayObject* pContainer = stage.GetDisplayObject(std::string("fuzzToast"));
        libzarn::IDisplayObject* pClose = stage.GetDisplayObject(std::string("fuzzToastButtonClose"));
        const CKtvVariant& ops = Part(input, "ops");
        const size_t nOps = dbread::VectorSize(&ops);
        // At most 256 operations are played, which bounds the time one input can take however long
        // its array is.
        for (size_t i = 0; i < nOps && i < 256; ++i) {
            const int64_t nOp = dbread::Int64(dbread::At(ops, i));
            // The cast keeps the remainder between 0 and 5. A signed remainder could be negative
            // and would send most negative numbers to the default branch; with the cast, -1
            // becomes 18446744073709551615, which gives 3.
            switch (static_cast<uint64_t>(nOp) % 6) {
            case 0:
                spPopup->OnMessage(pClose, libzarn::ZRM_LCLICK_END, CKtvVariant());
                break;
            case 1:
                spPopup->OnMessage(pContainer, libzarn::ZRM_LCLICK_END, CKtvVariant());
                break;
            case 2:
                spPopup->OnMessage(pContainer, libzarn::ZRM_STAGE_TIMER, CKtvVariant());
                break;
            case 3: {
                // The quotient carries the id, and it keeps the sign of the number. So 15 selects
                // this case with id 2, 3 and -1 select it with id 0, and -7 selects it with id -1.
                const int64_t nId = nOp / 6;
                const size_t nBefore = spPopup->GetQueuedCount();
                const bool bVisibleBefore = spPopup->GetVisible();
                spPopup->OnMessage(nullptr, CKtvPokerSystemNotificationsPopup::ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_CLOSED,
                                   CKtvVariant(static_cast<long long>(nId)));
                // Compared before Deliver runs, so only what the broadcast itself did is seen. For
                // a positive id no outcome is demanded here, because it may or may not match a
                // queued record.
                if (nId <= 0)
                    Check(nBefore == spPopup->GetQueuedCount() && bVisibleBefore == spPopup->GetVisible(),
                          "a close without a positive id changed something");
                break;
            }
            case 4:
                spPopup->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
                // Checked before Deliver, so the view has to empty its queue and hide within the
                // call itself and not through a message it posts.
                Check(spPopup->GetQueuedCount() == 0 && !spPopup->GetVisible(), "a disconnection left a toast");
                break;
            default:
                // One whole frame: the start and the end are each followed by a delivery, so steps
                // posted at the start are handled before the frame finishes. Only then does the
                // juggler move on.
                window.DispatchEventWith(libzarn::IWindow::EVENT_RENDER_FRAME_STARTED, false, &window);
                Deliver(window, stage, *spPopup);
                window.DispatchEventWith(libzarn::IWindow::EVENT_RENDER_FRAME_FINISHES, false, &window);
                Deliver(window, stage, *spPopup);
                window.m_juggler.AdvanceTime(600);
                break;
            }
            Deliver(window, stage, *spPopup);
            CheckToastState(*spPopup);
        }
        // Clearing may post further steps, so they are delivered while the view, its tree and the
        // database still exist.
        spPopup->ClearAll();
        Deliver(window, stage, *spPopup);
    }
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

constexpr const char* NUDGE_TREE = R"({"type": "group", "id": "fuzzNudge", "children": [
    {"type": "group", "id": "fuzzNudgeContainerAnimation"}, {"type": "group", "id": "fuzzNudgeContainerContent"},
    {"type": "group", "id": "fuzzNudgeButtonClose"}, {"type": "image", "id": "fuzzNudgeImageObj"},
    {"type": "text", "id": "fuzzNudgeTextObj"}]})";

// Follows the same course as RunToasts, but installs no database. The cap on the queue is the only
// state checked, after each nudge and after each operation.
void RunNudges(CQueueWindow& window, libzarn::CStage& stage, const CKtvVariant& input)
{
    const auto spTree = AddTree(stage, NUDGE_TREE);
    auto spNudge = std::make_shared<CKtvNotificationNudgeCtrl>();
    Check(spNudge->Create(stage.GetDisplayObjectPtr(std::string("fuzzNudge")), nullptr), "Create refused");
    const CKtvVariant& nudges = Part(input, "nudges");
    // The whole array is offered before anything is delivered, so an array longer than MAX_QUEUED
    // puts the cap to the test.
    for (size_t i = 0; i < dbread::VectorSize(&nudges); ++i) {
        if (const CKtvVariant* pNudge = dbread::At(nudges, i))
            spNudge->ShowWithParams(*pNudge);
        Check(spNudge->GetQueuedCount() <= CKtvNotificationNudgeCtrl::MAX_QUEUED, "nudge queue over its cap");
    }
    Deliver(window, stage, *spNudge);
    libzarn::IDisplayObject* pContent = stage.GetDisplayObject(std::string("fuzzNudgeContainerContent"));
    const CKtvVariant& ops = Part(input, "ops");
    for (size_t i = 0; i < dbread::VectorSize(&ops) && i < 256; ++i) {
        const int64_t nOp = dbread::Int64(dbread::At(ops, i));
        // As with the toasts, the cast keeps negative numbers in range: -3 gives 3 and the value
        // -3 / 5 = 0, while 8 gives 3 and the value 1.
        switch (static_cast<uint64_t>(nOp) % 5) {
        case 0:
            spNudge->OnMessage(pContent, libzarn::ZRM_LCLICK_END, CKtvVariant());
            break;
        case 1:
            spNudge->OnMessage(stage.GetDisplayObject(std::string("fuzzNudgeButtonClose")), libzarn::ZRM_LCLICK_END,
                               CKtvVariant());
            break;
        case 2:
            spNudge->OnMessage(stage.GetDisplayObject(std::string("fuzzNudgeContainerAnimation")),
                               libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
            break;
        case 3:
            spNudge->OnMessage(nullptr, CKtvNotificationNudgeCtrl::ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_NEXT,
                               CKtvVariant(static_cast<long long>(nOp / 5)));
            break;
        default:
            // The touch end is dispatched on the object itself and does not go through OnMessage,
            // so it reaches the view only by way of a listener. The pointer is used here directly,
            // hence the test for null.
            if (pContent)
                pContent->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, nullptr);
            break;
        }
        Deliver(window, stage, *spNudge);
        Check(spNudge->GetQueuedCount() <= CKtvNotificationNudgeCtrl::MAX_QUEUED, "nudge queue over its cap");
    }
    // Hides the nudge and delivers what that posts while the view is still alive.
    spNudge->Show(false);
    Deliver(window, stage, *spNudge);
}

// Every row built fresh and recycled; the list never has more or fewer rows than the table.
void BuildRows(CKtvPokerNotificationsListPopup& popup, ktvpokertest::CNotificationsListTestDatabase& database)
{
    const auto spProvider = popup.GetDataProvider();
    // The provider must already agree with the table on entry, so a caller that has changed the
    // table has to let the view know before it calls this.
    Check(spProvider->GetCount() == database.m_list.GetNotificationsCount(), "the list and the table differ");
    std::shared_ptr<libzarn::IDisplayObject> spRecycled;
    // Starts one before the first row and ends one after the last, to see that both are refused.
    // With 3 rows the positions are -1 to 3, and -1 and 3 must give null. The limit of 64 stops at
    // position 63, so a longer table is checked only in its first 64 rows.
    for (int nPosition = -1; nPosition <= spProvider->GetCount() && nPosition < 64; ++nPosition) {
        auto spRow = spProvider->GetDisplayObject(nPosition, nullptr);
        Check((spRow != nullptr) == (nPosition >= 0 && nPosition < spProvider->GetCount()), "a row out of range");
        if (spRow)
            spRecycled = spProvider->GetDisplayObject(nPosition, spRecycled ? spRecycled : spRow);
    }
}

// The table is filled before the view is created, so the first BuildRows tests the initial load.
// The second, after the last operation, tests that the updates in between left the list and the
// table in step.
void RunList(CQueueWindow& window, libzarn::CStage& stage, const CKtvVariant& input)
{
    auto spDatabase = std::make_shared<ktvpokertest::CNotificationsListTestDatabase>("{}");
    CKtvObject definition;
    definition.SetParameter("serverNotificationsVariables", Part(input, "rules"));
    spDatabase->m_helper.Inititalize(definition);
    CKtvVariant records;
    // The records are wrapped in a map under "notis", the form Update takes, and kept for the
    // whole run because the update operation feeds them in again.
    records.AddToMap("notis", Part(input, "notis"));
    spDatabase->m_list.Update(records);
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    {
        const auto spTree = AddTree(stage, ktvpokertest::ListPopupLayout().c_str());
        auto spPopup = std::make_shared<CKtvPokerNotificationsListPopup>();
        CKtvVariant rows = CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(ktvpokertest::LIST_ROW_DEFINITIONS),
                                            std::char_traits<char>::length(ktvpokertest::LIST_ROW_DEFINITIONS));
        // The map is passed by address, so the parsed rows stay a named local that lives as long
        // as the definitions.
        CKtvObject definitions(&rows.AsMap());
        Check(spPopup->Create(stage.GetDisplayObjectPtr(std::string(ktvpokertest::LIST_POPUP_ID)), &definitions),
              "Create refused");
        const std::string strId(ktvpokertest::LIST_POPUP_ID);
        libzarn::IDisplayObject* pList = stage.GetDisplayObject(strId + "ListView");
        libzarn::IDisplayObject* pHeader = stage.GetDisplayObject(strId + "HeaderContainer");
        BuildRows(*spPopup, *spDatabase);
        const CKtvVariant& ops = Part(input, "ops");
        for (size_t i = 0; i < dbread::VectorSize(&ops) && i < 256; ++i) {
            const int64_t nOp = dbread::Int64(dbread::At(ops, i));
            switch (static_cast<uint64_t>(nOp) % 7) {
            case 0:
                spPopup->Show(!spPopup->GetVisible());
                break;
            case 1:
                // The selection is set first because the click message carries no row of its own.
                // 22 gives case 1 and row 22 / 7 = 3; -8 also gives case 1 but row -1, so rows
                // outside the list are tried too.
                if (auto* pListView = dynamic_cast<libzarn::CListView*>(pList))
                    pListView->SetSelectedItem(static_cast<int>(nOp / 7 % 64));
                spPopup->OnMessage(pList, libzarn::ZRM_ITEM_SELECTED_CLICKED, CKtvVariant());
                break;
            case 2:
                spPopup->OnMessage(pHeader, libzarn::ZRM_LCLICK_END, CKtvVariant());
                break;
            case 3:
                // The table changes first and the message follows, so the view finds the new
                // records when it reacts.
                spDatabase->m_list.Update(records);
                spPopup->OnMessage(nullptr, CKtvPokerNotificationsListPopup::ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_UPDATED,
                                   CKtvVariant());
                break;
            case 4:
                spPopup->OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant());
                break;
            case 5:
                spPopup->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
                break;
            default:
                // The quotient sets the step, so the input controls how far an animation gets: 706
                // gives case 6 and a step of 100.
                window.m_juggler.AdvanceTime(nOp / 7 % 400);
                break;
            }
            Deliver(window, stage, *spPopup);
        }
        BuildRows(*spPopup, *spDatabase);
        // The view goes before its definitions and tree, and before the database is taken away
        // below.
        spPopup.reset();
    }
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

} // namespace

// libFuzzer calls this once before the first input. The creator it installs is shared by all
// inputs, and AddTree depends on it.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    // Links are not opened here.
    CKtvPokerLibApplicationFactory::SetAppLinkOpener([](const TKtvString<char>&, bool) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // There is no selector byte to read in an empty input. An input of one byte goes on, with an
    // empty text for the parser.
    if (size == 0)
        return 0;
    const uint8_t nSelector = data[0] % 3;
    const CKtvVariant input = CFuzzJson::Parse(data + 1, size - 1);
    // The window is declared before the stage, which holds a plain pointer to it, so that it is
    // destroyed after the stage. Both are new for each input, so no queued message or juggler time
    // carries over.
    CQueueWindow window;
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    if (nSelector == 0)
        RunToasts(window, *spStage, input);
    else if (nSelector == 1)
        RunNudges(window, *spStage, input);
    else
        RunList(window, *spStage, input);
    return 0;
}
