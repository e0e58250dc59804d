#pragma once

#include <cstdint>
#include <string>

namespace classbrowse {

// Code text of a Nomexa record: "Sekcja %d" (k1 = 255), "Dział %d" (k2 = 255),
// else "%02d%02d" followed by " %02d" for each of k3 and k4 that is not 255.
std::string NomexaCodeText(int k1, int k2, int k3, int k4);

// Code text of a Klasora value: a section letter ('A' + low byte) from
// 0xFFFF00 on; otherwise its digits ("0" and v - 10 000 000 from 10 000 000
// on) with a dot before every digit at an even position from 2 on.
std::string KlasoraCodeText(std::uint32_t value);

// A code may be chosen; a heading (section, chapter) may not.
inline bool IsCodeText(const std::string& text) {
  return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

}  // namespace classbrowse
