#pragma once
// The tween animation on eighteen numbered channels (position, size, pivot, scale, skew, rotations, alpha,
// visibility, z-order, a child animation's frame), written through the children's own setters; no special keys.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "framework/displayobj/animations/CTweenAnimationBase.h"
#include "framework/displayobj/animations/CTweenAnimationLimitedKeyRecordset.h"
#include "framework/displayobj/animations/CTweenCompactKeys.h"

namespace libzarn {

class CTweenAnimationLimited : public CTweenAnimationBase {
public:
    enum eChannel : int {
        CHANNEL_NONE = -1,
        CHANNEL_X = 0,
        CHANNEL_Y,
        CHANNEL_Z,
        CHANNEL_WIDTH,
        CHANNEL_HEIGHT,
        CHANNEL_PIVOT_X,
        CHANNEL_PIVOT_Y,
        CHANNEL_SCALE_X,
        CHANNEL_SCALE_Y,
        CHANNEL_SKEW_X,
        CHANNEL_SKEW_Y,
        CHANNEL_ROTATION,
        CHANNEL_ROTATION_X,
        CHANNEL_ROTATION_Y,
        CHANNEL_ALPHA,
        CHANNEL_VISIBLE,
        CHANNEL_ZORDER,
        CHANNEL_FRAME,
        CHANNEL_COUNT
    };

    static std::shared_ptr<CTweenAnimationLimited> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // The channel of an exact (case-sensitive) name, -1 for any other name.
    virtual int GetChannelTypeByName(const TKtvString<char>& name);
    // Reads the channel of the object; false for a channel outside 0..17, no object, or a frame channel on an
    // object without the animation interface.
    virtual bool GetChildObjPropertyValue(int channel, IDisplayObject* object, CKtvVariant& out);
    // Writes the channel through the object's setter; false (nothing written) in the same cases as reading.
    virtual bool SetChildObjPropertyValue(int channel, IDisplayObject* object, const CKtvVariant& value);
    // Adds a key under the channel, growing the length to its time (channel -1 counts but is never written).
    virtual bool AddTweenPropertyKey(int channel, int time, const CKtvVariant& value,
                                     const TKtvString<char>& transitionName, bool continuous);
    void EvaluateFirstFrame() override;
    void EvaluateCurrentFrame(int previousFrame) override;

    const std::map<int, std::unique_ptr<CTweenAnimationLimitedKeyRecordset>>& GetRecordSets() const
    {
        return m_mapRecordSets;
    }
    // Called by the record sets when their keys change: the compact copy is made again before the next frame.
    void MarkKeysChanged() { m_bWrittenSetsStale = true; }
    // Every frame through the record sets and the variant channel access, as the compact keys are checked against.
    void UseReferencePath(bool reference) { m_bReferencePath = reference; }

protected:
    CTweenAnimationLimited();

    void AddItemKey(const TKtvString<char>& name, int time, const CKtvVariant& value,
                    const TKtvString<char>& transitionName, bool continuous) override;
    void RemoveAllRecordSets() override;
    bool HasRecordSets() const override;

private:
    // A written channel: its record set and, when every key is a plain number or bool, its run of compact keys.
    struct SWrittenSet {
        int m_nChannel = CHANNEL_NONE;
        CTweenAnimationLimitedKeyRecordset* m_pSet = nullptr;
        bool m_bCompact = false;
        CTweenCompactKeys::SRun m_run;
    };

    void RefreshWrittenSets();
    // The reference step of one channel of one child: read, evaluate the record set, write.
    void EvaluateThroughRecordSet(const SWrittenSet& written, IDisplayObject* child, int previousFrame,
                                  CKtvVariant& value);
    // The same step from the compact keys, writing through the child's typed setter.
    void EvaluateCompact(SWrittenSet& written, IDisplayObject* child);
    // Whether the compact keys may stand in for the variant channel access: not in a class that may change it.
    bool UsesCompactKeys() const;

    std::map<int, std::unique_ptr<CTweenAnimationLimitedKeyRecordset>> m_mapRecordSets;
    // The record sets of channels 0 to 17 in channel order, walked every frame; rebuilt when the keys change.
    std::vector<SWrittenSet> m_vecWrittenSets;
    CTweenCompactKeys m_compactKeys;
    bool m_bWrittenSetsStale = true;
    bool m_bReferencePath = false;
};

} // namespace libzarn
