#pragma once
// The settings popup as the library's tables create it: a common view that handles its window's messages, told
// whether a table or the lobby hosts it, the hosting table's type and the parameters of its next showing.

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

class CKtvVariant;

namespace ktvpokerlib {

class IKtvPokerSettingsPopup : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    enum eSettingsPopupLayoutType : int {
        SETTINGS_POPUP_LAYOUT_TABLE = 0,
        SETTINGS_POPUP_LAYOUT_LOBBY = 1,
    };
    // Asks a table to show its settings popup; the payload becomes the popup's show parameters.
    static constexpr int ZRM_KTVPOKERLIB_SETTINGS_POPUP_SHOW = 110192;
    // Posted to the popup's stage after it became visible and after it was hidden (empty payloads).
    static constexpr int ZRM_KTVPOKERLIB_SETTINGS_TABBED_VIEW_SHOWN = 111264;
    static constexpr int ZRM_KTVPOKERLIB_SETTINGS_TABBED_VIEW_HIDDEN = 111265;

    ~IKtvPokerSettingsPopup() override = default;

    virtual void SetPopupLayoutType(eSettingsPopupLayoutType eType) = 0;
    // Never called by the lobby.
    virtual void SetParentTableType(ePokerTableTypes eType) = 0;
    // A copy is kept until the popup hides; "showPage" names the page to open.
    virtual void SetShowParams(const CKtvVariant& params) = 0;
};

} // namespace ktvpokerlib
