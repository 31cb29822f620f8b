#pragma once
// The avatar grid of the identity creation view: rows of four avatar cells with "new" and "locked" marks and the
// selected avatar framed, and an optional empty bottom row. It keeps its own copy of the avatar list, so the list
// view's layout pass never reads a list the view is refilling; recycled rows are refilled in place.

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "framework/base/SColor.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace ktvpokerlib {

struct _SAvatarDataRecord_ {
    int32_t nAvatarId = 0;
    bool bNew = false;
    bool bLocked = false;
};

class CKtvPokerLobbyIdentityCreateViewListViewDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    static constexpr int AVATARS_PER_ROW = 4;
    // Shown by the cells past the last avatar (they are hidden).
    static constexpr int32_t PLACEHOLDER_AVATAR_ID = 500;
    static constexpr uint32_t DEFAULT_COLOR_FRAME_NORMAL = 0xFF464646;
    static constexpr uint32_t DEFAULT_COLOR_FRAME_SELECTED = 0xFFE53212;
    static constexpr int32_t ORIENTATION_PORTRAIT = 1;
    static constexpr int32_t ORIENTATION_LANDSCAPE = 2;

    struct SItemOrientationSpecificData {
        TKtvString<char> strFrameNormalPattern;
        TKtvString<char> strAvatarPattern;
        TKtvString<char> strLabelNewPattern;
        TKtvString<char> strLabelLockedPattern;
        TKtvString<char> strFrameSelectedPattern;
        libzarn::SColor colorFrameNormal = DEFAULT_COLOR_FRAME_NORMAL;
        libzarn::SColor colorFrameSelected = DEFAULT_COLOR_FRAME_SELECTED;
    };

    CKtvPokerLobbyIdentityCreateViewListViewDataProvider() = default;
    ~CKtvPokerLobbyIdentityCreateViewListViewDataProvider() override;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return false; }
    // Empty without a creator, for a position outside the list or when a new row cannot be built.
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(
        int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override { return 2; }
    // 1 for the bottom row, 0 for a row of avatars.
    int GetItemViewType(int nPosition) override;
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    // Reads the row definitions of the lobby; the landscape row is required, the portrait one too off the desktop.
    virtual bool Initialize(const CKtvObject& definitions);
    virtual int GetAvatarsPerRow() const { return AVATARS_PER_ROW; }
    virtual void SetCurrentAvatarId(int32_t nAvatarId);
    // Copies the records; null forgets the list.
    virtual void SetAvatarsList(const std::vector<_SAvatarDataRecord_>* pList);
    // 1 portrait, 2 landscape; any other value is ignored.
    virtual void NotifyOrientationChanged(int32_t nOrientation);

    const SItemOrientationSpecificData& GetOrientationData(int32_t nOrientation) const
    {
        return m_aOrientationData[nOrientation == ORIENTATION_PORTRAIT ? 0 : 1];
    }

private:
    static void ReadOrientationData(const CKtvVariant& rowDefinition, SItemOrientationSpecificData& data);
    bool HasBottomRowLocked() const;
    int CountLocked() const;
    void FillCell(libzarn::IDisplayObject* pRow, int nCell, int nRecord, const SItemOrientationSpecificData& data);

    CKtvVariant m_varRowLandscape;
    CKtvVariant m_varBottomLandscape;
    CKtvVariant m_varRowPortrait;
    CKtvVariant m_varBottomPortrait;
    int32_t m_nOrientation = ORIENTATION_LANDSCAPE;
    SItemOrientationSpecificData m_aOrientationData[2];
    int32_t m_nCurrentAvatarId = 0;
    std::optional<std::vector<_SAvatarDataRecord_>> m_optAvatars;
    mutable std::recursive_mutex m_mutex;
};

} // namespace ktvpokerlib
