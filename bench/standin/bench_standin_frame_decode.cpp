// A 1280x800 screencast frame of the headless browser (base64 PNG of a page: flat blocks, a gradient band and
// lines of text-like detail) decoded into BGRA, against a bare memcpy of the BGRA frame's size (no goal: the decode
// is the format's own work); the frames per second one core decodes are printed beside it (goal: at least 30).

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>
#include <standin/cdp.h>

#include "bench/PairedRatio.h"

namespace {

using standin::cef::chromium::CCdpMessage;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr size_t kFrameBytes = static_cast<size_t>(kWidth) * kHeight * 4;

// A page as the browser paints it: a white page, coloured blocks, a gradient band and rows of small marks.
std::vector<unsigned char> PageRgba()
{
    std::vector<unsigned char> vecRgba(kFrameBytes, 0xFF);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            unsigned char* p = &vecRgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            if (y < 80) {
                p[0] = 0x20, p[1] = 0x40, p[2] = 0x90;
            } else if (y >= 200 && y < 260) {
                p[0] = static_cast<unsigned char>(x * 255 / kWidth), p[1] = 0x80, p[2] = static_cast<unsigned char>(y);
            } else if (y >= 300 && (y / 20) % 2 == 0 && ((x * 7 + y * 3) % 11) < 4) {
                p[0] = p[1] = p[2] = 0x30;
            }
        }
    return vecRgba;
}

std::string Base64(const std::vector<unsigned char>& vecBytes)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string strOut;
    for (size_t i = 0; i < vecBytes.size(); i += 3) {
        const unsigned n = (vecBytes[i] << 16) | (i + 1 < vecBytes.size() ? vecBytes[i + 1] << 8 : 0) |
                           (i + 2 < vecBytes.size() ? vecBytes[i + 2] : 0);
        strOut += kDigits[(n >> 18) & 63];
        strOut += kDigits[(n >> 12) & 63];
        strOut += i + 1 < vecBytes.size() ? kDigits[(n >> 6) & 63] : '=';
        strOut += i + 2 < vecBytes.size() ? kDigits[n & 63] : '=';
    }
    return strOut;
}

std::string PagePngBase64()
{
    const std::vector<unsigned char> vecRgba = PageRgba();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t nSize = 0;
    png_image_write_to_memory(&image, nullptr, &nSize, 0, vecRgba.data(), 0, nullptr);
    std::vector<unsigned char> vecPng(nSize);
    if (nSize == 0 || !png_image_write_to_memory(&image, vecPng.data(), &nSize, 0, vecRgba.data(), 0, nullptr))
        return {};
    vecPng.resize(nSize);
    return Base64(vecPng);
}

double g_dDecodeSeconds = 0;
long g_nDecodes = 0;

void BM_ScreencastFrameDecode(benchmark::State& state)
{
    const std::string strFrame = PagePngBase64();
    std::vector<uint8_t> vecBgra;
    std::vector<uint8_t> vecSource(kFrameBytes, 0x7F);
    std::vector<uint8_t> vecBare(kFrameBytes);
    int nWidth = 0;
    int nHeight = 0;
    if (strFrame.empty() || !CCdpMessage::DecodeFrame(strFrame, kWidth, kHeight, vecBgra, nWidth, nHeight) ||
        nWidth != kWidth || nHeight != kHeight) {
        state.SkipWithError("the frame does not decode");
        return;
    }
    ktvbench::RunPaired(
        state,
        [&] {
            const auto start = std::chrono::steady_clock::now();
            CCdpMessage::DecodeFrame(strFrame, kWidth, kHeight, vecBgra, nWidth, nHeight);
            benchmark::DoNotOptimize(vecBgra.data());
            g_dDecodeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++g_nDecodes;
        },
        [&] {
            std::memcpy(vecBare.data(), vecSource.data(), kFrameBytes);
            benchmark::DoNotOptimize(vecBare.data());
        });
}
BENCHMARK(BM_ScreencastFrameDecode)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    const int nResult = ktvbench::RunAndReport(argc, argv, {{"BM_ScreencastFrameDecode", 0.0}});
    if (g_nDecodes > 0 && g_dDecodeSeconds > 0) {
        const double dFps = g_nDecodes / g_dDecodeSeconds;
        std::printf("frames %-43s %.1f decoded 1280x800 frames a second on one core (goal 30) %s\n",
                    "BM_ScreencastFrameDecode", dFps, dFps >= 30 ? "met" : "MISSED");
    }
    return nResult;
}
