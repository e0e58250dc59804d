#include "base/text/polishorder.h"

#include "platform/win/collate.h"

int ComparePolishText(std::string_view a, std::string_view b) {
  return platform::win::ComparePolish(a, b, false);
}

std::string PolishTextSortKey(std::string_view text) {
  return platform::win::PolishSortKey(text, false);
}
