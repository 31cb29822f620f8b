// The multiplier table's promotion views: the table lends them its stages, lookups, registration and one-touch
// layer, and hears every module message through them.

#include "pokerlib/table/variants/CZentrixTableLibBase.h"

#include "pokerlib/table/variants/zentrix/CZentrixTablePromoViews.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

namespace ktvpokerlib {

void CZentrixTableLibBase::CreatePromoViews()
{
    // A repeated call keeps the first object, so its handler is registered once.
    if (m_spPromoViews)
        return;
    CZentrixTablePromoViews::SHost host;
    // The callbacks capture the bare table pointer, so they may run only while the table lives.
    // Any type other than the additional one gets the layout stage.
    host.fnStage = [this](int nType) {
        return nType == CZentrixTablePromoViews::STAGE_ADDITIONAL_TYPE ? GetAdditionalTypeStage() : GetLayoutStage();
    };
    host.fnFind = [this](libzarn::IStage* pStage, const char* pszId) { return FindLayoutObject(pStage, pszId); };
    host.fnRegister = [this](const std::shared_ptr<IKtvAppCommonUIView>& spView,
                             const std::shared_ptr<libzarn::IWindowMessageCallback>& spHandler, int nStageType) {
        // The number is cast unchecked, so the caller must pass a value of eTableStageType. The
        // view and its handler are registered separately.
        RegisterCommonUIView(spView, static_cast<eTableStageType>(nStageType));
        RegisterMessageHandlerUIElement(spHandler);
    };
    host.fnSetOneTouchItem = [this](IKtvOneTouchCloseLayerUIItem* pItem) { SetOneTouchLayerActiveUIComponent(pItem); };
    host.fnNudgesAllowed = [this] { return IsAllowedToShowNotitificationNudge(); };
    host.fnInstance = [this] { return GetTableInstance(); };
    // A pointer to the table's own member, bound to the table's lifetime just as the callbacks
    // are.
    host.pDefinitions = &m_objModuleDef;
    m_spPromoViews = std::make_shared<CZentrixTablePromoViews>(std::move(host));
    RegisterMessageHandlerUIElement(m_spPromoViews);
}

} // namespace ktvpokerlib
