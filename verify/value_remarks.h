// What the value rules do quietly that a writer of extracts should hear of:
// values changed or dropped on their way to the output, and the likely
// cause of a rejected value. The rules themselves never change; these
// remarks only explain them, for the headless tool.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "schema/text.h"
#include "verify/value_rules.h"

namespace bq {

// What a remark needs to know of a field, looked up once per run.
struct FieldTraits {
    char typeCode;
    bool zipCode;     // a free-text field that holds a ZIP code
    bool remarkable;  // a value of the field can draw a remark
    bool date;        // its values show the order of their column's dates
};

// False when no remark can apply to the trimmed value `value` of such a
// field, written as `written`: most values, found cheaply.
inline bool MayRemark(const FieldTraits& field, std::string_view value, std::string_view written) {
    if (!field.remarkable) return false;
    // Free text draws a remark only for a spreadsheet's E notation, which
    // shows one digit before the point (4.11111E+15), or bytes above 0x7F.
    if (field.typeCode == '$' && !field.zipCode) {
        return (value.size() >= 5 && IsDigit(value[0]) && value[1] == '.') || HasHighByte(value);
    }
    // An amount written as a view of its own line is a plain one, unless its
    // point may be a thousands point: 52.000.
    const bool amount = field.typeCode == 'C' || field.typeCode == 'c';
    const bool view = written.data() >= value.data() && written.data() < value.data() + value.size();
    return !(amount && view && !(value.size() >= 5 && value[value.size() - 4] == '.'));
}

// The traits of a field of `typeCode` captioned `caption`.
FieldTraits TraitsOf(char typeCode, std::string_view caption);

// One warning about an accepted value.
struct Remark {
    std::string_view code;  // stable: "date-serial", "sign-dropped", ...
    std::string text;       // what happened, in a few words
    std::string hint;       // the likely fix, in one line; may be empty
};

// Appends to `out` the warnings about the trimmed value `value` of a field
// of `field` that its rule accepted (or emptied) as `written`.
void FindRemarks(const FieldTraits& field, std::string_view value, std::string_view written, Verdict verdict,
                 std::vector<Remark>& out);

// The likely fix for the trimmed `value` that the rule of `typeCode` rejected.
std::string RejectionHint(char typeCode, std::string_view value);

// The warning about a run of `records` records whose every value is empty.
Remark EmptyRecordRemark(size_t records);

}  // namespace bq
