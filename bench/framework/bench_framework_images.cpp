// Image decoding and conversion against bare library calls timed turn about in the same loop: the PNG loader and
// the manager's in-memory order (JPEG tried first) against plain libpng with the same transforms, the JPEG loader
// against plain libjpeg, the bitmap's scaling conversion against a plain sampling loop, and the DXT5 decoder
// against a plain block loop. After the runs the program prints each ratio beside its goal.

#include <benchmark/benchmark.h>

#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CBitmap.h"
#include "framework/assets/loaders/CBitmapLoaderDDS.h"
#include "framework/assets/loaders/CBitmapLoaderJPG.h"
#include "framework/assets/loaders/CBitmapLoaderPNG.h"

namespace {

using namespace libzarn;
using Bytes = std::vector<uint8_t>;

// A photo-like picture: smooth gradients with some noise, so that the codecs do real work.
Bytes Picture(int width, int height, int channels)
{
    // The generator starts from a fixed seed, so every call with the same size returns the same
    // bytes and runs stay comparable.
    Bytes pixels(size_t(width) * height * channels);
    // The noise adds 0 to 23 to each sample, drawn once per channel: at x = 8, y = 6, c = 1 the
    // gradient gives 4 + 2 = 6, so the sample lands between 6 and 29. Sums above 255 wrap through
    // the mask.
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                pixels[(size_t(y) * width + x) * channels + c] =
                    uint8_t((x * (c + 1) / 4 + y / (c + 2) + int(random() % 24)) & 255);
    return pixels;
}

// libpng's write callback. It runs many times per image with pieces of any length, so it appends
// to the vector that png_set_write_fn handed over as the io pointer.
void Append(png_structp pPng, png_bytep pData, png_size_t nLength)
{
    Bytes* pOut = static_cast<Bytes*>(png_get_io_ptr(pPng));
    pOut->insert(pOut->end(), pData, pData + nLength);
}

// Encodes the four-channel picture in memory as an 8-bit RGBA PNG. The vector is complete only
// after png_write_end, which emits the remaining chunks.
Bytes MakePng(int width, int height)
{
    Bytes out;
    const Bytes pixels = Picture(width, height, 4);
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    png_set_write_fn(pPng, &out, Append, nullptr);
    png_set_compression_level(pPng, 6);
    png_set_IHDR(pPng, pInfo, uint32_t(width), uint32_t(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(pPng, pInfo);
    for (int y = 0; y < height; ++y)
        png_write_row(pPng, pixels.data() + size_t(y) * width * 4);
    png_write_end(pPng, pInfo);
    png_destroy_write_struct(&pPng, &pInfo);
    return out;
}

Bytes MakeJpeg(int width, int height)
{
    const Bytes pixels = Picture(width, height, 3);
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // Starting from null and zero makes jpeg_mem_dest allocate the buffer itself and enlarge it as
    // needed. The final pointer and length are written back by jpeg_finish_compress, so they are
    // read only after it.
    unsigned char* pOut = nullptr;
    unsigned long nOut = 0;
    jpeg_mem_dest(&info, &pOut, &nOut);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(pixels.data()) + size_t(info.next_scanline) * width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    Bytes result(pOut, pOut + nOut);
    jpeg_destroy_compress(&info);
    // Destroying the compressor does not release the output buffer. It belongs to the caller, and
    // is freed here once the bytes have been copied into the result.
    std::free(pOut);
    return result;
}

// Builds a DDS file of random blocks. The 128 header bytes are the 4-byte magic plus the 124-byte
// header, and the payload is 16 bytes per 4 x 4 block: 2048 x 2048 gives 512 * 512 * 16 =
// 4,194,304 bytes. Both sides must be multiples of 4, since the division drops a partial block.
Bytes MakeDxt5(int width, int height)
{
    Bytes dds(128, 0);
    std::memcpy(dds.data(), "DDS ", 4);
    // Height comes before width in a DDS header: copied from offset 4, these words put the height
    // at offset 12 and the width at 16.
    const uint32_t fields[] = {124, 0, uint32_t(height), uint32_t(width)};
    std::memcpy(dds.data() + 4, fields, sizeof(fields));
    std::memcpy(dds.data() + 84, "DXT5", 4);
    std::mt19937 random(11);
    for (size_t i = 0; i < size_t(width / 4) * (height / 4) * 16; ++i)
        dds.push_back(uint8_t(random()));
    return dds;
}

CKtvBlob Blob(const Bytes& bytes)
{
    CKtvBlob blob;
    blob.m_vecData = bytes;
    return blob;
}

// Read position in a PNG held in memory. It only points at the bytes, so the vector must outlive
// the decode.
struct SPngRead {
    const Bytes* pBytes;
    size_t nPos;
};

void ReadPng(png_structp pPng, png_bytep pOut, png_size_t nLength)
{
    // libpng asks for the file in consecutive pieces, so the position has to persist between calls
    // and move on by exactly the length delivered.
    SPngRead* pRead = static_cast<SPngRead*>(png_get_io_ptr(pPng));
    std::memcpy(pOut, pRead->pBytes->data() + pRead->nPos, nLength);
    pRead->nPos += nLength;
}

// Plain libpng, the same transforms as the loader, into a buffer allocated beforehand.
void BarePng(const Bytes& png, Bytes& out)
{
    png_structp pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    SPngRead read{&png, 0};
    png_set_read_fn(pPng, &read, ReadPng);
    png_read_info(pPng, pInfo);
    // Transforms have to be requested after png_read_info and before png_read_update_info. The row
    // size is asked for afterwards, because only then does it describe the transformed rows.
    png_set_gamma(pPng, 2.2, 0.45455);
    png_set_interlace_handling(pPng);
    png_read_update_info(pPng, pInfo);
    const size_t rowBytes = png_get_rowbytes(pPng, pInfo);
    const uint32_t height = png_get_image_height(pPng, pInfo);
    // png_read_image takes one pointer per row. They point straight into the caller's buffer,
    // which must hold height * rowBytes: 1024 * 4096 = 4,194,304 bytes for the RGBA input.
    std::vector<png_bytep> rows(height);
    for (uint32_t y = 0; y < height; ++y)
        rows[y] = out.data() + y * rowBytes;
    png_read_image(pPng, rows.data());
    png_read_end(pPng, nullptr);
    png_destroy_read_struct(&pPng, &pInfo, nullptr);
}

// Plain libjpeg with the loader's settings, into a buffer allocated beforehand.
void BareJpeg(const Bytes& jpeg, Bytes& out)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    // The standard error handler ends the process on a fatal error, so undecodable input stops the
    // whole program instead of yielding a bad timing.
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), jpeg.size());
    jpeg_read_header(&info, TRUE);
    // The output settings go between reading the header, which fills in defaults, and starting the
    // decompression, which fixes them. The output size is read after that start.
    info.out_color_space = JCS_RGB;
    info.output_gamma = 2.2;
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    const size_t stride = size_t(info.output_width) * 3;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.data() + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

// Nearest sampling of three-byte pixels into 0xAARRGGBB words, one pixel at a time.
void BareResize(const uint8_t* pSource, int srcW, int srcH, uint32_t* pOut, int dstW, int dstH)
{
    for (int y = 0; y < dstH; ++y) {
        // Scaling rounds down: going from 1024 to 2048 rows, target rows 4 and 5 both read source
        // row 2. The 64-bit product keeps large sizes from overflowing before the division.
        const uint8_t* pRow = pSource + size_t(int64_t(y) * srcH / dstH) * srcW * 3;
        for (int x = 0; x < dstW; ++x) {
            const uint8_t* p = pRow + size_t(int64_t(x) * srcW / dstW) * 3;
            // The first source byte becomes red and alpha is opaque: bytes 0x10, 0x20, 0x30 give
            // 0xFF102030.
            pOut[size_t(y) * dstW + x] = 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    }
}

// A straightforward DXT5 decoder: each block's palettes, then each pixel written into the image.
void BareDxt5(const uint8_t* pIn, int width, int height, uint8_t* pOut)
{
    for (int by = 0; by < height / 4; ++by) {
        // Blocks are stored left to right, then top to bottom, so the input pointer simply
        // advances 16 bytes per block and is never recomputed.
        for (int bx = 0; bx < width / 4; ++bx, pIn += 16) {
            int alpha[8] = {pIn[0], pIn[1]};
            // The order of the two end points selects the palette. With 200 and 60 there are six
            // steps between them, from (6 * 200 + 60) / 7 = 180 down to 80. With 60 and 200, or
            // equal values, there are four steps, 88 to 172, and the last two entries are 0 and
            // 255.
            if (alpha[0] > alpha[1]) {
                for (int i = 1; i <= 6; ++i)
                    alpha[i + 1] = ((7 - i) * alpha[0] + i * alpha[1]) / 7;
            } else {
                for (int i = 1; i <= 4; ++i)
                    alpha[i + 1] = ((5 - i) * alpha[0] + i * alpha[1]) / 5;
                alpha[6] = 0;
                alpha[7] = 255;
            }
            // Six bytes, lowest first, form 48 bits: sixteen 3-bit palette indices. The pixel at
            // px = 2, py = 1 is number 6 and takes its index from bit 18.
            uint64_t alphaBits = 0;
            for (int i = 0; i < 6; ++i)
                alphaBits |= uint64_t(pIn[2 + i]) << (8 * i);
            const uint8_t* pColor = pIn + 8;
            const int c0 = pColor[0] | (pColor[1] << 8);
            const int c1 = pColor[2] | (pColor[3] << 8);
            int rgb[4][3];
            for (int i = 0; i < 2; ++i) {
                const int c = i ? c1 : c0;
                const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
                rgb[i][0] = (r << 3) | (r >> 2);
                rgb[i][1] = (g << 2) | (g >> 3);
                rgb[i][2] = (b << 3) | (b >> 2);
            }
            for (int ch = 0; ch < 3; ++ch) {
                rgb[2][ch] = c0 > c1 ? (2 * rgb[0][ch] + rgb[1][ch]) / 3 : (rgb[0][ch] + rgb[1][ch]) / 2;
                rgb[3][ch] = c0 > c1 ? (rgb[0][ch] + 2 * rgb[1][ch]) / 3 : (ch == 0 ? 0 : 255);
            }
            for (int py = 0; py < 4; ++py) {
                for (int px = 0; px < 4; ++px) {
                    // Each row of a block has one byte with two bits per pixel, the leftmost pixel
                    // in the lowest bits.
                    const int index = (pColor[4 + py] >> (2 * px)) & 3;
                    // For a 2048-wide image, block bx = 1, by = 0 and pixel px = 2, py = 3 give (3
                    // * 2048 + 4 + 2) * 4 = byte 24,600.
                    uint8_t* p = pOut + ((size_t(by) * 4 + py) * width + size_t(bx) * 4 + px) * 4;
                    p[0] = uint8_t(rgb[index][0]);
                    p[1] = uint8_t(rgb[index][1]);
                    p[2] = uint8_t(rgb[index][2]);
                    p[3] = uint8_t(alpha[(alphaBits >> (3 * (py * 4 + px))) & 7]);
                }
            }
        }
    }
}

// Creates the bitmap loaders on construction, so the comparison through the manager needs no Init
// call and no video driver.
class CBenchAssetsManager : public CAssetsManager {
public:
    CBenchAssetsManager() { CreateBitmapLoaders(); }
};

// Everything the comparisons read and write, prepared once. Members initialise in declaration
// order, so the encoded bytes must stay above the blobs copied from them. The output buffers are
// shared and overwritten on every turn.
struct SInputs {
    Bytes png = MakePng(1024, 1024);
    Bytes jpeg = MakeJpeg(1920, 1080);
    Bytes dds = MakeDxt5(2048, 2048);
    CKtvBlob pngBlob = Blob(png);
    CKtvBlob jpegBlob = Blob(jpeg);
    std::unique_ptr<CBitmap> upRgb = std::make_unique<CBitmap>(ECF_R8G8B8, TSize<int>(1024, 1024));
    Bytes pngOut = Bytes(size_t(1024) * 1024 * 4);
    Bytes jpegOut = Bytes(size_t(1920) * 1080 * 3);
    std::vector<uint32_t> resizeOut = std::vector<uint32_t>(size_t(2048) * 2048);
    CBitmapLoaderPNG pngLoader;
    CBitmapLoaderJPG jpegLoader;
    CBenchAssetsManager manager;

    SInputs()
    {
        const Bytes rgb = Picture(1024, 1024, 3);
        // Copies 1024 * 1024 * 3 = 3,145,728 bytes in one go, which relies on the bitmap's rows
        // being packed without padding. BareResize reads them with the same layout.
        std::memcpy(upRgb->Lock(), rgb.data(), rgb.size());
    }
};

// Built on the first call and kept until the program ends; each later call returns the same
// object.
SInputs& Inputs()
{
    static SInputs s_inputs;
    return s_inputs;
}

// One row of the table. The name both registers the benchmark and looks up its ratio afterwards,
// so it must be unique; the goal is the highest ratio that still counts as met.
struct SComparison {
    const char* name;
    double goal;
    void (*bare)(SInputs&);
    void (*candidate)(SInputs&);
};

// In each row the bare form comes before the candidate; swapping them would invert the ratio. The
// loaders' results are deleted inside the timed turn, so the candidate also pays for freeing its
// bitmap.
const SComparison g_comparisons[] = {
    {"png_1024_rgba_loader", 1.10, [](SInputs& in) { BarePng(in.png, in.pngOut); },
     [](SInputs& in) { delete in.pngLoader.LoadImage(in.pngBlob); }},
    {"jpeg_1920x1080_loader", 1.05, [](SInputs& in) { BareJpeg(in.jpeg, in.jpegOut); },
     [](SInputs& in) { delete in.jpegLoader.LoadImage(in.jpegBlob); }},
    {"png_1024_rgba_manager_order", 1.15, [](SInputs& in) { BarePng(in.png, in.pngOut); },
     [](SInputs& in) { benchmark::DoNotOptimize(in.manager.LoadBitmapFromBinaryData(in.pngBlob)); }},
    {"resize_rgb_1024_to_argb_2048", 2.0,
     [](SInputs& in) {
         BareResize(static_cast<const uint8_t*>(in.upRgb->Lock()), 1024, 1024, in.resizeOut.data(), 2048, 2048);
     },
     [](SInputs& in) { in.upRgb->ResizeForTexture(in.resizeOut.data(), 2048, 2048, ECF_A8R8G8B8, 0); }},
    {"dxt5_2048_decode", 1.3,
     [](SInputs& in) {
         // Allocated within the timed turn, unlike the other bare forms' buffers, because the
         // decoder opposite also returns a newly allocated image that is freed in its turn.
         Bytes out(size_t(2048) * 2048 * 4);
         BareDxt5(in.dds.data() + 128, 2048, 2048, out.data());
         benchmark::DoNotOptimize(out.data());
     },
     [](SInputs& in) { delete CBitmapLoaderDDS::DecodeFileBytes(in.dds.data(), in.dds.size()); }},
};

// The candidate and the bare form on alternate turns of one loop, so that drift of a busy machine's speed slows
// both alike; "x_bare" is the candidate's total time over the bare form's.
void Paired(benchmark::State& state, const SComparison* pComparison)
{
    using Clock = std::chrono::steady_clock;
    SInputs& inputs = Inputs();
    double bare = 0;
    double candidate = 0;
    // Which form goes first flips after every iteration, so neither one always runs on caches the
    // other has just filled.
    bool bBareFirst = true;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        (bBareFirst ? pComparison->bare : pComparison->candidate)(inputs);
        const Clock::time_point t1 = Clock::now();
        (bBareFirst ? pComparison->candidate : pComparison->bare)(inputs);
        const Clock::time_point t2 = Clock::now();
        const double first = std::chrono::duration<double>(t1 - t0).count();
        const double second = std::chrono::duration<double>(t2 - t1).count();
        // The times are sorted back by form, not by position: when the candidate ran first, its
        // time is in "first" and the bare one in "second".
        bare += bBareFirst ? first : second;
        candidate += bBareFirst ? second : first;
        // Only the candidate's time is reported as the benchmark's own, so the console shows that
        // and the library picks the iteration count from it. The bare time shows up solely through
        // the ratio.
        state.SetIterationTime(bBareFirst ? second : first);
        bBareFirst = !bBareFirst;
    }
    state.counters["x_bare"] = bare > 0 ? candidate / bare : 0;
}

// Prints the usual console table while remembering one ratio per benchmark for the summary at the
// end.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // With several repetitions the median is kept and the mean and deviation rows are
            // skipped. Plain iteration runs are accepted too, so a single repetition, which has no
            // aggregates, still yields a ratio.
            const bool bMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !bMedian))
                continue;
            const auto it = run.counters.find("x_bare");
            if (it != run.counters.end())
                m_ratios[run.run_name.function_name] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        std::printf("\n");
        for (const SComparison& comparison : g_comparisons) {
            const auto it = m_ratios.find(comparison.name);
            // A benchmark left out by a filter has no ratio and is passed over.
            if (it == m_ratios.end())
                continue;
            // The verdict uses the unrounded ratio: 1.104 against a goal of 1.10 prints as 1.1x
            // and still counts as missed.
            std::printf("ratio %-30s %.3gx bare (goal %.2fx or less) %s\n", comparison.name, it->second,
                        comparison.goal, it->second <= comparison.goal ? "met" : "MISSED");
        }
    }

private:
    std::map<std::string, double> m_ratios;
};

} // namespace

int main(int argc, char** argv)
{
    // Each benchmark keeps a pointer to its table row, which stays valid because the table has
    // static storage. Manual time is required for the value passed to SetIterationTime to be used.
    for (const SComparison& comparison : g_comparisons)
        benchmark::RegisterBenchmark(comparison.name, Paired, &comparison)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    std::vector<char*> args = {argv[0]};
    // The defaults go ahead of the user's arguments, so a repetition count given on the command
    // line is parsed later and wins.
    char repetitions[] = "--benchmark_repetitions=3";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.end(), {repetitions, aggregates});
    args.insert(args.end(), argv + 1, argv + argc);
    int nArgs = int(args.size());
    benchmark::Initialize(&nArgs, args.data());
    if (benchmark::ReportUnrecognizedArguments(nArgs, args.data()))
        return 1;
    // This first call encodes all inputs before any benchmark starts.
    const SInputs& inputs = Inputs();
    std::printf("inputs: PNG %zu bytes, JPEG %zu bytes, DDS %zu bytes\n", inputs.png.size(), inputs.jpeg.size(),
                inputs.dds.size());
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    // Missed goals appear only in the printed summary; the exit status stays 0.
    return 0;
}
