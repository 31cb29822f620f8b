#pragma once
// What a whole-client test reads of a stage, under the stage's lock, and the pointer it gives the stage's window:
// objects found by id or by text, whether they are shown, their texts, their rectangles in window pixels, clicks.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "framework/base/TRect.h"

namespace libzarn {
class IStage;
class ZarneloWindow;
} // namespace libzarn

namespace ktvclienttest {

class CSandboxStagePointer {
public:
    using Object = CSandboxClientViewsRun::Object;
    using FnFind = CSandboxClientViewsRun::FnFind;

    static FnFind ById(const std::string& strId);
    // The first object below spRoot, depth first, whose text field (its own or a button's label) reads strText;
    // called under the stage's lock.
    static Object FindByText(const Object& spRoot, const std::string& strText);
    // That object below the stage's object strId.
    static FnFind TextFieldIn(const std::string& strId, const std::string& strText);
    // The first text below the stage's object strId that reads strText.
    static FnFind TextIn(const std::string& strId, const std::string& strText);
    // The child of that index of the object fnParent finds.
    static FnFind ChildOf(const FnFind& fnParent, int nIndex);
    // The text of a text field or an edit box ("" for anything else or nothing).
    static std::string TextOf(libzarn::IStage* pStage, const FnFind& fnFind);
    static std::string TextOf(libzarn::IStage* pStage, const std::string& strId) { return TextOf(pStage, ById(strId)); }
    // Visible with every parent up to the stage.
    static bool Shown(libzarn::IStage* pStage, const FnFind& fnFind);
    static bool Shown(libzarn::IStage* pStage, const std::string& strId) { return Shown(pStage, ById(strId)); }
    // The texts shown below the stage's object strId, depth first.
    static std::vector<std::string> ShownTexts(libzarn::IStage* pStage, const std::string& strId);
    // The window the stage draws into (null before it has one).
    static libzarn::ZarneloWindow* NativeWindowOf(libzarn::IStage* pStage);
    // The object's rectangle in its window's pixels; empty while it is not shown or (unless bAnyLayout, for an object
    // that moves every frame) the stage waits for its layout.
    static std::optional<libzarn::TRect<int>> WindowRect(libzarn::IStage* pStage, const FnFind& fnFind,
                                                         bool bAnyLayout = false);
    // The same, for an object shown while it is visible itself whatever its parents.
    static std::optional<libzarn::TRect<int>> OwnVisibleWindowRect(libzarn::IStage* pStage, const FnFind& fnFind);
    // The rectangle once it stays the same over a few looks a frame apart.
    static std::optional<libzarn::TRect<int>> SettledRect(libzarn::IStage* pStage, const FnFind& fnFind);
    // A left click at a point of the window as the mouse gives it: moved there, pressed, released.
    static void ClickAt(libzarn::ZarneloWindow* pNative, int x, int y);
    // A left click in the middle of a rectangle of the window's pixels; false, with none, when it is empty.
    static bool ClickMiddle(libzarn::ZarneloWindow* pNative, const libzarn::TRect<int>& rect);
    // A left click at the window point that the middle of the object maps to through the stage's viewport; false,
    // with none, while the object itself is hidden (whatever its parents) or the stage waits for its layout.
    static bool ClickMapped(libzarn::IStage* pStage, const FnFind& fnFind);
    // nTimes left clicks at the object's middle given to the window at once; false, with none, while not shown.
    static bool ClickOn(libzarn::IStage* pStage, const FnFind& fnFind, int nTimes = 1);
    // The pointer moved to the settled object's middle and pressed there: where, or empty while it is not shown.
    static std::optional<std::pair<int, int>> PressOn(libzarn::IStage* pStage, const FnFind& fnFind);
    static void ReleaseAt(libzarn::IStage* pStage, const std::pair<int, int>& at);
    // The settled object clicked until fnDone holds, each click given fnDone's answer for a while first; true once
    // it holds. A click that takes its object away must wait long: given again too soon on a loaded machine, it
    // lands on whatever lay under the object.
    static bool ClickUntil(libzarn::IStage* pStage, const FnFind& fnFind, const std::function<bool()>& fnDone,
                           std::chrono::milliseconds timeout = std::chrono::seconds(60),
                           std::chrono::milliseconds perClick = std::chrono::seconds(5));
};

} // namespace ktvclienttest
