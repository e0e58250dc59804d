#include "platform/testing/tempnames.h"

#include "platform/win/processspace.h"

namespace kalder::testing {

std::string AsideName(const std::string& file, long pid, long n, const std::string& tag) {
  const std::string space = tag.empty() ? platform::win::ProcessSpaceTag() : tag;
  return "." + file + "." + (space.empty() ? "" : space + ".") + std::to_string(pid) + "." +
         std::to_string(n) + ".tmp";
}

std::string OtherSpaceTag() {
  std::string tag = platform::win::ProcessSpaceTag();
  if (tag.empty()) return "00000000";
  tag[0] = tag[0] == '0' ? '1' : '0';
  return tag;
}

}  // namespace kalder::testing
