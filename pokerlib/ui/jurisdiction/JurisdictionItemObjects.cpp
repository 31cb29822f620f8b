/*
 * Holds the lookups, time texts and colour rules that the jurisdiction items share. Object lookups
 * return null or an empty list when nothing is found, and SetVisible accepts null, so items can
 * work with layouts that lack some objects. Colour steps pass through ReadTimeLimitColors first,
 * which checks and normalises them; TimeLimitColor relies on that and reads them without further
 * checks.
 */
#include "pokerlib/ui/jurisdiction/JurisdictionItemObjects.h"

#include <cmath>
#include <limits>
#include <string>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib::jurisdictionui {

namespace {

// A whole number within [llMin, llMax] of an integer kind, or of a real kind with no fraction.
bool WholeNumber(const CKtvVariant* pValue, long double ldMin, long double ldMax, long long& llOut)
{
    if (!dbread::IsNumber(pValue))
        return false;
    const CKtvVariant::Type eType = pValue->GetType();
    long double ldValue = 0;
    if (eType == CKtvVariant::Type::FLOAT || eType == CKtvVariant::Type::DOUBLE) {
        const double dValue = pValue->AsDouble();
        // Rejects NaN, infinities and fractions: 3.0 passes, 2.5 does not.
        if (!std::isfinite(dValue) || std::trunc(dValue) != dValue)
            return false;
        ldValue = dValue;
    } else if (eType == CKtvVariant::Type::UINT64) {
        // Read as unsigned, because values above the signed 64-bit maximum do not fit the signed
        // read below.
        ldValue = static_cast<long double>(pValue->AsUInt64());
    } else {
        ldValue = static_cast<long double>(pValue->AsInt64());
    }
    // The range is tested before the cast, and llOut stays untouched on failure.
    if (ldValue < ldMin || ldValue > ldMax)
        return false;
    llOut = static_cast<long long>(ldValue);
    return true;
}

} // namespace

libzarn::IDisplayObject* Find(libzarn::IStage& stage, const char* pszId, libzarn::IDisplayObject* pParent)
{
    // A parent limits the search to that object; without one the whole stage is searched.
    if (pParent)
        return stage.GetDisplayObject(TKtvString<char>(pszId), pParent);
    return stage.GetDisplayObject(std::string(pszId));
}

libzarn::CTextField* FindText(libzarn::IStage& stage, const char* pszId)
{
    // Gives null both when the id is not found and when the object is not a text field.
    return dynamic_cast<libzarn::CTextField*>(Find(stage, pszId));
}

void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

std::vector<libzarn::IDisplayObject*> FindSpecialActionButtons(libzarn::IStage& stage, const char* pszCode,
                                                               libzarn::IDisplayObject* pParent)
{
    std::vector<libzarn::IDisplayObject*> vecButtons;
    const std::shared_ptr<libzarn::CEventListener> spListener =
        CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener();
    for (int i = 0; i < MAX_SPECIAL_ACTION_BUTTONS; ++i) {
        const std::string strId = std::string(pszCode) + "JurisdictionSpecialActionButton" + std::to_string(i);
        libzarn::IDisplayObject* pButton = Find(stage, strId.c_str(), pParent);
        // Numbering starts at 0 and the first gap ends the search: with buttons 0, 1 and 3
        // present, only 0 and 1 are returned.
        if (!pButton)
            break;
        // The dispatcher keeps one entry per listener, so a record looked up again adds nothing twice.
        if (spListener)
            pButton->AddEventListener(spListener);
        vecButtons.push_back(pButton);
    }
    return vecButtons;
}

TKtvString<char> SpecialButtonsContainerId(const char* pszCode)
{
    return TKtvString<char>((std::string(pszCode) + "JurisdictionSpecialButtonsContainer").c_str());
}

std::shared_ptr<IKtvPokerAppDB> AppDatabase()
{
    return CKtvPokerLibApplicationFactory::GetAppDatabase();
}

int64_t LoggedInTime()
{
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = AppDatabase();
    return spDatabase ? spDatabase->GetLoggedInTime() : 0;
}

TKtvString<char> LoginDurationText(int64_t llLoginTime)
{
    const int64_t llElapsed = CDateTimeUtil::GetTimestamp() - llLoginTime;
    // A login time ahead of the clock would give a negative duration, so it is shown as zero.
    return CDateTimeUtil::FormatTimeLeft(llElapsed > 0 ? llElapsed : 0, true, true);
}

std::vector<std::shared_ptr<CKtvVariant>> ReadTimeLimitColors(const CKtvVariant* pValue)
{
    std::vector<std::shared_ptr<CKtvVariant>> vecSteps;
    if (!dbread::IsVector(pValue))
        return vecSteps;
    for (const auto& spStep : pValue->AsVector()) {
        // The limit counts kept steps, so malformed entries do not use it up.
        if (vecSteps.size() >= MAX_TIME_LIMIT_COLOR_STEPS)
            break;
        long long llThreshold = 0;
        long long llColor = 0;
        // A step needs a threshold in the signed 32-bit range and a colour from 0 to 4294967295;
        // one that fails is skipped and the rest are still read.
        if (!spStep || dbread::VectorSize(spStep.get()) < 2 ||
            !WholeNumber(dbread::At(*spStep, 0), std::numeric_limits<int32_t>::min(),
                         std::numeric_limits<int32_t>::max(), llThreshold) ||
            !WholeNumber(dbread::At(*spStep, 1), 0, std::numeric_limits<uint32_t>::max(), llColor))
            continue;
        // A fresh two-element copy fixes the types as int32 and uint32 and drops further elements.
        auto spKept = std::make_shared<CKtvVariant>();
        spKept->Reset(CKtvVariant::Type::VECTOR);
        spKept->AddToVector(CKtvVariant(static_cast<int32_t>(llThreshold)));
        spKept->AddToVector(CKtvVariant(static_cast<uint32_t>(llColor)));
        vecSteps.push_back(spKept);
    }
    return vecSteps;
}

uint32_t TimeLimitColor(const std::vector<std::shared_ptr<CKtvVariant>>& vecSteps, int32_t nTimeLeft)
{
    // The first step whose threshold is at least the time left wins, so order matters. With
    // thresholds 60 and 300, a time left of 60 takes the first colour, 61 the second and 301 the
    // default; with 300 listed first, the step for 60 would never be reached.
    for (const auto& spStep : vecSteps) {
        if (nTimeLeft <= dbread::Int(dbread::At(*spStep, 0)))
            return dbread::UInt(dbread::At(*spStep, 1));
    }
    return DEFAULT_TIME_LIMIT_COLOR;
}

} // namespace ktvpokerlib::jurisdictionui
