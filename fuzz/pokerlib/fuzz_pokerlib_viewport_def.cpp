// Fuzzes the designed-viewport definition of a game module and the viewport it computes: the first 16 bytes are a
// window rectangle, the rest the JSON of "designedViewportVars". No undefined behaviour; the viewport stays inside
// the window.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/game/CKtvAppGameModuleBase.h"
#include "shared/defparser/CKtvDefParserException.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

const CFuzzCheck Check("viewport");

// A module without stages: the viewport comes from the window rectangle alone (no safe area).
class CFuzzModule : public ktvpokerlib::CKtvAppGameModuleBase {
public:
    bool Load(const ProgressFunction&, void*) override { return true; }
    void SetOrientation(bool bPortrait) { m_eDeviceOrientation = bPortrait ? ORIENTATION_PORTRAIT : ORIENTATION_LANDSCAPE; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize <= 17 || nSize > 4096) // an empty text holds no viewport
        return 0;
    int32_t edges[4];
    std::memcpy(edges, pData, sizeof edges);
    const libzarn::TRect<int> rcWindow(edges[0], edges[1], edges[2], edges[3]);
    CKtvVariant vars;
    try {
        ktvdefparser::CKtvDefinitionParser2 json(reinterpret_cast<const char*>(pData + 17), static_cast<int>(nSize - 17),
                                                 {}, {});
        json.ParseJson(vars);
    } catch (const ktvdefparser::CKtvDefParserException&) {
        vars.Clear();
    }
    CFuzzModule module;
    module.SetOrientation(pData[16] & 1);
    CKtvObject def;
    def.SetParameter("designedViewportVars", vars);
    module.ReadDesignedVariablesFromDef(def);
    libzarn::TRect<int> rc(7, 7, 7, 7);
    module.CalculateValidLayoutStageSizeAndViewport(rcWindow, rc);
    if (rcWindow.bottom == rcWindow.top) {
        Check(rc.left == 7 && rc.top == 7 && rc.right == 7 && rc.bottom == 7, "zero height leaves the viewport");
        return 0;
    }
    // A well-formed window (right >= left, bottom >= top) holds its viewport.
    if (rcWindow.right >= rcWindow.left && rcWindow.bottom >= rcWindow.top) {
        Check(rc.left >= rcWindow.left && rc.right <= rcWindow.right, "inside horizontally");
        Check(rc.top >= rcWindow.top && rc.bottom <= rcWindow.bottom, "inside vertically");
        Check(rc.left <= rc.right && rc.top <= rc.bottom, "not inverted");
    }
    return 0;
}
