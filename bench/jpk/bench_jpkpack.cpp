// Packing and encrypting a large JPK file as the hand-over does (zip,
// padding, AES-256-CBC, SHA-256 of the XML, MD5 of the part, all as the data
// streams by), against the baseline of reading the file once and hashing it.
// The peak memory (VmHWM, reset before each run) must not grow with the file.
//
//   bench_jpkpack [lines] [runs]   (100000 and 3 by default)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/hash/sha256.h"
#include "jpk/send/jpkpackage.h"
#include "platform/crypto/random.h"

namespace {

long PeakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A JPK_V7M of that many sales lines written to the file line by line.
void WriteSample(const std::string& path, int lines) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?><JPK xmlns=\"http://crd.gov.pl/wzor/2021/12/27/11148/\">"
             "<Naglowek><KodFormularza kodSystemowy=\"JPK_V7M (2)\" wersjaSchemy=\"1-0E\">JPK_VAT</KodFormularza>"
             "</Naglowek><Ewidencja>",
             f);
  for (int i = 1; i <= lines; ++i)
    std::fprintf(f,
                 "<SprzedazWiersz><LpSprzedazy>%d</LpSprzedazy><NrKontrahenta>%010d</NrKontrahenta>"
                 "<NazwaKontrahenta>Kontrahent numer %d sp. z o.o.</NazwaKontrahenta>"
                 "<DowodSprzedazy>FV/%d/04/2024</DowodSprzedazy><DataWystawienia>2024-04-%02d</DataWystawienia>"
                 "<K_19>%d.%02d</K_19><K_20>%d.%02d</K_20></SprzedazWiersz>\n",
                 i, 260000000 + i, i, i, 1 + i % 28, 100 + i % 9000, i % 100,
                 23 + i % 2000, (i * 7) % 100);
  std::fputs("</Ewidencja></JPK>", f);
  std::fclose(f);
}

double Seconds(const std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

struct Run {
  double packSeconds = 1e9;
  double readSeconds = 1e9;
  long packPeakKiB = 0;
  long readPeakKiB = 0;
  unsigned long long xmlBytes = 0;
  unsigned long long partBytes = 0;
};

Run Measure(int lines, int runs) {
  JpkWorkFolder folder;
  const std::string path = folder.NewFile("sample.xml");
  WriteSample(path, lines);
  const JpkFile file{"JPK_V7M", "", path};
  Run best;
  for (int r = 0; r < runs; ++r) {
    ResetPeak();
    auto start = std::chrono::steady_clock::now();
    {
      JpkFileReader reader(file);
      Sha256 sha;
      char buffer[1 << 16];
      long n;
      while ((n = reader.Read(buffer, sizeof buffer)) > 0) sha.Update(buffer, static_cast<std::size_t>(n));
      sha.Final();
    }
    best.readSeconds = std::min(best.readSeconds, Seconds(std::chrono::steady_clock::now() - start));
    best.readPeakKiB = std::max(best.readPeakKiB, PeakKiB());

    ResetPeak();
    start = std::chrono::steady_clock::now();
    PackedJpkPart part;
    const std::string error = PackJpkFile(file, folder, platform::crypto::RandomBytes(32),
                                          platform::crypto::RandomBytes(16), part);
    best.packSeconds = std::min(best.packSeconds, Seconds(std::chrono::steady_clock::now() - start));
    best.packPeakKiB = std::max(best.packPeakKiB, PeakKiB());
    if (!error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
    best.xmlBytes = part.xmlLength;
    best.partBytes = part.aesLength;
    std::remove(part.zipPath.c_str());
    std::remove(part.aesPath.c_str());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  const Run small = Measure(lines / 10, runs);
  const Run large = Measure(lines, runs);
  std::printf("lines     xml MB  part MB  read+hash s  pack+encrypt s  ratio  peak KiB (read/pack)\n");
  for (const auto& [n, r] : {std::pair{lines / 10, small}, std::pair{lines, large}})
    std::printf("%-9d %6.1f  %7.2f  %11.3f  %14.3f  %5.1f  %ld / %ld\n", n, r.xmlBytes / 1048576.0,
                r.partBytes / 1048576.0, r.readSeconds, r.packSeconds, r.packSeconds / r.readSeconds,
                r.readPeakKiB, r.packPeakKiB);
  const long growth = large.packPeakKiB - small.packPeakKiB;
  const bool met = growth < 16 * 1024;
  std::printf("peak memory growth from %d to %d lines: %ld KiB (target: under 16 MiB): %s\n",
              lines / 10, lines, growth, met ? "met" : "NOT met");
  return met ? 0 : 1;
}
