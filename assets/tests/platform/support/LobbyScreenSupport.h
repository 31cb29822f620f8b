#pragma once
// Shared steps of the reference-frame tests over the bundle's lobby: the English text of a label, an object of the
// stage found by its id, its text read or set, the lobby as it looks once logged in, JSON texts read as the server
// reader reads them, and a screen's frame checked against its reference.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/support/CReferenceFrameCheck.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvbundletest::lobbyscreen {

// The value of a JSON text as the server reader builds it.
inline CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

// The label's text in the loaded language with "{0}" replaced by the argument; the label itself without a language.
inline std::string Label(const char* pszLabel, const std::string& strArgument = "")
{
    libzarn::CLangLocalizer* pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr);
    std::string strText = pLocalizer ? pLocalizer->GetText(pszLabel, true).c_str() : pszLabel;
    if (const size_t nAt = strText.find("{0}"); nAt != std::string::npos)
        strText.replace(nAt, 3, strArgument);
    return strText;
}

// The stage's object of the id; a test failure and an exception when there is none.
inline libzarn::IDisplayObject& Find(libzarn::IStage& stage, const char* pszId)
{
    libzarn::IDisplayObject* pObject = stage.GetDisplayObject(std::string(pszId));
    EXPECT_NE(pObject, nullptr) << pszId;
    if (!pObject)
        throw std::runtime_error(pszId);
    return *pObject;
}

// The text of the stage's text field of the id, or "<none>" when the object is no text field.
inline std::string Text(libzarn::IStage& stage, const char* pszId)
{
    auto* pText = static_cast<libzarn::ITextField*>(
        Find(stage, pszId).QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    return pText ? std::string(pText->GetText().c_str()) : "<none>";
}

inline void SetText(libzarn::IDisplayObject& object, const std::string& strText)
{
    auto* pText = static_cast<libzarn::ITextField*>(object.QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    ASSERT_NE(pText, nullptr) << object.GetID();
    pText->SetText(strText.c_str());
}

// The lobby as the player sees it once logged in: version and clock in the top bar, the content area and the
// bottom bar shown (their views fill them as they land).
inline void PrepareLoggedInLobby(libzarn::IStage& stage)
{
    SetText(Find(stage, "lobbyTopBarVersionText"), Label("lobby.navigationMenu.version", "1.0.0 (1)"));
    SetText(Find(stage, "genericClockControl"), "18:45");
    Find(stage, "lobbyMainSDIContainer").SetVisible(true);
    Find(stage, "lobbyBottomBarButtonsContainer").SetVisible(true);
    Find(stage, "lobbyMainMenuButton").SetEnabled(true);
}

inline void Check(const char* pszName, const CScreenRun::SScreen& screen)
{
    CReferenceFrameCheck::Check(pszName, screen);
}

} // namespace ktvbundletest::lobbyscreen
