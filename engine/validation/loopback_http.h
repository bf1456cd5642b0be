#pragma once
// The few plain HTTP requests made to the local checker itself (is it up,
// its style sheet): blocking, on 127.0.0.1 only, never through a proxy, with
// a time limit and a size cap. Used by the checker's supervisor, a process
// of its own, and for short looks from the analysis.
#include <QByteArray>

struct TLoopbackAnswer {
    int Status = 0; // 0: no answer
    QByteArray Body;
};

// GET `path` from 127.0.0.1:`port` within `limitMs`; the body is cut at 1 MB.
TLoopbackAnswer LoopbackGet(int port, const QByteArray &path, int limitMs);
// Reads a raw HTTP answer: its status and body (cut at `maxBodyBytes`);
// status 0 when it is no HTTP answer.
TLoopbackAnswer ParseLoopbackAnswer(const QByteArray &reply, qint64 maxBodyBytes = 1 << 20);
// A port on 127.0.0.1 that is free now; 0 when none could be had.
int FreeLoopbackPort();
// True when something accepts connections on 127.0.0.1:`port` within `limitMs`.
bool LoopbackPortAnswers(int port, int limitMs);
