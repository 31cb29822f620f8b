#pragma once
// CDashboardWidgetControlLastPlayedCashGame: the tile of the last played cash game: its buy-in, name and player
// count, shown only while the provider names a game that exists; a click opens or selects that game.

#include <cstdint>
#include <memory>

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"

class IDashboardWidgetProviderLastPlayedGame;

namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
class IKtvPokerDBCashGamesTable;
struct __SCashGameDBTableRecord__;
} // namespace ktvpokerlib

class CDashboardWidgetControlLastPlayedCashGame : public CDashboardViewWidgetControlBase {
public:
    // Looks the cash games table up and takes the currency formatter; either may be missing.
    CDashboardWidgetControlLastPlayedCashGame();
    ~CDashboardWidgetControlLastPlayedCashGame() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    uint32_t GetShownGame() const { return m_uShownGame; }

protected:
    struct SCashGameSet : SDisplayObjectsSet {
        std::shared_ptr<libzarn::CTextField> spBuyIn;
        std::shared_ptr<libzarn::CTextField> spName;
        std::shared_ptr<libzarn::CTextField> spPlayers;
    };

    std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                 SDisplayObjectsSet& set) override;
    // The base's keys; false unless the provider is a last-played provider.
    bool ReadConfigurationValues(const CKtvVariant& configuration) override;
    void UpdateWidgetControlUI() override;
    int OnWidgetClickMessageHandler(const CKtvVariant& payload) override;
    void OnWidgetBecomingHidden() override { m_uShownGame = 0; }
    void OnBeforeOrientationStarstToChangeOnVisibleWidget(libzarn::IDevice::eDeviceOrientation) override
    {
        m_uShownGame = 0;
    }
    // The players text from the record, or from the shown game's record found again without one.
    void UpdatePlayersCounter(const ktvpokerlib::__SCashGameDBTableRecord__* pRecord);

private:
    IDashboardWidgetProviderLastPlayedGame* m_pLastPlayedProvider = nullptr;
    uint32_t m_uShownGame = 0;
    ktvpokerlib::IKtvPokerDBCashGamesTable* m_pCashGames = nullptr;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
};
