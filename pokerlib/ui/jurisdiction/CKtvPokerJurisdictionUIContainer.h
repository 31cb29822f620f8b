#pragma once
// CKtvPokerJurisdictionUIContainer: one per layout stage of the lobby and of every table: builds the item of the
// logged-in player's jurisdiction (the token's two upper-case letters, not a forced one), shows it, deletes it at
// logout and builds it again at the next login.

#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/jurisdiction/IKtvPokerJurisdictionUIItem.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CKtvPokerJurisdictionUIContainer : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN = 108993;

    ~CKtvPokerJurisdictionUIContainer() override;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    // True once the object has a stage, whether or not an item was built.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    // Whether an item exists.
    bool GetVisible() const override { return static_cast<bool>(m_pActiveItem); }
    bool Show(bool) override { return false; }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // Deletes the item, which hides its objects.
    virtual void Reset();
    // A new item of the token's jurisdiction, or null (no database, no token table, a code without an item).
    virtual std::unique_ptr<IKtvPokerJurisdictionUIItem> ConstructActiveJurisdictionItem();
    // Builds and shows the item unless one exists; whether one exists afterwards.
    virtual bool ConstructAndActivateJurisdictionItem();

    // The item for a jurisdiction code: exactly "DK", "DE", "EE", "FR", "NL" or "SE"; null for anything else.
    static std::unique_ptr<IKtvPokerJurisdictionUIItem> MakeItem(const TKtvString<char>& strCode);
    IKtvPokerJurisdictionUIItem* GetActiveItem() const { return m_pActiveItem.get(); }

private:
    libzarn::IStage* m_pStage = nullptr;
    std::unique_ptr<IKtvPokerJurisdictionUIItem> m_pActiveItem;
};

} // namespace ktvpokerlib
