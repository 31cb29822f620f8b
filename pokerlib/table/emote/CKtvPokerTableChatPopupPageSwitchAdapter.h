#pragma once
// The emote popup's pages for its page switch: one page per emote group, made on first use, shown when the
// switch takes it and hidden when the switch lets it go (except while the orientation changes).

#include <memory>

#include "framework/displayobj/pages/IPageSwitchAdapter.h"

namespace ktvpokerlib {

class CKtvPokerTableChatPopup;

class CKtvPokerTableChatPopupPageSwitchAdapter : public libzarn::IPageSwitchAdapter {
public:
    explicit CKtvPokerTableChatPopupPageSwitchAdapter(CKtvPokerTableChatPopup* pPopup) : m_pPopup(pPopup) {}

    int GetPagesCount() override;
    std::shared_ptr<libzarn::IDisplayObject> GetPageContainerInstance(int nIndex) override;
    void DetachPage(int nIndex, const std::shared_ptr<libzarn::IDisplayObject>& spPage) override;

private:
    CKtvPokerTableChatPopup* m_pPopup;
};

} // namespace ktvpokerlib
