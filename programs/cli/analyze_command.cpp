/*
 * Replaces this process with the analysis program. It finds the running executable's real folder,
 * asks Analysis_Program_Candidates for paths from it, and calls execv on the first that exists,
 * passing this process's arguments as UTF-8. On failure it writes to standard error, and also
 * writes error JSON to standard output when JSON was asked without progress lines. It then returns
 * the input-error status.
 */
#include "programs/cli/analyze_command.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/pipeline/analysis_program.h"
#include "programs/cli/analyze_help.h"
#include "programs/cli/cli_output.h"

namespace {

namespace fs = std::filesystem;

// The analysis program is missing or does not start.
constexpr int kCliNoAnalysisProgram = CliInputError;

int cannotStart(const TCliStreams &streams, const QByteArray &message, bool json)
{
    CliWrite(streams.err, QByteArray("pagewright-cli analyze: ") + message + '\n');
    if (json)
        CliWriteErrorJson(streams.out, QString::fromUtf8(message));
    return kCliNoAnalysisProgram;
}

QByteArray quoted(const QByteArray &path)
{
    return '"' + path + '"';
}

int runAnalyze(const QStringList &args, const TCliStreams &streams)
{
    // --progress-lines already uses standard output for JSON lines, so no error JSON is written
    // then.
    const bool json = CliJsonAsked(args) && !args.contains(QStringLiteral("--progress-lines"));
    // The real location of this executable: the kernel's link has every
    // symbolic link on the way resolved.
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return cannotStart(streams, "cannot find the analysis program: the location of pagewright-cli is unknown ("
                                        + QByteArray::fromStdString(error.message()) + ')', json);
    std::vector<QByteArray> candidates;
    for (const QString &candidate : Analysis_Program_Candidates(QFile::decodeName(self.parent_path().c_str())))
        candidates.push_back(QFile::encodeName(candidate));

    for (const QByteArray &program : candidates) {
        struct stat status {};
        // A candidate that does not exist (ENOENT, or a path part that is not a folder) is
        // skipped. Any other stat error ends the search at once.
        if (stat(program.constData(), &status) != 0) {
            const int failure = errno;
            if (failure == ENOENT || failure == ENOTDIR)
                continue;
            return cannotStart(streams, "cannot start " + quoted(program) + ": " + std::strerror(failure), json);
        }
        // The arguments go over as this program read them (UTF-8), so the
        // analysis program reads exactly the same ones.
        std::vector<QByteArray> encoded;
        encoded.reserve(size_t(args.size()) + 1);
        // argv[0] is the program's own path, followed by every argument, and ends with the null
        // pointer execv needs.
        encoded.push_back(program);
        for (const QString &argument : args)
            encoded.push_back(argument.toUtf8());
        std::vector<char *> argv;
        // `encoded` must outlive argv, because argv holds pointers into its buffers.
        for (QByteArray &argument : encoded)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        // Buffered output would be lost when execv replaces the process, so both streams are
        // flushed first.
        std::fflush(streams.out);
        std::fflush(streams.err);
        execv(program.constData(), argv.data());
        // execv returns only when it fails.
        const int failure = errno;
        return cannotStart(streams, "cannot start " + quoted(program) + ": " + std::strerror(failure), json);
    }

    QByteArray tried;
    for (const QByteArray &program : candidates)
        tried += (tried.isEmpty() ? "" : " or ") + quoted(program);
    return cannotStart(streams, "the analysis program is missing (looked for " + tried + ')', json);
}

} // namespace

TCliCommand AnalyzeCommand()
{
    return {"analyze", kAnalyzeSummary, AnalyzeHelp, runAnalyze};
}
