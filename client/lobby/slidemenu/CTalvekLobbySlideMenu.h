#pragma once
// The lobby's main menu sliding in from the side: the generic slide menu with items filtered by the player's
// jurisdiction, a version or last-login line per item, and a highlight while unread operator messages exist.

#include <atomic>

#include "pokerlib/ui/menus/CKtvGenericSlideMenu.h"

namespace ktvpokerlib {
class IKtvPokerTokenData;
}

class CTalvekLobbySlideMenu : public ktvpokerlib::CKtvGenericSlideMenu {
public:
    static constexpr int ZRM_KTVPOKERLIB_UNREAD_MESSAGES_COUNT = 109011;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_TALVEK_UNREAD_MESSAGES_CHANGED = 208294;
    // The id a clickable version line takes: the container's id followed by this.
    static constexpr const char* SUFFIX_MENU_ITEM_ACTION = "MenuItemAction";
    static constexpr const char* FILTER_JURISDICTION = "jurisdiction";

    // The login token table is looked up here; it may be absent.
    CTalvekLobbySlideMenu();

    // The generic menu's Create; the container's id is kept for the items' clickable lines.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    // The version line's click posts its action; the unread count sets the highlight flag; then the generic menu.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    virtual bool DoesExistNewOperatorMessages() const;
    // The menu container's id (items name their clickable line after it).
    TKtvString<char> GetContainerId() const;

protected:
    std::shared_ptr<ktvpokerlib::CKtvGenericSlideMenuDataProvider> CreateDataProvider() override;
    // The jurisdiction of the login token as the only filter value.
    void SetupFilters() override;

private:
    bool HandleVersionLineClick(libzarn::IDisplayObject* pTarget);
    void SetNewOperatorMessages(bool bExist);

    // Read by the provider on the list's thread while the message thread writes it.
    std::atomic<bool> m_bNewOperatorMessages{false};
    ktvpokerlib::IKtvPokerTokenData* m_pTokenData = nullptr;
    TKtvString<char> m_strContainerId;
};
