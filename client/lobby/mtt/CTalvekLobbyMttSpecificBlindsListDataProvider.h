#pragma once
// The blinds tab of the tournament lobby: one row per blind level from the first level the tournament plays (level
// number, small and big blind, ante, level length), the current level's row in the selected colour.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/lobby/mtt/CTalvekLobbyMttListDefinitions.h"
#include "framework/base/SColor.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class ITalvekLobbyMttSpecificListOwner;

namespace libzarn {
class IDisplayObject;
}

namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
}

class CTalvekLobbyMttSpecificBlindsListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    static constexpr const char* DEF_PREFIX = "defMttSpecificLobbyViewBlindsListDataProvider";
    // Lengths in seconds from this one on are written in minutes.
    static constexpr int SECONDS_IN_MINUTES_THRESHOLD = 91;
    enum eChild : size_t { TEXT_LEVEL_NO, TEXT_BLINDS, TEXT_ANTE, TEXT_MINUTES, CHILDREN };
    static const std::array<const char*, CHILDREN> CHILD_KEYS;
    using Path = CTalvekLobbyMttListDefinitions::Path;
    struct __SItemsPatternsData__ {
        std::array<Path, CHILDREN> paths;
    };

    // The owner is not owned and may be null (then the list is empty).
    explicit CTalvekLobbyMttSpecificBlindsListDataProvider(ITalvekLobbyMttSpecificListOwner* pOwner);
    ~CTalvekLobbyMttSpecificBlindsListDataProvider() override = default;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject>
    GetDisplayObject(int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override;
    int GetItemViewType(int nPosition) override;
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    virtual bool NotifyOrientationChanged(int nOrientation);
    // Points into the record's "levels" and "levelExceptions" until the next call; observers are not told.
    virtual void SetDataStoragePointer(const CKtvVariant* pRecord);
    virtual int GetSelectedRow() { return m_nSelectedRow; }
    virtual void SetSelectedRow(int nRow) { m_nSelectedRow = nRow; }
    virtual void SetMinutesAbbreviation(const TKtvString<char>& strText) { m_strMinutesAbbreviation = strText; }
    virtual void SetDefaultLevelUpTime(int nLength) { m_nDefaultLevelLength = nLength; }
    virtual void SetLevelUnitsInSeconds(bool bSeconds) { m_bLevelLengthInSeconds = bSeconds; }

    // The first level the tournament plays; "firstPlayedLevel" 0 or below counts as absent (1), and a level past
    // the last one as one past it.
    static int64_t FirstPlayedLevel(const CKtvVariant& record, size_t nLevels);
    int64_t GetFirstPlayedLevel() const { return m_llFirstPlayedLevel; }
    const TKtvString<char>& GetMinutesAbbreviation() const { return m_strMinutesAbbreviation; }

private:
    bool HasEmptyLayout() const;
    int CountLocked() const;
    void FillRow(libzarn::IDisplayObject* pItem, int nPosition);
    int LengthOfRow(int nPosition) const;
    TKtvString<char> Credits(int64_t llAmount) const;

    ITalvekLobbyMttSpecificListOwner* m_pOwner = nullptr;
    CTalvekLobbyMttListDefinitions::SLayouts m_layouts;
    int m_nOrientation = CTalvekLobbyMttListDefinitions::ORIENTATION_LANDSCAPE;
    int m_nSelectedRow = -1;
    int m_nDefaultLevelLength = 2;
    TKtvString<char> m_strMinutesAbbreviation;
    libzarn::SColor m_clrDefault;
    libzarn::SColor m_clrSelected;
    int64_t m_llFirstPlayedLevel = 1;
    std::array<std::vector<Path>, 2> m_patterns;
    const CKtvVariant* m_pLevels = nullptr;
    const CKtvVariant* m_pLevelExceptions = nullptr;
    bool m_bLevelLengthInSeconds = false;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
};
