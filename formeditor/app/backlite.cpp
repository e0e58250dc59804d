#include "formeditor/app/backlite.h"

#include <algorithm>

#include "base/settings/registrystore.h"
#include "platform/win/registry.h"

namespace pw = platform::win;

int ReadBacklite() {
  const auto v = pw::RegQueryValue(pw::RegRoot::CurrentUser, ProgramRegistryKeyPath(""), "Backlite");
  if (!v || v->type != pw::RegType::Binary || v->binary.empty()) return 0;
  return v->binary[0];
}

bool WriteBacklite(int value) {
  const unsigned char byte = static_cast<unsigned char>(std::clamp(value, 0, 255));
  return pw::RegSetValue(pw::RegRoot::CurrentUser, ProgramRegistryKeyPath(""), "Backlite",
                         pw::RegValue::Binary({byte})) == pw::kErrorSuccess;
}

int BackliteSliderPosition(int value) { return 11 - std::min(value, 11); }

int BackliteOfSliderPosition(int position) { return position == 0 ? 255 : 11 - position; }
