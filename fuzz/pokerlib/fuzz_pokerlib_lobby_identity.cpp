// Fuzzes the lobby's identity views with what the server sends them. The first byte chooses the input; the rest
// is JSON:
//   0  a registration answer (109003) for the first-login view: SetRegistrationInitialData, then Show
//   1  a registration refusal (109004) for the first-login view, shown and waiting for the answer of a submission
//   2  the avatar list of the identity creation view's grid provider, [[id, new, locked], ...] or a map
//      {"avatars": [...], "current": id, "orientation": 1 or 2}; every row is fetched, new and recycled
// Checks: the chosen avatar is positive (501 when the answer offers none); no more suggestions are shown than there
// are items and suggestions; the grid has ceil(n / 4) rows plus the bottom row, each fetched row exists.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/game/CKtvModalResultHandoff.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyFirstLoginView.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityCreateViewListViewDataProvider.h"
#include "shared/variant/CKtvObject.h"

namespace {

using ktvpokerlib::CKtvPokerLobbyFirstLoginView;
using Provider = ktvpokerlib::CKtvPokerLobbyIdentityCreateViewListViewDataProvider;

// Each input is parsed as JSON and handed to one of three scenarios, two driving the first-login
// view on a fresh stage and one driving the grid's provider alone. The layouts the views bind to
// are JSON text built here and parsed by the same parser as the input, so only the server's part
// varies. Expectations are stated through Check, and counts are worked out from the input
// independently of the code under test. The process-wide object creator must know the avatar type
// before any layout is built, which the one-time initialisation sees to.
const CFuzzCheck Check("lobby identity");
// Bounds the work of one input: 512 records make 128 avatar rows.
constexpr size_t MAX_AVATARS = 512;
// Shared by the layout builder and the loop that counts visible items, so both cover the same ids
// 0 to 4.
constexpr int SUGGESTION_ITEMS = 5;
constexpr const char* P = "lobbyFirstLoginView";

// The window of the views' stage: the message boxes the views ask for are taken (their result functions freed),
// as the game module's queue takes them.
class CBoxTakingWindow : public ktvtest::CRecordingWindow {
public:
    using ktvtest::CRecordingWindow::CRecordingWindow;
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>& target, int id,
                                  const CKtvVariant& payload) override
    {
        // The payload carries the function as a raw pointer inside a variant. Taking it moves
        // ownership here, hence the delete; this is done before the base class gets the payload,
        // and other messages pass through untouched.
        if (id == CKtvPokerLobbyFirstLoginView::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX) {
            const CKtvVariant* pFunc = ktvpokerlib::dbread::Find(payload, "resultFunc");
            Check(pFunc && pFunc->GetType() == CKtvVariant::Type::VARIANT_PTR, "a box without its result function");
            // Taken and freed as the game module's queue takes it (an untaken one is freed with the payload).
            delete ktvpokerlib::CKtvModalResultHandoff::Take(*pFunc);
        }
        ktvtest::CRecordingWindow::PostDisplayObjectMessage(target, id, payload);
    }
};

CKtvVariant Parse(const std::string& strText)
{
    return CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(strText.data()), strText.size());
}

// Builds the layout whose ids all start with P. The same tree serves landscape and portrait, so a
// lookup by id works for both.
std::string FirstLoginTree()
{
    std::string strItems;
    for (int i = 0; i < SUGGESTION_ITEMS; ++i) {
        const std::string n = std::to_string(i);
        // The comma goes before every item but the first, which keeps the array valid JSON; item 1
        // starts with a comma and has the id lobbyFirstLoginViewAliasSuggestionItemContainer1.
        strItems += std::string(i ? "," : "") + R"({"type": "group", "id": ")" + P + "AliasSuggestionItemContainer" + n +
                    R"(", "children": [{"type": "group", "id": ")" + P + "AliasSuggestionItemTouchContainer" + n +
                    R"("}, {"type": "text", "id": ")" + P + "AliasSuggestionItemText" + n + R"("}]})";
    }
    return std::string(R"({"type": "group", "id": ")") + P + R"(", "children": [
        {"type": "text", "id": ")" + P + R"(NormalWelcomeText"},
        {"type": "group", "id": ")" + P + R"(ErroInfoContainer", "children": [{"type": "text", "id": ")" + P +
           R"(ErrorText"}]},
        {"type": "group", "id": ")" + P + R"(AliasSuggestionContainer", "children": [)" + strItems + R"(]},
        {"type": "ktvpokeravatar", "id": ")" + P + R"(Avatar"},
        {"type": "editbox", "id": ")" + P + R"(AliasInput"},
        {"type": "group", "id": ")" + P + R"(SubmitButton"}]})";
}

std::shared_ptr<CKtvPokerLobbyFirstLoginView> MakeFirstLoginView(libzarn::CStage& stage)
{
    auto spContainer = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
        Parse(R"({"type": "group", "id": "lobbyFullAreaViewsContainer"})"));
    stage.AddChild(spContainer, true);
    const CKtvVariant definitions = Parse(R"({"defLobbyFirstLoginViewLandscape": )" + FirstLoginTree() +
                                          R"(, "defLobbyFirstLoginViewPortrait": )" + FirstLoginTree() +
                                          R"(, "defLobbyFirstLoginViewAvailableAvatars": [502, 509]})");
    // The object is given the address of the map inside definitions, so definitions must stay a
    // named local that outlives the Create call.
    CKtvObject object(&definitions.AsMap());
    auto spView = std::make_shared<CKtvPokerLobbyFirstLoginView>();
    Check(spView->Create(spContainer, &object), "the first-login view binds to its layout");
    return spView;
}

void FuzzRegistrationNeeded(const CKtvVariant& answer, libzarn::CStage& stage)
{
    auto spView = MakeFirstLoginView(stage);
    spView->SetRegistrationInitialData(answer);
    // Checked before and after Show, so a failure tells whether taking the answer or showing the
    // view lost the avatar.
    Check(spView->GetChosenAvatarId() > 0, "no positive avatar chosen");
    Check(spView->Show(true), "the view shows");
    Check(spView->GetChosenAvatarId() > 0, "no positive avatar shown");
}

void FuzzRegistrationError(const CKtvVariant& answer, libzarn::CStage& stage)
{
    auto spView = MakeFirstLoginView(stage);
    // A fixed, well-formed answer comes first, so the view is already set up and visible when the
    // fuzzed refusal arrives.
    spView->SetRegistrationInitialData(Parse(R"({"details": {"availableavatars": [503]}})"));
    spView->Show(true);
    spView->OnMessage(nullptr, CKtvPokerLobbyFirstLoginView::ZRM_KTVPOKERLIB_REGISTRATION_ERROR, answer);
    const CKtvVariant* pDetails = ktvpokerlib::dbread::Find(answer, "details");
    // An answer without details counts as zero suggestions, and then no item may be visible in a
    // visible container.
    const size_t nSuggestions =
        pDetails ? ktvpokerlib::dbread::VectorSize(ktvpokerlib::dbread::Find(*pDetails, "aliassuggestions")) : 0;
    size_t nShown = 0;
    for (int i = 0; i < SUGGESTION_ITEMS; ++i) {
        libzarn::IDisplayObject* pItem = stage.GetDisplayObject(std::string(P) + "AliasSuggestionItemContainer" +
                                                                std::to_string(i));
        // An item that the stage cannot find by its id counts as not shown.
        nShown += pItem && pItem->GetVisible() ? 1 : 0;
    }
    libzarn::IDisplayObject* pBox = stage.GetDisplayObject(std::string(P) + "AliasSuggestionContainer");
    // The items' own flags matter only while their container is visible. With 7 suggestions up to
    // 5 items may show, with 2 suggestions at most 2.
    if (pBox && pBox->GetVisible())
        Check(nShown <= std::min<size_t>(nSuggestions, SUGGESTION_ITEMS), "more suggestions shown than there are");
    Check(!spView->IsRequestPending(), "the answer ends the request");
}

// Turns each entry into one record in the order id, new, locked. A missing or malformed entry
// still adds a record, so 600 entries give 512 records and 3 give 3, whatever they contain.
std::vector<ktvpokerlib::_SAvatarDataRecord_> Records(const CKtvVariant* pList)
{
    std::vector<ktvpokerlib::_SAvatarDataRecord_> vec;
    for (size_t i = 0; i < ktvpokerlib::dbread::VectorSize(pList) && vec.size() < MAX_AVATARS; ++i) {
        const CKtvVariant* pEntry = ktvpokerlib::dbread::At(*pList, i);
        vec.push_back({ktvpokerlib::dbread::Int(pEntry ? ktvpokerlib::dbread::At(*pEntry, 0) : nullptr),
                       ktvpokerlib::dbread::Bool(pEntry ? ktvpokerlib::dbread::At(*pEntry, 1) : nullptr),
                       ktvpokerlib::dbread::Bool(pEntry ? ktvpokerlib::dbread::At(*pEntry, 2) : nullptr)});
    }
    return vec;
}

void FuzzAvatarGrid(const CKtvVariant& value)
{
    const bool bMap = ktvpokerlib::dbread::IsMap(&value);
    const CKtvVariant* pList = bMap ? ktvpokerlib::dbread::Find(value, "avatars") : &value;
    const std::vector<ktvpokerlib::_SAvatarDataRecord_> records = Records(pList);
    // The pattern numbers agree with the zero-based places of the children in a cell, the avatar
    // being at 1, so the two strings must be changed together. A row holds four cells, the 4 of
    // the row count below.
    std::string strCell = R"({"type": "group", "children": [{"type": "quad"}, {"type": "ktvpokeravatar"},
        {"type": "group"}, {"type": "group"}, {"type": "group"}]})";
    std::string strRow = R"({"type": "group", "itemChildrenPatters": {"avatarFrameNormal": "0", "avatar": "1",
        "labelNew": "2", "labelLocked": "3"}, "children": [)" + strCell + "," + strCell + "," + strCell + "," +
                         strCell + "]}";
    const CKtvVariant definitions = Parse(R"({"defCreateIdentityViewListItemLandscape": )" + strRow +
                                          R"(, "defCreateIdentityViewListItemPortrait": )" + strRow +
                                          R"(, "defCreateIdentityViewListEmptyBottomItemLandscape": {"type": "group"}})");
    Provider provider;
    Check(provider.Initialize(CKtvObject(&definitions.AsMap())), "the provider reads its rows");
    // The provider gets a pointer to the vector. Records is declared before the provider and is
    // therefore destroyed after it.
    provider.SetAvatarsList(&records);
    if (bMap) {
        provider.SetCurrentAvatarId(ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(value, "current")));
        // A map without an orientation falls back to 2. A bare list skips both setters and
        // exercises the provider's initial state.
        provider.NotifyOrientationChanged(ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(value, "orientation"), 2));
    }
    const int nCount = provider.GetCount();
    // Adding 3 rounds the division up: 0 records give 0 rows, 4 give 7 / 4 = 1, and 5 give 8 / 4 =
    // 2.
    const int nRows = static_cast<int>((records.size() + 3) / 4);
    Check(nCount == nRows || nCount == nRows + 1, "a row count other than ceil(n / 4) and the bottom row");
    std::shared_ptr<libzarn::IDisplayObject> spRecycled;
    // Runs one position past either end, so the refusal of -1 and nCount is tested along with the
    // valid rows.
    for (int n = -1; n <= nCount; ++n) {
        const auto spRow = provider.GetDisplayObject(n, nullptr);
        Check((spRow != nullptr) == (n >= 0 && n < nCount), "a row for a position outside the list, or none inside");
        if (spRow && provider.GetItemViewType(n) == 0) {
            // The first row of type 0 is refilled into itself, each later one into the row freshly
            // made for the previous such position, so old content of another position has to be
            // overwritten.
            const auto spRefilled = provider.GetDisplayObject(n, spRecycled ? spRecycled : spRow);
            Check(spRefilled != nullptr, "a recycled row not refilled");
            spRecycled = spRow;
        }
    }
}

} // namespace

// The AddressSanitizer runtime calls this hook at start-up for its defaults; the first error ends
// the run.
extern "C" const char* __asan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

// libFuzzer calls this once before the first input. An existing creator is kept, and the avatar
// type is registered because the layouts above name it.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    if (libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr)
        pCreator->Register(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME, ktvpokerlib::CKtvPokerAvatar::CreateWithInit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The empty input has to go first, since data[0] is read next.
    if (size == 0 || size > 65536)
        return 0;
    // The remainder lets every byte value select a scenario, and the ASCII digits 0, 1 and 2 (48
    // to 50) map to 0, 1 and 2.
    const uint8_t nSelector = data[0] % 3;
    const CKtvVariant value = CFuzzJson::Parse(data + 1, size - 1);
    {
        // The stage holds the window's address, so the window is declared first and destroyed
        // last.
        CBoxTakingWindow window(libzarn::TSize<int>(320, 240));
        auto spStage = std::make_shared<libzarn::CStage>(&window);
        if (nSelector == 0)
            FuzzRegistrationNeeded(value, *spStage);
        else if (nSelector == 1)
            FuzzRegistrationError(value, *spStage);
        else
            FuzzAvatarGrid(value);
    }
    // Comes after the block has closed, when this function's stage and window are already gone,
    // and before the next input starts.
    CKtvPokerLibApplicationFactory::Reset();
    return 0;
}
