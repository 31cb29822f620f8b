#pragma once
// Reads back what a promotion page shows on a view harness's stage: an object by id, whether it is visible, a text
// field's text and a row of digit cells ('.' for an empty cell, '?' for a missing one).

#include <string>

#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace ktvpokertest {

class CPromotionPageReader {
public:
    explicit CPromotionPageReader(const CViewHarnessModule* pHarness) : m_pHarness(pHarness) {}

    libzarn::IDisplayObject* Object(const std::string& strId) const
    {
        return m_pHarness ? m_pHarness->Find(strId).get() : nullptr;
    }
    bool Visible(const std::string& strId) const
    {
        libzarn::IDisplayObject* pObject = Object(strId);
        return pObject && pObject->GetVisible();
    }
    libzarn::ITextField* Field(const std::string& strId) const
    {
        libzarn::IDisplayObject* pObject = Object(strId);
        return pObject ? static_cast<libzarn::ITextField*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                       : nullptr;
    }
    std::string Text(const std::string& strId) const
    {
        libzarn::ITextField* pField = Field(strId);
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    std::string Digits(const std::string& strPrefix, int nCount = 6) const
    {
        std::string strDigits;
        for (int n = 0; n < nCount; ++n) {
            auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(Object(strPrefix + std::to_string(n)));
            strDigits += !pCell ? '?' : pCell->GetDigit() ? pCell->GetDigit() : '.';
        }
        return strDigits;
    }

private:
    const CViewHarnessModule* m_pHarness;
};

} // namespace ktvpokertest
