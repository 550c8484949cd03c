/*
 * Starts a program from a command line without waiting for it. ParseCommandLine finds the program
 * token and SplitArguments splits the rest. Resolve turns the token into an existing host file,
 * trying a name without a folder next to the running executable and then along PATH. RunCommand
 * checks execute permission and forks twice: the middle child starts a new session and exits, and
 * the grandchild execs. An exec failure comes back as an errno through a close-on-exec pipe, and
 * FromErrno maps it to a code below 32.
 */
#include "platform/process/run_command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/paths/paths.h"

extern char** environ;

namespace platform::process {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool EndsWithExe(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    // Lower-cased so that a tail such as ".EXE" also matches.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".exe";
}

bool HasFolder(std::string_view token) {
    // A drive colon counts as a folder too, so "C:prog" is taken as a path and not looked up.
    return token.find_first_of("/\\:") != std::string_view::npos;
}

// The host file a program token names, or empty.
std::string Resolve(std::string_view token, const std::function<bool(const std::string&)>& exists) {
    std::vector<std::string> bases;
    if (HasFolder(token)) {
        bases.push_back(paths::ToHost(token));
    } else if (!token.empty()) {
        std::error_code ec;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) bases.push_back((self.parent_path() / token).string());
        if (const char* path = std::getenv("PATH")) {
            std::string_view rest(path);
            while (!rest.empty()) {
                const std::size_t colon = rest.find(':');
                const std::string_view dir = rest.substr(0, colon);
                // Empty PATH entries are skipped: for PATH "/a::/b" and token "prog", the
                // candidates after the program's own folder are /a/prog and /b/prog.
                if (!dir.empty()) bases.push_back(std::string(dir) + "/" + std::string(token));
                rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
            }
        }
    }
    for (const std::string& base : bases) {
        if (base.empty()) continue;
        if (exists(base)) return base;
        // The bare name is tried only when the name as written is missing, so "x/Prog.exe" falls
        // back to "x/Prog".
        if (EndsWithExe(base)) {
            const std::string bare = base.substr(0, base.size() - 4);
            if (exists(bare)) return bare;
        }
    }
    return {};
}

std::vector<std::string> SplitArguments(std::string_view rest) {
    std::vector<std::string> args;
    std::size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && IsBlank(rest[i])) ++i;
        if (i >= rest.size()) break;
        std::string arg;
        bool quoted = false;
        // Quotes toggle grouping and are dropped, so x"y z" gives the single argument "xy z"; an
        // unclosed quote runs to the end of the line.
        for (; i < rest.size() && (quoted || !IsBlank(rest[i])); ++i) {
            if (rest[i] == '"') {
                quoted = !quoted;
            } else {
                arg += rest[i];
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    // stat follows links and rejects folders, so a folder path resolves to nothing.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

unsigned FromErrno(int error) {
    switch (error) {
        case ENOENT:
            return kRunFileNotFound;
        case ENOTDIR:
            return kRunPathNotFound;
        case EACCES:
        case EPERM:
            return kRunAccessDenied;
        case ENOEXEC:
        case ELIBBAD:
            return kRunBadFormat;
        default:
            return kRunOutOfResources;
    }
}

}  // namespace

CommandLine ParseCommandLine(std::string_view line, const std::function<bool(const std::string&)>& exists) {
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    line.remove_prefix(start);

    CommandLine result;
    if (!line.empty() && line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        const std::string_view token =
            line.substr(1, close == std::string_view::npos ? line.npos : close - 1);
        result.written = token;
        result.program = Resolve(token, exists);
        result.args =
            SplitArguments(close == std::string_view::npos ? std::string_view() : line.substr(close + 1));
        return result;
    }
    // Unquoted: the shortest blank-separated prefix that names an existing file wins,
    // so "/opt/tv apps/Zemtuvo /R" starts "/opt/tv apps/Zemtuvo" with "/R".
    for (std::size_t end = 0; end <= line.size(); ++end) {
        if (end < line.size() && !IsBlank(line[end])) continue;
        // After trimming, the first character is never a blank, so this is reached only for an
        // empty line.
        if (end == 0) break;
        const std::string found = Resolve(line.substr(0, end), exists);
        if (!found.empty()) {
            result.written = line.substr(0, end);
            result.program = found;
            result.args = SplitArguments(line.substr(end));
            return result;
        }
    }
    // When no prefix names a file, the first blank-separated token is kept as written, with an
    // empty program, for RunCommand's error report.
    std::size_t first = 0;
    while (first < line.size() && !IsBlank(line[first])) ++first;
    result.written = line.substr(0, first);
    result.args = SplitArguments(line.substr(first));
    return result;
}

unsigned RunCommand(std::string_view commandLine) {
    const CommandLine command = ParseCommandLine(commandLine, IsRegularFile);
    if (command.program.empty()) {
        // Tell a missing folder from a missing file, as callers report them apart.
        if (HasFolder(command.written)) {
            const std::string host = paths::ToHost(command.written);
            const auto parent = std::filesystem::path(host).parent_path();
            std::error_code ec;
            // For "/root/nofolder/prog" the parent /root/nofolder is missing, giving
            // kRunPathNotFound; a missing file in an existing folder gives kRunFileNotFound.
            if (host.empty() || !std::filesystem::is_directory(parent, ec)) return kRunPathNotFound;
        }
        return kRunFileNotFound;
    }
    // Checked before forking, so a file with mode 0644 fails here rather than in the child.
    if (access(command.program.c_str(), X_OK) != 0) return kRunAccessDenied;

    // Everything the child needs is built before fork: after it only async-signal-safe calls.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(command.program.c_str()));
    for (const std::string& arg : command.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    int report[2];
    // Close-on-exec means a successful exec closes the grandchild's write end and the parent reads
    // end of file; only a failed exec writes the errno.
    if (pipe2(report, O_CLOEXEC) != 0) return kRunOutOfResources;
    const pid_t middle = fork();
    if (middle < 0) {
        close(report[0]);
        close(report[1]);
        return kRunOutOfResources;
    }
    if (middle == 0) {
        // The middle child starts a new session and leaves at once, so the program is
        // adopted by init and never becomes our zombie.
        setsid();
        const pid_t program = fork();
        if (program == 0) {
            sigset_t none;
            sigemptyset(&none);
            // The signal mask survives exec, so without this the program would start with the
            // caller's blocked signals.
            sigprocmask(SIG_SETMASK, &none, nullptr);
            execv(argv[0], argv.data());
            const int error = errno;
            (void)!write(report[1], &error, sizeof error);
            _exit(127);
        }
        // The middle child's exit status tells the parent whether the second fork worked: 1 means
        // it failed, which is mapped below to kRunOutOfResources.
        _exit(program < 0 ? 1 : 0);
    }
    // The parent drops its own write end so that the read can see end of file.
    close(report[1]);
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        // Blocks until the grandchild execs or fails, since it keeps the write end open until
        // then.
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return kRunOutOfResources;
    if (got == static_cast<ssize_t>(sizeof error)) return FromErrno(error);
    return kRunStarted;
}

}  // namespace platform::process
