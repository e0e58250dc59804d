#pragma once

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/xml/xmlelem.h"
#include "base/xml/xmlelemref.h"

// Writes an XML document element by element, as the tree serialiser
// (XmlElemRef::ToXmlText) would write the same tree, byte for byte: the same
// escapes, attribute order (namespace declarations first, then by name) and
// text filtering; an element's text comes before its children. Nothing of the
// document is held beyond the open elements' names and a write buffer, so
// files of any length are written in constant memory (unless kept
// InMemory).
class XmlStreamWriter {
 public:
  // The bytes of the file: UTF-8, or Windows-1250 with a character the code
  // page lacks written as a character reference (nothing is lost).
  enum class Encoding { kUtf8, kWindows1250 };

  // The sink receives the bytes in order; false stops the writing (failed()).
  using Sink = std::function<bool(std::string_view)>;
  explicit XmlStreamWriter(Sink sink, std::size_t bufferSize = 64 * 1024);
  // Writes into an open file (not closed here).
  explicit XmlStreamWriter(std::FILE* file, std::size_t bufferSize = 64 * 1024);
  // Keeps the whole document for text() once finished (in the encoding set,
  // converted at Finish): a file checked whole before it is written is
  // built without a copy.
  struct InMemory {};
  explicit XmlStreamWriter(InMemory, std::size_t initialSize = 16 * 1024);
  ~XmlStreamWriter();
  XmlStreamWriter(const XmlStreamWriter&) = delete;
  XmlStreamWriter& operator=(const XmlStreamWriter&) = delete;

  // Set before anything is written. Files of other programs' forms keep the
  // attributes in the order they are added.
  void SetEncoding(Encoding encoding) { encoding_ = encoding; }
  void KeepAttributeOrder() { keepAttributeOrder_ = true; }

  // <?xml version="1.0" encoding="utf-8"?> (or "windows-1250")
  void Declaration();
  // Opens an element; attributes may follow until its text or first child.
  void Start(std::string_view name);
  // Adds an attribute to the element just opened (XmlElemRef::SetAttribute).
  void Attribute(std::string_view name, std::string_view value);
  // The text of the element just opened (XmlElemRef::SetText); before its
  // children.
  void Text(std::string_view text);
  // Closes the innermost open element.
  void End();
  // A child with a text (XmlElemRef::AddChildText): nothing for an empty text.
  void Leaf(std::string_view name, std::string_view text, bool etdPrefix = false);
  // A date as FormatXmlDate writes it: nothing for 0 or a date not valid.
  void Date(std::string_view name, PackedDate date, bool etdPrefix = false);
  // An amount (XmlElemRef::AddChildAmount): a zero amount only with force.
  // A null amount (past the range) is never written: the writer fails
  // from then on and keeps the element's name (nullAmount()).
  void Amount(std::string_view name, CAmount amount, int decimals, bool force);
  // A finished subtree, as a child of the innermost open element; one that
  // holds a null amount (XmlElemRef::AddChildAmount) fails the writer as
  // Amount does.
  void Tree(const XmlElemRef& elem);
  // Bytes already serialised (a part written before, such as the rows of a
  // file kept apart), as children of the innermost open element.
  void Raw(std::string_view bytes);
  // Closes what is open and hands the rest of the buffer to the sink; false
  // when the sink failed at any time.
  bool Finish();

  bool failed() const { return failed_; }
  // The document of a writer InMemory.
  std::string_view text() const { return std::string_view(data_.get(), size_); }
  // The element of the first null amount given to Amount; empty when none.
  const std::string& nullAmount() const { return nullAmount_; }
  std::size_t depth() const { return openAt_.size(); }

 private:
  void FlushStartTag();
  // A leaf whose text needs no escape and is not empty; textOfOurs: in
  // memory of the writer's with sixteen bytes more readable past it.
  void PlainLeaf(std::string_view name, std::string_view text, std::string_view prefix,
                 bool textOfOurs = false);
  // '<', or "</", and the name with '>' (the innermost open element's).
  void PutTag(bool end);
  void Put(std::string_view bytes);
  // Room for n more bytes at the buffer's end, and kSlack beyond them: a
  // short part is copied in fixed steps, its bytes past the end written
  // over later.
  static constexpr std::size_t kSlack = 16;
  char* Room(std::size_t n) {
    if (n + kSlack > capacity_ - size_) Grow(n + kSlack);
    return data_.get() + size_;
  }
  void Grow(std::size_t n);
  // The bytes written into the room up to end; drained once the buffer is
  // full (never InMemory).
  void Wrote(const char* end) {
    size_ = static_cast<std::size_t>(end - data_.get());
    if (size_ >= bufferSize_) Drain();
  }
  // What the tree's serialiser appends to a string, into the buffer.
  void PutScratch();
  void Drain();

  Sink sink_;
  std::size_t bufferSize_;
  // The write buffer, filled in place: files of many rows write leaves by
  // the million, and a string's growth zeroes its bytes first.
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::string scratch_;
  // The open elements' names one after another up to namesEnd_, with
  // kSlack bytes more, and where each begins: an element opened costs no
  // string of its own.
  std::vector<char> names_;
  std::size_t namesEnd_ = 0;
  std::vector<std::size_t> openAt_;
  // The start tag of the innermost open element not yet written, while
  // attributes may still come: its attributes (names and values one after
  // another in attrText_) in the order they are written, and its text.
  struct PendingAttr {
    std::size_t at, nameSize, valueSize;
    bool isNamespace;
  };
  bool pending_ = false;
  std::string attrText_;
  std::vector<PendingAttr> attrs_;
  std::string pendingText_;
  bool failed_ = false;
  bool memoryEncoded_ = false;  // an in-memory document converted by Finish
  std::string nullAmount_;
  Encoding encoding_ = Encoding::kUtf8;
  bool keepAttributeOrder_ = false;
};
