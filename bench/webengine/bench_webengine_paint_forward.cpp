// A painted 1280x800 BGRA frame through the browser client to a listener that copies it, against a bare memcpy of
// the same buffer (goal 1.3x); beside it, 64 KiB of mixed text through the script escaper against a plain copy
// (no goal: it looks at every byte).

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "webengine/bindings/CKetraCEFResponseBuilder.h"
#include "webengine/platform/CKetraCEFBrowserClientImpl.h"

namespace {

using namespace KetraGaming;
using namespace KetraGaming::CEFBrowser;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// 1280 * 800 * 4 = 4,096,000 bytes; the cast on the first factor makes the whole product a size_t.
constexpr size_t kFrameBytes = static_cast<size_t>(kWidth) * kHeight * 4;

// Copies each painted frame, as a web view does before the buffer goes back to the browser.
class CCopyingListener : public IKetraCEFBrowserListener {
public:
    // Allocated once at full size, so the timed copy includes no allocation. A painted frame must
    // not be larger than kWidth by kHeight.
    std::vector<unsigned char> vecFrame = std::vector<unsigned char>(kFrameBytes);
    void OnBrowserClientPaint(const void* pBuffer, int nWidth, int nHeight) override
    {
        std::memcpy(vecFrame.data(), pBuffer, static_cast<size_t>(nWidth) * nHeight * 4);
    }
    void OnBrowserClientCreated(IKetraCEFBrowserClient*) override {}
    void OnBrowserClientDestroyed() override {}
    void OnBrowserClientCreationFailed() override {}
    void OnBrowserClientPaintPopup(const void*, int, int, int, int) override {}
    void OnBrowserClientAcceleratedPaint(const void*, const libzarn::TRect<int>&, bool) override {}
    void OnBrowserClientCursorChanged(CursorTypes) override {}
    bool OnBrowserClientRequestScreenPoint(int, int, int&, int&) override { return false; }
    void OnBrowserTitleChanged(const char*) override {}
    void OnBrowserClientStartLoading() override {}
    void OnBrowserClientStopLoading() override {}
    void OnBrowserClientLoadFailed(const std::string&, const wchar_t*, bool, int, const wchar_t*) override {}
    void OnBrowserClientLoadFinished(const std::string&, const wchar_t*, bool, int) override {}
    bool OnBrowserClientNavigateTo(const wchar_t*) override { return false; }
    bool OnBrowserClientDenyNavigationTo(const wchar_t*) override { return false; }
    bool OnBrowserClientCanCreateChildBrowser(const wchar_t*, const wchar_t*) override { return false; }
    void OnReadyForBindings(const std::string&, const wchar_t*, bool) override {}
};

// Both sides copy the same 4,096,000 source bytes into a buffer of their own, so what the ratio
// shows above 1 is the cost of passing the frame through the client.
void BM_PaintForward(benchmark::State& state)
{
    CCopyingListener listener;
    scripted::CBackend backend;
    CefRefPtr<CKetraCEFBrowserClientImpl> spClient = new CKetraCEFBrowserClientImpl(&listener, kWidth, kHeight);
    CefRefPtr<scripted::CScriptedBrowser> spBrowser = backend.CreateBrowser(spClient, "https://page.test/");
    std::vector<unsigned char> vecSource(kFrameBytes);
    // Varied bytes instead of a blank frame: i * 31 is cut to 8 bits, giving 0, 31, 62 and, for i
    // = 9, 279 - 256 = 23.
    for (size_t i = 0; i < vecSource.size(); ++i)
        vecSource[i] = static_cast<unsigned char>(i * 31);
    std::vector<unsigned char> vecBare(kFrameBytes);
    const RectList dirty = {CefRect{0, 0, kWidth, kHeight}};
    ktvbench::RunPaired(
        state,
        [&] {
            spBrowser->EmitPaint(PET_VIEW, vecSource.data(), kWidth, kHeight, dirty);
            // Keeps the compiler from dropping the copy, as nothing else reads its result.
            benchmark::DoNotOptimize(listener.vecFrame.data());
        },
        [&] {
            std::memcpy(vecBare.data(), vecSource.data(), kFrameBytes);
            benchmark::DoNotOptimize(vecBare.data());
        });
    // The client was given a raw pointer to listener, so it is ended while that local still
    // exists.
    spClient->Destroy();
}
// With manual time the library reports the durations set on the state instead of timing the loop
// itself.
BENCHMARK(BM_PaintForward)->UseManualTime();

void BM_EscapeMixedText(benchmark::State& state)
{
    std::string strText;
    // The mix covers plain ASCII, quotes and angle brackets, control characters, a backslash, and
    // UTF-8 sequences of two, three and four bytes.
    const std::string strPieces[] = {"plain words and numbers 12345 ", "<tag attr=\"v\">", "caf\xC3\xA9 ",
                                     "\xF0\x9F\x98\x80", "line\n\ttab\\", "\xE2\x82\xAC price / unit "};
    // The six pieces make 81 bytes, so 809 rounds give 65,529; the next piece brings 65,559 and
    // the resize cuts back to 65,536. The cut falls in the plain words, so no UTF-8 sequence is
    // split. Changing a piece moves the cut.
    for (size_t i = 0; strText.size() < 64 * 1024; ++i)
        strText += strPieces[i % std::size(strPieces)];
    strText.resize(64 * 1024);
    std::string strCopy;
    std::ostringstream os;
    ktvbench::RunPaired(
        state,
        [&] {
            // Without this each run would append to the output of the one before.
            os.str(std::string());
            CKetraCEFResponseBuilder::ConvertStringBufferToJSONNoQuotes(os, strText.data(), strText.size());
            benchmark::DoNotOptimize(os.tellp());
        },
        [&] {
            // After the first run the string keeps its capacity, which leaves only the copy to be
            // timed.
            strCopy.assign(strText.data(), strText.size());
            benchmark::DoNotOptimize(strCopy.data());
        });
}
BENCHMARK(BM_EscapeMixedText)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"BM_PaintForward", 1.3}, {"BM_EscapeMixedText", 0}});
}
