#pragma once

#include <vector>

#include "base/report/reportcontent.h"

// The report's columns as the report window shows them: in display order with
// their widths in pixels, and the list font's average character width that the
// widths were measured in. The PDF, the spreadsheet and the workbook follow it;
// the text export keeps the defined order.
struct ReportLayoutColumn {
  int index = 0;       // position among the column definitions
  int pixelWidth = 0;  // current width on the screen
};

struct ReportLayout {
  std::vector<ReportLayoutColumn> columns;
  int averageCharWidth = 7;

  // The defined order with the report window's starting widths (the column's
  // width in characters plus half a character).
  static ReportLayout Default(const ReportContent& content, int averageCharWidth);
  // The column's width in whole average characters.
  int CharsOf(const ReportLayoutColumn& column) const;
};

// What an export needs to know of the window besides the report itself.
struct ReportExportContext {
  ReportLayout layout;
  std::string userName;  // the logged-in user's display name
};
