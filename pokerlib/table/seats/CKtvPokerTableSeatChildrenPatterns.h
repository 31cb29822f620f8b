#pragma once
// What a table's seats read from its "playerCommonConfig", per orientation: the 25 child paths under a seat's root,
// the plate heights and the action colours. Built once from one table's configuration and never changed after.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerTableSeatChildrenPatterns {
public:
    enum eChild : size_t {
        FADEABLE_GROUP, AVATAR, SEAT_CONTAINER, PLAYER_PLATE_IMAGE, LOW_BB_WARNING_INDICATOR, LOW_BB_WARNING_IMAGE,
        PLAYER_DATA_CONTAINER, REBUY_IMAGE, ACTION_TEXT, ALIAS_TEXT, BALANCE_TEXT, HAND_STRENGTH_TEXT,
        TOUCH_BB_TOGGLE_QUAD, TOUCH_REBUY_QUAD, TURN_TIMER, STATUS_INDICATORS_CONTAINER, SITOUT_INDICATOR_IMAGE,
        TIMEBANK_INDICATOR_GROUP, TIMEBANK_INDICATOR_TEXT, TIMEBANK_INDICATOR_TEXT_BACKGROUND,
        DISCONNECTED_INDICATOR_ANIMATION, BOUNTY_CONTAINER, EMOTIONS_CONTAINER, ELIMINATED_GROUP,
        IMAGE_DAILY_SPECIALS_LEADER_INDICATOR, CHILDREN_COUNT
    };
    using Path = std::vector<size_t>;

    struct SOrientation {
        std::array<Path, CHILDREN_COUNT> m_arrPaths;
        int32_t m_nPlateHeightNormal = 0;
        int32_t m_nPlateHeightExtended = 0;
    };

    static const std::array<const char*, CHILDREN_COUNT>& Keys();
    // Portrait and landscape from a list of two entries; one map serves both. A deep copy of what it reads.
    static std::shared_ptr<const CKtvPokerTableSeatChildrenPatterns> FromCommonConfig(const CKtvVariant& config);
    // A path text: decimal child indexes separated by "/"; any other piece makes the path empty.
    static Path ParsePath(const TKtvString<char>& strPath);

    // Orientation 1 portrait, anything else landscape.
    const SOrientation& For(int nOrientation) const { return m_arrOrientations[nOrientation == 1 ? 0 : 1]; }
    // The action colour of the key ("0" to "5"), when configured.
    bool ActionColor(const TKtvString<char>& strKey, uint32_t& uOut) const;

private:
    static void ReadEntry(const CKtvVariant& entry, SOrientation& out);

    std::array<SOrientation, 2> m_arrOrientations;
    std::map<TKtvString<char>, uint32_t> m_mapActionColors;
    // Guards reads of a definitions map that other tables' threads may be copying at the same time.
    static std::mutex ms_mutexMapsGuard;
};

} // namespace ktvpokerlib
