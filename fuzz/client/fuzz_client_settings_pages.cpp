// The settings pages (general, cards, backgrounds, language and time zone, media) over outside input: user and
// local settings of any kinds for the pages' keys ("user", "local": at most 64 entries each), the client
// configuration ("config": "appSupportedLanguagesList", "disableRabbitHuntFeature", "vortandisabled" and the rest,
// of any shape), the jurisdiction ("jurisdiction"), the player profile's background lists ("profile": a
// "getplayerprofile" answer of any shape), decks ("decks", "deck"), the language and time-zone jurisdiction maps
// ("languagesByJurisdiction", "timeZonesByJurisdiction") and the page's layout type ("layout"); each page is
// shown, its settings synchronised, then up to 16 clicks and switches ("clicks") reach its objects. Never a crash
// or undefined behaviour; whatever a page writes has its key's kind: int32 0 to 2 for the two radio groups, bool
// for the sound keys, an integer 0 to 100 for the volume, int32 for the background, a string for the language.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/factory/CTalvekLibraryFactory.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsPagesDefinitions.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsProfileDatabase.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsTextureServices.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBackgrounds.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageCards.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageGeneral.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageLangTimeZone.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageMedia.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// Five settings pages are opened one after another on the same input, each on a new stage and with
// freshly filled settings tables. Run loads the configuration, profile and decks once, and then
// for each page Store fills the tables and notes what it put there, RunPage clicks through the
// page's objects, and CheckWrites compares the tables with those notes. A value that differs from
// its note must come from the page and must have its key's kind. Database and texture services are
// global, so Run resets them for each input.
constexpr CFuzzCheck Check("fuzz_client_settings_pages");
constexpr size_t MAX_ENTRIES = 64;
constexpr size_t MAX_CLICKS = 16;
constexpr size_t MAX_DECKS = 16;

std::shared_ptr<ktvclienttest::CSettingsProfileDatabase> g_spDatabase;
// Set by LLVMFuzzerInitialize to a static object there, so it is valid for every input but not
// before.
ktvclienttest::CSettingsTextureServices* g_pTextures = nullptr;

CKtvVariant ParseText(const std::string& strText)
{
    CKtvVariant value;
    // When the parser throws, value may already hold part of the text, so it is dropped for a new
    // variant.
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        // Text the reader refuses is no input.
        return CKtvVariant();
    }
    return value;
}

CKtvVariant Copy(const CKtvVariant* pValue)
{
    return pValue ? CKtvVariant().CopyFrom(*pValue) : CKtvVariant();
}

// The kind a page writes under a key; NONE for keys no page writes itself.
enum class eKind { NONE, RADIO, BOOL, VOLUME, INT32, STRING };

eKind KindOf(const std::string& strKey, bool bLocal)
{
    // The local table is checked for the volume alone. The volume key in the user table, or a
    // sound key in the local one, gives NONE and is left unchecked.
    if (bLocal)
        return strKey == CSettingsTabbedViewPageMedia::VOLUME_KEY ? eKind::VOLUME : eKind::NONE;
    if (strKey == CSettingsTabbedViewPageCards::RABBIT_HUNT_KEY || strKey == CSettingsTabbedViewPageGeneral::EXTRA_BUTTON_KEY)
        return eKind::RADIO;
    if (strKey == CSettingsTabbedViewPageMedia::MUTED_KEY || strKey == CSettingsTabbedViewPageMedia::ONLY_ALERTS_KEY)
        return eKind::BOOL;
    // The two arrays are walked with one index, so they need the same length.
    for (size_t i = 0; i < CSettingsTabbedViewPageMedia::GROUP_KEYS.size(); ++i)
        if (strKey == CSettingsTabbedViewPageMedia::GROUP_KEYS[i] || strKey == CSettingsTabbedViewPageMedia::SAVED_GROUP_KEYS[i])
            return eKind::BOOL;
    if (strKey == CSettingsTabbedViewPageBackgrounds::BACKGROUND_KEY)
        return eKind::INT32;
    if (strKey == "language")
        return eKind::STRING;
    return eKind::NONE;
}

// The stored type has to match exactly, not just the value: a 1 held as INT64 fails as RADIO,
// while VOLUME takes both integer types. Reading with -1 as the fallback makes an unreadable
// number fail the range.
bool HasKind(const CKtvVariant& value, eKind eExpected)
{
    switch (eExpected) {
    case eKind::RADIO:
        return value.GetType() == CKtvVariant::Type::INT && dbread::Int(&value, -1) >= 0 && dbread::Int(&value, -1) <= 2;
    case eKind::BOOL:
        return value.GetType() == CKtvVariant::Type::BOOL;
    case eKind::VOLUME:
        return (value.GetType() == CKtvVariant::Type::INT64 || value.GetType() == CKtvVariant::Type::INT) &&
               dbread::Int64(&value, -1) >= 0 && dbread::Int64(&value, -1) <= 100;
    case eKind::INT32:
        return value.GetType() == CKtvVariant::Type::INT;
    case eKind::STRING:
        return value.GetType() == CKtvVariant::Type::STRING;
    case eKind::NONE:
        break;
    }
    return true;
}

// The type number is appended because the JSON text alone cannot tell an int32 1 from an int64 1,
// and a page that changes only the type has made a write worth checking.
std::string Text(const CKtvVariant& value)
{
    return std::string(KtvJsonStringify(value, false).c_str()) + "/" + std::to_string(static_cast<int>(value.GetType()));
}

// The keys the input stored, and what they held, so that only the pages' own writes are checked.
using Snapshot = std::map<std::string, std::string>;

void Store(ktvpokerlib::IKtvCommonDBUserSettingsTable& table, const CKtvVariant* pMap, Snapshot& stored)
{
    if (!dbread::IsMap(pMap))
        return;
    size_t n = 0;
    for (const auto& entry : pMap->AsMap()) {
        // At most MAX_ENTRIES entries go into the table, and each one stored is also noted, so the
        // notes cover just what came from the input.
        if (++n > MAX_ENTRIES || !entry.second)
            break;
        table.SetValue(entry.first, *entry.second);
        stored[std::string(entry.first.c_str())] = Text(*entry.second);
    }
}

void CheckWrites(ktvpokerlib::IKtvCommonDBUserSettingsTable& table, bool bLocal, const Snapshot& stored)
{
    // KindOf compares against the pages' constants, while these are plain names. A name that no
    // longer matches its constant gives NONE and is passed over in silence, so a new or renamed
    // key needs a change in both places.
    static const char* const s_apszKeys[] = {"rabbitHuntFeature", "tableSideBarExtraButton", "masterVolume", "soundsMuted",
                                             "onlyPlayAlerts", "tableBackground", "language"};
    std::vector<std::string> vecKeys(std::begin(s_apszKeys), std::end(s_apszKeys));
    for (size_t i = 0; i < CSettingsTabbedViewPageMedia::GROUP_KEYS.size(); ++i) {
        vecKeys.push_back(CSettingsTabbedViewPageMedia::GROUP_KEYS[i]);
        vecKeys.push_back(CSettingsTabbedViewPageMedia::SAVED_GROUP_KEYS[i]);
    }
    for (const std::string& strKey : vecKeys) {
        const eKind eExpected = KindOf(strKey, bLocal);
        CKtvVariant value;
        if (eExpected == eKind::NONE || !table.GetValue(strKey.c_str(), value))
            continue;
        const auto it = stored.find(strKey);
        // A value equal to the input's, in text and type, is taken as untouched. The input may
        // store any kind under any key, so checking it would blame the page for outside data. A
        // key missing from the notes is always checked.
        if (it != stored.end() && it->second == Text(value))
            continue;
        Check(HasKind(value, eExpected), "a page's write has its key's kind");
    }
}

// The numbers are page types and must agree with those in MakePage and CreationParams, since each
// page needs its own definitions and prefix. Any number not listed stands for the media page,
// which Run asks for with 8.
std::string PageDefinitions(int nType)
{
    switch (nType) {
    case 1: return ktvclienttest::GeneralPageDefinitions({0, 1, 2});
    case 2: return ktvclienttest::CardsPageDefinitions();
    case 5: return ktvclienttest::BackgroundsPageDefinitions();
    case 6: return ktvclienttest::LangTimeZonePageDefinitions();
    default: return ktvclienttest::MediaPageDefinitions(true);
    }
}

std::unique_ptr<CSettingsTabbedViewPageBase> MakePage(int nType)
{
    switch (nType) {
    case 1: return std::make_unique<CSettingsTabbedViewPageGeneral>();
    case 2: return std::make_unique<CSettingsTabbedViewPageCards>();
    case 5: return std::make_unique<CSettingsTabbedViewPageBackgrounds>();
    case 6: return std::make_unique<CSettingsTabbedViewPageLangTimeZone>();
    default: return std::make_unique<CSettingsTabbedViewPageMedia>();
    }
}

const char* CreationParams(int nType)
{
    switch (nType) {
    case 1: return R"({"pageContainerDefPrefix": "gpDef"})";
    case 2: return R"({"pageContainerDefPrefix": "cpDef"})";
    case 5: return R"({"pageContainerDefPrefix": "bgDef", "defPrefixDataProvider": "bgp", "availableBackgrounds": [[], [1, 2, 3, 5, 8, 13]]})";
    case 6: return R"({"pageContainerDefPrefix": "ltDef"})";
    default: return R"({"pageContainerDefPrefix": "mpDef"})";
    }
}

// The page's own objects a click may reach.
std::vector<std::string> Targets(libzarn::IDisplayObject* pRoot)
{
    std::vector<std::string> vecIds;
    // A depth-first walk with its own stack, so a deep tree does not use up the call stack. The
    // raw pointers rely on the tree keeping its children alive while it is walked.
    std::vector<libzarn::IDisplayObject*> vecStack{pRoot};
    // Stops once 256 ids are collected, which bounds the list but not the number of objects
    // without an id.
    while (!vecStack.empty() && vecIds.size() < 256) {
        libzarn::IDisplayObject* pObject = vecStack.back();
        vecStack.pop_back();
        // An object without an id cannot be looked up later and is left out, but its children are
        // still visited.
        if (pObject->GetID() && *pObject->GetID())
            vecIds.emplace_back(pObject->GetID());
        for (int i = 0; i < pObject->GetChildrenCount(); ++i)
            if (const auto spChild = pObject->GetChildAt(i))
                vecStack.push_back(spChild.get());
    }
    return vecIds;
}

void Click(CSettingsTabbedViewPageBase& page, libzarn::CStage& stage, const std::string& strId, int64_t llValue)
{
    // Looked up anew for every click, because an earlier click may have removed the object whose
    // id was collected.
    const auto spTarget = stage.GetDisplayObjectPtr(strId);
    if (!spTarget)
        return;
    if (auto* pList = dynamic_cast<libzarn::CListView*>(spTarget.get())) {
        // Bits 3 to 5 pick the row, so 29 gives row 3, as does 28.
        const int nRow = static_cast<int>((llValue / 8) % 8);
        {
            stage.Lock();
            using MC = libzarn::CMeasureConstraint;
            // The list gets a size and a layout before its position is set, since no frame is
            // drawn here that would do it.
            pList->Measure(MC::Make(300, MC::EXACTLY), MC::Make(200, MC::EXACTLY));
            pList->Layout(0, 0, 300, 200);
            pList->SetSelectedPositionInt(nRow);
            stage.Unlock();
        }
        CKtvVariant payload;
        // An odd value sends the chosen row as an int, an even one sends the whole value as an
        // int64: 29 selects 3, while 28 sends 28, which need not be a row at all.
        payload.AddToMap("selection", (llValue & 1) ? CKtvVariant(nRow) : CKtvVariant(static_cast<long long>(llValue)));
        payload.AddToMap("x", static_cast<long long>(llValue % 400));
        page.OnMessage(spTarget.get(), libzarn::ZRM_ITEM_SELECTED_CLICKED, payload);
        return;
    }
    // Bit 1 chooses a switch over a click, bit 2 a bool payload over a number, and bit 3 the bool.
    // So 14 switches on, 6 switches off, 2 sends the number 2 where a bool is expected, and 1 is a
    // plain click.
    if (llValue & 2)
        page.OnMessage(spTarget.get(), CSettingsTabbedViewPageBase::ZRM_KTVPOKERLIB_TOGGLE_CHANGED,
                       (llValue & 4) ? CKtvVariant((llValue & 8) != 0) : CKtvVariant(static_cast<long long>(llValue)));
    else
        page.OnMessage(spTarget.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
}

void FillServices(const CKtvVariant& input)
{
    // The service object is static, so decks of the previous input have to go before new ones are
    // added.
    g_pTextures->Reset();
    const CKtvVariant* pDecks = dbread::Find(input, "decks");
    for (size_t n = 0; n < dbread::VectorSize(pDecks) && n < MAX_DECKS; ++n) {
        const CKtvVariant* pDeck = dbread::At(*pDecks, n);
        if (pDeck && pDeck->GetType() == CKtvVariant::Type::STRING)
            g_pTextures->AddDeck(pDeck->AsString().c_str(), {{"red", "backRed"}, {"blue", "backBlue"}});
    }
    // The current deck is taken as given and need not be among the decks added above.
    g_pTextures->SetCurrent(dbread::String(dbread::Find(input, "deck")).c_str());
    g_pTextures->SetLoading(dbread::Bool(dbread::Find(input, "loading")));
}

void RunPage(int nType, const CKtvVariant& input)
{
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(640, 480));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(ParseText(
                          R"({"type": "framelayout", "id": "stpPagesContainer", "layout_size": [320, 200]})")),
                      true);
    std::string strDefinitions = "{" + PageDefinitions(nType);
    // The input's maps are turned back into JSON text and joined to the page's definitions, so the
    // page reads them as if they belonged to its own layout data. The opening brace is already
    // there, and the closing one is added only when the text is parsed.
    if (nType == 6) {
        // The jurisdiction maps as the input gives them.
        for (const char* pszKey : {"languagesByJurisdiction", "timeZonesByJurisdiction"})
            if (const CKtvVariant* pMap = dbread::Find(input, pszKey))
                strDefinitions += std::string(", \"settingsPopupAvailable") +
                                  (pszKey[0] == 'l' ? "Languages" : "TimeZones") + "ByJurisdiction\": " +
                                  KtvJsonStringify(*pMap, false).c_str();
    }
    const CKtvVariant varDefinitions = ParseText(strDefinitions + "}");
    // Joined text that does not parse comes back as an empty variant and ends the run for this
    // page.
    if (!dbread::IsMap(&varDefinitions))
        return;
    CKtvObject definitions(&varDefinitions.AsMap());
    // Declared after the definitions and the stage, so the page is destroyed before what it was
    // created with.
    std::unique_ptr<CSettingsTabbedViewPageBase> upPage = MakePage(nType);
    upPage->SetCreationParams(ParseText(CreationParams(nType)));
    // Only 0 stays 0; any other number becomes 1, and so does a missing layout. The cast therefore
    // never makes an enum value outside these two.
    upPage->SetPopupLayoutType(static_cast<ktvpokerlib::IKtvPokerSettingsPopup::eSettingsPopupLayoutType>(
        dbread::Int(dbread::Find(input, "layout"), 1) == 0 ? 0 : 1));
    if (!upPage->Create(spStage->GetDisplayObjectPtr("stpPagesContainer"), &definitions) || !upPage->Show(true))
        return;
    // Taken once, after Show, when the page's set exists. A page without a set or root has no
    // targets.
    const std::vector<std::string> vecTargets = upPage->GetCurrentSet() && upPage->GetCurrentSet()->spRoot
                                                    ? Targets(upPage->GetCurrentSet()->spRoot.get())
                                                    : std::vector<std::string>();
    const CKtvVariant* pClicks = dbread::Find(input, "clicks");
    // The test for empty targets also keeps the modulo below from dividing by zero.
    for (size_t n = 0; n < dbread::VectorSize(pClicks) && n < MAX_CLICKS && !vecTargets.empty(); ++n) {
        // The mask makes the value non-negative, so -1 becomes 16777215 and the index stays in
        // range. The same number picks both the object and the action: with 10 targets, 29 acts on
        // the one at index 9.
        const int64_t llValue = dbread::Int64(dbread::At(*pClicks, n)) & 0xFFFFFF;
        Click(*upPage, *spStage, vecTargets[static_cast<size_t>(llValue) % vecTargets.size()], llValue);
        // Makes the page take in its settings again after every click, so it also has to cope with
        // what it has just written.
        upPage->OnMessage(nullptr, CSettingsTabbedViewPageBase::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, CKtvVariant());
    }
    // Sent while the page is still shown. "red" is one of the two names FillServices gives every
    // deck it adds.
    for (const int nId : {108195, 108205, 108206, 111265})
        upPage->OnMessage(nullptr, nId, CKtvVariant("red"));
    upPage->Show(false);
}

void Run(const CKtvVariant& input)
{
    g_spDatabase->m_mapConfig.clear();
    if (const CKtvVariant* pConfig = dbread::Find(input, "config"); dbread::IsMap(pConfig)) {
        size_t n = 0;
        // Entries without a value are skipped but still count towards the limit.
        for (const auto& entry : pConfig->AsMap())
            if (++n <= MAX_ENTRIES && entry.second)
                g_spDatabase->m_mapConfig[entry.first] = Copy(entry.second.get());
    }
    g_spDatabase->m_strJurisdiction = dbread::String(dbread::Find(input, "jurisdiction"));
    // Reset comes first, because an input without "profile" would otherwise keep the lists of the
    // one before.
    g_spDatabase->m_profile.Reset();
    if (const CKtvVariant* pProfile = dbread::Find(input, "profile"))
        g_spDatabase->m_profile.Update(*pProfile, "getplayerprofile");
    FillServices(input);
    // Both tables are emptied and refilled for each page, so a page never starts from the writes
    // of the page before it and each wrong kind is traced to the page that caused it.
    // Configuration, profile and decks stay as they are across the five pages.
    for (const int nType : {1, 2, 5, 6, 8}) {
        g_spDatabase->User().Initialize(CKtvVariant(), {});
        g_spDatabase->Local().Initialize(CKtvVariant(), {});
        Snapshot user;
        Snapshot local;
        Store(g_spDatabase->User(), dbread::Find(input, "user"), user);
        Store(g_spDatabase->Local(), dbread::Find(input, "local"), local);
        RunPage(nType, input);
        CheckWrites(g_spDatabase->User(), false, user);
        CheckWrites(g_spDatabase->Local(), true, local);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The creator is put in place first, as the display objects registered next are later built
    // through it.
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    CTalvekLibraryFactory::RegisterDisplayObjects();
    g_spDatabase = std::make_shared<ktvclienttest::CSettingsProfileDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(g_spDatabase);
    static ktvclienttest::CSettingsTextureServices s_textures;
    g_pTextures = &s_textures;
    ktvpokerlib::CDateTimeUtil::InitializeTimeZoneDB(ParseText(ktvclienttest::SETTINGS_TIME_ZONES));
    // Set once and not changed by the inputs, so texts that depend on the time come out the same
    // on every run.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(1'720'000'000);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The upper bound keeps the length within an int, which ParseText casts it to, and holds down
    // the time spent on one input.
    if (nSize < 1 || nSize > 65536)
        return 0;
    const CKtvVariant input = ParseText(std::string(reinterpret_cast<const char*>(pData), nSize));
    if (dbread::IsMap(&input))
        Run(input);
    return 0;
}
