/*
 * Finds objects on a live stage, reads their texts, visibility and place, and injects mouse events
 * at the matching window pixels. A finder is a function run while the stage is locked, and the
 * methods look the object up anew instead of keeping it. Rectangles are copied out under the lock
 * and used after its release, so an object may move between the look and the click; SettledRect,
 * and through it PressOn and ClickUntil, waits for it to rest first. WindowRect wants every parent
 * visible too, while LaidOutOwnVisible asks only about the object itself.
 */
#include "client/tests/support/platform/CSandboxStagePointer.h"

#include <standin/headless.h>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/IStage.h"

using namespace std::chrono_literals;

namespace ktvclienttest {

namespace {

namespace ui = standin::ui;
using Pointer = CSandboxStagePointer;
using ClientRun = CSandboxClientViewsRun;

// An edit box is recognised by its class, anything else by asking it for a text field. An empty
// result does not tell a missing object from one without text.
std::string TextOfObject(libzarn::IDisplayObject* pObject)
{
    if (auto* pBox = pObject ? dynamic_cast<libzarn::IEditBox*>(pObject) : nullptr)
        return pBox->GetText().c_str();
    auto* pField = pObject ? static_cast<libzarn::ITextField*>(
                                 pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pField ? std::string(pField->GetText().c_str()) : std::string();
}

// The first object below spRoot whose text (an edit box's too) reads strText.
Pointer::Object FindByAnyText(const Pointer::Object& spRoot, const std::string& strText)
{
    if (!spRoot)
        return nullptr;
    // The root is tested before its children, and visibility plays no part, so the match may be a
    // hidden object.
    if (TextOfObject(spRoot.get()) == strText)
        return spRoot;
    for (int i = 0; i < spRoot->GetChildrenCount(); ++i) {
        if (Pointer::Object spFound = FindByAnyText(spRoot->GetChildAt(i), strText))
            return spFound;
    }
    return nullptr;
}

void CollectShownTexts(libzarn::IDisplayObject* pObject, std::vector<std::string>& vecOut)
{
    // A hidden object ends the descent, which leaves out everything below it. The parents above
    // the starting object are not looked at.
    if (!pObject || !pObject->GetVisible())
        return;
    if (std::string strText = TextOfObject(pObject); !strText.empty())
        vecOut.push_back(strText);
    for (int i = 0; i < pObject->GetChildrenCount(); ++i)
        CollectShownTexts(pObject->GetChildAt(i).get(), vecOut);
}

// An object's bounds on its laid-out stage with the stage's size and viewport, which map stage points to the window's.
struct SLaidOut {
    libzarn::TRect<int> rect;
    libzarn::TSize<int> size;
    libzarn::TRect<int> viewport;
    // Multiplies before dividing, so that whole numbers lose little: with a stage 800 wide and a
    // viewport from 10 to 410, 200 maps to 10 + 200 * 400 / 800 = 110. The size must not be zero,
    // which LaidOutOwnVisible sees to.
    int X(int n) const { return viewport.left + n * (viewport.right - viewport.left) / size.width; }
    int Y(int n) const { return viewport.top + n * (viewport.bottom - viewport.top) / size.height; }
};

// Read under the stage's lock; empty while the object itself is hidden (whatever its parents), has no area, or the
// stage waits for its layout.
std::optional<SLaidOut> LaidOutOwnVisible(libzarn::IStage* pStage, const Pointer::FnFind& fnFind)
{
    SLaidOut laidOut;
    pStage->Lock();
    const Pointer::Object spObject = fnFind(pStage);
    // A missing or hidden object leaves the rectangle at its default, which the test for emptiness
    // below turns into no result.
    if (spObject && spObject->GetVisible())
        spObject->GetBounds(pStage, laidOut.rect);
    // Size, viewport and layout state are read under the same lock as the bounds, so that they all
    // describe one moment; values from two moments could map the object to the wrong pixel.
    laidOut.size = pStage->GetSize();
    laidOut.viewport = pStage->GetViewport();
    const bool bLaidOut = !pStage->IsLayoutRequested();
    pStage->Unlock();
    if (!bLaidOut || ClientRun::IsEmpty(laidOut.rect) || laidOut.size.width <= 0 || laidOut.size.height <= 0)
        return std::nullopt;
    return laidOut;
}

} // namespace

Pointer::FnFind Pointer::ById(const std::string& strId)
{
    // The id is captured by value, so the finder may outlive the string it was made from. The
    // other finders capture the same way.
    return [strId](libzarn::IStage* pStage) { return pStage->GetDisplayObjectPtr(strId); };
}

Pointer::FnFind Pointer::TextIn(const std::string& strId, const std::string& strText)
{
    return [strId, strText](libzarn::IStage* pStage) {
        return FindByAnyText(pStage->GetDisplayObjectPtr(strId), strText);
    };
}

Pointer::Object Pointer::FindByText(const Object& spRoot, const std::string& strText)
{
    if (!spRoot)
        return nullptr;
    // Unlike FindByAnyText, this does not try the edit box cast: an object matches through the
    // text field interface alone. Hidden objects match here too.
    auto* pField =
        static_cast<libzarn::ITextField*>(spRoot->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    if (pField && std::string(pField->GetText().c_str()) == strText)
        return spRoot;
    for (int i = 0; i < spRoot->GetChildrenCount(); ++i) {
        if (Object spFound = FindByText(spRoot->GetChildAt(i), strText))
            return spFound;
    }
    return nullptr;
}

Pointer::FnFind Pointer::TextFieldIn(const std::string& strId, const std::string& strText)
{
    return [strId, strText](libzarn::IStage* pStage) {
        return FindByText(pStage->GetDisplayObjectPtr(strId), strText);
    };
}

std::string Pointer::TextOf(libzarn::IStage* pStage, const FnFind& fnFind)
{
    if (!pStage)
        return "";
    pStage->Lock();
    // The object returned by the finder lives until the end of this statement, and the text is
    // copied before the stage is unlocked.
    const std::string strText = TextOfObject(fnFind(pStage).get());
    pStage->Unlock();
    return strText;
}

bool Pointer::Shown(libzarn::IStage* pStage, const FnFind& fnFind)
{
    if (!pStage)
        return false;
    pStage->Lock();
    const Object spObject = fnFind(pStage);
    bool bShown = spObject != nullptr;
    // Climbs from the object towards the root and stops at the first hidden one. A missing object
    // starts with bShown false and skips the climb.
    for (libzarn::IDisplayObject* pObject = spObject.get(); bShown && pObject; pObject = pObject->GetParent())
        bShown = pObject->GetVisible();
    pStage->Unlock();
    return bShown;
}

std::optional<libzarn::TRect<int>> Pointer::WindowRect(libzarn::IStage* pStage, const FnFind& fnFind,
                                                       bool bAnyLayout)
{
    // Shown also covers a null stage. It takes and releases the lock itself, so the object can be
    // gone by the next lock; hence the second lookup and its own null test.
    if (!Shown(pStage, fnFind))
        return std::nullopt;
    pStage->Lock();
    libzarn::TRect<int> rect;
    if (const Object spObject = fnFind(pStage))
        spObject->GetBounds(pStage, rect);
    const libzarn::TSize<int> size = pStage->GetSize();
    const libzarn::TRect<int> viewport = pStage->GetViewport();
    const bool bLaidOut = bAnyLayout || !pStage->IsLayoutRequested();
    pStage->Unlock();
    if (!bLaidOut || ClientRun::IsEmpty(rect) || size.width <= 0 || size.height <= 0)
        return std::nullopt;
    const auto x = [&](int n) { return viewport.left + n * (viewport.right - viewport.left) / size.width; };
    const auto y = [&](int n) { return viewport.top + n * (viewport.bottom - viewport.top) / size.height; };
    // Each edge is mapped by itself, not the width, so two objects that share an edge on the stage
    // still share it after rounding.
    return libzarn::TRect<int>(x(rect.left), y(rect.top), x(rect.right), y(rect.bottom));
}

// Settled means two looks in a row that equal the one before them: places A, B, B, B count 0, 1, 2
// and end there. After 20 seconds the place last seen is returned even if the object never rested;
// empty means that no look found it.
std::optional<libzarn::TRect<int>> Pointer::SettledRect(libzarn::IStage* pStage, const FnFind& fnFind)
{
    std::optional<libzarn::TRect<int>> last = WindowRect(pStage, fnFind);
    // The place last seen laid out: a slow build may find a layout pass pending at every look, though the object
    // stays where it was.
    std::optional<libzarn::TRect<int>> seen = last;
    int nSame = 0;
    const bool bSettled = ClientRun::WaitUntil([&] {
        // Waits for a new frame between looks; without it three looks could fall within one frame
        // and call a moving object settled.
        ClientRun::FreshFrame(NativeWindowOf(pStage));
        const std::optional<libzarn::TRect<int>> now = WindowRect(pStage, fnFind);
        // A look that finds nothing counts as a change, so the count starts again once the object
        // is back.
        const bool bSame = now && last && now->left == last->left && now->top == last->top &&
                           now->right == last->right && now->bottom == last->bottom;
        nSame = bSame ? nSame + 1 : 0;
        last = now;
        if (now)
            seen = now;
        return nSame >= 2;
    }, 20s);
    return bSettled ? last : seen;
}

void Pointer::ClickAt(libzarn::ZarneloWindow* pNative, int x, int y)
{
    standin::headless::InjectMouse(pNative, ui::EventType::MouseMoved, x, y);
    standin::headless::InjectMouse(pNative, ui::EventType::LeftMouseDown, x, y);
    standin::headless::InjectMouse(pNative, ui::EventType::LeftMouseUp, x, y);
}

bool Pointer::ClickMiddle(libzarn::ZarneloWindow* pNative, const libzarn::TRect<int>& rect)
{
    if (ClientRun::IsEmpty(rect))
        return false;
    ClickAt(pNative, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    return true;
}

bool Pointer::ClickMapped(libzarn::IStage* pStage, const FnFind& fnFind)
{
    libzarn::ZarneloWindow* pNative = NativeWindowOf(pStage);
    // Without a window the stage is not touched. This also covers a null stage, which
    // LaidOutOwnVisible would use unchecked.
    const std::optional<SLaidOut> laidOut = pNative ? LaidOutOwnVisible(pStage, fnFind) : std::nullopt;
    if (!laidOut)
        return false;
    // The middle is taken in stage points and then mapped, while ClickOn maps the edges first and
    // takes the middle in pixels; rounding can put the two a pixel apart.
    ClickAt(pNative, laidOut->X((laidOut->rect.left + laidOut->rect.right) / 2),
            laidOut->Y((laidOut->rect.top + laidOut->rect.bottom) / 2));
    return true;
}

std::optional<libzarn::TRect<int>> Pointer::OwnVisibleWindowRect(libzarn::IStage* pStage, const FnFind& fnFind)
{
    // The stage must not be null here, unlike in WindowRect, which has Shown test it.
    const std::optional<SLaidOut> laidOut = LaidOutOwnVisible(pStage, fnFind);
    if (!laidOut)
        return std::nullopt;
    return libzarn::TRect<int>(laidOut->X(laidOut->rect.left), laidOut->Y(laidOut->rect.top),
                               laidOut->X(laidOut->rect.right), laidOut->Y(laidOut->rect.bottom));
}

bool Pointer::ClickOn(libzarn::IStage* pStage, const FnFind& fnFind, int nTimes)
{
    libzarn::ZarneloWindow* pNative = NativeWindowOf(pStage);
    const std::optional<libzarn::TRect<int>> rect = WindowRect(pStage, fnFind);
    if (!pNative || !rect)
        return false;
    const int x = (rect->left + rect->right) / 2;
    const int y = (rect->top + rect->bottom) / 2;
    // One move, then the presses and releases with no wait between them. The place was read once,
    // so all the clicks land there even if the first one moves or removes the object.
    standin::headless::InjectMouse(pNative, ui::EventType::MouseMoved, x, y);
    for (int i = 0; i < nTimes; ++i) {
        standin::headless::InjectMouse(pNative, ui::EventType::LeftMouseDown, x, y);
        standin::headless::InjectMouse(pNative, ui::EventType::LeftMouseUp, x, y);
    }
    return true;
}

// Leaves the button down; the returned point is what ReleaseAt takes to let it go.
std::optional<std::pair<int, int>> Pointer::PressOn(libzarn::IStage* pStage, const FnFind& fnFind)
{
    libzarn::ZarneloWindow* pNative = NativeWindowOf(pStage);
    const std::optional<libzarn::TRect<int>> rect = SettledRect(pStage, fnFind);
    if (!pNative || !rect)
        return std::nullopt;
    const std::pair<int, int> at{(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2};
    standin::headless::InjectMouse(pNative, ui::EventType::MouseMoved, at.first, at.second);
    standin::headless::InjectMouse(pNative, ui::EventType::LeftMouseDown, at.first, at.second);
    // Frames begun after the press: the window has handed it to the stage.
    ClientRun::FreshFrame(pNative);
    return at;
}

void Pointer::ReleaseAt(libzarn::IStage* pStage, const std::pair<int, int>& at)
{
    // The object is not looked up again, so the button is released at the given point even if the
    // press moved or removed the object.
    if (libzarn::ZarneloWindow* pNative = NativeWindowOf(pStage))
        standin::headless::InjectMouse(pNative, ui::EventType::LeftMouseUp, at.first, at.second);
}

bool Pointer::ClickUntil(libzarn::IStage* pStage, const FnFind& fnFind, const std::function<bool()>& fnDone,
                        std::chrono::milliseconds timeout, std::chrono::milliseconds perClick)
{
    return ClientRun::WaitUntil([&] {
        // Asked before each click, so a goal that is already reached, or is reached late after the
        // last click, costs no further one.
        if (fnDone())
            return true;
        // Called only for its wait; the result is dropped because ClickOn reads the rectangle
        // again.
        SettledRect(pStage, fnFind);
        // While the object is not shown ClickOn gives false, the inner wait is skipped and the
        // outer one tries again. With the default times, a click without effect is followed by the
        // next after about five seconds.
        return ClickOn(pStage, fnFind) && ClientRun::WaitUntil(fnDone, perClick);
    }, timeout);
}

std::vector<std::string> Pointer::ShownTexts(libzarn::IStage* pStage, const std::string& strId)
{
    std::vector<std::string> vecTexts;
    if (!pStage)
        return vecTexts;
    pStage->Lock();
    CollectShownTexts(pStage->GetDisplayObjectPtr(strId).get(), vecTexts);
    pStage->Unlock();
    return vecTexts;
}

Pointer::FnFind Pointer::ChildOf(const FnFind& fnParent, int nIndex)
{
    return [fnParent, nIndex](libzarn::IStage* pStage) -> Object {
        const Object spParent = fnParent(pStage);
        // A parent not found or an index out of range gives null, which the methods above treat as
        // an object that is not there, so a child that appears later can be waited for.
        return spParent && nIndex >= 0 && nIndex < spParent->GetChildrenCount() ? spParent->GetChildAt(nIndex)
                                                                                : nullptr;
    };
}

libzarn::ZarneloWindow* Pointer::NativeWindowOf(libzarn::IStage* pStage)
{
    auto* pWindow = pStage ? dynamic_cast<libzarn::CWindow*>(pStage->GetWindowDevice()) : nullptr;
    // The raw pointer carries no ownership, so it must not be used once the window is gone; the
    // methods here fetch it anew at each call.
    return pWindow ? pWindow->GetNativeWindow().get() : nullptr;
}

} // namespace ktvclienttest
