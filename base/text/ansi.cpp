/*
 * Converts texts between UTF-8 and Windows-1250 by passing them to the platform layer's code page
 * functions.
 */
#include "base/text/ansi.h"

#include "platform/win/codepage.h"

std::string AnsiToUtf8(std::string_view text) {
  return platform::win::ToUtf8(text, platform::win::CodePage::Windows1250);
}

std::string Utf8ToAnsi(std::string_view text) {
  return platform::win::FromUtf8(text, platform::win::CodePage::Windows1250);
}
