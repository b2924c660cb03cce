// What the JSON documents of bqdm's --json options hold, member by member:
// the manual page tells it and the JSON Schema of the documents is made of it.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace bq::cli {

enum class JsonType { String, Integer, Boolean, Array, Counts, Constant };

// Whether a member is always there, and whether it may be null.
enum class Presence { Always, OrNull, Sometimes, SometimesOrNull };

struct JsonMember {
    std::string_view name;
    JsonType type;
    Presence presence;
    // Array: the JsonObject of its items; Constant: its JSON text.
    std::string_view of;
    std::string_view description;
};

// A document (named for its command) or an object inside one.
struct JsonObject {
    std::string_view name;
    std::string_view description;
    std::span<const JsonMember> members;
    std::span<const JsonMember> more = {};  // after `members`: what a document adds to another's
};

// The members of `o`, `more` after `members`.
std::vector<JsonMember> MembersOf(const JsonObject& o);

// The documents, one per command that takes --json, in the command table's order.
std::span<const JsonObject> JsonDocuments();

// The objects the documents' arrays hold.
std::span<const JsonObject> JsonItems();

}  // namespace bq::cli
