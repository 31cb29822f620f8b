#pragma once
// What a promotion widget's control asks its provider: whether the promotion still waits for the player's opt-in.

class IDashboardWidgetProviderPromotionsBase {
public:
    static constexpr const char* IID = "1a4d537a-e00d-4491-aaa5-fde47ee583fd";

    virtual ~IDashboardWidgetProviderPromotionsBase() = default;

    virtual bool IsPromotionNeedsDynamicActivationByUser() = 0;
};
