#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/testing/command.h"
#include "shell/web/producedfiles.h"

// The firm's (kind 1: the owner's) last produced file: checked by qpdf, its
// page count, and its text as pdftotext lays it out.
inline std::string PrintedFileText(std::int32_t firmId, int pages, std::uint8_t kind = 0) {
  using kalder::testing::RunCommand;
  const auto files = ProducedFilesOf(kind, firmId);
  EXPECT_FALSE(files.empty());
  if (files.empty()) return {};
  const std::string& path = files.front().path;
  EXPECT_EQ(RunCommand("qpdf --check '" + path + "' >/dev/null 2>&1; echo $?"), "0\n") << path;
  EXPECT_EQ(RunCommand("qpdf --show-npages '" + path + "'"), std::to_string(pages) + "\n");
  return RunCommand("pdftotext -layout '" + path + "' -");
}

// A text with every run of spaces made one: the columns of a line as
// pdftotext lays them out, whatever their gaps.
inline std::string OneSpaced(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}
