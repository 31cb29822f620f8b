#pragma once
// Small steps of the big all-in scene on its display objects and their animations: start, stop, save and restore
// an animation's state, place an object over a seat's avatar, and read the objects centred on the stage.

#include <memory>
#include <utility>
#include <vector>

#include "framework/base/TPoint.h"
#include "pokerlib/table/variants/vortan20/CVortan20TableBigAllInPreFlopScene.h"

namespace ktvpokerlib::bigallin {

using Animated = CVortan20TableBigAllInPreFlopScene::__SAnimatedObject__;
using SavedAnimation = CVortan20TableBigAllInPreFlopScene::__STempDataStorageAnimation__;

// Seat indexes looked up on the stage at most.
inline constexpr int kMaxSeats = 64;
// Stop frames read at most (one per glow layer).
inline constexpr size_t kMaxLayers = 64;

// The object's animation interface, null when it has none.
libzarn::IAnimation* AnimationOf(libzarn::IDisplayObject* pObject);

// Runs fn with the object's data-restoring flag set, so that it takes the change at once, without animations.
template <typename T, typename Fn>
void Restoring(T& object, Fn fn)
{
    const bool bBefore = object.GetDataRestoringFlag();
    object.SetDataRestoringFlag(true);
    fn();
    object.SetDataRestoringFlag(bBefore);
}

// Frame 0; a glow layer also gets repeat 0 and no stop frame.
void Rewind(libzarn::IAnimation* pAnimation, bool bGlowLayer);
// Rewound, played and shown.
void Replay(const Animated& animated);
// Stopped when playing, rewound and hidden.
void Stop(const Animated& animated);
// Shows frame 0 and plays, shown; with a saved state, that state instead.
void Start(const Animated& animated, const SavedAnimation* pSaved);
SavedAnimation Save(const Animated& animated);
void Apply(const Animated& animated, const SavedAnimation& saved);
// The object scaled as the avatar and centred on its bounds; the mask takes the avatar's picture when asked.
void PlaceOver(libzarn::IDisplayObject& object, CKtvPokerAvatar* pAvatar, bool bMask);
// The block's "objectsPatternsCenterOnStageResize" entry of the orientation, found among the container's children.
std::vector<std::pair<std::shared_ptr<libzarn::IDisplayObject>, libzarn::TPoint<int>>>
CentredObjects(libzarn::IDisplayObject& container, const CKtvVariant& block, int nOrientation);

} // namespace ktvpokerlib::bigallin
