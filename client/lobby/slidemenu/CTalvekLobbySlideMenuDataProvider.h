#pragma once
// The lobby slide menu's items: the generic items with jurisdiction include and exclude lists, a special text line
// (the application version with an optional click action, or the player's last login) and a highlight shown on
// marked items while unread operator messages exist.

#include <cstdint>
#include <memory>
#include <vector>

#include "pokerlib/ui/menus/CKtvGenericSlideMenuDataProvider.h"
#include "pokerlib/ui/menus/CKtvRecycledViewChildren.h"

namespace ktvpokerlib {
class IKtvPokerTokenData;
}

class CTalvekLobbySlideMenu;

class CTalvekLobbySlideMenuDataProvider : public ktvpokerlib::CKtvGenericSlideMenuDataProvider {
public:
    static constexpr const char* KEY_FILTER = "filter";
    static constexpr const char* KEY_JURISDICTION = "jurisdiction";
    static constexpr const char* KEY_JURISDICTION_EXCLUDE = "jurisdictionExclude";
    static constexpr const char* KEY_MAIN_TEXT_COLOR = "mainTextColor";
    static constexpr const char* KEY_VERSION_TEXT_ID = "versionTextId";
    static constexpr const char* KEY_VERSION_TEXT_ACTION_ID = "versionTextActionId";
    static constexpr const char* KEY_SHOW_SPECIAL_DATA_TYPE = "showSpecialDataType";
    static constexpr const char* KEY_HIGHLIGHT_TYPE = "highlightIndicatorVisibilityType";
    static constexpr const char* PATTERN_TEXT_VERSION = "textVersion";
    static constexpr const char* PATTERN_HIGHLIGHT = "highlightIndicator";
    static constexpr const char* TOKEN_LAST_LOGIN = "lastlogin";

    // The menu is not owned; the token table is looked up here (absent without a database).
    explicit CTalvekLobbySlideMenuDataProvider(CTalvekLobbySlideMenu* pMenu);

    // The base's items, and what each item's view needs, read once.
    bool Initialize(const CKtvObject& definitions, const TKtvString<char>& strPrefix) override;
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(
        int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    bool IsItemVisibleByFilter(const CKtvVariant& item) override;
    // Replaces the stored values (the base merges); "jurisdiction" becomes the current jurisdiction.
    void SetFilterValues(const CKtvVariant& values, bool bUpdate) override;

    TKtvString<char> GetCurrentJurisdiction();
    // The last-login text of a Unix time: date, a line break, time and zone abbreviation, in the user's zone.
    static TKtvString<char> FormatLastLogin(int64_t llUnixSeconds);

private:
    // What an item's view shows beyond the base's icon and label.
    struct SItemView {
        bool bIcon = false;
        bool bTextColor = false;
        uint32_t uTextColor = 0;
        bool bVersion = false;
        TKtvString<char> strVersionTextId;
        int nVersionAction = 0;
        bool bLastLogin = false;
        bool bHighlight = false;
    };
    static SItemView ReadItemView(const CKtvVariant& item);
    const TKtvString<char>& VersionTextLocked(const TKtvString<char>& strLabel);

    void ReadPatternsLocked(const CKtvVariant& tag);
    void FillItemView(const std::shared_ptr<libzarn::IDisplayObject>& spView, const SItemView& item);
    void FillSpecialLine(libzarn::IDisplayObject* pLine, const SItemView& item);
    // FormatLastLogin of the moment, made again only when the moment or the zone changed; under the lock.
    const TKtvString<char>& LastLoginText(int64_t llUnixSeconds);

    CTalvekLobbySlideMenu* m_pMenu;
    ktvpokerlib::IKtvPokerTokenData* m_pTokenData = nullptr;
    TKtvString<char> m_strJurisdiction;
    bool m_bPatternsRead = false;
    std::vector<size_t> m_vecIconPath;
    std::vector<size_t> m_vecTextPath;
    std::vector<size_t> m_vecVersionPath;
    std::vector<size_t> m_vecHighlightPath;
    // The recycled views' icon, label, special line and highlight, found once per view.
    ktvpokerlib::CKtvRecycledViewChildren m_itemChildren;
    std::vector<SItemView> m_vecItemViews;
    TKtvString<char> m_strVersionPattern;
    TKtvString<char> m_strVersionText;
    bool m_bLastLoginCached = false;
    int64_t m_llLastLoginMoment = 0;
    int32_t m_nLastLoginZoneOffset = 0;
    TKtvString<char> m_strLastLoginZone;
    TKtvString<char> m_strLastLoginText;
};
