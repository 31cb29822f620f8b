#pragma once
// A page of the promotion banners carousel: creation parameters set once before Create (which fails when the page
// cannot work), show parameters before every Show(true); its root is built under the parent container the first
// time it is shown on a stage, hidden at first; Show(false) hides it.

#include <memory>

#include "pokerlib/ui/pages/IKtvTabPagerPage.h"

class CKtvVariant;

namespace ktvpokerlib {

class IKtvPokerLobbyPromoBannerPage : public IKtvTabPagerPage {
public:
    ~IKtvPokerLobbyPromoBannerPage() override = default;

    virtual void SetCreationParams(const CKtvVariant& params) = 0;
    virtual void SetShowParams(const CKtvVariant& params) = 0;
    virtual void SetParentContainer(const std::shared_ptr<libzarn::IDisplayObject>& spContainer) = 0;
};

} // namespace ktvpokerlib
