// The JSON Schema (draft 2020-12) of bqdm's JSON documents, made of the
// members cli/json_documents.cpp describes: a document matches exactly one
// of $defs' documents, which allow no member they do not list.
#include <ostream>
#include <string>

#include "cli/docs.h"
#include "cli/json_documents.h"

namespace bq::cli {
namespace {

// `text` as a JSON string; the descriptions are ASCII.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Constant has no type name, and WriteMember returns before asking for one. The return after the
// switch covers values outside the enum.
std::string_view TypeName(JsonType type) {
    switch (type) {
        case JsonType::String:
            return "string";
        case JsonType::Integer:
            return "integer";
        case JsonType::Boolean:
            return "boolean";
        case JsonType::Array:
            return "array";
        case JsonType::Counts:
            return "object";
        case JsonType::Constant:
            return "";
    }
    return "";
}

bool MayBeNull(Presence p) { return p == Presence::OrNull || p == Presence::SometimesOrNull; }

// Nullable members get a type pair such as ["integer", "null"]. Integers have a minimum of 0.
// Arrays point at the $defs entry named by `of`. Counts maps each code to an integer of at least
// 1.
void WriteMember(std::ostream& out, const JsonMember& m) {
    out << "        " << Quoted(m.name) << ": {\"description\": " << Quoted(m.description);
    if (m.type == JsonType::Constant) {
        out << ", \"const\": " << m.of << "}";
        return;
    }
    out << ", \"type\": ";
    if (MayBeNull(m.presence))
        out << "[" << Quoted(TypeName(m.type)) << ", \"null\"]";
    else
        out << Quoted(TypeName(m.type));
    if (m.type == JsonType::Integer) out << ", \"minimum\": 0";
    if (m.type == JsonType::Array) out << ", \"items\": {\"$ref\": \"#/$defs/" << m.of << "\"}";
    if (m.type == JsonType::Counts)
        out << ", \"additionalProperties\": {\"type\": \"integer\", \"minimum\": 1}";
    out << "}";
}

// Always and OrNull members are required, so a nullable member must still appear. Together with
// additionalProperties false, this rejects any key the object does not list.
void WriteObject(std::ostream& out, const JsonObject& o, bool last) {
    out << "    " << Quoted(o.name) << ": {\n"
        << "      \"description\": " << Quoted(o.description) << ",\n"
        << "      \"type\": \"object\",\n"
        << "      \"properties\": {\n";
    std::string required;
    const std::vector<JsonMember> members = MembersOf(o);
    for (size_t i = 0; i < members.size(); ++i) {
        const JsonMember& m = members[i];
        WriteMember(out, m);
        out << (i + 1 < members.size() ? ",\n" : "\n");
        if (m.presence == Presence::Always || m.presence == Presence::OrNull)
            required += (required.empty() ? "" : ", ") + Quoted(m.name);
    }
    out << "      },\n"
        << "      \"required\": [" << required << "],\n"
        << "      \"additionalProperties\": false\n"
        << "    }" << (last ? "\n" : ",\n");
}

}  // namespace

// Each document has one $defs entry, after which come the items.
void WriteJsonSchema(std::ostream& out) {
    out << "{\n"
        << "  \"$schema\": \"https://json-schema.org/draft/2020-12/schema\",\n"
        << "  \"title\": \"bqdm's JSON documents\",\n"
        << "  \"description\": \"What bqdm fields, extract and check write with --json: one document, "
           "one line.\",\n"
        << "  \"oneOf\": [";
    // Only the first document, found by its address, has no comma before it.
    for (const JsonObject& d : JsonDocuments())
        out << (&d == JsonDocuments().data() ? "" : ", ") << "{\"$ref\": \"#/$defs/" << d.name << "\"}";
    out << "],\n  \"$defs\": {\n";
    // A document is never last, since the items follow it. Only the item at JsonItems().back()
    // omits the trailing comma.
    for (const JsonObject& d : JsonDocuments()) WriteObject(out, d, false);
    for (const JsonObject& o : JsonItems()) WriteObject(out, o, &o == &JsonItems().back());
    out << "  }\n}\n";
}

}  // namespace bq::cli
