#include "shell/app/exportservice.h"

#include <utility>

namespace {

ExportAllHandler& ExportSlot() {
  static ExportAllHandler handler;
  return handler;
}

}  // namespace

ExportAllHandler SetExportAllHandler(ExportAllHandler handler) {
  return std::exchange(ExportSlot(), std::move(handler));
}

bool HasExportAll() { return static_cast<bool>(ExportSlot()); }

bool ExportAllDatabases(bool unattended) { return ExportSlot() && ExportSlot()(unattended); }
