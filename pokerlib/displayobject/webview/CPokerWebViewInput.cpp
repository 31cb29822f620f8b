// The off-screen web view's input: mouse, wheel and keys queued for the browser with the position in the view's
// pixels and a copy of the event; without a browser the view takes input as a plain display object.

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/webview/CPokerWebView.h"
#include "webengine/IKetraCEFBrowserClient.h"

namespace ktvpokerlib {

using KetraGaming::CEFBrowser::IKetraCEFBrowserClient;
using Client = IKetraCEFBrowserClient;

namespace {

// A message that is not a map, or lacks a coordinate, yields 0 for the missing value instead of
// failing.
libzarn::TPoint<int> StagePoint(const CKtvVariant& message)
{
    const CKtvVariant* pX = message.GetType() == CKtvVariant::Type::MAP ? message.GetFromMap("xstage") : nullptr;
    const CKtvVariant* pY = message.GetType() == CKtvVariant::Type::MAP ? message.GetFromMap("ystage") : nullptr;
    return {pX ? pX->AsInt() : 0, pY ? pY->AsInt() : 0};
}

} // namespace

// The position is converted now, not when the command runs, so it fits the view's placement at the
// time of the input even if the view moves before the next pump. The message is copied because the
// caller's reference may be gone by then.
void CPokerWebView::ForwardMouse(const CKtvVariant& message, SendMouse pfnSend)
{
    const libzarn::TPoint<int> local = GlobalCoordinatesToLocal(StagePoint(message));
    PushBrowserCommand([local, pfnSend, copy = CKtvVariant(message)](CPokerWebView&, IKetraCEFBrowserClient& client) {
        // Focus is given before the event is sent, so key events that follow a click reach a
        // focused browser.
        client.SetFocus(true);
        (client.*pfnSend)(local.x, local.y, copy);
    });
}

// Key down, key up and character input share this one call, so the copied message is all that
// tells the browser which of them it was. Unlike the mouse path, it does not set the focus.
void CPokerWebView::ForwardKey(const CKtvVariant& message)
{
    PushBrowserCommand([copy = CKtvVariant(message)](CPokerWebView&, IKetraCEFBrowserClient& client) {
        client.SendKeyEvent(copy);
    });
}

// Press and release of all three buttons go through the same client call; button and phase are
// known to the browser only from the copied message. These six are virtual, so a derived view can
// change what a click does and keep the handlers' timer and fallback logic.
void CPokerWebView::OnLClickInternal(const CKtvVariant& message) { ForwardMouse(message, &Client::SendMouseClickEvent); }
void CPokerWebView::OnLClickEndInternal(const CKtvVariant& message) { ForwardMouse(message, &Client::SendMouseClickEvent); }
void CPokerWebView::OnRClickInternal(const CKtvVariant& message) { ForwardMouse(message, &Client::SendMouseClickEvent); }
void CPokerWebView::OnRClickEndInternal(const CKtvVariant& message) { ForwardMouse(message, &Client::SendMouseClickEvent); }
void CPokerWebView::OnMClickInternal(const CKtvVariant& message) { ForwardMouse(message, &Client::SendMouseClickEvent); }
void CPokerWebView::OnMClickEndInternal(const CKtvVariant& message) { ForwardMouse(message, &Client::SendMouseClickEvent); }

// Each handler: the inactivity timer where the input counts as the player's activity, then the plain display
// object's behaviour without a browser, or the browser's command.
bool CPokerWebView::OnLClick(const CKtvVariant& message)
{
    CKtvPokerLibApplicationFactory::ResetInactivityTimeout();
    if (!IsViewCreated())
        return CKtvWebViewBase::OnLClick(message);
    // Reached only with a browser, so an override of the internal method does not have to cover
    // the plain display object case.
    OnLClickInternal(message);
    return true;
}

bool CPokerWebView::OnRClick(const CKtvVariant& message)
{
    CKtvPokerLibApplicationFactory::ResetInactivityTimeout();
    if (!IsViewCreated())
        return CKtvWebViewBase::OnRClick(message);
    OnRClickInternal(message);
    return true;
}

bool CPokerWebView::OnMClick(const CKtvVariant& message)
{
    CKtvPokerLibApplicationFactory::ResetInactivityTimeout();
    if (!IsViewCreated())
        return CKtvWebViewBase::OnMClick(message);
    OnMClickInternal(message);
    return true;
}

// Releases leave the inactivity timer alone; the press has already reset it. The same goes for the
// other two buttons.
bool CPokerWebView::OnLClickEnd(const CKtvVariant& message)
{
    if (!IsViewCreated())
        return CKtvWebViewBase::OnLClickEnd(message);
    OnLClickEndInternal(message);
    return true;
}

bool CPokerWebView::OnRClickEnd(const CKtvVariant& message)
{
    if (!IsViewCreated())
        return CKtvWebViewBase::OnRClickEnd(message);
    OnRClickEndInternal(message);
    return true;
}

bool CPokerWebView::OnMClickEnd(const CKtvVariant& message)
{
    if (!IsViewCreated())
        return CKtvWebViewBase::OnMClickEnd(message);
    OnMClickEndInternal(message);
    return true;
}

// Moves do not reset the inactivity timer, so a pointer passing over the page does not count as
// activity by itself.
bool CPokerWebView::OnMouseMove(const CKtvVariant& message)
{
    if (!IsViewCreated())
        return CKtvWebViewBase::OnMouseMove(message);
    ForwardMouse(message, &Client::SendMouseMoveEvent);
    return true;
}

bool CPokerWebView::OnMouseLeave(const CKtvVariant& message)
{
    if (!IsViewCreated())
        return CKtvWebViewBase::OnMouseLeave(message);
    // Leaving is sent as a move at the message's position. The browser has no separate call for it
    // here, so the copied message must carry the difference.
    ForwardMouse(message, &Client::SendMouseMoveEvent);
    return true;
}

bool CPokerWebView::OnMouseWheel(const CKtvVariant& message)
{
    // Scrolling does count as activity, unlike moving: a player who only reads and scrolls a long
    // page keeps the timer from running out.
    CKtvPokerLibApplicationFactory::ResetInactivityTimeout();
    if (!IsViewCreated())
        return CKtvWebViewBase::OnMouseWheel(message);
    ForwardMouse(message, &Client::SendMouseWheelEvent);
    return true;
}

bool CPokerWebView::OnKeyDown(const CKtvVariant& message)
{
    CKtvPokerLibApplicationFactory::ResetInactivityTimeout();
    if (!IsViewCreated())
        return CKtvWebViewBase::OnKeyDown(message);
    // Returning true after this marks the key as handled here, whatever the page does with it,
    // since the command has not run yet.
    ForwardKey(message);
    return true;
}

// Neither the key's release nor its character resets the timer; the key down before them did.
bool CPokerWebView::OnKeyUp(const CKtvVariant& message)
{
    if (!IsViewCreated())
        return CKtvWebViewBase::OnKeyUp(message);
    ForwardKey(message);
    return true;
}

bool CPokerWebView::OnCharKey(const CKtvVariant& message)
{
    if (!IsViewCreated())
        return CKtvWebViewBase::OnCharKey(message);
    // Character input is forwarded apart from the key down, so one typed letter can reach the
    // browser as several key events.
    ForwardKey(message);
    return true;
}

} // namespace ktvpokerlib
