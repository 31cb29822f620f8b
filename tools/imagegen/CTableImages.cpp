/*
 * Draws the poker table's pictures, and names them a second time in Paths without drawing. DrawAll
 * starts one asynchronous job per deck atlas, avatar, chip atlas and background layer, then
 * collects the results in a fixed order, whichever thread ends first. The drawing methods depend
 * only on their id and on constants, so the jobs share no changing state. Apart from the
 * background names, which come from BackgroundPath, the paths are spelled out in both Paths and
 * DrawAll and must be changed in both.
 */
#include "tools/imagegen/CTableImages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <utility>

#include "tools/imagegen/CCardDeckImages.h"
#include "tools/imagegen/CChipImages.h"
#include "tools/imagegen/CTextPainter.h"

namespace {

using Rgba = CCanvas::Rgba;

constexpr Rgba CLEAR{0, 0, 0, 0};
// Passed along with every picture listed here, the room's JPEG included.
constexpr int QUICK_PNG_LEVEL = 6;

bool InEllipse(double x, double y, double cx, double cy, double rx, double ry)
{
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// The length of (dx, dy); the paint functions need no overflow care, so no hypot.
double Distance(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

// Alpha is left alone, so a darkened opaque colour stays opaque.
Rgba Scaled(const Rgba& color, double k)
{
    return {color[0] * k, color[1] * k, color[2] * k, color[3]};
}

// Colours as 0xAARRGGBB: Room blends the room pair and Table the felt pair, each from the centre
// outwards.
struct SBackgroundLook {
    uint32_t roomCentre, roomEdge, feltCentre, feltEdge;
};

// Every id but 14 gets the second set, so a new background looks like 13 until it has a branch of
// its own.
SBackgroundLook LookOf(int nBackgroundId)
{
    if (nBackgroundId == 14)
        return {0xFF5A2F35, 0xFF1C0E10, 0xFF2A62A8, 0xFF163A6A};
    return {0xFF3B4A5A, 0xFF10161C, 0xFF2A8C5C, 0xFF155234};
}

// Layer 0 is the room, 1 the table and 2 the felt print. The extension decides the format the
// picture is meant for: 13 gives "13-0.jpg", "13-1.png" and "13-2.png".
std::string BackgroundPath(int nBackgroundId, int nLayer)
{
    return "assets/backgrounds/" + std::to_string(nBackgroundId) + "-" + std::to_string(nLayer) +
           (nLayer == 0 ? ".jpg" : ".png");
}

} // namespace

std::vector<std::string> CTableImages::Paths()
{
    std::vector<std::string> vec;
    for (const CCardDeckImages::SStyle& deck : CCardDeckImages::BundleDecks()) {
        const std::string strBase = "assets/cards/" + deck.strDeckId;
        for (const char* pszSuffix : {".png", "_1.png", "_2.png", ".xml"})
            vec.push_back(strBase + pszSuffix);
    }
    for (int n = 1; n <= AVATAR_COUNT; ++n)
        vec.push_back("assets/avatars/avatar_" + std::to_string(n) + ".png");
    vec.push_back("assets/chips/chips.png");
    vec.push_back("assets/chips/chips.xml");
    for (int nId : BACKGROUND_IDS)
        for (int nLayer = 0; nLayer < 3; ++nLayer)
            vec.push_back(BackgroundPath(nId, nLayer));
    return vec;
}

void CTableImages::DrawAll(const std::string& strFontFile, std::vector<CBundleImages::SImage>& vecImages,
                           std::vector<SText>& vecTexts)
{
    // Every picture is drawn on a thread of its own (each deck with its own font engine), then listed in order.
    std::vector<std::pair<std::string, std::future<CCanvas>>> vecJobs;
    // The job starts at once and its future is kept beside its path. If an exception leaves
    // DrawAll, the destructors of these futures wait for the running jobs.
    auto add = [&vecJobs](std::string strPath, std::function<CCanvas()> fnDraw) {
        vecJobs.emplace_back(std::move(strPath), std::async(std::launch::async, std::move(fnDraw)));
    };
    std::vector<std::shared_future<CCanvas>> vecAtlases;
    for (const CCardDeckImages::SStyle& deck : CCardDeckImages::BundleDecks()) {
        // The deck and the font path are copied into the job, so it does not depend on the loop's
        // variables. The text painter is made inside it because a FreeType library or face must
        // not be used by several threads at once.
        vecAtlases.push_back(std::async(std::launch::async, [deck, strFontFile] {
                                 const CTextPainter text(strFontFile);
                                 return CCardDeckImages::DrawAtlas(deck, text);
                             }).share());
        vecTexts.push_back({"assets/cards/" + deck.strDeckId + ".xml", CCardDeckImages::Description(deck.strDeckId)});
    }
    for (int n = 1; n <= AVATAR_COUNT; ++n)
        add("assets/avatars/avatar_" + std::to_string(n) + ".png", [n] { return Avatar(n); });
    add("assets/chips/chips.png", [] { return CChipImages::DrawAtlas(); });
    vecTexts.push_back({"assets/chips/chips.xml", CChipImages::Description()});
    for (int nId : BACKGROUND_IDS) {
        add(BackgroundPath(nId, 0), [nId] { return Room(nId); });
        add(BackgroundPath(nId, 1), [nId] { return Table(nId); });
        add(BackgroundPath(nId, 2), [nId] { return FeltPrint(nId); });
    }
    // The index joins this list to vecAtlases, so BundleDecks must give the same decks in the same
    // order on both calls.
    const std::vector<CCardDeckImages::SStyle> vecDecks = CCardDeckImages::BundleDecks();
    for (size_t i = 0; i < vecDecks.size(); ++i) {
        const std::string strBase = "assets/cards/" + vecDecks[i].strDeckId;
        // get() on a shared future returns a const reference, so this is a copy that may be moved
        // from below. Both smaller levels must be made before the moves, and the second is made
        // from the first.
        CCanvas atlas = vecAtlases[i].get();
        CCanvas level1 = atlas.Halved();
        CCanvas level2 = level1.Halved();
        vecImages.push_back({strBase + ".png", std::move(atlas), QUICK_PNG_LEVEL});
        vecImages.push_back({strBase + "_1.png", std::move(level1), QUICK_PNG_LEVEL});
        vecImages.push_back({strBase + "_2.png", std::move(level2), QUICK_PNG_LEVEL});
    }
    // Follows the deck pictures, in the order of the add calls. get() waits for the job, passes on
    // its exception and may be called only once per future.
    for (auto& [strPath, job] : vecJobs)
        vecImages.push_back({strPath, job.get(), QUICK_PNG_LEVEL});
}

CCanvas CTableImages::Avatar(int nAvatarId)
{
    // Eight backdrop colours, four skin tones, five hair colours and three hair styles, so that the 24 differ.
    static const uint32_t s_backdrops[] = {0xFF3F7CAC, 0xFFC0504D, 0xFF4F9D69, 0xFF8064A2,
                                           0xFFE0A040, 0xFF2E8B9A, 0xFFB05F8A, 0xFF6B7B8C};
    static const uint32_t s_skins[] = {0xFFF2D3B3, 0xFFE0B08A, 0xFFB57A52, 0xFF7A4E32};
    static const uint32_t s_hairs[] = {0xFF2B1B10, 0xFF6B4423, 0xFFD9B25A, 0xFF9A9A9A, 0xFFA0402A};
    // Avatar 10 has i = 9: backdrop 1, skin 0, hair 4 and style 1. Since i = 8 * style + backdrop
    // for 0 to 23, no two of the 24 share both. An id below 1 would index before the tables.
    const int i = nAvatarId - 1;
    const Rgba backdrop = CCanvas::Color(s_backdrops[i % 8]);
    const Rgba skin = CCanvas::Color(s_skins[(i / 2) % 4]);
    const Rgba hair = CCanvas::Color(s_hairs[i % 5]);
    const Rgba shirt = Scaled(backdrop, 0.55);
    const int nStyle = (i / 8) % 3;
    CCanvas canvas(AVATAR_SIZE, AVATAR_SIZE);
    // The first test that matches wins, so the order runs from front to back: eyes and mouth, cap
    // or hair, face, long hair, neck, shirt, backdrop.
    canvas.Paint([=](double x, double y) {
        const double r = Distance(x - 64.0, y - 64.0);
        if (r > 63.5)
            return CLEAR;
        if (r > 60.0)
            return CCanvas::Color(0xFFF0F0F0);
        const bool bHead = CCanvas::InCircle(x, y, 64.0, 58.0, 23.0);
        if (bHead && (CCanvas::InCircle(x, y, 55.0, 59.0, 2.7) || CCanvas::InCircle(x, y, 73.0, 59.0, 2.7)))
            return CCanvas::Color(0xFF2A2A2A);
        // Only the lower half of the ellipse is kept, which makes a smile.
        if (bHead && InEllipse(x, y, 64.0, 69.0, 7.0, 2.2) && y > 69.0)
            return CCanvas::Color(0xFF8A3B30);
        if (nStyle == 2 && y < 46.0 && InEllipse(x, y, 64.0, 46.0, 27.0, 17.0))
            return Scaled(backdrop, 0.35); // a cap
        // The hair circle is 3 wider than the head and sits 3 higher, so it shows 6 pixels above
        // the head at the top; the cut at y = 52 keeps the eyes at 59 free.
        if (nStyle != 2 && y < 52.0 && CCanvas::InCircle(x, y, 64.0, 55.0, 26.0))
            return hair;
        if (bHead)
            return skin;
        // Comes after the face test, so only the ring from 23 to 30 around the head is left for
        // the long hair.
        if (nStyle == 1 && y < 84.0 && CCanvas::InCircle(x, y, 64.0, 58.0, 30.0))
            return hair; // long hair behind the head
        // Tested before the shirt, whose top is at y = 90, so the neck overlaps it down to 96 like
        // an open collar.
        if (x > 56.0 && x < 72.0 && y > 76.0 && y < 96.0)
            return skin;
        if (InEllipse(x, y, 64.0, 126.0, 46.0, 36.0))
            return shirt;
        return CCanvas::Mix(Scaled(backdrop, 1.15), backdrop, r / 60.0);
    });
    return canvas;
}

CCanvas CTableImages::Room(int nBackgroundId)
{
    const SBackgroundLook look = LookOf(nBackgroundId);
    CCanvas canvas(1280, 720);
    canvas.Paint(
        [&](double x, double y) {
            // d is 0 at (640, 330) and 1 at the left and right edges at that height, where 1 / 1.3
            // gives about 77 % of the edge colour. The stripes repeat every 64 pixels, the second
            // 32 of them 6 % darker.
            const double d = Distance((x - 640.0) / 640.0, (y - 330.0) / 420.0);
            const Rgba base = CCanvas::Mix(CCanvas::Color(look.roomCentre), CCanvas::Color(look.roomEdge), d / 1.3);
            // Faint wallpaper stripes.
            return std::fmod(x, 64.0) < 32.0 ? base : Scaled(base, 0.94);
        },
        1);
    return canvas;
}

CCanvas CTableImages::Table(int nBackgroundId)
{
    const SBackgroundLook look = LookOf(nBackgroundId);
    CCanvas canvas(1040, 520);
    canvas.Paint(
        [&](double x, double y) {
            if (!CCanvas::InRoundedRect(x, y, 0, 0, 1040, 520, 260))
                return CLEAR;
            // The radius shrinks by the same 24 as the inset, 260 to 236, so the rail is equally
            // wide along the straight sides and round the ends.
            if (!CCanvas::InRoundedRect(x, y, 24, 24, 1016, 496, 236)) {
                // The wooden rail, lighter along its top.
                const double t = std::clamp((y - 0.0) / 520.0, 0.0, 1.0);
                return CCanvas::Mix(CCanvas::Color(0xFF8A5A32), CCanvas::Color(0xFF4A2E18), t);
            }
            const double d = Distance((x - 520.0) / 500.0, (y - 260.0) / 240.0);
            const Rgba felt = CCanvas::Mix(CCanvas::Color(look.feltCentre), CCanvas::Color(look.feltEdge), d);
            // Radius 176 is 260 less the inset of 84, so the line runs parallel to the rail; the
            // inner shape lies 2.5 further in, which is the line's width.
            if (CCanvas::InRoundedRect(x, y, 84, 84, 956, 436, 176) &&
                !CCanvas::InRoundedRect(x, y, 86.5, 86.5, 953.5, 433.5, 173.5))
                return CCanvas::Over(felt, CCanvas::Color(0x50FFFFFF)); // the betting line
            return felt;
        },
        2);
    return canvas;
}

CCanvas CTableImages::FeltPrint(int nBackgroundId)
{
    // A spade in a ring between two lines, printed faintly on the felt; background 14's ring is doubled.
    const bool bDouble = nBackgroundId == 14;
    CCanvas canvas(256, 96);
    canvas.Paint([bDouble](double x, double y) {
        // The colour is translucent, and each point returns it at most once, so crossing shapes do
        // not add up to a brighter patch.
        const Rgba print = CCanvas::Color(0x48FFFFFF);
        const double r = Distance(x - 128.0, y - 48.0);
        if ((r > 38.0 && r < 42.0) || (bDouble && r > 32.0 && r < 34.5))
            return print;
        // Maps a box of 40 x 44 around the centre to 0 to 1, so (128, 48) becomes (0.5, 0.5). The
        // box's corners are about 29.7 from the centre, inside the inner ring at 32.
        const double u = (x - 128.0) / 40.0 + 0.5, v = (y - 48.0) / 44.0 + 0.5;
        const bool bSpade = u >= 0 && u <= 1 && v >= 0 && v <= 1 &&
                            (CCanvas::InCircle(u, v, 0.30, 0.58, 0.20) || CCanvas::InCircle(u, v, 0.70, 0.58, 0.20) ||
                             CCanvas::InTriangle(u, v, 0.50, 0.0, 0.115, 0.56, 0.885, 0.56) ||
                             CCanvas::InTriangle(u, v, 0.50, 0.45, 0.30, 1.0, 0.70, 1.0));
        if (bSpade)
            return print;
        // The two lines mirror each other about x = 128 and stop 6 pixels short of the outer ring,
        // which spans 86 to 170.
        if (std::fabs(y - 48.0) < 1.5 && ((x > 8.0 && x < 80.0) || (x > 176.0 && x < 248.0)))
            return print;
        return CLEAR;
    });
    return canvas;
}
