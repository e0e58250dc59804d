/*
 * Turns an error number into a thrown CdbException that carries both a code and a Polish text.
 * ThrowDaoError packs the number with DaoErrorCode and has DaoErrorDescription pick a template
 * from the table and fill in the argument. The exception's constructor then joins number and
 * description into the text that what() returns. Numbers with no entry in the table still give a
 * usable description.
 */
#include "platform/dao/exception.h"

#include <utility>

#include "platform/dao/daoconst.h"

namespace platform::dao {
namespace {

// One row of the table. The text points at a string literal, so the table owns no memory and a
// lookup has to copy the text before filling it in.
struct ErrorText {
  int number;
  const char* text;
};

// The engine's descriptions; "|" is replaced by the argument.
constexpr ErrorText kErrorTexts[] = {
    {err::kReserved, "Błąd bazy danych: |"},
    {err::kInvalidArgument, "Nieprawidłowy argument."},
    {err::kTooManyTransactions,
     "Nie można rozpocząć transakcji; zbyt wiele transakcji zagnieżdżonych."},
    {err::kTableExists, "Tabela '|' już istnieje."},
    {err::kObjectExists, "Obiekt '|' już istnieje."},
    {err::kNotAnIndex, "'|' nie jest indeksem w tej tabeli."},
    {err::kNoCurrentIndex, "Operacja jest niedozwolona bez bieżącego indeksu."},
    {err::kUpdateWithoutEdit, "Zapis rekordu bez wcześniejszego rozpoczęcia edycji lub dodawania."},
    {err::kNoCurrentRecord, "Brak bieżącego rekordu."},
    {err::kDuplicateKey,
     "Zmiany nie zostały zapisane, ponieważ spowodowałyby powtórzenie wartości w indeksie, kluczu "
     "podstawowym lub relacji."},
    {err::kFileNotFound, "Nie można odnaleźć pliku '|'."},
    {err::kDiskFull, "Brak miejsca na dysku."},
    {err::kReadOnly, "Nie można zapisać zmian; baza danych lub obiekt jest tylko do odczytu."},
    {err::kNoTransaction, "Zatwierdzenie lub wycofanie transakcji, której nie rozpoczęto."},
    {err::kDiskError, "Błąd dysku lub sieci."},
    {err::kInvalidPath, "'|' nie jest prawidłową ścieżką."},
    {err::kFileInUse, "Nie można użyć pliku '|'; plik jest już w użyciu."},
    {err::kCannotOpen, "Nie można otworzyć bazy danych '|'; plik może być uszkodzony."},
    {err::kCannotLock, "Nie można zablokować pliku '|'."},
    {err::kIndexNull, "Indeks lub klucz podstawowy nie może zawierać wartości Null (pole '|')."},
    {err::kTooFewParameters, "Za mało parametrów lub nieznana nazwa w zapytaniu: |"},
    {err::kSelectNotExecutable, "Nie można wykonać zapytania wybierającego."},
    {err::kSyntaxError, "Błąd składni w zapytaniu: |"},
    {err::kNoSuchTable, "Nie można odnaleźć tabeli lub zapytania '|'."},
    {err::kInvalidName, "'|' nie jest prawidłową nazwą."},
    {err::kBadBookmark, "Nieprawidłowa zakładka."},
    {err::kFieldTooSmall, "Pole '|' jest zbyt małe, aby przyjąć wprowadzaną ilość danych."},
    {err::kRecordDeleted, "Rekord został usunięty."},
    {err::kLockedOnSave, "Nie można zapisać; dane są obecnie zablokowane na innym stanowisku."},
    {err::kFieldDefinedTwice, "Pole '|' zostało zdefiniowane więcej niż raz."},
    {err::kDatabaseInUse, "Baza danych '|' jest już używana przez innego użytkownika lub proces."},
    {err::kDataChanged,
     "Operacja została przerwana, ponieważ inny użytkownik zmienił te same dane w tym samym "
     "czasie."},
    {err::kRelatedRecords,
     "Nie można usunąć ani zmienić rekordu, ponieważ tabela '|' zawiera rekordy pokrewne."},
    {err::kRelatedRecordRequired,
     "Nie można dodać ani zmienić rekordu, ponieważ wymagany jest rekord pokrewny w tabeli '|'."},
    {err::kDatabaseExists, "Baza danych '|' już istnieje."},
    {err::kInvalidOperation, "Nieprawidłowa operacja."},
    {err::kNotSupported, "Operacja nie jest dostępna dla tego typu obiektu."},
    {err::kLockedOnUpdate,
     "Nie można zaktualizować; dane są obecnie zablokowane na innym stanowisku."},
    {err::kNoFieldDefined, "Nie zdefiniowano żadnego pola; nie można dołączyć obiektu '|'."},
    {err::kItemNotFound, "Nie znaleziono elementu '|' w tej kolekcji."},
    {err::kPropertyNotFound, "Nie znaleziono właściwości '|'."},
    {err::kFieldInIndex, "Nie można usunąć pola '|', które należy do indeksu."},
    {err::kPrimaryKeyExists, "Klucz podstawowy już istnieje."},
    {err::kIndexExists, "Indeks '|' już istnieje."},
    {err::kFieldInRelation,
     "Nie można usunąć ani zmienić obiektu '|'; należy do jednej lub więcej relacji."},
    {err::kRequired, "Pole '|' nie może zawierać wartości Null, ponieważ jest wymagane."},
    {err::kZeroLength, "Pole '|' nie może zawierać ciągu o zerowej długości."},
    {err::kValidationRule, "Wartość pola '|' narusza regułę poprawności."},
    {err::kUnrecognizedFormat, "Nierozpoznany format bazy danych '|'."},
    {err::kNumericOverflow, "Przepełnienie pola liczbowego '|'."},
    {err::kAlreadyInCollection, "Nie można dołączyć; obiekt o nazwie '|' już istnieje w kolekcji."},
    {err::kObjectInvalid, "Obiekt jest nieprawidłowy lub został zamknięty."},
    {err::kConversion, "Błąd konwersji typu danych (|)."},
};

}  // namespace

// The members are set before the body runs, which matters because Number() reads m_hr. The text is
// built from description_, as the parameter has been moved from by then. Code 0x800A0BCE with
// description "X" gives "Błąd 3022: X". Assigning m_hr later changes Code() and Number() but not
// what().
CdbException::CdbException(HRESULT code, std::string description)
    : m_hr(code), description_(std::move(description)) {
  what_ = "Błąd " + std::to_string(Number()) + ": " + description_;
}

// Searches the table from the top and uses the first row with the number, so a second row for the
// same number would have no effect.
std::string DaoErrorDescription(int number, const std::string& argument) {
  for (const ErrorText& e : kErrorTexts) {
    if (e.number != number) continue;
    std::string text = e.text;
    // Only the first bar is replaced, and the argument is not searched again, so a bar inside a
    // name survives. "Tabela '|' już istnieje." with argument Klienci becomes "Tabela 'Klienci'
    // już istnieje."; with an empty argument the quotes stay with nothing between them. A text
    // without a bar drops the argument.
    const auto bar = text.find('|');
    if (bar != std::string::npos) text.replace(bar, 1, argument);
    return text;
  }
  // For a number without a row the argument itself serves as the whole description. Without an
  // argument the text names the number, so the description is not empty either way.
  return argument.empty() ? "Błąd bazy danych nr " + std::to_string(number) + "." : argument;
}

// The code keeps only the low 16 bits while the description is looked up with the full number, so
// numbers must lie in 0 to 65535 for the two to agree.
void ThrowDaoError(int number, const std::string& argument) {
  throw CdbException(DaoErrorCode(number), DaoErrorDescription(number, argument));
}

// Meant for descriptions without a bar, such as that of kNoCurrentRecord; a bar in the text would
// be replaced by nothing.
void ThrowDaoError(int number) { ThrowDaoError(number, std::string()); }

}  // namespace platform::dao
