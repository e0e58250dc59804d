#include "baseui/report/export/producedfile.h"

#include <utility>

namespace {
ProducedFileHandler& ProducedFileSlot() {
  static ProducedFileHandler handler;
  return handler;
}
}  // namespace

ProducedFileHandler SetProducedFileHandler(ProducedFileHandler handler) {
  return std::exchange(ProducedFileSlot(), std::move(handler));
}

void NotifyProducedFile(bool ofOwner, long objectId, const std::string& path,
                        const std::string& description, const std::string& name) {
  if (ProducedFileSlot()) ProducedFileSlot()(ofOwner, objectId, path, description, name);
}
