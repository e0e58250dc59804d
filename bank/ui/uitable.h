#pragma once

#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>

#include "baseui/ui/dialogs/ctrlid.h"

// The read-only tables of the bank dialogs: whole rows selected one at a time,
// the last column stretched, numbers on the right.
inline QTableWidget* MakeReadOnlyTable(QWidget* parent, int id, const QStringList& columns) {
  auto* table = new QTableWidget(0, static_cast<int>(columns.size()), parent);
  SetCtrlId(table, id);
  table->setHorizontalHeaderLabels(columns);
  table->verticalHeader()->hide();
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

inline QTableWidgetItem* TableCell(const QString& text, bool right) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}
