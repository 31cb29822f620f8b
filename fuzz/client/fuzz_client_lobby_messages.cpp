// The lobby's incoming messages: the first byte picks a message id (and whether it comes from an object), the rest
// is JSON made into its payload (for 108996 the server message record). Never a crash; at most one box per
// message; a table opened only with a type of the opening table and, for a buy-in or a ticket, an integer id of
// at most 32 bits; a flash notification only for scope "all" or "lobby" with a message.
// Two first bytes drive the welcome screen instead: 0xFE synced settings (show time, do-not-show list, the active
// event) then a show and a tick of the box: the list stays capped and gains no duplicate; 0xFF today's event
// record with tournaments then the daily-specials page's content.
// The first byte 0xFD makes the rest 110305's payload for the new-ticket gift scene over a tickets table holding
// tickets 7 (10 of 12 flops) and 1: a show, a touch on the cover and a hide. Never a crash; the scene shows only a
// ticket of the table, and a counter of two or more tickets only.
// The first byte 0xF8 makes the rest a balance answer ("eur" and "odamount" of any kind) for the real balance
// table, with "inPlay" as 108708's payload and "showBalance" as the user setting, for the balance widget and the
// balance popup (slid in on a juggler of its own). Never a crash; the widget shows the table's euro amount
// formatted, or its mask; the popup shows its money in play formatted, and its restricted row exactly for an
// overdraft of 0 or more.
// The first byte 0xF9 makes the rest a player profile answer for the real profile table, with "show" as the show
// parameters of the lobby's identity creation child view: a showing, a shuffle, a submit and the player's
// closing. Never a crash; a text shown is the alias to replace, anything else replaces none; the avatar chosen is
// 0 or positive.
// The first byte 0xFC makes the rest 210226's payload for the detached lobbies service over a modules manager of
// the fuzzer's own (no windows; the active count from the payload's length): never a crash; at most one module is
// asked for, and only for a whole number above 0 while under the open-modules limit.
// Other first bytes of 120 to 127 (with or without the sender bit) feed the lobby's bar views on a stage of their own:
// 109011 to the mailbox button and the slide menu, the token's data to the slide menu's filter and lines, the
// value of the balloon's viewed setting, and the balloon's configuration. Never a crash; the mailbox shows for a
// count of 1 or more only, with the count in decimal.

#include <filesystem>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/mtt/detached/CDetachedSpecificMttLobbyService.h"
#include "framework/app/CGameModulesManager.h"
#include "client/lobby/container/CTalvekLobbyIdentityCreateView.h"
#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "client/lobby/bottombar/CTalvekLobbyNewFeatureInfoBalloon.h"
#include "client/lobby/bottombar/CTalvekLobbyUnreadMessagesButton.h"
#include "client/lobby/slidemenu/CTalvekLobbySlideMenu.h"
#include "client/lobby/welcome/CTalvekWelcomeScreen.h"
#include "client/lobby/welcome/CTalvekWelcomeScreenDailySpecialsPage.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyNewTicketGiftScene.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalancePopup.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalanceWidget.h"
#include "pokerlib/db/tables/account/CKtvPokerDBBalanceTable.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/ui/menus/CKtvGenericSlideMenuDataProvider.h"
#include "shared/variant/CKtvObject.h"
#include "framework/displayobj/CDisplayObject.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

namespace {

// The low seven bits of an input's first byte, modulo the 36 entries, pick the id: 4 and 40 both
// give 109003. Bytes whose low bits are 120 or more go elsewhere, so the first twelve entries have
// four low-bit values each and the rest three. Adding, removing or moving an entry changes what
// saved inputs mean, and some ids are tested by number again after the message is sent.
constexpr int kIds[] = {108996, 108992, 108994, 108999, 109003, 108715, 108716, 108717, 108718, 110305,
                        111266, 111269, 111274, 111276, 111268, 111271, 210200, 210257, 111242, 111291,
                        110270, 208295, 111192, 111193, 111194, 111195, 111196, 111197, 108993, 109031,
                        108197, 4102, 210232, 208293, 110212, 109052};

// Records what the lobby opens, answering a code the input chose.
class CFuzzTables : public ktvpokerlib::IKtvPokerTablesManager {
public:
    // One call of OpenNewTable. The type is kept as a plain int so that IsTableType can judge
    // values outside the enumerators too.
    struct SOpen {
        int nType;
        CKtvVariant params;
    };
    // Grows with each open and belongs to a global object, so it has to be cleared before a
    // message is sent. Otherwise the checks would judge opens of an earlier input.
    std::vector<SOpen> vecOpens;
    // The answer given to each open, set from the input's length before the message goes out, so
    // that the lobby meets differing results.
    int32_t nCode = 0;
    // A limit of 4 with 2 tables counted as opened leaves room by these two numbers, so they do
    // not by themselves stand in the way of an open.
    uint32_t GetMaxAllowedOpenedTablesLimit() override { return 4; }
    uint32_t GetOpenedTablesCount(bool, bool) override { return 2; }
    uint32_t GetOpenedTablesCountByTableType(ktvpokerlib::ePokerTableTypes) override { return 0; }
    uint32_t GetUnopenedTablesCount() override { return 0; }
    bool OpenClosedActiveTables() override { return false; }
    void StoreTempCashGameInitialBuyInValue(const TKtvString<char>&, int64_t) override {}
    TKtvString<char> GetNewUniqueInstanceId() override { return "1000"; }
    bool IsAllowedToOpenNewTablesBySpecificTablesLimit(int32_t) override { return true; }
    int32_t GetSpecificTablesLimitValue() override { return 3; }
    int32_t OpenNewTable(eTableType eType, const CKtvVariant& params) override
    {
        // The open is recorded before the code is returned, so it is checked afterwards whichever
        // result the lobby was given.
        vecOpens.push_back({eType, params});
        return nCode;
    }
    std::shared_ptr<ktvpokerlib::IKtvPokerTable> GetTable(const TKtvString<char>&) override { return nullptr; }
    std::shared_ptr<ktvpokerlib::IKtvPokerTable> GetTable(const uint64_t&) override { return nullptr; }
    ktvpokerlib::CPokerTablesPriorityQueue* GetPriorityQueue() override { return nullptr; }
    bool IsPriorityQueueActionBlocked() override { return false; }
    bool ChangeTableInstance(const TKtvString<char>&, const TKtvString<char>&) override { return false; }
    TKtvString<char> GetTableGameModuleNameByType(eTableType, const ktvpokerlib::IKtvPokerTable::CPokerTableParameters&) override
    {
        return {};
    }
    bool CloseQueuedTablesWithLeave() override { return false; }
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    bool OpenTableByActiveRecordData(const __SActiveTableRecord__&) override { return false; }
    bool SubscribeCashGamesTopScoresUpdate(const TKtvString<char>&) override { return false; }
    bool UnsubscribeCashGamesTopScoresUpdate(const TKtvString<char>&) override { return false; }
    bool GetCashGameTopScores(uint32_t, std::vector<int64_t>&) override { return false; }
};

// The lobby without a window: its boxes are counted.
class CFuzzLobby : public CTalvekLobby {
public:
    // Starts at 0 for each input because the lobby object is made anew for every message.
    int nBoxes = 0;
    // Takes the place of the real box: it counts the request, frees the result callback that comes
    // with it and reports success. The callback is not run, so no answer of a user reaches the
    // lobby.
    bool ShowAppModalMessageBox(const SModalMessageBoxShowData& data) override
    {
        ++nBoxes;
        // The override has taken over the box's data, and nobody else frees this callback here;
        // without the delete each box would leak it. A null pointer is fine for delete.
        delete data.pResultFunc;
        return true;
    }
};

// The closed set of types an open may carry: 0 to 3, 100 and 101. A type the lobby starts to use
// must be added here, or a correct open ends in a trap.
bool IsTableType(int nType)
{
    return nType == 0 || nType == 1 || nType == 2 || nType == 3 || nType == 100 || nType == 101;
}

// A whole number of 0 to 2^32 - 1 of an integer or real kind.
bool IsId32(const CKtvVariant* p)
{
    // A map without the field gives a null pointer, which counts as no id.
    if (!p)
        return false;
    const auto t = p->GetType();
    // JSON numbers may arrive as reals, so a real passes when it has no fraction: 7.0 does, 7.5
    // does not.
    if (t == CKtvVariant::Type::FLOAT || t == CKtvVariant::Type::DOUBLE) {
        const double d = p->AsDouble();
        // The range is tested before the cast because converting a double outside the range of
        // uint64_t is undefined behaviour. NaN fails the first comparison. 7.5 is cast to 7 and no
        // longer equals itself, and 4294967296.0 is past the upper bound.
        return d >= 0 && d <= 4294967295.0 && static_cast<double>(static_cast<uint64_t>(d)) == d;
    }
    // Relies on the integer kinds lying together in the enumeration, from BYTE to UINT64. A kind
    // added between them would be accepted as an integer.
    if (t < CKtvVariant::Type::BYTE || t > CKtvVariant::Type::UINT64)
        return false;
    // UINT64 is read unsigned and needs just the upper bound; the other integer kinds are read
    // signed, so a negative value has to be refused as well.
    return t == CKtvVariant::Type::UINT64 ? p->AsUInt64() <= 4294967295ull
                                          : p->AsInt64() >= 0 && p->AsInt64() <= 4294967295ll;
}

// Number of elements of a list or a map, and 0 for any other kind. Two scalars therefore compare
// equal by size, and the caller has to compare their types separately.
size_t SizeOf(const CKtvVariant& v)
{
    return v.GetType() == CKtvVariant::Type::VECTOR || v.GetType() == CKtvVariant::Type::MAP ? v.GetSize() : 0;
}

// Lives for the whole process, because the service query installed in LLVMFuzzerInitialize hands
// out its address and captures nothing. What one input leaves in it is still there for the next.
CFuzzTables g_tables;

// ---- The welcome screen's selectors.
namespace dbread = ktvpokerlib::dbread;
// Names the failing part in the welcome screen's checks. The gift, balance and identity parts make
// a check object of their own with their own name.
const CFuzzCheck Check("lobby messages (welcome screen)");
constexpr uint8_t WELCOME_SETTINGS_SELECTOR = 0xFE;
constexpr uint8_t WELCOME_EVENT_SELECTOR = 0xFF;
// Bounds the work of one input: it caps the tournaments put into the table and also the tags
// copied into an event record. Entries beyond the 64th are ignored.
constexpr size_t MAX_TOURNAMENTS = 64;

// The daily-specials promotion reduced to two settable answers, the active event's id and today's
// record. The two questions about active games are answered with no.
class CFuzzDailyItem : public ktvpokertest::TStubPromotionProviderItem<ktvpokerlib::IDailySpecialsPromotionProviderItem> {
public:
    int32_t GetCurrentlyActiveEventId() override { return nEvent; }
    const std::shared_ptr<EventRecord>& GetTodayEventRecordPtr() const override { return spToday; }
    bool HasActivePromoTodayByGameTags(const std::vector<TKtvString<char>>&, int32_t) override { return false; }
    bool IsActivePromoGameTodayById(int32_t, int32_t) override { return false; }
    int32_t nEvent = 0;
    // Handed out by reference, so a caller that keeps the reference sees a later assignment or
    // reset. Null means that there is no record for today.
    std::shared_ptr<EventRecord> spToday;
};

// Stands for the promotions service and owns the one provider item. Changing the fields of that
// item before a view is created is how an input reaches the views through this service.
class CFuzzPromotionsHelper : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return bMonetary; }
    // Gives the same item for any name and flag. The cast to the interface comes before the
    // pointer is stored as void*, since the caller can only turn it back into exactly that
    // interface type.
    bool QueryProviderItem(const char*, bool, void** ppItem) override
    {
        *ppItem = static_cast<ktvpokerlib::IDailySpecialsPromotionProviderItem*>(&item);
        return true;
    }
    bool bMonetary = true;
    CFuzzDailyItem item;
};

// An application database that knows two tables, both real, and refuses every other id. The
// pointers it gives out lead into this object, so it has to outlive the views that asked for them.
class CWelcomeDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The ids are compared as text through std::string, not by pointer, so equal ids match
        // wherever their characters are stored.
        if (std::string(pszIID) == ktvpokerlib::IKtvCommonDBUserSettingsTable::IID)
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&settings);
        else if (std::string(pszIID) == ktvpokerlib::IKtvPokerDBTournamentsDataTable::IID)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentsDataTable*>(&tournaments);
        else
            return false;
        return true;
    }
    ktvpokerlib::CKtvCommonDBUserSettingsTable settings;
    ktvpokerlib::CKtvPokerDBTournamentsDataTable tournaments;
};

// Shared by all inputs like g_tables. The event id, today's record and the monetary flag are set
// by the welcome functions before a view is created.
CFuzzPromotionsHelper g_promotions;

// The lobby's bar views: the real configuration, token and settings tables, views bound on a stage of a
// recording window.
class CBarDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // Each branch casts to the very interface the id names before storing the void pointer. An id
    // that is not listed gives false and leaves the caller's pointer untouched.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        const std::string strIID(pszIID);
        if (strIID == ktvpokerlib::IKtvCommonDBAppConfigTable::IID)
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBAppConfigTable*>(&config);
        else if (strIID == ktvpokerlib::IKtvPokerTokenData::IID)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&token);
        else if (strIID == ktvpokerlib::IKtvCommonDBUserSettingsTable::IID)
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&settings);
        else
            return false;
        return true;
    }
    ktvpokerlib::CKtvCommonDBAppConfigTable config;
    ktvpokerlib::CKtvPokerTokenData token;
    ktvpokerlib::CKtvCommonDBUserSettingsTable settings;
};

// Turns text into a variant, for the input as well as for the fixed trees and definitions. A
// parser that throws may have filled the value halfway, so it is cleared and the caller goes on
// with an empty one. The parser's return value is not looked at: malformed input is a normal case
// here, not a failure.
CKtvVariant ParseText(const std::string& strText)
{
    CKtvVariant value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        value.Clear();
    }
    return value;
}

// The screen's layout, its pages and their faces.
constexpr const char* WELCOME_TREE = R"({"type": "framelayout", "id": "ws", "children": [
    {"type": "button", "id": "wsButtonPrevPage"}, {"type": "button", "id": "wsButtonNextPage"},
    {"type": "gameLabAccordion", "id": "wsAccordionCtrl"},
    {"type": "checkbox2frame", "id": "wsCheckboxDoNotShow"}, {"type": "text", "id": "wsTextLabelCheckboxDoNotShow"}]})";
// The patterns are positions among the children of the matching landscape group: "buttonClose" is
// "3", the fourth child and the only button of "pbLandscape". Inserting a child shifts the
// positions after it. The prefixes "pb", "bm" and "ds" are joined with "Configuration" and
// "Landscape" to find the entries. Both pages keep their do-not-show list under "wsDns", the
// setting that FuzzWelcomeSettings fills and compares.
constexpr const char* WELCOME_DEFINITIONS = R"({
  "defLobbyWelcomeScreenConfiguration": {"prefixPageBaseDefId": "pb", "prefixPageBookmarkDefId": "bm", "pages": [
      {"id": "first", "settingsKeyShowTime": "wsDay", "settingsKeyDoNotShow": "wsDns"},
      {"id": "dailySpecials", "prefixPageDefId": "ds", "settingsKeyDoNotShow": "wsDns", "forceShowForDoNotShow": true}]},
  "pbConfiguration": {"childrenPatterns": {"landscape": {"pageMainBackground": "0", "pageFakeBackground": "1",
      "containerContentInjection": "2", "buttonClose": "3"}}},
  "pbLandscape": {"type": "group", "children": [{"type": "quad"}, {"type": "quad"}, {"type": "group"}, {"type": "button"}]},
  "bmConfiguration": {"childrenPatterns": {"landscape": {"textPageTitle": "0"}}},
  "bmLandscape": {"type": "group", "children": [{"type": "text"}]},
  "dsConfiguration": {"mttExcludeStarted": true, "childrenPatterns": {"landscape": {"textEventName": "0",
      "textEventDescription": "1", "imgEventIcon": "2", "textStartsLabel": "3", "textStartsLabelValue": "4",
      "textEndsLabel": "5", "textEndsLabelValue": "6"}}},
  "dsLandscape": {"type": "group", "children": [{"type": "text"}, {"type": "text"}, {"type": "image"},
      {"type": "text"}, {"type": "text"}, {"type": "text"}, {"type": "text"}]}})";

// Counts the elements equal to the id and passes over those that are not numbers, since the list
// comes from the input and can hold anything. In [5, 8, 5] the id 5 occurs twice.
int64_t Occurrences(const CKtvVariant& value, int64_t nId)
{
    int64_t n = 0;
    for (size_t i = 0; i < dbread::VectorSize(&value); ++i)
        n += dbread::IsNumber(dbread::At(value, i)) && dbread::Int64(dbread::At(value, i)) == nId ? 1 : 0;
    return n;
}

// Puts the input's settings and event id in place, shows the screen, ticks its box and compares
// the do-not-show list from before with the one after. The settings must be written before Create
// and Show so that the screen starts from them.
void FuzzWelcomeSettings(const CKtvVariant& value, CWelcomeDatabase& database, libzarn::CStage& stage,
                         CKtvObject& definitions)
{
    // Links a key of the input to the setting it fills, named as in WELCOME_DEFINITIONS. A key
    // that is missing leaves its setting unset, which is a case of its own for the screen.
    for (const auto& [pszKey, pszSetting] : {std::pair{"show", "wsDay"}, std::pair{"dns", "wsDns"}}) {
        if (const CKtvVariant* pValue = dbread::Find(value, pszKey))
            database.settings.SetValue(pszSetting, *pValue);
    }
    g_promotions.item.nEvent = dbread::Int(dbread::Find(value, "event"));
    CTalvekWelcomeScreen screen;
    // With some settings the screen has nothing to show. That is a legitimate outcome, and without
    // a shown screen there is no box to tick.
    if (!screen.Create(stage.GetDisplayObjectPtr("ws"), &definitions) || !screen.Show(true))
        return;
    CKtvVariant before;
    // When nothing is stored yet, the variant is meant to stay empty and serves as a list without
    // entries.
    database.settings.GetValue("wsDns", before);
    // The static cast is right only because the tree declares this object as "checkbox2frame" and
    // LLVMFuzzerInitialize registers the class for its type. Changing the type in the tree would
    // make the cast invalid.
    auto* pBox = static_cast<ktvpokerlib::CCheckBox2Frame*>(stage.GetDisplayObjectPtr("wsCheckboxDoNotShow").get());
    // No real touch takes place, so the box is set to ticked by hand first and the message is sent
    // in its name afterwards. The screen then finds the ticked state when it handles the message.
    pBox->SetSelectedState(true);
    screen.OnMessage(pBox, 514, CKtvVariant());
    CKtvVariant after;
    const int64_t nEvent = g_promotions.item.nEvent;
    // The list is judged only when there is an event and the tick changed the setting. A list from
    // the input may already be too long or hold repeats, and an untouched one says nothing about
    // the screen.
    if (nEvent > 0 && database.settings.GetValue("wsDns", after) && !(before == after)) {
        Check(dbread::VectorSize(&after) <= CTalvekWelcomeScreen::MAX_DO_NOT_SHOW_EVENTS, "the do-not-show list is capped");
        // Repeats that came with the input are allowed to stay. With three entries of the event
        // before, up to three may remain; with none before, the bound is 1, the one entry the tick
        // adds.
        Check(Occurrences(after, nEvent) <= std::max<int64_t>(1, Occurrences(before, nEvent)), "no duplicate appended");
    }
    screen.Show(false);
}

// Copies an event of the input into the record type the page reads. Fields may be missing or of
// the wrong kind; the dbread helpers do the conversion, and a missing type is given as -1.
std::shared_ptr<ktvpokerlib::IDailySpecialsPromotionProviderItem::EventRecord> EventRecordOf(const CKtvVariant& event)
{
    auto spRecord = std::make_shared<ktvpokerlib::IDailySpecialsPromotionProviderItem::EventRecord>();
    spRecord->nId = dbread::Int(dbread::Find(event, "id"));
    spRecord->nEventTableType = dbread::Int(dbread::Find(event, "type"), -1);
    spRecord->ullStart = dbread::UInt64(dbread::Find(event, "start"));
    spRecord->ullEnd = dbread::UInt64(dbread::Find(event, "end"));
    const CKtvVariant* pTags = dbread::Find(event, "tags");
    // The tags are dereferenced only inside the loop, so an absent or empty list gives a record
    // without tags. At most 64 are taken.
    for (size_t i = 0; i < dbread::VectorSize(pTags) && i < MAX_TOURNAMENTS; ++i)
        spRecord->vecTags.push_back(dbread::String(dbread::At(*pTags, i)));
    return spRecord;
}

// Fills the tournaments table and today's record, then creates the daily-specials page directly on
// the accordion object, without the welcome screen around it. Table and record come first because
// the page reads them while it is created and shown.
void FuzzWelcomeEvent(const CKtvVariant& value, CWelcomeDatabase& database, libzarn::CStage& stage,
                      CKtvObject& definitions)
{
    const CKtvVariant* pTournaments = dbread::Find(value, "tournaments");
    for (size_t i = 0; i < dbread::VectorSize(pTournaments) && i < MAX_TOURNAMENTS; ++i) {
        CKtvVariant wrapper;
        // Ids are counted from 1, so each entry gets a distinct one and none is 0: the third
        // entry, with i = 2, gets "trid" 3. Without distinct ids the entries would fall onto the
        // same tournament.
        wrapper.AddToMap("trid", static_cast<unsigned long long>(i + 1));
        wrapper.AddToMap("rules", *dbread::At(*pTournaments, i));
        database.tournaments.Update(wrapper, "rules", 0.0);
    }
    const CKtvVariant* pEvent = dbread::Find(value, "event");
    // An event that is missing or not an object means no record today, a case the page has to cope
    // with too.
    g_promotions.item.spToday = dbread::IsMap(pEvent) ? EventRecordOf(*pEvent) : nullptr;
    g_promotions.bMonetary = dbread::Bool(dbread::Find(value, "monetary"), true);
    CKtvVariant params = ParseText(R"({"prefixPageBaseDefId": "pb", "prefixPageBookmarkDefId": "bm", "prefixPageDefId": "ds"})");
    CTalvekWelcomeScreenDailySpecialsPage page;
    // The parameters carry the prefixes by which the page finds its definitions, so they have to
    // be set before Create.
    page.SetCreationParams(params);
    if (page.Create(stage.GetDisplayObjectPtr("wsAccordionCtrl"), &definitions))
        page.Show(true);
    // Asked for outside the condition on purpose of coverage: the label has to be available even
    // from a page whose Create failed.
    TKtvString<char> strLabel;
    page.GetDoNotShowCheckBoxTextLabel(strLabel);
    // The promotions object outlives this call, so the record is dropped here; the next input
    // would otherwise start with today's event of this one.
    g_promotions.item.spToday.reset();
}

// Builds the surroundings both welcome inputs share: database, window, stage, layout and
// definitions. The selector then decides which of the two functions gets them.
void FuzzWelcomeScreen(uint8_t nSelector, const CKtvVariant& value)
{
    auto spDatabase = std::make_shared<CWelcomeDatabase>();
    // Installed before any display object exists, because views ask the application factory for
    // their tables. It is taken out again after the inner block, when the stage and everything on
    // it are gone.
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    {
        // Declared before the stage, which holds its address. Locals are destroyed in reverse
        // order, so the stage goes first and does not outlive its window.
        ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
        auto spStage = std::make_shared<libzarn::CStage>(&window);
        spStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                              ParseText(WELCOME_TREE)),
                          true);
        // The object below gets the address of this variant's map, not a map of its own, so the
        // variant must be a named local that lives as long as the object is used.
        const CKtvVariant definitions = ParseText(WELCOME_DEFINITIONS);
        CKtvObject object(&definitions.AsMap());
        if (nSelector == WELCOME_SETTINGS_SELECTOR)
            FuzzWelcomeSettings(value, *spDatabase, *spStage, object);
        else
            FuzzWelcomeEvent(value, *spDatabase, *spStage, object);
    }
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

// ---- The gift scene's selector.
constexpr uint8_t GIFT_SCENE_SELECTOR = 0xFD;

// Knows the tickets table alone; any other table id is refused.
class CGiftDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::string(pszIID) != ktvpokerlib::IKtvPokerDBCashGamesTicketsTable::IID)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvPokerDBCashGamesTicketsTable*>(&tickets);
        return true;
    }
    ktvpokerlib::CKtvPokerDBCashGamesTicketsTable tickets;
};

// The tag's "giftConfig" is the key under which FuzzGiftScene supplies the configuration. The
// texts start empty, and the ticket counter's text sits in a container of its own whose visibility
// is checked.
constexpr const char* GIFT_TREE = R"({"type": "group", "id": "gift", "tag": {"configurationDefId": "giftConfig"},
    "children": [{"type": "quad", "id": "giftTouchCover"}, {"type": "text", "id": "giftTextHeader", "text": ""},
      {"type": "text", "id": "giftTextTicketFlopsLeftValue", "text": ""}, {"type": "text", "id": "giftTextTicketName", "text": ""},
      {"type": "group", "id": "giftContainerTicketsCounter", "children": [
        {"type": "text", "id": "giftTextTicketsCount", "text": ""}]}]})";

// Fills the table with two fixed tickets and lets the input act as the show parameters. Since the
// table is known, the scene's choice can be checked against it exactly.
void FuzzGiftScene(const CKtvVariant& value)
{
    const CFuzzCheck GiftCheck("lobby messages (gift scene)");
    auto spDatabase = std::make_shared<CGiftDatabase>();
    // The first cell of each row is the ticket's id. The check on the chosen ticket lists the same
    // two ids, 7 and 1, so the rows and that check have to be changed together.
    spDatabase->tickets.Update(ParseText(R"({"cgtickets": [[7, "Gift", 100, 1000, 4102444800, 500, 12, 10, {}, "active", 1, 0],
        [1, "One", 100, 1000, 4102444800, 500, 0, 3, {}, "active", 1, 0]]})"), false);
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    {
        ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
        auto spStage = std::make_shared<libzarn::CStage>(&window);
        spStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                              ParseText(GIFT_TREE)),
                          true);
        const CKtvVariant definitions = ParseText(R"({"giftConfig": {"spineMainAnimationIds": ["a", "b", "c"]}})");
        CKtvObject object(&definitions.AsMap());
        ktvpokerlib::CKtvPokerLobbyNewTicketGiftScene scene;
        if (scene.Create(spStage->GetDisplayObjectPtr("gift"), &object)) {
            // The parameters come before the id is read and before Show, since the ticket follows
            // from them.
            scene.SetShowParams(value);
            const uint32_t uTicket = scene.GetTicketId();
            // 0 stands for no ticket, which is the proper result for parameters that match neither
            // row.
            GiftCheck(uTicket == 0 || uTicket == 7 || uTicket == 1, "only a ticket of the table");
            const bool bShown = scene.Show(true);
            // Compared in both directions: a scene shown without a ticket fails, and so does a
            // ticket that is not shown.
            GiftCheck(bShown == (uTicket != 0), "shown exactly with a ticket");
            if (bShown) {
                const bool bCounter = spStage->GetDisplayObjectPtr("giftContainerTicketsCounter")->GetVisible();
                GiftCheck(bCounter == (scene.GetNewTicketsCount() >= 2), "the counter shows for two or more");
                // Sent only while the scene is shown, in the name of the cover object, in place of
                // a real touch.
                scene.OnMessage(spStage->GetDisplayObjectPtr("giftTouchCover").get(), 514, CKtvVariant());
            }
            // Runs after a refused Show as well, so hiding a scene that was not shown is covered
            // too.
            scene.Show(false);
        }
    }
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

// ---- The balance views' selector.
constexpr uint8_t BALANCE_SELECTOR = 0xF8;

// Offers the real balance table and the real user settings, the two tables filled by
// FuzzBalanceViews before the views are created.
class CBalanceDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::string(pszIID) == ktvpokerlib::IKtvPokerDBBalanceTable::IID) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBBalanceTable*>(&balance);
            return true;
        }
        if (std::string(pszIID) == ktvpokerlib::IKtvCommonDBUserSettingsTable::IID) {
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&settings);
            return true;
        }
        return false;
    }
    ktvpokerlib::CKtvPokerDBBalanceTable balance;
    ktvpokerlib::CKtvCommonDBUserSettingsTable settings;
};

// A popup whose slides run on a juggler the input advances.
class CFuzzBalancePopup : public ktvpokerlib::CKtvPokerLobbyBalancePopup {
public:
    // Hands the popup a juggler that nothing else advances, so its slide moves only when the
    // function below says so. The raw pointer stays valid as long as the popup holds the shared
    // one.
    libzarn::IJuggler* GetSlideJuggler() const override { return spJuggler.get(); }
    std::shared_ptr<libzarn::CJuggler> spJuggler = std::make_shared<libzarn::CJuggler>();
};

// The ids of the children repeat the id of their view, "bw" for the widget and "bp" for the popup,
// apart from the popup's balance text, which has a full name. The checks look objects up by these
// ids.
constexpr const char* BALANCE_TREE = R"({"type": "group", "id": "root", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "bw", "width": 100, "height": 30, "children": [
      {"type": "text", "id": "bwBalanceText", "width": 100, "height": 20},
      {"type": "group", "id": "bwOpenedIndicator"}, {"type": "group", "id": "bwHiddenIndicator"}]},
    {"type": "group", "id": "bp", "width": 300, "height": 200, "children": [
      {"type": "text", "id": "lobbyBalanceWidgetPopupBalanceText"},
      {"type": "group", "id": "bpRestrictedBalanceContainer", "tag": {"colorHightlight": 1, "colorNormal": 2}},
      {"type": "text", "id": "bpRestrictedBalanceLabel"}, {"type": "text", "id": "bpRestrictedBalanceValueText"},
      {"type": "group", "id": "bpMoneyInPlayContainer"}, {"type": "text", "id": "bpMoneyInPlayText"},
      {"type": "group", "id": "bpTournamentTicketsContainer"}, {"type": "text", "id": "bpTournamentTicketsBalanceLabel"},
      {"type": "text", "id": "bpTournamentTicketsBalanceValueText"}]}]})";

// Reads a text by object id. A missing object and one without the text field interface both give
// an empty string, so the comparison in the caller decides and no null pointer is followed.
std::string TextOf(libzarn::CStage& stage, const char* pszId)
{
    const std::shared_ptr<libzarn::IDisplayObject> spObject = stage.GetDisplayObjectPtr(std::string(pszId));
    auto* pText = spObject ? static_cast<libzarn::ITextField*>(
                                 spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pText ? std::string(pText->GetText().c_str()) : std::string();
}

// Stores the input as a balance answer, creates both views on the fixed tree, sends them their
// messages and compares the texts and visibilities with what the table and the popup report. The
// formatter is installed beside the database, because the views need both.
void FuzzBalanceViews(const CKtvVariant& value)
{
    const CFuzzCheck BalanceCheck("lobby messages (balance views)");
    auto spDatabase = std::make_shared<CBalanceDatabase>();
    auto spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
    {
        CKtvVariant answer;
        // The table expects the figures under "balance", so an input of {"eur": 5} is passed on as
        // {"balance": {"eur": 5}}.
        answer.AddToMap("balance", value);
        spDatabase->balance.Update(answer);
        // A missing key leaves the setting unset, so the widget's own default is exercised as
        // well.
        if (const CKtvVariant* pShow = dbread::Find(value, "showBalance"))
            spDatabase->settings.SetValue(ktvpokerlib::CKtvPokerLobbyBalanceWidget::SHOW_BALANCE_SETTINGS_KEY, *pShow);
        const CKtvVariant* pInPlay = dbread::Find(value, "inPlay");
        ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
        auto spStage = std::make_shared<libzarn::CStage>(&window);
        spStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                              ParseText(BALANCE_TREE)),
                          true);
        ktvpokerlib::CKtvPokerLobbyBalanceWidget widget;
        CFuzzBalancePopup popup;
        // The tree is fixed and the input has no part in it, so a failing Create is an error and
        // not a case to skip.
        BalanceCheck(widget.Create(spStage->GetDisplayObjectPtr("bw"), nullptr), "the widget is created");
        BalanceCheck(popup.Create(spStage->GetDisplayObjectPtr("bp"), nullptr), "the popup is created");
        widget.Show(true);
        popup.Show(true);
        // Moves the popup's slide on before its messages arrive. Without this call the slide would
        // stand still, as no frame loop runs here.
        popup.spJuggler->AdvanceTime(1000);
        // An input without "inPlay" still sends the message, with an empty payload.
        popup.OnMessage(nullptr, 108708, pInPlay ? *pInPlay : CKtvVariant());
        widget.OnMessage(nullptr, 108692, CKtvVariant());
        popup.OnMessage(nullptr, 108692, CKtvVariant());
        spStage->Lock();
        // The expected text goes through the same formatter and mode as the widget's, so the
        // comparison tests which amount is shown and does not repeat the rules of formatting.
        const std::string strEuro(spFormatter->FormatEuro(spDatabase->balance.GetEuros(), libzarn::FORMAT_AMOUNT_AUTO).c_str());
        // The hidden indicator tells that the amount is masked. The text is then left out of the
        // comparison, since it is the mask and not the amount.
        const bool bMasked = spStage->GetDisplayObjectPtr(std::string("bwHiddenIndicator"))->GetVisible();
        BalanceCheck(bMasked || TextOf(*spStage, "bwBalanceText") == strEuro, "the widget shows the euro amount");
        // The expectation is built from the popup's own amount. The check therefore ties the text
        // to the value the popup holds; how the payload was read into that value is not judged.
        const std::string strInPlay(spFormatter->FormatEuro(popup.GetMoneyInPlay(), libzarn::FORMAT_AMOUNT_AUTO).c_str());
        BalanceCheck(TextOf(*spStage, "bpMoneyInPlayText") == strInPlay, "the popup shows the money in play");
        const bool bRestricted = spStage->GetDisplayObjectPtr(std::string("bpRestrictedBalanceContainer"))->GetVisible();
        // An equality, so the row must be shown at 0 and above and hidden below: an overdraft of 0
        // shows it, one of -1 does not.
        BalanceCheck(bRestricted == (spDatabase->balance.GetOverdraftAmount() >= 0),
                     "the restricted row shows for an overdraft of 0 or more");
        spStage->Unlock();
        popup.OnMessage(nullptr, 108992, CKtvVariant());
        widget.OnMessage(nullptr, 108992, CKtvVariant());
    }
    // Both globals are cleared after the block, when widget, popup and stage are destroyed, so no
    // view is left that could ask for them.
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

// ---- The identity creation child view's selector.
constexpr uint8_t IDENTITY_SELECTOR = 0xF9;

// Offers the player profile and the user settings. The profile is filled from the input; the
// settings start empty for each one.
class CIdentityDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::string(pszIID) == ktvpokerlib::IKtvPokerDBPlayerProfileTable::IID) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBPlayerProfileTable*>(&profile);
            return true;
        }
        if (std::string(pszIID) == ktvpokerlib::IKtvCommonDBUserSettingsTable::IID) {
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&settings);
            return true;
        }
        return false;
    }
    ktvpokerlib::CKtvPokerDBPlayerProfileTable profile;
    ktvpokerlib::CKtvCommonDBUserSettingsTable settings;
};

constexpr const char* IDENTITY_HOST = R"({"type": "framelayout", "id": "host", "width": 320, "height": 240})";

// Puts the view's definitions together as JSON text, since the four cells of a row and the three
// buttons differ only in position or name. The result is parsed at each call.
std::string IdentityDefinitions()
{
    std::string strCells;
    // Cells of width 40 stand at x = 0, 50, 100 and 150, so the last ends at 190 within the row's
    // 200. The comma goes before every cell but the first, as JSON allows none at the end of a
    // list. The five children of a cell follow the order of the positions "0" to "4" in the item's
    // patterns.
    for (int n = 0; n < 4; ++n)
        strCells += std::string(n ? "," : "") + R"({"type": "group", "x": )" + std::to_string(n * 50) +
                    R"(, "width": 40, "height": 40, "children": [{"type": "quad"}, {"type": "ktvpokeravatar"},
                      {"type": "group"}, {"type": "group"}, {"type": "group"}]})";
    // Joins the suffix to the view's prefix: "ButtonSubmit" becomes the id "idvButtonSubmit",
    // which the message loop in FuzzIdentityChildView looks up.
    const auto group = [](const char* pszSuffix) {
        return std::string(R"({"type": "group", "id": "idv)") + pszSuffix + R"(", "width": 20, "height": 20})";
    };
    return R"({"defCreateIdentityViewListItemLandscape": {"type": "group", "width": 200, "height": 40,
        "itemChildrenPatters": {"avatarFrameNormal": "0", "avatar": "1", "labelNew": "2", "labelLocked": "3",
        "avatarFrameSelected": "4"}, "children": [)" + strCells + R"(]},
      "idPageLandscape": {"type": "framelayout", "id": "idv", "layout_size": [320, 240], "children": [
        {"type": "ktvpokeravatar", "id": "idvAvatar", "width": 40, "height": 40},
        {"type": "editbox", "id": "idvAliasInput", "width": 100, "height": 20},
        {"type": "text", "id": "idvInfoText", "width": 300, "height": 30},
        {"type": "listview", "id": "idvAvatarsList", "layout_size": [200, 120]}, )" +
           group("ButtonSubmit") + "," + group("ButtonCancel") + "," + group("ButtonShuffle") + "]}}";
}

// Loads the profile from the input, creates the child view on a plain host and, if it can be
// shown, presses its buttons. The avatar id is checked after the showing and after each press.
void FuzzIdentityChildView(const CKtvVariant& value)
{
    const CFuzzCheck IdentityCheck("lobby messages (identity child view)");
    auto spDatabase = std::make_shared<CIdentityDatabase>();
    spDatabase->profile.Update(value, "getplayerprofile");
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    {
        ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
        auto spStage = std::make_shared<libzarn::CStage>(&window);
        spStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                              ParseText(IDENTITY_HOST)),
                          true);
        const CKtvVariant definitions = ParseText(IdentityDefinitions());
        CKtvObject object(&definitions.AsMap());
        CTalvekLobbyIdentityCreateView view;
        // "idPage" leads to the "idPageLandscape" entry of the definitions. It has to be set
        // before Create, which builds the page from it.
        view.SetCreationParams(ParseText(R"({"pageContainerDefPrefix": "idPage"})"));
        IdentityCheck(view.Create(spStage->GetDisplayObjectPtr("host"), &object), "the child view is created");
        const CKtvVariant* pShow = dbread::Find(value, "show");
        // A copy, so the view's parameters do not depend on the input's variant. Without a "show"
        // key an empty variant is used, and then no alias may be replaced.
        const CKtvVariant show = pShow ? CKtvVariant().CopyFrom(*pShow) : CKtvVariant();
        view.SetShowParams(show);
        if (view.Show(true)) {
            const std::string strReplace(view.GetReplaceAlias().c_str());
            // Both sides are read as C strings, so a text with a zero character inside is compared
            // up to that character. For any kind other than a text the alias has to be empty.
            IdentityCheck(show.GetType() == CKtvVariant::Type::STRING ? strReplace == show.AsString().c_str()
                                                                       : strReplace.empty(),
                          "only a text shown is the alias to replace");
            IdentityCheck(view.GetCurrentAvatarId() >= 0, "the avatar is 0 or positive");
            // The order matters: shuffle changes the choice, submit then acts on it, and cancel
            // comes last, when a submit may already be under way.
            for (const char* pszId : {"idvButtonShuffle", "idvButtonSubmit", "idvButtonCancel"}) {
                view.OnMessage(spStage->GetDisplayObjectPtr(pszId).get(), 514, CKtvVariant());
                IdentityCheck(view.GetCurrentAvatarId() >= 0, "the avatar stays 0 or positive");
            }
            // Sent after the buttons, so the view meets it in whatever state they left behind.
            view.OnMessage(nullptr, 108992, CKtvVariant());
        }
        view.Show(false);
    }
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

// The quad "promo" is the object the balloon's configuration links to. The menu's list pattern "0"
// means its first child, the list view, and its prefix "m" leads to the "mItems..." entries of the
// definitions. The mailbox starts hidden, so a visible one after the message is the view's doing.
constexpr const char* kBarTree = R"({"type": "group", "id": "bar", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "lobbyOpenMailbox", "visible": false, "children": [
        {"type": "button", "id": "lobbyOpenMailboxButton"},
        {"type": "text", "id": "lobbyOpenMailboxUnreadMailText"}]},
    {"type": "quad", "id": "promo", "x": 200, "y": 200, "width": 40, "height": 40},
    {"type": "group", "id": "balloon", "tag": {"configDefId": "balloonConfig"}, "children": [
        {"type": "quad", "width": 100, "height": 50}, {"type": "quad", "x": 40, "y": 40, "width": 20, "height": 10},
        {"type": "text", "id": "balloonTextInfo"}]},
    {"type": "group", "id": "menu", "tag": {"itemsDefPrefix": "m", "menuListPattern": "0"}, "children": [
        {"type": "listview", "width": 160, "height": 240}]}]})";

// The entries of the item list cover different branches: allowed and excluded jurisdictions, a
// highlight, a version line and a special data type. The balloon's feature id 7 returns as the end
// of the setting's key in FuzzBarViews, and its 120502 is the message sent there last; each pair
// has to stay equal.
constexpr const char* kBarDefinitions = R"({
  "mItemsList": [{"text": "A", "filter": {"jurisdiction": ["SE", "DK"]}},
    {"text": "B", "filter": {"jurisdictionExclude": ["DK"]}},
    {"text": "C", "highlightIndicatorVisibilityType": 1}, {"versionTextId": "v", "versionTextActionId": 5},
    {"showSpecialDataType": 1}],
  "mItemObjectLandscape": {"type": "group", "tag": {"patterns": {"icon": "0", "text": "1", "textVersion": "2",
    "highlightIndicator": "3"}},
    "children": [{"type": "image"}, {"type": "text"}, {"type": "text"}, {"type": "group"}]},
  "balloonConfig": {"currentFeatureId": 7, "disableShowNotifyMsgId": 120502, "langIdMsgFormat": "t%d",
    "linkedDisplayObject": {"objectId": "promo"},
    "arrowPointer": {"desktop": {"landscape": {"childPattern": "1", "offsetToLinkedObject": ["10vw", "-2vh"]}}}}})";

// Asks the provider for every item directly, so that lines outside the visible part are built as
// well. The objects are not kept. Without a provider the loop ends at once.
void BuildMenuItems(CTalvekLobbySlideMenu& menu)
{
    const std::shared_ptr<ktvpokerlib::CKtvGenericSlideMenuDataProvider> spProvider = menu.GetDataProvider();
    for (int i = 0; spProvider && i < spProvider->GetCount(); ++i)
        spProvider->GetDisplayObject(i, nullptr);
}

// Creates the mailbox button, the slide menu and the balloon together for each input; the selector
// decides which of their sources gets the input's value, and the others keep fixed ones. 0 is the
// message count, 1 the token's data, 2 the balloon's viewed setting and 3 its configuration.
void FuzzBarViews(int nSelector, const CKtvVariant& value, const std::string& strText)
{
    auto spDatabase = std::make_shared<CBarDatabase>();
    // Switches the balloon on in the application configuration, so that its showing depends on the
    // viewed setting and its own configuration.
    spDatabase->config.AddCustomParameter("showLobbyNewFeatureInfoBalloon", CKtvVariant(true));
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    spStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                          ParseText(kBarTree)),
                      true);
    CKtvVariant definitions = ParseText(kBarDefinitions);
    // Has to happen before the map's address is passed to the object below, and before the balloon
    // is created from it.
    if (nSelector == 3)
        definitions.AddToMap("balloonConfig", value);
    CKtvObject object(&definitions.AsMap());
    if (nSelector == 1) {
        CKtvVariant answer;
        // The value is wrapped as a successful answer, so that the token table gets as far as
        // reading the data.
        answer.AddToMap("status", "ok");
        answer.AddToMap("tokendata", value);
        spDatabase->token.SetTokenData(answer);
    }
    // The key ends in 7, the "currentFeatureId" of the balloon's definition. With another number
    // the balloon would look up a different setting and the check on it would say nothing.
    if (nSelector == 2)
        spDatabase->settings.SetValue("offeredNewFeatureViewedByPlayer7", value);
    auto spButton = std::make_shared<CTalvekLobbyUnreadMessagesButton>();
    auto spMenu = std::make_shared<CTalvekLobbySlideMenu>();
    auto spBalloon = std::make_shared<CTalvekLobbyNewFeatureInfoBalloon>();
    // Button and menu are built from fixed text under every selector, so neither may fail.
    if (!spButton->Create(spStage->GetDisplayObjectPtr("lobbyOpenMailbox"), nullptr) ||
        !spMenu->Create(spStage->GetDisplayObjectPtr("menu"), &object))
        __builtin_trap();
    const bool bBalloon = spBalloon->Create(spStage->GetDisplayObjectPtr("balloon"), &object);
    // Only with selector 3 does the input supply the balloon's configuration, and only then may
    // its creation fail.
    if (nSelector != 3 && !bBalloon)
        __builtin_trap();
    if (nSelector == 0) {
        spButton->OnMessage(nullptr, CTalvekLobbyUnreadMessagesButton::ZRM_KTVPOKERLIB_UNREAD_MESSAGES_COUNT, value);
        spMenu->OnMessage(nullptr, CTalvekLobbySlideMenu::ZRM_KTVPOKERLIB_UNREAD_MESSAGES_COUNT, value);
        int nCount = 0;
        // The expected count comes from the view's own static reader, so this check covers what
        // the view does with a count and not how one is recognised. nCount stays 0 unless the
        // reader sets it.
        const bool bCount = CTalvekLobbyUnreadMessagesButton::ReadUnreadCount(value, nCount);
        // Visible exactly for a readable count of at least 1: 3 must show, 0 and an unreadable
        // payload must not.
        if (spButton->GetVisible() != (bCount && nCount >= 1))
            __builtin_trap();
        auto* pText = static_cast<libzarn::ITextField*>(
            spStage->GetDisplayObjectPtr("lobbyOpenMailboxUnreadMailText")->QueryInterface(
                libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        // The text is compared only while the button is visible; what a hidden one holds does not
        // matter.
        if (spButton->GetVisible() && std::string(pText->GetText().c_str()) != std::to_string(nCount))
            __builtin_trap();
    }
    spMenu->OnMessage(nullptr, 110198, CKtvVariant());
    spMenu->Show(true);
    BuildMenuItems(*spMenu);
    if (bBalloon) {
        // A list or an object is no flag: read as not viewed, as the view reads it.
        const bool bViewed = nSelector == 2 && value.GetType() != CKtvVariant::Type::NONE &&
                             value.GetType() != CKtvVariant::Type::VECTOR &&
                             value.GetType() != CKtvVariant::Type::MAP && value.AsBool();
        const bool bShown = spBalloon->Show(true);
        // Shown and viewed have to be opposites, so equal values are the failure. The other
        // selectors leave the setting alone and are not judged here.
        if (nSelector == 2 && bShown == bViewed)
            __builtin_trap();
        // A layout and a rendering pass run with the balloon in place, so its position beside the
        // linked object is worked out with the configured offsets. The lock is held around both.
        spStage->Lock();
        spStage->RequestLayout();
        spStage->Render(nullptr, 1.0f);
        spStage->Unlock();
        // The text's length serves as a number that varies with the input, so the message carries
        // both matching and other values.
        spBalloon->OnMessage(nullptr, 120502, CKtvVariant(strText.size()));
    }
    // The views are released by hand before the database is removed. Stage and window are locals
    // of the whole function here, with no inner block that would end the views' lives in time.
    spMenu.reset();
    spBalloon.reset();
    spButton.reset();
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

// ---- The detached lobbies service's selector.

constexpr uint8_t DETACHED_LOBBIES_SELECTOR = 0xFC;

// Stands between the service and real modules: it checks and counts each request for a module and
// makes none. The base gets a null pointer because no windows are wanted.
class CFuzzModulesManager : public libzarn::CGameModulesManager {
public:
    CFuzzModulesManager() : libzarn::CGameModulesManager(nullptr, {}) {}
    int CreateGameModule(long long& gameId, const TKtvString<char>& name, void* param, libzarn::IWindow*) override
    {
        ++nCreates;
        // The service has to ask for exactly this module and pass parameters along; anything else
        // is a failure whatever the payload was.
        if (!param || name != "mttSpecific")
            __builtin_trap();
        // The id goes both ways: 0 asks for a new one, which is written back to the caller, while
        // any other value is kept.
        if (gameId == 0)
            gameId = GenerateNextGameId();
        return 1;
    }
    // Replaces the real count, so the open-modules limit can be approached without opening
    // anything.
    size_t GetActiveGameModulesCount() override { return nActive; }

    int nCreates = 0;
    size_t nActive = 0;
};

// Sends one payload to the service and works out separately whether it should have led to a
// module. The number of requests must then match exactly, so a missing request fails as well as a
// surplus one.
void FuzzDetachedLobbies(const std::string& strText)
{
    const CKtvVariant value = ParseText(strText);
    CFuzzModulesManager modules;
    // Gives 0 to 23 active modules, for instance 6 for a text of 30 bytes, so that counts on both
    // sides of the limit can occur.
    modules.nActive = strText.size() % 24;
    // The service keeps working with this pointer, so the manager is declared first and destroyed
    // last.
    CDetachedSpecificMttLobbyService service(&modules);
    service.InitializeService(CKtvVariant());
    // The message must be answered with 0 for every payload, including those that open nothing.
    if (service.OnMessage(nullptr, CDetachedSpecificMttLobbyService::GM_KTVPOKER_OPEN_DETACHED_TOURNAMENT_LOBBY,
                          value) != 0)
        __builtin_trap();
    bool bWhole = false;
    if (value.GetType() == CKtvVariant::Type::DOUBLE || value.GetType() == CKtvVariant::Type::FLOAT) {
        const double d = value.AsDouble();
        // The bound is 2^64 and excluded, because the cast to uint64_t is defined only below it.
        // 1.0 passes, 2.5 becomes 2 and fails, and NaN fails the first comparison.
        bWhole = d >= 1.0 && d < 18446744073709551616.0 && d == static_cast<double>(static_cast<uint64_t>(d));
    } else if (value.GetType() == CKtvVariant::Type::UINT64) {
        // Read as signed, an unsigned value in the upper half of the range comes out negative. The
        // test is therefore for anything but 0 and not for above 0.
        bWhole = value.AsInt64() != 0;
    } else if (ktvpokerlib::dbread::IsNumber(&value)) {
        bWhole = value.AsInt64() > 0;
    }
    // The one to be opened is counted in: with one module fewer than the limit a request is still
    // allowed, at the limit it is not. The cast keeps the comparison signed.
    const bool bUnderLimit =
        static_cast<int64_t>(modules.nActive) + 1 <= CKtvPokerLibApplicationFactory::GetMaximumOpenedGameModulesCount();
    if (modules.nCreates != (bWhole && bUnderLimit ? 1 : 0))
        __builtin_trap();
    // A module that could not be made leaves nothing open.
    if (service.GetOpenedViewCount() != 0 || service.GetPendingViewCount() != 0)
        __builtin_trap();
    service.StopService();
}

} // namespace

// libFuzzer calls this once before the first input. It sets up what stays the same for the whole
// process: the log's folders, the display objects' creator and the service query.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The client log must never land in the user's own folders.
    const std::string strHome = (std::filesystem::temp_directory_path() / "ktv-fuzz-lobby-messages").string();
    // Set first, before any code below can look up a folder. The last argument replaces values
    // already present in the environment.
    setenv("XDG_DATA_HOME", strHome.c_str(), 1);
    setenv("XDG_CACHE_HOME", strHome.c_str(), 1);
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // An existing creator is kept; a second one would lose the types registered with the first.
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    // The lambda captures nothing and works on the two globals, so it stays valid for the whole
    // run. Any other service id gives false, and the views have to manage without that service.
    CKtvPokerLibApplicationFactory::SetServiceQuery([](const char* pszIID, void** ppService) {
        if (std::string(pszIID) == ktvpokerlib::IPromotionsHelperService::IID) {
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&g_promotions);
            return true;
        }
        if (std::string(pszIID) != ktvpokerlib::IKtvPokerTablesManager::IID)
            return false;
        *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&g_tables);
        return true;
    });
    // The fixed trees name types beyond the creator's own. They must be registered before the
    // first input, since the trees are built by type name and the checks rely on the resulting
    // classes.
    if (libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr) {
        pCreator->Register(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME, &ktvpokerlib::CKtvPokerAvatar::CreateWithInit);
        pCreator->Register("gameLabAccordion", &ktvpokerlib::CGameLabSectionPagesAccordion::CreateWithInit);
        pCreator->Register(ktvpokerlib::CCheckBox2Frame::TYPE_NAME, &ktvpokerlib::CCheckBox2Frame::CreateWithInit);
    }
    return 0;
}

// Byte 0 chooses the part to run and the rest is its text. The special values are tested first,
// then the range of the bar views, and what remains is a message to the lobby. Each part installs
// its own database and removes it, so inputs do not see each other's tables.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // An empty input has no first byte to read. The upper bound limits the time of one run and
    // keeps the text's length well within the int the parser takes.
    if (nSize < 1 || nSize > 65536)
        return 0;
    // The tests for single values have to stay above the range test further down: the low seven
    // bits of 0xF8, 0xF9 and 0xFC to 0xFF are all 120 or more, so the bar views would otherwise
    // take them.
    if (pData[0] == WELCOME_SETTINGS_SELECTOR || pData[0] == WELCOME_EVENT_SELECTOR) {
        const std::string strJson(reinterpret_cast<const char*>(pData + 1), nSize - 1);
        FuzzWelcomeScreen(pData[0], ParseText(strJson));
        return 0;
    }
    if (pData[0] == GIFT_SCENE_SELECTOR) {
        FuzzGiftScene(ParseText(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1)));
        return 0;
    }
    if (pData[0] == IDENTITY_SELECTOR) {
        FuzzIdentityChildView(ParseText(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1)));
        return 0;
    }
    if (pData[0] == DETACHED_LOBBIES_SELECTOR) {
        FuzzDetachedLobbies(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1));
        return 0;
    }
    if (pData[0] == BALANCE_SELECTOR) {
        FuzzBalanceViews(ParseText(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1)));
        return 0;
    }
    // Left for this branch are 0x78 to 0x7F, 0xFA and 0xFB. Modulo 4, 0x78 gives selector 0 and
    // 0xFB, with low bits 123, gives 3.
    if ((pData[0] & 0x7f) >= 120) {
        const std::string strBarText(reinterpret_cast<const char*>(pData + 1), nSize - 1);
        FuzzBarViews((pData[0] & 0x7f) % 4, ParseText(strBarText), strBarText);
        return 0;
    }
    const int nId = kIds[(pData[0] & 0x7f) % (sizeof(kIds) / sizeof(kIds[0]))];
    // The top bit is free, as it plays no part in choosing the id.
    const bool bWithSender = (pData[0] & 0x80) != 0;
    const std::string strText(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    CKtvVariant value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        value.Clear();
    }
    g_tables.vecOpens.clear();
    // Gives codes from -1 to 5 by the text's length: 7 bytes give -1, 10 bytes give 2.
    g_tables.nCode = static_cast<int32_t>(strText.size() % 7) - 1;
    CFuzzLobby lobby;
    // Kept in a local so that the raw pointer passed to the lobby stays valid during the call.
    // Without the bit the sender is null.
    std::shared_ptr<libzarn::CDisplayObject> spSender = bWithSender ? libzarn::CDisplayObject::Create() : nullptr;
    CKtvVariant payload;
    // This id carries a shared record instead of a plain value, with the parsed input one level
    // down under "data".
    if (nId == 108996) {
        auto spRecord = std::make_shared<CKtvVariant>();
        spRecord->AddToMap("data", value);
        payload = CKtvVariant(spRecord);
    } else {
        payload = value;
    }
    lobby.OnMessage(spSender.get(), nId, payload);
    if (lobby.nBoxes > 1)
        __builtin_trap();
    for (const auto& open : g_tables.vecOpens) {
        if (!IsTableType(open.nType))
            __builtin_trap();
        const bool bBuyIn = nId == 111268 || nId == 111271;
        // A table opened by one of these two messages is justified only by a sender and a map with
        // a fitting "id". The kind is tested before the field is looked up, and IsId32 copes with
        // a missing one.
        if (bBuyIn && (!bWithSender || value.GetType() != CKtvVariant::Type::MAP || !IsId32(value.GetFromMap("id"))))
            __builtin_trap();
        // Each of the two messages has one table type: 111268 opens type 3 and 111271 type 1.
        if (bBuyIn && (nId == 111268 ? open.nType != 3 : open.nType != 1))
            __builtin_trap();
        // The open messages pass their payload on as it came.
        if (!bBuyIn && nId >= 111192 && nId <= 111197 &&
            (open.params.GetType() != value.GetType() || SizeOf(open.params) != SizeOf(value)))
            __builtin_trap();
        if (nId == 210200)
            __builtin_trap(); // a cash ticket is broadcast as the cash-table message, never opened in place
    }
    // Flash notifications: the reader's own rule, whatever the payload.
    if (value.GetType() == CKtvVariant::Type::MAP) {
        // The reader is called directly for any map, whichever id was picked, so it is exercised
        // by far more inputs than the notification message alone would bring.
        const auto record = CTalvekLobby::ReadFlashNotification(value, "promo", "FR", "DE");
        const CKtvVariant* pPopup = value.GetFromMap("popup");
        const CKtvVariant* pScope = pPopup && pPopup->GetType() == CKtvVariant::Type::MAP ? pPopup->GetFromMap("scope") : nullptr;
        // The scope inside "popup" comes first, and the one at the top level is used only if that
        // is missing. A popup scope of the wrong kind is not replaced by the outer one.
        if (!pScope)
            pScope = value.GetFromMap("scope");
        // The first element alone decides: ["lobby", "x"] is in scope, ["x", "lobby"] is not.
        const CKtvVariant* pFirst = pScope && pScope->GetType() == CKtvVariant::Type::VECTOR && pScope->GetSize() > 0
                                        ? pScope->VectorAt(0)
                                        : nullptr;
        const bool bScoped = pFirst && pFirst->GetType() == CKtvVariant::Type::STRING &&
                             (pFirst->AsString() == "all" || pFirst->AsString() == "lobby");
        const CKtvVariant* pMsg = value.GetFromMap("msg");
        const bool bMsg = pMsg && pMsg->GetType() == CKtvVariant::Type::VECTOR && pMsg->GetSize() > 0;
        // Tested in one direction: a record requires scope and message, while no record is
        // accepted in every case, as the reader may have further reasons to refuse.
        if (record && (!bScoped || !bMsg))
            __builtin_trap();
    }
    return 0;
}
