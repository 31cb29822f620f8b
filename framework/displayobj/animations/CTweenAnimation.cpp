#include "framework/displayobj/animations/CTweenAnimation.h"

#include <new>

namespace libzarn {

namespace {

bool StartsWith(const TKtvString<char>& text, const char* prefix)
{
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
    CTweenAnimation* animation = new (std::nothrow) CTweenAnimation();
    if (!animation)
        return {};
    return std::shared_ptr<CTweenAnimation>(animation);
}

std::shared_ptr<IDisplayObject> CTweenAnimation::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CTweenAnimation> animation = Create();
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

void CTweenAnimation::AddItemKey(const TKtvString<char>& name, int time, const CKtvVariant& value,
                                 const TKtvString<char>& transitionName, bool continuous)
{
    AddTweenPropertyKey(name, time, value, transitionName, continuous);
}

bool CTweenAnimation::AddTweenPropertyKey(const TKtvString<char>& name, int time, const CKtvVariant& value,
                                          const TKtvString<char>& transitionName, bool continuous)
{
    int keyType = TWEEN_KEY_PROPERTY_VALUE;
    if (StartsWith(name, SPECIAL_KEY_SENDMSG_PREFIX))
        keyType = TWEEN_KEY_SEND_MESSAGE;
    else if (StartsWith(name, SPECIAL_KEY_STARTANIMATION_PREFIX))
        keyType = TWEEN_KEY_START_ANIMATION;
    // Special keys keep the cached easing untouched: they are never interpolated.
    const Transition& transition = keyType == TWEEN_KEY_PROPERTY_VALUE ? ChooseTransition(transitionName)
                                                                       : m_fnLastTransition;
    std::unique_ptr<CTweenAnimationKeyRecordset>& set = m_mapRecordSets[name];
    if (!set)
        set = std::make_unique<CTweenAnimationKeyRecordset>(this, name);
    GrowLength(time);
    CKtvVariant copy;
    copy.CopyFrom(value);
    return set->InsertPropertyValue(time, copy, transition, continuous, keyType);
}

void CTweenAnimation::RemoveAllRecordSets()
{
    m_mapRecordSets.clear();
}

bool CTweenAnimation::HasRecordSets() const
{
    return !m_mapRecordSets.empty();
}

std::shared_ptr<IDisplayObject> CTweenAnimation::GetFirstChild() const
{
    return m_uChildrenCount > 0 ? m_vecChildren[0] : nullptr;
}

void CTweenAnimation::EvaluateCurrentFrame(int previousFrame)
{
    {
        SEvaluating evaluating(*this);
        // Each child is held while its keys run, so that a key's side effects cannot pull it away mid-write.
        for (size_t i = 0; i < m_uChildrenCount && i < m_vecChildren.size(); ++i) {
            const std::shared_ptr<IDisplayObject> child = m_vecChildren[i];
            if (!child)
                continue;
            for (auto& [name, set] : m_mapRecordSets) {
                if (set->IsSpecialKeyRecordset() && m_bEvalSpecialKeyOnPlayOnly && !m_bPlaying) {
                    if (!m_bReversePlayMode && previousFrame <= m_nCurrentFrame)
                        set->SetCurrentSpecialKey(previousFrame, m_nCurrentFrame);
                    continue;
                }
                CKtvVariant value;
                child->GetPropertyValue(name, value);
                if (set->Evaluate(m_nCurrentFrame, previousFrame, m_bReversePlayMode, value) && IsWritable(value))
                    child->SetPropertyValue(name, value);
            }
        }
    }
    Invalidate(true);
}

void CTweenAnimation::EvaluateFirstFrame()
{
    {
        SEvaluating evaluating(*this);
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
                if (set->GetKeys().size() < 2)
                    continue;
                CKtvVariant value;
                const int frame = m_bReversePlayMode ? m_nLength : 0;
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
