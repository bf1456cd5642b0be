#include "programs/cli/analyze_command.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "programs/cli/analyze_help.h"
#include "programs/cli/cli_output.h"

// The analysis program's file name, and its installed folder as seen from the
// folder pagewright-cli is installed in (both set by the build).
#ifndef PAGEWRIGHT_ANALYZE_PROGRAM
#define PAGEWRIGHT_ANALYZE_PROGRAM "pagewright-analyze"
#endif
#ifndef PAGEWRIGHT_ANALYZE_FROM_BIN
#define PAGEWRIGHT_ANALYZE_FROM_BIN "../libexec/pagewright"
#endif

namespace {

namespace fs = std::filesystem;

// The analysis program is missing or does not start.
constexpr int kCliNoAnalysisProgram = CliInputError;

int cannotStart(const TCliStreams &streams, const QByteArray &message)
{
    CliWrite(streams.err, QByteArray("pagewright-cli analyze: ") + message + '\n');
    return kCliNoAnalysisProgram;
}

QByteArray quoted(const fs::path &path)
{
    return '"' + QByteArray::fromStdString(path.native()) + '"';
}

int runAnalyze(const QStringList &args, const TCliStreams &streams)
{
    // The real location of this executable: the kernel's link has every
    // symbolic link on the way resolved.
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return cannotStart(streams, "cannot find the analysis program: the location of pagewright-cli is unknown ("
                                        + QByteArray::fromStdString(error.message()) + ')');
    const fs::path folder = self.parent_path();
    std::vector<fs::path> candidates = {folder / PAGEWRIGHT_ANALYZE_PROGRAM};
    const fs::path installed = (folder / PAGEWRIGHT_ANALYZE_FROM_BIN / PAGEWRIGHT_ANALYZE_PROGRAM).lexically_normal();
    if (installed != candidates.front())
        candidates.push_back(installed);

    for (const fs::path &program : candidates) {
        struct stat status {};
        if (stat(program.c_str(), &status) != 0) {
            const int failure = errno;
            if (failure == ENOENT || failure == ENOTDIR)
                continue;
            return cannotStart(streams, "cannot start " + quoted(program) + ": " + std::strerror(failure));
        }
        // The arguments go over as this program read them (UTF-8), so the
        // analysis program reads exactly the same ones.
        std::vector<QByteArray> encoded;
        encoded.reserve(size_t(args.size()) + 1);
        encoded.push_back(QByteArray::fromStdString(program.native()));
        for (const QString &argument : args)
            encoded.push_back(argument.toUtf8());
        std::vector<char *> argv;
        for (QByteArray &argument : encoded)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        std::fflush(streams.out);
        std::fflush(streams.err);
        execv(program.c_str(), argv.data());
        const int failure = errno;
        return cannotStart(streams, "cannot start " + quoted(program) + ": " + std::strerror(failure));
    }

    QByteArray tried;
    for (const fs::path &program : candidates)
        tried += (tried.isEmpty() ? "" : " or ") + quoted(program);
    return cannotStart(streams, "the analysis program is missing (looked for " + tried + ')');
}

} // namespace

TCliCommand AnalyzeCommand()
{
    return {"analyze", kAnalyzeSummary, AnalyzeHelp, runAnalyze};
}
