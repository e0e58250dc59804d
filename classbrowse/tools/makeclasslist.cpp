// Makes the list file a classification browser reads beside the program
// (cn2020.lst, pkwiu2008.lst) from the published list, one line per node:
//   makeclasslist [--partial] cn2020|pkwiu2008 <list.txt> <output.lst>
// A full list must have the published top level and depth; --partial takes
// any list (samples, tests).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "classbrowse/convert.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: makeclasslist [--partial] cn2020|pkwiu2008 <list.txt> <output.lst>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  bool full = true;
  if (arg < argc && std::strcmp(argv[arg], "--partial") == 0) {
    full = false;
    ++arg;
  }
  if (argc - arg != 3) return Usage();
  classbrowse::Layout layout;
  if (std::strcmp(argv[arg], "cn2020") == 0)
    layout = classbrowse::Layout::kCn2020;
  else if (std::strcmp(argv[arg], "pkwiu2008") == 0)
    layout = classbrowse::Layout::kPkwiu2008;
  else
    return Usage();
  const std::filesystem::path input = argv[arg + 1];
  const std::filesystem::path output = argv[arg + 2];

  std::ifstream in(input, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    std::fprintf(stderr, "makeclasslist: cannot read %s\n", input.c_str());
    return 1;
  }
  const classbrowse::ConvertResult result = classbrowse::ConvertList(layout, text.str(), full);
  const classbrowse::ListFigures published = classbrowse::PublishedFigures(layout);
  std::printf("top-level nodes %d (published %d), records %d (published %d), levels %d (published %d)\n",
              result.figures.topLevel, published.topLevel, result.figures.records, published.records,
              result.figures.levels, published.levels);
  if (!result.ok) {
    std::fprintf(stderr, "makeclasslist: %s: %s\n", input.c_str(), result.error.c_str());
    return 1;
  }
  // Written whole under another name and renamed, so a reader never sees half a file.
  const std::filesystem::path temp = output.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(result.file.data(), static_cast<std::streamsize>(result.file.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "makeclasslist: cannot write %s\n", temp.c_str());
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, output, ec);
  if (ec) {
    std::fprintf(stderr, "makeclasslist: %s: %s\n", output.c_str(), ec.message().c_str());
    return 1;
  }
  return 0;
}
