// The detached lobby's designed viewport: the window fitted between the aspect ratios of its definitions (single
// precision, truncated), the ratio pairs read only when they are two positive numbers, and a rectangle without
// height leaving the viewport as it was.

#include <gtest/gtest.h>

#include <string>

#include "client/lobby/mtt/detached/CMttSpecificLobbyGameModule.h"
#include "framework/base/TRect.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Rect = libzarn::TRect<int>;

// Checks the module's viewport arithmetic, the reading of its ratios and its refusals without
// opening a window. The ratios come from the definitions through ReadDesignedVariablesFromDef, or
// stay at 4 / 3 and 20 / 9, and CalculateValidLayoutStageSizeAndViewport fits a window between
// them. The modules are built directly and never get a stage, so the last test can also show what
// they do without one.
class MttSpecificLobbyViewportTest : public ktvpokertest::CFrameworkSuite {};

CKtvObject Definitions(const std::string& strVars)
{
    CKtvObject definitions;
    // An empty text leaves the parameter out altogether, which is a different case from a
    // parameter of the wrong shape such as an array.
    if (!strVars.empty())
        definitions.SetParameter("designedViewportVars", ktvpokertest::Json(strVars.c_str()));
    return definitions;
}

TEST_F(MttSpecificLobbyViewportTest, TheWindowIsFittedBetweenTheRatiosAndCentred)
{
    struct SCase {
        Rect rcWindow;
        Rect rcExpected;
    };
    // The fitted side is truncated first and the remaining margin is then halved in whole numbers.
    // For 2000 x 500 the width is 500 * 20 / 9 = 1111, the left edge (2000 - 1111) / 2 = 444 and
    // the right edge 444 + 1111 = 1555. A window 1 wide gets a height of 0.75, truncated to 0, so
    // top and bottom meet; this also shows that a tall window is still fitted to the landscape
    // minimum. The largest int guards the edges against overflow and single-precision rounding.
    const SCase cases[] = {
        {{0, 0, 2000, 500}, {444, 0, 1555, 500}},   // wider than 20 / 9
        {{0, 0, 1000, 1000}, {0, 125, 1000, 875}},  // narrower than 4 / 3
        {{0, 0, 1280, 720}, {0, 0, 1280, 720}},     // inside
        {{0, 0, 1, 2147483647}, {0, 1073741823, 1, 1073741823}},
        {{0, 0, 2147483647, 1}, {1073741822, 0, 1073741824, 1}},
    };
    CMttSpecificLobbyGameModule module;
    for (const SCase& c : cases) {
        Rect rcOut;
        module.CalculateValidLayoutStageSizeAndViewport(c.rcWindow, rcOut);
        EXPECT_EQ(rcOut.left, c.rcExpected.left) << c.rcWindow.right << " x " << c.rcWindow.bottom;
        EXPECT_EQ(rcOut.top, c.rcExpected.top) << c.rcWindow.right << " x " << c.rcWindow.bottom;
        EXPECT_EQ(rcOut.right, c.rcExpected.right) << c.rcWindow.right << " x " << c.rcWindow.bottom;
        EXPECT_EQ(rcOut.bottom, c.rcExpected.bottom) << c.rcWindow.right << " x " << c.rcWindow.bottom;
        // Whatever the rounding does, the viewport must not reach outside the window.
        EXPECT_GE(rcOut.left, c.rcWindow.left);
        EXPECT_LE(rcOut.right, c.rcWindow.right);
        EXPECT_GE(rcOut.top, c.rcWindow.top);
        EXPECT_LE(rcOut.bottom, c.rcWindow.bottom);
    }
    // Without height nothing is computed: the viewport stays as it was.
    Rect rcKept(7, 8, 9, 10);
    module.CalculateValidLayoutStageSizeAndViewport(Rect(0, 0, 500, 0), rcKept);
    EXPECT_EQ(rcKept, Rect(7, 8, 9, 10));
}

TEST_F(MttSpecificLobbyViewportTest, OnlyPairsOfTwoPositiveNumbersSetTheRatios)
{
    struct SCase {
        const char* pszName;
        std::string strVars;
        float fMinLandscape;
        float fMaxLandscape;
    };
    const float fMin = 4.0f / 3.0f, fMax = 20.0f / 9.0f;
    // A pair that is refused leaves its default in place, and so does a pair that is absent, as in
    // the rows that give one key. Both numbers of the huge pair are positive, but 1e300 / 1e-300
    // is 1e600, beyond even double precision, so it is refused too.
    const SCase cases[] = {
        {"none", "", fMin, fMax},
        {"both", R"({"minSupportedApectRatio": [3, 2], "maxSupportedApectRatio": [2, 1]})", 1.5f, 2.0f},
        {"zero", R"({"minSupportedApectRatio": [0, 2], "maxSupportedApectRatio": [2, 0]})", fMin, fMax},
        {"negative", R"({"minSupportedApectRatio": [-3, 2]})", fMin, fMax},
        {"one number", R"({"minSupportedApectRatio": [3]})", fMin, fMax},
        {"three numbers", R"({"maxSupportedApectRatio": [3, 2, 1]})", fMin, fMax},
        {"texts", R"({"minSupportedApectRatio": ["3", "2"]})", fMin, fMax},
        {"huge", R"({"maxSupportedApectRatio": [1e300, 1e-300]})", fMin, fMax},
        {"not a map", R"([1, 2])", fMin, fMax},
    };
    for (const SCase& c : cases) {
        // A new module for each case, since ratios read by one case would otherwise hide a refused
        // pair in the next.
        CMttSpecificLobbyGameModule module;
        module.ReadDesignedVariablesFromDef(Definitions(c.strVars));
        EXPECT_FLOAT_EQ(module.GetLandscapeMinimum(), c.fMinLandscape) << c.pszName;
        EXPECT_FLOAT_EQ(module.GetLandscapeMaximum(), c.fMaxLandscape) << c.pszName;
        // The portrait limits are the reciprocals of the landscape ones with the ends swapped: 3 /
        // 2 and 2 / 1 give a portrait maximum of 2 / 3 and a minimum of 1 / 2.
        EXPECT_FLOAT_EQ(module.GetPortraitMaximum() * module.GetLandscapeMinimum(), 1.0f) << c.pszName;
        EXPECT_FLOAT_EQ(module.GetPortraitMinimum() * module.GetLandscapeMaximum(), 1.0f) << c.pszName;
    }
}

TEST_F(MttSpecificLobbyViewportTest, TheModuleAnswersOnlyTheTileableFaceAndNeedsAStage)
{
    CMttSpecificLobbyGameModule module;
    void* pOut = nullptr;
    EXPECT_TRUE(module.QueryInterface(ktvpokerlib::IKtvTileableGameModule::IID, &pOut));
    // The result travels as a void pointer, so it has to be the address of this very base; a
    // pointer to the module itself could differ.
    EXPECT_EQ(pOut, static_cast<ktvpokerlib::IKtvTileableGameModule*>(&module));
    // Cleared so that the check below proves the refused queries write nothing.
    pOut = nullptr;
    EXPECT_FALSE(module.QueryInterface(libzarn::IGameModule::IID, &pOut));
    EXPECT_FALSE(module.QueryInterface(nullptr, &pOut));
    EXPECT_EQ(pOut, nullptr);
    CMttSpecificLobbyGameModule::SCreationData creation{5, 13340};
    EXPECT_FALSE(module.Initialize(nullptr, &creation));
    EXPECT_TRUE(module.CanDestroy());
    // Without a stage a resize or a message changes nothing.
    module.OnStageResize(nullptr);
    EXPECT_EQ(module.OnMessage(nullptr, CMttSpecificLobbyGameModule::ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST,
                               CKtvVariant()),
              0);
    // Without its full-screen box a message-box request is dropped: its result function is released, not called.
    bool bCalled = false;
    CMttSpecificLobbyGameModule::SModalMessageBoxShowData request;
    request.pResultFunc = new ktvpokerlib::IKtvPokerAppOneWindowModeManager::ModalResultFunction(
        [&bCalled](int, const CKtvVariant&) { bCalled = true; });
    // The request hands over the result function even when the answer is false, so the caller must
    // not delete it afterwards.
    EXPECT_FALSE(module.ShowMessageBox(request));
    EXPECT_FALSE(bCalled);
    // Nothing is kept for later either, so the function cannot be called once the box is there.
    EXPECT_EQ(module.GetQueuedMessageBoxes(), 0u);
}

} // namespace
