// Text drawing and lookups against bare baselines timed turn about in the same loop: a lobby list of 40 rows x 5
// cells drawn cell by cell (vs bare FreeType rendering and blitting the same characters), word wrap of a
// 600-character paragraph into 320 px (vs a bare greedy wrap), autoscale of a 50-character title (vs one bare draw
// at the size it ends at; the number of measure passes is printed), the lobby list in colour, localizer lookups
// over 5,000 labels and atlas lookups over 500 regions (vs std::map::find). Each ratio is printed against its goal.

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/assets/CLangLocalizer.h"
#include "framework/assets/CTextureAtlas.h"
#include "framework/assets/IBitmap.h"
#include "framework/assets/fonts/CTTFont.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "shared/text/KtvStringUtils.h"

namespace {

using libzarn::CTTFont;
using libzarn::ITTFont;

// The directory is a macro that expands to a string literal, so the compiler joins the two parts.
// Both the measured font and the bare face open this same file.
const char* const kFontPath = KTV_DEJAVU_FONT_DIR "/DejaVuSans.ttf";

// The bare baseline's own FreeType face.
struct SBareFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Return codes are not read here: if either call fails, face stays null, and main tests for
    // that before any case runs.
    SBareFace()
    {
        FT_Init_FreeType(&library);
        FT_New_Face(library, kFontPath, 0, &face);
    }
    ~SBareFace()
    {
        // The face goes first because it belongs to the library, and FT_Done_FreeType would free
        // any face still open, leaving this call a dangling handle.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
};

// Built on the first call and shared by every baseline, so the pixel size set on its face carries
// over from one baseline to the next.
SBareFace& Bare()
{
    static SBareFace s_face;
    return s_face;
}

// The pointer is null if the font could not be created. The draw functions use it unchecked and
// rely on the test in main.
std::shared_ptr<CTTFont>& Font()
{
    static std::shared_ptr<CTTFont> s_spFont = CTTFont::Create(kFontPath);
    return s_spFont;
}

// Renders the characters one by one and blits their coverage into an A8 buffer, advancing by each advance.
void BareDrawLine(const std::wstring& text, std::vector<uint8_t>& buffer, int width, int height, int baseline, int y0)
{
    // The face is used at whatever pixel size was last set, so a caller must call
    // FT_Set_Pixel_Sizes first. The buffer must hold at least width * height bytes.
    FT_Face face = Bare().face;
    int pen = 0;
    for (const wchar_t c : text) {
        // Each load overwrites the face's single glyph slot, so the bitmap has to be copied out
        // before the next character. A character that fails to load is skipped and does not move
        // the pen.
        if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER) != 0)
            continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        const int left = pen + face->glyph->bitmap_left;
        // bitmap_top counts upward from the baseline while y grows downward, hence the
        // subtraction: y0 2, baseline 12 and bitmap_top 9 put the glyph's first row at 5.
        const int top = y0 + baseline - face->glyph->bitmap_top;
        for (int j = 0; j < int(bm.rows); ++j) {
            const int y = top + j;
            if (y < 0 || y >= height)
                continue;
            for (int i = 0; i < int(bm.width); ++i) {
                const int x = left + i;
                // Pixels outside the buffer are dropped one by one, and a glyph that overlaps its
                // neighbour overwrites it instead of blending. Source rows are pitch bytes apart,
                // which need not equal the width.
                if (x >= 0 && x < width)
                    buffer[size_t(y) * width + x] = bm.buffer[j * bm.pitch + i];
            }
        }
        // Advances are in 1/64 pixel, so the shift keeps whole pixels: 512 becomes 8, and 540 also
        // becomes 8.
        pen += int(face->glyph->advance.x >> 6);
    }
}

// The lobby list: 40 rows of five cells.
std::vector<std::wstring> LobbyCells()
{
    std::vector<std::wstring> cells;
    // Gives 200 strings. The first cell is the same in every row, while the last runs without
    // repeats from "Table 1000" to "Table 1663".
    for (int row = 0; row < 40; ++row) {
        cells.push_back(L"Hold'em NL \u20ac0.05/\u20ac0.10");
        cells.push_back(row % 2 ? L"6-max" : L"9-max");
        cells.push_back(std::to_wstring(row % 7) + L"/6");
        cells.push_back(L"\u20ac" + std::to_wstring(12 + row) + L".40");
        cells.push_back(L"Table " + std::to_wstring(1000 + row * 17));
    }
    return cells;
}

void DrawLobby()
{
    static const std::vector<std::wstring> s_cells = LobbyCells();
    for (const auto& cell : s_cells) {
        ITTFont::STTFontRenderParameters render;
        render.m_nFontSize = 13;
        render.m_nFlags = ITTFont::FLAG_HCENTER | ITTFont::FLAG_VCENTER;
        ITTFont::STTFontCalculateDrawParams params;
        params.m_rcArea = libzarn::TRect<int>(0, 0, 180, 20);
        // The parameters only point at render, so it has to stay alive until DrawToBitmap returns.
        params.m_pRenderParams = &render;
        benchmark::DoNotOptimize(Font()->DrawToBitmap(TKtvString<wchar_t>(cell), &params));
    }
}

// The same list in four channels with a colour change in every cell.
void DrawLobbyInColour()
{
    static const std::vector<std::wstring> s_cells = LobbyCells();
    // Keys are character positions: the first colour holds from character 0 and the second from
    // character 3. The map is built once per pass, not once per cell.
    std::map<int32_t, libzarn::SColor> colors{{0, libzarn::SColor(0xFFFFD700)}, {3, libzarn::SColor(0xFF40C040)}};
    for (const auto& cell : s_cells) {
        ITTFont::STTFontRenderParameters render;
        render.m_nFontSize = 13;
        render.m_nFlags = ITTFont::FLAG_HCENTER | ITTFont::FLAG_VCENTER;
        ITTFont::STTFontCalculateDrawParams params;
        params.m_rcArea = libzarn::TRect<int>(0, 0, 180, 20);
        params.m_pRenderParams = &render;
        params.m_eTextureType = ITTFont::TEXTURE_TYPE_4CHANNELS;
        params.m_pTextColors = &colors;
        benchmark::DoNotOptimize(Font()->DrawToBitmap(TKtvString<wchar_t>(cell), &params));
    }
}

// Baseline of all three lobby cases, so the colour case is also compared with a single-channel
// drawing.
void BareLobby()
{
    static const std::vector<std::wstring> s_cells = LobbyCells();
    // Needed on every pass, since the wrap and autoscale baselines set their own sizes on the same
    // face.
    FT_Set_Pixel_Sizes(Bare().face, 0, 13);
    for (const auto& cell : s_cells) {
        // A fresh zeroed buffer per cell puts the allocation and the clearing of a 180 x 20 bitmap
        // into the baseline's time.
        std::vector<uint8_t> buffer(180 * 20, 0);
        BareDrawLine(cell, buffer, 180, 20, 12, 2);
        benchmark::DoNotOptimize(buffer.data());
    }
}

std::wstring Paragraph()
{
    const std::wstring words[] = {L"the",     L"tournament", L"starts",  L"at",     L"eight", L"with",
                                  L"rebuys",  L"and",        L"add-ons", L"during", L"the",   L"first",
                                  L"hour;",   L"blinds",     L"rise",    L"every",  L"ten",   L"minutes"};
    std::wstring text;
    // The 18 words and their spaces take 108 characters, so five rounds give 540 and the sixth is
    // cut 60 characters in, within "during". The paragraph therefore ends in "durin".
    for (size_t i = 0; text.size() < 600; ++i)
        text += words[i % std::size(words)] + L" ";
    return text.substr(0, 600);
}

void WrapParagraph()
{
    static const std::wstring s_text = Paragraph();
    ITTFont::STTFontRenderParameters render;
    render.m_nFontSize = 13;
    render.m_nFlags = ITTFont::FLAG_WORDWRAP | ITTFont::FLAG_HJUSTIFY | ITTFont::FLAG_AUTOSIZE_VERT;
    ITTFont::STTFontCalculateDrawParams params;
    params.m_rcArea = libzarn::TRect<int>(0, 0, 320, 0);
    params.m_pRenderParams = &render;
    benchmark::DoNotOptimize(Font()->DrawToBitmap(TKtvString<wchar_t>(s_text), &params));
}

// One measure per character, a greedy wrap at spaces, then one draw per line.
void BareWrap()
{
    static const std::wstring s_text = Paragraph();
    FT_Face face = Bare().face;
    FT_Set_Pixel_Sizes(face, 0, 13);
    // Starts with one empty line so that lines.back() is valid from the first word on.
    std::vector<std::wstring> lines(1);
    int lineWidth = 0, wordWidth = 0;
    std::wstring word;
    for (const wchar_t c : s_text) {
        // Loads without rendering, as only the advance is wanted here. BareDrawLine loads each
        // character again to draw it.
        FT_Load_Char(face, FT_ULong(c), FT_LOAD_DEFAULT);
        const int advance = int(face->glyph->advance.x >> 6);
        if (c != L' ') {
            word += c;
            wordWidth += advance;
            continue;
        }
        // The word is tested without its trailing space: 290 px used plus a 35 px word makes 325,
        // so a new line starts. The lineWidth > 0 test keeps a word wider than 320 px from leaving
        // an empty line before it.
        if (lineWidth + wordWidth > 320 && lineWidth > 0) {
            lines.emplace_back();
            lineWidth = 0;
        }
        lines.back() += word + L" ";
        // At this point advance is that of the space that ended the word.
        lineWidth += wordWidth + advance;
        word.clear();
        wordWidth = 0;
    }
    // The loop flushes a word only when it meets a space, so the last one is still pending here
    // and would otherwise be lost.
    lines.back() += word;
    const int lineHeight = int(face->size->metrics.height >> 6);
    std::vector<uint8_t> buffer(size_t(320) * lineHeight * lines.size(), 0);
    // All lines share one buffer, line i starting at row i * lineHeight.
    for (size_t i = 0; i < lines.size(); ++i)
        BareDrawLine(lines[i], buffer, 320, int(lineHeight * lines.size()), 12, int(i) * lineHeight);
    benchmark::DoNotOptimize(buffer.data());
}

const std::wstring kTitle = L"Sunday Million Super Turbo Bounty Knockout Qualifier"; // 50 characters
// Written by Autoscale and read by BareAutoscaled and PrintRatios. Zero means that Autoscale has
// not run yet.
int g_nAutoscaleUsedSize = 0;

// The title in a box half its width at 24 px.
int AutoscaleBoxWidth()
{
    // Measured once with m_bCalculateOnly and then kept, so that after the warm-up neither side
    // pays for it inside a timed turn.
    static const int s_nWidth = [] {
        ITTFont::STTFontRenderParameters render;
        render.m_nFontSize = 24;
        render.m_nFlags = ITTFont::FLAG_AUTOSIZE_HORZ;
        ITTFont::STTFontCalculateDrawParams params;
        params.m_pRenderParams = &render;
        params.m_bCalculateOnly = 1;
        Font()->DrawToBitmap(TKtvString<wchar_t>(kTitle), &params);
        return (params.m_rcTextBounds.right - params.m_rcTextBounds.left) / 2;
    }();
    return s_nWidth;
}

void Autoscale()
{
    ITTFont::STTFontRenderParameters render;
    render.m_nFontSize = 24;
    render.m_nFontSizeMin = 10;
    render.m_nFlags = ITTFont::FLAG_AUTOSCALE | ITTFont::FLAG_VCENTER;
    ITTFont::STTFontCalculateDrawParams params;
    params.m_rcArea = libzarn::TRect<int>(0, 0, AutoscaleBoxWidth(), 30);
    params.m_pRenderParams = &render;
    benchmark::DoNotOptimize(Font()->DrawToBitmap(TKtvString<wchar_t>(kTitle), &params));
    // Read back after the draw, so that the baseline can draw at the very size the shrink arrived
    // at.
    g_nAutoscaleUsedSize = params.m_nUsedFontSize;
}

void BareAutoscaled()
{
    // Paired warms up the subject before the baseline, so the used size is normally known by now.
    // 12 is the fallback while it is still zero.
    FT_Set_Pixel_Sizes(Bare().face, 0, FT_UInt(g_nAutoscaleUsedSize > 0 ? g_nAutoscaleUsedSize : 12));
    std::vector<uint8_t> buffer(size_t(AutoscaleBoxWidth()) * 30, 0);
    BareDrawLine(kTitle, buffer, AutoscaleBoxWidth(), 30, 20, 0);
    benchmark::DoNotOptimize(buffer.data());
}

struct SLabels {
    libzarn::CLangLocalizer localizer;
    std::map<std::string, std::string> bare;
    std::vector<TKtvString<char>> probes; // hits and misses
    SLabels()
    {
        std::string json = "{";
        for (int i = 0; i < 5000; ++i) {
            // Labels are spread over 50 sections of 100 each: number 51 becomes
            // "section1.label51". The map and the JSON get the same keys and texts.
            const std::string section = "section" + std::to_string(i % 50);
            const std::string key = "label" + std::to_string(i);
            const std::string text = "The localised text of label number " + std::to_string(i);
            bare[section + "." + key] = text;
            // A comma goes before every entry but the first. Keys and texts hold only letters,
            // digits, dots and spaces, so nothing needs escaping.
            json += (i ? ",\"" : "\"") + section + "." + key + "\": \"" + text + "\"";
        }
        json += "}";
        localizer.LoadBuffer(json, "en", true);
        // Every seventh label gives 715 hits and as many misses. A miss shares its section prefix
        // with real keys, so comparisons cannot stop at the first letters.
        for (int i = 0; i < 5000; i += 7) {
            probes.push_back("section" + std::to_string(i % 50) + ".label" + std::to_string(i));
            probes.push_back("section" + std::to_string(i % 50) + ".missing" + std::to_string(i));
        }
    }
};

SLabels& Labels()
{
    static SLabels s_labels;
    return s_labels;
}

void LocalizerLookups()
{
    for (const auto& label : Labels().probes)
        benchmark::DoNotOptimize(Labels().localizer.GetText(label, false));
}

void BareLookups()
{
    for (const auto& label : Labels().probes) {
        const auto it = Labels().bare.find(label);
        // The iterator itself is consumed and not dereferenced, because half of the probes end at
        // end().
        benchmark::DoNotOptimize(it);
    }
}

struct SAtlas {
    std::unique_ptr<libzarn::CTextureAtlas> atlas;
    std::map<std::string, std::shared_ptr<libzarn::ITexture>> bare;
    std::vector<TKtvString<char>> probes;
    SAtlas()
    {
        auto spTexture = std::make_shared<libzarn::test::CTestTexture>(
            libzarn::TSize<int>(1024, 1024), std::vector<std::vector<unsigned char>>{{0}}, false, false, false);
        atlas = std::make_unique<libzarn::CTextureAtlas>(spTexture, CKtvBlob());
        for (int i = 0; i < 500; ++i) {
            const std::string name = "lobby/buttons/btn_" + std::to_string(i) + "_normal";
            // Regions of 30 x 30 lie on a 32 px grid with 32 columns: number 33 falls in column 1,
            // row 1 and covers (32, 32) to (62, 62). The last one ends at row 510, well inside the
            // 1024 px texture.
            const libzarn::TRect<int> region((i % 32) * 32, (i / 32) * 32, (i % 32) * 32 + 30, (i / 32) * 32 + 30);
            atlas->AddRegion(name, region, libzarn::TRect<int>(), false);
            bare[name] = atlas->GetTexture(name);
            // Takes 100 of the 500 names, all of them present, so this case measures hits only.
            if (i % 5 == 0)
                probes.push_back(name);
        }
    }
};

SAtlas& Atlas()
{
    static SAtlas s_atlas;
    return s_atlas;
}

void AtlasLookups()
{
    for (const auto& name : Atlas().probes)
        benchmark::DoNotOptimize(Atlas().atlas->GetTexture(name));
}

void BareAtlasLookups()
{
    for (const auto& name : Atlas().probes) {
        const auto it = Atlas().bare.find(name);
        // Dereferenced without a check against end(), which holds only as long as every probe is
        // also a key of the map.
        benchmark::DoNotOptimize(it->second);
    }
}

struct SCase {
    // Also the key under which the reporter stores the ratio, so names must be unique.
    const char* name;
    std::function<void()> subject;
    std::function<void()> baseline;
    // Highest accepted ratio of subject to baseline; zero or less means the ratio is printed
    // without a verdict.
    double goal;
};

const std::vector<SCase>& Cases()
{
    static const std::vector<SCase> s_cases = {
        {"lobby_list_40x5_13px", DrawLobby, BareLobby, 1.3},
        {"lobby_list_in_colour", DrawLobbyInColour, BareLobby, 2.8},
        // The same list with every glyph loaded from the face again: the measure pass and the draw pass each.
        {"lobby_list_no_glyph_cache",
         [] {
             // The switch is static and applies to every CTTFont, so it must be turned back on or
             // the cases that follow would run without the cache.
             CTTFont::SetGlyphCacheEnabled(false);
             DrawLobby();
             CTTFont::SetGlyphCacheEnabled(true);
         },
         BareLobby, 0.0},
        {"word_wrap_600_chars_320px", WrapParagraph, BareWrap, 3.0},
        {"autoscale_50_chars_24px", Autoscale, BareAutoscaled, 12.0},
        {"localizer_get_text_5000", LocalizerLookups, BareLookups, 1.5},
        {"atlas_get_texture_500", AtlasLookups, BareAtlasLookups, 1.5},
    };
    return s_cases;
}

// The subject and the baseline on alternate turns of one loop; "x_bare" is the subject's time over the baseline's.
void Paired(benchmark::State& state, const SCase& c)
{
    using Clock = std::chrono::steady_clock;
    c.subject(); // warm caches and statics on both sides alike
    // Must stay after the subject: the autoscale baseline takes its font size from the subject's
    // run.
    c.baseline();
    double subject = 0, bare = 0;
    bool bareFirst = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        (bareFirst ? c.baseline : c.subject)();
        const auto t1 = Clock::now();
        (bareFirst ? c.subject : c.baseline)();
        const auto t2 = Clock::now();
        const double first = std::chrono::duration<double>(t1 - t0).count();
        const double second = std::chrono::duration<double>(t2 - t1).count();
        bare += bareFirst ? first : second;
        subject += bareFirst ? second : first;
        // Only the subject's time is reported to the library, so the console table shows the
        // subject alone and the baseline appears just through the counter.
        state.SetIterationTime(bareFirst ? second : first);
        // Swapping the order each turn keeps either side from always running on the caches the
        // other has just left behind.
        bareFirst = !bareFirst;
    }
    // A ratio of totals, not a mean of ratios: subject turns of 2 and 4 ms against bare turns of 1
    // and 3 ms give 6 / 4 = 1.5.
    state.counters["x_bare"] = bare > 0 ? subject / bare : 0;
}

class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto it = run.counters.find("x_bare");
            // Failed runs and aggregates such as means are left out. With repetitions the last one
            // wins, as each overwrites the entry. function_name is used because the full run name
            // also carries suffixes such as the manual time mark.
            if (!run.error_occurred && run.run_type == Run::RT_Iteration && it != run.counters.end())
                m_ratios[run.run_name.function_name] = it->second.value;
        }
        // Without this call the usual console table would not be printed.
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const
    {
        std::printf("\n");
        for (const auto& c : Cases()) {
            // A case left out by a benchmark filter, or one that failed, has no entry and gets no
            // line.
            const auto it = m_ratios.find(c.name);
            if (it == m_ratios.end())
                continue;
            if (c.goal <= 0)
                std::printf("ratio %-28s %.3gx bare (reported, no goal)\n", c.name, it->second);
            else
                std::printf("ratio %-28s %.3gx bare (goal <= %.1fx) %s\n", c.name, it->second, c.goal,
                            it->second <= c.goal ? "met" : "MISSED");
        }
        // A linear shrink measures once per size from the start down to the size used, plus the first measure.
        if (g_nAutoscaleUsedSize > 0)
            std::printf("autoscale: size 24 -> %d, %d measure passes\n", g_nAutoscaleUsedSize,
                        24 - g_nAutoscaleUsedSize + 1);
    }

private:
    std::map<std::string, double> m_ratios;
};

} // namespace

int main(int argc, char** argv)
{
    // These calls also construct both fonts, so opening the file is never part of a timed turn.
    if (!Font() || !Bare().face) {
        std::fprintf(stderr, "bench_framework_text: cannot open %s\n", kFontPath);
        return 1;
    }
    // The lambda keeps a reference to the case, which stays valid because Cases() returns a static
    // vector that is never changed. UseManualTime makes the library use the time passed to
    // SetIterationTime.
    for (const auto& c : Cases())
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) { Paired(state, c); })->UseManualTime();
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Has to follow the run, which fills both the ratios and the used autoscale size.
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
