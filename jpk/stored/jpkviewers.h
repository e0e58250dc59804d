#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/packeddate.h"
#include "jpk/send/jpkpackage.h"

struct JpkViewerCall;

// The viewers of stored JPK files: each shows the files of its source as
// table reports and, asked from the register, checks whether they are still
// current by building them again from today's data and comparing.
void ShowJpkVatReport(JpkViewerCall& call);
void ViewStoredJpkFa(JpkViewerCall& call);
void ViewStoredJpkPkpir(JpkViewerCall& call);
void ViewStoredJpkEwp(JpkViewerCall& call);

// What the check asks a writer to build again.
struct JpkRebuild {
  std::int32_t firmId = 0;
  PackedDate firstDay = 0;
  PackedDate lastDay = 0;
  int variant = 0;
  std::string series;     // JPK_FA
  int assetListMode = 0;  // JPK_EWP: 1 with the asset list, 255 without
};
// The writer of a kind builds the files again (each with its prefix) without
// saving them; false after a refusal it told. The writers install these.
using JpkRebuilder = std::function<bool(const JpkRebuild& request, std::vector<JpkFile>& files)>;
JpkRebuilder SetJpkRebuilder(std::string_view symbol, JpkRebuilder rebuilder);
bool RebuildJpk(std::string_view symbol, const JpkRebuild& request, std::vector<JpkFile>& files);
