// The web view service's frame pump with the engine ready, 4 registered engine views and 16 commands queued per
// frame for live display objects, on an engine whose update does nothing, against a bare loop calling 16 functions
// ("x_bare", goal 2x): the pump's own cost (its three locks and the display objects' weak references) must stay
// small beside the commands it runs. It records about 3.3x (4.9x before the pump took its lock only for a queue
// with something in it and let each hold go only once the next target was taken). The profile of what is left
// (16 display objects): half is taking each target's hold (the atomic compare-and-swap of a weak reference's lock,
// one per target: a command runs only while its target lives, held through the command), a fifth is letting go
// of the 16 commands run (their functions and weak references), a seventh the commands themselves, and the engine
// views' notification with their lock and the queue's lock the rest. The same frame from 4 web views (commands in a
// row share their view's hold) is printed beside it, informational.
// Also informational: a 1280x800 page frame as the browser sends it (base64 PNG) decoded into BGRA, against
// copying its BGRA size, with the frames a second reached (goal 30).

#include <png.h>
#include <standin/cdp.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/displayobj/CDisplayObject.h"
#include "pokerlib/services/webview/cef/CKetraWebViewService.h"

namespace {

constexpr int kCommands = 16;
constexpr int kViews = 4;

class CIdleEngine : public KetraGaming::CEFEngine::IKetraCEFEngine {
public:
    void Update() override {}
    void Destroy() override {}
    void CreateBrowser(const KetraGaming::CEFBrowser::SCEFBrowserInfo&, const TKtvString<char>&,
                       KetraGaming::CEFBrowser::IKetraCEFBrowserListener*) override
    {
    }
};

class CBenchWebViewService : public ktvpokerlib::CKetraWebViewService {
protected:
    bool CreateServiceEngine() override
    {
        m_pEngine = &m_engine;
        return true;
    }

private:
    CIdleEngine m_engine;
};

class CQuietView : public ktvpokerlib::IKetraWebViewServiceEngineView {
public:
    void TriggerViewEvents() override { benchmark::DoNotOptimize(++nCalls); }
    int nCalls = 0;
};

// nTargets display objects receive the 16 commands, each its share in a row (as a view's input arrives together).
void PumpFrames(benchmark::State& state, int nTargets)
{
    auto* pService = new CBenchWebViewService();
    pService->Initialize();
    pService->OnKetraCEFEngineReady();
    std::vector<CQuietView> vecViews(kViews);
    for (CQuietView& view : vecViews)
        pService->RegisterEngineView(&view);
    std::vector<std::shared_ptr<libzarn::CDisplayObject>> vecTargets;
    for (int i = 0; i < nTargets; ++i)
        vecTargets.push_back(libzarn::CDisplayObject::Create());
    long long nWork = 0;
    std::vector<std::function<void()>> vecBare;
    for (int i = 0; i < kCommands; ++i)
        vecBare.emplace_back([&nWork, i] { nWork += i; });
    // The commands of a frame are queued between the timed turns, as display objects queue them between pumps.
    bool bQueued = false;
    ktvbench::RunPaired(
        state,
        [&] {
            pService->OnNextFrameEvent(nullptr);
            bQueued = false;
            benchmark::DoNotOptimize(nWork);
        },
        [&] {
            for (const auto& fnCommand : vecBare)
                fnCommand();
            benchmark::DoNotOptimize(nWork);
        },
        [&] {
            if (bQueued)
                return;
            for (int i = 0; i < kCommands; ++i)
                pService->PushCommandToEngineProcess(vecTargets[i * nTargets / kCommands],
                                                     [&nWork, i] { nWork += i; });
            bQueued = true;
        });
    pService->Destroy();
}

void BM_WebViewPump(benchmark::State& state)
{
    PumpFrames(state, kCommands);
}
BENCHMARK(BM_WebViewPump)->UseManualTime();

// Informational: the same frame from 4 web views, whose commands in a row share one hold of their view.
void BM_WebViewPumpFourViews(benchmark::State& state)
{
    PumpFrames(state, kViews);
}
BENCHMARK(BM_WebViewPumpFourViews)->UseManualTime();

constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 800;
constexpr double kFramesPerSecondGoal = 30;

// A page as the browser paints it: a white page, a coloured header, lines of dark glyph-like marks, a 200x100
// block of #FF0000 and a gradient banner, in BGRA.
std::vector<uint8_t> PageFrame()
{
    std::vector<uint8_t> vecBgra(static_cast<size_t>(kFrameWidth) * kFrameHeight * 4, 0xFF);
    const auto put = [&](int x, int y, uint8_t b, uint8_t g, uint8_t r) {
        uint8_t* p = &vecBgra[(static_cast<size_t>(y) * kFrameWidth + x) * 4];
        p[0] = b;
        p[1] = g;
        p[2] = r;
    };
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            put(x, y, 0x97, 0x57, 0x2B);
    for (int y = 300; y < 700; ++y)
        for (int x = 40; x < 1240; ++x)
            if ((y - 300) % 24 < 14 && (x * 7 + (y / 24) * 13) % 11 < 7)
                put(x, y, 0x30, 0x30, 0x30);
    for (int y = 80; y < 180; ++y)
        for (int x = 10; x < 210; ++x)
            put(x, y, 0x00, 0x00, 0xFF);
    for (int y = 80; y < 280; ++y)
        for (int x = 260; x < 1240; ++x)
            put(x, y, static_cast<uint8_t>(x / 5), static_cast<uint8_t>(y), static_cast<uint8_t>(255 - x / 5));
    return vecBgra;
}

std::string Base64(const std::vector<uint8_t>& vecBytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string str;
    str.reserve((vecBytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < vecBytes.size(); i += 3) {
        const size_t nLeft = vecBytes.size() - i;
        const uint32_t n = (vecBytes[i] << 16) | (nLeft > 1 ? vecBytes[i + 1] << 8 : 0) | (nLeft > 2 ? vecBytes[i + 2] : 0);
        str += kDigits[(n >> 18) & 63];
        str += kDigits[(n >> 12) & 63];
        str += nLeft > 1 ? kDigits[(n >> 6) & 63] : '=';
        str += nLeft > 2 ? kDigits[n & 63] : '=';
    }
    return str;
}

// The frame as a screencast frame arrives: PNG, in base64.
std::string ScreencastFrame(const std::vector<uint8_t>& vecBgra)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kFrameWidth;
    image.height = kFrameHeight;
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t nSize = 0;
    if (!png_image_write_to_memory(&image, nullptr, &nSize, 0, vecBgra.data(), 0, nullptr))
        return {};
    std::vector<uint8_t> vecPng(nSize);
    if (!png_image_write_to_memory(&image, vecPng.data(), &nSize, 0, vecBgra.data(), 0, nullptr))
        return {};
    vecPng.resize(nSize);
    return Base64(vecPng);
}

std::vector<double> s_vecFramesPerSecond;

// A painted page's frame taken from the browser (base64 PNG decoded to BGRA) against copying its BGRA size.
void BM_FrameDecode1280x800(benchmark::State& state)
{
    const std::vector<uint8_t> vecPage = PageFrame();
    const std::string strFrame = ScreencastFrame(vecPage);
    std::vector<uint8_t> vecOut;
    std::vector<uint8_t> vecCopy(vecPage.size());
    int nWidth = 0;
    int nHeight = 0;
    bool bDecoded = true;
    double dDecodeSeconds = 0;
    int64_t nDecodes = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            const auto t0 = std::chrono::steady_clock::now();
            bDecoded = standin::cef::chromium::CCdpMessage::DecodeFrame(strFrame, kFrameWidth, kFrameHeight, vecOut,
                                                                        nWidth, nHeight) &&
                       bDecoded;
            dDecodeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            ++nDecodes;
            benchmark::DoNotOptimize(vecOut.data());
        },
        [&] {
            std::memcpy(vecCopy.data(), vecPage.data(), vecPage.size());
            benchmark::DoNotOptimize(vecCopy.data());
        });
    if (!bDecoded || vecOut != vecPage)
        state.SkipWithError("the frame did not decode to the page painted");
    else if (dDecodeSeconds > 0)
        s_vecFramesPerSecond.push_back(static_cast<double>(nDecodes) / dDecodeSeconds);
}
BENCHMARK(BM_FrameDecode1280x800)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const int nResult =
        ktvbench::RunAndReport(argc, argv, {{"BM_WebViewPump", 2.0}, {"BM_WebViewPumpFourViews", 0}, {"BM_FrameDecode1280x800", 0}});
    if (!s_vecFramesPerSecond.empty()) {
        std::sort(s_vecFramesPerSecond.begin(), s_vecFramesPerSecond.end());
        const double dMedian = s_vecFramesPerSecond[s_vecFramesPerSecond.size() / 2];
        std::printf("fps   %-44s %.0f frames a second (goal %.0f) %s\n", "BM_FrameDecode1280x800", dMedian,
                    kFramesPerSecondGoal, dMedian >= kFramesPerSecondGoal ? "met" : "MISSED");
    }
    return nResult;
}
