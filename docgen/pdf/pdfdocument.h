#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "docgen/export.h"
#include "docgen/pdf/pdfbuffer.h"
#include "docgen/pdf/pdferrors.h"
#include "docgen/pdf/pdfpage.h"

// Writes a PDF file of A4 pages drawn with PdfPage: content streams are written
// (compressed) as they come, pages are made of up to 16 of them, and Finish
// writes the rest. A document with a password is encrypted with the standard
// security handler (RC4, 128-bit key).
//
// File errors throw pdf::file_error; a document that would pass 8191 objects
// throws pdf::overflow.
class QUORIN_API PdfDocument {
 public:
  static constexpr int kMaxStreamsPerPage = 16;

  // author goes into the document information. When either password is not
  // empty the document is encrypted. A4 portrait (595 x 842 points), or 842 x 595
  // in landscape.
  PdfDocument(const std::string& author, const std::string& userPassword,
              const std::string& ownerPassword, bool landscape);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // Opens the output file. An unencrypted document, or any document while
  // GetPdfTempMode() is on, goes to a new temporary file named from name (deleted
  // when the library unloads); an encrypted one goes where the user chooses
  // (false when the user cancels).
  bool Open(const std::string& name);

  // Writes the content as one compressed content stream and returns its number.
  std::uint16_t AddPage(const PdfBuffer& content);
  // Writes a JPEG picture (DCT) of the size in pixels and returns its image number
  // for PdfPage::PlaceImage; 0 when the data are no JPEG picture.
  int AddJpegImage(const void* data, std::size_t length, int width, int height);
  // Adds a page made of the content streams (at most 16, drawn in the given
  // order); with a title the page also gets an outline entry. Returns the page
  // number (from 1), or 0 when the numbers were not streams of this document.
  int AddOutline(const std::uint16_t* streams, int count, const char* title = nullptr);

  // Writes pages, fonts, outlines, catalog and trailer and closes the file. With
  // twoColumn the viewer shows two pages side by side ("TwoColumnRight" with
  // duplex, else "TwoColumnLeft"); with both flags an empty page comes first.
  // Then opens the file for the user, unless it is encrypted and GetPdfOpenAfter()
  // is off. False after the library's message when the document has no page
  // ("Dokument jest pusty", the file is removed) or memory ran out.
  bool Finish(bool twoColumn = false, bool duplex = false);

  // The output file (empty before Open).
  const std::string& GetPath() const;
  bool IsEncrypted() const;

  // The names other callers know these operations by.
  std::uint16_t AddContentStream(const PdfBuffer& content) { return AddPage(content); }
  std::uint16_t WriteContentStream(const PdfBuffer& content) { return AddPage(content); }
  int AddPageOfStreams(const std::uint16_t* streams, int count, const char* title = nullptr) {
    return AddOutline(streams, count, title);
  }
  int AddStreamPage(const std::uint16_t* streams, int count, const char* title = nullptr) {
    return AddOutline(streams, count, title);
  }
  int AddStreamsPage(const std::uint16_t* streams, int count, const char* title = nullptr) {
    return AddOutline(streams, count, title);
  }
  int ComposePage(const std::uint16_t* streams, int count, const char* title = nullptr) {
    return AddOutline(streams, count, title);
  }

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Tests: a lower object limit than the writer's 8191, so that a document too
// large is met without writing thousands of pages; 0 restores the writer's.
// Returns the previous limit.
QUORIN_API int SetPdfObjectLimitForTests(int limit);
