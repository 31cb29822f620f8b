#pragma once
// The key-framed animation of its children's properties by name: keys from "tweens" items, eased between, and
// special keys that post framework messages or start other animations as the play head passes them.

#include <map>
#include <memory>
#include <vector>

#include "framework/displayobj/animations/CTweenAnimationBase.h"
#include "framework/displayobj/animations/CTweenAnimationKeyRecordset.h"
#include "framework/displayobj/animations/CTweenCompactKeys.h"

namespace libzarn {

class CTweenAnimation : public CTweenAnimationBase {
public:
    static constexpr const char* SPECIAL_KEY_SENDMSG_PREFIX = "__sendMsg";
    static constexpr const char* SPECIAL_KEY_STARTANIMATION_PREFIX = "__startAnimation";

    static std::shared_ptr<CTweenAnimation> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // Adds a key for the property (or special key) of that name, growing the length to its time.
    virtual bool AddTweenPropertyKey(const TKtvString<char>& name, int time, const CKtvVariant& value,
                                     const TKtvString<char>& transitionName, bool continuous);
    void EvaluateFirstFrame() override;
    void EvaluateCurrentFrame(int previousFrame) override;

    // The first child (the one that "child/" and "getchild/" values read), or empty.
    std::shared_ptr<IDisplayObject> GetFirstChild() const;
    const std::map<TKtvString<char>, std::unique_ptr<CTweenAnimationKeyRecordset>>& GetRecordSets() const
    {
        return m_mapRecordSets;
    }
    bool GetEvalSpecialKeyOnPlayOnly() const { return m_bEvalSpecialKeyOnPlayOnly; }
    // Called by the record sets when their keys change: the compact copy is made again before the next frame.
    void MarkKeysChanged() { m_bSetsStale = true; }
    // Every frame through the record sets alone, as the compact keys are checked against.
    void UseReferencePath(bool reference) { m_bReferencePath = reference; }

protected:
    CTweenAnimation() = default;

    void AddItemKey(const TKtvString<char>& name, int time, const CKtvVariant& value,
                    const TKtvString<char>& transitionName, bool continuous) override;
    void RemoveAllRecordSets() override;
    bool HasRecordSets() const override;
    // "evalSpecialKeyOnPlayOnly".
    void ReadKeysBeforeTweens(const CKtvVariant& definition) override;

private:
    // A record set in name order and, when it holds plain numbers or bools only (no message or start keys), its
    // run of compact keys.
    struct SNamedSet {
        CTweenAnimationKeyRecordset* m_pSet = nullptr;
        bool m_bCompact = false;
        CTweenCompactKeys::SRun m_run;
    };

    void RefreshNamedSets();
    // The reference step of one record set for one child: message and start keys fired or counted, values
    // read, evaluated and written by name.
    void EvaluateThroughRecordSet(CTweenAnimationKeyRecordset& set, IDisplayObject& child, int previousFrame);
    // The same step for a set of plain keys, from the compact keys.
    void EvaluateCompact(SNamedSet& named, IDisplayObject& child);

    bool m_bEvalSpecialKeyOnPlayOnly = false;
    std::map<TKtvString<char>, std::unique_ptr<CTweenAnimationKeyRecordset>> m_mapRecordSets;
    std::vector<SNamedSet> m_vecNamedSets;
    CTweenCompactKeys m_compactKeys;
    bool m_bSetsStale = true;
    bool m_bReferencePath = false;
};

} // namespace libzarn
