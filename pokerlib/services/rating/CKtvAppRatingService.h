#pragma once
// CKtvAppRatingService: counts the logins that reached a table, follows the player's wins in a login and, at a
// configured good moment (a win, no table open, no registered tournament about to start), asks for a rating
// (109023); the answer and the counters live per platform in the user settings.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/services/rating/IKtvAppRatingService.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IAnimateable;
class IJuggler;
}

namespace ktvpokerlib {

class IKtvCommonDBUserSettingsTable;
class IKtvPokerDBTournamentsDataTable;
class IKtvPokerTablesManager;

class CKtvAppRatingService : public IKtvAppRatingService {
public:
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED = 108996;
    static constexpr int ZRM_KTVPOKERLIB_TABLE_MODULE_READY = 109208;
    static constexpr int ZRM_KTVPOKERLIB_TABLE_STAGE_STATE_CHANGED = 109420;
    static constexpr int DEFAULT_ACTIVATION_DELAY_MS = 3000;
    static constexpr int MIN_ACTIVATION_DELAY_MS = 500;
    // A registered tournament starting within this many seconds is no good moment.
    static constexpr int64_t TOURNAMENT_START_MARGIN_S = 120;
    static const TKtvString<char> DATA_KEYNAME_LOGINS_COUNT;

    struct __STableDataRecord__ {
        int64_t m_llBuyInTotal = 0;
        int64_t m_llLastBalance = 0;
    };

    CKtvAppRatingService();
    ~CKtvAppRatingService() override;
    CKtvAppRatingService(const CKtvAppRatingService&) = delete;
    CKtvAppRatingService& operator=(const CKtvAppRatingService&) = delete;

    // Always -1.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    // Schedules the activation after the activation delay; it runs once the delay has passed (or at a settings
    // update before it) and the user settings have come from the settings service, so that the record read and
    // counted on is the server's. A table that became ready meanwhile counts the login once it ran.
    bool StartService() override;
    bool StopService() override;

    bool IsDeviceSystemRatingSupported() override;
    bool StartDeviceSystemRatingProcedure() override;
    void SubmitCustomRating(int nRating) override;
    void DismissCustomRating() override;
    bool GetCustomRatingQuestionnaireUrl(TKtvString<char>& out) override;

    // What tests and the platform name table look at.
    static TKtvString<char> PlatformName(int nOSType);
    bool IsStarted();
    bool IsActivationPending();
    // The delay has passed and the activation waits for the user settings' first synchronisation.
    bool IsWaitingForSettings();
    bool IsCountingLogins();
    bool HasAnyGameWon();
    int32_t GetActivationDelay();
    int32_t GetLoginsCount();

protected:
    virtual void ReadConfigurationParameters(const CKtvVariant* pSource, CKtvVariant& target);
    virtual void ReadUserDataStorages();
    virtual void ResetUserSpecificData();
    virtual void FlushUserDataToStorage();
    virtual void SetUserDataValue(const TKtvString<char>& strKey, const CKtvVariant& value, bool bFlush);
    virtual void ActivateStartedService();
    virtual void CheckGoodMomentLogic();
    virtual bool IsSystemRatingAllowedByTheLogic();

    // Seams of the platform: broadcasts, the root window's juggler, the OS type and the application version.
    virtual void Broadcast(int nId, const CKtvVariant& payload);
    virtual libzarn::IJuggler* GetRootJuggler();
    virtual int GetOSType();
    virtual TKtvString<char> GetApplicationVersion();
    // The balance of the first player container of the table of that instance, through the tables manager.
    virtual bool ReadFirstSeatBalance(const TKtvString<char>& strInstance, int64_t& llBalance);

private:
    bool ReadParameters(const CKtvVariant& block);
    void DoReset();
    bool IsCustomSideOpenForLogin(uint64_t uNow) const;
    bool IsSystemSideOpen(uint64_t uNow) const;
    static uint64_t DaysSince(uint64_t uNow, uint64_t uTime);
    bool IsOlderThanApp(const TKtvString<char>& strVersion) const;
    void OnServerMessage(const CKtvVariant& data);
    void OnLeave(const CKtvVariant& payLoad);
    void OnTableModuleReady();
    void RefreshBalance(const CKtvVariant& data);
    bool IsTournamentAboutToStart(uint64_t uNow);
    bool AreSettingsSynced();
    void OnActivationDelayPassed();
    // The activation once the settings have come; a table that became ready while it was pending counts then.
    void ActivateWhenSettingsSynced();

    bool m_bInitialized = false;
    bool m_bStarted = false;
    // Set by the activation, cleared by a stop.
    bool m_bActivated = false;
    std::shared_ptr<libzarn::IAnimateable> m_spActivation;
    // The delay has passed with the settings not yet synchronised; a table module became ready while the
    // activation was pending.
    bool m_bWaitingForSettings = false;
    bool m_bTableReadyWhilePending = false;
    CKtvVariant m_varRegisteredFilter;
    TKtvString<char> m_strPlatform;
    TKtvString<char> m_strStorageKey = "appRatingDataStorage";
    TKtvString<char> m_strAppVersion;
    int32_t m_nActivationDelay = DEFAULT_ACTIVATION_DELAY_MS;
    int32_t m_nMinLogins = 10;
    bool m_bHasCustomRating = false;
    int32_t m_nMinGoodStars = 4;
    int32_t m_nDismissQuietDays = 10;
    int32_t m_nSystemRepeatDays = 10;
    bool m_bNewVersionResets = true;
    int32_t m_nSystemRequestLimit = 3;
    float m_afWinFactors[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uint64_t m_uForcedResetTime = 0;
    TKtvString<char> m_strQuestionnaireUrl;
    std::vector<int32_t> m_vecGoodMomentMessages;
    CKtvVariant m_varRoot;
    CKtvVariant* m_pRecord = nullptr;
    IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
    int32_t m_nLoginsCount = 0;
    int32_t m_nCustomRatingValue = 0;
    uint64_t m_uTimeCustomRating = 0;
    TKtvString<char> m_strAppVersionCustomRating;
    uint64_t m_uTimeSystemRating = 0;
    TKtvString<char> m_strAppVersionSystemRating;
    int32_t m_nSystemRatingCount = 0;
    uint64_t m_uTimeLastForceCounterResetMade = 0;
    IKtvPokerTablesManager* m_pTablesManager = nullptr;
    IKtvPokerDBTournamentsDataTable* m_pTournaments = nullptr;
    bool m_bCountingLogins = false;
    bool m_bCustomRequestMade = false;
    bool m_bLastGameWon = false;
    bool m_bAnyGameWon = false;
    std::map<TKtvString<char>, __STableDataRecord__> m_mapTables;
    std::recursive_mutex m_mutex;
    // Last: the delayed activation runs only while the service lives.
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
