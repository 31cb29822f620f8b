#pragma once
// The player's challenges by id, their points, reset time and rewards from the last whole answer, and the first
// challenge of a game and table size. Any thread; announces 108725 after every answer it takes.

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBChallengesTable {
public:
    static constexpr const char* IID = "0ceb74e4-c801-4bc4-930e-de25c604504b";
    static constexpr int ZRM_KTVPOKERLIB_CHALLENGES_UPDATED = 108725;

    virtual ~IKtvPokerDBChallengesTable() = default;

    virtual uint32_t GetPoints() = 0;
    virtual uint64_t GetResetsTime() = 0;
    // The rewards list (elements shared); always true.
    virtual bool GetRewards(std::vector<std::shared_ptr<CKtvVariant>>& vecOut) = 0;
    // A copy of the lowest-id challenge whose "game" and "size" equal the texts.
    virtual bool GetChallengeRecord(const TKtvString<char>& strGame, const TKtvString<char>& strSize,
                                    CKtvVariant& out) = 0;
    // Points, reset time and challenges go; the rewards stay until an answer carries new ones.
    virtual void Reset() = 0;
    // "getchallenges" / "discardchallenge": the whole set; challenges absent from it go.
    virtual void Update(const CKtvVariant& payload) = 0;
};

} // namespace ktvpokerlib
