#pragma once
// CAchievementsTriggerService: sends "achtrigger" with a trigger's achievement id when one of the configured
// framework messages passes and the trigger's step and conditions allow it; each trigger fires once per login.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "pokerlib/services/achievements/IAchievementsTriggerService.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class IWindow;
}

namespace ktvpokerlib {

class CAchievementsTriggerServiceWindowMessageCallback;
class IKtvPokerDBMissionsTable;
class IKtvPokerTablesManager;

class CAchievementsTriggerService : public IAchievementsTriggerService {
public:
    static constexpr int ZRM_GAME_MODULE_READY_TO_USE = 4101;
    static constexpr int DEVICE_TYPE_DESKTOP = 1;

    struct __SMessageData__ {
        TKtvString<char> m_strAchId;
        int32_t m_nStepId = 0;
        bool m_bSent = false;
        std::vector<std::shared_ptr<CKtvVariant>> m_vecConditions;
    };

    // Looks up the missions table and the tables manager; either may be missing.
    CAchievementsTriggerService();
    ~CAchievementsTriggerService() override;
    CAchievementsTriggerService(const CAchievementsTriggerService&) = delete;
    CAchievementsTriggerService& operator=(const CAchievementsTriggerService&) = delete;

    // Always -1.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // False when already initialised or when "achievementsService"."messagesCatch" is missing or empty.
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override;
    // Clears every trigger's sent mark: the next login may fire them again.
    bool StopService() override;
    bool IsValidCondition(const std::vector<std::shared_ptr<CKtvVariant>>& vecConditions,
                          const CKtvVariant& payload) override;

    // The triggers of a message id, in configuration order (a copy).
    std::vector<__SMessageData__> GetTriggers(int32_t nMessageId);
    bool IsStarted();

protected:
    // Sends the achievement event to the server; false when it was not sent.
    virtual bool SendTrigger(const TKtvString<char>& strAchId);
    virtual libzarn::IWindow* GetRootWindow();
    virtual libzarn::IWindow* GetGameModuleMainWindow(long long llModuleId);
    virtual int GetDeviceType();
    virtual void RegisterWithWindow(libzarn::IWindow* pWindow,
                                    const std::shared_ptr<libzarn::IWindowMessageCallback>& spCallback);

private:
    void ReadTriggers(const CKtvVariant& messagesCatch, int nDeviceType);
    bool StepGatePasses(int32_t nStepId);
    void AttachToModuleWindow(const CKtvVariant& data);

    bool m_bInitialized = false;
    // Read without the lock by the message pass's early exit; the triggers' map is built before the first start
    // and only its sent marks change afterwards.
    std::atomic<bool> m_bStarted{false};
    bool m_bCheckForStepExistence = false;
    std::map<int32_t, std::vector<__SMessageData__>> m_mapTriggers;
    IKtvPokerDBMissionsTable* m_pMissionsTable = nullptr;
    IKtvPokerTablesManager* m_pTablesManager = nullptr;
    libzarn::IWindow* m_pRootWindow = nullptr;
    std::shared_ptr<CAchievementsTriggerServiceWindowMessageCallback> m_spWindowCallback;
    std::recursive_mutex m_mutex;
};

} // namespace ktvpokerlib
