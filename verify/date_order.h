// Day-first dates told by their column. A date whose first part is above 12
// (25/12/2018) cannot be month first, so its field holds dates written day
// first; that field's dates whose both parts are 12 or below (05/01/2018)
// were then likely meant day first too, yet read month first. They are
// warned as one group at the end of the run, with the first few lines and a
// count, so that memory stays flat at any size.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "verify/value_remarks.h"

namespace bq {

// What the dates of one field have shown so far.
struct DateOrder {
    size_t dayFirstLine = 0;  // the first date that can only be day first; 0: none yet
    std::string dayFirstValue;
    size_t either = 0;                // dates that read either way
    size_t firstRecord = 0;           // the record of the first of them
    std::string firstValue;           // and its value
    std::vector<size_t> eitherLines;  // the lines of the first few of them

    // Notes the trimmed date `value`, its field's value at `line` of `record`.
    void Note(std::string_view value, size_t line, size_t record);
    // Adds what the records after these showed.
    void Join(const DateOrder& later);
};

// The warning about a field whose dates showed `order`, when some that read
// either way stand in a column that shows day-first dates.
std::optional<Remark> DayFirstRemark(const DateOrder& order);

}  // namespace bq
