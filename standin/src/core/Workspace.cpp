#include "standin/ui/Workspace.h"

#include <cctype>
#include <string>

#include "core/Context.h"

namespace standin::ui {

// A scheme (a letter, then letters, digits, "+", "-" or "."), a colon, and then only the printable ASCII
// characters a URL may carry; spaces, controls, quotes, angle brackets and non-ASCII bytes must be escaped.
bool Workspace::IsValidURL(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 >= url.size()) return false;
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  for (size_t i = 1; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  static constexpr std::string_view kForbidden = " \"<>\\^`{|}";
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F || kForbidden.find(ch) != std::string_view::npos) return false;
  }
  return true;
}

bool Workspace::OpenURL(std::string_view utf8) {
  if (!IsValidURL(utf8)) return false;
  auto ctx = detail::Context::Acquire();
  return ctx && ctx->GetBackend().OpenURL(std::string(utf8));
}

}  // namespace standin::ui
