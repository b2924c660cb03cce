// The manual page bqdm(1): the command table's texts in roff, and what
// only the page tells (what bqdm is for, its files) in this file alone.
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli/docs.h"
#include "cli/json_documents.h"
#include "cli/version.h"

namespace bq::cli {
namespace {

// Each line of this text already ends in a newline, so Roff only escapes it; its minus signs
// become \- and the formatter fills its lines into one paragraph.
constexpr std::string_view kDescription =
    "An outside application writes a plain-text data extract of recipient records for one\n"
    "information return of the 2018 reporting year (1094, 1095-B/C, the 1098 and 1099\n"
    "families, 3921, 3922, the 5498 family, W-2, W-2C, W-2G). bqdm lists each form's\n"
    "destination fields, prints the extract template that the outside application follows,\n"
    "makes an extract from a spreadsheet's CSV, verifies an extract value by value and writes\n"
    "the merge output that the Brisquill filing product imports. It does the work of the\n"
    "desktop program BQ2018DM(1) without a display and without questions.\n";

// A term of a list and what it means.
struct Entry {
    // The tag of a tagged paragraph, which WriteEntries sets in the font it is given.
    std::string_view term;
    // The paragraph under the tag; Roff escapes it and ends it with a newline.
    std::string_view text;
};

// Written under OPTIONS with each term in bold.
constexpr Entry kGlobalOptions[] = {
    {"-h, --help",
     "Prints the usage on standard output; after a command, that command's usage. Without\n"
     "any argument the usage goes to standard error and the exit status is 2.\n"},
    {"-V, --version", "Prints the version.\n"},
};

// Written under FILES with each term in italics, since the terms are paths and patterns rather
// than words to type.
constexpr Entry kFiles[] = {
    {"FOLDER/2018DM_NAME",
     "The merge output of the extract FOLDER/NAME: one comma-separated line per record, each\n"
     "ending in CR LF, one value for every field of the form. It replaces an existing file of\n"
     "that name.\n"},
    {"$XDG_CONFIG_HOME/BRISQUILL/HKCU.reg",
     "The stand-in for the Windows registry: a text file in the format of a REGEDIT4 export,\n"
     "holding TextDirectory under [HKEY_CURRENT_USER\\BRISQUILL\\Import\\BQ2018], the folder of\n"
     "the last merge output. Other keys and values in it are kept.\n"},
    {"FOLDER/.~bq*.tmp",
     "Each file above, and the FILE of template -o, is first written to a temporary file of\n"
     "this kind in its own folder, then renamed over the file. On a failure, or when bqdm is\n"
     "interrupted or terminated, the temporary file is removed and the file is left as it was.\n"},
    {"$XDG_CONFIG_HOME/BRISQUILL/HKCU.reg.lock",
     "Held while the value is changed, so that two merges at once lose nothing. A merge that\n"
     "cannot have it within 10 seconds (a program holding it is stopped or hung) keeps its\n"
     "merge output, leaves the value as it was and exits with status 3.\n"},
};

// Written under ENVIRONMENT with each term in bold.
constexpr Entry kEnvironment[] = {
    {"XDG_CONFIG_HOME",
     "The folder that holds BRISQUILL/HKCU.reg; when unset or not absolute, $HOME/.config is\n"
     "used.\n"},
};

// `text` in roff: its backslashes, minus signs and apostrophes shown as
// typed, and no line taken for a request.
std::string Escaped(std::string_view text) {
    // Built up character by character: each backslash becomes \e, each minus \- and each
    // apostrophe \(aq, so ".x-y\n" comes out as "\&.x\-y\n".
    std::string roff;
    bool lineStart = true;
    for (const char c : text) {
        // A period at the start of a line would be read as a request, so the zero-width \& goes
        // before it; the apostrophe, the other control character, never starts a line as typed
        // because every one becomes \(aq.
        if (lineStart && c == '.') roff += "\\&";
        if (c == '\\')
            roff += "\\e";
        else if (c == '-')
            roff += "\\-";
        else if (c == '\'')
            roff += "\\(aq";
        else
            roff += c;
        // True only right after a newline (and before the first character), so only periods that
        // begin a line are guarded.
        lineStart = c == '\n';
    }
    return roff;
}

// `text` as roff lines, the last one ended too.
std::string Roff(std::string_view text) {
    std::string roff = Escaped(text);
    // A final newline lets the next request start in column one; empty text stays empty rather
    // than becoming a blank line.
    if (!roff.empty() && roff.back() != '\n') roff += '\n';
    return roff;
}

// "-o, --output FILE" with the option in bold and its value in italics.
std::string Label(const Option& o) {
    // An alias of 0 leaves out the short form: name "output", alias 'o', value "FILE" gives
    // "\fB\-o\fR, \fB\-\-output\fR \fIFILE\fR". The alias letter goes in as it is; only the name
    // and the value are escaped.
    std::string label = o.alias ? "\\fB\\-" + std::string(1, o.alias) + "\\fR, " : "";
    label += "\\fB\\-\\-" + Escaped(o.name) + "\\fR";
    if (!o.value.empty()) label += " \\fI" + Escaped(o.value) + "\\fR";
    return label;
}

// `font` is a one-letter font name put after \f; \fR returns to roman, so the tagged paragraph's
// body is not left in that font.
void WriteEntries(std::ostream& out, std::span<const Entry> entries, std::string_view font) {
    for (const Entry& e : entries) out << ".TP\n\\f" << font << Escaped(e.term) << "\\fR\n" << Roff(e.text);
}

void WriteBlock(std::ostream& out, std::string_view lines) {
    // .RS/.RE indent the block and .EX/.EE show it unfilled in a fixed-width font, so example
    // lines keep their breaks and spacing.
    out << ".RS\n.EX\n" << Roff(lines) << ".EE\n.RE\n";
}

void WriteCommand(std::ostream& out, const Command& c) {
    // A bare .SS takes the next input line as its heading, so the usage line heads the subsection;
    // the summary, with a period added, and then the help follow it.
    out << ".SS\n" << Roff(UsageLine(c)) << Roff(std::string(c.summary) + ".") << Roff(c.help);
    out << ".PP\nOptions:\n.RS\n";
    for (const Option& o : OptionsOf(c)) out << ".TP\n" << Label(o) << "\n" << Roff(o.help);
    out << ".RE\n.PP\nExamples:\n";
    WriteBlock(out, c.examples);
    // moreHelp writes to a stream; capturing it in a string lets it go through the same escaping
    // as the rest, as a second unfilled block.
    if (c.moreHelp) {
        std::ostringstream more;
        c.moreHelp(more);
        out << ".PP\n";
        WriteBlock(out, more.str());
    }
}

std::string_view TypeName(const JsonMember& m) {
    // Constant members show their `of` text as the type; a value outside the switch gets an empty
    // type.
    switch (m.type) {
        case JsonType::String:
            return "string";
        case JsonType::Integer:
            return "integer";
        case JsonType::Boolean:
            return "true or false";
        case JsonType::Array:
            return "array";
        case JsonType::Counts:
            return "object: a code, the number of its problems";
        case JsonType::Constant:
            return m.of;
    }
    return "";
}

void WriteJsonObject(std::ostream& out, const JsonObject& o) {
    for (const JsonMember& m : MembersOf(o)) {
        out << ".TP\n\\fB" << Escaped(m.name) << "\\fR (" << Escaped(TypeName(m));
        // An array's element type gets an "s", so `of` "problem" reads "(array of problems)".
        if (m.type == JsonType::Array) out << " of " << m.of << "s";
        // The presence kinds combine: SometimesOrNull on a string member gives "(string or null;
        // not always)".
        if (m.presence == Presence::OrNull || m.presence == Presence::SometimesOrNull) out << " or null";
        if (m.presence == Presence::Sometimes || m.presence == Presence::SometimesOrNull)
            out << "; not always";
        out << ")\n" << Roff(m.description);
    }
}

void WriteJson(std::ostream& out) {
    out << ".SH JSON OUTPUT\n"
        << Roff(
               "With --json, fields, extract, check and merge write one JSON document on one line\n"
               "of standard output, in ASCII: a byte of an extract above 0x7E is the \\u escape of\n"
               "its Windows-1252 reading. Check and merge of several extracts write one such line\n"
               "per extract (JSON Lines), in argument order. bqdm.schema.json, installed in\n"
               "/usr/share/bqdm, is their JSON Schema.\n");
    // Whole documents come first, then the objects that appear inside them, each in a subsection
    // of its own.
    for (const JsonObject& d : JsonDocuments()) {
        out << ".SS\n" << Roff(d.description);
        WriteJsonObject(out, d);
    }
    for (const JsonObject& o : JsonItems()) {
        out << ".SS\n" << Roff("Each " + std::string(o.name) + ": " + std::string(o.description));
        WriteJsonObject(out, o);
    }
}

}  // namespace

void WriteManualPage(std::ostream& out) {
    // No hyphenation (HY, which the man macros read): option names and file
    // names are copied from the page as they stand.
    out << ".\\\" bqdm(1), made by bqdm_docs from bqdm's command table (cli/command_table.cpp).\n"
        << ".nr HY 0\n"
        << ".TH BQDM 1 \"\" \"BQ2018DM " << kVersion << "\" \"User Commands\"\n"
        << ".nh\n.ad l\n.SH NAME\nbqdm \\- " << Roff(Title()) << ".SH SYNOPSIS\n";
    // In fill mode the usage lines would run together, so a .br ends each one; the last line needs
    // none because the .SH after it breaks the line itself.
    for (const Command& c : Commands()) out << Roff(UsageLine(c)) << ".br\n";
    out << Roff(UsageLine(HelpCommand())) << ".br\n" << Roff("bqdm --help | --version");
    out << ".SH DESCRIPTION\n" << Roff(kDescription) << ".SH COMMANDS\n";
    for (const Command& c : Commands()) WriteCommand(out, c);
    // The help command is not in Commands(), so it gets its own subsection after them, with its
    // usage, summary, help and examples but no options list.
    out << ".SS\n"
        << Roff(UsageLine(HelpCommand())) << Roff(std::string(HelpCommand().summary) + ".")
        << Roff(HelpCommand().help) << ".PP\nExamples:\n";
    WriteBlock(out, HelpCommand().examples);
    out << ".SH OPTIONS\n";
    WriteEntries(out, kGlobalOptions, "B");
    out << ".SH EXIT STATUS\n";
    // Each exit status is a tagged paragraph with the number in bold and its meaning under it.
    for (const ExitStatusText& s : ExitStatuses()) out << ".TP\n.B " << s.status << "\n" << Roff(s.meaning);
    WriteJson(out);
    out << ".SH FILES\n";
    WriteEntries(out, kFiles, "I");
    out << ".SH ENVIRONMENT\n";
    WriteEntries(out, kEnvironment, "B");
    out << ".SH EXAMPLES\n";
    WriteBlock(out, OverviewExamples());
    out << ".SH SEE ALSO\n.BR BQ2018DM (1)\n";
}

}  // namespace bq::cli
