/*
 * Supplies the tests with small lists, a lookup by code and a way to catch reads out of bounds.
 * The list texts go through ConvertList to become list files, which ParseListFile turns into trees
 * that FindCode can search. The converter tests count on the contents of the samples, such as the
 * 18 records and 7 levels of the PKWiU one, so a changed line has to be matched there.
 * FuzzListFile runs parsing, lookup and search together on arbitrary bytes.
 */
#include "classbrowse/testing/samplelists.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "classbrowse/convert.h"
#include "classbrowse/listfile.h"
#include "classbrowse/locate.h"
#include "classbrowse/search.h"

namespace classbrowse::testing {

std::string SampleListText(Layout layout) {
  if (layout == Layout::kCn2020)
    return "Sekcja 1\tZwierzęta żywe; produkty pochodzenia zwierzęcego\n"
           "Dział 1\tZwierzęta żywe\n"
           "0101\tKonie, osły, muły i osłomuły, żywe\n"
           "0101 21\tKonie\n"
           "0101 21 00\tZwierzęta hodowlane czystej krwi\n"
           "0101 29\tPozostałe konie\n"
           "0101 29 10\tPrzeznaczone do uboju\n"
           "0101 29 90\tPozostałe\n"
           "0101 30 00\tOsły\n"
           "0102\tBydło żywe\n"
           "0102 21\tZwierzęta hodowlane czystej krwi\n"
           "0102 21 10\tJałówki (bydło płci żeńskiej, które nigdy nie rodziło)\n"
           "0102 21 30\tKrowy\n"
           "0104\tOwce i kozy, żywe\n"
           "0104 10\tOwce\n"
           "0104 10 10\tZwierzęta hodowlane czystej krwi\n"
           "0104 20\tKozy\n"
           "0106\tPozostałe zwierzęta żywe\n"
           "0106 20 00\tGady (włączając węże i żółwie morskie)\n"
           "Dział 3\tRyby i skorupiaki, mięczaki i pozostałe bezkręgowce wodne\n"
           "0301\tRyby żywe\n"
           "0301 11 00\tRyby ozdobne słodkowodne\n"
           "Sekcja 2\tProdukty pochodzenia roślinnego\n"
           "Dział 6\tDrzewa żywe i pozostałe rośliny; bulwy, korzenie i podobne; kwiaty cięte i liście "
           "ozdobne, a także rośliny doniczkowe, sadzonki, szczepy i grzybnia, z wyjątkiem korzeni "
           "cykorii objętych pozycją 1212\n"
           "0601\tBulwy, cebulki, bulwy korzeniowe\n"
           "0601 10\tW stanie uśpienia wegetatywnego\n"
           "0601 10 10\tHiacynty\n"
           "Dział 7\tWarzywa oraz niektóre korzenie i bulwy, jadalne\n"
           "0701\tZiemniaki, świeże lub schłodzone\n"
           "0701 10 00\tSadzeniaki\n"
           "0701 90\tPozostałe\n";
  return "A\tPRODUKTY ROLNICTWA, LEŚNICTWA I RYBACTWA\n"
         "01\tProdukty rolnictwa i łowiectwa oraz usługi wspomagające\n"
         "01.1\tRośliny inne niż wieloletnie\n"
         "01.11\tZboża (z wyłączeniem ryżu), rośliny strączkowe i oleiste\n"
         "01.11.1\tPszenica\n"
         "01.11.11\tPszenica durum\n"
         "01.11.11.0\tPszenica durum\n"
         "01.11.12\tPszenica, z wyłączeniem pszenicy durum\n"
         "01.11.12.0\tPszenica, z wyłączeniem pszenicy durum\n"
         "01.13\tWarzywa i melony, korzenie i bulwy\n"
         "01.2\tRośliny wieloletnie\n"
         "02\tProdukty gospodarki leśnej\n"
         "B\tPRODUKTY GÓRNICTWA I WYDOBYWANIA\n"
         "05\tWęgiel kamienny i węgiel brunatny (lignit)\n"
         "05.10.10.0\tWęgiel kamienny\n"
         "C\tWYROBY PRZEMYSŁOWE\n"
         "10\tArtykuły spożywcze\n"
         "10.1\tMięso i wyroby z mięsa, zakonserwowane\n";
}

std::string SampleListFile(Layout layout) {
  // Converted as a partial list, because the sample has far fewer top-level nodes than a full list
  // must have. The error is dropped here, so a sample that the converter refuses shows up as an
  // empty file.
  return ConvertList(layout, SampleListText(layout), false).file;
}

std::string ManyMatchesListText(int count, std::string_view word) {
  std::string text = "Sekcja 1\tSekcja próbna\nDział 1\tDział próbny\n0101\tNagłówek\n";
  for (int i = 0; i < count; ++i) {
    char code[16];
    // Starting at 10 keeps the codes at two digits and in ascending order for a count of up to 90:
    // i = 0 gives 0101 10 and i = 89 gives 0101 99.
    std::snprintf(code, sizeof code, "0101 %02d", 10 + i);
    text += std::string(code) + "\tPozycja " + std::to_string(i + 1) + " " + std::string(word) + "\n";
  }
  return text;
}

// Compares every node in turn, depth first, and does not rely on the order of the codes as Locate
// does; a test can therefore use it as an independent check.
Node FindCode(const ClassTree& tree, std::string_view code) {
  std::function<Node(Node)> find = [&](Node node) -> Node {
    for (int i = 0; i < tree.ChildCount(node); ++i) {
      const Node child = tree.Child(node, i);
      if (tree.CodeText(child) == code) return child;
      // Node 0 stands for no match, so any other value ends the search at all levels.
      if (const Node below = find(child)) return below;
    }
    return 0;
  };
  return find(kRoot);
}

GuardedBytes::GuardedBytes(std::string_view bytes, bool atEnd) : size_(bytes.size()) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // Rounded up to whole pages, with one more on each side that stays inaccessible. With pages of
  // 4096 bytes, 5000 bytes need (5000 + 4095) / 4096 = 2 pages, and the map takes 4.
  const std::size_t pages = (bytes.size() + page - 1) / page;
  mapSize_ = (pages + 2) * page;
  void* map = ::mmap(nullptr, mapSize_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) return;
  map_ = static_cast<char*>(map);
  if (pages) ::mprotect(map_ + page, pages * page, PROT_READ | PROT_WRITE);
  // In the same example the bytes start at 4096 + 8192 - 5000 = 7288 and end at 12288, where the
  // last guard page begins. Empty input has no pages of its own, so start then points into a guard
  // page and any read through it faults.
  char* start = atEnd ? map_ + page + pages * page - bytes.size() : map_ + page;
  if (!bytes.empty()) std::memcpy(start, bytes.data(), bytes.size());
  // Made read-only once the copy is done, so a write into the bytes ends the process as well.
  if (pages) ::mprotect(map_ + page, pages * page, PROT_READ);
  start_ = start;
}

GuardedBytes::~GuardedBytes() {
  if (map_) ::munmap(map_, mapSize_);
}

int FuzzListFile(const unsigned char* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (Layout layout : {Layout::kCn2020, Layout::kPkwiu2008}) {
    ClassTree tree;
    // The header names one layout, so at most one of the two rounds gets past this line.
    if (!ParseListFile(bytes, layout, tree)) continue;
    std::size_t seen = 0;
    std::function<void(Node)> walk = [&](Node node) {
      for (int i = 0; i < tree.ChildCount(node); ++i) {
        const Node child = tree.Child(node, i);
        seen += tree.Description(child).size();
        // A new path for each node makes Locate start from the root every time. Its result is not
        // compared with child: what counts here is that the walk stays inside the bytes.
        NodePath path;
        Locate(tree, path, tree.CodeText(child));
        walk(child);
      }
    };
    walk(kRoot);
    for (const char* text : {"ŻÓŁW", "KONIE", "A"}) seen += FindInDescriptions(tree, text).paths.size();
    // Reads the sum, so that the sizes and match counts gathered above are put to use.
    if (seen == static_cast<std::size_t>(-1)) return 1;
  }
  return 0;
}

}  // namespace classbrowse::testing
