#pragma once
// The cup series' full view: the bracket layout put in its placeholder's place, whose arrows, wild-card items and
// final logo the player selects to highlight them with a glow; elements with bubble parameters open an info bubble.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IFragmentFilter;
}

namespace ktvpokerlib {

class CKtvInfoBubbleCtrl;

class CFrenchCupPromoFullViewPopup : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_FRENCH_CUP_PROMO_FULL_VIEW_POPUP_SHOWN = 110301;
    static constexpr int ZRM_KTVPOKERLIB_FRENCH_CUP_PROMO_FULL_VIEW_POPUP_HIDDEN = 110302;

    CFrenchCupPromoFullViewPopup();
    ~CFrenchCupPromoFullViewPopup() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spPlaceholder, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    // Moves the glow to the element of the index (-1 none); an index outside the elements is kept as given.
    virtual void SelectItem(int nIndex);

    int GetSelectedItem() const { return m_nSelected; }

private:
    struct SObjects {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spClose;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecElements;
    };

    void BuildFilters(const CKtvVariant& glow);
    void FindElements(SObjects& objects);
    libzarn::IDisplayObject* Element(int nIndex) const;

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    CKtvVariant m_configuration;
    TKtvString<char> m_strLayoutPrefix;
    CKtvObject* m_pDefinitions = nullptr;
    std::shared_ptr<libzarn::IFragmentFilter> m_aGlow[2];
    std::unique_ptr<CKtvInfoBubbleCtrl> m_upBubble;
    int m_nSelected = -1;
    std::map<libzarn::IStage*, std::unique_ptr<SObjects>> m_mapObjects;
    SObjects* m_pObjects = nullptr;
};

} // namespace ktvpokerlib
