#pragma once
// Small helpers the card deck's sources share: the stage lock for a scope, the animation interfaces of a wrapper
// and checked reads of definition values. Internal to pokerlib/table/cards/.

#include <memory>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/stage/IStage.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib::carddeck {

// Holds the stage's lock, when there is a stage, for the scope.
class CScopedStageLock {
public:
    explicit CScopedStageLock(libzarn::IStage* stage) : m_pStage(stage)
    {
        if (m_pStage)
            m_pStage->Lock();
    }
    ~CScopedStageLock()
    {
        if (m_pStage)
            m_pStage->Unlock();
    }
    CScopedStageLock(const CScopedStageLock&) = delete;
    CScopedStageLock& operator=(const CScopedStageLock&) = delete;

private:
    libzarn::IStage* m_pStage;
};

inline libzarn::IAnimation* AnimationOf(libzarn::IDisplayObject* object)
{
    return object ? static_cast<libzarn::IAnimation*>(
                        object->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                  : nullptr;
}

inline libzarn::ITweenAnimation* TweensOf(libzarn::IDisplayObject* object)
{
    return object ? static_cast<libzarn::ITweenAnimation*>(
                        object->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TWEEN_ANIMATION))
                  : nullptr;
}

inline bool IsMap(const CKtvVariant* value)
{
    return value && value->GetType() == CKtvVariant::Type::MAP;
}

inline bool IsNonEmptyList(const CKtvVariant* value)
{
    return value && value->GetType() == CKtvVariant::Type::VECTOR && value->GetSize() > 0;
}

// The value under the key of a map, null for a missing key or a value that is not a map.
inline const CKtvVariant* Member(const CKtvVariant* map, const char* key)
{
    return IsMap(map) ? map->GetFromMap(key) : nullptr;
}

} // namespace ktvpokerlib::carddeck
