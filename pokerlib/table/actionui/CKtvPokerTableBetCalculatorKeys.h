#pragma once
// The bet calculator's keypad without display objects: the typed text (at most 12 characters typed), the amount it
// gives against the table's kind and display choices, one step up or down within the limits, and the keys' states.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "pokerlib/table/actionui/CKtvPokerTableBetAmounts.h"

namespace ktvpokerlib {

class CKtvPokerTableBetCalculatorKeys {
public:
    static constexpr size_t MAX_TYPED = 12;
    // Writes an amount as the text the decrease and increase keys show.
    using Formatter = std::function<std::string(int64_t)>;

    // The limits are round totals (chips to add plus the hero's round contribution); a minimum above the maximum is
    // taken as the maximum.
    void SetLimits(int64_t llMin, int64_t llMax, int64_t llStep);
    // The table's kind and display choices the text is read against (the limits of the context are not used).
    void SetContext(const CKtvPokerTableBetAmounts::SInputContext& context) { m_context = context; }
    // Empty text and a value of 0, as every showing starts.
    void Reset();

    // Each key answers whether it changed the text or the value. A step lands within the limits, also from a typed
    // amount past the maximum.
    bool PressDigit(int nDigit);
    bool PressDecimal();
    bool PressDelete();
    bool PressDecrease(const Formatter& format);
    bool PressIncrease(const Formatter& format);

    bool CanSubmit() const { return m_llValue >= m_llMin; }
    bool CanDelete() const { return !m_strText.empty(); }
    bool CanDecrease() const { return m_llValue > m_llMin; }
    bool CanIncrease() const { return m_llValue < m_llMax; }
    bool CanDecimal() const { return m_strText.find('.') == std::string::npos; }

    int64_t GetValue() const { return m_llValue; }
    // What a submit hands over: the value within the limits (typing can pass the maximum).
    int64_t GetSubmitValue() const { return CKtvPokerTableBetAmounts::Clamp(m_llValue, m_llMin, m_llMax); }
    const std::string& GetText() const { return m_strText; }
    int64_t GetMin() const { return m_llMin; }
    int64_t GetMax() const { return m_llMax; }
    int64_t GetStep() const { return m_llStep; }
    void SetValue(int64_t llValue) { m_llValue = llValue; }

    // The typed text as a round total: "," is the decimal point; tournaments on whole chips below the maximum, play
    // in cents as an integer, big blinds rounded up on cash tables and never below the minimum.
    static int64_t ParseText(std::string_view text, const CKtvPokerTableBetAmounts::SInputContext& context,
                             int64_t llMin, int64_t llMax);

private:
    void Recompute();

    CKtvPokerTableBetAmounts::SInputContext m_context;
    int64_t m_llMin = 0;
    int64_t m_llMax = 0;
    int64_t m_llStep = 0;
    int64_t m_llValue = 0;
    std::string m_strText;
};

} // namespace ktvpokerlib
