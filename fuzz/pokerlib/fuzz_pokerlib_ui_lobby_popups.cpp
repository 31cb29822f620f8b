// Fuzzes the lobby's popups with what reaches them from outside. The first byte chooses the popup; the rest is up
// to 64 lines, each a kind, a TAB and its argument:
//   0  the bundle purchase popup at 2500 bonus points: B bundles payload (JSON; the popup opens bundle 5 after
//      it), P bonus points (JSON) and their update, S the slider at a value (JSON), O open bundle 5 (again),
//      a line "U" clicks Submit, "X" the maximum, "N" the minimum, "C" Cancel
//   1  the custom app rating view, open: Q the questionnaire address (text) for the next opening, V a verdict
//      (JSON), R a click on a rating button (its index as JSON), a line "Y" touches Yes, "D" is a lost connection,
//      "O" closes and opens the view again, "N" clicks No
//   2  the sit-and-go buy-in popup of queue 31: Q the queue's rules (JSON), T the number of tickets (JSON, 0 to
//      8), S the stored table count (JSON), L the tables manager's [limit, opened, specific limit, tables that fit]
//      (JSON), G a click on a count button (its index as JSON); a line "O" (re)opens the popup, "U" announces
//      changed tickets, "C" and "K" pick cash and tickets, "P" clicks Play
//   3  the tournament registration popup of tournament 12: R the tournament's rules (JSON, merged into its record),
//      T the number of tickets (JSON, 0 to 8), N the clock against the start (JSON seconds) and a timer tick,
//      W the password (text), S the entries slider at a value (JSON), E a failed registration with the error code
//      (text), A an accepted and F a failed registration (JSON payloads); a line "O" (re)opens the popup with the
//      preferred ticket 2, "B" clicks buy-in, "V" the total, "P" presses Enter on the password, "C" and "K" pick
//      cash and tickets, "U" announces changed tickets, "D" clicks deposit, "X" closes
// Checks after every step: the bundle counter runs from 1 to at most 10 and every Submit sends 0 to 10 purchases
// of the open bundle, which the points at the click cover; the rating view opens addresses only over https; Play
// posts no confirmation or from 1 to as many as there are usable count buttons, each with a distinct ticket of the
// list when paying with tickets; the specific limit is asked at most once per count button for a refresh; a
// registration goes out only while the buy-in button is enabled, at most one until an answer of its tournament,
// with at least one entry, and paying with tickets with exactly one distinct listed ticket per entry; an error
// shows the text of "message." and its code (with "_MAKE_DEPOSIT" for missing funds).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <algorithm>
#include <string>
#include <strings.h>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/platform/osx/CApp.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/tests/support/CFakeAppRatingService.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/ui/buyin/support/CSngBuyInDatabase.h"
#include "pokerlib/tests/ui/buyin/support/SngBuyInDefinition.h"
#include "pokerlib/tests/ui/buyin/support/BundlePopupDefinition.h"
#include "pokerlib/tests/ui/buyin/support/CBundleDatabase.h"
#include "pokerlib/tests/ui/buyin/support/CMttBuyInDatabase.h"
#include "pokerlib/tests/ui/buyin/support/MttBuyInDefinition.h"
#include "pokerlib/tests/ui/rating/support/RatingViewDefinition.h"
#include "pokerlib/ui/buyin/CKtvPokerBonusShopBuyBundlePopup.h"
#include "pokerlib/ui/buyin/CKtvPokerMttBuyInPopup.h"
#include "pokerlib/ui/buyin/CKtvPokerSngBuyInPopup.h"
#include "pokerlib/ui/rating/CKtvCustomAppRatingView.h"

namespace {

using ktvpokerlib::CKtvCustomAppRatingView;
using ktvpokerlib::CKtvPokerBonusShopBuyBundlePopup;
using ktvpokerlib::CKtvPokerMttBuyInPopup;
using ktvpokerlib::CKtvPokerSngBuyInPopup;

// Shared by all four modes. Takes a condition that has to hold and the text that names the broken
// rule.
const CFuzzCheck Check("lobby popups");
// Bounds the work of one input: Lines stops splitting at this number and drops the rest of the
// text.
constexpr size_t MAX_LINES = 64;
constexpr uint32_t BUNDLE_ID = 5;

// Records the addresses instead of opening them.
class CFuzzApp : public libzarn::CApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
    // Reports success whatever the address, so the calling code goes on as if the address had been
    // opened. A null address becomes an empty string, which the check below rejects.
    bool openURL(const char* pszUrl) override
    {
        const std::string strUrl = pszUrl ? pszUrl : "";
        Check(strUrl.size() > 8 && strncasecmp(strUrl.c_str(), "https://", 8) == 0, "an address opened without https");
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nOpened;
        return true;
    }

private:
    std::mutex m_mutex;
    int m_nOpened = 0;
};

// The length is passed along, so zero bytes inside the text reach the parser instead of ending it
// early.
CKtvVariant Parse(const std::string& strText)
{
    return CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(strText.data()), strText.size());
}

// Splits at line feeds and keeps empty lines, which the Run...Line functions match with no action
// but still follow with their checks. An empty text gives one empty line, and "a\n" gives "a" and
// "".
std::vector<std::string> Lines(const std::string& strRest)
{
    std::vector<std::string> vecLines;
    size_t nStart = 0;
    // The comparison is <= so that a text ending in a line feed still yields its last, empty line.
    // After a last line without a line feed nStart becomes size + 1, which ends the loop.
    while (nStart <= strRest.size() && vecLines.size() < MAX_LINES) {
        size_t nEnd = strRest.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = strRest.size();
        vecLines.push_back(strRest.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    return vecLines;
}

// Turns a JSON layout into display objects and puts them on the stage, where the modes later find
// them by their id. Needs the creator and the control types that LLVMFuzzerInitialize registers.
std::shared_ptr<libzarn::IDisplayObject> BuildOn(libzarn::CStage& stage, const std::string& strDefinition)
{
    std::shared_ptr<libzarn::IDisplayObject> spContainer =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            Parse(strDefinition));
    stage.AddChild(spContainer, true);
    return spContainer;
}

// The purchases sent since the last call.
std::mutex g_mutexSent;
// Filled by the request sink of FuzzBundle and emptied by TakeSent, both under g_mutexSent. The
// same mutex also guards g_vecRegistrations.
std::vector<uint32_t> g_vecSent;

// Hands over the list and leaves it empty in one step under the lock, so a purchase is counted by
// one caller and not again by the next.
std::vector<uint32_t> TakeSent()
{
    std::lock_guard<std::mutex> lock(g_mutexSent);
    return std::exchange(g_vecSent, {});
}

// Carries out one line. The slider is looked up anew for each line, and without one the slider
// steps are left out. A line that fits no form does nothing.
void RunBundleLine(CKtvPokerBonusShopBuyBundlePopup& popup, ktvpokertest::CBundleDatabase& database,
                   libzarn::CStage& stage, const std::string& strLine)
{
    auto* pSlider = dynamic_cast<ktvpokerlib::CSlider*>(stage.GetDisplayObject(std::string("bundleSlider")));
    // Delivers the click straight to the popup, then a slider message with an empty payload, so
    // that a slider value changed by the click is also reported to the popup. Submit does not go
    // through here, because its result has to be examined right after the click.
    const auto Click = [&](const char* pszId) {
        popup.OnMessage(stage.GetDisplayObject(std::string(pszId)), 514, CKtvVariant());
        if (pSlider)
            popup.OnMessage(pSlider, CKtvPokerBonusShopBuyBundlePopup::ZRM_KTVPOKERLIB_BUY_BUNDLE_SLIDER_MOVED,
                            CKtvVariant());
    };
    if (strLine == "U") {
        // The popup's state and the balance are read before the click, since handling it may close
        // the popup or change them. The checks below need the values that the click was made with.
        const bool bOpen = popup.GetVisible();
        const uint32_t nBundle = popup.GetBundleId();
        const int64_t nTotal = popup.GetTotal();
        const int64_t nPoints = database.m_balance.GetBonusPoints();
        popup.OnMessage(stage.GetDisplayObject(std::string("bundleButtonSubmit")), 514, CKtvVariant());
        const std::vector<uint32_t> vecSent = TakeSent();
        Check(vecSent.size() <= CKtvPokerBonusShopBuyBundlePopup::MAX_COUNT, "more than ten purchases");
        // Sending nothing is allowed. When something is sent, the popup must have been open with a
        // total from 1 up to the balance: with 2500 points a total of 2500 passes, while 2501 or 0
        // fails.
        Check(vecSent.empty() || (bOpen && nTotal <= nPoints && nTotal > 0), "a purchase the points do not cover");
        // Compares with the bundle the popup showed before the click as well as with BUNDLE_ID, so
        // a popup that had drifted to another bundle fails even if it sends what it shows.
        for (uint32_t nSent : vecSent)
            Check(nSent == nBundle && nSent == BUNDLE_ID, "a purchase of another bundle");
        return;
    }
    if (strLine == "X" || strLine == "N" || strLine == "C") {
        Click(strLine == "X" ? "bundleTextMaxCounterValue" : strLine == "N" ? "bundleTextMinCounterValue"
                                                                           : "bundleButtonCancel");
        return;
    }
    if (strLine == "O") {
        popup.Open(BUNDLE_ID);
        return;
    }
    // From here on a line needs a letter and a TAB. The argument itself may be empty, in which
    // case Parse gets an empty text.
    if (strLine.size() < 2 || strLine[1] != '\t')
        return;
    const CKtvVariant value = Parse(strLine.substr(2));
    if (strLine[0] == 'B') {
        database.m_bundles.Update(value);
    } else if (strLine[0] == 'P') {
        // Wraps the argument in the form the balance expects: the value 900 becomes {"balance":
        // 900}. The database is updated before the message goes out, so the popup handles the
        // message with the new balance already in place.
        CKtvVariant points;
        points.AddToMap("balance", value);
        database.m_balance.UpdateBonusPoints(points);
        popup.OnMessage(nullptr, CKtvPokerBonusShopBuyBundlePopup::ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED, CKtvVariant());
    } else if (strLine[0] == 'S' && pSlider) {
        // The slider gets the argument as an integer, while the message carries the parsed value
        // as it came. A string or a list therefore reaches the popup's handler unconverted.
        pSlider->SetValue(ktvpokerlib::dbread::Int64(&value));
        popup.OnMessage(pSlider, CKtvPokerBonusShopBuyBundlePopup::ZRM_KTVPOKERLIB_BUY_BUNDLE_SLIDER_MOVED, value);
    }
}

// Runs after each line. The slider's range is checked while the popup is visible, but the count
// has to stay within 1 to MAX_COUNT even when it is closed.
void CheckBundle(const CKtvPokerBonusShopBuyBundlePopup& popup, libzarn::CStage& stage)
{
    auto* pSlider = dynamic_cast<ktvpokerlib::CSlider*>(stage.GetDisplayObject(std::string("bundleSlider")));
    if (popup.GetVisible() && pSlider) {
        Check(pSlider->GetMin() == 1 && pSlider->GetMax() >= 1 &&
                  pSlider->GetMax() <= CKtvPokerBonusShopBuyBundlePopup::MAX_COUNT,
              "a counter outside 1 to 10");
    }
    Check(popup.GetCount() >= 1 && popup.GetCount() <= CKtvPokerBonusShopBuyBundlePopup::MAX_COUNT,
          "a count outside 1 to 10");
}

// Unlike the other modes, this one does not open the popup before the first line: an O or B line
// has to do it. The database is installed before the popup is created, so the popup finds it from
// the start.
void FuzzBundle(const std::string& strRest, libzarn::CStage& stage)
{
    auto spDatabase = std::make_shared<ktvpokertest::CBundleDatabase>();
    spDatabase->m_balance.UpdateBonusPoints(Parse(R"({"balance": 2500})"));
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    std::shared_ptr<libzarn::IDisplayObject> spContainer = BuildOn(stage, ktvpokertest::BundlePopupDefinition("bundle"));
    // Takes the place of sending: a request with the action "buybundle" and parameters leaves its
    // bundle id in g_vecSent, and others are ignored. Returning true reports each request as
    // accepted.
    pokerapi::helpers::SetRequestSink([](const CKtvObject& request, const TKtvString<char>&, bool) {
        CKtvVariant action;
        CKtvVariant params;
        if (request.GetParameter("action", action) && action.AsString() == "buybundle" &&
            request.GetParameter("params", params)) {
            std::lock_guard<std::mutex> lock(g_mutexSent);
            g_vecSent.push_back(ktvpokerlib::dbread::UInt(ktvpokerlib::dbread::Find(params, "bundleid")));
        }
        return true;
    });
    {
        // The inner block ends the popup's life before the sink is removed below.
        CKtvPokerBonusShopBuyBundlePopup popup;
        Check(popup.Create(spContainer, nullptr), "the popup binds to its layout");
        for (const std::string& strLine : Lines(strRest)) {
            RunBundleLine(popup, *spDatabase, stage, strLine);
            // RunBundleLine merely stores a B payload, so the popup is opened here to take it up.
            // Searching backwards from position 0 can match at the very start alone, which makes
            // this a test for the prefix.
            if (strLine.rfind("B\t", 0) == 0)
                popup.Open(BUNDLE_ID);
            CheckBundle(popup, stage);
        }
        // Each U line empties the list, so whatever is left was sent after the last Submit, or
        // without any. Taking it also leaves the list empty for the next input.
        Check(TakeSent().empty(), "a purchase outside a Submit");
    }
    pokerapi::helpers::SetRequestSink({});
}

// Maps one line to one message or call on the view, then checks the scene and the rating whatever
// the line was, even if it was unknown.
void RunRatingLine(CKtvCustomAppRatingView& view, ktvpokertest::CFakeAppRatingService& service, libzarn::CStage& stage,
                   const std::string& strLine)
{
    const auto Object = [&](const std::string& strSuffix) { return stage.GetDisplayObject("rate" + strSuffix); };
    if (strLine == "Y") {
        view.OnMessage(Object("ButtonYes"), CKtvCustomAppRatingView::ZRM_KTVPOKERLIB_CUSTOM_APP_RATING_YES_TOUCHED,
                       CKtvVariant());
    } else if (strLine == "N") {
        view.OnMessage(Object("ButtonNo"), 514, CKtvVariant());
    } else if (strLine == "D") {
        view.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
    } else if (strLine == "O") {
        // Hides the view first, so that Show(true) is a real opening and can pick up an address
        // set by an earlier Q line.
        view.Show(false);
        view.Show(true);
    } else if (strLine.size() >= 2 && strLine[1] == '\t') {
        const std::string strArgument = strLine.substr(2);
        if (strLine[0] == 'Q') {
            service.SetUrl(strArgument);
        } else if (strLine[0] == 'V') {
            // The verdict comes without a sending object and with any JSON as payload, so the view
            // has to cope with missing fields and wrong types.
            view.OnMessage(nullptr, ktvpokerlib::IKtvAppRatingService::ZRM_KTVPOKERLIB_APP_RATING_SUBMITTED,
                           Parse(strArgument));
        } else if (strLine[0] == 'R') {
            // The index is not limited to the buttons of the layout: 99 looks up
            // "rateRatingButton99", and the view is handed whatever that lookup returns.
            const CKtvVariant index = Parse(strArgument);
            view.OnMessage(Object("RatingButton" + std::to_string(ktvpokerlib::dbread::Int(&index))), 514,
                           CKtvVariant());
        }
    }
    Check(view.GetScene() >= 0 && view.GetScene() <= 2, "an unknown scene");
    // Both ends are allowed: 0 as well as the number of buttons.
    Check(view.GetRating() >= 0 && view.GetRating() <= ktvpokertest::RATING_BUTTONS, "a rating beyond the buttons");
}

// The service is declared before the view and is therefore destroyed after it. This order matters
// because the service query refers to this local object.
void FuzzRating(const std::string& strRest, libzarn::CStage& stage)
{
    ktvpokertest::CFakeAppRatingService service;
    // Answers for the rating service alone and returns false for any other interface. The cast to
    // the interface comes before the pointer is stored as void*, because the receiver turns it
    // back into that interface and needs exactly its address.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&service](const char* pszIID, void** ppService) {
        if (std::string(pszIID) != ktvpokerlib::IKtvAppRatingService::IID)
            return false;
        *ppService = static_cast<ktvpokerlib::IKtvAppRatingService*>(&service);
        return true;
    });
    std::shared_ptr<libzarn::IDisplayObject> spContainer = BuildOn(stage, ktvpokertest::RatingViewDefinition());
    CKtvCustomAppRatingView view;
    Check(view.Create(spContainer, nullptr), "the view binds to its layout");
    view.Show(true);
    for (const std::string& strLine : Lines(strRest))
        RunRatingLine(view, service, stage, strLine);
}

// Keeps the payloads of the sit-and-go confirmations.
class CConfirmationsWindow : public ktvtest::CRecordingWindow {
public:
    using ktvtest::CRecordingWindow::CRecordingWindow;
    // Copies the payload of a confirmation and then passes every message on to the base class, so
    // the usual recording still takes place.
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>& target, int id,
                                  const CKtvVariant& payload) override
    {
        if (id == CKtvPokerSngBuyInPopup::ZRM_KTVPOKERLIB_SNG_BUYIN_CONFIRMED) {
            std::lock_guard<std::mutex> lock(m_mutexConfirmed);
            m_vecConfirmed.push_back(payload);
        }
        ktvtest::CRecordingWindow::PostDisplayObjectMessage(target, id, payload);
    }
    // Empties the list while handing it over, so CheckPlay does not count the same confirmation at
    // two clicks.
    std::vector<CKtvVariant> TakeConfirmed()
    {
        std::lock_guard<std::mutex> lock(m_mutexConfirmed);
        return std::exchange(m_vecConfirmed, {});
    }

private:
    std::mutex m_mutexConfirmed;
    std::vector<CKtvVariant> m_vecConfirmed;
};

constexpr uint32_t QUEUE_ID = 31;
// The buttons are numbered from 0, so "sngSelectGames0" to "sngSelectGames3" are looked up.
constexpr int COUNT_BUTTONS = 4;

// Builds the tickets payload with the ids 1 to nCount without gaps, so "is it listed" becomes a
// plain range test in CheckPlay. A count of 2 gives tickets 1 and 2, and 0 gives an empty list.
// The tag "sng9" is the one that FuzzSng puts into the queue's rules.
std::string TicketList(int64_t nCount)
{
    std::string str = "{\"tourtickets\":[";
    for (int64_t n = 1; n <= nCount; ++n)
        str += (n > 1 ? "," : "") + std::string("[") + std::to_string(n) + ",\"T\",4102444800,1100," +
               "{\"tags\":[\"sng9\"],\"trnids\":[]},\"active\",1735689600]";
    return str + "]}";
}

// What the lines of one input share. It is filled by position, so the order of the references has
// to match the initializer in FuzzSng.
struct SSngState {
    ktvpokertest::CSngBuyInDatabase& database;
    ktvpokertest::CFakeTablesManager& manager;
    CConfirmationsWindow& window;
    libzarn::CStage& stage;
    // The length of the list stored by the latest T line, and so also the highest ticket id that
    // may be used.
    int64_t nTickets = 0;
};

// Counts the usable buttons and reads the payment before the click, because handling Play may
// close the popup or change its controls. No confirmation at all is a valid outcome.
void CheckPlay(CKtvPokerSngBuyInPopup& popup, SSngState& state)
{
    int nUsable = 0;
    for (int n = 0; n < COUNT_BUTTONS; ++n) {
        libzarn::IDisplayObject* pButton = state.stage.GetDisplayObject("sngSelectGames" + std::to_string(n));
        if (pButton && pButton->GetVisible() && pButton->GetEnabled())
            ++nUsable;
    }
    const bool bCash = popup.IsPayingWithCash();
    popup.OnMessage(state.stage.GetDisplayObject(std::string("sngButtonPlay")), 514, CKtvVariant());
    const std::vector<CKtvVariant> vecConfirmed = state.window.TakeConfirmed();
    if (vecConfirmed.empty())
        return;
    Check(static_cast<int>(vecConfirmed.size()) <= nUsable, "more tables than usable count buttons");
    std::set<uint32_t> setTickets;
    for (const CKtvVariant& confirmed : vecConfirmed) {
        Check(ktvpokerlib::dbread::UInt(ktvpokerlib::dbread::Find(confirmed, "id")) == QUEUE_ID, "another queue");
        const CKtvVariant* pTicket = ktvpokerlib::dbread::Find(confirmed, "ticket");
        // Covers both directions: paying with cash there must be no ticket, and paying with
        // tickets each confirmation must carry one.
        Check(bCash == (pTicket == nullptr), "a ticket with cash, or a table without one when paying with tickets");
        if (pTicket) {
            const uint32_t nTicket = ktvpokerlib::dbread::UInt(pTicket);
            Check(nTicket >= 1 && nTicket <= state.nTickets, "a ticket that is not listed");
            // The insertion fails for an id already in the set. Confirmations with the tickets 1,
            // 2 and 3 pass, while 1, 2 and 1 fail at the third.
            Check(setTickets.insert(nTicket).second, "one ticket for two tables");
        }
    }
}

// Carries out one line and then checks that a visible popup has at least one table chosen.
void RunSngLine(CKtvPokerSngBuyInPopup& popup, SSngState& state, const std::string& strLine)
{
    const auto Click = [&](const std::string& strId) {
        popup.OnMessage(state.stage.GetDisplayObject(strId), 514, CKtvVariant());
    };
    if (strLine == "O") {
        popup.Show(false);
        // The counter is cleared after hiding and before opening, so the limit of 2 * 4 = 8
        // questions applies to this opening alone.
        state.manager.m_nSpecificAsked = 0;
        popup.Open(QUEUE_ID, CKtvPokerSngBuyInPopup::POPUP_LAYOUT_LOBBY);
        // Two refreshes at most while opening.
        Check(state.manager.m_nSpecificAsked <= 2 * COUNT_BUTTONS, "the specific limit asked beyond the buttons");
    } else if (strLine == "U") {
        popup.OnMessage(nullptr, CKtvPokerSngBuyInPopup::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED, CKtvVariant());
    } else if (strLine == "C" || strLine == "K") {
        Click(strLine == "C" ? "sngPaymentMethodCashButton" : "sngPaymentMethodTicketButton");
    } else if (strLine == "P") {
        CheckPlay(popup, state);
    } else if (strLine.size() >= 2 && strLine[1] == '\t') {
        const CKtvVariant value = Parse(strLine.substr(2));
        using namespace ktvpokerlib::dbread;
        switch (strLine[0]) {
        case 'Q': {
            // The id is fixed here, so the argument can change the rules but not the queue:
            // {"buyIn":500} is stored as {"sngid":31,"rules":{"buyIn":500}}. The popup gets no
            // message from this line.
            CKtvVariant record;
            record.AddToMap("sngid", CKtvVariant(QUEUE_ID));
            record.AddToMap("rules", value);
            state.database.m_queues.Update(record, "rules");
            break;
        }
        case 'T':
            // Clamped before the list is built, so nTickets and the stored list agree: -3 gives no
            // tickets and 50 gives 8. The popup is told by a separate U line, so other lines can
            // come between the change and its announcement.
            state.nTickets = std::clamp<int64_t>(Int64(&value), 0, 8);
            state.database.m_tourTickets.Update(Parse(TicketList(state.nTickets)), false);
            break;
        case 'S':
            // Stored as parsed, without converting it to a number, so the popup may find any JSON
            // type in this setting.
            state.database.m_storingSettings.Set(CKtvPokerSngBuyInPopup::SETTING_NUMBER_OF_TABLES, value);
            break;
        case 'L':
            state.manager.m_nLimit = UInt(At(value, 0));
            state.manager.m_nOpened = UInt(At(value, 1));
            // A third entry that is not a number is stored as -1. For example [6,2,null,3] gives
            // limit 6, opened 2, specific limit -1 and 3 tables that fit.
            state.manager.m_nSpecificLimit = IsNumber(At(value, 2)) ? Int(At(value, 2)) : -1;
            state.manager.m_nSpecificFits = Int(At(value, 3));
            // Cleared just before the message, so the check after it counts the questions of this
            // one refresh: at most 4, one for each button.
            state.manager.m_nSpecificAsked = 0;
            popup.OnMessage(nullptr, CKtvPokerSngBuyInPopup::ZRM_KTVPOKERLIB_TABLE_MODULE_READY, CKtvVariant());
            Check(state.manager.m_nSpecificAsked <= COUNT_BUTTONS, "the specific limit asked beyond the buttons");
            break;
        case 'G':
            // Any integer is accepted, so a line can also aim at a button beyond the four of
            // COUNT_BUTTONS.
            Click("sngSelectGames" + std::to_string(Int(&value)));
            break;
        default:
            break;
        }
    }
    // A closed popup may hold any number of tables. The rule applies while it is visible.
    Check(popup.GetNumberOfTables() >= 1 || !popup.GetVisible(), "an open popup for no table");
}

// The queue has to be in the database before Open, which looks it up by QUEUE_ID. The database,
// manager and state are declared before the popup and so outlive it.
void FuzzSng(const std::string& strRest, CConfirmationsWindow& window, libzarn::CStage& stage)
{
    auto spDatabase = std::make_shared<ktvpokertest::CSngBuyInDatabase>();
    spDatabase->m_queues.Update(Parse(R"({"sngid":31,"rules":{"buyIn":1100,"rake":100,"stack":1500,
        "levelLength":300,"minimumPlayers":9,"type":"NL","tournamentTags":["sng9"],
        "prizes":[{"first":1,"prize":{"description":"50%"}}]}})"),
                                "rules");
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    ktvpokertest::CFakeTablesManager manager;
    // Same scheme as in FuzzRating, here answering for the tables manager alone. It refers to the
    // local manager, so the number of questions asked can be read back from there.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&manager](const char* pszIID, void** ppService) {
        if (std::string(pszIID) != ktvpokerlib::IKtvPokerTablesManager::IID)
            return false;
        *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&manager);
        return true;
    });
    std::shared_ptr<libzarn::IDisplayObject> spContainer = BuildOn(stage, ktvpokertest::SngBuyInDefinition("sng"));
    SSngState state{*spDatabase, manager, window, stage};
    CKtvPokerSngBuyInPopup popup;
    Check(popup.Create(spContainer, nullptr), "the popup binds to its layout");
    popup.Open(QUEUE_ID, CKtvPokerSngBuyInPopup::POPUP_LAYOUT_LOBBY);
    for (const std::string& strLine : Lines(strRest))
        RunSngLine(popup, state, strLine);
}


// The registrations sent since the last call: the parameters of each.
std::vector<CKtvVariant> g_vecRegistrations;

// Counterpart of TakeSent for the tournament popup, working under the same mutex.
std::vector<CKtvVariant> TakeRegistrations()
{
    std::lock_guard<std::mutex> lock(g_mutexSent);
    return std::exchange(g_vecRegistrations, {});
}

constexpr uint64_t TOURNAMENT_ID = 12;
// The clock at the start of each input. The record in FuzzMtt is laid out around it: "time" is
// 3600 seconds later and "registrationCloses" 7200 seconds later.
constexpr int64_t MTT_NOW = 1'800'000'000;

// Like TicketList, with ids 1 to nCount, but the tickets name tournament 12 and carry the tag
// "mtt" that the tournament's rules list.
std::string MttTicketList(int64_t nCount)
{
    std::string str = "{\"tourtickets\":[";
    for (int64_t n = 1; n <= nCount; ++n)
        str += (n > 1 ? "," : "") + std::string("[") + std::to_string(n) + ",\"T\",4102444800,1100," +
               "{\"tags\":[\"mtt\"],\"trnids\":[12]},\"active\",1735689600]";
    return str + "]}";
}

struct SMttState {
    ktvpokertest::CMttBuyInDatabase& database;
    libzarn::CStage& stage;
    int64_t nTickets = 0;
    // A registration is out: no other until an answer of its tournament.
    bool bOut = false;
};

// Runs after each line, whatever it was, so a registration set off by Enter, by the total or by a
// timer tick is held to the same rules as one from the buy-in button. bButtonEnabled is the
// button's state from before the line.
void CheckRegistrations(CKtvPokerMttBuyInPopup& popup, SMttState& state, bool bButtonEnabled)
{
    using namespace ktvpokerlib::dbread;
    const std::vector<CKtvVariant> vecSent = TakeRegistrations();
    Check(vecSent.size() <= 1, "two registrations for one click");
    if (vecSent.empty())
        return;
    Check(bButtonEnabled, "a registration while the buy-in controls were disabled");
    Check(!state.bOut, "a second registration while one is out");
    // Stays set until an own answer arrives while the popup is open, an O line reopens it, or a
    // deposit or close click leaves it hidden.
    state.bOut = true;
    const CKtvVariant& params = vecSent.front();
    Check(UInt64(Find(params, "trid")) == TOURNAMENT_ID, "a registration for another tournament");
    const int32_t nMultiplier = Int(Find(params, "multiplier"));
    Check(nMultiplier >= 1, "a registration without entries");
    const TKtvString<char> strType = String(Find(params, "buyInType"));
    const CKtvVariant* pTicket = Find(params, "ticketId");
    // Compares the payment named in the request with the one the popup shows after the click.
    Check(strType == (popup.IsPayingWithCash() ? "real" : "ticket"), "a payment other than the chosen one");
    if (strType == "real") {
        Check(pTicket == nullptr, "a ticket with a cash registration");
        return;
    }
    std::vector<uint64_t> vecIds;
    // The tickets may come as a list or as a single number, and both end up in vecIds. Anything
    // else leaves it empty and fails the next check, since at least one entry is required.
    if (IsVector(pTicket)) {
        for (size_t n = 0; n < VectorSize(pTicket); ++n)
            vecIds.push_back(UInt64(At(*pTicket, n)));
    } else if (IsNumber(pTicket)) {
        vecIds.push_back(UInt64(pTicket));
    }
    // With a multiplier of 3, the list [1,2,4] passes here and [1,2] fails. A single number fits a
    // multiplier of 1.
    Check(static_cast<int32_t>(vecIds.size()) == nMultiplier, "not one ticket per entry");
    std::set<uint64_t> setIds;
    for (uint64_t nId : vecIds) {
        Check(nId >= 1 && static_cast<int64_t>(nId) <= state.nTickets, "a ticket that is not listed");
        Check(setIds.insert(nId).second, "one ticket for two entries");
    }
}

// Delivers an answer and then updates bOut. An answer without a matching "trid" must not release
// the registration that is out, so it leaves bOut as it is.
void RunMttAnswer(CKtvPokerMttBuyInPopup& popup, SMttState& state, int nId, const CKtvVariant& payload)
{
    using namespace ktvpokerlib::dbread;
    const bool bOwn = IsScalar(Find(payload, "trid")) && UInt64(Find(payload, "trid")) == TOURNAMENT_ID;
    // Read before the message, because the answer may close the popup. Afterwards it could no
    // longer be told whether the popup was open to receive it.
    const bool bWasOpen = popup.GetVisible();
    popup.OnMessage(nullptr, nId, payload);
    if (bOwn && bWasOpen)
        state.bOut = false;
    const CKtvVariant* pCode = Find(payload, "errorcode");
    // The error text is checked only for a failure of this tournament that reached an open popup
    // with a string as its code. Other payloads still run through the handler but promise no
    // particular text.
    if (nId != ktvpokerlib::IKtvPokerDBTournamentsDataTable::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADD_FAILED || !bOwn ||
        !bWasOpen || !pCode || pCode->GetType() != CKtvVariant::Type::STRING)
        return;
    std::string strLabel = "message." + std::string(pCode->AsString().c_str());
    // The text may stand anywhere in the code. "INSUFFICIENT_FUNDS" gives
    // "message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT", while a code "CLOSED" gives "message.CLOSED".
    if (strLabel.find("INSUFFICIENT_FUNDS") != std::string::npos)
        strLabel += "_MAKE_DEPOSIT";
    libzarn::IDisplayObject* pError = state.stage.GetDisplayObject(std::string("mttTextErrorMessage"));
    auto* pText = pError ? static_cast<libzarn::ITextField*>(
                               pError->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                         : nullptr;
    libzarn::CLangLocalizer* pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr);
    if (pText && pLocalizer)
        Check(pText->GetText() == pLocalizer->GetText(strLabel.c_str(), false), "an error text of another label");
}

// Carries out one line, then checks the registrations it caused and the number of entries.
void RunMttLine(CKtvPokerMttBuyInPopup& popup, SMttState& state, const std::string& strLine)
{
    using namespace ktvpokerlib::dbread;
    const auto Object = [&](const char* pszSuffix) {
        return state.stage.GetDisplayObject(std::string("mtt") + pszSuffix);
    };
    const auto Click = [&](const char* pszSuffix) { popup.OnMessage(Object(pszSuffix), 514, CKtvVariant()); };
    libzarn::IDisplayObject* pBuyIn = Object("ButtonBuyIn");
    // Taken before the line acts, because a successful click may itself disable the button.
    // CheckRegistrations would otherwise blame a permitted registration. A hidden popup counts as
    // disabled.
    const bool bEnabled = popup.GetVisible() && pBuyIn && pBuyIn->GetEnabled();
    if (strLine == "O") {
        popup.Show(false);
        // Opening again starts afresh, so a registration sent before it no longer blocks a new
        // one.
        state.bOut = false;
        popup.Open(TOURNAMENT_ID, 2);
    } else if (strLine == "B" || strLine == "V") {
        Click(strLine == "B" ? "ButtonBuyIn" : "ValueContainer");
    } else if (strLine == "P") {
        popup.OnMessage(Object("PasswordInput"), CKtvPokerMttBuyInPopup::ZRM_EN_ENTER, CKtvVariant());
    } else if (strLine == "C" || strLine == "K") {
        Click(strLine == "C" ? "PaymentMethodCashButton" : "PaymentMethodTicketButton");
    } else if (strLine == "U") {
        popup.OnMessage(nullptr, CKtvPokerMttBuyInPopup::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED, CKtvVariant());
    } else if (strLine == "D" || strLine == "X") {
        Click(strLine == "D" ? "ButtonDeposit" : "ButtonClose");
        // The click does not have to close the popup. While it stays visible, a registration that
        // is out still awaits its answer.
        if (!popup.GetVisible())
            state.bOut = false;
    } else if (strLine.size() >= 2 && strLine[1] == '\t') {
        const std::string strArgument = strLine.substr(2);
        switch (strLine[0]) {
        case 'R': {
            CKtvVariant record;
            record.AddToMap("trid", CKtvVariant(static_cast<unsigned long long>(TOURNAMENT_ID)));
            record.AddToMap("rules", Parse(strArgument));
            state.database.m_tournaments.Update(record, "rules", 0);
            break;
        }
        case 'T': {
            const CKtvVariant value = Parse(strArgument);
            state.nTickets = std::clamp<int64_t>(Int64(&value), 0, 8);
            state.database.m_tourTickets.Update(Parse(MttTicketList(state.nTickets)), false);
            break;
        }
        case 'N': {
            const CKtvVariant value = Parse(strArgument);
            // The offset counts from MTT_NOW and not from the previous line: 3600 reaches the
            // "time" that FuzzMtt stores and 7200 its "registrationCloses". The clamp keeps the
            // clock between 800,000,000 and 2,800,000,000 and the sum free of overflow. The clock
            // is set before the tick, so the popup handles the tick at the new time.
            ktvpokerlib::CDateTimeUtil::SetFixedTime(MTT_NOW + std::clamp<int64_t>(Int64(&value), -1'000'000'000,
                                                                                   1'000'000'000));
            popup.OnMessage(Object("TimeRunningContainer"), 275, CKtvVariant());
            break;
        }
        case 'W':
            if (libzarn::IDisplayObject* pInput = Object("PasswordInput")) {
                // The text is set through the edit box interface if the object offers it. The
                // change message is sent in either case, so the popup's handler runs as it would
                // after typing.
                if (auto* pEdit = static_cast<libzarn::IEditBox*>(
                        pInput->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX)))
                    pEdit->SetText(strArgument.c_str());
                popup.OnMessage(pInput, CKtvPokerMttBuyInPopup::ZRM_EN_CHANGE, CKtvVariant());
            }
            break;
        case 'S':
            if (auto* pSlider = dynamic_cast<ktvpokerlib::CSlider*>(Object("Slider"))) {
                const CKtvVariant value = Parse(strArgument);
                pSlider->SetValue(Int64(&value));
                // As in the bundle mode, the slider holds an integer while the message carries the
                // parsed value unconverted.
                popup.OnMessage(pSlider, CKtvPokerMttBuyInPopup::ZRM_KTVPOKERLIB_MTT_BUYIN_SLIDER_MOVED, value);
            }
            break;
        case 'E': {
            // Builds a failure that belongs to this tournament and has a string as its code, so
            // with an open popup it gets as far as the check of the error text. An F line leaves
            // both to its argument.
            CKtvVariant payload;
            payload.AddToMap("trid", CKtvVariant(static_cast<unsigned long long>(TOURNAMENT_ID)));
            payload.AddToMap("errorcode", TKtvString<char>(strArgument));
            RunMttAnswer(popup, state,
                         ktvpokerlib::IKtvPokerDBTournamentsDataTable::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADD_FAILED,
                         payload);
            break;
        }
        case 'A':
        case 'F':
            RunMttAnswer(popup, state,
                         strLine[0] == 'A'
                             ? ktvpokerlib::IKtvPokerDBTournamentsDataTable::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADDED
                             : ktvpokerlib::IKtvPokerDBTournamentsDataTable::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADD_FAILED,
                         Parse(strArgument));
            break;
        default:
            break;
        }
    }
    CheckRegistrations(popup, state, bEnabled);
    Check(popup.GetEntriesCount() >= 1, "fewer than one entry");
}

// Fixes the clock before anything else, so the popup and its opening see the same time for the
// same input and a run can be repeated.
void FuzzMtt(const std::string& strRest, libzarn::CStage& stage)
{
    ktvpokerlib::CDateTimeUtil::SetFixedTime(MTT_NOW);
    auto spDatabase = std::make_shared<ktvpokertest::CMttBuyInDatabase>();
    // These are the rules an input starts from, and R lines change them later. The id 12 has to
    // equal TOURNAMENT_ID, under which the popup is opened.
    spDatabase->m_tournaments.Update(Parse(R"({"trid":12,"rules":{"tname":"Sunday Cup","game":"HoldEm","type":"NL",
        "time":1800003600,"registrationCloses":1800007200,"buyIn":1100,"rake":100,"tournamentTags":["mtt"],
        "wildwestMultiplier":3}})"),
                                     "rules", 0);
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    std::shared_ptr<libzarn::IDisplayObject> spContainer = BuildOn(stage, ktvpokertest::MttBuyInDefinition("mtt"));
    // Keeps the whole parameters of each "addPlayer" request, since CheckRegistrations looks at
    // the tournament, the entries, the payment and the tickets.
    pokerapi::helpers::SetRequestSink([](const CKtvObject& request, const TKtvString<char>&, bool) {
        CKtvVariant action;
        CKtvVariant params;
        if (request.GetParameter("action", action) && action.AsString() == "addPlayer" &&
            request.GetParameter("params", params)) {
            std::lock_guard<std::mutex> lock(g_mutexSent);
            g_vecRegistrations.push_back(params);
        }
        return true;
    });
    {
        SMttState state{*spDatabase, stage};
        CKtvPokerMttBuyInPopup popup;
        // This popup is also given a layout definition for its ticket items at creation, where the
        // other modes pass a null pointer.
        CKtvObject definitions;
        definitions.SetParameter("mttTicketsItemObjLandscape", Parse(R"({"type": "group"})"));
        Check(popup.Create(spContainer, &definitions), "the popup binds to its layout");
        popup.Open(TOURNAMENT_ID, 2);
        for (const std::string& strLine : Lines(strRest))
            RunMttLine(popup, state, strLine);
    }
    // The popup is already destroyed here while the sink is still in place, so a registration sent
    // during its destruction is caught too. Taking the list also empties it for the next input.
    Check(TakeRegistrations().empty(), "a registration after the popup went");
    pokerapi::helpers::SetRequestSink({});
    // The fixed time is shared state, so it is set back rather than left at the value of the last
    // N line.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}

} // namespace

// The sanitizer's runtime calls this hook for its default options. Without halt_on_error it may
// print a report and carry on, and the fuzzer would not record the input as a failure.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

// Called once by libFuzzer before the first input. An existing creator is kept and a new one is
// made only if there is none. The slider and the check box have to be registered under their type
// names before BuildOn can create them from a layout.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    if (libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr) {
        pCreator->Register(ktvpokerlib::CSlider::TYPE_NAME, ktvpokerlib::CSlider::CreateWithInit);
        pCreator->Register(ktvpokerlib::CCheckBox2::TYPE_NAME, ktvpokerlib::CCheckBox2::CreateWithInit);
    }
    // Static, so the object stays alive for all inputs instead of ending with this function.
    static CFuzzApp app;
    return 0;
}

// Runs one input from a fresh window and stage. An empty input has no byte to choose a popup and
// is left at once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The remainder makes each byte value choose a popup: 6 gives 2, the sit-and-go popup. The
    // digits "0" to "3" have the codes 48 to 51 and so give 0 to 3, which keeps hand-written
    // inputs readable.
    const uint8_t nSelector = data[0] % 4;
    const std::string strRest(reinterpret_cast<const char*>(data) + 1, size - 1);
    {
        // The stage holds a pointer to the window, so the window is declared first and destroyed
        // last. The block ends both before the factory is reset.
        CConfirmationsWindow window(libzarn::TSize<int>(320, 240));
        auto spStage = std::make_shared<libzarn::CStage>(&window);
        if (nSelector == 0)
            FuzzBundle(strRest, *spStage);
        else if (nSelector == 1)
            FuzzRating(strRest, *spStage);
        else if (nSelector == 2)
            FuzzSng(strRest, window, *spStage);
        else
            FuzzMtt(strRest, *spStage);
    }
    // The database and service query are installed for the whole process, so they are cleared here
    // and the next input sets up its own.
    CKtvPokerLibApplicationFactory::Reset();
    return 0;
}
