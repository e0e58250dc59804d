#pragma once

#include <QString>

#include "ownertax/advances/pit5base.h"

class QTableWidget;
class QWidget;

// The income page's table of an advance sheet: "Żródło przychodów",
// "Przychód", "Koszty", "Dochód", "Strata", a zero amount empty. It holds as
// many sources as the owner has.
QTableWidget* MakeSourceTable(QWidget* parent);
// Appends a row of a line (or of sums under a label); returns its index.
int AddSourceRow(QTableWidget* table, const QString& name, CAmount revenue, CAmount costs);
// An empty row.
int AddEmptySourceRow(QTableWidget* table);
