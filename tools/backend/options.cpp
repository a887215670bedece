/*
 * Turns the program's arguments into a CommandLine and supplies the help text. One pass over the
 * words picks the mode and stores the option values, and the needed options are checked after it.
 * Bad input comes back as a CommandLine with its error set, not as an exception, so a caller has
 * to look at the error before using the mode or the options. Keys are only noted as a value or a
 * file name; no key file is read here.
 */
#include "options.h"

#include <charconv>

namespace backend {

namespace {

// The port is written only on success. The whole text must be the number: "80x" stops before the
// end, "70000" is over the limit and empty text gives an error code. Zero passes, as it asks for a
// free port.
bool parsePort(const std::string& text, int& port) {
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 65535) return false;
    port = value;
    return true;
}

// Starts from a fresh CommandLine, so options read before the fault are dropped and the mode is
// back to Serve.
CommandLine failed(std::string why) {
    CommandLine line;
    line.error = std::move(why);
    return line;
}

}  // namespace

std::string usageText() {
    return R"(usage:
  rubout-backend [serve] --db FILE --config FILE [options]
  rubout-backend dump --db FILE
  rubout-backend --help

A local stand-in for the game's logging service and remote API host, with
the maker's page at / (at /maker/ with --web): the requests received, the
figures per level and the remote configuration as a form.

serve options:
  --db FILE              SQLite file where every request received is kept (made if missing)
  --config FILE          JSON answered to GET /api/remote_config.jsp; {{base}} in it
                         becomes this server's address (the file is read at every query)
  --host HOST            address to listen on (default 127.0.0.1, this machine only)
  --port N               port to listen on (default 18480; 0 picks a free one)
  --port-file FILE       write the port there once listening
  --icon FILE            picture served at /promo/icon.svg (or .png, after the file's kind)
  --base URL             address put in place of {{base}} (default http://HOST:PORT)
  --web DIR              also serve the browser build in DIR (index.html at /), so the
                         page and the game's API share one origin
  --token-file FILE      the maker's page token, made there when missing
                         (default: admin-token beside the --db file)
  --access-key KEY       expected "access-key" header of the remote API
  --access-key-file FILE   the same, read from a file
  --api-key KEY          expected apikey of the logging address
  --api-key-file FILE      the same, read from a file
Without a key option the keys come from RUBOUT_BACKEND_ACCESS_KEY and
RUBOUT_BACKEND_API_KEY; a key that is set nowhere is not checked.

dump:
  prints one line per request received: time, method, path, status answered,
  whether an access key came, body.
)";
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    std::size_t i = 0;
    // The mode word counts only in first place. Without one the mode stays Serve and options are
    // read from the first argument.
    if (!args.empty() && args[0] == "dump") {
        line.mode = CommandLine::Mode::Dump;
        i = 1;
    } else if (!args.empty() && args[0] == "serve") {
        i = 1;
    }
    for (; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Tested before the "--" check, which would refuse "-h". It returns at once, so the needed
        // options may be absent.
        if (option == "--help" || option == "-h") {
            line.mode = CommandLine::Mode::Help;
            return line;
        }
        // A stray word could be a key typed in the wrong place: it is not echoed.
        if (option.rfind("--", 0) != 0) return failed("a stray argument that is not an option");
        if (i + 1 >= args.size()) return failed(option + " needs a value");
        // The next word is taken as the value even when it starts with dashes. Stepping i here
        // keeps the loop from reading that value as an option.
        const std::string& value = args[++i];
        const bool dump = line.mode == CommandLine::Mode::Dump;
        if (option == "--db") {
            (dump ? line.dumpDbPath : line.serve.dbPath) = value;
        } else if (dump) {
            // Stands ahead of the serve options, so the branches below run only when serving.
            return failed("dump takes only --db, not " + option);
        } else if (option == "--config") {
            line.serve.configPath = value;
        } else if (option == "--host") {
            line.serve.host = value;
        } else if (option == "--port") {
            if (!parsePort(value, line.serve.port))
                return failed("--port needs a number from 0 to 65535, not " + value);
        } else if (option == "--port-file") {
            line.serve.portFile = value;
        } else if (option == "--icon") {
            line.serve.iconPath = value;
        } else if (option == "--base") {
            line.serve.baseUrl = value;
        } else if (option == "--token-file") {
            line.serve.tokenFile = value;
        } else if (option == "--web") {
            // An empty webDir means no browser build, so an empty value would otherwise turn the
            // option off without a word.
            if (value.empty()) return failed("--web needs a folder");
            line.serve.webDir = value;
        } else if (option == "--access-key") {
            line.serve.accessKey.value = value;
        } else if (option == "--access-key-file") {
            line.serve.accessKey.file = value;
        } else if (option == "--api-key") {
            line.serve.apiKey.value = value;
        } else if (option == "--api-key-file") {
            line.serve.apiKey.file = value;
        } else {
            return failed("unknown option " + option);
        }
    }
    // Checked after the loop, so options may come in any order. The host has a default and is
    // empty only when given that way.
    if (line.mode == CommandLine::Mode::Dump) {
        if (line.dumpDbPath.empty()) return failed("dump needs --db FILE");
    } else {
        if (line.serve.dbPath.empty()) return failed("--db FILE is needed");
        if (line.serve.configPath.empty()) return failed("--config FILE is needed");
        if (line.serve.host.empty()) return failed("--host cannot be empty");
    }
    return line;
}

}  // namespace backend
