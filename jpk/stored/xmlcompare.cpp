#include "jpk/stored/xmlcompare.h"

#include <libxml/xmlreader.h>

#include <memory>

#include "edeclarations/xml/xmlmismatch.h"

namespace {

// One side of the walk: a pull reader standing on an element's start.
class PullSide {
 public:
  explicit PullSide(const JpkFile& file) {
    // No network, no DTD, no entity substitution: a hostile file only fails.
    const int options = XML_PARSE_NONET;
    reader_ = file.IsFile()
                  ? xmlReaderForFile(file.path.c_str(), nullptr, options)
                  : xmlReaderForMemory(file.text.data(), static_cast<int>(file.text.size()),
                                       nullptr, nullptr, options);
    ok_ = reader_ != nullptr;
  }
  ~PullSide() {
    if (reader_) xmlFreeTextReader(reader_);
  }
  PullSide(const PullSide&) = delete;
  PullSide& operator=(const PullSide&) = delete;

  bool ok() const { return ok_; }

  // Moves to the root element.
  bool Root() {
    while (Read())
      if (xmlTextReaderNodeType(reader_) == XML_READER_TYPE_ELEMENT) return true;
    return false;
  }
  // Reads to the end: false when the file is not well-formed.
  bool Drain() {
    while (Read()) {
    }
    return ok_;
  }
  std::string Name() const {
    const xmlChar* name = xmlTextReaderConstLocalName(reader_);
    return name ? reinterpret_cast<const char*>(name) : "";
  }
  int Depth() const { return xmlTextReaderDepth(reader_); }
  bool IsEmpty() const { return xmlTextReaderIsEmptyElement(reader_) == 1; }

  // From inside the element of depth: to its next child element (true), or
  // past its end (false); its own text is gathered on the way.
  bool NextChild(int depth, std::string& text, bool& hadChild) {
    while (Read()) {
      const int type = xmlTextReaderNodeType(reader_);
      const int d = xmlTextReaderDepth(reader_);
      if (type == XML_READER_TYPE_ELEMENT && d == depth + 1) {
        hadChild = true;
        return true;
      }
      if ((type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
           type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) &&
          d == depth + 1) {
        const xmlChar* value = xmlTextReaderConstValue(reader_);
        if (value) text += reinterpret_cast<const char*>(value);
      }
      if (type == XML_READER_TYPE_END_ELEMENT && d == depth) return false;
    }
    return false;
  }

 private:
  bool Read() {
    if (!ok_) return false;
    const int rc = xmlTextReaderRead(reader_);
    if (rc < 0) ok_ = false;
    return rc == 1;
  }

  xmlTextReaderPtr reader_ = nullptr;
  bool ok_ = false;
};

std::string PlainLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

// Both sides stand on an element start (or one is missing); the element is
// read to its end unless a difference ends the walk.
std::string CompareElements(int ordinal, PullSide* s, PullSide* f) {
  const std::string suffix = OrdinalSuffix(ordinal);
  if (!s) return f->Name() + suffix + ",\nktórego nie ma";
  if (!f) return s->Name() + suffix + ",\nktórego nie powinno być";
  const std::string name = s->Name();
  if (name != f->Name())
    return name + suffix + ",\nzamiast którego powinien być \"" + f->Name() + "\"";
  const int sDepth = s->Depth(), fDepth = f->Depth();
  bool sOpen = !s->IsEmpty(), fOpen = !f->IsEmpty();
  std::string sText, fText, previous;
  bool sChildren = false, fChildren = false;
  int childOrdinal = 0;
  for (;;) {
    const bool sHas = sOpen && (sOpen = s->NextChild(sDepth, sText, sChildren));
    const bool fHas = fOpen && (fOpen = f->NextChild(fDepth, fText, fChildren));
    if (!sHas && !fHas) break;
    const std::string childName = sHas ? s->Name() : f->Name();
    childOrdinal = childName == previous ? childOrdinal + 1 : 1;
    previous = childName;
    const std::string inner = CompareElements(childOrdinal, sHas ? s : nullptr, fHas ? f : nullptr);
    if (!inner.empty()) return name + suffix + " \\ " + inner;
  }
  if (name == "DataWytworzeniaJPK" || name == "CelZlozenia") return {};
  // The program's tree keeps the text of leaf elements only.
  const std::string stored = sChildren ? std::string() : PlainLineEnds(sText);
  const std::string fresh = fChildren ? std::string() : PlainLineEnds(fText);
  if (stored != fresh) return name + suffix + " = \"" + stored + "\"";
  return {};
}

}  // namespace

std::optional<std::string> CompareXmlFiles(const JpkFile& stored, const JpkFile& fresh) {
  PullSide s(stored), f(fresh);
  const bool sRoot = s.ok() && s.Root();
  const bool fRoot = f.ok() && f.Root();
  if (!sRoot || !fRoot) return std::nullopt;
  std::string path = CompareElements(1, &s, &f);
  // A file that is not whole is not read, as a tree would not be loaded.
  const bool sWhole = s.Drain();
  const bool fWhole = f.Drain();
  if (!sWhole || !fWhole) return std::nullopt;
  return path;
}

std::string DescribeXmlFileMismatch(std::string_view fileName, const JpkFile& stored,
                                    const JpkFile& fresh) {
  const std::optional<std::string> path = CompareXmlFiles(stored, fresh);
  if (!path)
    return "Nie udało się odczytać pliku " + std::string(fileName) +
           ".xml, więc nie można stwierdzić czy jest aktualny";
  if (path->empty()) return {};
  return "Plik " + std::string(fileName) + ".xml jest niezgodny z aktualnym od elementu:\n" + *path;
}
