#include "bank/ui/rates/cyseldlg.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "bank/currency/currencytable.h"
#include "bank/ui/uitext.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"

namespace dao = platform::dao;

CySelDlg::CySelDlg(QWidget* parent) : BaseDlg(kTemplateId, 3, parent) {
  setWindowTitle(QStringLiteral("Selekcja walut"));
  auto* box = new QVBoxLayout(Body());
  box->addWidget(new QLabel(QStringLiteral("&Waluty obce używane w programie:"), Body()));
  list_ = new QListWidget(Body());
  SetCtrlId(list_, kListId);
  list_->setMinimumSize(300, 340);
  box->addWidget(list_, 1);
}

bool CySelDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  std::vector<CurrencyEntry> entries;
  try {
    if (dao::CdbDatabase* db = GetMainDatabase()) entries = ReadCurrencyTable(*db);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  for (const CurrencyEntry& e : entries) {
    if (e.symbol == "PLN") continue;
    auto* item = new QListWidgetItem(Q(e.symbol) + QStringLiteral("  ") + Q(e.name), list_);
    item->setData(Qt::UserRole, Q(e.symbol));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(e.active ? Qt::Checked : Qt::Unchecked);
  }
  return result;
}

bool CySelDlg::DoDataExchange(bool save) {
  if (!save) return true;
  std::vector<CurrencyEntry> entries;
  for (int i = 0; i < list_->count(); ++i) {
    const QListWidgetItem* item = list_->item(i);
    entries.push_back(
        {S(item->data(Qt::UserRole).toString()), {}, item->checkState() == Qt::Checked});
  }
  try {
    if (dao::CdbDatabase* db = GetMainDatabase()) WriteCurrencyActiveFlags(*db, entries);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

void ShowCurrencySelection() {
  CySelDlg dlg(nullptr);
  dlg.DoModal();
}
