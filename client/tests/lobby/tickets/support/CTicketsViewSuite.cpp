/*
 * Runs the tickets view with its filter list and selectors on a harness stage, with recording
 * pages in place of the real category pages. SetUp registers the page factories before a test
 * calls Make, so pages the view requests come from this suite and are noted in m_vecPages. Feed
 * sends server answers to the tables, and Message calls the view's handler directly. Tree, Rows,
 * Text and Visible then turn the view's state into plain values to compare.
 */
#include "client/tests/lobby/tickets/support/CTicketsViewSuite.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace ktvclienttest {

namespace {

constexpr const char* HOST_TREE = R"({"type": "group", "id": "ticketsHost", "width": 800, "height": 500})";

std::string Button(const std::string& strId, int nX, const std::string& strTextId)
{
    // The text starts as "layout", so a test that reads this word back knows the view has not
    // written the label yet.
    return R"({"type": "group", "id": ")" + strId + R"(", "x": )" + std::to_string(nX) +
           R"(, "y": 40, "width": 150, "height": 40, "touchable": true, "children": [
               {"type": "text", "id": ")" + strTextId + R"(", "width": 150, "height": 40, "text": "layout"}]})";
}

std::string PopupButtons()
{
    // Six buttons of height 40 sit at y 0 to 200 and exactly fill the popup's height of 240. The
    // text is child 0 of its button, as buttonTextChildPattern in the popup's tag expects.
    std::string str;
    for (int n = 0; n < 6; ++n)
        str += std::string(n ? ", " : "") + R"({"type": "group", "id": "ticketsViewFilterSelectorPopupButton)" +
               std::to_string(n) + R"(", "y": )" + std::to_string(40 * n) +
               R"(, "width": 200, "height": 40, "touchable": true, "children": [
                   {"type": "text", "width": 200, "height": 40, "touchable": false}]})";
    return str;
}

} // namespace

void CTicketsViewSuite::SetUp()
{
    CTalvekDBSuite::SetUp();
    ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
    CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
    m_spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(
        ktvpokertest::Json(R"({"euro": {"default": {"currency": "€{amount}"}}})"));
    m_spFormatter->Setup("en_US");
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
    libzarn::CLangLocalizer* pLocalizer =
        libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    // The keys "buyin" and "all" are the ones Definitions names as tickets.buyin and tickets.all,
    // so renaming one here means changing the setup section too.
    ASSERT_TRUE(pLocalizer && pLocalizer->LoadBuffer(R"({"tickets": {"sng": "Sit & Go", "cash": "Cash",
        "mtt": "Tournaments", "all": "All", "buyin": "Buy-in"}})", "en_TEST", true));
    m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
    ASSERT_TRUE(m_upHarness->IsUp());
    ASSERT_TRUE(m_upHarness->Build(HOST_TREE));
    // The factories are registered through a static call and capture this, so they must not
    // outlive the suite; TearDown resets them for that reason.
    for (int32_t nType = 1; nType <= 4; ++nType)
        View::RegisterCategoryPageFactory(nType, [this, nType] {
            // Counts down the refusals a test has asked for: with m_nFailingCreates at 2, the next
            // two pages are made with bCreates false and the third with true.
            const bool bCreates = m_nFailingCreates == 0;
            if (!bCreates)
                --m_nFailingCreates;
            auto upPage = std::make_unique<CRecordingTicketsPage>(nType, m_spPageLog, bCreates);
            // The pointer is only a view of the page, as ownership leaves with the returned
            // unique_ptr. An entry is valid just as long as its page lives, and refusing pages are
            // not listed.
            if (bCreates)
                m_vecPages.push_back(upPage.get());
            return upPage;
        });
}

void CTicketsViewSuite::TearDown()
{
    // The suite's hold on the view goes first, while the harness and the factories are still
    // there, and the shared services are withdrawn after that.
    m_spView.reset();
    m_upHarness.reset();
    View::ResetCategoryPageFactories();
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    libzarn::CDevice::SetDeviceOrientationForTesting(0);
    CTalvekDBSuite::TearDown();
}

std::string CTicketsViewSuite::Definitions(const std::string& strCategories, const std::string& strSectionExtra)
{
    // The ids share the prefix "tv", as do the definition keys below. The three selector buttons,
    // 150 wide at x 0, 160 and 320, share one row beneath the header.
    const std::string strLayout = R"({"type": "group", "id": "tv", "width": 800, "height": 500, "children": [
        {"type": "group", "id": "tvContainerViewHeader", "width": 800, "height": 40, "children": [
            {"type": "group", "id": "tvButtonClose", "x": 760, "width": 40, "height": 40, "touchable": true}]},
        {"type": "listview", "id": "tvFilterList", "y": 80, "width": 200, "height": 400},
        {"type": "group", "id": "tvContainerViews", "x": 200, "y": 80, "width": 600, "height": 420},
        )" + Button("tvButtonFilterCategorySelector", 0, "tvTextFilterCategorySelector") +
                                 ", " + Button("tvButtonFilterGameSubTypeSelector", 160, "tvTextFilterGameSubTypeSelector") +
                                 ", " + Button("tvButtonFilterBuyInSelector", 320, "tvTextFilterBuyInSelector") + R"(,
        {"type": "group", "id": "ticketsViewFilterSelectorPopup", "x": 200, "y": 80, "width": 200, "height": 240,
         "tag": {"buttonTextChildPattern": "0", "normalButtonColor": 4278190080, "selectedButtonColor": 4294967295},
         "children": [)" + PopupButtons() + R"(]}]})";
    // The row nests its two texts in an inner group, which gives the paths used below: "0" is the
    // wrapper, "0/0" the label and "0/1" the amount. The portrait patterns name no wrapper, so
    // both cases can be tested on the same row.
    const std::string strRow = R"({"type": "group", "width": 200, "height": 30, "children": [
        {"type": "group", "width": 200, "height": 30, "children": [
            {"type": "text", "width": 150, "height": 30}, {"type": "text", "x": 150, "width": 50, "height": 30}]}]})";
    // strCategories is a complete JSON value, while strSectionExtra follows the last entry of the
    // section and so has to begin with a comma when it is not empty.
    return R"({"ticketsSetup": {"supportedCategories": )" + strCategories +
           R"(, "prefixFilterListDataProvider": "tvFilter", "langIdBuyIn": "tickets.buyin", "langIdAll": "tickets.all")" +
           strSectionExtra + R"(},
        "tvLandscape": )" + strLayout + R"(,
        "tvFilterDataProviderConfig": {"leftMarginIncreaseByLevel": 10, "verticalMarginExpandedSection": 6,
            "childrenPatterns": {"landscape": {"wrapContainer": "0", "textLabel": "0/0", "textAmount": "0/1"},
                                 "portrait": {"textLabel": "0/0", "textAmount": "0/1"}}},
        "tvFilterItemLandscape": )" + strRow + R"(, "tvFilterItemPortrait": )" + strRow + R"(,
        "tvFilterEmptyBottomItemLandscape": {"type": "group", "width": 200, "height": 20}})";
}

void CTicketsViewSuite::Feed(const std::string& strTourTickets, const std::string& strCashTickets,
                             const std::string& strCashGames)
{
    // An empty string skips its answer altogether, whereas "[]" routes one with an empty list.
    // Cash games are routed ahead of both kinds of tickets, whatever the caller fills in.
    if (!strCashGames.empty())
        Route((R"({"tags":["getcashgames","ok"],"payLoad":{"cashgames":)" + strCashGames + "}}").c_str());
    if (!strTourTickets.empty())
        Route((R"({"tags":["gettourtickets","ok"],"payLoad":{"tourtickets":)" + strTourTickets + "}}").c_str());
    if (!strCashTickets.empty())
        Route((R"({"tags":["getcgtickets","ok"],"payLoad":{"cgtickets":)" + strCashTickets + "}}").c_str());
}

bool CTicketsViewSuite::Make(const std::string& strDefinitions, bool bShow, const std::string& strCreation)
{
    m_definitions = ktvpokertest::CViewHarnessModule::Definitions(strDefinitions);
    m_spView = std::make_shared<View>();
    m_spView->SetCreationParams(ktvpokertest::Json(strCreation.c_str()));
    // This pointer shares ownership with m_spView but points at its ILobbySDIContainerChildView
    // base, the type used for binding. The suite keeps the full view type for its own calls.
    const std::shared_ptr<ILobbySDIContainerChildView> spChild(m_spView, m_spView.get());
    if (!m_upHarness->Bind(spChild, "ticketsHost", &m_definitions))
        return false;
    // False means that binding failed or that Show refused. With bShow false a bound view gives
    // true and stays unshown.
    return !bShow || m_spView->Show(true);
}

std::string CTicketsViewSuite::Tree() const
{
    std::string str;
    auto add = [&str](const View::__SFilterItemData__& item) {
        // The ticket count comes from the list that matches the item's kind. An item with id 5,
        // level 1, three tickets and two active ones reads "5:1:3:2"; at level 2 the item's text
        // is added at the end.
        const size_t nSize = item.bTournament ? item.vecTournamentTickets.size() : item.vecCashGamesTickets.size();
        str += (str.empty() ? "" : " ") + std::to_string(item.llId) + ":" + std::to_string(item.nLevel) + ":" +
               std::to_string(nSize) + ":" + std::to_string(item.nActiveCount) +
               (item.nLevel == 2 ? ":" + std::string(item.strText.c_str()) : "");
    };
    // Parents are written before their children, so the order of the string shows the nesting. The
    // walk goes three levels deep.
    for (const auto& root : m_spView->GetRoots()) {
        add(root);
        for (const auto& child : root.vecChildren) {
            add(child);
            for (const auto& group : child.vecChildren)
                add(group);
        }
    }
    return str;
}

std::string CTicketsViewSuite::Rows() const
{
    std::string str;
    // Flags follow the id without a separator, in the fixed order s, e, l: a selected and expanded
    // row with id 4 reads "4se". Rows hidden by a collapsed parent show up by their absence.
    for (const auto* pRow : m_spView->GetVisibleRows())
        str += (str.empty() ? "" : " ") + std::to_string(pRow->llId) + (pRow->bSelected ? "s" : "") +
               (pRow->bExpanded ? "e" : "") + (pRow->bLastInGroup ? "l" : "");
    return str;
}

libzarn::IDisplayObject* CTicketsViewSuite::Object(const char* pszId) const
{
    return m_upHarness->Stage()->GetDisplayObject(std::string(pszId));
}

std::string CTicketsViewSuite::Text(const char* pszId) const
{
    auto* pText = dynamic_cast<libzarn::CTextField*>(Object(pszId));
    return pText ? std::string(pText->GetText().c_str()) : std::string("<none>");
}

bool CTicketsViewSuite::Visible(const char* pszId) const
{
    libzarn::IDisplayObject* pObject = Object(pszId);
    // A missing object counts as not visible, so a false result alone does not prove that the
    // object exists.
    return pObject && pObject->GetVisible();
}

int CTicketsViewSuite::Message(int nId, const CKtvVariant& payload, libzarn::IDisplayObject* pSender)
{
    return m_spView->OnMessage(pSender, nId, payload);
}

std::vector<int> CTicketsViewSuite::Posted()
{
    m_upHarness->Pump();
    std::vector<int> vec;
    for (const auto& posted : m_upHarness->Posted())
        vec.push_back(posted.nId);
    // Clearing after the copy means that the next call reports just what was posted in between.
    // The ids are returned unfiltered and their payloads are dropped.
    m_upHarness->ClearPosted();
    return vec;
}

} // namespace ktvclienttest
