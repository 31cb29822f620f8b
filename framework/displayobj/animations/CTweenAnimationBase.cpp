/*
 * Moves a play head, counted in milliseconds, over a pass from 0 to m_nLength and turns lists of
 * "tweens" items into keys that the subclass stores and evaluates. A definition enters through
 * SetPropertiesAsVariant or ReplaceTweensFromDef and is checked whole; BuildTweens then hands each
 * item to CreateTweensFromDef, which passes the values on to AddItemKey. During playback
 * UpdateFrame scales the elapsed time, and StepForward or StepBackward moves the head, has the
 * subclass evaluate it and handles the stop frame, ping-pong and repeats. Many setters refuse to
 * act while m_bPlaying is set, so configuration comes before Play.
 */
#include "framework/displayobj/animations/CTweenAnimationBase.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <mutex>
#include <random>

#include "framework/events/CEvent.h"
#include "framework/stage/IStage.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

bool IsNumber(const CKtvVariant& v)
{
    // Relies on the enum listing the numeric types without a gap from BYTE to DOUBLE; another type
    // placed between them would pass as a number.
    return v.GetType() >= VariantType::BYTE && v.GetType() <= VariantType::DOUBLE;
}

bool IsInteger(const CKtvVariant& v)
{
    return v.GetType() >= VariantType::BYTE && v.GetType() <= VariantType::UINT64;
}

bool IsFloating(const CKtvVariant& v)
{
    return v.GetType() == VariantType::FLOAT || v.GetType() == VariantType::DOUBLE;
}

// The process-wide source of random key times, reseeded with the time in seconds at every "tweens" read.
std::mutex g_mutexRandom;
std::mt19937 g_random;

const CKtvVariant* Entry(const CKtvVariant& item, const char* name)
{
    return item.GetType() == VariantType::MAP ? item.GetFromMap(name) : nullptr;
}

// The key time an item asks for: "time", or the range of a random draw. False for an item that cannot be built.
bool ReadItemTimes(const CKtvVariant& item, long long& time, long long& minTime, long long& maxTime)
{
    if (item.GetType() != VariantType::MAP)
        return false;
    time = -1;
    // A "time" entry decides alone: a negative or non-numeric one rejects the item even beside a
    // valid "maxtime". The upper limit is that of int, because key times and the length are ints.
    if (const CKtvVariant* t = item.GetFromMap("time")) {
        if (!IsNumber(*t) || t->AsInt64() < 0 || t->AsInt64() > std::numeric_limits<int>::max())
            return false;
        time = t->AsInt64();
        return true;
    }
    const CKtvVariant* max = item.GetFromMap("maxtime");
    const CKtvVariant* min = item.GetFromMap("mintime");
    if (!max || !IsNumber(*max) || (min && !IsNumber(*min)))
        return false;
    minTime = min ? min->AsInt64() : 0;
    maxTime = max->AsInt64();
    // maxTime must be strictly greater, since DrawRandomTime takes a remainder by the difference
    // and equal bounds would divide by zero.
    return minTime >= 0 && maxTime > minTime && maxTime <= std::numeric_limits<int>::max();
}

} // namespace

CTweenAnimationBase::CTweenAnimationBase()
    : m_strDefaultTransitionName(CTweenTransitions::LINEAR), m_strLastTransitionName(CTweenTransitions::LINEAR)
{
    m_fnDefaultTransition = CTweenTransitions::GetTransition(CTweenTransitions::LINEAR);
    // Keeps the default easing callable even if the registry gives nothing for the linear name.
    if (!m_fnDefaultTransition)
        m_fnDefaultTransition = &CTweenTransitions::Linear;
    m_fnLastTransition = m_fnDefaultTransition;
}

bool CTweenAnimationBase::IsValidTweensList(const std::vector<std::shared_ptr<CKtvVariant>>& items)
{
    for (const std::shared_ptr<CKtvVariant>& item : items) {
        long long time = 0, minTime = 0, maxTime = 0;
        if (!item || !ReadItemTimes(*item, time, minTime, maxTime))
            return false;
    }
    return true;
}

bool CTweenAnimationBase::IsModifierName(const TKtvString<char>& name)
{
    const std::string& text = name;
    for (const char* suffix : {"_tr", "_continuous"}) {
        // Only the first occurrence counts: "x_tr" is a modifier, since 1 + 3 equals its size of
        // 4, while "x_tr_tr" is not, since its first "_tr" ends at 4 of 7.
        const size_t at = text.find(suffix);
        if (at != std::string::npos && at + std::char_traits<char>::length(suffix) == text.size())
            return true;
    }
    return false;
}

int CTweenAnimationBase::GetFrameCount() const
{
    return m_nLength;
}

int CTweenAnimationBase::GetCurrentFrame()
{
    return m_nCurrentFrame;
}

long long CTweenAnimationBase::GetTimeLength()
{
    return m_nLength;
}

int CTweenAnimationBase::ShowFrame(int frame)
{
    if (frame < 0 || frame > m_nLength || m_bPlaying)
        return -1;
    m_nPassesLeft = m_nRepeat;
    m_nCurrentFrame = frame;
    // The start of the pass is given as the previous frame, so the subclass sees one move up to
    // the frame: with a length of 1000, ShowFrame(400) evaluates from 0 to 400, or from 1000 to
    // 400 in backward mode.
    EvaluateCurrentFrame(m_bReversePlayMode ? m_nLength : 0);
    return 0;
}

int CTweenAnimationBase::GetStopAtFrameValue()
{
    return m_nStopAtFrame;
}

int CTweenAnimationBase::StopAtFrame(int frame)
{
    m_nStopAtFrame = frame >= 0 && frame <= m_nLength ? frame : -1;
    return 0;
}

bool CTweenAnimationBase::IsPlaying() const
{
    return m_bPlaying;
}

bool CTweenAnimationBase::Play(bool start)
{
    if (start == m_bPlaying)
        return false;
    if (!start) {
        StopPlaying();
        return true;
    }
    if (!HasRecordSets())
        return false;
    // The head is not rewound, so an animation that ended at its length needs ShowFrame(0) before
    // it can run forward again.
    m_nPassesLeft = m_nRepeat;
    m_bPlaying = true;
    return true;
}

void CTweenAnimationBase::StopPlaying()
{
    const bool wasPlaying = m_bPlaying;
    // Both flags are settled before anything is posted, so a listener of the stop event finds the
    // animation stopped and can start it again at once. The step methods change nothing more after
    // this call.
    m_bPlaying = false;
    if (!m_bStopKeepsReversePlayMode)
        m_bReversePlayMode = false;
    if (!wasPlaying || !m_pStage)
        return;
    PostFrameworkMessage(ZRM_ANIMATION_STOPPED, CKtvVariant());
    DispatchEventWith(CEvent::EVENT_ANIMATION_STOP, false, nullptr);
}

float CTweenAnimationBase::GetSpeed() const
{
    return m_fSpeed;
}

void CTweenAnimationBase::SetSpeed(float speed)
{
    // A NaN speed would pass both range tests in UpdateFrame and reach the conversion to int,
    // which is undefined for it.
    if (!std::isfinite(speed) || (m_bPlaying && !m_bSpeedWhilePlaying))
        return;
    m_fSpeed = speed;
}

int CTweenAnimationBase::GetRepeat() const
{
    return m_nRepeat;
}

void CTweenAnimationBase::SetRepeat(int repeat)
{
    if (m_bPlaying || repeat == m_nRepeat)
        return;
    // 0, which negative values also become, means endless play: the steps end playback only when
    // m_nPassesLeft is 1.
    m_nRepeat = std::max(repeat, 0);
}

bool CTweenAnimationBase::GetReverse() const
{
    return m_bReverse;
}

void CTweenAnimationBase::SetReverse(bool reverse)
{
    if (m_bPlaying)
        return;
    if (reverse != m_bReverse) {
        m_bReverse = reverse;
        m_bReversePlayMode = false;
    } else if (reverse) {
        m_bReversePlayMode = true;
    }
}

int CTweenAnimationBase::ReplaceTweensFromDef(const CKtvVariant& definition)
{
    if (definition.GetType() != VariantType::VECTOR)
        return -1;
    return ReplaceTweensFromDef(definition.AsVector());
}

int CTweenAnimationBase::ReplaceTweensFromDef(const std::vector<std::shared_ptr<CKtvVariant>>& items)
{
    // A refused list leaves the present keys and length as they were, unlike a bad "tweens" entry
    // in SetPropertiesAsVariant, which removes them.
    if (m_bPlaying || !IsValidTweensList(items))
        return -1;
    if (m_bKeepTweensDef) {
        m_varTweensDef.Clear();
        m_varTweensDef.CopyFrom(items);
    }
    BuildTweens(items);
    return 0;
}

bool CTweenAnimationBase::GetOriginalTweensDef(CKtvVariant& out)
{
    if (m_varTweensDef.GetType() == VariantType::NONE)
        return false;
    // A copy of its own: changing it must not change what the animation keeps.
    out.Clear();
    out.CopyFrom(m_varTweensDef);
    return true;
}

bool CTweenAnimationBase::GetReversePlayMode()
{
    return m_bReversePlayMode;
}

bool CTweenAnimationBase::SetReversePlayMode(bool reverse)
{
    if (m_bPlaying || reverse == m_bReversePlayMode)
        return false;
    m_bReversePlayMode = reverse;
    return true;
}

bool CTweenAnimationBase::SetVariable(const TKtvString<char>& name, const CKtvVariant& value)
{
    if (m_bPlaying)
        return false;
    m_mapVariables[name] = value;
    return true;
}

void CTweenAnimationBase::ClearVariables()
{
    if (!m_bPlaying)
        m_mapVariables.clear();
}

bool CTweenAnimationBase::GetVariableValue(const TKtvString<char>& name, CKtvVariant& out) const
{
    const auto it = m_mapVariables.find(name);
    if (it == m_mapVariables.end())
        return false;
    out = it->second;
    return true;
}

bool CTweenAnimationBase::SetDefaultTransition(const TKtvString<char>& name)
{
    if (Transition found = name.empty() ? Transition() : CTweenTransitions::GetTransition(name)) {
        m_fnDefaultTransition = found;
        m_fnLastTransition = found;
        m_strDefaultTransitionName = name;
        m_strLastTransitionName = name;
        return true;
    }
    m_fnDefaultTransition = CTweenTransitions::GetTransition(CTweenTransitions::LINEAR);
    if (!m_fnDefaultTransition)
        m_fnDefaultTransition = &CTweenTransitions::Linear;
    m_strDefaultTransitionName = CTweenTransitions::LINEAR;
    return false;
}

// Keeps a one-entry cache, so a run of keys naming the same easing costs one registry look-up. An
// empty or unknown name resets the cache to the default. The result refers to a member that a
// later call can overwrite, so copy it before asking for another name.
const CTweenAnimationBase::Transition& CTweenAnimationBase::ChooseTransition(const TKtvString<char>& name)
{
    if (!name.empty() && name == m_strLastTransitionName)
        return m_fnLastTransition;
    if (Transition found = name.empty() ? Transition() : CTweenTransitions::GetTransition(name)) {
        m_fnLastTransition = std::move(found);
        m_strLastTransitionName = name;
        return m_fnLastTransition;
    }
    if (m_strLastTransitionName != m_strDefaultTransitionName) {
        m_fnLastTransition = m_fnDefaultTransition;
        m_strLastTransitionName = m_strDefaultTransitionName;
    }
    return m_fnDefaultTransition;
}

const TKtvString<char>& CTweenAnimationBase::GetTransitionNameByPropertyFromDef(const TKtvString<char>& name,
                                                                                const CKtvVariant& item)
{
    const TKtvString<char> key = name + "_tr";
    const CKtvVariant* entry = Entry(item, key.c_str());
    // The returned reference is to this member, which the next call overwrites;
    // CreateTweensFromDef therefore copies the name.
    m_strTransitionNameResult =
        entry && entry->GetType() == VariantType::STRING ? entry->AsString() : m_strDefaultTransitionName;
    return m_strTransitionNameResult;
}

bool CTweenAnimationBase::GetContinuousValueByPropertyFromDef(const TKtvString<char>& name, const CKtvVariant& item)
{
    const TKtvString<char> key = name + "_continuous";
    const CKtvVariant* entry = Entry(item, key.c_str());
    if (!entry || entry->GetType() == VariantType::VECTOR || entry->GetType() == VariantType::MAP)
        return true;
    return entry->AsBool();
}

int CTweenAnimationBase::DrawRandomTime(long long minTime, long long maxTime)
{
    std::lock_guard<std::mutex> lock(g_mutexRandom);
    const unsigned long long draw = g_random();
    // The upper bound is excluded: bounds of 100 and 300 give 100 to 299, as the remainder runs
    // from 0 to 199.
    return static_cast<int>(minTime + static_cast<long long>(draw % static_cast<unsigned long long>(maxTime - minTime)));
}

void CTweenAnimationBase::GrowLength(int time)
{
    m_nLength = std::max(m_nLength, time);
}

bool CTweenAnimationBase::CreateTweensFromDef(const CKtvVariant& item, int /*index*/)
{
    long long readTime = 0, minTime = 0, maxTime = 0;
    if (!ReadItemTimes(item, readTime, minTime, maxTime))
        return false;
    // Drawn once for the item, so the keys made from it share one random time.
    const int time = readTime >= 0 ? static_cast<int>(readTime) : DrawRandomTime(minTime, maxTime);

    // A key's transition and continuity are read once for all the channels it sets, and only looked up when the
    // item names any: without a modifier key every key takes the default transition and is continuous.
    bool bModifiers = false;
    for (const auto& entry : item.AsMap())
        bModifiers = bModifiers || IsModifierName(entry.first);
    TKtvString<char> transition;
    bool continuous = true;
    auto add = [&](const char* property, const CKtvVariant& value) {
        AddItemKey(property, time, value, transition, continuous);
    };
    auto addPair = [&](const CKtvVariant& list, const char* first, const char* second) {
        add(first, *list.VectorAt(0));
        add(second, *list.VectorAt(1));
    };

    for (const auto& [name, value] : item.AsMap()) {
        if (!value || name == "time" || IsModifierName(name))
            continue;
        transition = bModifiers ? GetTransitionNameByPropertyFromDef(name, item) : m_strDefaultTransitionName;
        continuous = !bModifiers || GetContinuousValueByPropertyFromDef(name, item);
        const bool list = value->GetType() == VariantType::VECTOR;
        const bool pair = list && value->GetSize() == 2 && value->VectorAt(0) && value->VectorAt(1);
        if (name == "pos") {
            // A list of four still sets x and y, but z is taken only from a list of exactly three.
            if (list && value->GetSize() >= 2 && value->VectorAt(0) && value->VectorAt(1)) {
                addPair(*value, "x", "y");
                if (value->GetSize() == 3 && value->VectorAt(2))
                    add("z", *value->VectorAt(2));
            }
        } else if (name == "size") {
            if (pair)
                addPair(*value, "width", "height");
        } else if (name == "scale") {
            // A single floating number stands for both axes: 1.5 sets scalex and scaley to 1.5. A
            // single integer makes no key here, while "skew" and "pivot" accept a single integer
            // and no single floating number.
            if (pair)
                addPair(*value, "scalex", "scaley");
            else if (IsFloating(*value))
                addPair(CKtvVariant(CKtvVariant::VariantVector{value, value}), "scalex", "scaley");
        } else if (name == "skew" || name == "pivot") {
            const bool skew = name == "skew";
            if (pair)
                addPair(*value, skew ? "skewx" : "pivotx", skew ? "skewy" : "pivoty");
            else if (IsInteger(*value))
                addPair(CKtvVariant(CKtvVariant::VariantVector{value, value}), skew ? "skewx" : "pivotx",
                        skew ? "skewy" : "pivoty");
        } else {
            add(name.c_str(), *value);
        }
    }
    return true;
}

void CTweenAnimationBase::BuildTweens(const std::vector<std::shared_ptr<CKtvVariant>>& items)
{
    // The items are dereferenced below without a test, so callers must have run IsValidTweensList
    // first.
    RemoveAllRecordSets();
    m_nLength = 0;
    for (size_t i = 0; i < items.size(); ++i)
        CreateTweensFromDef(*items[i], static_cast<int>(i));
}

void CTweenAnimationBase::ReadKeysBeforeTweens(const CKtvVariant&)
{
}

// The reading order matters. "keepTweensDef" and "transition" come before the list, because they
// affect whether it is stored and which easing its keys get by default. "speed", "repeat" and
// "reverse" precede "play", because their setters can refuse changes during playback. "play" is
// last, since Play needs keys and copies m_nRepeat into m_nPassesLeft.
void CTweenAnimationBase::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CFrameLayout::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    if (const CKtvVariant* keep = definition.GetFromMap("keepTweensDef"); keep && keep->GetType() == VariantType::BOOL)
        m_bKeepTweensDef = keep->AsBool();
    if (const CKtvVariant* transition = definition.GetFromMap("transition");
        transition && transition->GetType() == VariantType::STRING)
        SetDefaultTransition(transition->AsString());
    if (const CKtvVariant* speed = definition.GetFromMap("speed"); speed && IsNumber(*speed))
        SetSpeed(speed->AsFloat());
    ReadKeysBeforeTweens(definition);
    if (const CKtvVariant* tweens = definition.GetFromMap("tweens")) {
        if (tweens->GetType() == VariantType::VECTOR && IsValidTweensList(tweens->AsVector())) {
            {
                // The inner block must end before BuildTweens runs: DrawRandomTime locks the same
                // mutex, and std::mutex cannot be locked twice by one thread.
                std::lock_guard<std::mutex> lock(g_mutexRandom);
                g_random.seed(static_cast<std::mt19937::result_type>(std::time(nullptr)));
            }
            if (m_bStoreTweensDefAlways || m_bKeepTweensDef) {
                m_varTweensDef.Clear();
                m_varTweensDef.CopyFrom(*tweens);
            }
            BuildTweens(tweens->AsVector());
        } else {
            // A bad list builds nothing at all: no half of an animation plays.
            RemoveAllRecordSets();
            m_nLength = 0;
        }
    }
    if (const CKtvVariant* repeat = definition.GetFromMap("repeat"); repeat && IsNumber(*repeat))
        SetRepeat(repeat->AsInt());
    if (const CKtvVariant* reverse = definition.GetFromMap("reverse"); reverse && reverse->GetType() == VariantType::BOOL)
        SetReverse(reverse->AsBool());
    if (const CKtvVariant* play = definition.GetFromMap("play"); play && play->GetType() == VariantType::BOOL)
        Play(play->AsBool());
}

void* CTweenAnimationBase::QueryInterface(eDisplayObjectInterfaces id)
{
    // The cast to the interface must come before the conversion to void*. Base classes can lie at
    // different addresses within the object, and the receiver casts back to exactly this
    // interface, as EvaluateSpecialKey does with IAnimation.
    if (id == DISPLAY_OBJECT_INTERFACE_ANIMATION)
        return static_cast<IAnimation*>(this);
    if (id == DISPLAY_OBJECT_INTERFACE_TWEEN_ANIMATION)
        return static_cast<ITweenAnimation*>(this);
    return CFrameLayout::QueryInterface(id);
}

// Runs from both OnAddedToParent and SetStage, so the same stage can get the same object more than
// once.
void CTweenAnimationBase::RegisterWithStage()
{
    if (m_pStage)
        m_pStage->RegisterForUpdateFrameCall(GetSelfDisplayObjectPtr());
}

void CTweenAnimationBase::OnAddedToParent()
{
    CFrameLayout::OnAddedToParent();
    RegisterWithStage();
}

void CTweenAnimationBase::SetStage(IStage* stage)
{
    CFrameLayout::SetStage(stage);
    RegisterWithStage();
}

void CTweenAnimationBase::UpdateFrame(long long elapsedMs)
{
    CFrameLayout::UpdateFrame(elapsedMs);
    if (elapsedMs == 0 || !m_bPlaying)
        return;
    const int cur = m_nCurrentFrame;
    // Single precision as the clock is scaled; saturated so that a long pause or a large speed stays in range.
    const float scaled = static_cast<float>(elapsedMs) * m_fSpeed;
    // Both ends are tested before the cast, because converting a float outside the range of int is
    // undefined. The fraction is cut off: 15 ms at speed 0.5 is 7.5 and moves the head by 7.
    const int step = scaled >= 2147483520.0f    ? std::numeric_limits<int>::max()
                     : scaled <= -2147483520.0f ? -std::numeric_limits<int>::max()
                                                : static_cast<int>(scaled);
    if (m_nPassesLeft == 1 && (m_bReversePlayMode ? cur == 0 : cur == m_nLength))
        return;
    if (m_bReversePlayMode)
        StepBackward(cur, step);
    else
        StepForward(cur, step);
}

void CTweenAnimationBase::Invalidate(bool onlyIfVisible)
{
    // A counter rather than a flag, so that nested SEvaluating scopes hold invalidations back
    // until the outermost one ends.
    if (m_nEvaluating > 0)
        return;
    CFrameLayout::Invalidate(onlyIfVisible);
}

// Begins another pass forward from 0, also when the previous one ended backward. The count drops
// with each start: a repeat of 3 goes 3, 2, 1, and the pass that ends at 1 is the last. A count of
// 0 stays 0.
void CTweenAnimationBase::StartNextPass()
{
    m_nCurrentFrame = 0;
    if (m_nPassesLeft >= 2)
        --m_nPassesLeft;
    m_bReversePlayMode = false;
    EvaluateFirstFrame();
}

void CTweenAnimationBase::StepForward(int cur, int step)
{
    // Widened to 64 bits, as a saturated step added to the head could overflow int. Time beyond
    // the end is dropped: from 990 with a step of 30 and a length of 1000 the head stops at 1000,
    // and the next pass starts at 0, not 20.
    const long long next = std::min(static_cast<long long>(cur) + step, static_cast<long long>(m_nLength));
    if (next < 0)
        return;
    m_nCurrentFrame = static_cast<int>(next);
    // The stop frame acts only when the head reaches it from below: from 90 with a step of 20, a
    // stop at 100 pulls the head back from 110 to 100. A head already on it moves on, so Play can
    // continue after such a stop.
    if (m_nStopAtFrame >= 0 && cur < m_nStopAtFrame && m_nStopAtFrame <= m_nCurrentFrame) {
        m_nCurrentFrame = m_nStopAtFrame;
        EvaluateCurrentFrame(cur);
        StopPlaying();
        return;
    }
    EvaluateCurrentFrame(cur);
    // Evaluation may have stopped the animation (a key started it again or a listener stopped it).
    if (!m_bPlaying || !(cur < m_nLength && m_nLength <= m_nCurrentFrame))
        return;
    // The backward leg belongs to the same pass, so the count is untouched here: with a repeat of
    // 1 and a length of 1000 the head goes 0, 1000, 0, and StepBackward then stops it.
    if (m_bReverse) {
        m_nCurrentFrame = m_nLength;
        EvaluateCurrentFrame(m_nLength);
        m_bReversePlayMode = true;
    } else if (m_nPassesLeft == 1) {
        StopPlaying();
    } else {
        StartNextPass();
    }
}

void CTweenAnimationBase::StepBackward(int cur, int step)
{
    // A negative speed would walk back past the length: the head stays inside the pass.
    const long long next = std::clamp(static_cast<long long>(cur) - step, 0LL, static_cast<long long>(m_nLength));
    m_nCurrentFrame = static_cast<int>(next);
    // Mirrors the forward test: from 110 with a step of 20, a stop at 100 puts the head back from
    // 90 to 100.
    if (m_nStopAtFrame >= 0 && m_nCurrentFrame <= m_nStopAtFrame && m_nStopAtFrame < cur) {
        m_nCurrentFrame = m_nStopAtFrame;
        EvaluateCurrentFrame(cur);
        StopPlaying();
        return;
    }
    EvaluateCurrentFrame(cur);
    if (!m_bPlaying || m_nCurrentFrame != 0)
        return;
    // A pass that runs backward ends at 0, whether it was turned round at the length or started
    // backward; further passes set out forward again.
    if (m_nPassesLeft == 1)
        StopPlaying();
    else
        StartNextPass();
}

} // namespace libzarn
