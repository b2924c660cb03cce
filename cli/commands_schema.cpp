// bqdm forms, fields and template: the catalogue and the template text.
#include <optional>
#include <ostream>

#include "cli/commands.h"
#include "cli/json.h"
#include "extract/csv_extract.h"
#include "extract/csv_reader.h"
#include "extract/template_text.h"
#include "platform/error.h"
#include "schema/form_catalogue.h"
#include "schema/form_fields.h"
#include "verify/conversions.h"

namespace bq::cli {
namespace {

// The message for a missing FORM operand, shared by RunFields and RunTemplate.
constexpr std::string_view kWhichForm = "which form? (see bqdm forms)";

// --index reaches every form from 0, including those below kFirstVisibleForm that RunForms does
// not list; text ToInt32 cannot read and numbers outside the range both end in a UsageError.
int CatalogueIndex(std::string_view text) {
    const auto n = ToInt32(text);
    if (!n || *n < 0 || *n >= kFormCount)
        throw UsageError("--index takes a form index from 0 to " + std::to_string(kFormCount - 1));
    return *n;
}

// An index of LIST: digits only, below `fieldCount`.
std::optional<size_t> FieldIndex(std::string_view text, size_t fieldCount) {
    // Anything that is not plain digits (empty, "-5", "0-5", a caption) gives nullopt so the
    // caller can try it as a range or caption. Digits that are too large throw instead: with 10
    // fields, "12" is an error, not a caption.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    const auto n = ToInt32(text);
    if (!n || static_cast<size_t>(*n) >= fieldCount)
        throw UsageError("--fields: '" + std::string(text) + "' is no field index from 0 to " +
                         std::to_string(fieldCount - 1));
    return static_cast<size_t>(*n);
}

// LIST: "all", or comma-separated items, each a field index from 0, a
// range of them (0-5) or a caption as a CSV header names it; a caption
// holding a comma is quoted, as in a CSV.
std::vector<bool> TicksFromList(std::string_view list, int formIndex, size_t fieldCount) {
    // For "all" every field starts ticked and is returned at once; otherwise all start unticked
    // and only the items below set ticks.
    std::vector<bool> ticks(fieldCount, list == "all");
    if (list == "all") return ticks;
    CsvRecord items;
    try {
        // The list is read as CSV so that a quoted caption may hold a comma. The items of every
        // record the reader yields are gathered into one list, and a reader error becomes a
        // UsageError so it is told as a command-line mistake.
        ForEachCsvRecord(ReadFromText(list), {',', CsvBreaks::Any}, "--fields",
                         [&items](const CsvRecord& r) { items.insert(items.end(), r.begin(), r.end()); });
    } catch (const Error& e) {
        throw UsageError(e.what());
    }
    for (const CsvField& item : items) {
        const std::string_view text = item.value;
        // With "3-7", the text before the dash parses as 3 and the text after it as 7, ticking 3
        // through 7. With no dash, substr(0, npos) is the whole item, so `first` is the single
        // index and the next branch reads it again. "Tax-rate" gives nullopt before the dash and
        // goes on to the caption lookup.
        const size_t dash = text.find('-');
        const std::optional<size_t> first = FieldIndex(text.substr(0, dash), fieldCount);
        if (first && dash != std::string_view::npos) {
            const std::optional<size_t> last = FieldIndex(text.substr(dash + 1), fieldCount);
            // A reversed range such as "7-3", or a half range such as "3-" or "3-x", is rejected
            // here and never tried as a caption.
            if (!last || *last < *first)
                throw UsageError("--fields: '" + std::string(text) +
                                 "' is no range of field indexes, such as 0-5");
            for (size_t f = *first; f <= *last; ++f) ticks[f] = true;
        } else if (const std::optional<size_t> one = FieldIndex(text, fieldCount)) {
            ticks[*one] = true;
        } else if (const int named = FieldOfCaption(formIndex, text); named >= 0) {
            ticks[static_cast<size_t>(named)] = true;
        } else {
            throw UsageError("--fields: '" + std::string(text) + "' is no field index, range or caption of " +
                             std::string(FormNames[static_cast<size_t>(formIndex)]) + " (see bqdm fields)");
        }
    }
    return ticks;
}

// The field list of form `index` as {"form", "index", "fields": [{"index",
// "code", "caption"}...]}.
void WriteFieldsJson(std::ostream& out, int index, const std::vector<FieldDescriptor>& fields) {
    JsonWriter json(out);
    json.BeginObject();
    json.Member("form", FormNames[index]);
    json.Member("index", static_cast<size_t>(index));
    json.BeginArray("fields");
    for (size_t i = 0; i < fields.size(); ++i) {
        json.BeginObject();
        json.Member("index", i);
        // The type code is a single character, written as a one-character JSON string.
        json.Member("code", std::string(1, TypeCodeOf(fields[i])));
        json.Member("caption", CaptionOf(fields[i]));
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    // A final newline ends the document, so the output ends in a complete line.
    out << "\n";
}

}  // namespace

int RunForms(const Arguments&, Streams& io) {
    // Forms before kFirstVisibleForm are left out of the listing.
    for (int i = kFirstVisibleForm; i < kFormCount; ++i) io.out << FormNames[i] << "\n";
    return 0;
}

int RunFields(const Arguments& args, Streams& io) {
    const std::optional<std::string> catalogueIndex = args.Value(option::kIndex);
    if (catalogueIndex && !args.operands.empty()) throw UsageError("give FORM or --index N, not both");
    if (!catalogueIndex && args.operands.empty()) throw UsageError(std::string(kWhichForm));
    // The form comes from --index or from the FORM operand, never from both.
    const int index = catalogueIndex ? CatalogueIndex(*catalogueIndex) : VisibleFormNamed(args.operands[0]);
    std::vector<FieldDescriptor> fields;
    GetFormFields(index, fields);
    if (args.Has(option::kJson)) {
        WriteFieldsJson(io.out, index, fields);
        return 0;
    }
    // Plain output is one tab-separated line a field: index, type code, caption.
    for (size_t i = 0; i < fields.size(); ++i)
        io.out << i << '\t' << TypeCodeOf(fields[i]) << '\t' << CaptionOf(fields[i]) << "\n";
    return 0;
}

int RunTemplate(const Arguments& args, Streams& io) {
    if (args.operands.empty()) throw UsageError(std::string(kWhichForm));
    const int index = VisibleFormNamed(args.operands[0]);
    std::vector<FieldDescriptor> fields;
    GetFormFields(index, fields);
    const std::optional<std::string> list = args.Value(option::kFields);
    // A template needs ticks, so both a missing --fields and an empty one are refused before the
    // list is parsed.
    if (!list || list->empty())
        throw UsageError("a template needs at least one field: give --fields LIST or --fields all");
    const std::vector<bool> ticks = TicksFromList(*list, index, fields.size());
    const std::optional<std::string> output = args.Value(option::kOutput);
    const bool force = args.Has(option::kForce);
    // With --csv the ticks go to SaveCsvTemplate, with "" standing for no --output.
    if (args.Has(option::kCsv)) return SaveCsvTemplate(index, ticks, output.value_or(""), force, io);
    std::vector<std::string> captions;
    captions.reserve(fields.size());
    for (const FieldDescriptor& d : fields) captions.emplace_back(CaptionOf(d));
    // TemplateLines gets the captions of every field together with the ticks, so ticks and
    // captions line up by field index.
    const std::vector<std::string> lines =
        TemplateLines(FormNames[index], captions, ticks, DesktopProgramName());
    // "-" is standard output, as a file name is everywhere else.
    if (!output || *output == "-") {
        for (const std::string& line : lines) io.out << line << "\n";
        return 0;
    }
    // An existing file is overwritten only when --force is given.
    SaveFile(*output, TemplateFileBytes(lines), force);
    return 0;
}

}  // namespace bq::cli
