// The types of expression columns of a query, read from its select list.
// SQLite gives a type only to a column that names a table field; the designed
// engine also typed SUM(amount) as currency and MAX(date) as a date, and the
// callers read them so.
#include <cctype>

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/recordsetcore.h"

namespace platform::dao::detail {
namespace {

// A piece of the SQL text. Quoted names have a kind of their own, so a field written as [From] is
// never taken for the keyword FROM, which IsWord finds only among bare words.
struct Token {
  enum Kind { kWord, kQuoted, kString, kNumber, kPunct } kind;
  std::string text;
};

// Splits the SQL into tokens, dropping whitespace and "--" comments. An unclosed quote runs to the
// end of the text; i may then pass the end by one, which the i < size tests allow for.
std::vector<Token> Tokenize(const std::string& sql) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < sql.size()) {
    const unsigned char c = static_cast<unsigned char>(sql[i]);
    if (std::isspace(c)) {
      ++i;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      while (i < sql.size() && sql[i] != '\n') ++i;
    } else if (c == '"' || c == '`' || c == '[') {
      const char close = c == '[' ? ']' : static_cast<char>(c);
      const std::size_t start = ++i;
      while (i < sql.size() && sql[i] != close) ++i;
      out.push_back({Token::kQuoted, sql.substr(start, i - start)});
      ++i;
    } else if (c == '\'') {
      ++i;
      // A doubled quote is part of the literal and is stepped over as a pair, so 'it''s' ends at
      // its last quote and gives one token.
      while (i < sql.size() && !(sql[i] == '\'' && (i + 1 >= sql.size() || sql[i + 1] != '\'')))
        i += sql[i] == '\'' ? 2 : 1;
      ++i;
      // The literal's text is left out because the type rules look only at the token's kind.
      out.push_back({Token::kString, {}});
    } else if (std::isalpha(c) || c == '_' || c >= 0x80) {
      const std::size_t start = i;
      while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_' ||
                                static_cast<unsigned char>(sql[i]) >= 0x80))
        ++i;
      out.push_back({Token::kWord, sql.substr(start, i - start)});
    } else if (std::isdigit(c)) {
      const std::size_t start = i;
      // The decimal point stays in the number, so 1.5 is one token and cannot look like a
      // qualified name.
      while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '.'))
        ++i;
      out.push_back({Token::kNumber, sql.substr(start, i - start)});
    } else {
      out.push_back({Token::kPunct, std::string(1, static_cast<char>(c))});
      ++i;
    }
  }
  return out;
}

bool IsWord(const Token& t, const char* word) {
  return t.kind == Token::kWord && EqualsNoCase(t.text, word);
}

bool IsPunct(const Token& t, char c) { return t.kind == Token::kPunct && t.text[0] == c; }

// What the type lookup needs during one InferResultTypes call: the database, and the tables named
// in FROM, in their order there.
struct Context {
  DbState& db;
  std::vector<std::shared_ptr<TableObj>> tables;
};

// The first table in FROM order that has the column decides its type; 0 means no type was found.
// The search ignores case.
short ColumnType(Context& ctx, const std::string& qualifier, const std::string& column) {
  for (const auto& t : ctx.tables) {
    if (!qualifier.empty() && !EqualsNoCase(qualifier, t->name)) continue;
    // The fields of a table only for a column named: a count or a constant
    // needs none.
    ctx.db.LoadTableDetail(*t);
    for (const auto& f : t->fields)
      if (EqualsNoCase(f->def.name, column)) return f->def.type;
  }
  // No table of that name had the column, so it is sought in every table. The empty qualifier ends
  // the recursion after this one further call.
  if (!qualifier.empty()) return ColumnType(ctx, {}, column);  // an alias of a table
  return 0;
}

short ExprType(Context& ctx, const std::vector<Token>& t, std::size_t from, std::size_t to);

// The type of the first argument of a call whose "(" is at open.
short FirstArgType(Context& ctx, const std::vector<Token>& t, std::size_t open, std::size_t to,
                   int skipArgs = 0) {
  // Only commas at depth 1 separate this call's arguments. For IIF(a > 0, Price, 0) with skipArgs
  // 1, the first comma moves start to Price and the second ends it, so the result is the type of
  // Price.
  int depth = 0;
  std::size_t start = open + 1;
  for (std::size_t i = open; i < to; ++i) {
    if (IsPunct(t[i], '(')) ++depth;
    if (IsPunct(t[i], ')') && --depth == 0) return skipArgs == 0 ? ExprType(ctx, t, start, i) : 0;
    if (depth == 1 && IsPunct(t[i], ',')) {
      if (skipArgs == 0) return ExprType(ctx, t, start, i);
      --skipArgs;
      start = i + 1;
    }
  }
  return 0;
}

// Types the tokens from "from" up to, but not including, "to": a column, a table.column pair, or a
// single call of a known function. Anything else, such as arithmetic or a constant, gives 0.
// Nested calls are resolved through FirstArgType, so MAX(ABS(Price)) has the type of Price.
short ExprType(Context& ctx, const std::vector<Token>& t, std::size_t from, std::size_t to) {
  if (from >= to) return 0;
  const std::size_t n = to - from;
  const Token& first = t[from];
  if (first.kind == Token::kWord || first.kind == Token::kQuoted) {
    if (n == 1) return ColumnType(ctx, {}, first.text);
    if (n == 3 && IsPunct(t[from + 1], '.') &&
        (t[from + 2].kind == Token::kWord || t[from + 2].kind == Token::kQuoted))
      return ColumnType(ctx, first.text, t[from + 2].text);
  }
  if ((first.kind != Token::kWord && first.kind != Token::kQuoted) || n < 3 ||
      !IsPunct(t[from + 1], '(') || !IsPunct(t[to - 1], ')'))
    return 0;
  // The whole expression must be one call.
  int depth = 0;
  // SUM(a) + SUM(b) also starts with a name and "(" and ends with ")", but its depth returns to 0
  // at the first ")", before the last token, so it gets no type.
  for (std::size_t i = from + 1; i < to; ++i) {
    if (IsPunct(t[i], '(')) ++depth;
    if (IsPunct(t[i], ')') && --depth == 0 && i != to - 1) return 0;
  }
  const std::string& fn = first.text;
  // These functions take the type of their first argument; for COALESCE and the like, later
  // arguments are not considered.
  for (const char* keep :
       {"SUM", "MIN", "MAX", "FIRST", "LAST", "NZ", "IFNULL", "COALESCE", "ABS", "TOTAL"})
    if (EqualsNoCase(fn, keep)) return FirstArgType(ctx, t, from + 1, to);
  if (EqualsNoCase(fn, "IIF")) return FirstArgType(ctx, t, from + 1, to, 1);
  if (EqualsNoCase(fn, "COUNT") || EqualsNoCase(fn, "CLNG") || EqualsNoCase(fn, "LEN") ||
      EqualsNoCase(fn, "INSTR"))
    return dbLong;
  if (EqualsNoCase(fn, "CCUR")) return dbCurrency;
  if (EqualsNoCase(fn, "CINT") || EqualsNoCase(fn, "YEAR") || EqualsNoCase(fn, "MONTH") ||
      EqualsNoCase(fn, "DAY"))
    return dbInteger;
  if (EqualsNoCase(fn, "CDBL") || EqualsNoCase(fn, "AVG") || EqualsNoCase(fn, "VAL"))
    return dbDouble;
  if (EqualsNoCase(fn, "DATESERIAL") || EqualsNoCase(fn, "NOW") || EqualsNoCase(fn, "DATE"))
    return dbDate;
  for (const char* text :
       {"CSTR", "LEFT", "RIGHT", "MID", "UCASE", "LCASE", "TRIM", "LTRIM", "RTRIM"})
    if (EqualsNoCase(fn, text)) return dbMemo;
  return 0;
}

}  // namespace

// Returns one type per result column, 0 where none could be told. Describe calls this only once it
// meets a column without a declared type.
std::vector<short> InferResultTypes(DbState& db, const std::string& sql, int columns) {
  std::vector<short> types(static_cast<std::size_t>(columns), 0);
  const std::vector<Token> t = Tokenize(sql);
  if (t.empty() || !IsWord(t[0], "SELECT")) return types;
  // The select list and the FROM clause at the top level.
  std::size_t i = 1;
  if (i < t.size() && (IsWord(t[i], "DISTINCT") || IsWord(t[i], "ALL"))) ++i;
  std::vector<std::pair<std::size_t, std::size_t>> items;
  std::size_t start = i;
  int depth = 0;
  // Without a FROM this stays at the token count, so the table loop below does not run and column
  // names find no type.
  std::size_t fromAt = t.size();
  for (; i < t.size(); ++i) {
    if (IsPunct(t[i], '(')) ++depth;
    if (IsPunct(t[i], ')')) --depth;
    // Commas and FROM inside brackets belong to a call or subquery and must not split the select
    // list.
    if (depth != 0) continue;
    if (IsPunct(t[i], ',')) {
      items.push_back({start, i});
      start = i + 1;
    } else if (IsWord(t[i], "FROM")) {
      fromAt = i;
      break;
    }
  }
  items.push_back({start, i});
  // Items are matched to columns by position, so the counts must agree. SELECT * over three fields
  // is one item for three columns, and all stay 0.
  if (static_cast<int>(items.size()) != columns) return types;
  Context ctx{db, {}};
  depth = 0;
  for (std::size_t k = fromAt + 1; k < t.size(); ++k) {
    if (IsPunct(t[k], '(')) ++depth;
    if (IsPunct(t[k], ')')) --depth;
    if (depth != 0) continue;
    if (IsWord(t[k], "WHERE") || IsWord(t[k], "GROUP") || IsWord(t[k], "ORDER") ||
        IsWord(t[k], "HAVING") || IsWord(t[k], "UNION") || IsWord(t[k], "LIMIT"))
      break;
    if (t[k].kind != Token::kWord && t[k].kind != Token::kQuoted) continue;
    // Keywords, aliases and join fields pass through here too; only names that FindTable knows are
    // kept.
    if (auto table = db.FindTable(t[k].text)) ctx.tables.push_back(table);
  }
  for (std::size_t c = 0; c < items.size(); ++c) {
    auto [from, to] = items[c];
    // Leave out the alias: "AS name" or a trailing bare name after an expression.
    if (to - from >= 2 && IsWord(t[to - 2], "AS"))
      to -= 2;
    else if (to - from >= 2 &&
             (t[to - 1].kind == Token::kWord || t[to - 1].kind == Token::kQuoted) &&
             (IsPunct(t[to - 2], ')') || t[to - 2].kind == Token::kWord ||
              t[to - 2].kind == Token::kQuoted))
      to -= 1;
    // With the alias cut off, "SUM(Amount) AS Total" and "SUM(Amount) Total" are both typed as
    // SUM(Amount). In Orders.Amount the last name follows a point, so it is kept.
    types[c] = ExprType(ctx, t, from, to);
  }
  return types;
}

}  // namespace platform::dao::detail
