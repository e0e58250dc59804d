#include "docgen/pdf/pdfoptions.h"

#include <atomic>

namespace {
std::atomic<bool> g_openAfter{false};
std::atomic<bool> g_tempMode{false};
}  // namespace

bool GetPdfOpenAfter() { return g_openAfter; }
void SetPdfOpenAfter(bool on) { g_openAfter = on; }
bool GetPdfTempMode() { return g_tempMode; }
void SetPdfTempMode(bool on) { g_tempMode = on; }
