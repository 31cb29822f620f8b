/*
 * Turns a table's seat configuration into an immutable object that its seats can share.
 * FromCommonConfig picks one entry per orientation, ReadEntry takes the child paths and plate
 * heights from it, and ParsePath converts each path text to child indexes. Values that are missing
 * or of the wrong type leave the defaults, so a faulty entry yields empty paths and not an error.
 */
#include "pokerlib/table/seats/CKtvPokerTableSeatChildrenPatterns.h"

#include <string>

#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

// One mutex for the whole process, since tables on different threads may read the same
// configuration.
std::mutex CKtvPokerTableSeatChildrenPatterns::ms_mutexMapsGuard;

namespace {

// Deeper paths than this are not child paths of a seat.
constexpr size_t kMaxPathDepth = 32;

} // namespace

const std::array<const char*, CKtvPokerTableSeatChildrenPatterns::CHILDREN_COUNT>&
CKtvPokerTableSeatChildrenPatterns::Keys()
{
    // The order must follow eChild, because ReadEntry stores the path of key i under index i. A
    // key left out would shift the later ones and leave a null pointer at the end.
    static const std::array<const char*, CHILDREN_COUNT> s_keys = {
        "fadeableGroup", "avatar", "seatContainer", "playerPlateImage", "lowBBWarningIndicator", "lowBBWarningImage",
        "playerDataContainer", "rebuyImage", "actionText", "aliasText", "balanceText", "handStrengthText",
        "touchBBToggleQuad", "touchRebuyQuad", "turnTimer", "statusIndicatorsContainer", "sitoutIndicatorImage",
        "timebankIndicatorGroup", "timebankIndicatorText", "timebankIndicatorTextBackground",
        "disconnectedIndicatorAnimation", "bountyContainer", "emotionsContainer", "eliminatedGroup",
        "imageDailySpecialsLeaderIndicator"};
    return s_keys;
}

CKtvPokerTableSeatChildrenPatterns::Path CKtvPokerTableSeatChildrenPatterns::ParsePath(const TKtvString<char>& strPath)
{
    // "0/3/12" gives {0, 3, 12}. An empty text, "1//2" and "1/" each contain an empty piece and so
    // give an empty path.
    Path path;
    const std::string text(strPath.c_str());
    size_t nStart = 0;
    while (nStart <= text.size()) {
        const size_t nEnd = std::min(text.find('/', nStart), text.size());
        const std::string piece = text.substr(nStart, nEnd - nStart);
        // At most six digits, so a piece is 999999 at the highest and std::stoul cannot throw. One
        // bad piece drops the whole path, as a partial path would lead to a different child.
        if (piece.empty() || piece.size() > 6 || piece.find_first_not_of("0123456789") != std::string::npos ||
            path.size() >= kMaxPathDepth)
            return {};
        path.push_back(static_cast<size_t>(std::stoul(piece)));
        // Steps past the slash; after the last piece this is size + 1, which ends the loop.
        nStart = nEnd + 1;
    }
    return path;
}

void CKtvPokerTableSeatChildrenPatterns::ReadEntry(const CKtvVariant& entry, SOrientation& out)
{
    if (const CKtvVariant* pPatterns = dbread::Find(entry, "childrenPatterns"); dbread::IsMap(pPatterns)) {
        for (size_t i = 0; i < CHILDREN_COUNT; ++i) {
            const CKtvVariant* pPath = dbread::Find(*pPatterns, Keys()[i]);
            if (pPath && pPath->GetType() == CKtvVariant::Type::STRING)
                out.m_arrPaths[i] = ParsePath(pPath->AsString());
        }
    }
    // Heights are replaced just by numbers; otherwise they stay 0.
    if (const CKtvVariant* p = dbread::Find(entry, "playerPlateHeightNormal"); dbread::IsNumber(p))
        out.m_nPlateHeightNormal = dbread::Int(p);
    if (const CKtvVariant* p = dbread::Find(entry, "playerPlateHeightExtended"); dbread::IsNumber(p))
        out.m_nPlateHeightExtended = dbread::Int(p);
}

std::shared_ptr<const CKtvPokerTableSeatChildrenPatterns>
CKtvPokerTableSeatChildrenPatterns::FromCommonConfig(const CKtvVariant& config)
{
    auto spPatterns = std::make_shared<CKtvPokerTableSeatChildrenPatterns>();
    // Held until the return, as the reads below walk maps that belong to the caller's
    // configuration.
    std::lock_guard<std::mutex> lock(ms_mutexMapsGuard);
    const CKtvVariant* apEntries[2] = {&config, &config};
    if (dbread::IsVector(&config)) {
        // A list with fewer than two entries is not stretched over both orientations; the result
        // keeps its defaults.
        if (config.GetSize() < 2)
            return spPatterns;
        apEntries[0] = dbread::At(config, 0);
        apEntries[1] = dbread::At(config, 1);
    }
    for (size_t i = 0; i < 2; ++i) {
        if (!dbread::IsMap(apEntries[i]))
            continue;
        ReadEntry(*apEntries[i], spPatterns->m_arrOrientations[i]);
        const CKtvVariant* pColors = dbread::Find(*apEntries[i], "action_colors");
        // Colours are not kept per orientation: the first entry that supplies a numeric colour
        // fills the map and the other entry's colours are ignored.
        if (dbread::IsMap(pColors) && spPatterns->m_mapActionColors.empty())
            for (const auto& [key, spValue] : pColors->AsMap())
                if (dbread::IsNumber(spValue.get()))
                    spPatterns->m_mapActionColors[key] = dbread::UInt(spValue.get());
    }
    return spPatterns;
}

bool CKtvPokerTableSeatChildrenPatterns::ActionColor(const TKtvString<char>& strKey, uint32_t& uOut) const
{
    const auto it = m_mapActionColors.find(strKey);
    // uOut is left untouched when the key has no colour, so the caller may preset a default.
    if (it == m_mapActionColors.end())
        return false;
    uOut = it->second;
    return true;
}

} // namespace ktvpokerlib
