// Fuzzes page calls: a "__sendMessage" list built from the input (kinds and values from the bytes), from the main
// frame or a sub-frame, into a browser client with handlers of the six member-function shapes. No crash; a reply
// only for a main-frame call with four or more elements naming a bound call, and then exactly one; the handler's
// missing arguments read as defaults.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzReader.h"
#include "webengine/bindings/CCallbackHandler.h"
#include "webengine/platform/CKetraCEFBrowserClientImpl.h"
#include "webengine/tests/support/CRecordingBrowserListener.h"

namespace {

using namespace KetraGaming;
using namespace KetraGaming::CEFBrowser;

constexpr CFuzzCheck Check("fuzz_webengine_page_call");
constexpr size_t kMaxElements = 16;
// Six of these are bound by the target; the last two never are. FillList picks with a literal 8,
// so the table's length and that number must change together.
const char* const kNames[] = {"none", "text", "texts", "ints", "inttext", "echo", "unbound", ""};

// The program side: records how many arguments it saw non-default, to check the defaults of missing ones.
struct SProgram {
    int nCalls = 0;
    // One flag per parameter of the handler that ran last, true where the argument differed from
    // its default; it stays empty after None or when nothing ran.
    std::vector<bool> vecSet;
    void None() { ++nCalls; }
    void Text(const std::string& a) { Record({!a.empty()}); }
    void Texts(const std::string& a, const std::string& b) { Record({!a.empty(), !b.empty()}); }
    void Ints(int a, int b) { Record({a != 0, b != 0}); }
    void IntText(int a, const std::string& b) { Record({a != 0, !b.empty()}); }
    // The only handler here that returns a value, so it is the one that sends page text back
    // through the reply.
    std::string Echo(const std::string& a)
    {
        Record({!a.empty()});
        return a;
    }
    void Record(std::vector<bool> vec)
    {
        ++nCalls;
        vecSet = std::move(vec);
    }
};

// Fills elements in index order with kinds the bytes choose. The target later reads element 2 as
// the call's name, element 3 as the request id and those from 4 on as arguments, so each of these
// can be of a wrong kind.
void FillList(CFuzzReader& reader, CefListValue& list, size_t nElements)
{
    for (size_t i = 0; i < nElements; ++i) {
        switch (reader.Byte() % 8) {
        case 0: list.SetNull(i); break;
        case 1: list.SetBool(i, reader.Byte() & 1); break;
        case 2: list.SetInt(i, static_cast<int>(static_cast<uint32_t>(reader.Bits()))); break;
        case 3: {
            const uint64_t nBits = reader.Bits();
            double d = 0;
            std::memcpy(&d, &nBits, sizeof d);
            list.SetDouble(i, d);
            break;
        }
        case 4: list.SetString(i, reader.Text()); break;
        case 5: list.SetOpaque(i, VTYPE_DICTIONARY); break;
        // Random text would hardly ever spell a bound name; drawing from the table lets runs get
        // past the name lookup.
        case 6: list.SetString(i, kNames[reader.Byte() % 8]); break;
        // Small numbers include 0, which a handler cannot tell from a missing argument.
        default: list.SetInt(i, reader.Byte() % 4); break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 4096)
        return 0;
    CFuzzReader reader(pData, nSize);
    const size_t nElements = reader.Byte() % (kMaxElements + 1);
    const bool bMainFrame = (reader.Byte() & 1) == 0;

    // The client and the handlers receive plain addresses of listener and program; declared first,
    // these two are destroyed last.
    test::CRecordingBrowserListener listener;
    SProgram program;
    scripted::CBackend backend;
    CefRefPtr<CKetraCEFBrowserClientImpl> spClient = new CKetraCEFBrowserClientImpl(&listener, 8, 8);
    CefRefPtr<scripted::CScriptedBrowser> spBrowser = backend.CreateBrowser(spClient, "https://page.test/");
    spBrowser->AddFrame("sub", "https://other.test/");
    // These six names are listed again in the bBound loop below. A name bound here but absent
    // there would get a reply the check does not expect.
    spClient->BindCall("none", new CCallbackHandler<decltype(&SProgram::None)>(&program, &SProgram::None));
    spClient->BindCall("text", new CCallbackHandler<decltype(&SProgram::Text)>(&program, &SProgram::Text));
    spClient->BindCall("texts", new CCallbackHandler<decltype(&SProgram::Texts)>(&program, &SProgram::Texts));
    spClient->BindCall("ints", new CCallbackHandler<decltype(&SProgram::Ints)>(&program, &SProgram::Ints));
    spClient->BindCall("inttext", new CCallbackHandler<decltype(&SProgram::IntText)>(&program, &SProgram::IntText));
    spClient->BindCall("echo", new CCallbackHandler<decltype(&SProgram::Echo)>(&program, &SProgram::Echo));
    // Drops whatever creating the browser and binding recorded, so the counts below belong to the
    // page call alone.
    backend.ClearCalls();
    listener.vecEvents.clear();

    CefRefPtr<CefProcessMessage> spMessage = CefProcessMessage::Create("__sendMessage");
    CefRefPtr<CefListValue> spList = spMessage->GetArgumentList();
    FillList(reader, *spList, nElements);
    const bool bHandled = spBrowser->DeliverFromRenderer(bMainFrame ? "main" : "sub", spMessage);
    Check(bHandled, "a page call counts as handled");

    // A name of another kind becomes an empty text, which equals no bound name.
    const std::string strName = spList->GetType(2) == VTYPE_STRING ? spList->GetString(2).ToString() : "";
    bool bBound = false;
    for (const char* pszBound : {"none", "text", "texts", "ints", "inttext", "echo"})
        bBound = bBound || (spList->GetType(2) == VTYPE_STRING && strName == pszBound);
    // Four elements are the least that include a request id: "echo" at index 2 of a three-element
    // list gets no reply, while with a fourth element it is answered and its argument is empty.
    const bool bAnswered = bMainFrame && spList->GetSize() >= 4 && bBound;
    const auto vecReplies = backend.CallsOf("ExecuteJavaScript");
    Check(vecReplies.size() == (bAnswered ? 1u : 0u), "a reply exactly for a bound main-frame call");
    Check(program.nCalls == (bAnswered ? 1 : 0), "the handler runs exactly for a bound main-frame call");
    if (bAnswered) {
        // The id is read with GetInt whatever kind element 3 has, so the reply must use the same
        // conversion. Searching backwards from position 0 makes this a prefix test.
        const std::string strStart = "engine._trigger(\"_Result\"," + std::to_string(spList->GetInt(3));
        const std::string& strScript = vecReplies.front().strText;
        Check(strScript.rfind(strStart, 0) == 0, "the reply carries the request id");
        // The size test comes first because size() - 2 would wrap around on a shorter script and
        // make compare throw.
        Check(strScript.size() >= 2 && strScript.compare(strScript.size() - 2, 2, ");") == 0, "the reply is closed");
        Check(vecReplies.front().strFrame == "main", "the reply runs in the main frame");
        // Argument k comes from element 4 + k. For "texts" with five elements, k = 0 was supplied
        // and is not judged, while k = 1 would be element 5, is missing, and must have arrived
        // empty.
        for (size_t k = 0; k < program.vecSet.size(); ++k)
            if (4 + k >= spList->GetSize())
                Check(!program.vecSet[k], "a missing argument reads as its default");
    }
    Check(listener.vecEvents.empty(), "a page call reports nothing to the listener");
    return 0;
}
