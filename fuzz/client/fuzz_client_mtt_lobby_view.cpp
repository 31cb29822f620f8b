// The tournament lobby view and its features legend under records of any kind: the input is a JSON map with a
// tournament "record" (every key the view reads, of any kind and size), the balance "currency" and "rate", the
// "jurisdiction", and "steps" of "switch", "refresh", "tick", "tab" (with a number), "touch" and "legend".
// Never a crash or undefined behaviour; the next-blinds and refresh timers run at 500 ms or are stopped; only
// https links are ever opened.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "client/lobby/mtt/CLobbyMttSpecificLegendView.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecific.h"
#include "client/tests/lobby/mtt/support/LobbyViewLayout.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/CKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using View = CTalvekLobbyMttSpecific;
using Legend = CLobbyMttSpecificLegendView;

namespace {

constexpr CFuzzCheck Check("fuzz_client_mtt_lobby_view");
// Caps the script, so a very long "steps" vector cannot make one input slow; steps after the 48th
// are ignored.
constexpr size_t MAX_STEPS = 48;
// Time is fixed at one value for each run, so the same input takes the same path through the
// countdown and blinds code.
constexpr int64_t NOW = 1767268800;
// Push stores the record under this id alone. The "switch" step also shows TOURNAMENT + 1, an id
// for which Push stores nothing, which covers a view without its record.
constexpr uint64_t TOURNAMENT = 7301;

// Hands out its own table members as raw pointers, so they last only as long as this object;
// g_spDatabase holds it for the whole process. The tables therefore outlive one input, and what
// must not carry over has to be reset or updated for the next one.
class CFuzzDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        void* pTable = nullptr;
        // The cast to the interface comes before the conversion to void*. A void* keeps no type,
        // so the address stored must already be that of the interface the caller casts back to.
        if (std::strcmp(pszIID, IKtvCommonDBAppConfigTable::IID) == 0)
            pTable = static_cast<IKtvCommonDBAppConfigTable*>(&config);
        else if (std::strcmp(pszIID, IKtvPokerDBTournamentsDataTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBTournamentsDataTable*>(&tournaments);
        else if (std::strcmp(pszIID, IKtvPokerDBBalanceTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBBalanceTable*>(&balance);
        else if (std::strcmp(pszIID, IKtvPokerTokenData::IID) == 0)
            pTable = static_cast<IKtvPokerTokenData*>(&token);
        // An IID that is not in the chain answers false and leaves *ppTable untouched.
        if (!pTable)
            return false;
        *ppTable = pTable;
        return true;
    }
    ktvpokerlib::CKtvCommonDBAppConfigTable config;
    ktvpokerlib::CKtvPokerDBTournamentsDataTable tournaments;
    ktvpokerlib::CKtvPokerDBBalanceTable balance;
    ktvpokerlib::CKtvPokerTokenData token;
};

std::shared_ptr<CFuzzDatabase> g_spDatabase;
// Written by the link opener and read at the end of each input. Nothing sets it back to false.
bool g_bBadLinkOpened = false;

CKtvVariant ParseText(const std::string& strText)
{
    CKtvVariant value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        // A fresh variant is returned, not the local one, which the parser may have partly filled
        // before it threw. Callers then see a value that is not a map.
        return CKtvVariant();
    }
    return value;
}

// The view's layout: every object it looks for, of the type it expects.
std::string Layout()
{
    std::string strChildren = ", " + ktvclienttest::LobbyViewLayoutChildren("fzView");
    strChildren += R"(, {"type": "framelayout", "id": "fzViewTabPagePlayersHeaderSortableColumn0",
        "tag": {"sortByInternalValue": 2}}, {"type": "image", "id": "fzViewTabPagePlayersColumnSortOrderIndicator0"})";
    strChildren += R"(, {"type": "linearlayout", "id": "fzLegend", "tag": {"stickByTopMargin": 0.3}, "children": [
        {"type": "linearlayout", "id": "fzLegendTournamentSpecific"}]})";
    // substr(2) takes off the ", " that Layout put in front of the first child, so the array does
    // not open with a comma. The legend's layout thus sits inside fzView, beside the view's own
    // objects.
    return R"({"type": "framelayout", "id": "fzRoot", "children": [{"type": "framelayout", "id": "fzView",
        "children": [)" + strChildren.substr(2) + "]}]}";
}

void Push(const CKtvVariant& input)
{
    // A missing "record", or one that is not a map, becomes an empty map, so the view is also run
    // with a record that has only the two keys added below.
    CKtvVariant record = dbread::IsMap(dbread::Find(input, "record")) ? *dbread::Find(input, "record")
                                                                        : CKtvVariant(CKtvVariant::VariantMap{});
    record.AddToMap("trid", CKtvVariant(static_cast<unsigned long long>(TOURNAMENT)));
    record.AddToMap("tournamentType", CKtvVariant("MTT"));
    CKtvVariant update(CKtvVariant::VariantMap{});
    // The id stands both on the update and inside "rules", and it must be the one given to
    // SetTournamentId for the view to find the record.
    update.AddToMap("trid", CKtvVariant(static_cast<unsigned long long>(TOURNAMENT)));
    update.AddToMap("rules", record);
    g_spDatabase->tournaments.Update(update, "rules", 0);
}

void SetAccount(const CKtvVariant& input)
{
    CKtvVariant balance(CKtvVariant::VariantMap{});
    // A key the input lacks is left out of the payload instead of being given a default, so the
    // tables meet a missing value as well as one of the wrong kind.
    if (const CKtvVariant* pCurrency = dbread::Find(input, "currency"))
        balance.AddToMap("currency", *pCurrency);
    if (const CKtvVariant* pRate = dbread::Find(input, "rate"))
        balance.AddToMap("currencyrate", *pRate);
    CKtvVariant payload(CKtvVariant::VariantMap{});
    payload.AddToMap("balance", balance);
    g_spDatabase->balance.Update(payload);
    CKtvVariant token(CKtvVariant::VariantMap{});
    if (const CKtvVariant* pJurisdiction = dbread::Find(input, "jurisdiction"))
        token.AddToMap("jurisdiction", *pJurisdiction);
    CKtvVariant answer(CKtvVariant::VariantMap{});
    answer.AddToMap("status", CKtvVariant("ok"));
    answer.AddToMap("tokendata", token);
    g_spDatabase->token.SetTokenData(answer);
}

void CheckTimers(View& view)
{
    // Either object may be missing from the view, and is then passed over. A timer value of 0
    // means stopped.
    for (View::eObject e : {View::OBJ_ROOT, View::OBJ_NEXT_BLINDS})
        if (libzarn::IDisplayObject* p = view.Object(e)) {
            const long long ll = p->GetTimerSetValue();
            Check(ll == 0 || ll == View::REFRESH_DEBOUNCE_MS, "timers run at 500 ms or are stopped");
        }
}

void RunSteps(const CKtvVariant& input, View& view, Legend& legend)
{
    const CKtvVariant* pSteps = dbread::Find(input, "steps");
    // A missing "steps" has to count as size 0 here: pSteps is dereferenced only inside the loop,
    // which does not run in that case.
    const size_t nSteps = std::min(dbread::VectorSize(pSteps), MAX_STEPS);
    for (size_t n = 0; n < nSteps; ++n) {
        const CKtvVariant* pStep = dbread::At(*pSteps, n);
        const std::string strOp = pStep ? dbread::String(pStep).c_str() : "";
        if (strOp == "switch") {
            // Flips between two ids, 7301 to 7302 and back. The Show(true) after it is the only
            // way in this loop to bring the view back after "hide".
            view.SetTournamentId(view.GetTournamentId() == TOURNAMENT ? TOURNAMENT + 1 : TOURNAMENT);
            if (!view.GetVisible())
                view.Show(true);
        } else if (strOp == "refresh") {
            // The timer message is delivered by hand after the data message, since no real time
            // passes during a run and the delayed refresh would otherwise not be reached.
            view.OnMessage(nullptr, View::ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED,
                           CKtvVariant(static_cast<unsigned long long>(TOURNAMENT)));
            view.OnMessage(view.Object(View::OBJ_ROOT), View::ZRM_TIMER, CKtvVariant());
            view.OnMessage(nullptr, View::GM_KTVPOKER_MTT_LOBBY_DATA_UPDATED, CKtvVariant());
        } else if (strOp == "tick") {
            view.OnMessage(view.Object(View::OBJ_NEXT_BLINDS), View::ZRM_TIMER, CKtvVariant());
        } else if (strOp == "touch") {
            // The handlers are called directly, once with null as the touched object, so they must
            // cope with an object that is none of their icons.
            view.OnStatusIconsContainerTouched(view.Object(View::OBJ_TWITCH));
            view.OnStatusIconsContainerTouched(view.Object(View::OBJ_PROMO));
            view.OnStatusIconsContainerTouched(nullptr);
            view.OnReadMoreLinkTouched(nullptr);
        } else if (strOp == "legend") {
            legend.SetTournamentId(TOURNAMENT);
            // Each "legend" step flips visibility, so the gravity is worked out both for a shown
            // and for a hidden legend.
            legend.Show(!legend.GetVisible());
            legend.RecalculateLegendViewGravity();
        } else if (strOp.rfind("tab", 0) == 0) {
            // The page comes from the length of the word, not from its digits: "tab" gives 3,
            // "tab1" gives 4 and "tab12" gives 0.
            view.SelectTabPage(static_cast<int>(strOp.size() % 5));
        } else if (strOp == "hide") {
            view.Show(false);
        }
        // Runs after every step, also after an unknown one, so a failed check points at the step
        // just taken.
        CheckTimers(view);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // A creator is made only when the boss has none, so one already in place is kept.
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    g_spDatabase = std::make_shared<CFuzzDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(g_spDatabase);
    auto spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(
        ParseText(R"({"euro": {"default": {"currency": "EUR{amount}"}}})"));
    spFormatter->Setup("en_US");
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
    // Stands in for the real opener, so no link is opened during a run. It only notes a bad
    // scheme, and the check follows once the view is gone.
    CKtvPokerLibApplicationFactory::SetAppLinkOpener([](const TKtvString<char>& strLink, bool) {
        // A link's scheme is case-insensitive: "HTTPS://" is an https link.
        std::string strScheme = std::string(strLink.c_str()).substr(0, 8);
        // std::tolower is undefined for negative values, hence the unsigned char parameter for
        // bytes above 127.
        std::transform(strScheme.begin(), strScheme.end(), strScheme.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (strScheme != "https://")
            g_bBadLinkOpened = true;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // Two bytes is the shortest JSON map, "{}".
    if (nSize < 2 || nSize > 65536)
        return 0;
    const CKtvVariant input = ParseText(std::string(reinterpret_cast<const char*>(pData), nSize));
    if (!dbread::IsMap(&input))
        return 0;
    ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
    // Drops the tournaments of the input before, so a record cannot leak from one run into the
    // next.
    g_spDatabase->tournaments.Reset();
    SetAccount(input);
    Push(input);
    // Declared before the stage that points to it, and so destroyed after it.
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    auto spTree = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
        ParseText(Layout()));
    Check(spTree != nullptr, "the layout is made");
    spStage->AddChild(spTree, false);
    CKtvVariant storage = ParseText(R"({"defMttSpecificLobbyViewConfig": {"textures": {"statusIcons": {"flip": "f",
        "turbo": "t", "qualifier": "q"}}}, "defMttSpecificLobbyLegendViewConfig": {"childrenPatterns": {
        "portrait": {"icon": "0", "text": "1"}, "landscape": {"icon": "0", "text": "1"}}},
        "defMttSpecificLobbyViewLegendPopupSpecificRowLandscape": {"type": "linearlayout", "children": [
        {"type": "group", "children": [{"type": "image"}, {"type": "text"}]},
        {"type": "group", "children": [{"type": "image"}, {"type": "text"}]}]}})");
    // Wraps a pointer to the map inside storage, so storage has to stay alive and in place as long
    // as the view and the legend use the definitions.
    CKtvObject definitions(&storage.AsMap());
    {
        // The inner block destroys the legend and then the view while the stage, the display tree
        // and the definitions still exist.
        View view;
        Legend legend;
        Check(view.Create(spStage->GetDisplayObjectPtr("fzView"), &definitions), "the view is made");
        Check(legend.Create(spStage->GetDisplayObjectPtr("fzLegend"), &definitions), "the legend is made");
        view.SetTournamentId(TOURNAMENT);
        view.Show(true);
        RunSteps(input, view, legend);
        legend.Show(false);
        view.Show(false);
    }
    // Checked after the block, so a link opened while the view is hidden or destroyed counts too.
    Check(!g_bBadLinkOpened, "only https links are opened");
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    return 0;
}
