// The bash completion script. It needs the bash-completion package's
// functions (_init_completion, _filedir), as the scripts it sits among do.
#include <string>

#include "cli/completion.h"

namespace bq::cli {
namespace {

// `word` as bash source: quoted unless it holds only characters bash takes as they are.
std::string Quoted(std::string_view word) {
    // An empty word is always quoted, so it stays an argument as ''.
    if (!word.empty() &&
        word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                               "-_.,/+=:@%") == std::string_view::npos)
        return std::string(word);
    std::string quoted = "'";
    // A single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// `words` after `prefix`, each quoted and after a blank.
std::string Words(std::string_view prefix, const std::vector<std::string>& words) {
    std::string line(prefix);
    for (const std::string& w : words) line.append(" ").append(Quoted(w));
    return line;
}

// "--output | -o": an option's spellings as a case pattern.
std::string Pattern(const Option& o) {
    // An option named output with alias o gives "--output | -o"; without an alias only the long
    // spelling appears.
    return "--" + std::string(o.name) + (o.alias ? std::string(" | -") + o.alias : "");
}

// One command's branch of the case: its options, those taking a value, how
// many operands it takes, what completes them, and its options' values.
void WriteCommand(std::ostream& out, const Command& c) {
    std::string options, valued;
    for (const Option& o : OptionsOf(c)) {
        // `options` is a blank-separated list that the script passes unquoted to _bqdm_offer, so
        // it relies on word splitting; option names must hold no blanks.
        options += (options.empty() ? "--" : " --") + std::string(o.name) + (o.alias ? " -" : "");
        if (o.alias) options += o.alias;
        // `valued` holds every spelling of an option that takes a value. The script uses it to
        // offer nothing after such an option and to skip its value when counting operands.
        if (!o.value.empty()) valued += (valued.empty() ? "--" : " --") + std::string(o.name);
        if (!o.value.empty() && o.alias) valued += std::string(" -") + o.alias;
    }
    // Any other kind, such as FormIndexes or Words, becomes ":", which completes nothing.
    const char* operands = c.operands == Completes::Files      ? "_filedir"
                           : c.operands == Completes::Forms    ? "_bqdm_forms"
                           : c.operands == Completes::Commands ? "_bqdm_commands"
                           : c.operands == Completes::Shells   ? "_bqdm_shells"
                                                               : ":";
    // size_t(-1) means no limit and is written as -1, so the script's test ((max < 0 || n < max))
    // always lets operands be completed.
    const long max = c.maxOperands == static_cast<size_t>(-1) ? -1 : static_cast<long>(c.maxOperands);
    out << "    " << c.name << ")\n"
        << "        options='" << options << "' valued='" << valued << "' max=" << max
        << " operands=" << operands << "\n";
    std::string values;
    for (const Option& o : OptionsOf(c)) {
        if (o.completes == Completes::Files)
            values.append("        ").append(Pattern(o)).append(") _filedir; return ;;\n");
        else if (o.completes != Completes::Nothing)
            values.append("        ")
                .append(Pattern(o))
                .append(")")
                .append(Words(" _bqdm_offer", OfferedWords(o.completes, o.words)))
                .append("; return ;;\n");
    }
    // The case on $prev is written only when some option has values to complete. Each branch
    // returns, so neither options nor operands are offered after such an option.
    if (!values.empty()) out << "        case $prev in\n" << values << "        esac\n";
    out << "        ;;\n";
}

}  // namespace

void WriteBashCompletion(std::ostream& out) {
    // The form, command and shell lists are fixed into the script when it is made, so it offers
    // what the command table held at that moment.
    out << "# bash completion for bqdm, made by bqdm completion bash: its commands,\n"
           "# their options and values, form names and files.\n\n"
           "_bqdm_offer() { # _bqdm_offer WORD...: those that begin with $cur, quoted as typed\n"
           "    local word\n"
           "    for word in \"$@\"; do\n"
           "        [[ $word == \"$cur\"* ]] && COMPREPLY+=(\"$(printf '%q' \"$word\")\")\n"
           "    done\n"
           "}\n"
        << "_bqdm_forms() {" << Words(" _bqdm_offer", OfferedWords(Completes::Forms)) << "; }\n"
        << "_bqdm_commands() {" << Words(" _bqdm_offer", OfferedWords(Completes::Commands)) << "; }\n"
        << "_bqdm_shells() {" << Words(" _bqdm_offer", OfferedWords(Completes::Shells)) << "; }\n\n"
        << "_bqdm() {\n"
           "    local cur prev words cword split\n"
           "    _init_completion -s || return\n"
           "    if ((cword == 1)); then\n"
           "        _bqdm_commands\n"
           "        _bqdm_offer --help -h --version -V\n"
           "        return\n"
           "    fi\n"
           "    local options valued max operands\n"
           "    case ${words[1]} in\n";
    // Each command, help included, gets a branch; an unknown command falls through to "*) return".
    for (const Command* c : CompletedCommands()) WriteCommand(out, *c);
    // The counting loop starts at the word after the command. It skips the value after a valued
    // option, and after -- counts every word as an operand and stops offering options.
    out << "    *) return ;;\n"
           "    esac\n"
           "    # A value that cannot be guessed, such as a number.\n"
           "    $split && return\n"
           "    [[ \" $valued \" == *\" $prev \"* ]] && return\n"
           "    # The operands before this word: neither options nor their values, or after --.\n"
           "    local i n=0 ended=\n"
           "    for ((i = 2; i < cword; i++)); do\n"
           "        if [[ $ended || ${words[i]} != -?* ]]; then\n"
           "            n=$((n + 1))\n"
           "        elif [[ ${words[i]} == -- ]]; then\n"
           "            ended=1\n"
           "        elif [[ \" $valued \" == *\" ${words[i]} \"* ]]; then\n"
           "            i=$((i + 1))\n"
           "        fi\n"
           "    done\n"
           "    if [[ ! $ended && $cur == -* ]]; then\n"
           "        _bqdm_offer $options\n"
           "        return\n"
           "    fi\n"
           "    ((max < 0 || n < max)) && $operands\n"
           "} &&\n"
           "    complete -F _bqdm bqdm\n";
}

}  // namespace bq::cli
