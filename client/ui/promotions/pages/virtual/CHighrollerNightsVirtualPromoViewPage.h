#pragma once
// The page of the high-roller nights promotion: its information text (a language id or a plain text, with a form for
// jurisdictions without money prizes) and a read-more link.

#include "client/ui/promotions/pages/virtual/CVirtualPromoViewPageBase.h"

class CHighrollerNightsVirtualPromoViewPage : public CVirtualPromoViewPageBase {
public:
    static constexpr const char* DEFAULT_DEF_PREFIX = "defHighrollerNightsVirtualPromoViewPage";

    CHighrollerNightsVirtualPromoViewPage() : CVirtualPromoViewPageBase(DEFAULT_DEF_PREFIX) {}

protected:
    void AssignChildren(__SDisplayObjectsSet__& set) override;
};
