#include "programs/cli/crawl_outputs.h"

QStringList Write_Crawl_Outputs(const TCrawlSite &site, const QList<TSiteIssue> &issues, const TCrawlOutputs &outputs,
                                const TCliStreams &streams)
{
    Q_UNUSED(site);
    Q_UNUSED(issues);
    Q_UNUSED(outputs);
    Q_UNUSED(streams);
    return {};
}
