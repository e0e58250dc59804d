#include "ownertax/ui/sourcetable.h"

#include <QHeaderView>
#include <QTableWidget>

#include "baseui/ui/helpers/qtext.h"
#include "ownertax/ui/ownertaxuikit.h"

QTableWidget* MakeSourceTable(QWidget* parent) {
  auto* table = new QTableWidget(0, 5, parent);
  table->setHorizontalHeaderLabels({QStringLiteral("Żródło przychodów"), QStringLiteral("Przychód"),
                                    QStringLiteral("Koszty"), QStringLiteral("Dochód"), QStringLiteral("Strata")});
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int c = 1; c < 5; ++c) table->setColumnWidth(c, 100);
  table->setMinimumSize(620, 260);
  return table;
}

int AddSourceRow(QTableWidget* table, const QString& name, CAmount revenue, CAmount costs) {
  const int row = table->rowCount();
  table->insertRow(row);
  table->setItem(row, 0, new QTableWidgetItem(name));
  const CAmount zero;
  const CAmount cells[4] = {revenue, costs, costs < revenue ? revenue - costs : zero,
                            revenue < costs ? costs - revenue : zero};
  for (int c = 0; c < 4; ++c) {
    auto* item = new QTableWidgetItem(Q(cells[c].FormatEx(true, 2, false, false, true)));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table->setItem(row, c + 1, item);
  }
  return row;
}

int AddEmptySourceRow(QTableWidget* table) {
  const int row = table->rowCount();
  table->insertRow(row);
  return row;
}
