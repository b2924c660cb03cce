// The fish completion script: one complete line per command, option and operand.
#include <string>

#include "cli/completion.h"

namespace bq::cli {
namespace {

// `text` as a single-quoted fish word.
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

// The words of `what` as the argument of complete -a: a list fish splits itself.
std::string WordList(Completes what, std::string_view words = {}) {
    std::string list;
    for (const std::string& w : OfferedWords(what, words))
        list += (list.empty() ? "" : " ") + (w.find_first_of(" ;'") == std::string::npos ? w : Quoted(w));
    return Quoted(list);
}

// The complete line of `o` of `c`: a value that is a file, words, or one
// that cannot be guessed.
void WriteOption(std::ostream& out, const Command& c, const Option& o) {
    out << "complete -c bqdm -n '__fish_seen_subcommand_from " << c.name << "'";
    if (o.alias) out << " -s " << o.alias;
    out << " -l " << o.name;
    if (o.completes == Completes::Files)
        out << " -r -F";
    else if (!o.value.empty())
        out << " -x";
    if (o.completes != Completes::Files && o.completes != Completes::Nothing)
        out << " -a " << WordList(o.completes, o.words);
    out << " -d " << Quoted(OneLine(o.help)) << "\n";
}

}  // namespace

void WriteFishCompletion(std::ostream& out) {
    out << "# fish completion for bqdm, made by bqdm completion fish: its commands,\n"
           "# their options and values, form names and files.\n\n"
           "# Files only where a command or option takes one.\n"
           "complete -c bqdm -f\n"
           "complete -c bqdm -n __fish_use_subcommand -s h -l help -d 'show the help'\n"
           "complete -c bqdm -n __fish_use_subcommand -s V -l version -d 'show the version'\n";
    for (const Command* c : CompletedCommands())
        out << "complete -c bqdm -n __fish_use_subcommand -a " << c->name << " -d " << Quoted(c->summary)
            << "\n";
    for (const Command* c : CompletedCommands()) {
        out << "\n";
        for (const Option& o : OptionsOf(*c)) WriteOption(out, *c, o);
        if (c->operands == Completes::Files)
            out << "complete -c bqdm -n '__fish_seen_subcommand_from " << c->name << "' -F\n";
        else if (c->operands != Completes::Nothing)
            out << "complete -c bqdm -n '__fish_seen_subcommand_from " << c->name << "' -a "
                << WordList(c->operands) << "\n";
    }
}

}  // namespace bq::cli
