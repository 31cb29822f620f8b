// The toasts' queue against a bare baseline in the same run: 1,000 AddNotification calls from 4 threads while a
// toast is shown (the subject filter, the duplicate test and the bounded queue included; the window takes what is
// posted without delivering it), against the same records pushed into a std::deque under a recursive mutex from 4
// threads (goal 3x); and the list's row: GetDisplayObject of the notifications list with a recycled row (the
// record, two labels with tags, the date, 50 click rules to match) against 4 SetText of fixed strings (goal 5x).

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/ui/notifications/support/CNotificationsListTestDatabase.h"
#include "pokerlib/tests/ui/notifications/support/CNotificationsTestDatabase.h"
#include "pokerlib/ui/notifications/CKtvPokerNotificationsListPopup.h"
#include "pokerlib/ui/notifications/CKtvPokerNotificationsListPopupListDataProvider.h"
#include "pokerlib/ui/notifications/CKtvPokerSystemNotificationsPopup.h"
#include "pokerlib/ui/notifications/SSystemNotificationData.h"

namespace {

using ktvpokerlib::CKtvPokerSystemNotificationsPopup;
using ktvpokerlib::SSystemNotificationData;

constexpr int THREADS = 4;
// The product, 1,000, sizes the record list, and each thread takes a slice of 250 from it, so both
// sides of the pair grow together when either number changes.
constexpr int PER_THREAD = 250;

// The ids cover exactly the subjects Records() hands out, so the filter has a match to find for
// each record. Keep the two in step when changing either.
const char* const RULES = R"({"serverNotificationsFilterActive": true,
    "serverNotificationsFilterAllowedSubjectIds": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16]})";

// Ids are distinct and start at 2, because the toast already on show holds id 1, so no two toasts
// of a turn share an id. Record 0 gets subject 1, record 15 gets subject 16, and record 16 wraps
// round to subject 1.
std::vector<SSystemNotificationData> Records()
{
    std::vector<SSystemNotificationData> vec;
    for (int i = 0; i < THREADS * PER_THREAD; ++i) {
        SSystemNotificationData record;
        record.clientFlashNotificationId = i + 2;
        record.idSubject = 1 + i % 16;
        record.textBody = "Your bonus is waiting";
        record.placeHolders.push_back(std::make_shared<CKtvVariant>("12.50"));
        vec.push_back(record);
    }
    return vec;
}

// Calls add once for each record, from THREADS threads that each walk their own slice: thread 1
// takes records 250 to 499. The calls overlap, so add must do its own locking. The function
// returns after the last join, so starting and joining the threads costs both sides alike.
template <typename TAdd>
void FromThreads(const std::vector<SSystemNotificationData>& vecRecords, TAdd add)
{
    std::vector<std::thread> vecThreads;
    for (int t = 0; t < THREADS; ++t) {
        // t is copied because the loop goes on changing it while the threads run. The rest can be
        // captured by reference, since the joins below finish before those objects go away.
        vecThreads.emplace_back([&, t] {
            for (int i = t * PER_THREAD; i < (t + 1) * PER_THREAD; ++i)
                add(vecRecords[i]);
        });
    }
    for (std::thread& thread : vecThreads)
        thread.join();
}

void BM_ToastFloodFromFourThreads(benchmark::State& state)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    // Locals are destroyed in reverse order, so the popup goes first, then the stage, then the
    // window the stage points to, and this database last.
    ktvpokertest::CScopedNotificationsDatabase database(RULES);
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    const CKtvVariant definition = ktvpokertest::Json(
        R"({"type": "group", "id": "benchToast", "tag": {"layout_marginTop": -0.25}, "children": [
            {"type": "text", "id": "benchToastTextSubject"}, {"type": "text", "id": "benchToastTextBody"}]})");
    spStage->AddChild(pBoss->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(definition), true);
    auto spPopup = std::make_shared<CKtvPokerSystemNotificationsPopup>();
    CKtvObject definitions;
    definitions.SetParameter("bench", CKtvVariant(1));
    if (!spPopup->Create(spStage->GetDisplayObjectPtr(std::string("benchToast")), &definitions)) {
        state.SkipWithError("the popup was not created");
        return;
    }
    libzarn::IDisplayObject* pContainer = spStage->GetDisplayObject(std::string("benchToast"));
    const std::vector<SSystemNotificationData> vecRecords = Records();
    SSystemNotificationData shown;
    shown.clientFlashNotificationId = 1;
    shown.idSubject = 1;
    std::recursive_mutex mutexBare;
    std::deque<SSystemNotificationData> dequeBare;
    // Each turn starts with one toast shown (the stage is not visible: shown at once) and nothing waiting.
    auto reset = [&] {
        // Drops whatever the previous turn left behind; otherwise a later flood would start on a
        // queue that is already filled.
        spPopup->ClearAll();
        spPopup->AddNotification(shown);
        // The window keeps posted messages instead of delivering them, so the queue change is
        // handed to the popup by hand. Without this call the first toast would still be waiting
        // when the flood starts.
        spPopup->OnMessage(pContainer, CKtvPokerSystemNotificationsPopup::ZRM_INTERNAL_QUEUE_CHANGED, CKtvVariant());
        // The posts recorded during a turn would otherwise pile up in the window from one turn to
        // the next.
        window.ClearMessages();
        dequeBare.clear();
    };
    reset();
    ktvbench::RunPaired(
        state,
        [&] {
            FromThreads(vecRecords, [&](const SSystemNotificationData& record) { spPopup->AddNotification(record); });
        },
        [&] {
            // std::deque does not allow concurrent push_back, so the baseline takes a lock for
            // each record, just long enough to copy it in.
            FromThreads(vecRecords, [&](const SSystemNotificationData& record) {
                std::lock_guard<std::recursive_mutex> lock(mutexBare);
                dequeBare.push_back(record);
            });
        },
        reset);
    // Checked after the run: with no toast up, the flood would have measured a different path, so
    // the result is marked as an error.
    if (!spPopup->GetVisible())
        state.SkipWithError("no toast was shown");
}
BENCHMARK(BM_ToastFloodFromFourThreads)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 50 lobby click rules, the row's subject matched by the last.
std::string FiftyRules()
{
    std::string str = R"({"serverNotificationsClickActions_lobby": [)";
    // The comma goes before each rule but the first, which keeps the array valid JSON. Subjects
    // run from 100 at i = 0 to 149 at i = 49, and 149 is the subject of the benchmark's single
    // record.
    for (int i = 0; i < 50; ++i)
        str += (i ? "," : "") + std::string(R"({"postMsg": 108800, "subjectIds": [)") + std::to_string(100 + i) + "]}";
    return str + "]}";
}

// Gives null when the row has no such child. The returned pointer is borrowed: spChild is released
// on return, so the row must keep the child alive while the pointer is in use.
libzarn::ITextField* TextAt(libzarn::IDisplayObject* pRow, int nChild)
{
    const auto spChild = pRow->GetChildAt(nChild);
    return spChild ? static_cast<libzarn::ITextField*>(
                         spChild->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

void BM_ListRowWithRecycledObject(benchmark::State& state)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    ktvpokertest::CScopedDefaultLocalizer localizer;
    // With the record's placeholders "12.50" and "Ann" these become "Your 12.50 bonus" and "From
    // Ann until 12.50", the fixed strings the baseline sets. The numbers that end the keys are the
    // subject and body ids of the entry below.
    localizer.Labels({{"srv.notify.subject.149", "Your {0} bonus"}, {"srv.notify.body.6", "From {1} until {0}"}});
    const std::string strRules = FiftyRules();
    auto spDatabase = std::make_shared<ktvpokertest::CNotificationsListTestDatabase>(strRules.c_str());
    spDatabase->m_list.Update(ktvpokertest::Json(
        (R"({"notis": [)" + ktvpokertest::NotisEntry(1, 149, 6, 0, R"(["12.50", "Ann"])") + "]}").c_str()));
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    {
        // The inner block makes the popup, stage and window go away while the database is still
        // installed; it is taken out only after the block.
        ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
        auto spStage = std::make_shared<libzarn::CStage>(&window);
        spStage->AddChild(pBoss->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                              ktvpokertest::Json(ktvpokertest::ListPopupLayout().c_str())),
                          true);
        // Kept in a variable because definitions is built from a pointer to this map, so rows has
        // to outlive it.
        CKtvVariant rows = ktvpokertest::Json(ktvpokertest::LIST_ROW_DEFINITIONS);
        CKtvObject definitions(&rows.AsMap());
        auto spPopup = std::make_shared<ktvpokerlib::CKtvPokerNotificationsListPopup>();
        if (!spPopup->Create(spStage->GetDisplayObjectPtr(std::string(ktvpokertest::LIST_POPUP_ID)), &definitions)) {
            state.SkipWithError("the popup was not created");
        } else {
            const auto spProvider = spPopup->GetDataProvider();
            // Passing null asks for a fresh row. The timed call then passes this same row back in,
            // which makes it the recycled case.
            const auto spRow = spProvider->GetDisplayObject(0, nullptr);
            if (!spRow || !TextAt(spRow.get(), 1) || !TextAt(spRow.get(), 3)) {
                state.SkipWithError("no row");
            } else {
                ktvbench::RunPaired(
                    state, [&] { benchmark::DoNotOptimize(spProvider->GetDisplayObject(0, spRow)); },
                    [&] {
                        // Three calls here and one after the loop make the four SetText. Child 1
                        // is written twice with different strings, so its text really changes in
                        // each pass.
                        for (int nChild = 1; nChild <= 3; ++nChild)
                            TextAt(spRow.get(), nChild)->SetText("Your 12.50 bonus");
                        TextAt(spRow.get(), 1)->SetText("From Ann until 12.50");
                    },
                    [] {});
            }
        }
        // The provider and the row went out of scope with the branch above, so the popup is let go
        // after them and before the stage.
        spPopup.reset();
    }
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}
BENCHMARK(BM_ListRowWithRecycledObject)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

// The names must match the functions given to BENCHMARK, since that is what they are registered
// under; the number beside each is its goal as a ratio to the baseline.
int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"BM_ToastFloodFromFourThreads", 3.0}, {"BM_ListRowWithRecycledObject", 5.0}});
}
