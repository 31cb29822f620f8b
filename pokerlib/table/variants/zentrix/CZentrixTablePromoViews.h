#pragma once
// The promotion views of a multiplier table: creates the token win overlay, the multiplier-21 nudge, the boost
// view and the boost prize popup at their moments and drives them from the table's messages and hello data.

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CZentrix21TableProgressNudge;
class CZentrix21TokenWinAnimation;
class CZentrixBoostPrizeInfoPopup;
class CZentrixBoostPromoTableView;
class IKtvAppCommonUIView;
class IKtvOneTouchCloseLayerUIItem;

class CZentrixTablePromoViews : public libzarn::IWindowMessageCallback {
public:
    static constexpr int STAGE_LAYOUT = 1;
    static constexpr int STAGE_ADDITIONAL_TYPE = 2;
    static constexpr int ZRM_KTVPOKERLIB_ZUMBRA_TABLE_NUDGE_CTRL_SHOWN = 110341;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_STOPPED = 109428;

    // What the table lends: its stages by type, its object lookup and registration, its one-touch layer, whether
    // it allows nudges, its instance and its module definitions.
    struct SHost {
        std::function<libzarn::IStage*(int)> fnStage;
        std::function<std::shared_ptr<libzarn::IDisplayObject>(libzarn::IStage*, const char*)> fnFind;
        std::function<void(const std::shared_ptr<IKtvAppCommonUIView>&,
                           const std::shared_ptr<libzarn::IWindowMessageCallback>&, int)>
            fnRegister;
        std::function<void(IKtvOneTouchCloseLayerUIItem*)> fnSetOneTouchItem;
        std::function<bool()> fnNudgesAllowed;
        std::function<TKtvString<char>()> fnInstance;
        CKtvObject* pDefinitions = nullptr;
    };

    explicit CZentrixTablePromoViews(SHost host);
    ~CZentrixTablePromoViews() override;
    CZentrixTablePromoViews(const CZentrixTablePromoViews&) = delete;
    CZentrixTablePromoViews& operator=(const CZentrixTablePromoViews&) = delete;

    // The hello's "zentboost" {"animationtime", "prizeid"}; each value only when present.
    void SetBoostData(const CKtvVariant& zentboost);
    // The sit-and-go queue the table plays, which the multiplier-21 item is asked about.
    void SetQueueId(uint32_t uQueueId) { m_uQueueId = uQueueId; }
    // 110334 token wins and 110293 prize popups are consumed; the hand-over, the table shown and another table
    // nudge are acted on and passed on.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    // The draw handed over to the table: the nudge when the item collects for this game, the boost view.
    void OnHandOver();
    // The table is shown: the boost animation starts, the item hears that the table is ready.
    void OnTableShown();
    // Drops every view (the table's UI goes).
    void Reset();

    int32_t GetBoostPrizeId() const { return m_nBoostPrizeId; }
    int32_t GetBoostAnimationTime() const { return m_nBoostAnimationTime; }
    const std::shared_ptr<CZentrix21TokenWinAnimation>& GetTokenWinAnimation() const { return m_spTokenWin; }
    const std::shared_ptr<CZentrix21TableProgressNudge>& GetProgressNudge() const { return m_spNudge; }
    const std::shared_ptr<CZentrixBoostPromoTableView>& GetBoostView() const { return m_spBoostView; }
    const std::shared_ptr<CZentrixBoostPrizeInfoPopup>& GetBoostPopup() const { return m_spBoostPopup; }

private:
    libzarn::IStage* Stage(int nType) const { return m_host.fnStage ? m_host.fnStage(nType) : nullptr; }
    std::shared_ptr<libzarn::IDisplayObject> Find(libzarn::IStage* pStage, const char* pszId) const;
    template <typename TView>
    std::shared_ptr<TView> CreateView(libzarn::IStage* pStage, const char* pszId, int nStageType) const;
    static bool BoostPromotionPresent();
    void StartTokenWin(const CKtvVariant& request);
    void ShowBoostPopup();

    SHost m_host;
    uint32_t m_uQueueId = 0;
    int32_t m_nBoostPrizeId = 0;
    int32_t m_nBoostAnimationTime = 0;
    std::shared_ptr<CZentrix21TokenWinAnimation> m_spTokenWin;
    std::shared_ptr<CZentrix21TableProgressNudge> m_spNudge;
    std::shared_ptr<CZentrixBoostPromoTableView> m_spBoostView;
    std::shared_ptr<CZentrixBoostPrizeInfoPopup> m_spBoostPopup;
};

} // namespace ktvpokerlib
