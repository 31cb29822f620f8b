#pragma once
// What the sit-out UI states ask of the panel that owns them: its play button and stage, the table id, and the
// sit-out targets it submits. Every call is made on the window's message thread.

#include <cstdint>
#include <memory>

namespace libzarn {
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerTableSitOutUIHandler {
public:
    // What the hero wants of his seat. 1 to 3 are the server's "sitoutmode" values.
    enum eSitOutModeTarget : int {
        SITOUT_TARGET_PLAY = 0,
        SITOUT_TARGET_NEXT_HAND = 1,
        SITOUT_TARGET_NEXT_BIG_BLIND = 2,
        SITOUT_TARGET_LEAVE_MODE = 3,
        SITOUT_TARGET_LEAVE_ALL_TABLES = 4,
        SITOUT_TARGET_SITOUT_ALL_TABLES = 5,
        SITOUT_TARGET_SITIN_ALL_TABLES = 6,
        SITOUT_TARGET_NONE = 99,
    };

    virtual ~IKtvPokerTableSitOutUIHandler() = default;

    // The play button of the objects in use, or null.
    virtual std::shared_ptr<libzarn::IDisplayObject> GetPlayButton() = 0;
    // The stage the panel's objects belong to, or null before the panel was created.
    virtual libzarn::IStage* GetSitOutUIAssignedStage() = 0;
    virtual void DisableSitOutUI() = 0;
    virtual void ResetGame() = 0;
    // The server table; 0 while the table has none.
    virtual uint64_t GetTableId() = 0;
    virtual void SubmitSitoutmode(int nTarget) = 0;
};

} // namespace ktvpokerlib
