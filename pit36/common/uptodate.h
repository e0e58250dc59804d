#pragma once

#include <string>
#include <vector>

// The refresh check's list of what changed since a return was stored, and
// its question in the grammar of the items.
namespace pit36 {

struct ChangedItem {
  std::string text;
  bool plural = false;
  bool feminine = false;
};

// "Zeznanie jest nieaktualne.\nZmienił…" with "y" for a plural item, "a"
// for a feminine one, or the list of several items; "\nZaktualizować?" last.
inline std::string UpToDateQuestion(const std::vector<ChangedItem>& items) {
  std::string text = "Zeznanie jest nieaktualne.\nZmienił";
  if (items.size() == 1) {
    const ChangedItem& i = items.front();
    text += i.plural ? "y" : i.feminine ? "a" : "";
    text += " się " + i.text + ".";
  } else {
    text += "y się:";
    for (const ChangedItem& i : items) text += "\n - " + i.text;
    text += "\n";
  }
  return text + "\nZaktualizować?";
}

}  // namespace pit36
