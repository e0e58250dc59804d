/*
 * Reads a stored declaration into plain texts without judging its edition, so that several forms
 * can share the reading. ReadStoredDocument sorts the root's children by name and hands the
 * positions to ReadPositionTexts; parts that are absent stay empty.
 */
#include "employertax/pit11/storedxml.h"

#include <cstdlib>

std::map<int, std::string> ReadPositionTexts(const XmlElemRef& positions, std::size_t maxDigits, int maxPosition) {
  std::map<int, std::string> texts;
  for (XmlElemRef p = positions.FirstChild(); p; p = p.NextSibling()) {
    const std::string name = p.GetName();
    // With maxDigits 3, "P_12" gives 12, while "P_", "P_19A" and "P_1234" are passed over. The
    // check also makes sure that atoi below sees digits alone.
    if (name.size() < 3 || name.compare(0, 2, "P_") != 0 ||
        name.find_first_not_of("0123456789", 2) != std::string::npos || (maxDigits && name.size() > 2 + maxDigits))
      continue;
    const int n = std::atoi(name.c_str() + 2);
    // If a number occurs twice, the later text wins.
    if (n <= maxPosition) texts[n] = p.GetText();
  }
  return texts;
}

std::string UnsupportedEditionText(const std::string& symbol, const std::string& variant,
                                   const std::string& schema) {
  return "Ta wersja programu nie obsługuje " + symbol + "(" + variant + ")" +
         (schema.empty() ? std::string() : " v" + schema);
}

StoredDocument ReadStoredDocument(const XmlElemRef& root, std::size_t maxDigits, int maxPosition) {
  StoredDocument s;
  for (XmlElemRef c = root.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name == "Naglowek") {
      s.schema = c.GetChild("KodFormularza").GetAttribute("wersjaSchemy");
      s.variant = c.GetChild("WariantFormularza").GetText();
      s.corrected = c.GetChild("CelZlozenia").GetText() == "2";
      s.officeCode = c.GetChild("KodUrzedu").GetText();
      s.year = c.GetChild("Rok").GetText();
      s.from = c.GetChild("OkresOd").GetText();
      s.to = c.GetChild("OkresDo").GetText();
    } else if (name == "Podmiot1") {
      s.payer = c;
    } else if (name == "Podmiot2") {
      s.taxpayer = c;
    } else if (name == "PozycjeSzczegolowe") {
      // Merged rather than assigned, so a second PozycjeSzczegolowe adds to the first and
      // overwrites equal numbers.
      for (const auto& [n, text] : ReadPositionTexts(c, maxDigits, maxPosition)) s.positions[n] = text;
    } else if (name == "Zalaczniki") {
      s.attachments = true;
    }
  }
  return s;
}
