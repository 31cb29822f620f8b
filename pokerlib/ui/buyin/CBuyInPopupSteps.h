#pragma once
// The steps the buy-in popups of this folder take alike: taking their container, binding a stage's children once,
// the moveable area's placement, the settings an opening reads and the refusal's box.

#include <cstdint>
#include <memory>

#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvCommonDBUserSettingsTable;

class CBuyInPopupSteps {
public:
    // The container's stage, with the container's id in strIdOut and the container hidden under the stage lock;
    // null, and nothing changed, for a container without a stage or without an id.
    static libzarn::IStage* TakeContainer(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                          TKtvString<char>& strIdOut);
    // The stage's record made current, its children looked up once, on its first selection.
    template <typename TSet, typename TLookUp>
    static TSet& SelectBound(TKtvStageRecords<TSet>& records, libzarn::IStage* pStage, TLookUp&& lookUp)
    {
        TSet& set = records.Select(pStage);
        if (!set.bBound) {
            lookUp(set);
            set.bBound = true;
        }
        return set;
    }
    // Applies the area's tag entry "withAvatarSelection" or "withoutAvatarSelection", when there is one.
    static void ApplyMoveableAreaOffset(libzarn::IDisplayObject* pArea, bool bWithAvatar);
    // The stored "showBalance" flag into bShowBalanceInOut (unchanged when none is stored) and the number of tables
    // an opening starts with: the stored count in the lobby layout, at least one.
    static int32_t ReadOpeningSettings(IKtvCommonDBUserSettingsTable* pSettings, const char* pszTablesKey, bool bLobby,
                                       bool& bShowBalanceInOut);
    // A one-button box with the text: through the one-window mode's manager when there is one, else posted on the
    // stage as nShowBoxId.
    static void ShowMessageBox(libzarn::IStage* pStage, const TKtvString<char>& strText, int nShowBoxId);
};

} // namespace ktvpokerlib
