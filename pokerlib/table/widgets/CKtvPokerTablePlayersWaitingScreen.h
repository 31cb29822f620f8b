#pragma once
// While a game waits for players: the hero's avatar, a row of seat images marking joined and awaited players, the
// waiting text with the server's numbers and the game's type and stake. Subclasses add objects through the hooks.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class IDisplayObject;
class IImage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerAvatar;
class IKtvPokerAppDB;
class IKtvPokerDBCashGamesTable;
class IKtvPokerDBPlayerProfileTable;
class IKtvPokerDBSNGQueuesTable;

class CKtvPokerTablePlayersWaitingScreen : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;

    static constexpr int ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED = 108695;

    // What one seat image shows after the walk.
    enum eSeatLook : int { SEAT_HIDDEN = 0, SEAT_JOINED = 1, SEAT_WAITING = 2 };

    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        ObjectPtr spContainer;
        libzarn::ITextField* pQueueText = nullptr;
        ObjectPtr spCloseButton;
        ObjectPtr spGameInfoContainer;
        libzarn::ITextField* pGameTypeText = nullptr;
        libzarn::ITextField* pGameStakeText = nullptr;
        CKtvPokerAvatar* pHeroAvatar = nullptr;
        std::vector<ObjectPtr> vecSeats;
    };

    CKtvPokerTablePlayersWaitingScreen();
    ~CKtvPokerTablePlayersWaitingScreen() override;
    CKtvPokerTablePlayersWaitingScreen(const CKtvPokerTablePlayersWaitingScreen&) = delete;
    CKtvPokerTablePlayersWaitingScreen& operator=(const CKtvPokerTablePlayersWaitingScreen&) = delete;

    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bVisible) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;

    virtual void UpdatePlayersQueueInfo(int32_t nA, int32_t nB);
    virtual void SetGameIdAndType(uint32_t uGameId, int32_t nTableType);
    virtual void SetPlayersNumberToStartGame(int32_t nPlayers);

    // The seat walk over nImages images: the order list (empty for none), seats S, players to start N and the
    // second queue value B. Bounded by the image count whatever the numbers.
    static std::vector<eSeatLook> PlanSeats(const CKtvVariant* pOrder, int64_t llSeats, int64_t llPlayersToStart,
                                            int64_t llB, size_t nImages);

    int32_t GetSeats() const { return m_nSeats; }
    int32_t GetTableType() const { return m_nTableType; }
    uint32_t GetGameId() const { return m_uGameId; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet();
    virtual void AssignAdditionalObjects(libzarn::IStage* /*pStage*/, __SDisplayObjectsSet__* /*pSet*/) {}
    virtual void SetupHeroPlayer();
    virtual void SetupPlayersSits();
    virtual void UpdateWaitingText();
    virtual void UpdateGameInfoTexts();
    virtual void UpdateAdditionalUIElements() {}

    __SDisplayObjectsSet__* CurrentSet() const { return m_pSet; }
    Str Localized(const Str& strKey) const;

private:
    void ReadConfiguration(const ObjectPtr& spContainer, CKtvObject* pDefinitions);
    void RunShowingSteps();
    void UpdateCashGameTexts();
    void UpdateSngTexts();

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    Str m_strContainerId;
    int32_t m_nSeats = 0;
    int32_t m_nTableType = -1;
    Str m_strWaitingTexture;
    Str m_strJoinedTexture;
    CKtvVariant m_varSeatsConf;
    CKtvVariant m_varWaitingText;
    uint32_t m_uGameId = 0;
    int32_t m_nQueueA = -1;
    int32_t m_nQueueB = -1;
    int32_t m_nPlayersToStart = 0;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplaySets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
    std::shared_ptr<IKtvPokerAppDB> m_spAppDB;
    IKtvPokerDBSNGQueuesTable* m_pSngQueuesTable = nullptr;
    IKtvPokerDBCashGamesTable* m_pCashGamesTable = nullptr;
    IKtvPokerDBPlayerProfileTable* m_pProfileTable = nullptr;
    libzarn::CLangLocalizer* m_pLangLocalizer = nullptr;
};

} // namespace ktvpokerlib
