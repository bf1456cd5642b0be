// Writes the synthetic result page to a file (UTF-8), for comparisons of
// whole programs on the same page.
#include <QFile>

#include <cstdio>
#include <cstdlib>

#include "bench/engine/html/result_page.h"

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [BLOCKS]\n", argv[0]);
        return 1;
    }
    const int blocks = argc > 2 ? std::atoi(argv[2]) : 3000;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 2;
    }
    file.write(MakeResultPage(blocks).toUtf8());
    return 0;
}
