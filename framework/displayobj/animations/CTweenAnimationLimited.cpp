/*
 * Moves child objects along keys stored per numbered channel. Keys arrive by name or number, go
 * into one record set per channel and mark the per-frame list stale, so the next frame rebuilds
 * that list before walking it. Children are then updated by one of two routes: compact keys
 * straight to a typed setter, or a read of the current value, an evaluation in the record set and
 * a write back. Both routes have to give the same result, so their channel switches must stay in
 * step. The first frame is handled apart, with key values taken without interpolation.
 */
#include "framework/displayobj/animations/CTweenAnimationLimited.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <typeinfo>

#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/TweenValues.h"

namespace libzarn {

namespace {

struct SChannelName {
    std::string_view name;
    int channel;
};

// Names that share a channel also share its record set: keys added under "rot" and "rotation" end
// up in a single time order. Matching is by whole name, so the order of the entries doesn't
// matter.
constexpr SChannelName kChannelNames[] = {
    {"x", CTweenAnimationLimited::CHANNEL_X},
    {"y", CTweenAnimationLimited::CHANNEL_Y},
    {"z", CTweenAnimationLimited::CHANNEL_Z},
    {"width", CTweenAnimationLimited::CHANNEL_WIDTH},
    {"height", CTweenAnimationLimited::CHANNEL_HEIGHT},
    {"pivotx", CTweenAnimationLimited::CHANNEL_PIVOT_X},
    {"pivoty", CTweenAnimationLimited::CHANNEL_PIVOT_Y},
    {"scalex", CTweenAnimationLimited::CHANNEL_SCALE_X},
    {"scaley", CTweenAnimationLimited::CHANNEL_SCALE_Y},
    {"skewx", CTweenAnimationLimited::CHANNEL_SKEW_X},
    {"skew", CTweenAnimationLimited::CHANNEL_SKEW_X},
    {"skewy", CTweenAnimationLimited::CHANNEL_SKEW_Y},
    {"rot", CTweenAnimationLimited::CHANNEL_ROTATION},
    {"rotation", CTweenAnimationLimited::CHANNEL_ROTATION},
    {"rotx", CTweenAnimationLimited::CHANNEL_ROTATION_X},
    {"rotationx", CTweenAnimationLimited::CHANNEL_ROTATION_X},
    {"roty", CTweenAnimationLimited::CHANNEL_ROTATION_Y},
    {"rotationy", CTweenAnimationLimited::CHANNEL_ROTATION_Y},
    {"alpha", CTweenAnimationLimited::CHANNEL_ALPHA},
    {"visible", CTweenAnimationLimited::CHANNEL_VISIBLE},
    {"zorder", CTweenAnimationLimited::CHANNEL_ZORDER},
    {"frame", CTweenAnimationLimited::CHANNEL_FRAME},
};

// The result is null for an object without the animation interface, so callers test it before use.
IAnimation* AnimationOf(IDisplayObject* object)
{
    return static_cast<IAnimation*>(object->QueryInterface(DISPLAY_OBJECT_INTERFACE_ANIMATION));
}

// Lists and maps convert to nothing: they are never written.
bool IsScalar(const CKtvVariant& value)
{
    return value.GetType() != CKtvVariant::Type::VECTOR && value.GetType() != CKtvVariant::Type::MAP;
}

} // namespace

CTweenAnimationLimited::CTweenAnimationLimited()
{
    // These flags are inherited, so they can't go in an initializer list; they are set here once
    // the base constructor has run, replacing whatever it left in them.
    m_bStoreTweensDefAlways = false;
    m_bSpeedWhilePlaying = true;
    m_bStopKeepsReversePlayMode = true;
}

std::shared_ptr<CTweenAnimationLimited> CTweenAnimationLimited::Create()
{
    // The constructor is protected, which rules out std::make_shared. With nothrow, a failed
    // allocation of the object gives an empty pointer instead of an exception.
    CTweenAnimationLimited* animation = new (std::nothrow) CTweenAnimationLimited();
    if (!animation)
        return {};
    return std::shared_ptr<CTweenAnimationLimited>(animation);
}

std::shared_ptr<IDisplayObject> CTweenAnimationLimited::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CTweenAnimationLimited> animation = Create();
    // A definition that isn't a map is ignored, and the caller still gets an animation, with its
    // constructor settings only.
    if (animation && definition.GetType() == CKtvVariant::Type::MAP)
        animation->SetPropertiesAsVariant(definition);
    return animation;
}

int CTweenAnimationLimited::GetChannelTypeByName(const TKtvString<char>& name)
{
    // Compared as views: the lengths first, so most names are passed over without reading their text.
    const std::string_view text(name);
    for (const SChannelName& entry : kChannelNames) {
        if (text == entry.name)
            return entry.channel;
    }
    return CHANNEL_NONE;
}

// The type put into the variant here matters beyond reading: the record set stores an interpolated
// number in the kind it finds there, so the getter decides how the result is kept. On false, out
// is left untouched.
bool CTweenAnimationLimited::GetChildObjPropertyValue(int channel, IDisplayObject* object, CKtvVariant& out)
{
    if (!object)
        return false;
    switch (channel) {
    case CHANNEL_X: out = CKtvVariant(object->GetPosX()); return true;
    case CHANNEL_Y: out = CKtvVariant(object->GetPosY()); return true;
    case CHANNEL_Z: out = CKtvVariant(object->GetPosZ()); return true;
    case CHANNEL_WIDTH: out = CKtvVariant(object->GetWidth()); return true;
    case CHANNEL_HEIGHT: out = CKtvVariant(object->GetHeight()); return true;
    case CHANNEL_PIVOT_X: out = CKtvVariant(object->GetPivotX()); return true;
    case CHANNEL_PIVOT_Y: out = CKtvVariant(object->GetPivotY()); return true;
    case CHANNEL_SCALE_X: out = CKtvVariant(object->GetScaleX()); return true;
    case CHANNEL_SCALE_Y: out = CKtvVariant(object->GetScaleY()); return true;
    case CHANNEL_SKEW_X: out = CKtvVariant(object->GetSkewX()); return true;
    case CHANNEL_SKEW_Y: out = CKtvVariant(object->GetSkewY()); return true;
    case CHANNEL_ROTATION: out = CKtvVariant(object->GetRotation()); return true;
    case CHANNEL_ROTATION_X: out = CKtvVariant(object->GetRotationX()); return true;
    case CHANNEL_ROTATION_Y: out = CKtvVariant(object->GetRotationY()); return true;
    case CHANNEL_ALPHA: out = CKtvVariant(object->GetAlpha()); return true;
    case CHANNEL_VISIBLE: out = CKtvVariant(object->GetVisible()); return true;
    case CHANNEL_ZORDER: out = CKtvVariant(object->GetLocalZOrder()); return true;
    case CHANNEL_FRAME:
        if (IAnimation* animation = AnimationOf(object)) {
            out = CKtvVariant(animation->GetCurrentFrame());
            return true;
        }
        return false;
    default:
        return false;
    }
}

// The channel, not the key, picks the conversion: a float key on x goes through AsInt, an integer
// key on alpha through AsFloat. Lists and maps are turned away before the switch, so such a key
// leaves the child as it was.
bool CTweenAnimationLimited::SetChildObjPropertyValue(int channel, IDisplayObject* object, const CKtvVariant& value)
{
    if (!object || channel < 0 || channel >= CHANNEL_COUNT || !IsScalar(value))
        return false;
    switch (channel) {
    case CHANNEL_X: object->SetPosX(value.AsInt()); break;
    case CHANNEL_Y: object->SetPosY(value.AsInt()); break;
    case CHANNEL_Z: object->SetPosZ(value.AsInt()); break;
    case CHANNEL_WIDTH: object->SetWidth(value.AsInt()); break;
    case CHANNEL_HEIGHT: object->SetHeight(value.AsInt()); break;
    case CHANNEL_PIVOT_X: object->SetPivotX(value.AsInt()); break;
    case CHANNEL_PIVOT_Y: object->SetPivotY(value.AsInt()); break;
    case CHANNEL_SCALE_X: object->SetScaleX(value.AsFloat()); break;
    case CHANNEL_SCALE_Y: object->SetScaleY(value.AsFloat()); break;
    case CHANNEL_SKEW_X: object->SetSkewX(value.AsInt()); break;
    case CHANNEL_SKEW_Y: object->SetSkewY(value.AsInt()); break;
    case CHANNEL_ROTATION: object->SetRotation(value.AsFloat()); break;
    case CHANNEL_ROTATION_X: object->SetRotationX(value.AsFloat()); break;
    case CHANNEL_ROTATION_Y: object->SetRotationY(value.AsFloat()); break;
    case CHANNEL_ALPHA: object->SetAlpha(value.AsFloat()); break;
    case CHANNEL_VISIBLE: object->SetVisible(value.AsBool()); break;
    case CHANNEL_ZORDER: object->SetLocalZOrder(value.AsInt()); break;
    case CHANNEL_FRAME: {
        IAnimation* animation = AnimationOf(object);
        if (!animation)
            return false;
        animation->ShowFrame(value.AsInt());
        break;
    }
    default:
        return false;
    }
    return true;
}

// An unknown name isn't refused. A key "foo" at time 2000 goes under channel -1 and stretches the
// animation to at least 2000 while moving nothing.
void CTweenAnimationLimited::AddItemKey(const TKtvString<char>& name, int time, const CKtvVariant& value,
                                        const TKtvString<char>& transitionName, bool continuous)
{
    AddTweenPropertyKey(GetChannelTypeByName(name), time, value, transitionName, continuous);
}

bool CTweenAnimationLimited::AddTweenPropertyKey(int channel, int time, const CKtvVariant& value,
                                                 const TKtvString<char>& transitionName, bool continuous)
{
    const Transition& transition = ChooseTransition(transitionName);
    // Indexing the map creates an empty pointer for a new channel. It is filled at once, because
    // the loops over the map dereference the set without testing it.
    std::unique_ptr<CTweenAnimationLimitedKeyRecordset>& set = m_mapRecordSets[channel];
    if (!set) {
        set = std::make_unique<CTweenAnimationLimitedKeyRecordset>(this);
        m_bWrittenSetsStale = true;
    }
    GrowLength(time);
    CKtvVariant copy;
    copy.CopyFrom(value);
    return set->InsertPropertyValue(time, copy, transition, continuous);
}

void CTweenAnimationLimited::RemoveAllRecordSets()
{
    // The written sets hold raw pointers to the sets this map owns, so both are cleared together.
    // The compact keys can stay until the next refresh, which clears them first, as no run refers
    // to them any more.
    m_mapRecordSets.clear();
    m_vecWrittenSets.clear();
    m_bWrittenSetsStale = true;
}

// Rebuilds the per-frame list and the compact keys from the record sets. It returns at once while
// nothing has changed, so calling it every frame costs one test.
void CTweenAnimationLimited::RefreshWrittenSets()
{
    if (!m_bWrittenSetsStale)
        return;
    m_vecWrittenSets.clear();
    m_compactKeys.Clear();
    for (auto& [channel, set] : m_mapRecordSets) {
        // Keys under unknown names sit at channel -1 and have nothing to write to.
        if (channel < 0)
            continue;
        SWrittenSet written;
        written.m_nChannel = channel;
        written.m_pSet = set.get();
        const std::vector<CTweenAnimationLimitedKey>& keys = set->GetKeys();
        // One key that isn't plain, such as a string to be resolved at each evaluation, keeps the
        // whole channel on the record set route; a channel is never split between the two.
        written.m_bCompact = std::all_of(keys.begin(), keys.end(), [](const CTweenAnimationLimitedKey& key) {
            return tweenvalues::IsPlainValue(key.m_varValue);
        });
        if (written.m_bCompact) {
            // The run begins at the number of keys already stored, so runs lie end to end: if x
            // has 3 keys and alpha, the next compact channel, has 2, x gets first 0 and count 3,
            // alpha first 3 and count 2.
            written.m_run.m_uFirst = m_compactKeys.GetKeysCount();
            written.m_run.m_uCount = static_cast<uint32_t>(keys.size());
            for (const CTweenAnimationLimitedKey& key : keys) {
                CTweenCompactKeys::SKey compact;
                compact.m_nTime = key.m_nTime;
                compact.m_bContinuous = key.m_bContinuous;
                // The conversions are made once here, with the same calls SetChildObjPropertyValue
                // uses, so a held key reaches the child with the same value by either route.
                compact.m_bHoldBool = key.m_varValue.AsBool();
                compact.m_nHoldInt = key.m_varValue.AsInt();
                compact.m_fHoldFloat = key.m_varValue.AsFloat();
                compact.m_dNumber = tweenvalues::AsNumber(key.m_varValue);
                m_compactKeys.AddKey(compact, key.m_fnTransition);
            }
        }
        m_vecWrittenSets.push_back(written);
    }
    m_bWrittenSetsStale = false;
}

bool CTweenAnimationLimited::HasRecordSets() const
{
    return !m_mapRecordSets.empty();
}

bool CTweenAnimationLimited::UsesCompactKeys() const
{
    // A derived class may read or write its channels its own way: it keeps the variant access.
    return !m_bReferencePath && typeid(*this) == typeid(CTweenAnimationLimited);
}

// The read comes first because it gives value the channel's kind, which Evaluate keeps when it
// stores a number. If the read or the evaluation fails, the setter isn't called and the child
// keeps its state.
void CTweenAnimationLimited::EvaluateThroughRecordSet(const SWrittenSet& written, IDisplayObject* child,
                                                      int previousFrame, CKtvVariant& value)
{
    if (GetChildObjPropertyValue(written.m_nChannel, child, value) &&
        written.m_pSet->Evaluate(m_nCurrentFrame, previousFrame, m_bReversePlayMode, value))
        SetChildObjPropertyValue(written.m_nChannel, child, value);
}

// Does without the read: the channel number alone tells which setter and type apply. A channel
// added or changed here needs the same change in the variant getter and setter, or the two routes
// drift apart.
void CTweenAnimationLimited::EvaluateCompact(SWrittenSet& written, IDisplayObject* child)
{
    using Result = CTweenCompactKeys::eResult;
    const CTweenCompactKeys::SResult result =
        m_compactKeys.Evaluate(written.m_run, m_nCurrentFrame, m_bReversePlayMode);
    if (result.m_eKind == Result::NONE)
        return;
    // The values the variant path would hand the setter: a held key converted to the channel's kind, or the
    // interpolated number stored in that kind (dropped when no setter could take it).
    const bool held = result.m_eKind == Result::HOLD;
    if (!held && !tweenvalues::IsStorable(result.m_dValue))
        return;
    // Rounding comes before the cast because the cast alone cuts off the fraction: 12.9 would
    // become 12.
    const auto asInt = [&] {
        return held ? result.m_pKey->m_nHoldInt : static_cast<int>(tweenvalues::RoundHalfUp(result.m_dValue));
    };
    const auto asFloat = [&] { return held ? result.m_pKey->m_fHoldFloat : static_cast<float>(result.m_dValue); };
    switch (written.m_nChannel) {
    case CHANNEL_X: child->SetPosX(asInt()); break;
    case CHANNEL_Y: child->SetPosY(asInt()); break;
    case CHANNEL_Z: child->SetPosZ(asInt()); break;
    case CHANNEL_WIDTH: child->SetWidth(asInt()); break;
    case CHANNEL_HEIGHT: child->SetHeight(asInt()); break;
    case CHANNEL_PIVOT_X: child->SetPivotX(asInt()); break;
    case CHANNEL_PIVOT_Y: child->SetPivotY(asInt()); break;
    case CHANNEL_SCALE_X: child->SetScaleX(asFloat()); break;
    case CHANNEL_SCALE_Y: child->SetScaleY(asFloat()); break;
    case CHANNEL_SKEW_X: child->SetSkewX(asInt()); break;
    case CHANNEL_SKEW_Y: child->SetSkewY(asInt()); break;
    case CHANNEL_ROTATION: child->SetRotation(asFloat()); break;
    case CHANNEL_ROTATION_X: child->SetRotationX(asFloat()); break;
    case CHANNEL_ROTATION_Y: child->SetRotationY(asFloat()); break;
    case CHANNEL_ALPHA: child->SetAlpha(asFloat()); break;
    case CHANNEL_VISIBLE:
        child->SetVisible(held ? result.m_pKey->m_bHoldBool : tweenvalues::RoundedBool(result.m_dValue));
        break;
    case CHANNEL_ZORDER: child->SetLocalZOrder(asInt()); break;
    // A child without the animation interface is skipped, as on the variant route, where the read
    // already fails.
    case CHANNEL_FRAME:
        if (IAnimation* animation = AnimationOf(child))
            animation->ShowFrame(asInt());
        break;
    default:
        break;
    }
}

// Writes the current play-head position to the children. The refresh has to come before the loops,
// which walk the list it builds.
void CTweenAnimationLimited::EvaluateCurrentFrame(int previousFrame)
{
    {
        SEvaluating evaluating(*this);
        RefreshWrittenSets();
        const bool compact = UsesCompactKeys();
        CKtvVariant value;
        // Both limits are read again on each pass, so a child list that shrinks while setters run
        // isn't indexed past its end.
        for (size_t i = 0; i < m_uChildrenCount && i < m_vecChildren.size(); ++i) {
            // The copied pointer keeps the child alive through all its channels, even if a setter
            // causes it to be dropped from the list.
            const std::shared_ptr<IDisplayObject> child = m_vecChildren[i];
            if (!child)
                continue;
            for (SWrittenSet& written : m_vecWrittenSets) {
                if (compact && written.m_bCompact)
                    EvaluateCompact(written, child.get());
                else
                    EvaluateThroughRecordSet(written, child.get(), previousFrame, value);
            }
        }
    }
    // Called after the inner block, so the evaluating guard has already been destroyed.
    Invalidate(true);
}

// Puts children at the starting end of the animation: time 0, or the full length when playing in
// reverse. Values are taken as they stand in the keys, with no easing.
void CTweenAnimationLimited::EvaluateFirstFrame()
{
    {
        SEvaluating evaluating(*this);
        const int frame = m_bReversePlayMode ? m_nLength : 0;
        for (size_t i = 0; i < m_uChildrenCount && i < m_vecChildren.size(); ++i) {
            const std::shared_ptr<IDisplayObject> child = m_vecChildren[i];
            if (!child)
                continue;
            // Walks the map itself, so no refresh is needed; channel -1 drops out because its read
            // fails.
            for (auto& [channel, set] : m_mapRecordSets) {
                CKtvVariant value;
                // A channel may have no data at the starting end. With keys at 0 and 500 in an
                // animation of length 800, a reverse start asks for 800, gets false and leaves
                // that property alone.
                if (GetChildObjPropertyValue(channel, child.get(), value) && set->GetFrameData(frame, value))
                    SetChildObjPropertyValue(channel, child.get(), value);
            }
        }
    }
    Invalidate(true);
}

} // namespace libzarn
