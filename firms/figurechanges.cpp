/*
 * Holds one listener for the whole process: installing swaps it, and telling calls it
 * synchronously.
 */
#include "firms/figurechanges.h"

#include <utility>

namespace {

SourceFiguresListener& Listener() {
  // Built on first use, so a listener can be installed even during static initialization.
  static SourceFiguresListener listener;
  return listener;
}

}  // namespace

SourceFiguresListener SetSourceFiguresListener(SourceFiguresListener listener) {
  return std::exchange(Listener(), std::move(listener));
}

void TellSourceFiguresChanged(bool isFirm, std::int32_t sourceId, const std::vector<std::uint16_t>& months) {
  if (months.empty() || !Listener()) return;
  // A copy: the listener may install another while it runs.
  const SourceFiguresListener listener = Listener();
  listener(isFirm, sourceId, months);
}
