#pragma once
// The open section's sub-sections as items of the Game Lab's list: one item per sub-section built from the
// item definition of the orientation, labelled with the sub-section's name and coloured by the current selection.

#include <cstdint>
#include <vector>

#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class CLobbyPlayerProfileGameLabView;

namespace libzarn {
class CLangLocalizer;
}

class CGameLabSubSectionsListAdapter : public libzarn::CKtvListDataProviderBase {
public:
    struct __SOrientationSpecificData__ {
        TKtvString<char> strTextName;
        std::vector<TKtvString<char>> vecColoredItems;
    };

    explicit CGameLabSubSectionsListAdapter(CLobbyPlayerProfileGameLabView* pView);

    // False without definitions, prefix, configuration or a landscape item (or, off the desktop, a portrait one).
    bool Initialize(CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    // True when the orientation changed; the observers then rebuild the items.
    bool NotifyOrientationChanged(int nOrientation);

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(int nPosition,
                                                              const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

private:
    int32_t ItemType(int nPosition) const;

    CLobbyPlayerProfileGameLabView* m_pView;
    CKtvVariant m_landscapeItem;
    CKtvVariant m_portraitItem;
    int32_t m_nOrientation = 2;
    uint32_t m_uItemsColorNormal = 0;
    uint32_t m_uItemsColorSelected = 0;
    uint32_t m_uTextColorNormal = 0;
    uint32_t m_uTextColorSelected = 0;
    std::vector<__SOrientationSpecificData__> m_vecOrientationData;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};
