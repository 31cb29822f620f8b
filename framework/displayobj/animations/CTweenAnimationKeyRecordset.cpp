/*
 * Holds the keys of one property in time order and turns a position of the play head into that
 * property's value. Evaluate finds the two keys around the frame, starting from a remembered
 * index, and eases between their numbers, which GetKeyValue may read from a child, a variable or
 * the owner. A list whose first key is special gives no values from Evaluate; EvaluateSpecialKey
 * posts messages or starts animations instead. Resolving text values and firing keys use the owner
 * without a null test, so it must be set by then.
 */
#include "framework/displayobj/animations/CTweenAnimationKeyRecordset.h"

#include <algorithm>
#include <cmath>

#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/CTweenAnimation.h"
#include "framework/displayobj/animations/TweenValues.h"
#include "framework/stage/IStage.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

bool StartsWith(const std::string& text, const char* prefix, std::string& rest)
{
    if (text.rfind(prefix, 0) != 0)
        return false;
    rest = text.substr(std::char_traits<char>::length(prefix));
    return true;
}

} // namespace

CTweenAnimationKeyRecordset::CTweenAnimationKeyRecordset(CTweenAnimation* owner, const TKtvString<char>& propertyName)
    : m_pOwner(owner), m_strPropertyName(propertyName)
{
}

bool CTweenAnimationKeyRecordset::InsertPropertyValue(const CTweenAnimationKey& key)
{
    // upper_bound places a key after those of the same time, so equal keys keep their order of
    // insertion. Evaluate and GetFrameData count on the list being sorted.
    const auto at = std::upper_bound(m_vecKeys.begin(), m_vecKeys.end(), key.m_nTime,
                                     [](int time, const CTweenAnimationKey& k) { return time < k.m_nTime; });
    m_vecKeys.insert(at, key);
    if (m_pOwner)
        m_pOwner->MarkKeysChanged();
    return true;
}

bool CTweenAnimationKeyRecordset::InsertPropertyValue(int time, const CKtvVariant& value,
                                                      const CTweenTransitions::TransitionFunc& transition,
                                                      bool continuous, int keyType)
{
    return InsertPropertyValue(CTweenAnimationKey(time, value, transition, continuous, keyType));
}

bool CTweenAnimationKeyRecordset::IsSpecialKeyRecordset() const
{
    return !m_vecKeys.empty() && m_vecKeys.front().m_bSpecial;
}

// Marks the keys up to "to" as fired without firing them: with keys at 100, 200 and 300 and a "to"
// of 250, index 1 is kept, and a forward Evaluate that does not start the list over goes on at
// 300.
void CTweenAnimationKeyRecordset::SetCurrentSpecialKey(int from, int to)
{
    if (from > to || !IsSpecialKeyRecordset())
        return;
    int last = -1;
    for (size_t i = 0; i < m_vecKeys.size() && m_vecKeys[i].m_nTime <= to; ++i)
        last = static_cast<int>(i);
    m_nLastFiredSpecialKey = last;
}

void CTweenAnimationKeyRecordset::GetKeyValue(CTweenAnimationKey& key, CKtvVariant& out)
{
    if (key.m_varValue.GetType() != VariantType::STRING) {
        out = key.m_varValue;
        return;
    }
    const std::string& text = key.m_varValue.AsString();
    const std::shared_ptr<IDisplayObject> child = m_pOwner->GetFirstChild();
    std::string rest;
    if (StartsWith(text, "child/", rest)) {
        if (child)
            child->GetPropertyValue(rest, out);
        return;
    }
    // Read once: the result replaces the text in the key, so later evaluations use the captured
    // value, whereas "child/" asks the child anew each time.
    if (StartsWith(text, "getchild/", rest)) {
        if (child) {
            child->GetPropertyValue(rest, out);
            key.m_varValue = out;
        }
        return;
    }
    // An unknown variable falls through, and its whole text is then treated like any other.
    if (StartsWith(text, "var/", rest) && m_pOwner->GetVariableValue(rest, out))
        return;
    CKtvVariant probe;
    // Plain text is the value itself if the child has this property; otherwise it names a property
    // of the owner to read.
    if (child && child->GetPropertyValue(m_strPropertyName, probe))
        out = key.m_varValue;
    else
        m_pOwner->GetPropertyValue(key.m_varValue.AsString(), out);
}

double CTweenAnimationKeyRecordset::KeyNumber(CTweenAnimationKey& key)
{
    if (key.m_varValue.GetType() != VariantType::STRING)
        return tweenvalues::AsNumber(key.m_varValue);
    CKtvVariant resolved;
    GetKeyValue(key, resolved);
    return tweenvalues::AsNumber(resolved);
}

bool CTweenAnimationKeyRecordset::Evaluate(int frame, int previousFrame, bool backward, CKtvVariant& value)
{
    const int n = static_cast<int>(m_vecKeys.size());
    if (n == 0)
        return false;
    const bool special = IsSpecialKeyRecordset();
    if (!backward) {
        if (frame < m_vecKeys[0].m_nTime)
            return false;
        if (special) {
            if (previousFrame == 0 || previousFrame < m_vecKeys[0].m_nTime)
                m_nLastFiredSpecialKey = -1;
            for (int i = m_nLastFiredSpecialKey + 1; i < n; ++i) {
                const int time = m_vecKeys[static_cast<size_t>(i)].m_nTime;
                if (time > frame)
                    break;
                m_nLastFiredSpecialKey = i;
                // Keys before previousFrame are marked but not fired. The index prevents a second
                // firing: once a move to 100 has fired the key at 100, the move from 100 to 120
                // begins with the following key, although 100 >= 100 holds.
                if (time >= previousFrame)
                    EvaluateSpecialKey(m_vecKeys[static_cast<size_t>(i)]);
            }
            return false;
        }
        // From the last key on, its value is held without easing, so it need not be a number.
        if (frame >= m_vecKeys[static_cast<size_t>(n - 1)].m_nTime || n == 1) {
            GetKeyValue(m_vecKeys[static_cast<size_t>(n - 1)], value);
            return true;
        }
        int c = m_nCurrentKeyIndex < n - 1 && m_nCurrentKeyIndex >= 0 &&
                        m_vecKeys[static_cast<size_t>(m_nCurrentKeyIndex)].m_nTime <= frame
                    ? m_nCurrentKeyIndex
                    : 0;
        // The remembered index serves only if its key is not later than the frame. The scan ends
        // with from.m_nTime <= frame < to.m_nTime, even among keys of equal time, so the division
        // below never has a zero divisor.
        while (c + 1 < n - 1 && m_vecKeys[static_cast<size_t>(c + 1)].m_nTime <= frame)
            ++c;
        m_nCurrentKeyIndex = c;
        CTweenAnimationKey& from = m_vecKeys[static_cast<size_t>(c)];
        CTweenAnimationKey& to = m_vecKeys[static_cast<size_t>(c + 1)];
        if (!from.m_bContinuous) {
            GetKeyValue(from, value);
            return true;
        }
        const float t = static_cast<float>(frame - from.m_nTime) / static_cast<float>(to.m_nTime - from.m_nTime);
        const double e = from.m_fnTransition ? from.m_fnTransition(t) : t;
        const double a = KeyNumber(from);
        // For keys of 10 at 0 and 30 at 1000 with linear easing, frame 750 gives 0.75 * (30 - 10)
        // + 10 = 25.
        return tweenvalues::StoreResult(e * (KeyNumber(to) - a) + a, value);
    }
    if (frame > m_vecKeys[static_cast<size_t>(n - 1)].m_nTime)
        return false;
    if (frame <= m_vecKeys[0].m_nTime || n == 1) {
        if (special) {
            // Going backward, only the first special key can fire, and only when the head arrives
            // from a later frame.
            if (m_vecKeys[0].m_nTime < previousFrame)
                EvaluateSpecialKey(m_vecKeys[0]);
            return false;
        }
        GetKeyValue(m_vecKeys[0], value);
        return true;
    }
    int c = m_nCurrentKeyIndex >= 2 && m_nCurrentKeyIndex < n &&
                    m_vecKeys[static_cast<size_t>(m_nCurrentKeyIndex)].m_nTime >= frame
                ? m_nCurrentKeyIndex
                : n - 1;
    while (c >= 2 && m_vecKeys[static_cast<size_t>(c - 1)].m_nTime >= frame)
        --c;
    m_nCurrentKeyIndex = c;
    CTweenAnimationKey& to = m_vecKeys[static_cast<size_t>(c)];
    CTweenAnimationKey& from = m_vecKeys[static_cast<size_t>(c - 1)];
    if (special)
        return false;
    if (!to.m_bContinuous) {
        GetKeyValue(to, value);
        return true;
    }
    // Progress runs from the later key to the earlier one, with the later key's easing: the keys
    // of the forward example at 750 give t = 0.25 and 0.25 * (10 - 30) + 30 = 25.
    const float t = static_cast<float>(to.m_nTime - frame) / static_cast<float>(to.m_nTime - from.m_nTime);
    const double e = to.m_fnTransition ? to.m_fnTransition(t) : t;
    const double b = KeyNumber(to);
    return tweenvalues::StoreResult(e * (KeyNumber(from) - b) + b, value);
}

bool CTweenAnimationKeyRecordset::GetFrameData(int frame, CKtvVariant& out)
{
    const size_t n = m_vecKeys.size();
    // Gives the stepped value without easing: for keys at 0 and 100, frame 99 yields the first,
    // 100 the second and 101 nothing.
    for (size_t i = 0; i + 1 < n; ++i) {
        if (m_vecKeys[i].m_nTime <= frame && frame < m_vecKeys[i + 1].m_nTime) {
            GetKeyValue(m_vecKeys[i], out);
            return true;
        }
    }
    if (n > 0 && frame == m_vecKeys[n - 1].m_nTime) {
        GetKeyValue(m_vecKeys[n - 1], out);
        return true;
    }
    return false;
}

void CTweenAnimationKeyRecordset::EvaluateSpecialKey(const CTweenAnimationKey& key)
{
    const CKtvVariant& value = key.m_varValue;
    const VariantType type = value.GetType();
    if (key.m_nKeyType == TWEEN_KEY_SEND_MESSAGE) {
        if (type >= VariantType::BYTE && type <= VariantType::DOUBLE) {
            m_pOwner->PostFrameworkMessage(value.AsInt(), CKtvVariant());
        } else if (type == VariantType::MAP) {
            const CKtvVariant* id = value.GetFromMap("__msgId");
            // A map needs a positive "__msgId" and is sent whole as the data of the message; a
            // bare number goes out with empty data.
            if (id && id->GetType() >= VariantType::BYTE && id->GetType() <= VariantType::STRING && id->AsInt() > 0)
                m_pOwner->PostFrameworkMessage(id->AsInt(), value);
        }
        return;
    }
    if (key.m_nKeyType != TWEEN_KEY_START_ANIMATION || type != VariantType::STRING)
        return;
    IStage* stage = m_pOwner->GetStage();
    if (!stage)
        return;
    // Looked up anew every time and held only while it is started: a destroyed target is simply not found.
    const std::shared_ptr<IDisplayObject> target = stage->GetDisplayObjectPtr(std::string(value.AsString()));
    if (!target)
        return;
    auto* animation = static_cast<IAnimation*>(target->QueryInterface(DISPLAY_OBJECT_INTERFACE_ANIMATION));
    if (!animation)
        return;
    // An animation whose keys are running (this one, or one earlier in a chain of starts) is not restarted from
    // inside its own evaluation: that would recurse without end.
    if (auto* tween = dynamic_cast<CTweenAnimationBase*>(animation); tween && tween->IsEvaluating())
        return;
    // The order matters for tween animations: while playing they refuse ShowFrame and may refuse a
    // new speed, and Play does not rewind. One that is already playing therefore just carries on
    // from its present frame.
    animation->SetSpeed(1.0f);
    animation->ShowFrame(0);
    animation->Play(true);
    target->SetVisible(true);
}

} // namespace libzarn
