#pragma once
// CDashboardWidgetProviderLastPlayedGame: the newest game of the own recently-played list that still exists, unless
// a competing list names an existing game played later; re-chosen on the game lists' and the lists' changes.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/services/dashboard/providers/CDashboardWidgetProviderBase.h"
#include "client/services/dashboard/providers/IDashboardWidgetProviderLastPlayedGame.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {
class IKtvCommonDBUserSettingsTable;
class IKtvPokerDBCashGamesTable;
class IKtvPokerDBSNGQueuesTable;
} // namespace ktvpokerlib

class CDashboardWidgetProviderLastPlayedGame : public CDashboardWidgetProviderBase,
                                               public IDashboardWidgetProviderLastPlayedGame {
public:
    // Looks the cash games and sit-and-go queues tables up; either may be missing.
    CDashboardWidgetProviderLastPlayedGame();
    ~CDashboardWidgetProviderLastPlayedGame() override = default;

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool IsActive() override;

    uint32_t GetGameId() override { return m_uChosenGame; }
    bool IsCashGame() const override { return !m_bQueueMode; }

    // Chooses the game again; reports when it changed.
    virtual void UpdateData();

    const TKtvString<char>& GetSettingsKey() const { return m_strSettingsKey; }

protected:
    bool OnInitializatingProvider(const CKtvVariant& entry) override;
    bool OnStartingProvider() override;
    void OnStoppingProvider() override;

private:
    // Whether the id exists in the table of the kind (false without that table).
    bool GameExists(uint32_t uId, bool bQueue) const;
    // The newest existing game of the own list and its time; false when none.
    bool ChooseFromOwnList(ktvpokerlib::IKtvCommonDBUserSettingsTable& settings, uint32_t& uGame,
                           uint64_t& ullTime) const;
    // Whether a slave list names an existing game played after the time.
    bool AnySlavePlayedLater(ktvpokerlib::IKtvCommonDBUserSettingsTable& settings, uint64_t ullTime) const;
    // Whether the changed-keys map names the own key or a slave's.
    bool NamesWatchedKey(const CKtvVariant& changes) const;

    bool m_bQueueMode = false;
    TKtvString<char> m_strSettingsKey;
    // "settingsKeySlaves" read once: each a list's key and whether it holds queue ids (the provider does not
    // depend on the configuration's lifetime, and the choice, run on every lobby list message, reads no element).
    struct SSlave {
        TKtvString<char> strKey;
        bool bQueue = false;
    };
    std::vector<SSlave> m_vecSlaves;
    // Written on the message thread, read from others (the service's queries, the controls).
    std::atomic<uint32_t> m_uChosenGame{0};
    ktvpokerlib::IKtvPokerDBCashGamesTable* m_pCashGames = nullptr;
    ktvpokerlib::IKtvPokerDBSNGQueuesTable* m_pQueues = nullptr;
    // Taken at start and dropped at stop: the choice runs on every lobby list message.
    std::shared_ptr<ktvpokerlib::IKtvCommonDBUserSettingsTable> m_spSettings;
};
