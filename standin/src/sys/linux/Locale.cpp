// Preferred languages on Linux, from the locale variables the C library and the message catalogues read.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "sys/Overrides.h"

namespace standin::sys {

namespace {

// A scripted list wins outright; otherwise the LANGUAGE entries come first, followed by one locale
// variable. Each entry is converted to a tag, and unusable or repeated ones are dropped, so the
// order of first appearance is the order of preference. A variable set to an empty string counts
// as unset.
const char* Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

void AddTag(std::vector<std::string>& tags, std::string_view locale)
{
    std::optional<std::string> tag = LanguageTagFromLocale(locale);
    if (tag && std::find(tags.begin(), tags.end(), *tag) == tags.end())
        tags.push_back(std::move(*tag));
}

} // namespace

std::optional<std::string> LanguageTagFromLocale(std::string_view locale)
{
    // language[_territory][.codeset][@modifier]
    const size_t cut = locale.find_first_of(".@");
    if (cut != std::string_view::npos)
        locale = locale.substr(0, cut);
    if (locale.empty())
        return std::nullopt;
    if (locale == "C" || locale == "POSIX")
        return std::string("en");
    std::string tag;
    for (char c : locale) {
        if (c == '_' || c == '-')
            tag.push_back('-');
        else if (std::isalnum(static_cast<unsigned char>(c)))
            tag.push_back(c);
        else
            return std::nullopt;
    }
    // The tag is not empty here, since each character of a non-empty locale added one, so front
    // and back are valid.
    if (tag.front() == '-' || tag.back() == '-')
        return std::nullopt;
    return tag;
}

std::vector<std::string> PreferredLanguages()
{
    {
        detail::Overrides& o = detail::GetOverrides();
        std::lock_guard<std::mutex> lock(o.mutex);
        if (o.languages)
            return *o.languages;
    }
    std::vector<std::string> tags;
    if (const char* list = Variable("LANGUAGE")) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            // For the last entry colon is npos, and substr then takes the whole remainder.
            AddTag(tags, rest.substr(0, colon));
            if (colon == std::string_view::npos)
                break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = Variable(name)) {
            AddTag(tags, value);
            // The first variable set ends the search even when its value yields no tag.
            break;
        }
    }
    return tags;
}

} // namespace standin::sys
