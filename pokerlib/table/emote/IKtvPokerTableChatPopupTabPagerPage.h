#pragma once
// A page of the table's emote popup: a tab pager page that is given the popup's page configuration and the
// emote group it shows, and tells the popup whether a press belongs to it.

#include <cstdint>

#include "pokerlib/ui/pages/IKtvTabPagerPage.h"

class CKtvVariant;

namespace ktvpokerlib {

class IKtvPokerTableChatPopupTabPagerPage : public IKtvTabPagerPage {
public:
    ~IKtvPokerTableChatPopupTabPagerPage() override = default;

    // Not owned; must outlive the page.
    virtual void SetCreationParams(const CKtvVariant* pParams) = 0;
    virtual void SetAssetsGroupId(int32_t nGroupId) = 0;
    virtual bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) = 0;
};

} // namespace ktvpokerlib
