#pragma once
// The chat page, compiled into the program from chat.html, chat.css and chat.js (UTF-8).
#include <string_view>

namespace fragolin {

std::string_view ChatPageHtml();
std::string_view ChatPageCss();
std::string_view ChatPageScript();

}  // namespace fragolin
