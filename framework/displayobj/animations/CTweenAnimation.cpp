/*
 * Turns named keys into property writes on the children for the current frame. Keys are kept in
 * one record set per name; before a frame is evaluated, the sets are listed in name order and the
 * keys of purely numeric or bool sets are also packed into one shared compact array. Each frame
 * then runs that list for each child, through the compact keys where a set has them and through
 * the record set otherwise. The list holds raw pointers and positions into the record sets, so a
 * change of keys must raise the stale flag before the next frame.
 */
#include "framework/displayobj/animations/CTweenAnimation.h"

#include <algorithm>
#include <new>

#include "framework/displayobj/animations/TweenValues.h"

namespace libzarn {

namespace {

bool StartsWith(const TKtvString<char>& text, const char* prefix)
{
    // A backward search from position 0 can match only at the very start, so the rest of the text
    // is not scanned.
    return static_cast<const std::string&>(text).rfind(prefix, 0) == 0;
}

// Lists and maps are no property values: the display object's setters convert scalars only.
bool IsWritable(const CKtvVariant& value)
{
    return value.GetType() != CKtvVariant::Type::VECTOR && value.GetType() != CKtvVariant::Type::MAP;
}

} // namespace

std::shared_ptr<CTweenAnimation> CTweenAnimation::Create()
{
    // The constructor is protected, which rules out std::make_shared here. The nothrow form makes
    // a failed allocation of the object come back as an empty pointer.
    CTweenAnimation* animation = new (std::nothrow) CTweenAnimation();
    if (!animation)
        return {};
    return std::shared_ptr<CTweenAnimation>(animation);
}

std::shared_ptr<IDisplayObject> CTweenAnimation::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CTweenAnimation> animation = Create();
    // A definition that is not a map still yields an animation, with its default state.
    if (animation && definition.GetType() == CKtvVariant::Type::MAP)
        animation->SetPropertiesAsVariant(definition);
    return animation;
}

void CTweenAnimation::ReadKeysBeforeTweens(const CKtvVariant& definition)
{
    if (const CKtvVariant* only = definition.GetFromMap("evalSpecialKeyOnPlayOnly");
        only && only->GetType() == CKtvVariant::Type::BOOL)
        m_bEvalSpecialKeyOnPlayOnly = only->AsBool();
}

// Goes through the virtual method, so keys read from items also reach an override of it; the
// result is dropped.
void CTweenAnimation::AddItemKey(const TKtvString<char>& name, int time, const CKtvVariant& value,
                                 const TKtvString<char>& transitionName, bool continuous)
{
    AddTweenPropertyKey(name, time, value, transitionName, continuous);
}

bool CTweenAnimation::AddTweenPropertyKey(const TKtvString<char>& name, int time, const CKtvVariant& value,
                                          const TKtvString<char>& transitionName, bool continuous)
{
    // The name alone decides the kind of key: "__sendMsg1" becomes a message key, while "x" stays
    // a property value.
    int keyType = TWEEN_KEY_PROPERTY_VALUE;
    if (StartsWith(name, SPECIAL_KEY_SENDMSG_PREFIX))
        keyType = TWEEN_KEY_SEND_MESSAGE;
    else if (StartsWith(name, SPECIAL_KEY_STARTANIMATION_PREFIX))
        keyType = TWEEN_KEY_START_ANIMATION;
    // Special keys keep the cached easing untouched: they are never interpolated.
    const Transition& transition = keyType == TWEEN_KEY_PROPERTY_VALUE ? ChooseTransition(transitionName)
                                                                       : m_fnLastTransition;
    // The lookup leaves an empty slot for a new name, which is filled through the reference. Only
    // a new set raises the stale flag here; key changes in an existing one are reported by the set
    // through MarkKeysChanged.
    std::unique_ptr<CTweenAnimationKeyRecordset>& set = m_mapRecordSets[name];
    if (!set) {
        set = std::make_unique<CTweenAnimationKeyRecordset>(this, name);
        m_bSetsStale = true;
    }
    GrowLength(time);
    CKtvVariant copy;
    copy.CopyFrom(value);
    return set->InsertPropertyValue(time, copy, transition, continuous, keyType);
}

void CTweenAnimation::RemoveAllRecordSets()
{
    m_mapRecordSets.clear();
    // The list points into the sets just destroyed, so it has to be emptied together with the map.
    m_vecNamedSets.clear();
    m_bSetsStale = true;
}

bool CTweenAnimation::HasRecordSets() const
{
    return !m_mapRecordSets.empty();
}

std::shared_ptr<IDisplayObject> CTweenAnimation::GetFirstChild() const
{
    return m_uChildrenCount > 0 ? m_vecChildren[0] : nullptr;
}

void CTweenAnimation::RefreshNamedSets()
{
    if (!m_bSetsStale)
        return;
    m_vecNamedSets.clear();
    m_compactKeys.Clear();
    for (auto& [name, set] : m_mapRecordSets) {
        SNamedSet named;
        named.m_pSet = set.get();
        const std::vector<CTweenAnimationKey>& keys = set->GetKeys();
        // A set without keys passes this test as well and gets a run of length 0.
        named.m_bCompact = !set->IsSpecialKeyRecordset() &&
                           std::all_of(keys.begin(), keys.end(), [](const CTweenAnimationKey& key) {
                               return !key.m_bSpecial && tweenvalues::IsPlainValue(key.m_varValue);
                           });
        if (named.m_bCompact) {
            // The start is taken before the keys are appended: compact sets of 3 and 2 keys get
            // the runs (0, 3) and (3, 2). Keys must go in unfiltered and in the set's order,
            // because EvaluateCompact maps a compact key back to its original by position.
            named.m_run.m_uFirst = m_compactKeys.GetKeysCount();
            named.m_run.m_uCount = static_cast<uint32_t>(keys.size());
            for (const CTweenAnimationKey& key : keys) {
                CTweenCompactKeys::SKey compact;
                compact.m_nTime = key.m_nTime;
                compact.m_bContinuous = key.m_bContinuous;
                compact.m_dNumber = tweenvalues::AsNumber(key.m_varValue);
                m_compactKeys.AddKey(compact, key.m_fnTransition);
            }
        }
        m_vecNamedSets.push_back(named);
    }
    m_bSetsStale = false;
}

void CTweenAnimation::EvaluateThroughRecordSet(CTweenAnimationKeyRecordset& set, IDisplayObject& child,
                                               int previousFrame)
{
    // While stopped, a forward step such as 10 to 25 only passes that range to
    // SetCurrentSpecialKey, and Evaluate is not reached. In reverse mode, or on a jump backwards,
    // the set is left as it is.
    if (set.IsSpecialKeyRecordset() && m_bEvalSpecialKeyOnPlayOnly && !m_bPlaying) {
        if (!m_bReversePlayMode && previousFrame <= m_nCurrentFrame)
            set.SetCurrentSpecialKey(previousFrame, m_nCurrentFrame);
        return;
    }
    CKtvVariant value;
    // The child's present value goes into Evaluate, which works on the same variable; when it
    // returns false, the property is not written.
    child.GetPropertyValue(set.GetPropertyName(), value);
    if (set.Evaluate(m_nCurrentFrame, previousFrame, m_bReversePlayMode, value) && IsWritable(value))
        child.SetPropertyValue(set.GetPropertyName(), value);
}

void CTweenAnimation::EvaluateCompact(SNamedSet& named, IDisplayObject& child)
{
    using Result = CTweenCompactKeys::eResult;
    const TKtvString<char>& name = named.m_pSet->GetPropertyName();
    // Read first, as the record set's evaluation reads: the value's kind is the kind of the result.
    CKtvVariant value;
    child.GetPropertyValue(name, value);
    const CTweenCompactKeys::SResult result =
        m_compactKeys.Evaluate(named.m_run, m_nCurrentFrame, m_bReversePlayMode);
    if (result.m_eKind == Result::HOLD) {
        // The compact run lines up with the record set's keys: the held key's own value goes to the setter.
        const CTweenCompactKeys::SKey* first = m_compactKeys.GetKeys().data() + named.m_run.m_uFirst;
        // The pointer difference is the index within the run: with a run starting at 3, a held key
        // at array position 4 gives index 1.
        child.SetPropertyValue(name, named.m_pSet->GetKeys()[static_cast<size_t>(result.m_pKey - first)].m_varValue);
    } else if (result.m_eKind == Result::INTERPOLATED && tweenvalues::IsStorable(result.m_dValue)) {
        // The computed number is converted back to the kind the child reported. A result that
        // cannot be stored leaves the property alone.
        child.SetPropertyValue(name, tweenvalues::ResultOfKind(result.m_dValue, value.GetType()));
    }
}

void CTweenAnimation::EvaluateCurrentFrame(int previousFrame)
{
    {
        SEvaluating evaluating(*this);
        RefreshNamedSets();
        // Each child is held while its keys run, so that a key's side effects cannot pull it away mid-write.
        for (size_t i = 0; i < m_uChildrenCount && i < m_vecChildren.size(); ++i) {
            const std::shared_ptr<IDisplayObject> child = m_vecChildren[i];
            if (!child)
                continue;
            for (SNamedSet& named : m_vecNamedSets) {
                if (named.m_bCompact && !m_bReferencePath)
                    EvaluateCompact(named, *child);
                else
                    EvaluateThroughRecordSet(*named.m_pSet, *child, previousFrame);
            }
        }
    }
    Invalidate(true);
}

void CTweenAnimation::EvaluateFirstFrame()
{
    {
        SEvaluating evaluating(*this);
        // Both bounds are tested again on each pass and no iterator is kept, so a setter that
        // changes the child list does not invalidate the loop.
        for (size_t i = 0; i < m_uChildrenCount && i < m_vecChildren.size(); ++i) {
            const std::shared_ptr<IDisplayObject> child = m_vecChildren[i];
            if (!child)
                continue;
            for (auto& [name, set] : m_mapRecordSets) {
                if (set->IsSpecialKeyRecordset()) {
                    if (!m_bReversePlayMode)
                        set->SetCurrentSpecialKey(0, 0);
                    continue;
                }
                // A property with a single key is not written here.
                if (set->GetKeys().size() < 2)
                    continue;
                CKtvVariant value;
                const int frame = m_bReversePlayMode ? m_nLength : 0;
                // Reverse play starts at the length, and a set takes part only if its last key
                // sits exactly there. With a length of 100, a last key at 80 writes nothing, while
                // one at 100 applies its frame data. The size test above makes back() valid.
                const bool found = m_bReversePlayMode ? set->GetKeys().back().m_nTime == m_nLength &&
                                                            set->GetFrameData(frame, value)
                                                      : set->GetFrameData(frame, value);
                if (found && IsWritable(value))
                    child->SetPropertyValue(name, value);
            }
        }
    }
    Invalidate(true);
}

} // namespace libzarn
