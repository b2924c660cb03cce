// The zsh completion script, a completion function for $fpath: _arguments
// for each command.
#include <string>

#include "cli/completion.h"

namespace bq::cli {
namespace {

// `text` inside a single-quoted zsh word.
std::string InQuotes(std::string_view text) {
    std::string quoted;
    // A quote becomes '\'': the quoted word ends, an escaped quote follows, and the word reopens.
    // The caller supplies the outer quotes.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted;
}

// `text` as an _arguments description inside [...]: brackets and backslashes escaped.
std::string Description(std::string_view text) {
    std::string escaped;
    for (const char c : OneLine(text)) {
        // A colon is escaped too, because _arguments splits a spec at colons. The escaping comes
        // before InQuotes, so the backslashes reach _arguments literally.
        if (c == '[' || c == ']' || c == '\\' || c == ':') escaped += '\\';
        escaped += c;
    }
    return InQuotes(escaped);
}

// What _arguments completes `what` with: a function, or a list of words.
std::string Action(Completes what, std::string_view words = {}) {
    if (what == Completes::Files) return "_files";
    if (what == Completes::Forms) return "_bqdm_forms";
    if (what == Completes::Nothing) return " ";
    std::string list = "(";
    for (const std::string& w : OfferedWords(what, words)) {
        if (list.size() > 1) list += ' ';
        for (const char c : w) {
            if (c == ' ' || c == ';' || c == '\\' || c == '(' || c == ')') list += '\\';
            list += c;
        }
    }
    return InQuotes(list + ")");
}

// The _arguments specs of `o`: both spellings, each excluding the other.
std::string Spec(const Option& o) {
    // Appended piece by piece: GCC 12 warns falsely about "literal" + std::string here.
    std::string tail = "[";
    tail.append(Description(o.help)).append("]");
    // Only an option with a value gets ":message:action" after its description, so _arguments
    // completes a word after it.
    if (!o.value.empty())
        tail.append(":").append(InQuotes(o.value)).append(":").append(Action(o.completes, o.words));
    const std::string name = "--" + std::string(o.name);
    const std::string_view equals = o.value.empty() ? "" : "=";
    std::string spec = "'";
    // Without an alias the spec is a single quoted word such as '--name=[help]:VALUE:action'; the
    // = lets the value follow an equals sign.
    if (!o.alias) return spec.append(name).append(equals).append(tail).append("'");
    const std::string alias{'-', o.alias};
    // Brace expansion turns '(-o --out)'{-o+,--out=}'[help]...' into two specs that exclude each
    // other. The + lets the short option's value follow it directly or come in the next word.
    spec.append("(").append(alias).append(" ").append(name).append(")'{").append(alias);
    spec.append(o.value.empty() ? "," : "+,").append(name).append(equals).append("}'");
    return spec.append(tail).append("'");
}

void WriteCommand(std::ostream& out, const Command& c) {
    // Each command becomes a case arm on the command word. -S makes -- end the options.
    out << "        " << c.name << ")\n            _arguments -S";
    for (const Option& o : OptionsOf(c)) out << " \\\n                " << Spec(o);
    // A maxOperands of 0 writes no operand spec. A maxOperands of 1 writes '1:', which completes
    // only the first operand. Any larger value, unlimited included, writes '*:' for any number.
    if (c.maxOperands != 0)
        out << " \\\n                '" << (c.maxOperands == 1 ? "1" : "*") << ":" << InQuotes(OperandName(c))
            << ":" << Action(c.operands) << "'";
    out << "\n            ;;\n";
}

}  // namespace

// _bqdm_forms holds the form names. _bqdm completes the first word through the command state and
// later words through the per-command case arms.
void WriteZshCompletion(std::ostream& out) {
    out << "#compdef bqdm\n"
           "# zsh completion for bqdm, made by bqdm completion zsh: its commands,\n"
           "# their options and values, form names and files.\n\n"
           "_bqdm_forms() {\n"
           "    local -a forms=(";
    bool first = true;
    // `first` keeps a space from coming before the first quoted form name.
    for (const std::string& form : OfferedWords(Completes::Forms)) {
        out << (first ? "'" : " '") << InQuotes(form) << "'";
        first = false;
    }
    out << ")\n"
           "    _wanted forms expl form compadd -a forms\n"
           "}\n\n"
           "_bqdm() {\n"
           "    local curcontext=$curcontext state line\n"
           "    _arguments -C \\\n"
           "        '(- *)'{-h,--help}'[show the help]' \\\n"
           "        '(- *)'{-V,--version}'[show the version]' \\\n"
           "        '1: :->command' \\\n"
           "        '*:: :->argument' && return\n"
           "    case $state in\n"
           "    command)\n"
           "        local -a commands=(\n";
    // Each line is name:summary, as _describe expects; a colon inside the summary is not escaped.
    for (const Command* c : CompletedCommands())
        out << "            '" << c->name << ":" << InQuotes(OneLine(c->summary)) << "'\n";
    out << "        )\n"
           "        _describe -t commands 'bqdm command' commands\n"
           "        ;;\n"
           "    argument)\n"
           "        case $words[1] in\n";
    for (const Command* c : CompletedCommands()) WriteCommand(out, *c);
    out << "        esac\n"
           "        ;;\n"
           "    esac\n"
           "}\n\n"
           "# Autoloaded from $fpath, or sourced: then it registers itself.\n"
           "if [[ $funcstack[1] == _bqdm ]]; then\n"
           "    _bqdm \"$@\"\n"
           "else\n"
           "    compdef _bqdm bqdm\n"
           "fi\n";
}

}  // namespace bq::cli
