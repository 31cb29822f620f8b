#pragma once
// What the games pages add to the frame alike: the tickets tab titled with the player's ticket count, the choice
// of a sub-page by message (opened when shown, opened at the next showing when hidden) with the fallback to a play
// sub-page, configured sub-pages created in the page switch, and the tag and id readings of the messages.

#include <cstdint>
#include <memory>
#include <set>

#include "client/lobby/gamesSelector/CLobbyGamesSelectorDynamicSubPagesContainerPageBase.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {
class IKtvPokerDBTournamentTicketsTable;
}

class CLobbyGamesSelectorGamesPageBase : public CLobbyGamesSelectorDynamicSubPagesContainerPageBase {
public:
    static constexpr int PAGE_TYPE_PLAY = 1;
    static constexpr const char* TICKETS_COUNT_FORMAT = " (%d)";
    using TagSet = std::set<TKtvString<char>>;

    ~CLobbyGamesSelectorGamesPageBase() override = default;

    // The frame's list, then the ticket count.
    void SetupAvailablePages() override;
    // The tickets tab only: its dynamic title, with the count appended (true) when there are tickets.
    bool GetSubPageTitle(const __SSubPageData__& data, TKtvString<char>& strOut) override;
    // Sets the cached ticket count afresh.
    virtual void UpdateCachedNumberOfTickets() = 0;

    int GetCachedTicketsCount() const { return m_nTicketsCount; }
    int GetTicketsPageType() const { return m_nTicketsPageType; }

    // The texts of a list (anything else is no tag); empty for anything but a list.
    static TagSet TextsOf(const CKtvVariant* pList);
    // Whether every tag of a record's list is among the tags; an empty list only among none. A list holding
    // anything but texts never matches.
    static bool AllTagsAmong(const CKtvVariant* pRecordTags, const TagSet& setTags);
    // A whole number from 0 to the maximum (numbers only; a real only when it is whole).
    static bool ReadWholeNumber(const CKtvVariant* pValue, uint64_t nMax, uint64_t& nOut);

protected:
    explicit CLobbyGamesSelectorGamesPageBase(int nTicketsPageType);

    // Configures (creation data) and creates the sub-page in the page switch, or the root without one; null, with
    // the sub-page destroyed, when it cannot be created.
    ILobbyGameSelectorSubPage* CreateConfiguredSubPage(std::unique_ptr<ILobbyGameSelectorSubPage> upPage,
                                                       const __SSubPageData__& data);
    // On the ticket table's change, without sender and while shown: the count, then the strip's labels.
    void HandleTicketsUpdated(libzarn::IDisplayObject* pSender);
    // The count of the player's valid tournament tickets that the first tickets record's tags select.
    int CountTournamentTicketsByTags(ktvpokerlib::IKtvPokerDBTournamentTicketsTable* pTickets) const;
    // Opens the page at that index when shown, records it for the next showing when hidden; nothing without
    // pages or when it is the current one.
    void ChooseSubPage(int nIndex);
    // Keeps a current play sub-page, else chooses the first play sub-page, if there is one.
    void ChooseFallbackSubPage();
    // Chooses the first page whose tag list (as fnTags reads it; null: the page has none) lies among the tags,
    // else the fallback.
    using PageTagsReader = const CKtvVariant* (*)(const __SSubPageData__& page);
    void ChooseFirstPageWithTagsAmong(const TagSet& setTags, PageTagsReader fnTags);
    // The first page of the type, or -1.
    int FirstPageOfType(int nType) const;
    bool IsCurrentAndShown(int nIndex) const;
    // Adds one value to a page's one-shot external parameters.
    void AddExternalParam(int nIndex, const char* pszKey, const CKtvVariant& value);

    int m_nTicketsCount = 0;

private:
    int m_nTicketsPageType;
};
