// The members of the documents that cli/commands_schema.cpp (fields),
// cli/problem_report.cpp (check) and cli/commands_extract.cpp (extract) write.
#include "cli/json_documents.h"

namespace bq::cli {
namespace {

using enum JsonType;
using enum Presence;

constexpr JsonMember kFieldsMembers[] = {
    {"form", String, Always, "", "the form's name"},
    {"index", Integer, Always, "", "its catalogue index, from 0 to 36"},
    {"fields", Array, Always, "field", "its destination fields, in order"},
};

constexpr JsonMember kFieldMembers[] = {
    {"index", Integer, Always, "", "the field's index, from 0"},
    {"code", String, Always, "", "its type code (see bqdm types)"},
    {"caption", String, Always, "", "its caption"},
};

// What every problem of a value tells, in check's and in extract's report.
constexpr std::string_view kRecord = "the record, from 1";
constexpr std::string_view kField = "the value's place in its record, from 1";
constexpr std::string_view kFieldIndex = "the index of its destination field (see bqdm fields)";
constexpr std::string_view kCaption = "the field's caption";
constexpr std::string_view kValue = "the value as the extract gives it";
constexpr std::string_view kCode = "the problem's stable code, such as invalid-tin";
constexpr std::string_view kMessage = "what is wrong: a rejection's whole message, or what a warning tells";
constexpr std::string_view kHint = "what the field expects, or what to do; may be empty";

constexpr JsonMember kCheckMembers[] = {
    {"schema", Constant, Always, "1", "the version of this document's layout: 1"},
    {"extract", String, Always, "", "the extract's absolute file name, or (standard input)"},
    {"form", String, Always, "", "the form its header names; empty when it names none"},
    {"records", Integer, Always, "", "the records of the merge output; 0 when the extract is rejected whole"},
    {"valid", Boolean, Always, "", "whether the extract is valid (with --strict: and has no warning)"},
    {"errors", Array, Always, "problem",
     "the rejections: without --all the first bad value, or the fault that ends the check"},
    {"warnings", Array, Always, "problem", "what the rules did quietly; it never changes the output"},
    {"counts", Counts, Always, "", "how many problems of each code"},
};

constexpr JsonMember kMergeMembers[] = {
    {"output", String, OrNull, "", "the merge output written; null when none was"},
    {"textDirectory", String, OrNull, "",
     "the folder recorded as TextDirectory for it; null when none was written or with --no-registry"},
};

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

constexpr JsonMember kExtractMembers[] = {
    {"csv", String, Always, "", "the CSV, as --from names it"},
    {"extract", String, Always, "", "the extract, as -o names it or beside the CSV"},
    {"form", String, Always, "", "the form's name"},
    {"written", Boolean, Always, "", "whether the extract was written"},
    {"records", Integer, Always, "", "the records written"},
    {"valid", Boolean, Always, "", "whether the extract written is valid"},
    {"message", String, Sometimes, "", "why the CSV was rejected whole, when it was"},
    {"errors", Array, Always, "finding", "the rejected values, in CSV order"},
    {"warnings", Array, Always, "finding", "the warnings and the empty rows skipped, in CSV order"},
};

constexpr JsonMember kFindingMembers[] = {
    {"csvRow", Integer, Always, "", "the CSV's row, from 1"},
    {"csvColumn", Integer, Sometimes, "", "its column, from 1; 0 for a whole record"},
    {"header", String, Sometimes, "", "the column's header"},
    {"record", Integer, Sometimes, "", kRecord},
    {"field", Integer, SometimesOrNull, "", kField},
    {"fieldIndex", Integer, SometimesOrNull, "", kFieldIndex},
    {"caption", String, SometimesOrNull, "", kCaption},
    {"value", String, Sometimes, "", kValue},
    {"code", String, Always, "", "as in check's problems; empty-row for an empty row"},
    {"message", String, Always, "", kMessage},
    {"hint", String, Sometimes, "", kHint},
};

constexpr JsonObject kDocuments[] = {
    {"fields", "bqdm fields --json: a form's destination fields", kFieldsMembers},
    {"extract", "bqdm extract --json: the extract made of a CSV and its problems, placed in the CSV",
     kExtractMembers},
    {"check", "bqdm check --json: an extract's verification, a line per extract", kCheckMembers},
    {"merge",
     "bqdm merge --json: an extract's verification as check gives it, and its output, a line per extract",
     kCheckMembers, kMergeMembers},
};

constexpr JsonObject kItems[] = {
    {"field", "a destination field", kFieldMembers},
    {"problem", "a problem of a value, or the fault that ends the check", kProblemMembers},
    {"finding", "a problem of a CSV value, or an empty row skipped", kFindingMembers},
};

}  // namespace

std::span<const JsonObject> JsonDocuments() { return kDocuments; }

std::vector<JsonMember> MembersOf(const JsonObject& o) {
    std::vector<JsonMember> members(o.members.begin(), o.members.end());
    members.insert(members.end(), o.more.begin(), o.more.end());
    return members;
}

std::span<const JsonObject> JsonItems() { return kItems; }

}  // namespace bq::cli
