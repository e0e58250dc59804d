#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/dao/database.h"

namespace platform::dao {

// A stored value its field cannot hold (a number past the field's width, text
// in a numeric field, a date that cannot be read, ...): the layer's reading
// raises the damaged-value error (3049) for it, with this text.
struct DamagedValue {
  std::string table;
  std::string field;
  std::string key;  // the row's primary key ("ID=17"), or its row number ("nr 5")
  std::string value;
  // "Uszkodzona wartość w tabeli <table> pole <field> rekord <key>: „<value>”"
  std::string Text() const;
};

// The damaged values of every table of the open database, judged as the
// layer's reading judges them, in the order of the tables and their rows: at
// most limit of them; total gets how many there are.
std::vector<DamagedValue> FindDamagedValues(CdbDatabase& db, std::size_t limit,
                                            std::size_t* total = nullptr);

}  // namespace platform::dao
