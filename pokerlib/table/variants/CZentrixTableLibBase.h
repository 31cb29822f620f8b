#pragma once
// The table module of multiplier sit-and-go games: a sit-and-go table of table type 3 that keeps its own felt
// (background id) and tells its subclass when the multiplier draw starts; the draw itself comes with its feature.

#include <cstdint>
#include <memory>

#include "pokerlib/table/sng/CSngPokerTableLibBase.h"

namespace ktvpokerlib {

class CZentrixLottery;
class CZentrixTablePromoViews;

class CZentrixTableLibBase : public CSngPokerTableLibBase {
public:
    static const char* GetGameModuleName() { return "zentrixTable"; }

    ePokerTableTypes GetPokerTableType() override { return POKER_TABLE_TYPE_ZENTRIX; }
    // The felt this table keeps for itself; the variant is not read.
    int32_t GetTableBackgroundId(const CKtvVariant& /*data*/) override { return m_nZentrixBackgroundId; }

    // Called by the multiplier draw when it starts; runs OnStartingLottery on the message thread's caller.
    void NotifyLotteryStarted() { OnStartingLottery(); }
    virtual void OnStartingLottery() {}

    void SetZentrixBackgroundId(int32_t nId) { m_nZentrixBackgroundId = nId; }

    // Builds the multiplier draw on the game stage (kept only when its container is there); stops it with the UI.
    void CreateGameStageUIElements(libzarn::CStage* pStage) override;
    void DestroyUIComponents() override;
    // The multiplier draw on the game stage's "ktvpokerJPSNGLotteryGameGroup", or none when the layout lacks it.
    const std::shared_ptr<CZentrixLottery>& GetZentrixLottery() const { return m_spZentrixLottery; }
    // The token win overlay, the multiplier-21 nudge and the boost views, created with the game stage's elements.
    const std::shared_ptr<CZentrixTablePromoViews>& GetPromoViews() const { return m_spPromoViews; }

protected:
    // Keeps the five most recent games of the key, newest first ({"gameId", "time"}); refuses a key of five
    // characters or fewer and an id of 0 or less. False when nothing was stored.
    bool StoreLastPlayedGameInformationInt(const Str& strKey, int64_t llGameId);

    int32_t m_nZentrixBackgroundId = 0;
    std::shared_ptr<CZentrixLottery> m_spZentrixLottery;

private:
    void CreatePromoViews();

    std::shared_ptr<CZentrixTablePromoViews> m_spPromoViews;
};

} // namespace ktvpokerlib
