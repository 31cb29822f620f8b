/*
 * Puts the bonus shop view on a test stage, feeds it server answers and turns what it then holds
 * into short strings a test can compare. SetUp installs the database, formatter, test texts and
 * page factories, which have to be there before Make creates a view and binds it to the host
 * group. Feed and FeedBonusPoints send data in; Tree, Rows, Text and Visible read the result. The
 * recording pages write to one log shared with the suite. PageLog and Posted empty what they read,
 * so two calls in a row do not give the same answer.
 */
#include "client/tests/lobby/bonusShop/support/CBonusShopViewSuite.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace ktvclienttest {

namespace {

// Make binds the view to this id; the size equals that of the "bs" layout.
constexpr const char* HOST_TREE = R"({"type": "group", "id": "bonusShopHost", "width": 800, "height": 500})";

// The layout places three of these at x 0, 160 and 320, which leaves 10 between buttons 150 wide.
// The label starts as "layout", so a label that still reads so has not been set by the view.
std::string Button(const std::string& strId, int nX, const std::string& strTextId)
{
    return R"({"type": "group", "id": ")" + strId + R"(", "x": )" + std::to_string(nX) +
           R"(, "y": 40, "width": 150, "height": 40, "touchable": true, "children": [
               {"type": "text", "id": ")" + strTextId + R"(", "width": 150, "height": 40, "text": "layout",
                "touchable": false}]})";
}

// Eight buttons stacked 30 apart make 240, the popup's height in the layout. Their ids end in 0 to
// 7. The text has no id; it is child 0 of its button, which is what the popup's
// buttonTextChildPattern names.
std::string PopupButtons()
{
    std::string str;
    for (int n = 0; n < 8; ++n)
        str += std::string(n ? ", " : "") + R"({"type": "group", "id": "bonusShopFilterSelectorPopupButton)" +
               std::to_string(n) + R"(", "y": )" + std::to_string(30 * n) +
               R"(, "width": 200, "height": 30, "touchable": true, "children": [
                   {"type": "text", "width": 200, "height": 30, "touchable": false}]})";
    return str;
}

} // namespace

void CRecordingBundlesPage::SetCreationParams(const CKtvVariant& params)
{
    // Create writes this key to the log, so the parameters must arrive before it for the log to
    // name the configuration.
    strCreationKey = ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(params, "key")).c_str();
}

// The list holds raw pointers to records the page does not own, so the names are copied here and
// stay readable later. A null list logs "none" and an empty one "0", which keeps the two apart. On
// a page of class 1, two bundles of generation 3 log "1 bundles 2 g3".
void CRecordingBundlesPage::ShowBundles(const Bundles* pBundles, uint64_t uGeneration)
{
    strLastNames.clear();
    if (pBundles)
        for (const CKtvVariant* pBundle : *pBundles)
            strLastNames += (strLastNames.empty() ? "" : ",") +
                            std::string(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(*pBundle, "name")).c_str());
    Log("bundles " + (pBundles ? std::to_string(pBundles->size()) : std::string("none")) + " g" +
        std::to_string(uGeneration));
}

void CBonusShopViewSuite::SetUp()
{
    CTalvekDBSuite::SetUp();
    CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
    // One currency puts its sign in front and the other its unit behind, so a formatted text shows
    // which of the two was used.
    m_spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(ktvpokertest::Json(
        R"({"euro": {"default": {"currency": "€{amount}"}}, "credits": {"default": {"currency": "{amount} pts"}}})"));
    m_spFormatter->Setup("en_US");
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
    libzarn::CLangLocalizer* pLocalizer =
        libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    // A failed assertion returns from SetUp at once. The test body is then skipped but TearDown
    // still runs, so TearDown has to cope with members that were never filled.
    ASSERT_TRUE(pLocalizer && pLocalizer->LoadBuffer(R"({"shop": {"cash": "Cash", "sng": "Sit & Go",
        "mtt": "Tournaments", "all": "All", "buyin": "Any stake", "holdem": "Hold'em", "omaha": "Omaha",
        "hu": "Heads-up", "five": "5 seats"}})", "en_TEST", true));
    m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
    ASSERT_TRUE(m_upHarness->IsUp());
    ASSERT_TRUE(m_upHarness->Build(HOST_TREE));
    // The class number is captured by value, so each factory keeps its own. The captured suite
    // pointer ties the factories to this test, and TearDown resets them for that reason.
    for (int32_t nClass = 1; nClass <= 6; ++nClass)
        View::RegisterCategoryPageFactory(nClass, [this, nClass] {
            // Counts down the refusals a test asked for: with m_nFailingCreates at 2, the next two
            // pages made refuse Create, whatever their class, and the third accepts it.
            const bool bCreates = m_nFailingCreates == 0;
            if (!bCreates)
                --m_nFailingCreates;
            auto upPage = std::make_unique<CRecordingBundlesPage>(nClass, m_spPageLog, bCreates);
            // Ownership leaves with the return value, so this pointer is good only while the page
            // lives. Refusing pages are not listed, so indexes into m_vecPages count just the
            // accepting ones, in the order they were made.
            if (bCreates)
                m_vecPages.push_back(upPage.get());
            return upPage;
        });
}

void CBonusShopViewSuite::TearDown()
{
    // The view goes first, while the stage it was bound to still exists.
    m_spView.reset();
    m_upHarness.reset();
    View::ResetCategoryPageFactories();
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
    // The orientation is set on the device class, not on this suite, so a value set by one test
    // would otherwise carry over into the next.
    libzarn::CDevice::SetDeviceOrientationForTesting(0);
    CTalvekDBSuite::TearDown();
}

// The top-level keys must fit the names used elsewhere: "shopSetup" and the prefix "bs" come from
// Make's default creation data, and the prefix "bsFilter" from the section itself. A change to one
// of them needs the same change in the others.
std::string CBonusShopViewSuite::Definitions(const std::string& strCategories, const std::string& strSectionExtra)
{
    const std::string strLayout = R"({"type": "group", "id": "bs", "width": 800, "height": 500, "children": [
        {"type": "group", "id": "bsButtonClose", "x": 760, "width": 40, "height": 40, "touchable": true},
        {"type": "text", "id": "bsTextBonusPointsValue", "x": 500, "width": 200, "height": 40, "text": "layout"},
        {"type": "listview", "id": "bsFilterList", "y": 80, "width": 200, "height": 400},
        {"type": "group", "id": "bsContainerViews", "x": 200, "y": 80, "width": 600, "height": 420},
        )" + Button("bsButtonFilterCategorySelector", 0, "bsTextFilterCategorySelector") +
                                 ", " + Button("bsButtonFilterGameSubTypeSelector", 160, "bsTextFilterGameSubTypeSelector") +
                                 ", " + Button("bsButtonFilterBuyInSelector", 320, "bsTextFilterBuyInSelector") + R"(,
        {"type": "group", "id": "bonusShopFilterSelectorPopup", "x": 200, "y": 80, "width": 200, "height": 240,
         "tag": {"buttonTextChildPattern": "0", "normalButtonColor": 4278190080, "selectedButtonColor": 4294967295},
         "children": [)" + PopupButtons() + R"(]}]})";
    // The nesting follows the childrenPatterns below: "0" is the inner group, "0/0" its first text
    // for the label and "0/1" its second for the amount.
    const std::string strRow = R"({"type": "group", "width": 200, "height": 30, "children": [
        {"type": "group", "width": 200, "height": 30, "children": [
            {"type": "text", "width": 150, "height": 30}, {"type": "text", "x": 150, "width": 50, "height": 30}]}]})";
    // strCategories goes in as raw JSON. strSectionExtra follows the last value of the section
    // directly, so a non-empty one must begin with a comma.
    return R"({"shopSetup": {"supportedCategories": )" + strCategories +
           R"(, "prefixFilterListDataProvider": "bsFilter", "langIdBuyIn": "shop.buyin", "langIdAll": "shop.all")" +
           strSectionExtra + R"(},
        "bsLandscape": )" + strLayout + R"(,
        "bsFilterDataProviderConfig": {"leftMarginIncreaseByLevel": 10, "verticalMarginExpandedSection": 6,
            "colorTextNormal": 4288256409, "colorTextSelected": 4294967295,
            "childrenPatterns": {"landscape": {"wrapContainer": "0", "textLabel": "0/0", "textAmount": "0/1"},
                                 "portrait": {"textLabel": "0/0", "textAmount": "0/1"}}},
        "bsFilterItemLandscape": )" + strRow + R"(, "bsFilterItemPortrait": )" + strRow + R"(,
        "bsFilterEmptyBottomItemLandscape": {"type": "group", "width": 200, "height": 20}})";
}

std::string CBonusShopViewSuite::Bundle(int nId, const std::string& strType, const std::string& strTags,
                                        const std::string& strMinStake, const std::string& strMaxStake,
                                        int64_t llValue, const std::string& strGame, const std::string& strVariant)
{
    // The stake levels are written unquoted, so the caller picks their JSON type. With id 7, type
    // "cash", tags "[]" and minimum "5" the item becomes {"itemtype": "cash", "value": 0,
    // "reqturnover": 0, "minstakelevel": 5, "filters": {"tags": []}}.
    std::string strItem = R"({"itemtype": ")" + strType + R"(", "value": )" + std::to_string(llValue) +
                          R"(, "reqturnover": 0)";
    if (!strMinStake.empty())
        strItem += R"(, "minstakelevel": )" + strMinStake;
    if (!strMaxStake.empty())
        strItem += R"(, "maxstakelevel": )" + strMaxStake;
    strItem += R"(, "filters": {"tags": )" + strTags;
    if (!strGame.empty())
        strItem += R"(, "game": ")" + strGame + "\"";
    if (!strVariant.empty())
        strItem += R"(, "variant": ")" + strVariant + "\"";
    // Closes the filters and then the item, so game and variant have to be added before this point
    // to count as filters.
    strItem += "}}";
    return R"({"bundleid": )" + std::to_string(nId) + R"(, "price": 100, "name": "B)" + std::to_string(nId) +
           R"(", "items": [)" + strItem + "]}";
}

std::string CBonusShopViewSuite::CashGame(int nId, const std::string& strGame, const std::string& strVariant,
                                          int64_t llMin, int64_t llMax, bool bClosed)
{
    // The record is an array, so the place alone tells what a value is. The variant is written
    // before the game, the reverse of the parameters: id 4, game "a", variant "b", 100 and 500
    // give [4,"G","b","a","NL",5,10,100,500,0,"",0].
    return "[" + std::to_string(nId) + R"(,"G",")" + strVariant + R"(",")" + strGame + R"(","NL",5,10,)" +
           std::to_string(llMin) + "," + std::to_string(llMax) + R"(,0,"",)" + (bClosed ? "1" : "0") + "]";
}

std::string CBonusShopViewSuite::Queue(int nId, int64_t llBuyIn, const std::string& strTags)
{
    return R"({"sngid": )" + std::to_string(nId) + R"(, "rules": {"buyIn": )" + std::to_string(llBuyIn) +
           R"(, "type": "NL", "game": "HoldEm", "tournamentTags": )" + strTags + "}}";
}

void CBonusShopViewSuite::Feed(const std::string& strBundles, const std::string& strCashGames,
                               const std::string& strQueues)
{
    // Bundles go last, so games and queues given in the same call are already routed when the
    // bundle answer arrives. An empty string sends nothing, while "[]" sends an answer with an
    // empty list.
    if (!strCashGames.empty())
        Route((R"({"tags":["getcashgames","ok"],"payLoad":{"cashgames":)" + strCashGames + "}}").c_str());
    if (!strQueues.empty())
        Route((R"({"tags":["getsngs","ok"],"payLoad":{"games":)" + strQueues + "}}").c_str());
    if (!strBundles.empty())
        Route((R"({"tags":["getbundles","ok"],"payLoad":{"bundles":)" + strBundles + "}}").c_str());
}

void CBonusShopViewSuite::FeedBonusPoints(int64_t llPoints)
{
    Route((R"({"tags":["notify","bonuspoints"],"payLoad":{"balance":)" + std::to_string(llPoints) + "}}").c_str());
}

bool CBonusShopViewSuite::Make(const std::string& strDefinitions, bool bShow, const std::string& strCreation)
{
    // Kept in a member because Bind gets its address, which has to stay good after Make returns.
    m_definitions = ktvpokertest::CViewHarnessModule::Definitions(strDefinitions);
    m_spView = std::make_shared<View>();
    m_spView->SetCreationParams(ktvpokertest::Json(strCreation.c_str()));
    // Shares ownership with m_spView while pointing at its child view interface, so the view stays
    // alive until both pointers are gone.
    const std::shared_ptr<ILobbySDIContainerChildView> spChild(m_spView, m_spView.get());
    if (!m_upHarness->Bind(spChild, "bonusShopHost", &m_definitions))
        return false;
    return !bShow || m_spView->Show(true);
}

std::string CBonusShopViewSuite::Tree() const
{
    std::string str;
    auto add = [&str](const View::__SFilterItemData__& item) {
        // Only level 2 nodes carry their text: such a node with id 12, three bundles and the text
        // Omaha reads "12:2:3:Omaha", while a level 1 node stops after the bundle count.
        str += (str.empty() ? "" : " ") + std::to_string(item.llId) + ":" + std::to_string(item.nLevel) + ":" +
               std::to_string(item.vecBundles.size()) +
               (item.nLevel == 2 ? ":" + std::string(item.strText.c_str()) : "");
    };
    for (const auto& category : m_spView->GetFilterItems()) {
        add(category);
        for (const auto& item : category.vecChildren) {
            add(item);
            for (const auto& group : item.vecChildren)
                add(group);
        }
    }
    return str;
}

std::string CBonusShopViewSuite::Rows() const
{
    std::string str;
    // The flags keep a fixed order, so row 4 when selected and last in its group reads "4sl", and
    // a row with no flag is just its id.
    for (const auto* pRow : m_spView->GetRows())
        str += (str.empty() ? "" : " ") + std::to_string(pRow->llId) + (pRow->bSelected ? "s" : "") +
               (pRow->bExpanded ? "e" : "") + (pRow->bLastInGroup ? "l" : "");
    return str;
}

void CBonusShopViewSuite::Select(int64_t llId)
{
    // Held over both calls, so the new selection and the refreshed controls come about under one
    // lock.
    ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
    m_spView->BuildFilterRealSnaphot(m_spView->GetSelectedFilterId(), llId);
    m_spView->RefreshFilterControls();
}

libzarn::IDisplayObject* CBonusShopViewSuite::Object(const char* pszId) const
{
    return m_upHarness->Stage()->GetDisplayObject(std::string(pszId));
}

std::string CBonusShopViewSuite::Text(const char* pszId) const
{
    auto* pText = dynamic_cast<libzarn::CTextField*>(Object(pszId));
    return pText ? std::string(pText->GetText().c_str()) : std::string("<none>");
}

bool CBonusShopViewSuite::Visible(const char* pszId) const
{
    // A missing object counts as not visible, so a false result does not show that the object
    // exists.
    libzarn::IDisplayObject* pObject = Object(pszId);
    return pObject && pObject->GetVisible();
}

int CBonusShopViewSuite::Message(int nId, const CKtvVariant& payload, libzarn::IDisplayObject* pSender)
{
    // Calls the view directly instead of posting to the stage, so the test gets the view's own
    // answer back.
    return m_spView->OnMessage(pSender, nId, payload);
}

std::vector<int> CBonusShopViewSuite::Posted()
{
    // Pumping comes first so that messages still waiting are counted too.
    m_upHarness->Pump();
    std::vector<int> vec;
    for (const auto& posted : m_upHarness->Posted())
        vec.push_back(posted.nId);
    m_upHarness->ClearPosted();
    return vec;
}

std::string CBonusShopViewSuite::PageLog()
{
    std::string str;
    for (const std::string& strLine : *m_spPageLog)
        str += (str.empty() ? "" : " | ") + strLine;
    // Emptied in place and not replaced, because the pages hold the same vector and go on writing
    // to it.
    m_spPageLog->clear();
    return str;
}

} // namespace ktvclienttest
