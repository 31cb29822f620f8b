#pragma once
// The slide-in menu the bottom bar's promotions button opens: the generic slide menu over items with their own
// attention badges; every message it does not consume is offered to its items' badges.

#include "pokerlib/ui/menus/CKtvGenericSlideMenu.h"

class CTalvekLobbyBottomBarContextMenuDataProvider;

class CTalvekLobbyBottomBarContextMenu : public ktvpokerlib::CKtvGenericSlideMenu {
public:
    static constexpr const char* KEY_GLOBAL_RESET = "messageAttentionIndicatorGlobalReset";

    CTalvekLobbyBottomBarContextMenu() = default;

    // The generic menu's Create; then the container tag's global reset message.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    // The generic handling first; then the items' badges, under the stage lock; passed on.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;

    CTalvekLobbyBottomBarContextMenuDataProvider* GetContextMenuDataProvider() const { return m_pProvider; }

protected:
    std::shared_ptr<ktvpokerlib::CKtvGenericSlideMenuDataProvider> CreateDataProvider() override;

private:
    CTalvekLobbyBottomBarContextMenuDataProvider* m_pProvider = nullptr;
};
