#include "invoicing/window/ksefport.h"

namespace {
std::unique_ptr<KsefClientPort>& Port() {
  static std::unique_ptr<KsefClientPort> port;
  return port;
}
}  // namespace

KsefClientPort* GetKsefClientPort() { return Port().get(); }

std::unique_ptr<KsefClientPort> SetKsefClientPort(std::unique_ptr<KsefClientPort> port) {
  std::swap(Port(), port);
  return port;
}
