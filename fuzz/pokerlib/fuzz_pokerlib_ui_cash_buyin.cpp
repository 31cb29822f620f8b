// Fuzzes the cash-game buy-in popup with what reaches it from outside. The first byte chooses the input:
//   0  a typed amount (the rest, up to 64 bytes) left in the amount box, on a first buy-in with limits 2000..5000
//   1  up to 64 lines, each a kind, a TAB and JSON: O one-step request, L low-stack warning, K buy-in accepted,
//      E buy-in refused, S the player's stack (a number); a line "B" clicks the buy-in button, "V" the value row
//   2  the JSON value stored under "buyChipsDefault" (and "showBalance"), then the popup opens
// The table is 77 at cg000123@game.localhost on cash game 101 (2000..10000, stakes 5/10), the balance 5000.
// Checks after every step: 0 <= min <= max allowed and the slider within them; every request has an amount above
// 0 and within the limits, a ticket request names a ticket the server offered, and no request goes out while one
// is outstanding (from a send to the answer or a low-stack warning).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/displayobject/controls/CToggle.h"
#include "pokerlib/tests/ui/buyin/support/CBuyInDatabase.h"
#include "pokerlib/tests/ui/buyin/support/CBuyInTable.h"
#include "pokerlib/tests/ui/buyin/support/CashBuyInDefinition.h"
#include "pokerlib/ui/buyin/CKtvBuyInAmountText.h"
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopup.h"

namespace {

using ktvpokerlib::CKtvPokerCashGameBuyInPopup;

const CFuzzCheck Check("cash buy-in popup");
constexpr size_t MAX_LINES = 64;

// Sends nothing: records what would go out and checks it against the popup's own state.
class CCheckedPopup : public CKtvPokerCashGameBuyInPopup {
public:
    using CKtvPokerCashGameBuyInPopup::CKtvPokerCashGameBuyInPopup;
    // Requests the popup wants to send arrive here, so the rules are checked at the moment of
    // sending, against the limits the popup holds right then. Returning true reports the request
    // as sent, and it stays outstanding until Answered is called.
    bool SendBuyInRequest(int64_t nAmount, uint64_t nTicketId) override
    {
        Check(!m_bOutstanding, "a second request while one is outstanding");
        Check(nAmount > 0, "an amount of 0 or less");
        Check(nAmount <= GetCentsMaxAllowed() && nAmount >= GetCentsMinAllowed(), "an amount outside the limits");
        // Id 0 stands for a request without a ticket; any other id must have been seen by
        // RememberTickets first.
        Check(nTicketId == 0 || m_setOffered.count(nTicketId) == 1, "a ticket that was not offered");
        m_bOutstanding = true;
        return true;
    }
    void Answered() { m_bOutstanding = false; }
    // Grows over the popup's life and is never emptied, so a ticket offered by an earlier line
    // still counts as offered later.
    std::set<uint64_t> m_setOffered;

private:
    bool m_bOutstanding = false;
};

// Runs after the popup has handled a step, never in the middle of one, so limits may disagree
// briefly while the popup updates them.
void CheckLimits(CKtvPokerCashGameBuyInPopup& popup, libzarn::CStage& stage)
{
    Check(popup.GetCentsMinAllowed() >= 0, "a negative minimum");
    Check(popup.GetCentsMinAllowed() <= popup.GetCentsMaxAllowed(), "minimum above maximum");
    // A layout without a slider under this id, or with another type there, skips the slider check.
    if (auto* pSlider = dynamic_cast<ktvpokerlib::CSlider*>(stage.GetDisplayObject(std::string("buyinSlider")))) {
        Check(pSlider->GetValue() >= pSlider->GetMin() && pSlider->GetValue() <= pSlider->GetMax(),
              "slider outside its limits");
    }
}

// Collects ids from both places a payload can offer them: the "ticketid" of each entry in
// "tickets", and the first value of "cgticket" inside "result". A payload with tickets 7 and "x"
// and a cgticket starting with 9 adds 7 and 9; the text is no number and is left out.
void RememberTickets(CCheckedPopup& popup, const CKtvVariant& payload)
{
    const CKtvVariant* pTickets = ktvpokerlib::dbread::Find(payload, "tickets");
    for (size_t i = 0; i < ktvpokerlib::dbread::VectorSize(pTickets); ++i) {
        const CKtvVariant* pId = ktvpokerlib::dbread::Find(*ktvpokerlib::dbread::At(*pTickets, i), "ticketid");
        if (ktvpokerlib::dbread::IsNumber(pId))
            popup.m_setOffered.insert(ktvpokerlib::dbread::UInt64(pId));
    }
    const CKtvVariant* pResult = ktvpokerlib::dbread::Find(payload, "result");
    const CKtvVariant* pSeat = pResult ? ktvpokerlib::dbread::Find(*pResult, "cgticket") : nullptr;
    if (pSeat && ktvpokerlib::dbread::IsNumber(ktvpokerlib::dbread::At(*pSeat, 0)))
        popup.m_setOffered.insert(ktvpokerlib::dbread::UInt64(ktvpokerlib::dbread::At(*pSeat, 0)));
}

// Turns one line into one call on the popup. Lines of an unknown form or kind do nothing, so
// mutated input still runs its remaining lines.
void RunLine(CCheckedPopup& popup, libzarn::CStage& stage, const std::string& strLine)
{
    const auto Target = [&](const char* pszId) { return stage.GetDisplayObject(std::string(pszId)); };
    if (strLine == "B" || strLine == "V") {
        // The click is delivered straight to the popup as message 514, with the control found on
        // the stage as its sender.
        popup.OnMessage(Target(strLine == "B" ? "buyinButtonBuyIn" : "buyinValueContainer"), 514, CKtvVariant());
        return;
    }
    // "O{}" is dropped for want of the TAB. A kind and a TAB alone are accepted and give an empty
    // JSON text.
    if (strLine.size() < 2 || strLine[1] != '\t')
        return;
    const std::string strJson = strLine.substr(2);
    const CKtvVariant payload = CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(strJson.data()), strJson.size());
    switch (strLine[0]) {
    case 'O':
        // Has to come before the popup sees the payload: a request sent while it is being handled
        // would otherwise fail as naming a ticket that was not offered.
        RememberTickets(popup, payload);
        // "preselect" is passed on unchecked and may name a ticket missing from the list; a
        // request that then used it would fail in SendBuyInRequest. This case does not call
        // Answered, so showing the popup again does not permit a second request.
        popup.ShowOneStepBuyin(payload, ktvpokerlib::dbread::UInt64(ktvpokerlib::dbread::Find(payload, "preselect")));
        break;
    case 'L':
        popup.ShowByLowStackWarning(payload);
        // Called after the handler, so a request sent from inside it while an earlier one is still
        // open is caught. The cases K and E keep the same order.
        popup.Answered();
        break;
    case 'K':
        RememberTickets(popup, payload);
        popup.HandleBuyInOk(payload);
        popup.Answered();
        break;
    case 'E':
        popup.HandleBuyInError(payload);
        popup.Answered();
        break;
    case 'S':
        // The payload is itself the number here, not a map holding it.
        popup.SetPlayerStackValue(ktvpokerlib::dbread::Int64(&payload));
        break;
    default:
        break;
    }
}

} // namespace

// The sanitizer's runtime calls this for its defaults. Without halt_on_error, a recoverable report
// would be printed and the run would go on, so the fuzzer would not keep the input.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    // The layout names these three control types, so they have to be registered before the first
    // input builds its tree.
    if (libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr) {
        pCreator->Register(ktvpokerlib::CSlider::TYPE_NAME, ktvpokerlib::CSlider::CreateWithInit);
        pCreator->Register(ktvpokerlib::CToggle::TYPE_NAME, ktvpokerlib::CToggle::CreateWithInit);
        pCreator->Register(ktvpokerlib::CCheckBox2::TYPE_NAME, ktvpokerlib::CCheckBox2::CreateWithInit);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The remainder lets any byte choose a mode, and the characters '0', '1' and '2' (48, 49, 50)
    // choose the mode of their own digit.
    const uint8_t nSelector = data[0] % 3;
    const std::string strRest(reinterpret_cast<const char*>(data) + 1, size - 1);

    // New for each input, so settings stored by one run cannot reach the next.
    auto spDatabase = std::make_shared<ktvpokertest::CBuyInDatabase>();
    const std::string strGames = R"({"cashgames":[[101,"Bellatrix","trad","HoldEm","NL",5,10,2000,10000,0,"",0]]})";
    spDatabase->m_cashGames.Update(
        CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(strGames.data()), strGames.size()));
    const std::string strBalance = R"({"balance":{"currency":"EUR","eur":5000}})";
    spDatabase->m_balance.Update(
        CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(strBalance.data()), strBalance.size()));
    // Stored before the popup exists, so the values are in place whenever it reads them. Both
    // settings get the same value, of whatever JSON kind the input gives.
    if (nSelector == 2) {
        const CKtvVariant stored = CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(strRest.data()), strRest.size());
        spDatabase->m_storingSettings.Set(CKtvPokerCashGameBuyInPopup::SETTING_MIN_MAX_BY_DEFAULT, stored);
        spDatabase->m_storingSettings.Set("showBalance", stored);
    }
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);

    // The stage holds a pointer to the window, so the window is declared first and destroyed after
    // the stage's own pointer is released.
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    const std::string strDefinition = ktvpokertest::CashBuyInDefinition("buyin");
    const CKtvVariant definition =
        CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(strDefinition.data()), strDefinition.size());
    std::shared_ptr<libzarn::IDisplayObject> spContainer =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(definition);
    spStage->AddChild(spContainer, true);

    // Declared outside the popup's scope because the popup is given its address and must not
    // outlive it.
    ktvpokertest::CBuyInTable table;
    {
        CCheckedPopup popup(&table);
        CKtvVariant items;
        // An empty item definition is enough for Create to succeed, which the check below insists
        // on.
        items.AddToMap("cgTicketsItemObjLandscape", CFuzzJson::Parse(reinterpret_cast<const uint8_t*>("{}"), 2));
        CKtvObject definitions(&items.AsMap());
        Check(popup.Create(spContainer, &definitions), "the popup binds to its layout");
        if (nSelector == 0) {
            popup.ShowOneStepBuyin(CKtvVariant(), 0);
            libzarn::IDisplayObject* pBoxObject = spStage->GetDisplayObject(std::string("buyinInputValue"));
            auto* pBox = static_cast<libzarn::IEditBox*>(
                pBoxObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX));
            // The same cut to 64 bytes is used for the parse below, so both look at the same text.
            pBox->SetText(strRest.substr(0, 64).c_str());
            // Setting the text is not enough: this message tells the popup that the user has left
            // the box.
            popup.OnMessage(pBoxObject, CKtvPokerCashGameBuyInPopup::ZRM_EN_KILLFOCUS, CKtvVariant());
            CheckLimits(popup, *spStage);
            using ktvpokerlib::CKtvBuyInAmountText;
            // Compares amounts, not texts, since one amount can be typed in several ways. If the
            // text reads as 1250 cents, the text written for 1250 must read as 1250 again; a text
            // that is no amount is skipped.
            if (auto nCents = CKtvBuyInAmountText::ParseCents(strRest.substr(0, 64)))
                Check(CKtvBuyInAmountText::ParseCents(CKtvBuyInAmountText::EditText(*nCents)) == nCents,
                      "an amount text that does not read back");
        } else if (nSelector == 2) {
            popup.ShowOneStepBuyin(CKtvVariant(), 0);
            CheckLimits(popup, *spStage);
        } else {
            size_t nStart = 0, nLines = 0;
            // The equality lets an empty rest, or the end after a final newline, count as one
            // empty line, which RunLine ignores. For "B", newline, "V" the starts are 0 and 2; the
            // next is 4, past the size of 3, and ends the loop.
            while (nStart <= strRest.size() && nLines++ < MAX_LINES) {
                size_t nEnd = strRest.find('\n', nStart);
                if (nEnd == std::string::npos)
                    nEnd = strRest.size();
                RunLine(popup, *spStage, strRest.substr(nStart, nEnd - nStart));
                CheckLimits(popup, *spStage);
                nStart = nEnd + 1;
            }
        }
    }
    // Comes after the popup's scope has closed, so the popup is destroyed while its database is
    // still installed.
    CKtvPokerLibApplicationFactory::Reset();
    return 0;
}
