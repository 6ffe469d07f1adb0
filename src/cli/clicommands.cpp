/*
 * Runs one command of the command-line tool and turns its outcome into an exit code. RunCli picks
 * the handler by the first argument and passes on the whole list, so index 0 is still the command
 * name inside each handler. The handlers check their arguments before they touch a file, load the
 * model through the shared loader, and write results to one stream and messages to the other.
 */
#include "cli/clicommands.h"

#include <ostream>

#include "cli/evaluation.h"
#include "model/ahphierarchy.h"
#include "model/modelfile.h"

namespace {

constexpr int code(CliExit e) {
    return static_cast<int>(e);
}

// Returns the exit code as well as printing, so that a caller can report and leave in a single
// return statement.
int usageError(std::ostream& err, const std::string& message) {
    err << "kelvra-cli: " << message << "\n"
        << "Try 'kelvra-cli --help' for more information.\n";
    return code(CliExit::Usage);
}

// Prints the reason itself when loading fails and returns null; callers only have to test the
// pointer and return BadFile.
std::unique_ptr<AhpHierarchy> load(const std::string& path, std::ostream& err) {
    ModelFileError error;
    auto model = AhpHierarchy::LoadFromFile(path, &error);
    if (!model)
        err << "kelvra-cli: " << error.text() << "\n";
    return model;
}

int evaluate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string file;
    bool asJson = false;
    // Starts at 1 to skip the command name. The option may stand before or after the file, and the
    // first argument that does not fit ends the command before anything is loaded.
    for (std::size_t k = 1; k < args.size(); ++k) {
        if (args[k] == "--json")
            asJson = true;
        else if (!args[k].empty() && args[k][0] == '-' && args[k] != "-")
            return usageError(err, "evaluate: unknown option '" + args[k] + "'");
        else if (file.empty())
            file = args[k];
        else
            return usageError(err, "evaluate: only one model file can be given");
    }
    // Also reached when the only file argument is an empty string, since that leaves the name
    // empty.
    if (file.empty())
        return usageError(err, "evaluate: a model file is needed");
    const auto model = load(file, err);
    if (!model)
        return code(CliExit::BadFile);
    if (asJson)
        out << EvaluationJson(*model).dump(2) << "\n";
    else
        out << EvaluationText(*model);
    return code(CliExit::Success);
}

int check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Two entries are the command name and the file. Options are not recognised here, so "check
    // --json" would take "--json" as the file name.
    if (args.size() != 2)
        return usageError(err, "check: exactly one model file is needed");
    const auto model = load(args[1], err);
    if (!model)
        return code(CliExit::BadFile);
    out << "ok: " << ModelSummary(*model) << "\n";
    return code(CliExit::Success);
}

int saveRoundTrip(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    (void)out;
    if (args.size() != 3)
        return usageError(err, "save-roundtrip: an input and an output file are needed");
    const auto model = load(args[1], err);
    if (!model)
        return code(CliExit::BadFile);
    // Loading has its own error object inside the loader; this one receives only what goes wrong
    // while saving.
    ModelFileError error;
    if (!model->SaveToFile(args[2], nullptr, &error)) {
        err << "kelvra-cli: " << error.text() << "\n";
        // A failed write shares the exit code of a failed read; only the message tells them apart.
        return code(CliExit::BadFile);
    }
    return code(CliExit::Success);
}

} // namespace

std::string CliUsage() {
    return "Usage: kelvra-cli COMMAND [ARGUMENTS]\n"
           "Evaluates and checks Kelvra decision models (.kmd files) without the workbench.\n"
           "\n"
           "Commands:\n"
           "  evaluate FILE.kmd [--json]     load and calculate the model and print its results:\n"
           "                                 overall value intervals, dominance, and per\n"
           "                                 criterion the local weights and ambiguity index\n"
           "                                 (--json: every result as one JSON document)\n"
           "  check FILE.kmd                 validate the file: print \"ok\" and a summary, or\n"
           "                                 the first error with its line number\n"
           "  save-roundtrip IN.kmd OUT.kmd  load IN and save it again as OUT\n"
           "  help, --help, -h               show this help\n"
           "\n"
           "Exit status: 0 success; 1 a file could not be read, is not a valid model, or\n"
           "could not be written; 2 wrong usage.\n";
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty())
        return usageError(err, "no command given");
    // This reference and the handlers' use of index 0 rely on the empty list having been turned
    // away above.
    const std::string& command = args[0];
    // Help that was asked for goes to the result stream and counts as success, unlike the hint
    // printed after a usage error.
    if (command == "--help" || command == "-h" || command == "help") {
        out << CliUsage();
        return code(CliExit::Success);
    }
    if (command == "evaluate")
        return evaluate(args, out, err);
    if (command == "check")
        return check(args, out, err);
    if (command == "save-roundtrip")
        return saveRoundTrip(args, out, err);
    return usageError(err, "unknown command '" + command + "'");
}
