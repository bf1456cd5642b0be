/*
 * Only constants: two character arrays defined inline, so every file that includes this header
 * shares one definition of each. The help text is the user-facing description of what runAnalyze
 * in analyze_program.cpp accepts and returns.
 */
#pragma once
// The analyze command's one-line summary and its --help text. pagewright-cli
// lists and explains the command itself; the analysis program it hands the
// command over to (pagewright-analyze) answers --help with the same text.

inline constexpr char kAnalyzeSummary[] = "analyse a page, its keywords and its competitors";

// Each option listed here must match an entry in the flags or valued lists of parseArguments, and
// the limits it states must match the checks made there: two competitors, four keyword boxes and a
// page timeout of at most 3600 seconds. Exit statuses 3, 4 and 130 are the kCli constants at the
// top of analyze_program.cpp. A change to either side needs the other kept in step.
inline constexpr char kAnalyzeHelp[] =
    "Usage: pagewright-cli analyze --page ADDRESS --keyword TEXT [options]\n"
    "\n"
    "Analyses your page the way the Pagewright window does: loads it (and up to two\n"
    "competitor pages) in a browser with page scripts off, measures every keyword in\n"
    "the twelve places of each page, has the markup checked, and writes the results\n"
    "into a working directory.\n"
    "\n"
    "Pages may be web addresses, \"file://\" addresses or paths of local HTML files.\n"
    "\n"
    "Options:\n"
    "  --page ADDRESS        your page (required)\n"
    "  --competitor ADDRESS  a competitor's page (up to two)\n"
    "  --keyword TEXT        a keyword box (up to four); a comma inside it splits it\n"
    "                        into several keywords of the same colour\n"
    "  --color #RRGGBB       highlight colour of the keyword box given just before\n"
    "  --output DIR          use DIR as the working directory\n"
    "  --json FILE           write the results as JSON to FILE (\"-\" for standard output)\n"
    "  --validator URL       the markup validator's check address\n"
    "                        (default http://validator.w3.org/check)\n"
    "  --no-validate         do not send the pages to the markup validator\n"
    "  --page-timeout SECONDS  how long a page may load before an interactive page\n"
    "                        is measured as it is (default 30)\n"
    "  --yes                 go on when a host name does not resolve\n"
    "\n"
    "Search positions and popularity:\n"
    "  --google LIST, --bing LIST, --yahoo LIST\n"
    "                        engine domains to search, comma-separated (default\n"
    "                        google.com, bing.com and search.yahoo.com)\n"
    "  --no-search           do not look up search positions\n"
    "  --no-rank             do not look up popularity ranks\n"
    "  --google-host HOST    host that searches for the main Google domain go to\n"
    "  --bing-host HOST      host that Bing searches go to (may carry a port)\n"
    "  --popularity-host HOST  the popularity service (none: no lookups)\n"
    "  --popularity-word WORD  the word shared with the popularity service\n"
    "  --ca-certificates FILE  PEM certificates to trust besides the system's\n"
    "  --export FILE.html    also export the finished report to FILE.html (its\n"
    "                        assets go into a folder beside it)\n"
    "\n"
    "Exit status: 0 done, 1 wrong usage, 2 input refused or the analysis program\n"
    "missing, 3 working directory not creatable, 4 report not written or exported,\n"
    "130 cancelled with Ctrl-C.\n";
