// The detached tournament lobby module under definitions and messages of any kind: the input is a JSON map whose
// "designedViewportVars", "window" and "defPriorityErrorsFrMsgBoxConfiguration" replace the definition file's (any
// kind: ratios of zero, negative, NaN or huge, vectors of other lengths), "resizes" are window sizes packed as numbers (width in the low 32 bits, height
// in the high ones), "buyin" the registration popup's payloads and "results" registration answers ({"id": 108716
// or 108718, "payload": anything}). Never a crash or undefined behaviour; every viewport lies inside its window.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "client/lobby/mtt/detached/CMttSpecificLobbyGameModule.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/events/CEvent.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Module = CMttSpecificLobbyGameModule;

namespace {

constexpr CFuzzCheck Check("fuzz_client_mtt_detached");
// One budget for all three lists of an input, not one for each: 30 resizes leave 2 items for the
// popup payloads and the answers together.
constexpr size_t MAX_ITEMS = 32;
// Must match the trid of the row stored in LLVMFuzzerInitialize, or the check on Initialize fails
// for every input.
constexpr uint64_t TOURNAMENT = 7301;

// Knows a single table, the tournaments, and refuses any other id without touching ppTable. The
// object lives for the whole process, so its row is shared by all inputs.
class CFuzzDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBTournamentsDataTable::IID) != 0)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentsDataTable*>(&tournaments);
        return true;
    }
    ktvpokerlib::CKtvPokerDBTournamentsDataTable tournaments;
};

std::shared_ptr<CFuzzDatabase> g_spDatabase;
// Carries the definitions from BuildDefinitions to ParseFuzzedDefinitions, which has a fixed
// signature and no other way to reach the input.
CKtvVariant g_definitions;

// A text the parser throws on gives a fresh empty value, so a half-filled one never gets out.
CKtvVariant ParseText(const std::string& strText)
{
    CKtvVariant value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        return CKtvVariant();
    }
    return value;
}

// The definition file as the input makes it.
bool ParseFuzzedDefinitions(const std::string&, CKtvObject& out)
{
    // The requested file name is ignored; whatever the module asks for, it receives the current
    // g_definitions.
    if (!dbread::IsMap(&g_definitions))
        return false;
    out = CKtvObject(&g_definitions.AsMap());
    return true;
}

// Starts from the fixed text each time, so nothing of an earlier input remains. The layout itself
// cannot be replaced by the input, which is why Load can be required to succeed. A key the input
// lacks stays absent, so the module also runs without it.
void BuildDefinitions(const CKtvVariant& input)
{
    g_definitions = ParseText(R"({"layout": [
        {"type": "framelayout", "id": "appFullScreenMsgBox", "layout_size": [320, 200],
         "tag": {"childrenPatterns": {"text": "0", "textFooter": "1", "buttons": ["2"]}}, "children": [
            {"type": "text", "text": ""}, {"type": "text", "text": ""}, {"type": "framelayout"}]},
        {"type": "framelayout", "id": "mttSpecificLobbyView", "layout_size": [320, 200]},
        {"type": "framelayout", "id": "priorityErrorsFrMsgBox", "layout_size": [320, 200], "children": [
            {"type": "text", "id": "priorityErrorsFrMsgBoxInfoText", "text": ""},
            {"type": "framelayout", "id": "priorityErrorsFrMsgBoxButtonOK"}]}]})");
    for (const char* pszKey : {"designedViewportVars", "window", "defPriorityErrorsFrMsgBoxConfiguration"})
        if (const CKtvVariant* pValue = dbread::Find(input, pszKey))
            g_definitions.AddToMap(pszKey, *pValue);
}

// Returns null for a missing key or a value that is no vector. The pointer refers into the input
// and must not outlive it.
const CKtvVariant::VariantVector* Items(const CKtvVariant& input, const char* pszKey)
{
    const CKtvVariant* pList = dbread::Find(input, pszKey);
    return dbread::IsVector(pList) ? &pList->AsVector() : nullptr;
}

// Unpacks one window size, sends it through the module and checks the viewport left on the stage.
// For example 4638564681600 is 1080 * 2^32 + 1920, a window of 1920 by 1080.
void Resize(Module& module, libzarn::CStage& stage, const CKtvVariant& value)
{
    if (!dbread::IsNumber(&value))
        return;
    // A floating value is not converted but counts as 0, which means a window of 0 by 0 and so the
    // case where the viewport must stay.
    const uint64_t uPacked = value.GetType() == CKtvVariant::Type::DOUBLE || value.GetType() == CKtvVariant::Type::FLOAT
                                 ? 0
                                 : static_cast<uint64_t>(value.AsInt64());
    // Each half passes through 32 bits into an int, which is how negative sizes arise: a packed -1
    // becomes -1 by -1.
    libzarn::TSize<int> size(static_cast<int>(static_cast<uint32_t>(uPacked & 0xFFFFFFFFu)),
                                   static_cast<int>(static_cast<uint32_t>(uPacked >> 32)));
    // A copy, so that it still holds the old rectangle after the resize.
    const libzarn::TRect<int> rcBefore = stage.GetViewport();
    libzarn::CEvent event(libzarn::CEvent::EVENT_RESIZE, false, &size);
    module.OnStageResize(&event);
    const libzarn::TRect<int>& rc = stage.GetViewport();
    // A width of 0 with a positive height is not exempt: the checks below then force left and
    // right both to 0.
    if (size.width < 0 || size.height <= 0) {
        Check(rc == rcBefore, "a window without height or of a negative size keeps the viewport");
        return;
    }
    Check(rc.left >= 0 && rc.top >= 0 && rc.right <= size.width && rc.bottom <= size.height, "inside the window");
    Check(rc.left <= rc.right && rc.top <= rc.bottom, "a viewport of no negative size");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    g_spDatabase = std::make_shared<CFuzzDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(g_spDatabase);
    // Set once for the process; the parser reads g_definitions at each call, so every input still
    // gets its own definitions.
    Module::SetDefinitionParser(&ParseFuzzedDefinitions);
    g_spDatabase->tournaments.Update(
        ParseText(R"({"trid": 7301, "rules": {"trid": 7301, "tournamentType": "MTT", "tname": "Fuzz"}})"), "rules", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The shortest JSON map, {}, has two bytes. The upper limit also keeps the length well within
    // the int the parser takes.
    if (nSize < 2 || nSize > 65536)
        return 0;
    const CKtvVariant input = ParseText(std::string(reinterpret_cast<const char*>(pData), nSize));
    if (!dbread::IsMap(&input))
        return 0;
    BuildDefinitions(input);
    // The parsed definitions are held by the class and not by one module, so they are dropped here
    // before the new module loads the ones just built.
    Module::ClearParsedDefinitions();
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    {
        // The block ends the module's life before the stage and the window it works on.
        Module module;
        Module::SCreationData creation{1, TOURNAMENT};
        Check(module.Initialize(spStage.get(), &creation), "a known tournament initialises");
        Check(module.Load({}, nullptr), "the layout loads");
        module.OnMessage(spStage.get(), Module::GM_KTVPOKER_MTT_DETACHED_LOBBY_SHOW_TOURNAMENT, CKtvVariant());
        // Null items cost nothing. Once the budget is spent the loops still walk on, but no
        // further item reaches the module.
        size_t nItems = 0;
        if (const auto* pResizes = Items(input, "resizes"))
            for (const auto& spValue : *pResizes)
                if (spValue && ++nItems <= MAX_ITEMS)
                    Resize(module, *spStage, *spValue);
        if (const auto* pPayloads = Items(input, "buyin"))
            for (const auto& spValue : *pPayloads)
                if (spValue && ++nItems <= MAX_ITEMS)
                    Check(module.OnMessage(spStage.get(), Module::ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_SHOW, *spValue) == 0,
                          "the registration popup's message is consumed");
        if (const auto* pResults = Items(input, "results"))
            for (const auto& spValue : *pResults) {
                if (!spValue || ++nItems > MAX_ITEMS)
                    continue;
                // Any id other than the registration failure, a missing one too, is sent as the
                // unregistration failure, so every answer exercises one of the two paths.
                const int nId = dbread::Int(dbread::Find(*spValue, "id")) == Module::ZRM_KTVPOKERLIB_TOURNAMENT_REGISTRATION_FAILED
                                    ? Module::ZRM_KTVPOKERLIB_TOURNAMENT_REGISTRATION_FAILED
                                    : Module::ZRM_KTVPOKERLIB_TOURNAMENT_UNREGISTRATION_FAILED;
                const CKtvVariant* pPayload = dbread::Find(*spValue, "payload");
                module.OnMessage(nullptr, nId, pPayload ? *pPayload : CKtvVariant());
                // Closes the message box both ways, by the direct callback and by the message,
                // before the next answer arrives.
                module.OnMessageBoxClosedCallback(0, CKtvVariant());
                module.OnMessage(spStage.get(), Module::ZRM_KTVPOKERLIB_MODAL_MESSAGE_BOX_CLOSED, CKtvVariant());
            }
        const float fMin = module.GetLandscapeMinimum(), fMax = module.GetLandscapeMaximum();
        // Comparing a number with itself is false only for NaN. The two ratios are checked one by
        // one; no order between them is required.
        Check(fMin > 0.0f && fMax > 0.0f && fMin == fMin && fMax == fMax, "the ratios stay positive numbers");
    }
    return 0;
}
