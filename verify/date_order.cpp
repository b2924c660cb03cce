/*
 * Sorts each date of one field by its first two parts into one that can only be day first, one
 * that reads either way, or neither. It keeps the first day-first date, a count of either-way
 * dates with the first one's record and value, and up to five of their lines. Each block fills its
 * own DateOrder through Note, and Join merges them in record order so that the earliest values
 * win; DayFirstRemark turns the result into one warning.
 */
#include "verify/date_order.h"

#include "schema/text.h"

namespace bq {
namespace {

// The lines told by name; the rest are counted.
constexpr size_t kShownLines = 5;

// One or two digits as a number; -1 for anything else.
int SmallNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 2 || !IsDigit(digits[0])) return -1;
    if (digits.size() == 1) return digits[0] - '0';
    return IsDigit(digits[1]) ? (digits[0] - '0') * 10 + (digits[1] - '0') : -1;
}

// The first two parts of a date as the rules read it (MM/DD/YYYY, M-D-YY,
// MMDDYYYY, MMDDYY); -1 for a part that is missing.
void DateParts(std::string_view v, int& first, int& second) {
    first = second = -1;
    // Six or eight plain digits are read as MMDD...: 25122018 gives 25 and 12. A value of that
    // length that is not all digits falls through and is read by its separators instead.
    if (v.size() == 6 || v.size() == 8) {
        first = SmallNumber(v.substr(0, 2));
        second = SmallNumber(v.substr(2, 2));
        if (first >= 0 && second >= 0 && IsAllDigits(v)) return;
    }
    const auto separator = [](char c) { return c == '/' || c == '-' || c == '.'; };
    size_t one = 0;
    while (one < v.size() && !separator(v[one])) ++one;
    size_t two = one + 1;
    while (two < v.size() && !separator(v[two])) ++two;
    // Without a second separator there is no third part, so both parts are dropped: "12/25" gives
    // -1 and -1, while "25/12/2018" gives 25 and 12.
    if (two >= v.size()) {
        first = second = -1;
        return;
    }
    first = SmallNumber(v.substr(0, one));
    second = SmallNumber(v.substr(one + 1, two - one - 1));
}

}  // namespace

void DateOrder::Note(std::string_view value, size_t line, size_t record) {
    int first = 0, second = 0;
    DateParts(value, first, second);
    // The second part must fit as a month under day-first reading, or the date tells nothing about
    // order.
    if (first < 1 || second < 1 || second > 12) return;
    if (first > 12 && first <= 31) {
        if (dayFirstLine == 0) dayFirstLine = line, dayFirstValue = std::string(value);
        return;
    }
    // A first part above 31 fits neither order, and equal parts such as 05/05 read the same either
    // way.
    if (first > 12 || first == second) return;
    if (either++ == 0) firstRecord = record, firstValue = std::string(value);
    if (eitherLines.size() < kShownLines) eitherLines.push_back(line);
}

void DateOrder::Join(const DateOrder& later) {
    // `later` covers later records, so an earlier day-first date or first either-way date is kept
    // over its own.
    if (dayFirstLine == 0 && later.dayFirstLine != 0)
        dayFirstLine = later.dayFirstLine, dayFirstValue = later.dayFirstValue;
    if (either == 0 && later.either != 0) firstRecord = later.firstRecord, firstValue = later.firstValue;
    for (const size_t line : later.eitherLines)
        if (eitherLines.size() < kShownLines) eitherLines.push_back(line);
    either += later.either;
}

std::optional<Remark> DayFirstRemark(const DateOrder& order) {
    if (order.dayFirstLine == 0 || order.either == 0) return std::nullopt;
    std::string lines = order.either == 1 ? "line " : "lines ";
    for (size_t i = 0; i < order.eitherLines.size(); ++i)
        lines += (i == 0                  ? ""
                  : i + 1 == order.either ? " and "
                                          : ", ") +
                 std::to_string(order.eitherLines[i]);
    if (order.either > order.eitherLines.size())
        lines += " and " + std::to_string(order.either - order.eitherLines.size()) + " more";
    return Remark{"date-day-first",
                  "read month first, though the column holds day-first dates such as " + order.dayFirstValue +
                      " (line " + std::to_string(order.dayFirstLine) + ")",
                  lines + (order.either == 1 ? " holds a date" : " hold dates") +
                      " that read either way; write the dates as MM/DD/YYYY"};
}

}  // namespace bq
