#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "docgen/export.h"

// The content of one PDF content stream being built: page operators as text,
// with the fonts and images the content uses, so that a page made of it gets
// them as resources.
class QUORIN_API PdfBuffer {
 public:
  // capacity is the expected size in bytes; the content grows beyond it.
  explicit PdfBuffer(std::size_t capacity = 0);
  virtual ~PdfBuffer();
  PdfBuffer(const PdfBuffer&) = default;
  PdfBuffer& operator=(const PdfBuffer&) = default;

  // Raw page operators, such as "[2 2] 1 d" for a dashed line.
  PdfBuffer& AppendString(std::string_view text);
  PdfBuffer& AppendInt(long value);

  const std::string& Content() const { return content_; }
  bool IsEmpty() const { return content_.empty(); }
  // Bit n set: base font n is used (see PdfPage::SelectFont).
  unsigned FontsUsed() const { return fonts_; }
  // Object numbers of the images the content places.
  const std::vector<int>& ImagesUsed() const { return images_; }

 protected:
  // Separates the next operator from raw text that did not end with white space.
  void BeginOperator();

  std::string content_;
  unsigned fonts_ = 0;
  std::vector<int> images_;
};
