#include "vatdeclarations/ui/vatzdlist.h"

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "baseui/ui/helpers/qtext.h"

VATZD_ListBox::VATZD_ListBox(QWidget* parent) : CaptionedRowList(parent) {
  SetCellText([this](int row, int column) -> QString {
    if (!entries_ || row >= static_cast<int>(entries_->size())) return {};
    const VatZdEntry& e = (*entries_)[static_cast<std::size_t>(row)];
    switch (column) {
      case 0:
        return Q(e.Name());
      case 1:
        return Q(e.Nip());
      case 2:
        return Q(e.Number());
      case 3:
        return Q(FormatPackedDate(e.issueDate));
      case 4:
        return Q(FormatPackedDate(e.dueDate));
      case 5:
        return Q(e.net.FormatEx(true, 2, true, false, true));
      default:
        return Q(e.tax.FormatEx(true, 2, true, false, true));
    }
  });
}

void VATZD_ListBox::SetCaptions(const std::array<QWidget*, 7>& captions) {
  std::vector<Column> columns;
  for (std::size_t i = 0; i < captions.size(); ++i)
    columns.push_back({captions[i], i >= 5 ? Qt::AlignRight : Qt::AlignLeft});
  SetColumns(std::move(columns));
}

void VATZD_ListBox::SetEntries(const VatZdList* entries) {
  entries_ = entries;
  setUpdatesEnabled(false);
  SetRowCount(entries ? static_cast<int>(entries->size()) : 0);
  setUpdatesEnabled(true);
  viewport()->update();
}
