#include "framework/displayobj/animations/CTweenAnimationLimited.h"

#include <cstring>
#include <new>

#include "framework/displayobj/IAnimation.h"

namespace libzarn {

namespace {

struct SChannelName {
    const char* name;
    int channel;
};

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
    m_bStoreTweensDefAlways = false;
    m_bSpeedWhilePlaying = true;
    m_bStopKeepsReversePlayMode = true;
}

std::shared_ptr<CTweenAnimationLimited> CTweenAnimationLimited::Create()
{
    CTweenAnimationLimited* animation = new (std::nothrow) CTweenAnimationLimited();
    if (!animation)
        return {};
    return std::shared_ptr<CTweenAnimationLimited>(animation);
}

std::shared_ptr<IDisplayObject> CTweenAnimationLimited::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CTweenAnimationLimited> animation = Create();
    if (animation && definition.GetType() == CKtvVariant::Type::MAP)
        animation->SetPropertiesAsVariant(definition);
    return animation;
}

int CTweenAnimationLimited::GetChannelTypeByName(const TKtvString<char>& name)
{
    for (const SChannelName& entry : kChannelNames) {
        if (name == entry.name)
            return entry.channel;
    }
    return CHANNEL_NONE;
}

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

void CTweenAnimationLimited::AddItemKey(const TKtvString<char>& name, int time, const CKtvVariant& value,
                                        const TKtvString<char>& transitionName, bool continuous)
{
    AddTweenPropertyKey(GetChannelTypeByName(name), time, value, transitionName, continuous);
}

bool CTweenAnimationLimited::AddTweenPropertyKey(int channel, int time, const CKtvVariant& value,
                                                 const TKtvString<char>& transitionName, bool continuous)
{
    const Transition& transition = ChooseTransition(transitionName);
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
    m_mapRecordSets.clear();
    m_vecWrittenSets.clear();
    m_bWrittenSetsStale = true;
}

void CTweenAnimationLimited::RefreshWrittenSets()
{
    if (!m_bWrittenSetsStale)
        return;
    m_vecWrittenSets.clear();
    for (auto& [channel, set] : m_mapRecordSets) {
        if (channel >= 0)
            m_vecWrittenSets.emplace_back(channel, set.get());
    }
    m_bWrittenSetsStale = false;
}

bool CTweenAnimationLimited::HasRecordSets() const
{
    return !m_mapRecordSets.empty();
}

void CTweenAnimationLimited::EvaluateCurrentFrame(int previousFrame)
{
    {
        SEvaluating evaluating(*this);
        RefreshWrittenSets();
        CKtvVariant value;
        for (size_t i = 0; i < m_uChildrenCount && i < m_vecChildren.size(); ++i) {
            const std::shared_ptr<IDisplayObject> child = m_vecChildren[i];
            if (!child)
                continue;
            for (const auto& [channel, set] : m_vecWrittenSets) {
                if (GetChildObjPropertyValue(channel, child.get(), value) &&
                    set->Evaluate(m_nCurrentFrame, previousFrame, m_bReversePlayMode, value))
                    SetChildObjPropertyValue(channel, child.get(), value);
            }
        }
    }
    Invalidate(true);
}

void CTweenAnimationLimited::EvaluateFirstFrame()
{
    {
        SEvaluating evaluating(*this);
        const int frame = m_bReversePlayMode ? m_nLength : 0;
        for (size_t i = 0; i < m_uChildrenCount && i < m_vecChildren.size(); ++i) {
            const std::shared_ptr<IDisplayObject> child = m_vecChildren[i];
            if (!child)
                continue;
            for (auto& [channel, set] : m_mapRecordSets) {
                CKtvVariant value;
                if (GetChildObjPropertyValue(channel, child.get(), value) && set->GetFrameData(frame, value))
                    SetChildObjPropertyValue(channel, child.get(), value);
            }
        }
    }
    Invalidate(true);
}

} // namespace libzarn
