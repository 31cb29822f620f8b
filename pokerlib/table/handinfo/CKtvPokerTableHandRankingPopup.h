/*
 * Ties a popup's stage, container, list view and buttons to the data provider that supplies the
 * list rows, and takes window messages, visibility calls and orientation changes through its two
 * base interfaces. The container and the list view are held weakly with raw pointers beside them,
 * so the popup doesn't keep them alive, while the buttons and the provider are shared.
 */
#pragma once
// The table's modal list of poker hand combinations from best to worst with example cards of the chosen deck;
// showing it while open closes it; announced with 110200 when shown and 110201 when hidden.

#include <cstdint>
#include <map>
#include <memory>

#include "framework/app/IDevice.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CListView;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerTableHandRankingPopupListDataProvider;

class CKtvPokerTableHandRankingPopup : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;
    using eDeviceOrientation = libzarn::IDevice::eDeviceOrientation;

    CKtvPokerTableHandRankingPopup() = default;
    ~CKtvPokerTableHandRankingPopup() override;
    CKtvPokerTableHandRankingPopup(const CKtvPokerTableHandRankingPopup&) = delete;
    CKtvPokerTableHandRankingPopup& operator=(const CKtvPokerTableHandRankingPopup&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Showing while shown hides: the badge's clicks toggle the popup.
    bool Show(bool bVisible) override;
    void OnBeforeOrientationChanged(eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    virtual bool SetupObjects(libzarn::IStage* pStage, const ObjectPtr& spContainer);

    // Hands out a reference to the member itself, so it is valid only as long as the popup lives,
    // and the pointer in it is empty until a provider has been set.
    const std::shared_ptr<CKtvPokerTableHandRankingPopupListDataProvider>& GetDataProvider() const
    {
        return m_spDataProvider;
    }
    // The presence of the id decides; the mapped bool is not read, so an id stored with false
    // still counts as a close message.
    bool IsCloseMessage(int nId) const { return m_mapCloseMessages.count(nId) != 0; }

private:
    void Hide();
    void DetachProvider();

    libzarn::IStage* m_pStage = nullptr;
    Str m_strContainerId;
    bool m_bVisible = false;
    eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    std::weak_ptr<libzarn::IDisplayObject> m_wpContainer;
    // Owns nothing and does not turn null when the object is destroyed; the weak pointer above is
    // the one that can tell.
    libzarn::IDisplayObject* m_pContainer = nullptr;
    std::weak_ptr<libzarn::CListView> m_wpListView;
    libzarn::CListView* m_pListView = nullptr;
    ObjectPtr m_spInfoButton;
    ObjectPtr m_spCloseButton;
    std::shared_ptr<CKtvPokerTableHandRankingPopupListDataProvider> m_spDataProvider;
    std::map<int32_t, bool> m_mapCloseMessages;
};

} // namespace ktvpokerlib
