#include <algorithm>

#include "base/msgbox/msgbox.h"
#include "invoicing/clipboard/clipboard.h"
#include "platform/win/collate.h"

InvoiceClipboard& TheInvoiceClipboard() {
  static InvoiceClipboard clipboard;
  return clipboard;
}

void InvoiceClipboard::Remove(std::size_t index) {
  if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool InvoiceClipboard::SetPurpose(int purpose) {
  if (purpose != purpose_ && !items_.empty()) {
    const std::string text = std::string("W schowku są faktury przeznaczone do ") +
                             (purpose_ == kSending ? "wysłania do KSeF" : "wystawienia") + ". Zostaną usunięte.";
    if (MsgBox(text, MB_OKCANCEL | MB_ICONWARNING) != IDOK) return false;
    Clear();
  }
  purpose_ = purpose;
  return true;
}

bool InvoiceClipboard::EnsureFirm(std::int32_t firmId, std::string_view firmName) {
  if (!items_.empty() && firmId != firmId_) {
    if (MsgBox("W schowku są faktury innej firmy - " + firmName_ + ".\nZostaną usunięte.",
               MB_OKCANCEL | MB_ICONWARNING) != IDOK)
      return false;
    Clear();
  }
  firmId_ = firmId;
  firmName_ = firmName;
  return true;
}

std::string InvoiceCountWord(bool proForma, int count) {
  const int last = count % 10, tens = count / 10 % 10;
  const int form = count == 1 ? 0 : (last >= 2 && last <= 4 && tens != 1) ? 1 : 2;
  static const char* kProForma[] = {"dokument", "dokumenty", "dokumentów"};
  static const char* kInvoice[] = {"fakturę", "faktury", "faktur"};
  return (proForma ? kProForma : kInvoice)[form];
}

int CheckClipboardForSending(const std::vector<std::unique_ptr<ClipInvoice>>& items, std::string& message) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ClipInvoice& doc = *items[i];
    if (doc.sentToKsef) {
      message = "Nie można wysłać faktury, którą już wysłano wcześniej";
      return static_cast<int>(i);
    }
    if (doc.type < 0) {
      message = "Nie można wysłać dokumentu pro forma";
      return static_cast<int>(i);
    }
    for (std::size_t j = 0; j < i; ++j)
      if (platform::win::EqualsNoCasePl(items[j]->FullNumber(), doc.FullNumber())) {
        message = "Numer faktury nie może się powtarzać w paczce";
        return static_cast<int>(i);
      }
  }
  return -1;
}

void SortClipboard(std::vector<std::unique_ptr<ClipInvoice>>& items, int order) {
  auto digits = [](const std::string& s) {
    std::string d;
    for (char c : s)
      if (c >= '0' && c <= '9') d += c;
    return d;
  };
  std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
    switch (order) {
      case 0:
        return digits(a->nip) < digits(b->nip);
      case 1:
        return platform::win::ComparePolish(a->name, b->name, true) < 0;
      default:
        return a->number < b->number;
    }
  });
}
