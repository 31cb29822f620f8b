#pragma once
// What the tournament schedule's list provider needs of the page that owns it: the stage whose lock guards the
// shown lists and that hears the refresh message, the player's favourite templates and whether the page is shown.

#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IStage;
}

class ILobbyGamesSelectorMttScheduleOwner {
public:
    virtual ~ILobbyGamesSelectorMttScheduleOwner() = default;

    // The page's stage, or null while it has none; asked from the provider's worker thread as well.
    virtual libzarn::IStage* GetScheduleStage() = 0;
    // The favourite templates: a map keyed by template ids as decimal text. Read only under the stage lock.
    virtual const CKtvVariant& GetScheduleFavorites() = 0;
    // Whether the page is shown now; asked on the window's message thread.
    virtual bool IsScheduleShown() = 0;
};
