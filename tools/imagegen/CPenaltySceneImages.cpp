#include "tools/imagegen/CPenaltySceneImages.h"

#include <algorithm>
#include <cmath>

namespace {

using Rgba = CCanvas::Rgba;

constexpr Rgba CLEAR{0, 0, 0, 0};
const char* const IMAGES = "assets/games/penalty/images/";
const char* const SPINE = "assets/games/penalty/spine/";

// A region of the page: its name and bounds in pixels.
struct SRegion {
    const char* pszName;
    int x, y, w, h;
};
constexpr SRegion TORSO{"torso", 0, 0, 80, 110};
constexpr SRegion HEAD{"head", 84, 0, 56, 56};
constexpr SRegion ARM{"arm", 144, 0, 26, 100};
constexpr SRegion LEG{"leg", 174, 0, 32, 140};
constexpr SRegion REGIONS[] = {TORSO, HEAD, ARM, LEG};

constexpr uint32_t JERSEY = 0xFFFF8C1A;
constexpr uint32_t JERSEY_DARK = 0xFFC8600A;

bool Inside(const SRegion& r, double x, double y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// The jersey: orange with a dark collar and a dark band across the chest; u, v local pixels.
Rgba Torso(double u, double v)
{
    if (!CCanvas::InRoundedRect(u, v, 0.0, 0.0, TORSO.w, TORSO.h, 14.0))
        return CLEAR;
    if (CCanvas::InCircle(u, v, TORSO.w / 2.0, 0.0, 14.0) || (v > 44.0 && v < 56.0))
        return CCanvas::Color(JERSEY_DARK);
    return CCanvas::Color(JERSEY);
}

Rgba Head(double u, double v)
{
    if (!CCanvas::InCircle(u, v, 28.0, 28.0, 26.0))
        return CLEAR;
    if (v < 20.0 && CCanvas::InCircle(u, v, 28.0, 30.0, 26.0))
        return CCanvas::Color(0xFF3B2616);
    return CCanvas::Color(0xFFE8B48A);
}

// A sleeve from the shoulder (top) and a green glove at the hand (bottom).
Rgba Arm(double u, double v)
{
    if (v > ARM.h - 30.0)
        return CCanvas::InRoundedRect(u, v, 0.0, ARM.h - 30.0, ARM.w, ARM.h, 10.0) ? CCanvas::Color(0xFF2FBF4A)
                                                                                    : CLEAR;
    return CCanvas::InRoundedRect(u, v, 2.0, 0.0, ARM.w - 2.0, ARM.h - 26.0, 10.0) ? CCanvas::Color(JERSEY) : CLEAR;
}

// Black shorts at the hip (top), a bare knee, an orange sock and a black boot at the foot (bottom).
Rgba Leg(double u, double v)
{
    if (!CCanvas::InRoundedRect(u, v, 1.0, 0.0, LEG.w - 1.0, LEG.h, 8.0))
        return CLEAR;
    if (v < 46.0)
        return CCanvas::Color(0xFF20232A);
    if (v < 66.0)
        return CCanvas::Color(0xFFE8B48A);
    if (v < LEG.h - 20.0)
        return CCanvas::Color(JERSEY);
    return CCanvas::Color(0xFF111111);
}

std::string Bounds(const SRegion& r)
{
    return std::string(r.pszName) + "\n  bounds: " + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
           std::to_string(r.w) + ", " + std::to_string(r.h) + "\n";
}

std::string Num(double d)
{
    const long n = std::lround(d);
    return std::to_string(n);
}

// One dive: the root moves to (dx, dy) and turns by the angle within the first 0.35 s, the arms rise by the arms'
// angle, and the pose holds to 1.2 s.
std::string Dive(int nZone, double dx, double dy, double dTurn, double dArms)
{
    const std::string strEnd = "{\"time\": 0.35, \"x\": " + Num(dx) + ", \"y\": " + Num(dy) + "}, {\"time\": 1.2, \"x\": " +
                               Num(dx) + ", \"y\": " + Num(dy) + "}";
    auto turn = [](double d) {
        return "[{\"time\": 0, \"value\": 0}, {\"time\": 0.35, \"value\": " + Num(d) + "}, {\"time\": 1.2, \"value\": " +
               Num(d) + "}]";
    };
    return "   \"save_" + std::to_string(nZone) + "\": {\"bones\": {\n" +
           "     \"root\": {\"translate\": [{\"time\": 0, \"x\": 0, \"y\": 0}, " + strEnd + "], \"rotate\": " + turn(dTurn) +
           "},\n     \"armL\": {\"rotate\": " + turn(-dArms) + "},\n     \"armR\": {\"rotate\": " + turn(dArms) + "}}}";
}

} // namespace

std::vector<std::string> CPenaltySceneImages::Paths()
{
    std::vector<std::string> vecPaths{std::string(IMAGES) + "goal.png", std::string(IMAGES) + "net.png",
                                      std::string(SPINE) + "goalie.png", std::string(SPINE) + "goalie.atlas",
                                      std::string(SPINE) + "goalie.json"};
    for (int nLevel = 0; nLevel < STADIUM_LEVELS; ++nLevel)
        vecPaths.push_back(std::string(IMAGES) + "stadium" + std::to_string(nLevel) + ".png");
    return vecPaths;
}

void CPenaltySceneImages::AddAll(std::vector<CBundleImages::SImage>& vecImages,
                                 std::vector<CTableImages::SText>& vecTexts)
{
    const std::vector<std::string> vecPaths = Paths();
    vecImages.push_back({vecPaths[0], Goal()});
    vecImages.push_back({vecPaths[1], Net()});
    vecImages.push_back({vecPaths[2], Page()});
    vecTexts.push_back({vecPaths[3], Atlas()});
    vecTexts.push_back({vecPaths[4], GoalieSkeleton()});
    for (int nLevel = 0; nLevel < STADIUM_LEVELS; ++nLevel)
        vecImages.push_back({vecPaths[5 + size_t(nLevel)], Stadium(nLevel)});
}

CCanvas CPenaltySceneImages::Stadium(int nLevel)
{
    const int nClamped = std::clamp(nLevel, 0, STADIUM_LEVELS - 1);
    const Rgba sky = CCanvas::Color(STADIUM_SKIES[nClamped]);
    CCanvas canvas(STADIUM_WIDTH, STADIUM_HEIGHT);
    canvas.Paint([&](double x, double y) {
        // Four masts, two a side; the outer pair is lit from level 1, the inner from level 2, all glow at level 3.
        const double adMasts[4] = {40.0, 150.0, STADIUM_WIDTH - 150.0, STADIUM_WIDTH - 40.0};
        for (int i = 0; i < 4; ++i) {
            const bool bOuter = i == 0 || i == 3;
            const bool bLit = nClamped >= 3 || (bOuter ? nClamped >= 1 : nClamped >= 2);
            if (CCanvas::InRoundedRect(x, y, adMasts[i] - 26.0, 20.0, adMasts[i] + 26.0, 50.0, 6.0))
                return CCanvas::Color(bLit ? 0xFFFFF6C8 : 0xFF50545C);
            if (x >= adMasts[i] - 4.0 && x < adMasts[i] + 4.0 && y >= 50.0 && y < 250.0)
                return CCanvas::Color(0xFF3A3E46);
        }
        if (y < 190.0)
            return sky;
        // Three tiers of stands, each with a row of spectators (dots of changing colour).
        if (y < 340.0) {
            const int nRow = int((y - 190.0) / 50.0);
            const double dLocalY = std::fmod(y - 190.0, 50.0);
            const Rgba stand = CCanvas::Color(nRow % 2 ? 0xFF5A5F68 : 0xFF4A4E56);
            const double dCell = std::fmod(x + nRow * 9.0, 18.0);
            if (dLocalY > 14.0 && dLocalY < 34.0 && CCanvas::InCircle(dCell, dLocalY, 9.0, 24.0, 6.0)) {
                static const uint32_t aCrowd[] = {0xFFD8D2C4, 0xFFB03A2E, 0xFF2E5CB0, 0xFFE8C04A};
                return CCanvas::Color(aCrowd[(int(x / 18.0) + nRow) % 4]);
            }
            return stand;
        }
        if (y < 352.0)
            return CCanvas::Color(0xFF2A2D33);
        // The pitch: mown stripes of two greens.
        return CCanvas::Color(int(x / 64.0) % 2 ? 0xFF2F8A3A : 0xFF287A32);
    }, 2);
    return canvas;
}

CCanvas CPenaltySceneImages::Goal()
{
    // Posts 10 pixels wide either side and a crossbar 10 high, with a grey shadow on their inner edge.
    CCanvas canvas(644, 235);
    canvas.Paint([](double x, double y) {
        const bool bLeft = x >= 0 && x < 10, bRight = x >= 634 && x < 644, bBar = y >= 0 && y < 10;
        if (!(bLeft || bRight || bBar))
            return CLEAR;
        const bool bShade = (bLeft && x >= 8) || (bRight && x < 636) || (bBar && !bLeft && !bRight && y >= 8);
        return CCanvas::Color(bShade ? 0xFFB9C0C8 : 0xFFF8F9FB);
    });
    return canvas;
}

CCanvas CPenaltySceneImages::Net()
{
    CCanvas canvas(624, 220);
    canvas.Paint([](double x, double y) {
        // Two families of diagonal cords 16 pixels apart, 1.2 pixels thick.
        const double a = std::fmod(x + y, 16.0), b = std::fmod(x - y + 1024.0, 16.0);
        const bool bCord = a < 1.2 || b < 1.2;
        return bCord ? CCanvas::Color(0xC0E6ECF2) : CLEAR;
    });
    return canvas;
}

CCanvas CPenaltySceneImages::Page()
{
    CCanvas canvas(PAGE_SIZE, PAGE_SIZE);
    canvas.Paint([](double x, double y) {
        if (Inside(TORSO, x, y))
            return Torso(x - TORSO.x, y - TORSO.y);
        if (Inside(HEAD, x, y))
            return Head(x - HEAD.x, y - HEAD.y);
        if (Inside(ARM, x, y))
            return Arm(x - ARM.x, y - ARM.y);
        if (Inside(LEG, x, y))
            return Leg(x - LEG.x, y - LEG.y);
        return CLEAR;
    });
    return canvas;
}

std::string CPenaltySceneImages::Atlas()
{
    std::string strText = "goalie.png\nsize: " + std::to_string(PAGE_SIZE) + ", " + std::to_string(PAGE_SIZE) +
                          "\nfilter: Linear, Linear\npma: false\n";
    for (const SRegion& region : REGIONS)
        strText += Bounds(region);
    return strText;
}

std::string CPenaltySceneImages::GoalieSkeleton()
{
    // Up is positive y and the root is the box's centre. The body bone is the pelvis; the jersey stands on it, the
    // head on the jersey's top; the arms hang from the shoulders and the legs from the hips.
    std::string strText = R"({"skeleton": {"spine": "4.1.00", "x": -100, "y": -170, "width": 200, "height": 340},
 "bones": [{"name": "root"},
           {"name": "body", "parent": "root", "y": -10},
           {"name": "head", "parent": "body", "y": 110},
           {"name": "armL", "parent": "body", "x": -46, "y": 100, "rotation": -18},
           {"name": "armR", "parent": "body", "x": 46, "y": 100, "rotation": 18},
           {"name": "legL", "parent": "body", "x": -20},
           {"name": "legR", "parent": "body", "x": 20}],
 "slots": [{"name": "legL", "bone": "legL", "attachment": "leg"},
           {"name": "legR", "bone": "legR", "attachment": "leg"},
           {"name": "torso", "bone": "body", "attachment": "torso"},
           {"name": "head", "bone": "head", "attachment": "head"},
           {"name": "armL", "bone": "armL", "attachment": "arm"},
           {"name": "armR", "bone": "armR", "attachment": "arm"}],
 "skins": [{"name": "default", "attachments": {
   "legL": {"leg": {"y": -70, "width": 32, "height": 140}},
   "legR": {"leg": {"y": -70, "width": 32, "height": 140}},
   "torso": {"torso": {"y": 55, "width": 80, "height": 110}},
   "head": {"head": {"y": 26, "width": 56, "height": 56}},
   "armL": {"arm": {"y": -48, "width": 26, "height": 100}},
   "armR": {"arm": {"y": -48, "width": 26, "height": 100}}}}],
 "animations": {
   "idle_1": {"bones": {
     "body": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": -6}, {"time": 1, "x": 0, "y": 0}]},
     "armL": {"rotate": [{"time": 0, "value": 0}, {"time": 0.5, "value": -8}, {"time": 1, "value": 0}]},
     "armR": {"rotate": [{"time": 0, "value": 0}, {"time": 0.5, "value": 8}, {"time": 1, "value": 0}]}}},
   "idle_2": {"bones": {
     "root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.4, "x": 14, "y": 0}, {"time": 0.8, "x": 0, "y": 0},
                            {"time": 1.2, "x": -14, "y": 0}, {"time": 1.6, "x": 0, "y": 0}]}}},
)";
    // The zones' columns lie 416 units left and right of the goalie, the top row 160 above its centre.
    for (int nZone = 0; nZone < 6; ++nZone) {
        const int nColumn = nZone % 3;
        const bool bTop = nZone < 3;
        std::string strDive;
        if (nColumn == 1)
            strDive = bTop ? Dive(nZone, 0, 90, 0, 160) : Dive(nZone, 0, -50, 0, 60);
        else {
            const double dSide = nColumn == 0 ? -1.0 : 1.0;
            strDive = Dive(nZone, dSide * 300, bTop ? 60 : -70, -dSide * (bTop ? 65 : 85), 150);
        }
        strText += strDive + (nZone < 5 ? ",\n" : "\n");
    }
    return strText + " }}\n";
}
