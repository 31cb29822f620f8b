// The hand-history parser: answer checks, game settings, seats and the pot moves here; the walk over the actions
// that turns them into table messages is the converter below.

#include "pokerlib/utils/handhistory/CKtvPokerHandHistorySerializedJsonParser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string_view>

namespace ktvpokerlib {

namespace {

using Type = CKtvVariant::Type;

// Every message carries these same two fixed values, this text as "hjid" and the number below as
// "tid", whatever the hand.
const TKtvString<char> kDummyJid("dummyJID");
constexpr int kReplayTableId = 65535;
constexpr std::string_view kEuroSign = "\xE2\x82\xAC";
// The largest buy-in in hundredths that is taken as written; larger texts are clamped to it.
constexpr double kMaxBuyIn = 9.0e18;

// Null for a missing key and also when the value is not a map, so a caller can ask any value for a
// member without checking its type first.
CKtvVariant const* Member(CKtvVariant const& map, char const* pszKey)
{
    return map.GetType() == Type::MAP ? map.GetFromMap(pszKey) : nullptr;
}

// The same lookup on a whole object. An entry that is there but holds a null pointer counts as
// missing, so a non-null answer can be used at once.
CKtvVariant const* Member(CKtvObject const& object, char const* pszKey)
{
    auto const& params = object.GetParameters();
    auto it = params.find(TKtvString<char>(pszKey));
    return it == params.end() || !it->second ? nullptr : it->second.get();
}

// A member read as a number, text or flag: a list or an object there counts as absent, since the server's JSON may
// hold anything in any place.
template <typename Source>
CKtvVariant const* ScalarMember(Source const& source, char const* pszKey)
{
    CKtvVariant const* p = Member(source, pszKey);
    return p && p->GetType() != Type::VECTOR && p->GetType() != Type::MAP ? p : nullptr;
}

// A missing amount and a written 0 read alike here. Where the difference matters, as for the
// amount of a call or raise, the caller asks Member first.
template <typename Source>
int64_t Int64Of(Source const& source, char const* pszKey, int64_t llDefault = 0)
{
    CKtvVariant const* p = ScalarMember(source, pszKey);
    return p ? p->AsInt64() : llDefault;
}

// A missing text comes back empty, so a comparison such as the one with "win" simply fails and
// needs no null check.
TKtvString<char> StringOf(CKtvVariant const& map, char const* pszKey)
{
    CKtvVariant const* p = ScalarMember(map, pszKey);
    return p ? p->AsString() : TKtvString<char>();
}

bool BoolOf(CKtvVariant const& map, char const* pszKey)
{
    CKtvVariant const* p = ScalarMember(map, pszKey);
    return p && p->AsBool();
}

// The texts of a card array, concatenated and lower-cased; empty for anything but a vector (a list or an object in
// it is skipped).
TKtvString<char> CardsOf(CKtvVariant const* pCards)
{
    TKtvString<char> str;
    if (!pCards || pCards->GetType() != Type::VECTOR)
        return str;
    for (auto const& spCard : pCards->AsVector())
        if (spCard && spCard->GetType() != Type::VECTOR && spCard->GetType() != Type::MAP)
            str += spCard->AsString();
    str.ToLower();
    return str;
}

// Vectors of numbers, sized once (the per-message sections are the parser's hot path).
template <typename Out, typename In>
CKtvVariant NumberVector(std::vector<In> const& vec)
{
    // Out picks the kind stored in the variant: int for seat states and avatars, long long for
    // chips. The shared builder must store the same kinds.
    CKtvVariant var;
    var.Reset(Type::VECTOR, true);
    auto& out = var.AsVector();
    out.reserve(vec.size());
    for (In v : vec)
        out.push_back(std::make_shared<CKtvVariant>(static_cast<Out>(v)));
    return var;
}

CKtvVariant Int64Vector(std::vector<int64_t> const& vec)
{
    return NumberVector<long long>(vec);
}

CKtvVariant IntVector(std::vector<int32_t> const& vec)
{
    return NumberVector<int>(vec);
}

CKtvVariant TextOrEmpty(TKtvString<char> const& str)
{
    return str.empty() ? CKtvVariant() : CKtvVariant(str);
}

// The buy-in in hundredths from a game name such as "€5 Hyper": the number after the full euro sign, up to the
// next blank; 0 without a whole sign.
int64_t BuyInFromName(TKtvString<char> const& strName)
{
    // For "€5 Hyper" the sign is found at byte 0 and takes three bytes, so the number starts at 3
    // and ends before the blank at 4: "5" gives 5.0 * 100 = 500.
    const size_t nSign = std::string_view(strName).find(kEuroSign);
    if (nSign == std::string_view::npos)
        return 0;
    const size_t nStart = nSign + kEuroSign.size();
    const size_t nEnd = strName.find(' ', nStart);
    // strtod needs a text that ends in a null, so the number is cut out into a string of its own.
    // Without a blank it runs to the end of the name.
    const std::string strNumber(strName, nStart, nEnd == TKtvString<char>::npos ? TKtvString<char>::npos : nEnd - nStart);
    const double dValue = std::strtod(strNumber.c_str(), nullptr) * 100.0;
    // strtod also accepts words such as "inf" and "nan", and answers infinity for a number that is
    // too large. Neither can be cast to an integer, so both give 0.
    if (!std::isfinite(dValue))
        return 0;
    // The bound of 9.0e18 lies below the largest int64_t, about 9.22e18, so the cast stays in
    // range. A text without a number arrives here as 0.
    return static_cast<int64_t>(std::clamp(dValue, -kMaxBuyIn, kMaxBuyIn));
}

// Sharing with the message before: each helper answers the previous entry when its value is unchanged, and a new
// entry otherwise. Entries are never changed once built, so sharing them is as good as copying.
using VariantPtr = std::shared_ptr<CKtvVariant>;

// For the first message the previous vector is empty, so the answer is null and every helper
// builds a new entry. The pointer goes into that vector, which must stay unchanged while it is in
// use.
VariantPtr const* PreviousAt(CKtvVariant::VariantVector const& vecPrevious, size_t i)
{
    return i < vecPrevious.size() && vecPrevious[i] ? &vecPrevious[i] : nullptr;
}

// A vector of numbers; unchanged elements are shared even when the vector itself changed.
template <typename Out, typename In>
VariantPtr SharedNumbers(std::vector<In> const& vec, VariantPtr const* pPrevious)
{
    // Null unless the previous entry is a vector, in which case every element is built anew.
    CKtvVariant::VariantVector const* pOld =
        pPrevious && (*pPrevious)->GetType() == Type::VECTOR ? &(*pPrevious)->AsVector() : nullptr;
    // The new number goes through Out before the comparison, so it is compared in the form in
    // which it would be stored.
    auto same = [&](size_t i) {
        return pOld && i < pOld->size() && (*pOld)[i] &&
               (*pOld)[i]->AsInt64() == static_cast<int64_t>(static_cast<Out>(vec[i]));
    };
    // With equal length and equal elements the old vector itself is handed on and nothing is
    // allocated.
    if (pOld && pOld->size() == vec.size()) {
        size_t i = 0;
        while (i < vec.size() && same(i))
            ++i;
        if (i == vec.size())
            return *pPrevious;
    }
    auto sp = std::make_shared<CKtvVariant>();
    sp->Reset(Type::VECTOR, true);
    auto& out = sp->AsVector();
    out.reserve(vec.size());
    // When stacks go from {1000, 980, 500} to {1000, 960, 500}, the new vector takes over the
    // first and third elements and makes only the second.
    for (size_t i = 0; i < vec.size(); ++i)
        out.push_back(same(i) ? (*pOld)[i] : std::make_shared<CKtvVariant>(static_cast<Out>(vec[i])));
    return sp;
}

// The kind is compared along with the value, so an entry of another kind that reads as the same
// number is not reused and the message keeps its types.
VariantPtr SharedDouble(double d, VariantPtr const* pPrevious)
{
    if (pPrevious && (*pPrevious)->GetType() == Type::DOUBLE && (*pPrevious)->AsDouble() == d)
        return *pPrevious;
    return std::make_shared<CKtvVariant>(d);
}

VariantPtr SharedInt(int n, VariantPtr const* pPrevious)
{
    if (pPrevious && (*pPrevious)->GetType() == Type::INT && (*pPrevious)->AsInt() == n)
        return *pPrevious;
    return std::make_shared<CKtvVariant>(n);
}

VariantPtr SharedNone(VariantPtr const* pPrevious)
{
    if (pPrevious && (*pPrevious)->GetType() == Type::NONE)
        return *pPrevious;
    return std::make_shared<CKtvVariant>();
}

VariantPtr SharedString(TKtvString<char> const& str, VariantPtr const* pPrevious)
{
    if (pPrevious && (*pPrevious)->GetType() == Type::STRING && (*pPrevious)->AsString() == str)
        return *pPrevious;
    return std::make_shared<CKtvVariant>(str);
}

// An empty text is NONE, as in TextOrEmpty.
VariantPtr SharedTextOrEmpty(TKtvString<char> const& str, VariantPtr const* pPrevious)
{
    return str.empty() ? SharedNone(pPrevious) : SharedString(str, pPrevious);
}

// The pots as [[amount, rake], ...]: shared whole or built anew.
VariantPtr SharedPots(std::vector<std::pair<int64_t, int64_t>> const& vecPots, VariantPtr const* pPrevious)
{
    // Pots are not shared one by one: a single changed amount or rake rebuilds the whole list. Two
    // empty lists count as equal.
    if (pPrevious && (*pPrevious)->GetType() == Type::VECTOR && (*pPrevious)->AsVector().size() == vecPots.size()) {
        auto const& old = (*pPrevious)->AsVector();
        bool bSame = true;
        for (size_t i = 0; bSame && i < vecPots.size(); ++i) {
            // The shape is checked before the numbers: both halves of the old pair must exist
            // before they are read.
            bSame = old[i] && old[i]->GetType() == Type::VECTOR && old[i]->AsVector().size() == 2 &&
                    old[i]->AsVector()[0] && old[i]->AsVector()[1] &&
                    old[i]->AsVector()[0]->AsInt64() == vecPots[i].first &&
                    old[i]->AsVector()[1]->AsInt64() == vecPots[i].second;
        }
        if (bSame)
            return *pPrevious;
    }
    auto sp = std::make_shared<CKtvVariant>();
    sp->Reset(Type::VECTOR, true);
    for (auto const& [llAmount, llRake] : vecPots)
        sp->AddToVector(Int64Vector({llAmount, llRake}));
    return sp;
}

// The action names the walk tells apart, read once per action.
enum class EAction {
    OTHER, STREET, SHOWDOWN, WIN, POST_SB, POST_BB, POST_ANTE, POST_NEW, CARDS, FOLD, CHECK, CALL, RAISE, MONEYBACK, SHOW
};

// The match is exact and case-sensitive. An unknown name becomes OTHER, which still separates the
// groups around it but changes no seat and gets no message of its own.
EAction ActionOf(std::string_view strName)
{
    static constexpr std::pair<std::string_view, EAction> kNames[] = {
        {"street", EAction::STREET}, {"showdown", EAction::SHOWDOWN}, {"win", EAction::WIN},
        {"postsb", EAction::POST_SB}, {"postbb", EAction::POST_BB}, {"postante", EAction::POST_ANTE},
        {"postnew", EAction::POST_NEW}, {"cards", EAction::CARDS}, {"fold", EAction::FOLD},
        {"check", EAction::CHECK}, {"call", EAction::CALL}, {"raise", EAction::RAISE},
        {"moneyback", EAction::MONEYBACK}, {"show", EAction::SHOW}};
    for (auto const& [strKnown, eAction] : kNames) {
        if (strKnown == strName)
            return eAction;
    }
    return EAction::OTHER;
}

// Stands in for the action before the first one, so the first real action opens a new group. Its
// kind is OTHER, so closing it emits nothing by itself.
const TKtvString<char> kInitialAction("init");

} // namespace

// The working state of one Parse and the conversion of the actions into messages.
class CKtvPokerHandHistorySerializedJsonParser::CConverter {
public:
    // nSeats sizes every per-seat vector, so Parse checks its range before it gets here. The win
    // totals start with one zero, so the pot moves find at least pot 0 even in a hand without
    // wins.
    CConverter(CKtvPokerHandHistorySerializedJsonParser& parser, CHandMessageHistory& record, int nSeats)
        : m_parser(parser), m_record(record), m_nSeats(nSeats), m_vecVisible(nSeats), m_vecShown(nSeats),
          m_vecWinner(nSeats, false), m_vecAntes(nSeats, 0), m_vecWinTotals(1, 0)
    {
        m_c.Reset(nSeats);
    }

    // The running state of the table. Actions change these two sections in place, and each message
    // is a picture of them at the moment of Emit.
    _SHandRecordPayLoadSectionC_ m_c;
    _SHandRecordPayLoadSectionP_ m_p;
    TKtvString<char> m_strViewer;
    // The rake and the pot less the rake, which open the data of the winner message. Parse sets
    // both before the walk.
    int64_t m_llRake = 0;
    int64_t m_llNetPot = 0;

    void ReadSeats(CKtvVariant const& seats);
    void ReadWinTotals(CKtvVariant const& actions);
    void WalkActions(CKtvVariant const& actions);

private:
    CKtvPokerHandHistorySerializedJsonParser& m_parser;
    CHandMessageHistory& m_record;
    const int m_nSeats;
    // Card texts by seat: the first from "cards" actions, used at showdown, the second from "show"
    // actions, used in the winner data.
    std::vector<TKtvString<char>> m_vecVisible;
    std::vector<TKtvString<char>> m_vecShown;
    std::vector<bool> m_vecWinner;
    std::vector<int64_t> m_vecAntes;
    // Seat index by screen name, the only link from an action to its seat. If two seats carry the
    // same name, the higher seat keeps it.
    std::map<TKtvString<char>, int> m_mapSeatByName;
    std::vector<int64_t> m_vecWinTotals;
    // The name of the previous action group (a text inside the actions, which outlive the walk) and its kind.
    TKtvString<char> const* m_pPreviousAction = &kInitialAction;
    EAction m_ePreviousAction = EAction::OTHER;
    TKtvString<char> m_strStreet;
    // Set by an action that must stand alone in its message: the next action then opens a new
    // group even under the same name. Two raises in a row thus give two "act" messages.
    bool m_bForceNewGroup = false;
    int32_t m_iBigBlindSeat = 0;
    std::vector<TKtvString<char>> m_vecTags;
    // The "d" part of the message being prepared. Actions of a group add to it, and Emit hands it
    // over and clears it.
    CKtvVariant m_data;
    // The "c" and "p" entries of the message emitted last, shared with the next where unchanged.
    CKtvVariant::VariantVector m_vecPreviousC;
    CKtvVariant::VariantVector m_vecPreviousP;

    // Built with the first shared message and then used by all later ones of this hand.
    std::shared_ptr<CKtvVariant> m_spHandId;
    std::shared_ptr<CKtvVariant> m_spTableId;
    std::shared_ptr<CKtvVariant> m_spJid;
    std::vector<std::pair<std::vector<TKtvString<char>>, std::shared_ptr<CKtvVariant>>> m_vecTagsSeen;

    void EmitShared();
    std::shared_ptr<CKtvVariant> SharedTags();
    void BuildSharedSectionC(CKtvVariant& out);
    void BuildSharedSectionP(CKtvVariant& out);

    // Chip sums go through here and Sub, since the amounts come from the server. An overflow
    // returns the left operand unchanged and marks the parser, and Parse then refuses the whole
    // hand.
    int64_t Add(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r)) {
            m_parser.SetOverflow();
            return a;
        }
        return r;
    }
    int64_t Sub(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r)) {
            m_parser.SetOverflow();
            return a;
        }
        return r;
    }
    // A win's pot index, or -1 when it has none that a table of this size can have.
    int PotIndexOf(CKtvVariant const& action) const
    {
        // An action without "pot" reads as 0 and so belongs to the main pot. With 6 seats the
        // accepted indexes are 0 to 5, which also bounds how far the pot lists can grow.
        const int64_t llPot = Int64Of(action, "pot");
        return llPot >= 0 && llPot < m_nSeats ? static_cast<int>(llPot) : -1;
    }

    void CloseGroup(EAction eNewAction);
    void Emit();
    void SetAllBets(int64_t llValue) { std::fill(m_c.vecBets.begin(), m_c.vecBets.end(), llValue); }
    void ApplyAction(CKtvVariant const& action, EAction eAction);
    void ApplySeatAction(CKtvVariant const& action, EAction eAction, int s, int64_t a);
    void AddTriple(int s, int nCode, CKtvVariant const& amount);
    void AddWinData(int s, int64_t a, int nPot);
};

// Assigning a fresh section first puts back the defaults of all fields, and only then do the
// per-seat vectors get their length. Later code indexes them by seat without checking.
void CKtvPokerHandHistorySerializedJsonParser::_SHandRecordPayLoadSectionC_::Reset(int nSeats)
{
    *this = _SHandRecordPayLoadSectionC_();
    vecSeatStates.assign(nSeats, 0);
    vecStacks.assign(nSeats, 0);
    vecBets.assign(nSeats, 0);
    vecAvatarIds.assign(nSeats, 0);
    vecExtraSeatValues.assign(nSeats, 0);
}

// Works in two passes. The first sorts the entries into slots by their 1-based seat number, the
// second goes through the slots in table order, so the order of the server's list does not matter.
// If two entries claim one seat, the later one wins.
void CKtvPokerHandHistorySerializedJsonParser::CConverter::ReadSeats(CKtvVariant const& seats)
{
    std::vector<CKtvVariant const*> vecSlots(m_nSeats, nullptr);
    for (auto const& spSeat : seats.AsVector()) {
        CKtvVariant const* pNumber = spSeat ? ScalarMember(*spSeat, "seat") : nullptr;
        if (!pNumber)
            continue;
        const int64_t llSeat = pNumber->AsInt64();
        if (llSeat >= 1 && llSeat <= m_nSeats)
            vecSlots[llSeat - 1] = spSeat.get();
    }
    for (int i = 0; i < m_nSeats; ++i) {
        // The separator is written for empty seats too, so a name's place in the text gives its
        // seat: names A and B in seats 1 and 3 of 6 give "A||B|||".
        if (i > 0)
            m_c.strSeatNames += '|';
        CKtvVariant const* pSeat = vecSlots[i];
        if (!pSeat)
            continue;
        // A seat without a name still gets its state and stack below, but no action can reach it,
        // as actions find seats by name.
        if (CKtvVariant const* pName = ScalarMember(*pSeat, "screenName")) {
            TKtvString<char> const& strName = pName->AsString();
            m_c.strSeatNames += strName;
            m_mapSeatByName[strName] = i;
            // Clamped before the cast so that a huge id can't wrap. A missing id reads as 0 and,
            // like a written 0, becomes 500.
            const int nAvatar = static_cast<int>(std::clamp<int64_t>(Int64Of(*pSeat, "avatarId"), INT32_MIN, INT32_MAX));
            m_c.vecAvatarIds[i] = nAvatar == 0 ? 500 : nAvatar;
            // Without a viewer name no seat becomes the local one, not even a seat whose name is
            // empty.
            if (!m_strViewer.empty() && strName == m_strViewer) {
                m_p.iLocalSeat = i;
                if (CKtvVariant const* pInstance = ScalarMember(*pSeat, "instance"))
                    m_p.strInstance = pInstance->AsString();
            }
        }
        // The seat states used in this file are 0 for an empty seat, 1 for playing, 2 for all-in,
        // 3 for folded and 4 for sitting out.
        m_c.vecSeatStates[i] = BoolOf(*pSeat, "sittingOut") ? 4 : 1;
        if (Member(*pSeat, "stack"))
            m_c.vecStacks[i] = Int64Of(*pSeat, "stack");
    }
}

// Runs over all actions ahead of the walk, because moving bets into pots on an early street
// already needs to know what each pot pays out at the end. Wins of 300 and 100 from pot 0 and 120
// from pot 1 give {400, 120}.
void CKtvPokerHandHistorySerializedJsonParser::CConverter::ReadWinTotals(CKtvVariant const& actions)
{
    for (auto const& spAction : actions.AsVector()) {
        if (!spAction || StringOf(*spAction, "action") != "win")
            continue;
        const int nPot = PotIndexOf(*spAction);
        if (nPot < 0)
            continue;
        // Wins can name the pots in any order. Indexes skipped by the resize hold 0 until a win
        // for them turns up.
        if (static_cast<size_t>(nPot) >= m_vecWinTotals.size())
            m_vecWinTotals.resize(nPot + 1, 0);
        m_vecWinTotals[nPot] = Add(m_vecWinTotals[nPot], Int64Of(*spAction, "amount"));
    }
}

// Turns runs of actions with the same name into groups. A group's message is emitted when the next
// group begins, after all its actions are applied, so the loop makes one pass beyond the last
// action to close the last group.
void CKtvPokerHandHistorySerializedJsonParser::CConverter::WalkActions(CKtvVariant const& actions)
{
    auto const& vecActions = actions.AsVector();
    for (size_t i = 0; i <= vecActions.size(); ++i) {
        const bool bReal = i < vecActions.size();
        CKtvVariant const* pAction = bReal ? vecActions[i].get() : nullptr;
        CKtvVariant const* pName = pAction ? ScalarMember(*pAction, "action") : nullptr;
        // An entry without a readable name is passed over and does not split the group around it.
        if (bReal && !pName)
            continue;
        // The address of this text is kept for the following passes, so it must refer to a text
        // that outlives this one: one in the actions or the static empty text.
        TKtvString<char> const& strName = pName ? pName->AsString() : CKtvVariant::ms_strEmpty;
        const EAction eAction = ActionOf(strName);
        // In the extra pass bReal is false, so the last group is closed whatever its name was.
        if (!(bReal && strName == *m_pPreviousAction && !m_bForceNewGroup)) {
            // CloseGroup still needs the old kind in m_ePreviousAction, and the state without the
            // new action, so it comes before both the update and ApplyAction.
            CloseGroup(eAction);
            m_bForceNewGroup = false;
            m_pPreviousAction = &strName;
            m_ePreviousAction = eAction;
        }
        if (bReal)
            ApplyAction(*pAction, eAction);
    }
}

// Decides from the group just ended, or from the start of "cards", which message is due and what
// happens to bets and pots around it. Bets are zeroed after Emit, so the message still shows those
// the pot moves left, and the next one starts without them.
void CKtvPokerHandHistorySerializedJsonParser::CConverter::CloseGroup(EAction eNewAction)
{
    const EAction prev = m_ePreviousAction;
    // Checked first, so the start of the "cards" group gives the blinds message whatever kind of
    // group came before it. Its data is the antes by seat, a 0 and the big blind's seat.
    if (eNewAction == EAction::CARDS) {
        m_data.Clear();
        m_data.Reset(Type::VECTOR, true);
        m_data.AddToVector(Int64Vector(m_vecAntes));
        m_data.AddToVector(0);
        m_data.AddToVector(static_cast<int>(m_iBigBlindSeat));
        m_vecTags = {"blinds"};
        Emit();
    } else if (prev == EAction::STREET) {
        // Going preflop moves nothing into the pots: the blinds stay in front of the seats as
        // bets, and the message has the hole cards that the "cards" actions have set by now.
        if (m_strStreet == "preflop") {
            m_vecTags = {"deal"};
            Emit();
            return;
        }
        CKtvVariant moves;
        // The rate of 0 means that no rake is taken during the replay. The call changes m_c
        // itself, so the message below already shows the new pots.
        m_parser.FillMainPotsDataFromPlayerPots(m_nSeats, 0.0f, m_vecWinTotals, m_c, moves);
        const int nStreet = m_strStreet == "flop" ? 1 : m_strStreet == "turn" ? 2 : m_strStreet == "river" ? 3 : 0;
        if (nStreet == 0)
            return;
        m_c.iStreet = nStreet;
        // Taken before Emit appends the message, so the size is the index that the street's
        // message is about to get.
        const int32_t nIndex = static_cast<int32_t>(m_record.m_vecMessages.size());
        (nStreet == 1 ? m_record.m_iFlopIndex : nStreet == 2 ? m_record.m_iTurnIndex : m_record.m_iRiverIndex) = nIndex;
        // The moves are a vector holding the rows per pot. With the two numbers added, the data
        // reads [rows, 0, 1000].
        m_data = moves;
        m_data.AddToVector(0);
        m_data.AddToVector(1000);
        m_vecTags = {m_strStreet};
        Emit();
        SetAllBets(0);
    } else if (prev == EAction::FOLD || prev == EAction::RAISE || prev == EAction::CALL || prev == EAction::CHECK) {
        m_vecTags = {"act"};
        Emit();
    } else if (prev == EAction::POST_ANTE) {
        // The antes are emitted first as bets in front of the seats and then gathered into the
        // main pot: six antes of 10 make it {60, 0}. Clearing the bets leaves room for the blinds,
        // which are set rather than added.
        m_vecTags = {"antes"};
        Emit();
        int64_t llSum = 0;
        for (int64_t llBet : m_c.vecBets)
            llSum = Add(llSum, llBet);
        if (m_c.vecPots.empty())
            m_c.vecPots.emplace_back(llSum, 0);
        else
            m_c.vecPots.front() = {llSum, 0};
        SetAllBets(0);
    } else if (prev == EAction::SHOWDOWN) {
        // Without an open bet there is nothing to move, so no message is made here. The visible
        // cards are already in m_c and show up in the next message.
        if (std::none_of(m_c.vecBets.begin(), m_c.vecBets.end(), [](int64_t b) { return b > 0; }))
            return;
        m_parser.FillMainPotsDataFromPlayerPots(m_nSeats, 0.0f, m_vecWinTotals, m_c, m_data);
        m_vecTags = {"showcards"};
        Emit();
        SetAllBets(0);
    } else if (prev == EAction::WIN) {
        // Street 4 marks the end of the hand, after 1, 2 and 3 for flop, turn and river. The data
        // was gathered by AddWinData while the wins were applied.
        m_c.iStreet = 4;
        m_vecTags = {"finished", "winner"};
        Emit();
    }
}

// Packs the current state into one message by either of two paths, which must give equal contents.
// Tags and data belong to this message alone and are cleared at the end of both, as AddTriple and
// AddWinData would otherwise add to old data.
void CKtvPokerHandHistorySerializedJsonParser::CConverter::Emit()
{
    // Counted before the sections are built, so the message contains its own number.
    ++m_c.iMessageCounter;
    if (!m_parser.m_bPlainBuildPath) {
        EmitShared();
        return;
    }
    CKtvVariant c, p, payload;
    m_parser.BuildSectionCVariant(m_c, c);
    m_parser.BuildSectionPVariant(m_p, p);
    payload.AddToMap("c", std::move(c));
    payload.AddToMap("p", std::move(p));
    // A message without data has no "d" at all rather than an empty one.
    if (m_data.GetSize() > 0)
        payload.AddToMap("d", std::move(m_data));
    payload.AddToMap("hid", static_cast<unsigned long long>(m_record.m_ullHandId));
    payload.AddToMap("tid", kReplayTableId);

    CKtvVariant tags;
    tags.Reset(Type::VECTOR, true);
    for (auto const& strTag : m_vecTags)
        tags.AddToVector(strTag);
    CKtvObject message;
    message.AddParameter("tags", std::move(tags));
    message.AddParameter("payLoad", std::move(payload));
    message.AddParameter("hjid", kDummyJid);
    m_record.m_vecMessages.push_back(std::move(message));
    m_vecTags.clear();
    m_data.Clear();
}

// The message Emit builds, with the entries unchanged since the message before, the tags seen before, "hid", "tid"
// and "hjid" shared rather than built again.
void CKtvPokerHandHistorySerializedJsonParser::CConverter::EmitShared()
{
    CKtvVariant c, p;
    BuildSharedSectionC(c);
    BuildSharedSectionP(p);
    // The hand id is read once here and then reused, so the record must have its id before the
    // walk begins.
    if (!m_spHandId) {
        m_spHandId = std::make_shared<CKtvVariant>(static_cast<unsigned long long>(m_record.m_ullHandId));
        m_spTableId = std::make_shared<CKtvVariant>(kReplayTableId);
        m_spJid = std::make_shared<CKtvVariant>(kDummyJid);
    }
    CKtvVariant::VariantMap mapPayload;
    mapPayload.emplace("c", std::make_shared<CKtvVariant>(std::move(c)));
    mapPayload.emplace("p", std::make_shared<CKtvVariant>(std::move(p)));
    if (m_data.GetSize() > 0)
        mapPayload.emplace("d", std::make_shared<CKtvVariant>(std::move(m_data)));
    mapPayload.emplace("hid", m_spHandId);
    mapPayload.emplace("tid", m_spTableId);

    CKtvObject::ParameterMap mapMessage;
    mapMessage.emplace("tags", SharedTags());
    mapMessage.emplace("payLoad", std::make_shared<CKtvVariant>(std::move(mapPayload)));
    mapMessage.emplace("hjid", m_spJid);
    m_record.m_vecMessages.emplace_back(&mapMessage);
    m_vecTags.clear();
    m_data.Clear();
}

// A plain search is enough, since CloseGroup knows only a handful of tag lists. The comparison
// includes the order of the tags.
std::shared_ptr<CKtvVariant> CKtvPokerHandHistorySerializedJsonParser::CConverter::SharedTags()
{
    for (auto const& [vecTags, spTags] : m_vecTagsSeen) {
        if (vecTags == m_vecTags)
            return spTags;
    }
    auto spTags = std::make_shared<CKtvVariant>();
    spTags->Reset(Type::VECTOR, true);
    for (auto const& strTag : m_vecTags)
        spTags->AddToVector(strTag);
    m_vecTagsSeen.emplace_back(m_vecTags, spTags);
    return spTags;
}

// The same entries as BuildSectionCVariant, in the same order and of the same kinds.
void CKtvPokerHandHistorySerializedJsonParser::CConverter::BuildSharedSectionC(CKtvVariant& out)
{
    // A reference to the entries of the message before, so m_vecPreviousC may be replaced only
    // after the last entry has been compared.
    const CKtvVariant::VariantVector& prev = m_vecPreviousC;
    out.Clear();
    out.Reset(Type::VECTOR, true);
    auto& vec = out.AsVector();
    vec.reserve(18);
    vec.push_back(SharedString(m_c.strSeatNames, PreviousAt(prev, 0)));
    vec.push_back(SharedNumbers<int>(m_c.vecSeatStates, PreviousAt(prev, 1)));
    vec.push_back(SharedNumbers<long long>(m_c.vecStacks, PreviousAt(prev, 2)));
    vec.push_back(SharedNumbers<long long>(m_c.vecBets, PreviousAt(prev, 3)));
    vec.push_back(SharedPots(m_c.vecPots, PreviousAt(prev, 4)));
    vec.push_back(SharedTextOrEmpty(m_c.strShowdownCards, PreviousAt(prev, 5)));
    vec.push_back(SharedTextOrEmpty(m_c.strExtraText, PreviousAt(prev, 6)));
    vec.push_back(SharedTextOrEmpty(m_c.strBoardCards, PreviousAt(prev, 7)));
    // The six numbers take the places 8 to 13, and the fixed indexes go on at 14. A field added or
    // moved must shift those below it, and BuildSectionCVariant has to change in the same way.
    size_t i = 8;
    for (int32_t v : {m_c.iButtonSeat, m_c.iMessageCounter, m_c.iTournamentKind, m_c.iGameVariant, m_c.iGameKind,
                      m_c.iStreet})
        vec.push_back(SharedDouble(static_cast<double>(v), PreviousAt(prev, i++)));
    vec.push_back(SharedNumbers<int>(m_c.vecAvatarIds, PreviousAt(prev, 14)));
    vec.push_back(SharedDouble(static_cast<double>(m_c.llBigBlind), PreviousAt(prev, 15)));
    vec.push_back(SharedNumbers<int>(m_c.vecExtraSeatValues, PreviousAt(prev, 16)));
    vec.push_back(SharedDouble(static_cast<double>(m_c.llSmallBlind), PreviousAt(prev, 17)));
    // Copies pointers, not values, and does so before EmitShared moves the section into the
    // payload.
    m_vecPreviousC = vec;
}

// The same entries as BuildSectionPVariant.
void CKtvPokerHandHistorySerializedJsonParser::CConverter::BuildSharedSectionP(CKtvVariant& out)
{
    const CKtvVariant::VariantVector& prev = m_vecPreviousP;
    out.Clear();
    out.Reset(Type::VECTOR, true);
    auto& vec = out.AsVector();
    vec.reserve(6);
    vec.push_back(SharedString(m_p.strInstance, PreviousAt(prev, 0)));
    // A negative seat means that the viewer has no place at this table and is written as NONE, not
    // as a number.
    vec.push_back(m_p.iLocalSeat < 0 ? SharedNone(PreviousAt(prev, 1))
                                     : SharedInt(static_cast<int>(m_p.iLocalSeat), PreviousAt(prev, 1)));
    vec.push_back(SharedInt(static_cast<int>(m_p.iLocalValue), PreviousAt(prev, 2)));
    vec.push_back(SharedTextOrEmpty(m_p.strHoleCards, PreviousAt(prev, 3)));
    vec.push_back(SharedTextOrEmpty(m_p.strExtraText1, PreviousAt(prev, 4)));
    vec.push_back(SharedTextOrEmpty(m_p.strExtraText2, PreviousAt(prev, 5)));
    m_vecPreviousP = vec;
}

// Applies one action to the running state without emitting anything. Streets, showdowns and wins
// are handled even without a known seat; any other action whose name matches no seat is ignored.
void CKtvPokerHandHistorySerializedJsonParser::CConverter::ApplyAction(CKtvVariant const& action, EAction eAction)
{
    int s = -1;
    if (CKtvVariant const* pName = ScalarMember(action, "screenName")) {
        auto it = m_mapSeatByName.find(pName->AsString());
        if (it != m_mapSeatByName.end())
            s = it->second;
    }
    const int64_t a = Int64Of(action, "amount");
    if (eAction == EAction::STREET) {
        if (CKtvVariant const* pStreet = ScalarMember(action, "street"))
            m_strStreet = pStreet->AsString();
        CKtvVariant const* pCards = Member(action, "cards");
        if (pCards && (m_strStreet == "flop" || m_strStreet == "turn" || m_strStreet == "river")) {
            // The action brings only the new cards, which are added to those on the board:
            // "ahkd2c" becomes "ahkd2c9s" on the turn.
            m_c.strBoardCards += CardsOf(pCards);
            m_c.strBoardCards.ToLower();
            // When all players are all-in, streets follow one another without an act between them.
            // The flag gives each its own message and its own pot moves.
            m_bForceNewGroup = true;
        }
    } else if (eAction == EAction::SHOWDOWN) {
        // One place per seat, as in the seat names, and empty where a seat's cards were not
        // visible.
        for (int j = 0; j < m_nSeats; ++j) {
            if (j > 0)
                m_c.strShowdownCards += '|';
            m_c.strShowdownCards += m_vecVisible[j];
        }
    } else if (eAction == EAction::WIN) {
        const int nPot = PotIndexOf(action);
        if (s >= 0) {
            m_c.vecBets[s] = 0;
            m_c.vecStacks[s] = Add(m_c.vecStacks[s], a);
            // Set before AddWinData, which lists the seats marked as winners.
            m_vecWinner[s] = true;
            AddWinData(s, a, nPot);
        } else {
            // A win by an unknown name still leaves its trace in the pot, as seat -1 with amount
            // 0, and no stack changes.
            AddWinData(-1, 0, nPot);
        }
    } else if (s >= 0) {
        ApplySeatAction(action, eAction, s, a);
    }
}

// The actions that belong to one seat. The caller has made sure that s is a valid index; a is 0
// when the action has no amount.
void CKtvPokerHandHistorySerializedJsonParser::CConverter::ApplySeatAction(CKtvVariant const& action, EAction eAction,
                                                                            int s, int64_t a)
{
    const bool bViewer = s == m_p.iLocalSeat;
    if (eAction == EAction::POST_SB || eAction == EAction::POST_BB || eAction == EAction::POST_ANTE) {
        // Blinds and antes replace the bet, while "postnew" below adds to it. In each case the
        // amount also leaves the stack.
        m_c.vecBets[s] = a;
        m_c.vecStacks[s] = Sub(m_c.vecStacks[s], a);
        if (eAction == EAction::POST_BB)
            m_iBigBlindSeat = s;
        if (eAction == EAction::POST_ANTE)
            m_vecAntes[s] = a;
        if (BoolOf(action, "allIn"))
            m_c.vecSeatStates[s] = 2;
    } else if (eAction == EAction::POST_NEW) {
        m_c.vecBets[s] = Add(m_c.vecBets[s], a);
        m_c.vecStacks[s] = Sub(m_c.vecStacks[s], a);
    } else if (eAction == EAction::CARDS) {
        if (CKtvVariant const* pVisible = Member(action, "visible"))
            m_vecVisible[s] = CardsOf(pVisible);
        // The viewer's own cards come from "visible" if there are any, otherwise from "hidden".
        // Hidden cards are read for this seat alone.
        if (bViewer) {
            TKtvString<char> str = m_vecVisible[s];
            if (str.empty())
                str = CardsOf(Member(action, "hidden"));
            m_p.strHoleCards = str;
        }
    } else if (eAction == EAction::FOLD) {
        m_c.vecSeatStates[s] = 3;
        // A viewer who has folded holds no cards in the messages that follow, the one for this
        // fold included.
        if (bViewer) {
            m_p.strHoleCards.clear();
            m_p.strExtraText1.clear();
            m_p.strExtraText2.clear();
        }
        // The codes are 0 for fold, 1 for check, 2 for call, 3 for raise and 4 for a call or raise
        // that is all-in.
        AddTriple(s, 0, CKtvVariant(0));
    } else if (eAction == EAction::CHECK) {
        AddTriple(s, 1, CKtvVariant(0));
    } else if (eAction == EAction::CALL || eAction == EAction::RAISE) {
        // The amount is what is added now, not the new total: a bet of 20 with a raise of 60
        // becomes 80. Without an amount no new group is forced, so a following action of the same
        // name joins this message.
        if (Member(action, "amount")) {
            m_c.vecBets[s] = Add(m_c.vecBets[s], a);
            m_c.vecStacks[s] = Sub(m_c.vecStacks[s], a);
            m_bForceNewGroup = true;
        }
        int nCode = eAction == EAction::CALL ? 2 : 3;
        if (BoolOf(action, "allIn")) {
            m_c.vecSeatStates[s] = 2;
            nCode = 4;
        }
        AddTriple(s, nCode, CKtvVariant(static_cast<long long>(a)));
    } else if (eAction == EAction::MONEYBACK) {
        // Undoes the part of a bet that nobody matched: of a bet of 100 called for 60, 40 go back
        // to the stack and 60 stay in front of the seat.
        m_c.vecBets[s] = Sub(m_c.vecBets[s], a);
        m_c.vecStacks[s] = Add(m_c.vecStacks[s], a);
    } else if (eAction == EAction::SHOW) {
        // Only kept here. The winner data reads it, so a seat's "show" has to come before the
        // first win to appear there.
        if (CKtvVariant const* pCards = Member(action, "cards"))
            m_vecShown[s] = CardsOf(pCards);
    }
}

// The triples lie flat in one vector. Checks by seats 1 and 2 share a group and give [1, 1, 0, 2,
// 1, 0], so a reader has to take the values in threes.
void CKtvPokerHandHistorySerializedJsonParser::CConverter::AddTriple(int s, int nCode, CKtvVariant const& amount)
{
    if (m_data.GetType() != Type::VECTOR)
        m_data.Reset(Type::VECTOR, true);
    m_data.AddToVector(s);
    m_data.AddToVector(nCode);
    m_data.AddToVector(amount);
}

// Builds the winner data, whose places are: 0 net pot and rake, 1 seats that showed cards, 2 wins
// by pot, 3 and 4 zero rows, 5 an empty list, 6 winners with their cards. The first win of a group
// lays out all seven; later ones only add to place 2.
void CKtvPokerHandHistorySerializedJsonParser::CConverter::AddWinData(int s, int64_t a, int nPot)
{
    if (m_data.GetType() != Type::VECTOR || m_data.GetSize() == 0) {
        m_data.Reset(Type::VECTOR, true);
        m_data.AddToVector(Int64Vector({m_llNetPot, m_llRake}));
        CKtvVariant showing;
        showing.Reset(Type::VECTOR, true);
        for (int j = 0; j < m_nSeats; ++j)
            if (!m_vecShown[j].empty())
                showing.AddToVector(j);
        m_data.AddToVector(std::move(showing));
    }
    // A reference into m_data, so the sizes tested below also count what m_data.AddToVector has
    // added in between.
    auto& vecData = m_data.AsVector();
    if (vecData.size() < 3)
        vecData.push_back(std::make_shared<CKtvVariant>());
    CKtvVariant& pots = *vecData[2];
    if (pots.GetType() != Type::VECTOR)
        pots.Reset(Type::VECTOR, true);
    if (nPot >= 0) {
        // Pots are found by position, so lower ones not yet won are filled with empty lists: a
        // first win from pot 2 gives [[], [], [[seat, amount]]].
        while (pots.GetSize() <= static_cast<size_t>(nPot)) {
            CKtvVariant empty;
            empty.Reset(Type::VECTOR, true);
            pots.AddToVector(std::move(empty));
        }
        CKtvVariant pair;
        pair.Reset(Type::VECTOR, true);
        pair.AddToVector(s);
        pair.AddToVector(static_cast<long long>(a));
        pots.VectorAt(nPot)->AddToVector(std::move(pair));
    }
    if (vecData.size() < 4) {
        CKtvVariant zeros = Int64Vector(std::vector<int64_t>(m_nSeats, 0));
        CKtvVariant outer;
        outer.Reset(Type::VECTOR, true);
        outer.AddToVector(zeros);
        m_data.AddToVector(std::move(outer));
        if (vecData.size() < 5)
            m_data.AddToVector(std::move(zeros));
    }
    const bool bHasShowSlot = vecData.size() >= 6;
    if (!bHasShowSlot || vecData.size() == 6) {
        if (!bHasShowSlot) {
            while (vecData.size() < 5)
                vecData.push_back(std::make_shared<CKtvVariant>());
            CKtvVariant empty;
            empty.Reset(Type::VECTOR, true);
            m_data.AddToVector(std::move(empty));
        }
        CKtvVariant winners;
        winners.Reset(Type::VECTOR, true);
        for (int j = 0; j < m_nSeats; ++j) {
            if (!m_vecWinner[j])
                continue;
            CKtvVariant pair;
            pair.Reset(Type::VECTOR, true);
            pair.AddToVector(j);
            pair.AddToVector(m_vecShown[j]);
            winners.AddToVector(std::move(pair));
        }
        m_data.AddToVector(std::move(winners));
    }
}

CKtvPokerHandHistorySerializedJsonParser::CKtvPokerHandHistorySerializedJsonParser() = default;
CKtvPokerHandHistorySerializedJsonParser::~CKtvPokerHandHistorySerializedJsonParser() = default;

// Runs at the start of Parse, so after a failed parse the getters answer with empty values instead
// of the hand before.
void CKtvPokerHandHistorySerializedJsonParser::ResetResult()
{
    m_pParsedHistoryData.reset();
    m_strGameName.clear();
    m_iPokerTableType = POKER_TABLE_TYPE_NONE;
    m_ullGameId = 0;
}

// Checks the answer, reads settings and seats, sums the wins and then walks the actions. The
// result goes into a record of its own and reaches the members only at the end, so a refused hand
// leaves nothing half filled.
bool CKtvPokerHandHistorySerializedJsonParser::Parse(CKtvObject const& answer)
{
    ResetResult();
    m_bOverflow = false;
    CKtvVariant const* pStatus = ScalarMember(answer, "status");
    CKtvVariant const* pHand = Member(answer, "hhjson");
    if (answer.GetParameters().empty() || !pStatus || pStatus->GetType() != Type::STRING ||
        pStatus->AsString() != "ok" || !pHand || pHand->GetType() != Type::MAP)
        return false;
    CKtvVariant const* pGame = Member(*pHand, "game");
    CKtvVariant const* pSeats = Member(*pHand, "seats");
    CKtvVariant const* pActions = Member(*pHand, "actions");
    if (!pGame || pGame->GetType() != Type::MAP || !pSeats || pSeats->GetType() != Type::VECTOR || !pActions ||
        pActions->GetType() != Type::VECTOR || pActions->GetSize() == 0)
        return false;
    CKtvVariant const& game = *pGame;

    int64_t llSeats = Member(game, "seats") ? Int64Of(game, "seats") : 6;
    // Tables of 3 or 4 seats are laid out as 6, so seat numbers up to 6 are accepted for them too.
    if (llSeats == 3 || llSeats == 4)
        llSeats = 6;
    // Comes before the cast and before the converter, which sizes its vectors by this number.
    if (llSeats < ms_nMinSeats || llSeats > ms_nMaxSeats)
        return false;
    const int nSeats = static_cast<int>(llSeats);

    auto spRecord = std::make_shared<CHandMessageHistory>();
    CConverter conv(*this, *spRecord, nSeats);
    // ReadSeats finds the local seat by this name, so it has to be set first.
    conv.m_strViewer = StringOf(*pHand, "screenName");

    int32_t iTableType = POKER_TABLE_TYPE_CASH;
    uint64_t ullGameId = 0;
    // The presence of a tournament type decides between tournament and cash game. Any type other
    // than the two named below counts as SNG.
    if (CKtvVariant const* pType = ScalarMember(game, "tournamentType")) {
        ullGameId = ScalarMember(game, "tournamentId") ? ScalarMember(game, "tournamentId")->AsUInt64() : 0;
        TKtvString<char> const& strType = pType->AsString();
        iTableType = strType == "JPSNG" ? POKER_TABLE_TYPE_ZENTRIX
                     : strType == "MTT" ? POKER_TABLE_TYPE_MTT
                                        : POKER_TABLE_TYPE_SNG;
        conv.m_c.iTournamentKind = iTableType;
    } else {
        if (CKtvVariant const* pId = ScalarMember(game, "gameId"))
            ullGameId = pId->AsUInt64();
        if (StringOf(game, "variant") == "vortan")
            conv.m_c.iGameVariant = 2;
    }
    conv.m_c.llSmallBlind = Int64Of(game, "sb");
    conv.m_c.llBigBlind = Int64Of(game, "bb");
    const TKtvString<char> strName = StringOf(game, "name");
    if (Member(game, "button"))
        conv.m_c.iButtonSeat = static_cast<int32_t>(std::clamp<int64_t>(Int64Of(game, "button"), 0, nSeats) - 1);
    if (CKtvVariant const* pKind = ScalarMember(game, "game"))
        conv.m_c.iGameKind = pKind->AsString().CompareNoCase("holdem") == 0 ? 0 : 1;
    const int64_t llPot = Int64Of(game, "pot");
    conv.m_llRake = Int64Of(game, "rake");

    conv.ReadSeats(*pSeats);
    conv.ReadWinTotals(*pActions);

    CHandMessageHistory& record = *spRecord;
    record.m_ullHandId = ScalarMember(answer, "hid") ? ScalarMember(answer, "hid")->AsUInt64() : 0;
    record.m_bFinished = true;
    if (CKtvVariant const* p = ScalarMember(game, "timestamp"))
        record.m_ullTimestamp = p->AsUInt64();
    if (CKtvVariant const* p = ScalarMember(game, "zentrixBackground"))
        record.m_iBackgroundId = p->AsInt();
    if (CKtvVariant const* p = ScalarMember(game, "tournamentPrizePool"))
        record.m_llPrizePool = p->AsInt64();
    // Must stay ahead of the MTT block, where "themedBackground" can replace the id that is tested
    // here.
    if (record.m_iBackgroundId > 0)
        record.m_llBuyIn = BuyInFromName(strName);
    if (iTableType == POKER_TABLE_TYPE_MTT) {
        if (CKtvVariant const* p = ScalarMember(game, "mysteryProgressive"))
            record.m_bMysteryProgressive = p->AsBool();
        if (CKtvVariant const* p = ScalarMember(game, "themedBackground"))
            record.m_iBackgroundId = p->AsInt();
        if (CKtvVariant const* p = Member(game, "bounties"))
            record.m_varBounties.CopyFrom(*p);
        if (CKtvVariant const* p = Member(game, "bountyreveal"))
            record.m_varBountyReveal.CopyFrom(*p);
    }
    if (__builtin_sub_overflow(llPot, conv.m_llRake, &conv.m_llNetPot))
        SetOverflow();

    // An overflow in the win totals or the net pot makes the walk pointless, as its result would
    // be refused below anyway.
    if (!m_bOverflow)
        conv.WalkActions(*pActions);
    if (m_bOverflow)
        return false;
    m_pParsedHistoryData = std::move(spRecord);
    m_strGameName = strName;
    m_ullGameId = ullGameId;
    m_iPokerTableType = iTableType;
    return true;
}

// Null until a parse succeeds. The caller shares ownership, so a record it holds lives on when the
// next Parse drops the parser's own pointer.
std::shared_ptr<CKtvPokerHandHistorySerializedJsonParser::CHandMessageHistory>
CKtvPokerHandHistorySerializedJsonParser::GetParsedHistoryData() const
{
    return m_pParsedHistoryData;
}

TKtvString<char> const& CKtvPokerHandHistorySerializedJsonParser::GetGameName() const { return m_strGameName; }
uint64_t CKtvPokerHandHistorySerializedJsonParser::GetGameId() const { return m_ullGameId; }
int32_t CKtvPokerHandHistorySerializedJsonParser::GetPokerTableType() const { return m_iPokerTableType; }

// The plain counterpart of BuildSharedSectionC, with 18 entries known by position alone. The
// single numbers are stored as doubles, those in vectors as integers.
void CKtvPokerHandHistorySerializedJsonParser::BuildSectionCVariant(_SHandRecordPayLoadSectionC_ const& c,
                                                                    CKtvVariant& out) const
{
    out.Clear();
    out.Reset(Type::VECTOR, true);
    out.AsVector().reserve(18);
    out.AddToVector(c.strSeatNames);
    out.AddToVector(IntVector(c.vecSeatStates));
    out.AddToVector(Int64Vector(c.vecStacks));
    out.AddToVector(Int64Vector(c.vecBets));
    CKtvVariant pots;
    pots.Reset(Type::VECTOR, true);
    for (auto const& [llAmount, llRake] : c.vecPots)
        pots.AddToVector(Int64Vector({llAmount, llRake}));
    out.AddToVector(std::move(pots));
    out.AddToVector(TextOrEmpty(c.strShowdownCards));
    out.AddToVector(TextOrEmpty(c.strExtraText));
    out.AddToVector(TextOrEmpty(c.strBoardCards));
    for (int32_t v : {c.iButtonSeat, c.iMessageCounter, c.iTournamentKind, c.iGameVariant, c.iGameKind, c.iStreet})
        out.AddToVector(static_cast<double>(v));
    out.AddToVector(IntVector(c.vecAvatarIds));
    out.AddToVector(static_cast<double>(c.llBigBlind));
    out.AddToVector(IntVector(c.vecExtraSeatValues));
    out.AddToVector(static_cast<double>(c.llSmallBlind));
}

// Six entries by position, in step with BuildSharedSectionP.
void CKtvPokerHandHistorySerializedJsonParser::BuildSectionPVariant(_SHandRecordPayLoadSectionP_ const& p,
                                                                    CKtvVariant& out) const
{
    out.Clear();
    out.Reset(Type::VECTOR, true);
    out.AddToVector(p.strInstance);
    out.AddToVector(p.iLocalSeat < 0 ? CKtvVariant() : CKtvVariant(static_cast<int>(p.iLocalSeat)));
    out.AddToVector(static_cast<int>(p.iLocalValue));
    out.AddToVector(TextOrEmpty(p.strHoleCards));
    out.AddToVector(TextOrEmpty(p.strExtraText1));
    out.AddToVector(TextOrEmpty(p.strExtraText2));
}

// Moves the bets into the pots, guided by what each pot pays in the end, and records a row of
// amounts per seat for each pot. Bets {20, 50, 50} with totals {60, 60} and empty pots give the
// rows {20, 20, 20} and {0, 30, 30}, and two pots of 60.
void CKtvPokerHandHistorySerializedJsonParser::FillMainPotsDataFromPlayerPots(int nSeats, float fRakeRate,
                                                                              std::vector<int64_t> const& vecWinTotals,
                                                                              _SHandRecordPayLoadSectionC_& c,
                                                                              CKtvVariant& out)
{
    auto checked = [this](bool bOverflow) {
        if (bOverflow)
            SetOverflow();
    };
    const size_t nCount = std::min<size_t>(std::max(nSeats, 0), c.vecBets.size());
    auto& vecBets = c.vecBets;
    // Returned money can push a bet below zero. Such a bet counts as nothing, so it can't lower
    // the sum.
    for (size_t j = 0; j < nCount; ++j)
        vecBets[j] = std::max<int64_t>(vecBets[j], 0);
    int64_t b = 0;
    for (size_t j = 0; j < nCount; ++j)
        checked(__builtin_add_overflow(b, vecBets[j], &b));
    int64_t llRake = 0;
    if (fRakeRate > 0.0f && b > 0) {
        // Rounded to the nearest whole: a rate of 0.05 on 200 takes 10. Comparing with b before
        // the cast keeps the rake from exceeding the bets.
        const double dRake = std::floor(static_cast<float>(b) * fRakeRate + 0.5f);
        if (dRake >= static_cast<double>(b))
            llRake = b;
        else if (dRake > 0.0)
            llRake = static_cast<int64_t>(dRake);
    }
    b -= llRake;

    CKtvVariant entries;
    entries.Reset(Type::VECTOR, true);
    const std::vector<int64_t> vecZeros(nCount, 0);
    // With nothing to move the pots stay untouched, and the row of zeros keeps the shape that
    // readers of the data expect.
    if (b <= 0) {
        entries.AddToVector(Int64Vector(vecZeros));
    } else {
        for (size_t k = 0; k < vecWinTotals.size(); ++k) {
            const int64_t e = vecWinTotals[k];
            if (c.vecPots.size() <= k)
                c.vecPots.resize(k + 1, {0, 0});
            auto& pot = c.vecPots[k];
            const int64_t f = pot.first;
            // This pot already holds all it will pay, so it takes no more, and the bets go on to
            // the next pot.
            if (e == f) {
                entries.AddToVector(Int64Vector(vecZeros));
                continue;
            }
            int64_t llTotal = 0;
            checked(__builtin_add_overflow(b, f, &llTotal));
            checked(__builtin_add_overflow(pot.second, llRake, &pot.second));
            // The pot can take all that is left: it gets every remaining bet, the bets become 0
            // and no later pot is looked at. In the example this is pot 1, with 60 against 0 + 60.
            if (e >= llTotal) {
                pot.first = llTotal;
                entries.AddToVector(Int64Vector(std::vector<int64_t>(vecBets.begin(), vecBets.begin() + nCount)));
                std::fill(vecBets.begin(), vecBets.begin() + nCount, 0);
                break;
            }
            pot.first = e;
            // The smallest open bet is the level that all seats still betting can match, 20 in the
            // example. It is taken from each of them, and the rest, {0, 30, 30}, waits for the
            // next pot.
            int64_t g = 0;
            for (size_t j = 0; j < nCount; ++j)
                if (vecBets[j] > 0 && (g == 0 || vecBets[j] < g))
                    g = vecBets[j];
            std::vector<int64_t> vecEntry(nCount, 0);
            for (size_t j = 0; j < nCount; ++j) {
                if (vecBets[j] > 0) {
                    vecEntry[j] = g;
                    vecBets[j] -= g;
                }
            }
            entries.AddToVector(Int64Vector(vecEntry));
            int64_t llMoved = 0;
            // The sum left shrinks by what the pot gained, from 120 to 60 in the example, and the
            // next pot is measured against it.
            checked(__builtin_sub_overflow(e, f, &llMoved));
            checked(__builtin_sub_overflow(b, llMoved, &b));
        }
    }
    // Anything the caller had in out is replaced, so further values, such as the two numbers for a
    // street, must be added after the call.
    out.Clear();
    out.Reset(Type::VECTOR, true);
    out.AddToVector(std::move(entries));
}

} // namespace ktvpokerlib
