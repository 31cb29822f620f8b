#pragma once
// The players tab of the tournament lobby: the players and paid places of the owner view's tournament record as
// rows (position, name with its HUD tag, chips or the prize won, the projected prize, bounty and bounty level),
// sorted by one of five keys, and the local player's row filled into an item of its own.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/lobby/mtt/CTalvekLobbyMttListDefinitions.h"
#include "client/lobby/mtt/CTalvekLobbyMttPlayersOrder.h"
#include "client/lobby/mtt/CTalvekLobbyMttPrizePlaces.h"
#include "client/lobby/mtt/CTalvekLobbyMttRowPartsCache.h"
#include "framework/base/SColor.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class ITalvekLobbyMttSpecificListOwner;

namespace libzarn {
class IDisplayObject;
}

namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
class IKtvPokerDBPlayerProfileTable;
class IKtvPokerTableHUDService;
} // namespace ktvpokerlib

class CTalvekLobbyMttSpecificPlayersListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    static constexpr const char* DEF_PREFIX = "defMttSpecificLobbyViewPlayersListDataProvider";
    enum eSortKey : int {
        SORT_BY_CHIPS = CTalvekLobbyMttPlayersOrder::SORT_BY_CHIPS,
        SORT_BY_ALIAS = CTalvekLobbyMttPlayersOrder::SORT_BY_ALIAS,
        SORT_BY_BOUNTY = CTalvekLobbyMttPlayersOrder::SORT_BY_BOUNTY,
        SORT_BY_LEVEL = CTalvekLobbyMttPlayersOrder::SORT_BY_LEVEL,
        SORT_BY_CHIPS_RISING = CTalvekLobbyMttPlayersOrder::SORT_BY_CHIPS_RISING
    };
    enum eChild : size_t {
        TEXT_POSITION, TEXT_NAME, IMAGE_HUD_TAG, CONTAINER_BOUNTY_LEVEL, IMAGE_BOUNTY_LEVEL, TEXT_CHIPS,
        TEXT_PROJECTION, TEXT_BOUNTY, CONTAINER_CHIPS, CONTAINER_PROJECTION, CHILDREN
    };
    static const std::array<const char*, CHILDREN> CHILD_KEYS;
    using Path = CTalvekLobbyMttListDefinitions::Path;
    struct __SItemsPatternsData__ {
        std::array<Path, CHILDREN> paths;
    };

    // The owner is not owned and may be null (then the list is empty).
    explicit CTalvekLobbyMttSpecificPlayersListDataProvider(ITalvekLobbyMttSpecificListOwner* pOwner);
    ~CTalvekLobbyMttSpecificPlayersListDataProvider() override = default;

    int GetCount() override;
    CKtvVariant GetItem(int nPosition) override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject>
    GetDisplayObject(int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override;
    int GetItemViewType(int nPosition) override;
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    // True when the orientation changed.
    virtual bool NotifyOrientationChanged(int nOrientation);
    // The record stays the owner's; the provider sorts its players in place and points into it until the next call.
    virtual void SetDataStoragePointer(CKtvVariant* pRecord);
    virtual TKtvString<char> GetSelectedAlias() { return m_strSelectedAlias; }
    virtual void SetSelectedAlias(const TKtvString<char>& strAlias) { m_strSelectedAlias = strAlias; }
    // The hero's row filled into the item (made when empty); empty when the hero plays no row.
    virtual std::shared_ptr<libzarn::IDisplayObject>
    SetupExternalItemForHeroPlayer(ktvpokerlib::IKtvPokerDBPlayerProfileTable* pProfile,
                                   const std::shared_ptr<libzarn::IDisplayObject>& spItem, bool bUseColor,
                                   libzarn::SColor color);
    // True when the key or the direction changed; observers are not told.
    virtual bool SetSortParameters(int nSortKey, bool bAscending);
    // "bounties" of the aux map, 0 without one.
    virtual int64_t GetPlayersBounty(const CKtvVariant::VariantVector& vecPlayer);
    // "mpko"."level" of the aux map (at most INT_MAX); -1 for a finished player, no level or a negative one.
    virtual int GetPlayerBountyLevel(const CKtvVariant::VariantVector& vecPlayer);
    // Stable: players equal by the key keep their order.
    virtual void SortPlayers(CKtvVariant::VariantVector* pPlayers);

    int GetSortKey() const { return m_nSortKey; }
    bool IsAscending() const { return m_bAscending; }
    const CTalvekLobbyMttPrizePlaces& GetPrizePlaces() const { return m_prizePlaces; }

private:
    struct SRow {
        int nRecord = -1;
        const CKtvVariant::VariantVector* pPlayer = nullptr;
        bool bFinished = false;
        int nFinishedPlace = -1;
        int nPlace = 0;
        libzarn::SColor color;
    };

    int PlayersCount() const;
    int CountLocked() const;
    bool HasEmptyLayout() const;
    SRow RowOf(int nPosition) const;
    void FillRow(const std::shared_ptr<libzarn::IDisplayObject>& spItem, int nPosition);
    static void SetPartText(CTalvekLobbyMttRowPartsCache::SParts& parts, size_t nChild, const TKtvString<char>& strText,
                            libzarn::SColor color);
    void FillName(CTalvekLobbyMttRowPartsCache::SParts& parts, const SRow& row);
    void FillBountyLevel(CTalvekLobbyMttRowPartsCache::SParts& parts, const SRow& row, bool bEnded);
    void FillChips(CTalvekLobbyMttRowPartsCache::SParts& parts, const SRow& row, bool bEnded);
    void FillProjection(CTalvekLobbyMttRowPartsCache::SParts& parts, const SRow& row, bool bEnded);
    void FillBounty(CTalvekLobbyMttRowPartsCache::SParts& parts, const SRow& row);
    void SortCurrent();

    ITalvekLobbyMttSpecificListOwner* m_pOwner = nullptr;
    CTalvekLobbyMttListDefinitions::SLayouts m_layouts;
    int m_nOrientation = CTalvekLobbyMttListDefinitions::ORIENTATION_LANDSCAPE;
    TKtvString<char> m_strSelectedAlias;
    libzarn::SColor m_clrDefault;
    libzarn::SColor m_clrSelected;
    libzarn::SColor m_clrFinished;
    std::array<std::vector<Path>, 2> m_patterns;
    CKtvVariant::VariantVector* m_pPlayers = nullptr;
    CTalvekLobbyMttPrizePlaces m_prizePlaces;
    bool m_bHasBounty = false;
    bool m_bMysteryProgressive = false;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    ktvpokerlib::IKtvPokerTableHUDService* m_pHUD = nullptr;
    bool m_bAscending = true;
    bool m_bHeroMode = false;
    int m_nSortKey = SORT_BY_CHIPS;
    CTalvekLobbyMttRowPartsCache m_rowParts;
};
