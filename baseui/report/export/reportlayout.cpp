#include "baseui/report/export/reportlayout.h"

ReportLayout ReportLayout::Default(const ReportContent& content, int averageCharWidth) {
  ReportLayout l;
  l.averageCharWidth = averageCharWidth > 0 ? averageCharWidth : 1;
  for (int j = 0; j < content.GetColumnCount(); ++j) {
    int quarters = content.columns[j].width * 4 + 2;
    l.columns.push_back({j, quarters * l.averageCharWidth / 4});
  }
  return l;
}

int ReportLayout::CharsOf(const ReportLayoutColumn& column) const {
  return averageCharWidth > 0 ? column.pixelWidth / averageCharWidth : 0;
}
