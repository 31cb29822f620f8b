#pragma once
// IDashboardWidgetProviderPlaythroughBonus: what the playthrough-bonus widget asks its provider: a copy of the
// player's active bonus.

#include "pokerlib/db/tables/lobby/IKtvPokerDBPlaythroughBonusTable.h"

class IDashboardWidgetProviderPlaythroughBonus {
public:
    static constexpr const char* IID = "583c6578-3920-4c79-bdab-7df759d604f1";

    virtual ~IDashboardWidgetProviderPlaythroughBonus() = default;

    // False while the provider is not active or not ready; else the active bonus copied into out.
    virtual bool GetActiveBonus(ktvpokerlib::IKtvPokerDBPlaythroughBonusTable::SBonusRecord& out) = 0;
};
