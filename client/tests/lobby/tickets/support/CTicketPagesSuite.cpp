/*
 * Builds a ticket page from inline JSON and drives it through a stage harness, so that tests can
 * compare the page's state as short strings. SetUp installs the clock, database, formatter and
 * texts that the page code reads through static calls, and TearDown takes them out again. A test
 * feeds tickets first, then calls Make, which binds the page to the host object and hands it the
 * fed list. Clicks go straight into the page's message handler, and Posted then collects what the
 * page sent. The records, the pointers to them and the definitions are members because the page is
 * given addresses into them.
 */
#include "client/tests/lobby/tickets/support/CTicketPagesSuite.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/IListView.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace ktvclienttest {

namespace {

constexpr const char* PAGES_HOST_TREE = R"({"type": "group", "id": "ticketsHost", "width": 800, "height": 600})";

// A ticket cell: 0 second ticket, 1 labels container, 2 value, 3 badge with 0 its text, 4 and 5 overlays, 6 expired
// and 7 completed marks, 8 and 10 variant images with 9 their separator, 11 expiry label, 12 expiry value, 13 name,
// 14 multiplier label, 15 game type.
std::string TicketCell(int nX)
{
    // The order of the children is what matters here: the default patterns in Definitions address
    // them by index, so inserting a child in the middle would shift the targets of the later
    // patterns.
    std::string str = R"({"type": "group", "x": )" + std::to_string(nX) + R"(, "width": 200, "height": 100, "children": [
        {"type": "group"}, {"type": "group"}, {"type": "text"},
        {"type": "group", "children": [{"type": "text"}]},
        {"type": "group"}, {"type": "group"}, {"type": "group"}, {"type": "group"},
        {"type": "group"}, {"type": "group"}, {"type": "group"},
        {"type": "text"}, {"type": "text"}, {"type": "text"}, {"type": "text"}, {"type": "text"}]})";
    return str;
}

// Uses strId as the prefix of the panel's own id and of its close button, list and item container.
// The panel starts invisible. strTexts is spliced raw into the container's children, so it has to
// be a comma-separated run of JSON objects with no trailing comma.
std::string DetailsPanel(const std::string& strId, const std::string& strTexts, const std::string& strRowButton)
{
    (void)strRowButton;
    return R"({"type": "group", "id": ")" + strId + R"(", "visible": false, "children": [
        {"type": "group", "id": ")" + strId + R"(ButtonClose", "touchable": true},
        {"type": "listview", "id": ")" + strId + R"(GamesListView", "width": 400, "height": 300},
        {"type": "group", "id": ")" + strId + R"(TicketItemContainer", "children": [)" + strTexts + "]}]}";
}

std::string PanelTexts(const std::string& strId, const std::vector<std::string>& vecSuffixes)
{
    // The separator depends on str being empty, so the first entry gets none. With id "a" and
    // suffixes "X" and "Y" the result is two text objects, aX and aY, joined by a comma and ready
    // for DetailsPanel.
    std::string str;
    for (const std::string& strSuffix : vecSuffixes)
        str += std::string(str.empty() ? "" : ", ") + R"({"type": "text", "id": ")" + strId + strSuffix + R"("})";
    return str;
}

} // namespace

void CTicketPagesSuite::SetUp()
{
    CTalvekDBSuite::SetUp();
    // The clock is pinned so that expiries can be compared with a known moment: the default expiry
    // of Ticket, NOW + 86400, lies exactly one day ahead of it.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
    CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
    m_spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(
        ktvpokertest::Json(R"({"euro": {"default": {"currency": "€{amount}"}}})"));
    m_spFormatter->Setup("en_US");
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
    libzarn::CLangLocalizer* pLocalizer =
        libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    // The "zx" group belongs to the prefix "zx." that Definitions puts in the grid's
    // configuration. A failed ASSERT_TRUE leaves SetUp at once, so TearDown may run with no
    // harness and no page.
    ASSERT_TRUE(pLocalizer && pLocalizer->LoadBuffer(R"({"zx": {"trad": "Classic", "vortan": "Vortan",
        "extreme": "Extreme"}, "bonusShop": {"2seat": "2 seats", "5seat": "5 seats"},
        "scheduleNew": {"regStartsIn": "Opens in", "regStarts": "Opens", "startsIn": "Starts in", "starts": "Starts",
            "ranFor": "Ran for", "runningFor": "Running for", "lateRegEnds": "Late reg. ends"},
        "units": {"h": "h", "m": "m"}})", "en_TEST", true));
    m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
    ASSERT_TRUE(m_upHarness->IsUp());
    ASSERT_TRUE(m_upHarness->Build(PAGES_HOST_TREE));
}

void CTicketPagesSuite::TearDown()
{
    // The page has to go while the harness still exists, because DropPage locks the harness's
    // stage and pumps its messages. With no page it returns before touching the harness, which
    // covers a SetUp that stopped early.
    DropPage();
    m_upHarness.reset();
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
    // The clock and the orientation are set through static calls and would carry over into the
    // next test. The orientation is put back too, although SetUp leaves it alone, since a test may
    // have turned the device.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    libzarn::CDevice::SetDeviceOrientationForTesting(0);
    CTalvekDBSuite::TearDown();
}

std::string CTicketPagesSuite::Ticket(uint64_t uId, int64_t llAmount, const std::string& strTags, int64_t llExpires,
                                      const std::string& strState, const std::string& strName)
{
    // The fields are positional, and the expiry comes before the amount, unlike in the parameter
    // list. Ticket(7, 500, "[]") gives [7, "T", 1800086400, 500, {"tags": []}, "active",
    // 1700000000]. Name and state are not escaped, so a quote in them would break the JSON.
    return "[" + std::to_string(uId) + ", \"" + strName + "\", " + std::to_string(llExpires) + ", " +
           std::to_string(llAmount) + ", {\"tags\": " + strTags + "}, \"" + strState + "\", 1700000000]";
}

void CTicketPagesSuite::FeedTickets(const std::string& strTickets)
{
    // The same JSON goes two ways: routed as a server answer for the tables, and parsed again
    // below into the records given to the page. Both sides therefore describe the same tickets.
    Route((R"({"tags":["gettourtickets","ok"],"payLoad":{"tourtickets":)" + strTickets + "}}").c_str());
    const CKtvVariant list = ktvpokertest::Json(strTickets.c_str());
    m_vecRecords.clear();
    for (const auto& spEntry : list.AsVector())
        m_vecRecords.emplace_back(*spEntry);
    m_vecTickets.clear();
    // Pointers are taken in a second loop, after the last record is in place. Taken while
    // m_vecRecords was still growing, they could be left dangling by a reallocation.
    for (auto& record : m_vecRecords)
        m_vecTickets.push_back(&record);
    // Make passes this number along with the list, so a new feed comes with a new generation. It
    // starts at 1, so the first feed raises it to 2.
    ++m_uGeneration;
}

std::string CTicketPagesSuite::Queue(const char* pszType, int nId, int64_t llBuyIn, int nPlayers,
                                     const std::string& strTags)
{
    // The tags are inserted as raw JSON, so an untagged queue needs "[]" rather than an empty
    // string. The playing and queued counts are fixed at 0.
    return R"({"sngId":)" + std::to_string(nId) + R"(,"playing":0,"queued":0,"rules":{"type":")" + pszType +
           R"(","game":"HoldEm","buyIn":)" + std::to_string(llBuyIn) + R"(,"minimumPlayers":)" +
           std::to_string(nPlayers) + R"(,"tournamentTags":)" + strTags + "}}";
}

void CTicketPagesSuite::FeedQueues(const char* pszAction, const std::vector<std::string>& vecQueues)
{
    std::string strGames;
    for (const std::string& strQueue : vecQueues)
        strGames += (strGames.empty() ? "" : ",") + strQueue;
    // The action becomes the first tag of the answer, so one helper serves several kinds of queue.
    // An empty vector still routes an answer, with an empty games list.
    Route((std::string(R"({"tags":[")") + pszAction + R"(","ok"],"payLoad":{"games":[)" + strGames + "]}}").c_str());
}

std::string CTicketPagesSuite::Definitions(const std::string& strGridExtra, const std::string& strCellPatterns)
{
    // Cells 200 wide at 0, 210 and 420 leave gaps of 10 and end at 620, inside the row's 640.
    // ClickCell works from the same constants, so the layout and the clicks stay in step.
    const std::string strRow = R"({"type": "group", "width": 640, "height": 100, "children": [)" + TicketCell(CELL_X[0]) +
                               ", " + TicketCell(CELL_X[1]) + ", " + TicketCell(CELL_X[2]) + "]}";
    // Patterns are child index paths: "3/0" is the first child of the cell's fourth child. Some
    // names share a child, such as textGameTypeLabel and textFlopsLeft on 15, so whatever is
    // written through either name lands in the same text.
    const std::string strAllPatterns = R"("imageTicket1": "0", "ticketLabelsContainer": "1", "buyInText": "2",
        "ticketsCounter": "3", "ticketsCounterText": "3/0", "imageDisabledOverlay0": "4", "imageDisabledOverlay1": "5",
        "imageExpiredIndicator": "6", "imageCompletedIndicator": "7", "imageGameVariant0": "8",
        "objGameVariantsSeparator": "9", "imageGameVariant1": "10", "expiredDateTextLabel": "11",
        "expiredDateText": "12", "ticketNameText": "13", "textZenTrixLabel": "14", "textGameTypeLabel": "15",
        "textFlopsLeft": "15", "imageCashGameLabel": "9")";
    // Patterns given by the caller replace the whole default set instead of adding to it. This
    // lets a test leave out a pattern and run the page on a cell that lacks it.
    const std::string& strPatterns = strCellPatterns.empty() ? strAllPatterns : strCellPatterns;
    // The prefix "pg" has to match pageContainerDefPrefix in Make. The list's x of 40 and its size
    // of 640 by 400 are repeated in LIST_X and in Click, so a change here needs the same change
    // there.
    const std::string strPage = R"({"type": "group", "id": "pg", "width": 800, "height": 600, "children": [
        {"type": "listview", "id": "pgTicketsListView", "x": 40, "width": 640, "height": 400},
        {"type": "text", "id": "pgTextNoTickets"},
        {"type": "group", "id": "pgButtonCloseExpandedView", "touchable": true},
        )" + DetailsPanel("lobbySngTicketDetailsView", PanelTexts("lobbySngTicketDetailsView", {"TicketItemBuyInText",
        "TicketItemExpiredDateLabel", "TicketItemExpiredDateValue"}) + R"(,
            {"type": "group", "id": "lobbySngTicketDetailsViewTicketItemGameTypeIcon0"},
            {"type": "group", "id": "lobbySngTicketDetailsViewTicketItemGameTypeIcon1"},
            {"type": "group", "id": "lobbySngTicketDetailsViewTicketItemGameTypeSeparator"})", "") + ", " +
        DetailsPanel("lobbyZentrixTicketDetailsView", PanelTexts("lobbyZentrixTicketDetailsView", {"TicketItemBuyInText",
        "TicketItemExpiredDateLabel", "TicketItemExpiredDateValue"}), "") + ", " +
        DetailsPanel("lobbyMttTicketDetailsView", PanelTexts("lobbyMttTicketDetailsView", {"TextTicketBuyInValue",
        "TextTicketName", "TicketItemExpiredDateLabel", "TextTicketExpireDateValue"}), "") + "]}";
    // strGridExtra lands between two entries of the map, so a non-empty value has to end with a
    // comma. The cell patterns are used for landscape and portrait alike.
    return R"({"pgLandscape": )" + strPage + R"(,
        "cellsDataProviderConfig": {"ticketsStack": {"landscape": {"oneTicketTopOffset": 4, "multipleTicketsTopOffset": 9}},
            "zenTrixTicketGameTypeLangidPrefix": "zx.", )" + strGridExtra + R"(
            "childrenPatterns": {"landscape": {)" + strPatterns + R"(}, "portrait": {)" + strPatterns + R"(}}},
        "cellsItemLandscape": )" + strRow + R"(,
        "cellsEmptyBottomItemLandscape": {"type": "group", "width": 640, "height": 20},
        "defLobbySngTicketDetailsViewGameListItemLandscape": {"type": "group", "children": [{"type": "text"},
            {"type": "text"}, {"type": "group", "id": "lobbySngTicketDetailsViewButtonPlay", "touchable": true}]},
        "defLobbyZentrixTicketDetailsViewGameListItemLandscape": {"type": "group", "children": [{"type": "text"},
            {"type": "group", "id": "lobbyZentrixTicketDetailsViewButtonPlay", "touchable": true}]},
        "defLobbyCashGamesTicketDetailsViewGameListItemLandscape": {"type": "group", "children": [{"type": "text"},
            {"type": "text"}, {"type": "group", "id": "lobbyCashGamesTicketDetailsViewButtonPlay"}]},
        "defLobbyMttTicketDetailsViewGameListDataProviderConfig": {"childrenPatterns": {"landscape": {
            "itemBackground": "0", "firstColumnBack": "1", "firstColumnText": "2", "firstColumnTimeText": "3",
            "textTournamentName": "4", "buttonRegister": "5"}},
            "colors": {"firstColumnDefaultBack": 4278190081, "firstColumnAvailableBack": 4278190082,
                       "firstColumnClosedRegBack": 4278190083, "itemBackEven": 4278190084, "itemBackOdd": 4278190085}},
        "defLobbyMttTicketDetailsViewGameListItemLandscape": {"type": "group", "children": [{"type": "group"},
            {"type": "group"}, {"type": "text"}, {"type": "text"}, {"type": "text"},
            {"type": "group", "id": "lobbyMttTicketDetailsViewButtonPlay", "touchable": true}]}})";
}

bool CTicketPagesSuite::Make(std::unique_ptr<CTournamentTicketsViewPage> upPage, const std::string& strCreationExtra,
                             bool bShow)
{
    // Bind receives the address of this member, so the definitions stay in place after Make
    // returns.
    m_definitions = ktvpokertest::CViewHarnessModule::Definitions(Definitions(m_strGridExtra, m_strCellPatterns));
    m_spPage = std::shared_ptr<CTournamentTicketsViewPage>(std::move(upPage));
    // The extra creation data is spliced in after the last default entry, so a non-empty value has
    // to begin with a comma, as in , "key": 1.
    m_spPage->SetCreationParams(ktvpokertest::Json((R"({"ticketsInclusiveTags": ["sng"], "pageContainerDefPrefix": "pg",
        "ticketsListDataProviderPrefix": "cells")" + strCreationExtra + "}").c_str()));
    m_spPage->SetParentContainerView(Object("ticketsHost"));
    // On a refusal m_spPage stays set, so the test can still look at the page, and DropPage clears
    // it later.
    if (!m_upHarness->Bind(m_spPage, "ticketsHost", &m_definitions))
        return false;
    // The list is handed over between binding and showing, so the page already has its tickets
    // when Show runs. With bShow false the result is true without a Show call, and the test can
    // show the page itself.
    m_spPage->ShowTournamentTickets(&m_vecTickets, m_uGeneration);
    return !bShow || m_spPage->Show(true);
}

void CTicketPagesSuite::DropPage()
{
    if (!m_spPage)
        return;
    // The root is fetched first because the page can no longer be asked for it after the reset. It
    // is taken off the stage only after the page has been hidden and released.
    libzarn::IDisplayObject* pRoot = m_spPage->GetPageContainerDispObject();
    m_spPage->Show(false);
    m_spPage.reset();
    if (pRoot) {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        pRoot->RemoveFromParent(true);
    }
    // Posted drains what hiding the page sent, but also appends it to m_vecPosted, so the clear
    // has to come after it. The next page then starts with an empty record.
    Posted();
    m_vecPosted.clear();
}

std::string CTicketPagesSuite::Displayed() const
{
    std::string str;
    // The lock is held over the whole loop because the records are read by reference. A record
    // with value 500, count 2, mask 1, status 0, ticket 7 and no name reads "500:2:1:0:7".
    m_spPage->LockTicketsData();
    for (const auto& record : m_spPage->GetDisplayedRecords())
        str += (str.empty() ? "" : " ") + std::to_string(record.llValue) + ":" + std::to_string(record.nCount) + ":" +
               std::to_string(record.nFilterMask) + ":" + std::to_string(record.nStatus) + ":" +
               std::to_string(record.uTicketId) + (record.strName.empty() ? "" : ":" + std::string(record.strName.c_str()));
    m_spPage->UnlockTicketsData();
    return str;
}

int CTicketPagesSuite::Click(int nRow, const CKtvVariant& x)
{
    libzarn::CListView* pList = m_spPage->GetCurrentSet() ? m_spPage->GetCurrentSet()->pList : nullptr;
    // -2 is this helper's own answer for a page with no current list; other results come from the
    // page's OnMessage.
    if (!pList)
        return -2;
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        using MC = libzarn::CMeasureConstraint;
        pList->Measure(MC::Make(640, MC::EXACTLY), MC::Make(400, MC::EXACTLY));
        // The edges 40 and 680 give the measured width of 640 at the list's place in the page.
        // Sizes and selection are set under the stage lock, which is released before the message
        // goes to the page.
        pList->Layout(40, 0, 680, 400);
        pList->SetSelectedPositionInt(nRow);
    }
    CKtvVariant payload;
    payload.AddToMap("selection", nRow);
    // A NONE value leaves "x" out of the payload, so a test can send a click without a position.
    // ClickCell(0, 1) sends 255, which is 40 + 210 + 5, just inside the second cell.
    if (x.GetType() != CKtvVariant::Type::NONE)
        payload.AddToMap("x", x);
    return m_spPage->OnMessage(pList, libzarn::ZRM_ITEM_SELECTED_CLICKED, payload);
}

std::vector<int> CTicketPagesSuite::Posted()
{
    m_upHarness->Pump();
    std::vector<int> vec;
    for (const auto& posted : m_upHarness->Posted()) {
        // Skipped messages appear neither in the result nor in m_vecPosted, so LastPayload cannot
        // find them either.
        if (posted.nId == libzarn::ZRM_LANGUAGE_CHANGED || posted.nId < 110000)
            continue;
        vec.push_back(posted.nId);
        // The returned ids cover this call, while the payloads pile up over several calls until
        // DropPage clears them.
        m_vecPosted.emplace_back(posted.nId, posted.payload);
    }
    m_upHarness->ClearPosted();
    return vec;
}

CKtvVariant CTicketPagesSuite::LastPayload(int nId) const
{
    // Searches from the newest entry back, so of several messages with the same id the latest
    // wins. It sees what Posted has already collected, so Posted has to be called first; with no
    // match the result is a default variant.
    for (auto it = m_vecPosted.rbegin(); it != m_vecPosted.rend(); ++it)
        if (it->first == nId)
            return it->second;
    return CKtvVariant();
}

libzarn::IDisplayObject* CTicketPagesSuite::Object(const std::string& strId) const
{
    return m_upHarness->Stage()->GetDisplayObject(strId);
}

} // namespace ktvclienttest
