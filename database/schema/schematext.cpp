#include "database/schema/schematext.h"

#include <sstream>
#include <vector>

#include "database/folder/dbtag.h"
#include "platform/dao/dao.h"
#include "platform/dao/daoconst.h"

namespace schema {

namespace dao = platform::dao;

namespace {

struct TypeWord {
  FieldType type;
  const char* name;
};

constexpr TypeWord kTypeWords[] = {
    {FieldType::Boolean, "Boolean"},       {FieldType::Byte, "Byte"},
    {FieldType::Integer, "Integer"},       {FieldType::Long, "Long"},
    {FieldType::Currency, "Currency"},     {FieldType::Single, "Single"},
    {FieldType::Double, "Double"},         {FieldType::Date, "Date"},
    {FieldType::Binary, "Binary"},         {FieldType::Text, "Text"},
    {FieldType::LongBinary, "LongBinary"}, {FieldType::Memo, "Memo"},
};

constexpr struct {
  DbKind kind;
  const char* name;
} kKindWords[] = {{DbKind::Main, "main"}, {DbKind::Firm, "firm"}, {DbKind::Owner, "owner"}};

bool IsSized(FieldType t) { return t == FieldType::Text || t == FieldType::Binary; }

const char* WordOf(FieldType type) {
  for (const TypeWord& t : kTypeWords)
    if (t.type == type) return t.name;
  return "?";
}

// The words of a line; rest gets what follows the first word beginning with
// restMark (itself left out of the words).
std::vector<std::string> Words(const std::string& line, const std::string& restMark,
                               std::string& rest, bool& hasRest) {
  std::vector<std::string> words;
  hasRest = false;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    if (!restMark.empty() && line.compare(i, restMark.size(), restMark) == 0) {
      rest = line.substr(i + restMark.size());
      hasRest = true;
      break;
    }
    const std::size_t end = line.find(' ', i);
    words.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
    i = end == std::string::npos ? line.size() : end;
  }
  return words;
}

long SizeOf(int line, const std::string& word) {
  std::size_t used = 0;
  long size = 0;
  try {
    size = std::stol(word, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != word.size() || size <= 0) throw SchemaTextError(line, "no size: " + word);
  return size;
}

FieldDecl ReadField(int line, const std::string& text) {
  std::string def;
  bool hasDefault = false;
  const std::vector<std::string> w = Words(text, "default=", def, hasDefault);
  if (w.size() < 3) throw SchemaTextError(line, "a field needs a name and a type");
  FieldDecl f;
  f.name = w[1];
  bool known = false;
  for (const TypeWord& t : kTypeWords)
    if (w[2] == t.name) {
      f.type = t.type;
      known = true;
    }
  if (!known) throw SchemaTextError(line, "unknown type " + w[2]);
  std::size_t i = 3;
  if (IsSized(f.type)) {
    if (w.size() < 4) throw SchemaTextError(line, "no size of " + f.name);
    f.size = SizeOf(line, w[i++]);
  }
  for (; i < w.size(); ++i) {
    if (w[i] == "auto")
      f.autoIncrement = true;
    else if (w[i] == "azl")
      f.allowZeroLength = true;
    else
      throw SchemaTextError(line, "unknown mark " + w[i]);
  }
  if (hasDefault) {
    if (def.empty()) throw SchemaTextError(line, "an empty default of " + f.name);
    f.defaultValue = def;
  }
  return f;
}

IndexDecl ReadIndex(int line, const std::string& text) {
  std::string fields;
  bool hasFields = false;
  const std::vector<std::string> w = Words(text, ": ", fields, hasFields);
  if (w.size() < 2 || !hasFields)
    throw SchemaTextError(line, "an index needs a name and ': fields'");
  IndexDecl index;
  index.name = w[1];
  for (std::size_t i = 2; i < w.size(); ++i) {
    if (w[i] == "primary")
      index.primary = true;
    else if (w[i] == "unique")
      index.unique = true;
    else if (w[i] == "ignorenulls")
      index.ignoreNulls = true;
    else
      throw SchemaTextError(line, "unknown mark " + w[i]);
  }
  std::string none;
  bool noRest = false;
  index.fields = Words(fields, {}, none, noRest);
  if (index.fields.empty()) throw SchemaTextError(line, "an index without fields");
  return index;
}

RelationDecl ReadRelation(int line, const std::string& text) {
  std::string none;
  bool noRest = false;
  const std::vector<std::string> w = Words(text, {}, none, noRest);
  if (w.size() != 7) throw SchemaTextError(line, "a relation needs six words");
  RelationDecl r{w[1], w[2], w[3], w[4], w[5], 0};
  std::size_t used = 0;
  try {
    r.attributes = std::stol(w[6], &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != w[6].size()) throw SchemaTextError(line, "no attributes: " + w[6]);
  return r;
}

}  // namespace

const char* KindName(DbKind kind) {
  for (const auto& k : kKindWords)
    if (k.kind == kind) return k.name;
  return "?";
}

std::string WriteSchemaText(const DatabaseDecl& decl) {
  const auto oneLine = [](const std::string& text) {
    if (text.find_first_of("\r\n") != std::string::npos)
      throw std::logic_error("a schema text value spans lines: " + text);
    return text;
  };
  const auto word = [](const std::string& name) {
    if (name.empty() || name.find_first_of(" \r\n") != std::string::npos)
      throw std::logic_error("a schema name that is no word: " + name);
    return name;
  };
  std::ostringstream out;
  out << "kind " << KindName(decl.kind) << "\nversion " << decl.version << "\n";
  for (const TableDecl& t : decl.tables) {
    out << "table " << word(t.name()) << "\n";
    for (const FieldDecl& f : t.fields()) {
      out << "field " << word(f.name) << " " << WordOf(f.type);
      if (IsSized(f.type)) out << " " << f.size;
      if (f.autoIncrement) out << " auto";
      if (f.allowZeroLength) out << " azl";
      if (!f.defaultValue.empty()) out << " default=" << oneLine(f.defaultValue);
      out << "\n";
    }
    for (const IndexDecl& i : t.indexes()) {
      out << "index " << word(i.name) << (i.primary ? " primary" : "")
          << (i.unique ? " unique" : "") << (i.ignoreNulls ? " ignorenulls" : "") << " :";
      for (const std::string& f : i.fields) out << " " << word(f);
      out << "\n";
    }
  }
  for (const RelationDecl& r : decl.relations)
    out << "relation " << word(r.name) << " " << word(r.table) << " " << word(r.foreignTable) << " "
        << word(r.field) << " " << word(r.foreignField) << " " << r.attributes << "\n";
  for (const QueryDecl& q : decl.queries)
    out << "query " << word(q.name) << " " << oneLine(q.sql) << "\n";
  return out.str();
}

DatabaseDecl ReadSchemaText(const std::string& text, DbKind kind) {
  DatabaseDecl d;
  d.kind = kind;
  bool found = false;
  bool inKind = false;
  bool seenKind = false;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (word == "kind") {
      if (rest != "main" && rest != "firm" && rest != "owner")
        throw SchemaTextError(number, "unknown kind " + rest);
      seenKind = true;
      inKind = rest == KindName(kind);
      if (inKind && found) throw SchemaTextError(number, "the kind " + rest + " twice");
      found = found || inKind;
      continue;
    }
    if (word != "version" && word != "table" && word != "field" && word != "index" &&
        word != "relation" && word != "query")
      throw SchemaTextError(number, "unknown line " + word);
    if (!seenKind) throw SchemaTextError(number, "no kind before " + word);
    if (!inKind) continue;
    if (word == "version") {
      try {
        d.version = std::stoi(rest);
      } catch (const std::exception&) {
        throw SchemaTextError(number, "no version: " + rest);
      }
    } else if (word == "table") {
      if (rest.empty() || rest.find(' ') != std::string::npos)
        throw SchemaTextError(number, "no table name");
      if (d.FindTable(rest)) throw SchemaTextError(number, "the table " + rest + " twice");
      d.tables.emplace_back(rest);
    } else if (word == "field" || word == "index") {
      if (d.tables.empty()) throw SchemaTextError(number, word + " before any table");
      TableDecl& t = d.tables.back();
      if (word == "field") {
        FieldDecl f = ReadField(number, line);
        if (t.FindField(f.name))
          throw SchemaTextError(number, "the field " + t.name() + "." + f.name + " twice");
        t.Field(std::move(f));
      } else {
        IndexDecl i = ReadIndex(number, line);
        if (t.FindIndex(i.name))
          throw SchemaTextError(number, "the index " + t.name() + " " + i.name + " twice");
        t.AddIndex(std::move(i));
      }
    } else if (word == "relation") {
      d.relations.push_back(ReadRelation(number, line));
    } else {
      const std::size_t gap = rest.find(' ');
      if (rest.empty() || gap == std::string::npos)
        throw SchemaTextError(number, "a query needs a name and SQL");
      d.queries.push_back({rest.substr(0, gap), rest.substr(gap + 1)});
    }
  }
  if (!found) throw SchemaTextError(0, std::string("no kind ") + KindName(kind));
  return d;
}

DatabaseDecl ReadCatalog(dao::CdbDatabase& db, DbKind kind) {
  DatabaseDecl d;
  d.kind = kind;
  d.version = GetDbTag(db);
  for (short k = 0; k < db.TableDefs.GetCount(); ++k) {
    dao::CdbTableDef t = db.TableDefs[k];
    if ((t.GetAttributes() & dao::dbSystemObject) != 0 || t.GetName().rfind("MSys", 0) == 0)
      continue;
    TableDecl table(t.GetName());
    for (short i = 0; i < t.Fields.GetCount(); ++i) {
      dao::CdbField f = t.Fields[i];
      FieldDecl fd;
      fd.name = f.GetName();
      fd.type = static_cast<FieldType>(f.GetType());
      fd.size = IsSized(fd.type) ? f.GetSize() : 0;
      fd.autoIncrement = (f.GetAttributes() & dao::dbAutoIncrField) != 0;
      fd.allowZeroLength =
          (fd.type == FieldType::Text || fd.type == FieldType::Memo) && f.GetAllowZeroLength();
      fd.defaultValue = f.GetDefaultValue();
      table.Field(std::move(fd));
    }
    for (short i = 0; i < t.Indexes.GetCount(); ++i) {
      dao::CdbIndex x = t.Indexes[i];
      if (x.GetForeign()) continue;
      IndexDecl id;
      id.name = x.GetName();
      id.primary = x.GetPrimary();
      id.unique = x.GetUnique();
      id.ignoreNulls = x.GetIgnoreNulls();
      for (short n = 0; n < x.Fields.GetCount(); ++n) id.fields.push_back(x.Fields[n].GetName());
      table.AddIndex(std::move(id));
    }
    d.tables.push_back(std::move(table));
  }
  for (short k = 0; k < db.Relations.GetCount(); ++k) {
    dao::CdbRelation r = db.Relations[k];
    RelationDecl rd;
    rd.name = r.GetName();
    rd.table = r.GetTable();
    rd.foreignTable = r.GetForeignTable();
    if (r.Fields.GetCount() > 0) {
      rd.field = r.Fields[0].GetName();
      rd.foreignField = r.Fields[0].GetForeignName();
    }
    rd.attributes = r.GetAttributes() & (kCascadeBoth | dao::dbRelationDontEnforce);
    d.relations.push_back(std::move(rd));
  }
  for (short k = 0; k < db.QueryDefs.GetCount(); ++k) {
    dao::CdbQueryDef q = db.QueryDefs[k];
    d.queries.push_back({q.GetName(), q.GetSQL()});
  }
  return d;
}

}  // namespace schema
