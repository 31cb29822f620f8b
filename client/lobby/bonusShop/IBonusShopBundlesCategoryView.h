#pragma once
// A category page of the bonus shop: handed the bundles of the chosen filter node with the tree's generation (a new
// generation means new records even at the same address; null: no node), then shown.

#include <cstdint>
#include <vector>

#include "client/lobby/gamesSelector/ILobbyGameSelectorSubPage.h"
#include "shared/variant/CKtvVariant.h"

class IBonusShopBundlesCategoryView : public ILobbyGameSelectorSubPage {
public:
    using Bundles = std::vector<const CKtvVariant*>;

    ~IBonusShopBundlesCategoryView() override = default;

    // The list and its records stay valid until the next call with another generation or until the page is hidden.
    virtual void ShowBundles(const Bundles* pBundles, uint64_t uGeneration) = 0;
};
