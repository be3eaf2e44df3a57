#pragma once
// What every command-line tool of the project does for --help, --version and bad usage:
// help and version go to standard output with exit code 0; a usage mistake is named on
// standard error with the usage line, exit code 2. A failure of the work itself exits 1.
#include <QString>

#include <cstdio>

namespace tool {

constexpr int kWorkFailed = 1;
constexpr int kBadUsage = 2;

inline int showHelp(const char* help)
{
    std::fputs(help, stdout);
    return 0;
}

inline int showVersion(const char* name)
{
    std::printf("%s %s\n", name, LUMORA_VERSION);
    return 0;
}

inline int badUsage(const char* name, const QString& problem, const char* usage)
{
    std::fprintf(stderr, "%s: %s\n%s", name, qPrintable(problem), usage);
    return kBadUsage;
}

inline int workFailed(const char* name, const QString& problem)
{
    std::fprintf(stderr, "%s: %s\n", name, qPrintable(problem));
    return kWorkFailed;
}

} // namespace tool
