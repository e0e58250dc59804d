#include "exchange/kdx/recordcolumns.h"

namespace kdx {

namespace {

using K = ColumnKind;

[[noreturn]] void NoForm(const FileColumn& column, const char* type) {
  throw ColumnMismatch("kolumna " + column.field + ": wartość typu " + type + " nie ma postaci tego rodzaju");
}

std::uint32_t HexLimit(int bits) { return bits == 8 ? 0xFFu : bits == 16 ? 0xFFFFu : 0xFFFFFFFFu; }

}  // namespace

void PutColumnValue(TsvLine& line, const FileColumn& column, std::int64_t value) {
  switch (column.kind) {
    case K::Number:
      line.Number(value);
      return;
    case K::Integer:
      line.Integer(static_cast<std::int32_t>(value));
      return;
    case K::Hex:
      line.Hex(static_cast<std::uint32_t>(value));
      return;
    case K::Flag:
      line.Flag(value != 0);
      return;
    case K::Date:
      line.Date(static_cast<PackedDate>(value));
      return;
    case K::DateTime:
      line.DateTime(value);
      return;
    default:
      NoForm(column, "całkowitego");
  }
}

void PutColumnValue(TsvLine& line, const FileColumn& column, const std::string& value) {
  switch (column.kind) {
    case K::Text:
      line.Text(value);
      return;
    case K::Memo:
      line.Memo(value);
      return;
    case K::Utf8Text:
      line.Utf8Text(value);
      return;
    case K::Utf8Memo:
      line.Utf8Memo(value);
      return;
    case K::Stored:
      line.Stored(value);
      return;
    case K::Sealed:
      line.Sealed(value);
      return;
    default:
      NoForm(column, "tekstowego");
  }
}

void PutColumnValue(TsvLine& line, const FileColumn& column, CAmount value) {
  switch (column.kind) {
    case K::Amount:
      line.Amount(value);
      return;
    case K::PreciseAmount:
      line.PreciseAmount(value);
      return;
    case K::AmountUnits:
      line.AmountUnits(value);
      return;
    default:
      NoForm(column, "kwoty");
  }
}

void PutColumnValue(TsvLine& line, const FileColumn& column, CRatio value) {
  if (column.kind != K::Integer) NoForm(column, "stawki");
  line.Integer(value.GetValue());
}

void PutColumnValue(TsvLine& line, const FileColumn& column, double value) {
  if (column.kind == K::ScaledNumber)
    line.ScaledNumber(value);
  else if (column.kind == K::FloatHundredths)
    line.FloatHundredths(value);
  else
    NoForm(column, "zmiennoprzecinkowego");
}

void PutColumnValue(TsvLine& line, const FileColumn& column, const CurrencyRate& value) {
  if (column.kind != K::Currency) NoForm(column, "waluty");
  line.Currency(value);
}

std::int64_t TakeColumnInteger(const TsvFields& f, int i, const FileColumn& column) {
  switch (column.kind) {
    case K::Number:
    case K::Integer:
      return column.bits == 8 ? f.Byte(i) : column.bits == 16 ? f.Short(i) : f.Int(i);
    case K::Hex:
      return f.Hex(i, HexLimit(column.bits));
    case K::Flag:
      return f.Flag(i) ? 1 : 0;
    case K::Date:
      return f.Date(i);
    case K::DateTime:
      return f.DateTime(i);
    default:
      NoForm(column, "całkowitego");
  }
}

void TakeColumnValue(const TsvFields& f, int i, const FileColumn& column, std::string& value) {
  switch (column.kind) {
    case K::Text:
      value = f.Text(i, column.width);
      return;
    case K::Memo:
      value = f.Memo(i, column.width);
      return;
    case K::Utf8Text:
      value = f.Utf8Text(i, column.width);
      return;
    case K::Utf8Memo:
      value = f.Utf8Memo(i, column.width);
      return;
    case K::Stored:
      value = f.Stored(i, column.width);
      return;
    default:
      // A sealed column needs the archive's mark: the file's own code reads it.
      NoForm(column, "tekstowego");
  }
}

void TakeColumnValue(const TsvFields& f, int i, const FileColumn& column, CAmount& value) {
  switch (column.kind) {
    case K::Amount:
    case K::PreciseAmount:
      value = f.Amount(i);
      return;
    case K::AmountUnits:
      value = f.AmountUnits(i);
      return;
    default:
      NoForm(column, "kwoty");
  }
}

void TakeColumnValue(const TsvFields& f, int i, const FileColumn& column, CRatio& value) {
  if (column.kind != K::Integer) NoForm(column, "stawki");
  value = CRatio(static_cast<std::int16_t>(f.Short(i)));
}

void TakeColumnValue(const TsvFields& f, int i, const FileColumn& column, double& value) {
  if (column.kind == K::ScaledNumber)
    value = f.ScaledNumber(i);
  else if (column.kind == K::FloatHundredths)
    value = f.FloatHundredths(i);
  else
    NoForm(column, "zmiennoprzecinkowego");
}

void TakeColumnValue(const TsvFields& f, int i, const FileColumn& column, CurrencyRate& value) {
  if (column.kind != K::Currency) NoForm(column, "waluty");
  value = f.Currency(i);
}

}  // namespace kdx
