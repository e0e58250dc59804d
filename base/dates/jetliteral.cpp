#include "base/dates/jetliteral.h"

std::string PackedDateToJetLiteral(PackedDate packed) {
  CDate date;
  if (packed == 0 || !date.SetPacked(packed)) return "NULL";
  return CDateToJetLiteral(date);
}

std::string CDateToJetLiteral(const CDate& date) {
  if (date.IsNull()) return "NULL";
  std::string literal = "'";
  literal += date.ToIsoString();
  literal += '\'';
  return literal;
}
