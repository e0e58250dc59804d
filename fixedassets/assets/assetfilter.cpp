#include "fixedassets/assets/assetfilter.h"

#include "base/dates/date.h"
#include "platform/dao/sqlhelpers.h"

namespace dao = platform::dao;

namespace {

std::string DateLiteral(const CDate& d) { return dao::SqlDateLiteral(d.year(), d.month(), d.day()); }

void Append(std::string& text, const std::string& piece) {
  if (!text.empty()) text += ", ";
  text += piece;
}

}  // namespace

std::string AssetFilter::Describe() const {
  std::string out;
  if (!acceptedFrom.IsNull() || !acceptedTo.IsNull()) {
    std::string piece = "przyjęte";
    if (!acceptedFrom.IsNull()) piece += " od " + acceptedFrom.Format();
    if (!acceptedTo.IsNull()) piece += " do " + acceptedTo.Format();
    Append(out, piece);
  }
  if (!(notAmortised && oneOff && linear && degressive)) {
    if (notAmortised && !oneOff && !linear && !degressive) {
      Append(out, "niepodlegające amortyzacji");
    } else {
      std::string piece = "amortyzowane";
      bool first = true;
      const struct {
        bool set;
        const char* word;
      } methods[] = {{oneOff, "jednorazowo"}, {linear, "liniowo"}, {degressive, "degresywnie"},
                     {notAmortised, "wcale"}};
      for (const auto& m : methods) {
        if (!m.set) continue;
        if (!first) piece += " lub";
        piece += std::string(" ") + m.word;
        first = false;
      }
      Append(out, piece);
    }
  }
  if (!notAmortisedBy.IsNull()) Append(out, "niezamortyzowane do " + notAmortisedBy.Format());
  if (onlyLiquidated)
    Append(out, sold && notSold ? "zlikwidowane" : sold ? "zbyte" : "zlikwidowane-niezbyte");
  else if (onlyNotLiquidated)
    Append(out, "niezlikwidowane");
  if (!krstPrefix.empty()) Append(out, "KŚT " + krstPrefix + "*");
  if (!text.empty()) Append(out, "określenie zawiera \"" + text + "\"");
  return out;
}

AssetCondition AssetFilter::BuildCondition() const {
  AssetCondition c;
  std::vector<std::string> parts;
  const CDate from = FirstDayOfMonth(acceptedFrom);
  const CDate to = LastDayOfMonth(acceptedTo);
  if (!acceptedFrom.IsNull() && !acceptedTo.IsNull())
    parts.push_back("data_przyj BETWEEN " + DateLiteral(from) + " AND " + DateLiteral(to));
  else if (!acceptedFrom.IsNull())
    parts.push_back("data_przyj >= " + DateLiteral(from));
  else if (!acceptedTo.IsNull())
    parts.push_back("data_przyj <= " + DateLiteral(to));

  if (onlyNotLiquidated) {
    parts.push_back("likwid = 0");
  } else if (onlyLiquidated) {
    std::string part = "likwid > 0";
    if (sold && !notSold) part += " AND zbycie";
    if (notSold && !sold) part += " AND NOT zbycie";
    parts.push_back(part);
  }

  if (!(notAmortised && oneOff && linear && degressive)) {
    std::string part = notAmortised ? "spare8" : "NOT spare8";
    if ((oneOff && !(linear && degressive)) || (!oneOff && (linear || degressive))) {
      std::string second = oneOff ? "jednoraz" : "NOT jednoraz";
      if (linear != degressive) {
        second += oneOff ? " OR " : " AND ";
        second += linear ? "NOT degres" : "degres";
        if (oneOff != notAmortised) second = "(" + second + ")";
      }
      part += (notAmortised ? " OR " : " AND ") + second;
    }
    parts.push_back(part);
  }

  if (!notAmortisedBy.IsNull())
    parts.push_back("data_konc > " + DateLiteral(LastDayOfMonth(notAmortisedBy)));
  // InStr compares without regard to case and matches the text as it is.
  if (!krstPrefix.empty()) {
    parts.push_back("InStr(KRST, ?) = 1");
    c.params.emplace_back(krstPrefix);
  }
  if (!text.empty()) {
    parts.push_back("InStr(okreslenie, ?) > 0");
    c.params.emplace_back(text);
  }

  for (const std::string& part : parts) {
    if (!c.sql.empty()) c.sql += " AND ";
    c.sql += parts.size() > 1 ? "(" + part + ")" : part;
  }
  return c;
}

std::string AssetQuerySql(const AssetCondition& condition) {
  return condition.IsEmpty() ? "SELECT * FROM Srodek ORDER BY Lp"
                             : "SELECT * FROM Srodek WHERE " + condition.sql + " ORDER BY Lp";
}
