/*
 * Adds up column widths, so the column after a currency starts three fields further on in the
 * file, not one.
 */
#include "exchange/kdx/filecolumns.h"

namespace kdx {

int FieldCountOf(const FileColumns& columns) {
  int n = 0;
  for (const FileColumn& c : columns) n += ColumnWidthOf(c.kind);
  return n;
}

int FieldOf(const FileColumns& columns, std::string_view field) {
  int n = 0;
  for (const FileColumn& c : columns) {
    if (c.field == field) return n;
    n += ColumnWidthOf(c.kind);
  }
  return -1;
}

}  // namespace kdx
