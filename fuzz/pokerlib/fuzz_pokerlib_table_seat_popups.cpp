// The table's seat and chat popups fed from outside. The first byte chooses the input, the rest is a JSON text:
// 0 - an emote catalogue ("def", as the bundle compiler writes the definition file) read by the real chat service,
//     the grid's configuration ("list": emotes per row, row limit) and clicks ("clicks": [selection, x] on the shown
//     page, "groups": selections of the group list) into the emote popup and its pages;
// 1 - a seat's hand ("records": [kind, data, street]... , "cards", "newHand") into the hand-history popup, in money
//     and in big blinds, both hands;
// 2 - a player's HUD figures ("stats": numbers, NaN and infinities as texts), stored tag and note ("tag", "note")
//     and tag clicks into the HUD statistics popup;
// 3 - hover payloads ("show" params) into the hover box, with two layout passes.
// Checks: nothing crashes or reads outside its lists; the grid's rows stay within the emotes; the popup's texts
// never carry a street outside the five; the bars' clip stays within [0, 1]; the box's margins are never negative.

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/displayobj/pages/IPageSwitch.h"
#include "framework/events/CEvent.h"
#include "framework/stage/CStage.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/table/chat/CKtvPokerTableChatService.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopup.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopupItemsListDataProvider.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopupPage.h"
#include "pokerlib/table/seatpopups/CKtvPokerTableHUDStatsHoverInfoBox.h"
#include "pokerlib/table/seatpopups/CKtvPokerTableHUDStatsPopup.h"
#include "pokerlib/table/seatpopups/CKtvPokerTablePlayerHandHistoryPopup.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableCommonData.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "pokerlib/tests/table/seats/support/CFakeHUDService.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariantBinaryWriter.h"

namespace {

using namespace ktvpokerlib;
using Str = TKtvString<char>;

const CFuzzCheck Check("table seat popups");
// Caps the loops that walk lists from the input, so that a long list can't make one run slow.
constexpr size_t kMaxItems = 32;

// The parser's answer is not looked at, so a text it can't read is not reported here.
// LLVMFuzzerTestOneInput therefore tests the input for a map itself before one of the runs uses
// it.
CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

const CKtvVariant* Key(const CKtvVariant& map, const char* pszKey) { return dbread::Find(map, pszKey); }

// A stage on a window that records posts, with the display-object creator the popups build from.
struct SStage {
    SStage()
    {
        if (!libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator())
            libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        spStage = std::make_shared<libzarn::CStage>(&window);
        spStage->SetSize(1280, 720);
    }
    // Gives null when the definition yields no tree; the runs test for that before they call
    // Create.
    std::shared_ptr<libzarn::IDisplayObject> Add(const char* pszTree)
    {
        auto spTree = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(Json(pszTree));
        if (spTree)
            spStage->AddChild(spTree, false);
        return spTree;
    }
    // Declared before spStage, because the stage is given a pointer to it. Members are destroyed
    // in reverse order, so the window is still there when this struct lets go of the stage.
    ktvpokertest::CPayloadRecordingWindow window{libzarn::TSize<int>(1280, 720)};
    std::shared_ptr<libzarn::CStage> spStage;
};

// A table with a seat of its own data state and money written as whole numbers.
class CTable : public ktvpokertest::CFakeTableModule {
public:
    class CState : public CKtvPokerDataTableState {
    public:
        // Seat 2 is the one seat with data. Any other number gives null, which RunHandHistory uses
        // by asking for the seats 5 and -1.
        SeatPtr GetPlayerData(int32_t nClientSeat) override { return nClientSeat == 2 ? spSeat : nullptr; }
        int64_t GetBigBlind() const override { return nBigBlind; }
        // Half of the current blind in whole numbers, so the two hands convert to big blinds
        // differently: 20 gives 10, but 1 gives 0.
        int64_t GetPreviousHandBigBlind() const override { return nBigBlind / 2; }
        SeatPtr spSeat = std::make_shared<CKtvPokerTableDataPlayerState>(2);
        int64_t nBigBlind = 0;
    };
    CTable() : CFakeTableModule("fuzz") {}
    CKtvPokerDataTableState* GetCurrentTableState() override { return &state; }
    bool GetPlayerContainer(int nSeat, std::shared_ptr<CKtvPokerTablePlayerContainer>& spOut) override
    {
        if (nSeat != 2)
            return false;
        spOut = spContainer;
        return true;
    }
    bool IsShowValuesInBBUnits(bool) override { return bInBB; }
    // Both format arguments are ignored, and 1500 becomes "1500". With no commas in an amount, the
    // separators that RunHandHistory searches for can't come from a money value.
    TKtvString<char> FormatMoney(int64_t nAmount, eMoneyFormat, eSpecialChipsFormat) override
    {
        return std::to_string(nAmount).c_str();
    }
    CState state;
    std::shared_ptr<CKtvPokerTablePlayerContainer> spContainer = std::make_shared<CKtvPokerTablePlayerContainer>();
    bool bInBB = false;
};

// The kind and the tournament id are set independently, so a table of a tournament kind can also
// run with id 0, as it does in RunHandHistory when "tournament" is false.
void Start(CTable& table, ePokerTableTypes eKind, bool bTournament)
{
    IKtvPokerTable::CPokerTableParameters params;
    params.m_strInstance = "cg000001";
    // RunHud subscribes its service to this same id, so the two have to change together.
    params.m_uTableId = 7;
    params.m_strTableJid = "t@x";
    params.m_uTournamentId = bTournament ? 3 : 0;
    table.m_eTableType = eKind;
    table.Initialize(nullptr, &params);
}

// Writes two leading bytes, the number of entries, and then each entry as name length, name and
// value. {"ab": v} gives 2, 1, then 1 0 0 0, then 2 0 0 0, 'a', 'b' and the bytes of v. Entries
// with an empty name or no value are left out.
std::vector<unsigned char> DefinitionBytes(const CKtvVariant& parameters)
{
    std::vector<unsigned char> out{2, 1};
    // Lowest byte first, whatever the machine's own order: 258 is written as 2, 1, 0, 0.
    auto appendInt32 = [&out](uint32_t n) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(n >> (8 * i)));
    };
    // The count stands before the entries, so it takes a pass of its own. Its condition has to
    // match the one that skips entries in the second loop, or the count and the entries disagree.
    uint32_t nCount = 0;
    for (const auto& [strName, spValue] : parameters.AsMap())
        nCount += !strName.empty() && spValue ? 1 : 0;
    appendInt32(nCount);
    for (const auto& [strName, spValue] : parameters.AsMap()) {
        if (strName.empty() || !spValue)
            continue;
        appendInt32(static_cast<uint32_t>(strName.size()));
        out.insert(out.end(), strName.begin(), strName.end());
        CKtvVariantBinaryWriter writer(out);
        writer.WriteValue(*spValue);
        writer.Finish();
    }
    return out;
}

// The ids are the container's id "chat" plus a suffix, and RunEmotes finds the group list and the
// page switch by them. The tag's "cfg" is the key under which ChatDefinitions stores the
// configuration.
constexpr const char* kChatTree = R"({"type": "framelayout", "id": "chat", "layout_size": [600, 300],
    "tag": {"popupConfigDefId": "cfg"}, "children": [
        {"type": "listview", "id": "chatListGroups", "layout_size": [120, 240]},
        {"type": "pageswitch", "id": "chatPageSwitch", "layout_size": [300, 240]},
        {"type": "text", "id": "chatTextAvailableRequests"}, {"type": "quad", "id": "chatCoverItemsNoAccess"},
        {"type": "button", "id": "chatButtonMute"}, {"type": "button", "id": "chatButtonUnmute"}]})";

// Builds the configuration from the inside out: the list goes into the page, the page into "cfg".
// The two grid settings come unchecked from the input's "perRow" and "maxRows", and a missing one
// leaves its entry out altogether.
CKtvObject ChatDefinitions(const CKtvVariant& input)
{
    CKtvVariant list = Json(R"({"itemDefPrefix": "r"})");
    if (const CKtvVariant* pPerRow = Key(input, "perRow"))
        list.AddToMap("assetsCountPerRowByType", *pPerRow);
    if (const CKtvVariant* pMax = Key(input, "maxRows"))
        list.AddToMap("maxRowsWithoutEmptyRow", *pMax);
    CKtvVariant page = Json(R"({"pageContainerDefPrefix": "p"})");
    page.AddToMap("assetsListData", list);
    CKtvVariant config = Json(R"({"assetsGroupsListConfig": {"itemDefPrefix": "g", "childrenPatterns":
        {"landscape": {"textName": "0/9/1"}}}})");
    config.AddToMap("pageConfig", page);
    // The row layouts offer three images, one image beside an empty frame, and no children at all,
    // so filling a row has to cope with missing slots.
    CKtvVariant all = Json(R"({"pLandscape": {"type": "framelayout", "id": "pg", "children": [
            {"type": "listview", "id": "pgListView"}]},
        "gLandscape": {"type": "framelayout", "children": [{"type": "text"}]},
        "r0Landscape": {"type": "framelayout", "children": [{"type": "image"}, {"type": "image"}, {"type": "image"}]},
        "r1Landscape": {"type": "framelayout", "children": [{"type": "image"}, {"type": "framelayout"}]},
        "r2Landscape": {"type": "framelayout"}})");
    all.AddToMap("cfg", config);
    return CKtvObject(&all.AsMap());
}

void RunEmotes(const CKtvVariant& input)
{
    static CKtvPokerTablesManager* s_pTables = new CKtvPokerTablesManager();
    // The process id in the name keeps fuzzers running side by side from overwriting each other's
    // definition file. Failing to create the folder does not throw; the file then can't be
    // written, and the service is left to deal with that.
    static const std::filesystem::path s_dir = [] {
        auto dir = std::filesystem::temp_directory_path() / ("ktv-fuzz-seat-popups-" + std::to_string(getpid()));
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        return dir;
    }();
    CKtvPokerTableChatService chat;
    // The query holds a reference to the local chat, so it has to be cleared before this function
    // returns, which the last statement does. An early return added in between would have to clear
    // it too.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&chat](const char* pszIID, void** ppService) {
        if (std::string(pszIID) == IKtvPokerTablesManager::IID) {
            *ppService = static_cast<IKtvPokerTablesManager*>(s_pTables);
            return true;
        }
        if (std::string(pszIID) != IKtvPokerTableChatService::IID)
            return false;
        *ppService = static_cast<IKtvPokerTableChatService*>(&chat);
        return true;
    });
    const CKtvVariant* pDef = Key(input, "def");
    // An input without a "def" map still writes a file, of zero bytes, so the service also meets
    // an empty file.
    const std::vector<unsigned char> vecBytes = dbread::IsMap(pDef) ? DefinitionBytes(*pDef) : std::vector<unsigned char>{};
    // The unnamed stream is closed at the end of this statement, which puts the bytes in the file
    // before InitializeService runs. Truncation removes what a longer earlier definition left.
    std::ofstream(s_dir / "def.bin", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(vecBytes.data()), static_cast<std::streamsize>(vecBytes.size()));
    CKtvVariant block;
    // The service is given the path without ".bin", while the file itself is written with it, so
    // the two names have to change together.
    block.AddToMap("defFilename", TKtvString<char>((s_dir / "def").string()));
    CKtvVariant config;
    config.AddToMap("pokerTableChatService", block);
    // The stage, the table and the popup live inside this block, so they are gone before
    // DestroyService ends the chat service they work with.
    if (chat.InitializeService(config)) {
        SStage stage;
        auto spContainer = stage.Add(kChatTree);
        CTable table;
        Start(table, POKER_TABLE_TYPE_CASH, false);
        CKtvObject definitions = ChatDefinitions(input);
        auto spPopup = std::make_shared<CKtvPokerTableChatPopup>(&table);
        if (spContainer && spPopup->Create(spContainer, &definitions)) {
            spPopup->Show(true);
            for (int i = 0; i < spPopup->GetGroupsCount() && i < static_cast<int>(kMaxItems); ++i) {
                auto* pPage = dynamic_cast<CKtvPokerTableChatPopupPage*>(spPopup->GetOrCreatePage(i));
                if (!pPage)
                    continue;
                pPage->SetAssetsGroupId(spPopup->GetGroups()[static_cast<size_t>(i)].nId);
                pPage->Show(true);
                const auto& spItems = pPage->GetItemsProvider();
                const int nRows = spItems->GetCount();
                int nSlots = 0;
                for (int r = 0; r < nRows && r < static_cast<int>(kMaxItems); ++r) {
                    auto spRow = spItems->GetDisplayObject(r, nullptr);
                    nSlots += spRow ? spRow->GetChildrenCount() : 0;
                }
                // The worst case is one emote per row: 5 emotes then take 5 rows, and the one
                // empty row brings the limit to 6.
                Check(nRows >= 0 && static_cast<size_t>(nRows) <= pPage->GetEmotes().size() + 1,
                      "no more rows than emotes and the empty row");
                const CKtvVariant* pClicks = Key(input, "clicks");
                for (size_t c = 0; c < dbread::VectorSize(pClicks) && c < kMaxItems; ++c) {
                    const CKtvVariant* pClick = dbread::At(*pClicks, c);
                    CKtvVariant payload;
                    // Both click numbers go in unclamped, so a row outside the list or a negative
                    // x reaches the page.
                    payload.AddToMap("selection", CKtvVariant(dbread::Int(dbread::At(*pClick, 0))));
                    payload.AddToMap("x", CKtvVariant(dbread::Int(dbread::At(*pClick, 1))));
                    auto spList = stage.spStage->GetDisplayObjectPtr(std::string("pgListView"));
                    pPage->OnMessage(spList.get(), libzarn::ZRM_ITEM_SELECTED_CLICKED, payload);
                    // Whatever the click did to them, both are shown again so that the next click
                    // meets an open page.
                    spPopup->Show(true);
                    pPage->Show(true);
                }
                pPage->OnMessage(nullptr, IKtvPokerTableChatService::ZRM_KTVPOKERLIB_TABLE_CHAT_RECENT_GROUP_UPDATED,
                                 CKtvVariant());
                (void)nSlots;
            }
            const CKtvVariant* pGroups = Key(input, "groups");
            // Each number is used twice, as a row chosen in the group list and as the page the
            // switch reports. There is no range check, so -1 or 1000 arrives in both places.
            for (size_t g = 0; g < dbread::VectorSize(pGroups) && g < kMaxItems; ++g) {
                CKtvVariant payload;
                payload.AddToMap("selection", CKtvVariant(dbread::Int(dbread::At(*pGroups, g))));
                spPopup->OnMessage(stage.spStage->GetDisplayObject(std::string("chatListGroups")),
                                   libzarn::ZRM_ITEM_SELECTED_CLICKED, payload);
                spPopup->OnMessage(stage.spStage->GetDisplayObject(std::string("chatPageSwitch")),
                                   libzarn::ZRM_PAGE_CHANGE_COMPLETED, CKtvVariant(dbread::Int(dbread::At(*pGroups, g))));
            }
            spPopup->CloseItemByOneTouchLayer();
        }
        spPopup.reset();
    }
    chat.DestroyService();
    CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
}

void RunHandHistory(const CKtvVariant& input)
{
    SStage stage;
    auto spContainer = stage.Add(R"({"type": "framelayout", "id": "hh", "tag": {"dynamicDataUpdate": true},
        "children": [{"type": "button", "id": "hhToggleButton"}, {"type": "text", "id": "hhTextHistory"},
        {"type": "framelayout", "id": "hhHandCardsContainer", "children": [{"type": "image", "id": "hhCard0"},
        {"type": "image", "id": "hhCard1"}, {"type": "image", "id": "hhCard2"}, {"type": "image", "id": "hhCard3"}]}]})");
    CTable table;
    Start(table, POKER_TABLE_TYPE_MTT, dbread::Bool(Key(input, "tournament")));
    table.bInBB = dbread::Bool(Key(input, "inBB"));
    table.state.nBigBlind = dbread::Int64(Key(input, "bigBlind"));
    CKtvPokerTableDataPlayerState& seat = *table.state.spSeat;
    CKtvPokerTableCommonData common;
    common.AssignFromArray(Json(R"(["a|b|c",[1,1,1],[100,100,100],[0,0,0],[],"","","",0,1,0,0,0,0,[3,4,5],20,0,10,0])").AsVector());
    seat.UpdateCommonData("init", common, 1, "b", true);
    auto spPopup = std::make_shared<CKtvPokerTablePlayerHandHistoryPopup>(&table);
    if (!spContainer || !spPopup->Create(spContainer, nullptr))
        return;
    const CKtvVariant* pRecords = Key(input, "records");
    // A record reads [kind, data, street, two blind amounts, new-page flag]. The amounts matter
    // just for tags that carry blinds data, and the street is passed on without a range check.
    for (size_t i = 0; i < dbread::VectorSize(pRecords) && i < kMaxItems; ++i) {
        const CKtvVariant* pRecord = dbread::At(*pRecords, i);
        const CKtvVariant* pData = dbread::At(*pRecord, 1);
        const Str strKind = dbread::String(dbread::At(*pRecord, 0));
        // IsVector has to come first, since AsVector needs a list. Only records that pass the form
        // test are built into a tag, so odd values reach the popup in a well-formed shape.
        if (!dbread::IsVector(pData) || !CKtvPokerTableTagData::IsWellFormed(strKind, pData->AsVector()))
            continue;
        auto spTag = std::make_shared<CKtvPokerTableTagData>(strKind, pData->AsVector(), 1);
        spTag->SetStreet(dbread::Int(dbread::At(*pRecord, 2)));
        if (CKtvPokerTableTagBlinds* pBlinds = spTag->GetBlindsData())
            pBlinds->SetBlindsAmount(dbread::Int64(dbread::At(*pRecord, 3)), dbread::Int64(dbread::At(*pRecord, 4)));
        // The new page is opened before the record is added, so the record goes to that page and
        // not to the end of the old one.
        if (dbread::Bool(dbread::At(*pRecord, 5)))
            seat.CreateNewHandActionHistoryPage();
        seat.UpdateMessageSpecificData(spTag);
        // Shown partway, so that later records arrive after the popup was opened. i counts the
        // input's records, so a malformed third one skips this call, and the popup is first shown
        // by the loop below.
        if (i == 2)
            spPopup->ShowForPlayer(2, 2);
    }
    std::vector<Str> vecCards;
    const CKtvVariant* pCards = Key(input, "cards");
    for (size_t i = 0; i < dbread::VectorSize(pCards) && i < kMaxItems; ++i)
        vecCards.push_back(dbread::String(dbread::At(*pCards, i)));
    seat.UpdateCards(vecCards);
    if (dbread::Bool(Key(input, "newHand")))
        seat.StartNewHand();
    // Only seat 2 has data, so the last two calls ask for a player that does not exist, and the
    // toggle and language messages below reach the popup in the state the -1 call left.
    for (int nSeat : {2, 5, -1})
        spPopup->ShowForPlayer(nSeat, 2);
    seat.UpdateCommonData("act", common, 1, "b", false);
    auto spToggle = stage.spStage->GetDisplayObjectPtr(std::string("hhToggleButton"));
    spPopup->OnMessage(spToggle.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    spPopup->OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant());
    const std::string strText = spPopup->GetHistoryText().c_str();
    // An entry without a description would leave a trace such as "x: , y", "x, , y" or a line
    // ending in ", ".
    Check(strText.find(": , ") == std::string::npos && strText.find(", , ") == std::string::npos &&
              strText.find(", \n") == std::string::npos,
          "no separator without a description");
    spPopup.reset();
}

// JSON has no NaN or infinity, so three texts stand for them. Any other text, and a missing value,
// go on to the plain reader with -1.0 as the fallback.
float StatValue(const CKtvVariant* pValue)
{
    if (pValue && pValue->GetType() == CKtvVariant::Type::STRING) {
        const Str& str = pValue->AsString();
        if (str == "nan")
            return std::numeric_limits<float>::quiet_NaN();
        if (str == "inf")
            return std::numeric_limits<float>::infinity();
        if (str == "-inf")
            return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(dbread::Double(pValue, -1.0));
}

void RunHud(const CKtvVariant& input)
{
    for (const CKtvVariant* pValue : {Key(input, "vpip"), Key(input, "al")}) {
        const float fClip = CKtvPokerTableHUDStatsPopup::ProgressBarClipRight(StatValue(pValue));
        // NaN fails both comparisons, so this check also catches a NaN that came through the
        // calculation.
        Check(fClip >= 0.0f && fClip <= 1.0f, "a bar's clip stays within its area");
        CKtvPokerTableHUDStatsPopup::FormatPercentValue(StatValue(pValue));
    }
    ktvpokertest::CFakeHUDService service;
    service.m_setSubscribed.insert(7);
    IKtvPokerTableHUDService::SPlayerStats stats;
    stats.fVpip = StatValue(Key(input, "vpip"));
    stats.fAl = StatValue(Key(input, "al"));
    stats.nProfileTag = dbread::Int(Key(input, "profile"));
    stats.uHands = dbread::UInt(Key(input, "hands"));
    // Stored under "b", the player whom the seat's common data below names together with index 1
    // of "a|b|c".
    service.m_mapStats["b"] = stats;
    service.m_mapNotes["b"] = {dbread::String(Key(input, "note")).c_str(), dbread::Int(Key(input, "tag"))};
    SStage stage;
    // The tag layouts have two, three and no children, so the clicks below also reach a tag
    // without any parts. The "c" in the container's tag is the key the configuration is stored
    // under.
    auto spContainer = stage.Add(R"({"type": "framelayout", "id": "hud", "tag": {"configuraionDefId": "c"}, "children": [
        {"type": "text", "id": "hudHUDPageTextVPIPValue"}, {"type": "quad", "id": "hudHUDPageProgressAdvVPIP"},
        {"type": "quad", "id": "hudHUDPageProgressAdvAF"}, {"type": "editbox", "id": "hudPageNotesTagsEditNote"},
        {"type": "framelayout", "id": "hudPageNotesTagsObjTag0", "children": [{"type": "quad"}, {"type": "image"}]},
        {"type": "framelayout", "id": "hudPageNotesTagsObjTag1", "children": [{"type": "quad"}, {"type": "image"},
            {"type": "quad"}]},
        {"type": "framelayout", "id": "hudPageNotesTagsObjTag2"}]})");
    CKtvVariant config = Json(R"({"prefixTagTexture": "t", "noteMaxLength": 64})");
    if (const CKtvVariant* pOrder = Key(input, "order"))
        config.AddToMap("tagImagesOrderMapping", *pOrder);
    if (const CKtvVariant* pProfiles = Key(input, "profiles"))
        config.AddToMap("profileTagsData", *pProfiles);
    CKtvVariant all;
    all.AddToMap("c", config);
    CKtvObject definitions(&all.AsMap());
    CTable table;
    Start(table, POKER_TABLE_TYPE_CASH, false);
    table.state.spSeat->UpdateCommonData(
        "init", [] {
            CKtvPokerTableCommonData common;
            common.AssignFromArray(Json(R"(["a|b|c",[1,1,1],[1,1,1],[0,0,0],[],"","","",0,1,0,0,0,0,[3,4,5],20,0,10,0])").AsVector());
            return common;
        }(), 1, "b", true);
    auto spPopup = std::make_shared<CKtvPokerTableHUDStatsPopup>(&table);
    if (!spContainer || !spPopup->Create(spContainer, &definitions))
        return;
    spPopup->SetPlayerLocalIndex(2);
    spPopup->ShowTagNotesPage(true);
    spPopup->Show(true);
    for (const char* pszBar : {"hudHUDPageProgressAdvVPIP", "hudHUDPageProgressAdvAF"}) {
        const float fRight = stage.spStage->GetDisplayObject(std::string(pszBar))->GetClipRectArea().right;
        Check(fRight >= 0.0f && fRight <= 1.0f, "a drawn bar's clip stays within its area");
    }
    for (int i = 0; i < 3; ++i)
        spPopup->OnMessage(stage.spStage->GetDisplayObject("hudPageNotesTagsObjTag" + std::to_string(i)),
                           libzarn::ZRM_LCLICK_END, CKtvVariant());
    CKtvVariant notes;
    notes.AddToMap("aliases", Key(input, "aliases") ? *Key(input, "aliases") : CKtvVariant());
    spPopup->OnMessage(nullptr, IKtvPokerTableHUDService::ZRM_KTVPOKERLIB_HUD_NOTES_UPDATED, notes);
    // The whole input serves as the payload here, so the same keys that filled the service arrive
    // again as a message.
    spPopup->OnMessage(nullptr, IKtvPokerTableHUDService::ZRM_KTVPOKERLIB_HUD_STATS_UPDATED, input);
    const int32_t nIndex = spPopup->GetSelectedTagIndex();
    // With an order of 3 tags the index has to be 0 to 2. With an empty order there is no upper
    // limit, and just the lower one is checked.
    Check(nIndex >= 0 && (spPopup->GetTagOrder().empty() || static_cast<size_t>(nIndex) < spPopup->GetTagOrder().size()),
          "the selected tag is one of the order");
    spPopup->CloseItemByOneTouchLayer();
}

void RunHover(const CKtvVariant& input)
{
    SStage stage;
    auto spContainer = stage.Add(R"({"type": "framelayout", "id": "dyn", "layout_size": [1280, 720]})");
    CKtvObject definitions(&Json(R"({"defTableHUDElementsConfiguration": {"hoverInfoBoxOffsetX": 3,
        "hoverInfoBoxOffsetY": -5}, "defTableHudElementsStatHoverInfoBoxLandscape": {"type": "framelayout",
        "id": "box", "layout_size": [200, 60], "children": [{"type": "quad", "id": "boxImage"},
        {"type": "text", "id": "boxDescriptionText"}]}})").AsMap());
    auto spBox = std::make_shared<CKtvPokerTableHUDStatsHoverInfoBox>();
    if (!spContainer || !spBox->Create(spContainer, &definitions))
        return;
    const CKtvVariant* pShows = Key(input, "shows");
    for (size_t i = 0; i < dbread::VectorSize(pShows) && i < kMaxItems; ++i) {
        spBox->SetShowParams(*dbread::At(*pShows, i));
        spBox->Show(true);
        // The second pass starts from the margins that the first one left, so a box that drifts
        // further with each layout pass is met as well.
        for (int nPass = 0; nPass < 2; ++nPass) {
            stage.spStage->DispatchEventWith(libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED, false, nullptr);
            const libzarn::CLayoutParams* pParams = spBox->GetBoxRoot() ? spBox->GetBoxRoot()->GetLayoutParams() : nullptr;
            Check(!pParams || (pParams->m_nMarginLeft >= 0 && pParams->m_nMarginBottom >= 0), "margins stay inside");
        }
        spBox->OnMessage(nullptr, 109245, *dbread::At(*pShows, i));
    }
    spBox->Show(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize == 0 || nSize > 64 * 1024)
        return 0;
    const CKtvVariant input = Json(std::string(reinterpret_cast<const char*>(pData) + 1, nSize - 1));
    // The runs read their values by key, so anything but a map, such as a list or a number, ends
    // here.
    if (!dbread::IsMap(&input))
        return 0;
    // The remainder makes every byte a valid choice: 6 gives 2 and runs the HUD popup.
    switch (pData[0] % 4) {
    case 0:
        RunEmotes(input);
        break;
    case 1:
        RunHandHistory(input);
        break;
    case 2:
        RunHud(input);
        break;
    default:
        RunHover(input);
        break;
    }
    return 0;
}
