#pragma once
// The chat page, compiled into the program from chat.html, chat.css and chat.js (UTF-8),
// and the program's icon.
#include <string_view>

namespace fragolin {

std::string_view ChatPageHtml();
std::string_view ChatPageCss();
std::string_view ChatPageScript();
std::string_view ChatPageIcon();

}  // namespace fragolin
