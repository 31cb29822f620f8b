// Posing by an animation's timelines, and the one-track animation state whose events wait in a queue until the
// call that raised them has finished its own work.

#include "spine/SpineModel.h"

#include <cmath>
#include <vector>
#include <utility>

namespace standin::spine {

namespace {

// The value of a cubic curve from (t0, v0) through the controls to (t1, v1) at time t.
float BezierValue(float t, float t0, float v0, const float* controls, float t1, float v1)
{
    const float cx1 = controls[0], cy1 = controls[1], cx2 = controls[2], cy2 = controls[3];
    float low = 0, high = 1, s = 0.5f;
    // Time is itself a cubic in s, so s is found by bisection, which needs x to rise along the
    // curve. After 24 halvings s is within about 6e-8, close to float precision.
    for (int i = 0; i < 24; ++i) {
        s = (low + high) / 2;
        const float u = 1 - s;
        const float x = u * u * u * t0 + 3 * u * u * s * cx1 + 3 * u * s * s * cx2 + s * s * s * t1;
        (x < t ? low : high) = s;
    }
    const float u = 1 - s;
    return u * u * u * v0 + 3 * u * u * s * cy1 + 3 * u * s * s * cy2 + s * s * s * v1;
}

// The timeline's values at time; false before its first key.
bool Sample(const STimeline& timeline, float time, float* values, int count, const SKey** keyOut)
{
    const std::vector<SKey>& keys = timeline.keys;
    // The negated test also turns away a NaN time. On false neither values nor keyOut is written,
    // so callers check the result before using them.
    if (keys.empty() || !(time >= keys.front().time))
        return false;
    size_t i = 0;
    // Stops at the last key not later than time, so among keys at the same time the last wins:
    // keys at 0, 1, 1 and 2 give index 2 for time 1.
    while (i + 1 < keys.size() && keys[i + 1].time <= time)
        ++i;
    const SKey& key = keys[i];
    *keyOut = &key;
    for (int c = 0; c < count; ++c)
        values[c] = key.values[c];
    if (i + 1 == keys.size() || key.curve == ECurve::Stepped)
        return true;
    const SKey& next = keys[i + 1];
    const float span = next.time - key.time;
    const float alpha = span > 0 ? (time - key.time) / span : 0.0f;
    for (int c = 0; c < count; ++c) {
        // Each channel needs its own four control floats and is otherwise interpolated linearly.
        // ApplyBone asks for two values even for a rotation, so with 4 floats channel 0 takes the
        // curve and channel 1 the linear branch.
        if (key.curve == ECurve::Bezier && key.bezier.size() >= static_cast<size_t>(c + 1) * 4)
            values[c] = BezierValue(time, key.time, key.values[c], &key.bezier[static_cast<size_t>(c) * 4], next.time,
                                    next.values[c]);
        else
            values[c] = key.values[c] + (next.values[c] - key.values[c]) * alpha;
    }
    return true;
}

// Starts from the setup pose, not the present one, so applying a time twice gives the same result.
// Offsets add and scales multiply: setup rotation 30 with a key of 15 gives 45. Before the first
// key the neutral 0 or 1 restores the setup value. Single-axis kinds read v[0], even for Y.
void ApplyBone(const STimeline& timeline, spBone& bone, float time)
{
    const spBoneData& d = *bone.data;
    float v[2] = {0, 0};
    const SKey* key = nullptr;
    const bool keyed = Sample(timeline, time, v, 2, &key);
    switch (timeline.kind) {
    case ETimeline::Rotate: bone.rotation = d.rotation + (keyed ? v[0] : 0); break;
    case ETimeline::Translate: bone.x = d.x + (keyed ? v[0] : 0), bone.y = d.y + (keyed ? v[1] : 0); break;
    case ETimeline::TranslateX: bone.x = d.x + (keyed ? v[0] : 0); break;
    case ETimeline::TranslateY: bone.y = d.y + (keyed ? v[0] : 0); break;
    case ETimeline::Scale: bone.scaleX = d.scaleX * (keyed ? v[0] : 1), bone.scaleY = d.scaleY * (keyed ? v[1] : 1); break;
    case ETimeline::ScaleX: bone.scaleX = d.scaleX * (keyed ? v[0] : 1); break;
    case ETimeline::ScaleY: bone.scaleY = d.scaleY * (keyed ? v[0] : 1); break;
    case ETimeline::Shear: bone.shearX = d.shearX + (keyed ? v[0] : 0), bone.shearY = d.shearY + (keyed ? v[1] : 0); break;
    case ETimeline::ShearX: bone.shearX = d.shearX + (keyed ? v[0] : 0); break;
    case ETimeline::ShearY: bone.shearY = d.shearY + (keyed ? v[0] : 0); break;
    default: break;
    }
}

void ApplySlot(const STimeline& timeline, spSkeleton& skeleton, spSlot& slot, float time)
{
    float v[4] = {1, 1, 1, 1};
    const SKey* key = nullptr;
    const bool keyed = Sample(timeline, time, v, 4, &key);
    const spColor setup = slot.data->color;
    switch (timeline.kind) {
    case ETimeline::Attachment: {
        // A key without a name passes null, while a time before the first key falls back to the
        // setup attachment's name.
        const char* name = keyed ? (key->hasName ? key->name.c_str() : nullptr) : slot.data->attachmentName;
        slot.attachment = Model(skeleton.data).FindAttachment(slot.data->index, name);
        break;
    }
    case ETimeline::Rgba: slot.color = keyed ? spColor{v[0], v[1], v[2], v[3]} : setup; break;
    case ETimeline::Rgb:
        slot.color.r = keyed ? v[0] : setup.r, slot.color.g = keyed ? v[1] : setup.g;
        slot.color.b = keyed ? v[2] : setup.b;
        break;
    case ETimeline::Alpha: slot.color.a = keyed ? v[0] : setup.a; break;
    default: break;
    }
}

struct STrackEntry : spTrackEntry {
    // Track time at the last apply, not wrapped to the duration; loops cannot be counted from
    // animationLast, which holds the wrapped time.
    float lastTrackTime = 0;
};

// Owns its entries: the playing one through current, a replaced one through the queue until its
// dispose event is dispatched. The extern functions cast the public pointer back to this type, so
// a state must come from spAnimationState_create.
struct SState : spAnimationState {
    STrackEntry* current = nullptr;
    // A vector drained front to back and then cleared: its room is kept, so queuing allocates nothing once warm.
    std::vector<std::pair<spEventType, STrackEntry*>> queue;
    bool draining = false;

    void Queue(spEventType type, STrackEntry* entry) { queue.emplace_back(type, entry); }
    // Dispatches the queued events in order, also those listeners add; an entry is freed after its dispose.
    void Drain()
    {
        // A listener that calls back into the state returns here at once; the outer loop reaches
        // its new events because it reads queue.size() on each pass.
        if (draining)
            return;
        draining = true;
        for (size_t i = 0; i < queue.size(); ++i) {
            // Copied, not referenced: a listener may queue more events and make the vector move
            // its storage.
            const auto [type, entry] = queue[i];
            if (listener)
                listener(this, type, entry, nullptr);
            if (type == SP_ANIMATION_DISPOSE)
                delete entry;
        }
        queue.clear();
        draining = false;
    }
};

} // namespace

} // namespace standin::spine

using namespace standin::spine;

extern "C" void spAnimation_apply(const spAnimation* animation, spSkeleton* skeleton, float, float time, int loop,
                                  spEvent**, int* eventsCount, float, spMixBlend, spMixDirection)
{
    if (eventsCount)
        *eventsCount = 0;
    if (!animation || !skeleton || !std::isfinite(time))
        return;
    if (loop && animation->duration > 0)
        time = std::fmod(time, animation->duration);
    const auto& model = *static_cast<const SAnimation*>(animation);
    for (const STimeline& timeline : model.timelines) {
        // Relies on the bone kinds standing before Attachment in ETimeline: target indexes bones
        // for those and slots for the rest.
        if (timeline.kind < ETimeline::Attachment) {
            if (timeline.target < skeleton->bonesCount)
                ApplyBone(timeline, *skeleton->bones[timeline.target], time);
        } else if (timeline.target < skeleton->slotsCount) {
            ApplySlot(timeline, *skeleton, *skeleton->slots[timeline.target], time);
        }
    }
}

extern "C" spAnimationStateData* spAnimationStateData_create(spSkeletonData* data)
{
    return data ? new spAnimationStateData{data, 0.0f} : nullptr;
}

extern "C" void spAnimationStateData_dispose(spAnimationStateData* data)
{
    delete data;
}

extern "C" spAnimationState* spAnimationState_create(spAnimationStateData* data)
{
    if (!data)
        return nullptr;
    auto* state = new SState();
    state->data = data;
    state->timeScale = 1.0f;
    state->listener = nullptr;
    state->rendererObject = nullptr;
    return state;
}

extern "C" void spAnimationState_dispose(spAnimationState* state)
{
    if (!state)
        return;
    auto* owned = static_cast<SState*>(state);
    for (auto& [type, entry] : owned->queue) {
        // A replaced entry is queued under three events, so it is freed through its dispose event
        // alone, or it would be deleted more than once.
        if (type == SP_ANIMATION_DISPOSE)
            delete entry;
    }
    delete owned->current;
    delete owned;
}

extern "C" spTrackEntry* spAnimationState_setAnimation(spAnimationState* state, int trackIndex, spAnimation* animation,
                                                       int loop)
{
    if (!state || trackIndex != 0 || !animation)
        return nullptr;
    auto* owned = static_cast<SState*>(state);
    // The old entry is only queued here, since listeners still receive it. Nothing is dispatched
    // until current points to the new entry, so they already see the new animation when the old
    // one's events arrive.
    if (STrackEntry* old = owned->current) {
        owned->Queue(SP_ANIMATION_INTERRUPT, old);
        owned->Queue(SP_ANIMATION_END, old);
        owned->Queue(SP_ANIMATION_DISPOSE, old);
    }
    auto* entry = new STrackEntry();
    entry->animation = animation;
    entry->trackIndex = 0;
    entry->loop = loop;
    entry->trackTime = 0;
    entry->animationStart = 0;
    entry->animationEnd = animation->duration;
    // Below any real end time, so that even an animation of duration 0 passes the animationLast <
    // end test once and reports completion.
    entry->animationLast = -1;
    entry->userData = nullptr;
    owned->current = entry;
    owned->Queue(SP_ANIMATION_START, entry);
    owned->Drain();
    return entry;
}

extern "C" spTrackEntry* spAnimationState_setAnimationByName(spAnimationState* state, int trackIndex,
                                                             const char* name, int loop)
{
    if (!state)
        return nullptr;
    return spAnimationState_setAnimation(state, trackIndex, spSkeletonData_findAnimation(state->data->skeletonData, name),
                                         loop);
}

extern "C" spTrackEntry* spAnimationState_getCurrent(spAnimationState* state, int trackIndex)
{
    return state && trackIndex == 0 ? static_cast<SState*>(state)->current : nullptr;
}

extern "C" void spAnimationState_update(spAnimationState* state, float delta)
{
    if (!state)
        return;
    auto* owned = static_cast<SState*>(state);
    const float step = delta * state->timeScale;
    if (owned->current && std::isfinite(step) && step > 0)
        owned->current->trackTime += step;
    owned->Drain();
}

extern "C" int spAnimationState_apply(spAnimationState* state, spSkeleton* skeleton)
{
    if (!state || !skeleton)
        return 0;
    auto* owned = static_cast<SState*>(state);
    STrackEntry* entry = owned->current;
    if (!entry)
        return 0;
    const float start = entry->animationStart, end = entry->animationEnd;
    const float duration = end - start;
    float time = start + entry->trackTime;
    bool complete = false;
    if (entry->loop && duration > 0) {
        time = start + std::fmod(entry->trackTime, duration);
        // Compares whole loops finished: with duration 2, going from 3.9 to 4.1 gives 2 > 1. A
        // step across several loops still raises a single event.
        complete = std::floor(entry->trackTime / duration) > std::floor(entry->lastTrackTime / duration);
    } else {
        time = std::fmin(time, end);
        // True once per entry while the end stays put, because animationLast is then set to end.
        complete = time >= end && entry->animationLast < end;
    }
    // Looping is passed as 0 because time is already wrapped; wrapping again would turn a finished
    // animation's time, equal to its duration, into 0 and show the first pose instead of the last.
    spAnimation_apply(entry->animation, skeleton, entry->animationLast, time, 0, nullptr, nullptr, 1.0f,
                      SP_MIX_BLEND_SETUP, SP_MIX_DIRECTION_IN);
    entry->animationLast = time;
    entry->lastTrackTime = entry->trackTime;
    if (complete)
        owned->Queue(SP_ANIMATION_COMPLETE, entry);
    // Comes last: listeners find the skeleton posed and the times recorded, and may replace the
    // entry, which is not touched after this.
    owned->Drain();
    return 1;
}
