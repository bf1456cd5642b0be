// The analysis request as a JSON document (pagewright-analyze --request FILE,
// or the window's standard input) and the progress lines the window reads
// back from the analysis program: neither may crash, hang or read out of
// bounds, whatever the bytes; a request that is read is written back as one
// that reads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/pipeline/analysis_request_json.h"
#include "engine/pipeline/progress_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TAnalysisRequest request;
    QString error;
    if (Request_From_Json(bytes, request, error)) {
        const QByteArray written = Request_To_Json(request);
        TAnalysisRequest again;
        if (!Request_From_Json(written, again, error))
            std::abort();
    }
    TNullAnalyseUi ignore;
    TProgressLineEvent event;
    for (const QByteArray &line : bytes.split('\n'))
        Read_Progress_Line(line, ignore, ignore, event);
    return 0;
}
