#include "docgen/pdf/pdfbuffer.h"

#include <charconv>

PdfBuffer::PdfBuffer(std::size_t capacity) { content_.reserve(capacity); }

PdfBuffer::~PdfBuffer() = default;

PdfBuffer& PdfBuffer::AppendString(std::string_view text) {
  content_ += text;
  return *this;
}

PdfBuffer& PdfBuffer::AppendInt(long value) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  content_.append(buf, res.ptr);
  return *this;
}

void PdfBuffer::BeginOperator() {
  if (content_.empty()) return;
  char last = content_.back();
  if (last != '\n' && last != ' ' && last != '\r' && last != '\t') content_ += '\n';
}
