// The members of the documents that cli/commands_schema.cpp (fields),
// cli/problem_report.cpp (check) and cli/commands_extract.cpp (extract) write.
#include "cli/json_documents.h"

namespace bq::cli {
namespace {

using enum JsonType;
using enum Presence;

// The `of` of an Array member ("field" here) must name an entry of kItems, because the schema
// writes it as a $ref into $defs.
constexpr JsonMember kFieldsMembers[] = {
    {"form", String, Always, "", "the form's name"},
    {"index", Integer, Always, "", "its catalogue index, from 0 to 36"},
    {"fields", Array, Always, "field", "its destination fields, in order"},
};

// The items of the fields document's array: one destination field.
constexpr JsonMember kFieldMembers[] = {
    {"index", Integer, Always, "", "the field's index, from 0"},
    {"code", String, Always, "", "its type code (see bqdm types)"},
    {"caption", String, Always, "", "its caption"},
};

// What every problem of a value tells, in check's and in extract's report.
constexpr std::string_view kRecord = "the record, from 1";
// These descriptions are shared so that the problems of check and of extract read alike.
constexpr std::string_view kField = "the value's place in its record, from 1";
constexpr std::string_view kFieldIndex = "the index of its destination field (see bqdm fields)";
constexpr std::string_view kCaption = "the field's caption";
constexpr std::string_view kValue = "the value as the extract gives it";
constexpr std::string_view kCode = "the problem's stable code, such as invalid-tin";
constexpr std::string_view kMessage = "what is wrong: a rejection's whole message, or what a warning tells";
constexpr std::string_view kHint = "what the field expects, or what to do; may be empty";

// A Constant member keeps its JSON text in `of`, here "1", which the schema writes as is, as
// "const": 1.
constexpr std::string_view kSchema = "the version of this document's layout: 1";
constexpr std::string_view kWarnings = "what the rules did quietly; it never changes the output";
constexpr std::string_view kCounts = "how many problems of each code";

// Every member here is Always, so the schema lists all of them as required.
constexpr JsonMember kCheckMembers[] = {
    {"schema", Constant, Always, "1", kSchema},
    {"extract", String, Always, "", "the extract's absolute file name, or (standard input)"},
    {"form", String, Always, "", "the form its header names; empty when it names none"},
    {"records", Integer, Always, "", "the records of the merge output; 0 when the extract is rejected whole"},
    {"valid", Boolean, Always, "", "whether the extract is valid (with --strict: and has no warning)"},
    {"errors", Array, Always, "problem",
     "the rejections: without --all the first bad value, or the fault that ends the check"},
    {"warnings", Array, Always, "problem", kWarnings},
    {"counts", Counts, Always, "", kCounts},
};

// These members are used only as merge's `more`, so a merge document has check's members followed
// by these. OrNull members are still required but may hold null.
constexpr JsonMember kMergeMembers[] = {
    {"output", String, OrNull, "", "the merge output written; null when none was"},
    {"textDirectory", String, OrNull, "",
     "the folder recorded as TextDirectory for it; null when none was written or with --no-registry"},
};

// Every place member is OrNull rather than Sometimes, so a fault with no line still carries each
// key, set to null.
constexpr JsonMember kProblemMembers[] = {
    {"line", Integer, OrNull, "", "the extract's line; null for a fault of no line"},
    {"record", Integer, OrNull, "", kRecord},
    {"field", Integer, OrNull, "", kField},
    {"fieldIndex", Integer, OrNull, "", kFieldIndex},
    {"caption", String, OrNull, "", kCaption},
    {"value", String, OrNull, "", kValue},
    {"code", String, Always, "", kCode},
    {"message", String, Always, "", kMessage},
    {"hint", String, Always, "", kHint},
};

// The errors and warnings arrays of this document hold findings, which are problems together with
// their CSV place.
constexpr JsonMember kExtractMembers[] = {
    {"schema", Constant, Always, "1", kSchema},
    {"extract", String, Always, "", "the extract, as -o names it or beside the CSV"},
    {"form", String, Always, "", "the form's name"},
    {"records", Integer, Always, "", "the records of the extract"},
    {"valid", Boolean, Always, "", "whether the extract is valid"},
    {"errors", Array, Always, "finding", "the rejected values in CSV order, or the CSV rejected whole"},
    {"warnings", Array, Always, "finding",
     "what the rules did quietly, and the empty rows skipped, in CSV order"},
    {"counts", Counts, Always, "", kCounts},
    {"csv", String, Always, "", "the CSV, as --from names it, or (standard input)"},
    {"written", Boolean, Always, "",
     "whether the extract was written: not when a value or the CSV is rejected"},
    {"delimiter", String, OrNull, "", "the delimiter the CSV was read with; null when it was rejected whole"},
    {"encoding", String, OrNull, "",
     "the CSV's encoding: UTF-8, Windows-1252, UTF-16LE or UTF-16BE; null when it was rejected whole"},
};

// Appended to kProblemMembers to make a finding.
constexpr JsonMember kPlaceMembers[] = {
    {"csvRow", Integer, OrNull, "", "the CSV's row, from 1; null for the CSV rejected whole"},
    {"csvColumn", Integer, OrNull, "", "its column, from 1; null for a whole row or the whole CSV"},
    {"header", String, OrNull, "", "the column's header; null where the column is"},
};

// The schema's oneOf follows this order. A check document and a merge document never both match:
// check forbids output and textDirectory, and merge requires them.
constexpr JsonObject kDocuments[] = {
    {"fields", "bqdm fields --json: a form's destination fields", kFieldsMembers},
    {"extract",
     "bqdm extract --json: the extract made of a CSV, verified as check gives it, each problem placed in the "
     "CSV",
     kExtractMembers},
    {"check", "bqdm check --json: an extract's verification, a line per extract", kCheckMembers},
    {"merge",
     "bqdm merge --json: an extract's verification as check gives it, and its output, a line per extract",
     kCheckMembers, kMergeMembers},
};

// These names are the targets of the Array members' `of`; each one becomes a $defs entry.
constexpr JsonObject kItems[] = {
    {"field", "a destination field", kFieldMembers},
    {"problem", "a problem of a value, or the fault that ends the check", kProblemMembers},
    {"finding",
     "a problem as check gives it, or an empty row skipped (empty-row) or the CSV rejected whole "
     "(csv-rejected), and where it is in the CSV",
     kProblemMembers, kPlaceMembers},
};

}  // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const JsonObject> JsonDocuments() { return kDocuments; }

// The two spans are copied into one vector, members first; an empty `more` adds nothing.
std::vector<JsonMember> MembersOf(const JsonObject& o) {
    std::vector<JsonMember> members(o.members.begin(), o.members.end());
    members.insert(members.end(), o.more.begin(), o.more.end());
    return members;
}

std::span<const JsonObject> JsonItems() { return kItems; }

}  // namespace bq::cli
