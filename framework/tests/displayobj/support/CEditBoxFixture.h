#pragma once
// An edit box on a stage whose layout pass is switched off (so the box brings its geometry up to date at once),
// drawn with the fixed-box fake font: every character is 8 x 16 pixels. Records the box's events and messages.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/CDevice.h"
#include "framework/displayobj/text/CEditBox.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tests/support/CFakeTTFont.h"
#include "framework/tests/support/CManualClock.h"

namespace ktvtest {

class CEditBoxFixture : public ::testing::Test {
protected:
    static constexpr int GLYPH = CFakeTTFont::GLYPH_WIDTH;
    static constexpr int LINE = CFakeTTFont::LINE_HEIGHT;

    void SetUp() override
    {
        m_spFont = std::make_shared<CFakeTTFont>();
        auto font = m_spFont;
        libzarn::CTextField::SetFontResolver(
            [font](const TKtvString<char>& name) -> std::shared_ptr<libzarn::ITTFont> {
                return name == "fake" ? font : nullptr;
            });
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spStage->SetSize(800, 600);
        m_spStage->SetViewport(libzarn::TRect<int>(0, 0, 800, 600));
        m_spStage->DisableStageLayoutMode(true);
        m_spClock = std::make_shared<CManualClock>();
    }
    void TearDown() override
    {
        if (m_spBox)
            m_spBox->RemoveFromParent(false);
        libzarn::CTextField::SetFontResolver({});
        libzarn::CDevice::SetDeviceTypeForTesting(0);
    }

    // A box of the definition's keys (after "font": "fake"), 200 x 32 at (10, 20), focused.
    libzarn::CEditBox& Make(CKtvVariant definition = CKtvVariant(), bool focus = true, int width = 200,
                            int height = 32)
    {
        if (definition.GetType() != CKtvVariant::Type::MAP)
            definition.AddToMap("font", "fake");
        else if (!definition.KeyExists("font"))
            definition.AddToMap("font", "fake");
        m_spBox = std::static_pointer_cast<libzarn::CEditBox>(libzarn::CEditBox::CreateWithInit(definition));
        m_spBox->SetClock(m_spClock);
        m_spBox->SetPos(10, 20);
        m_spBox->SetSize(width, height);
        m_spStage->AddChild(m_spBox, false);
        for (const char* name : {libzarn::IEditBox::EVENT_TEXT_CHANGED, libzarn::IEditBox::EVENT_SET_FOCUS,
                                 libzarn::IEditBox::EVENT_KILL_FOCUS}) {
            auto listener = libzarn::CEventListener::Create(name, [this, name](libzarn::IEvent* event) {
                std::string entry = name;
                if (event && event->GetUserData() && entry == libzarn::IEditBox::EVENT_TEXT_CHANGED)
                    entry += std::string(":") + static_cast<const char*>(event->GetUserData());
                m_vecEvents.push_back(entry);
            });
            m_spBox->AddEventListener(listener);
            m_vecListeners.push_back(listener);
        }
        if (focus)
            m_spBox->SetFocusedState(true);
        m_vecEvents.clear();
        m_window.ClearMessages();
        return *m_spBox;
    }

    static CKtvVariant Key(int key, int character = 0, bool shift = false, bool cmd = false)
    {
        CKtvVariant m;
        m.AddToMap("key", key);
        m.AddToMap("char", character);
        m.AddToMap("shift", shift);
        m.AddToMap("cmd", cmd);
        return m;
    }
    bool Press(int key, bool shift = false, bool cmd = false) { return m_spBox->OnKeyDown(Key(key, 0, shift, cmd)); }
    void Type(const std::wstring& text)
    {
        for (wchar_t c : text)
            m_spBox->OnKeyDown(Key(0, static_cast<int>(c)));
    }
    // A pointer message at a point in the box's own coordinates.
    CKtvVariant At(int x, int y, bool shift = false) const
    {
        CKtvVariant m;
        m.AddToMap("xstage", x + m_spBox->GetPosX());
        m.AddToMap("ystage", y + m_spBox->GetPosY());
        m.AddToMap("shift", shift);
        return m;
    }
    std::vector<int> MessageIds()
    {
        std::vector<int> ids;
        for (const auto& m : m_window.Messages())
            ids.push_back(m.id);
        return ids;
    }
    // Runs the box's own measure and layout pass, as the stage would with its layout switched on.
    void LayOut()
    {
        const int w = m_spBox->GetWidth();
        const int h = m_spBox->GetHeight();
        m_spBox->Measure(0x40000000 | w, 0x40000000 | h);
        m_spBox->Layout(m_spBox->GetPosX(), m_spBox->GetPosY(), m_spBox->GetPosX() + w, m_spBox->GetPosY() + h);
    }
    std::string Text() const { return m_spBox->GetText().c_str(); }

    CRecordingWindow m_window;
    std::shared_ptr<CFakeTTFont> m_spFont;
    std::shared_ptr<libzarn::CStage> m_spStage;
    std::shared_ptr<CManualClock> m_spClock;
    std::shared_ptr<libzarn::CEditBox> m_spBox;
    std::vector<std::shared_ptr<libzarn::CEventListener>> m_vecListeners;
    std::vector<std::string> m_vecEvents;
};

} // namespace ktvtest
