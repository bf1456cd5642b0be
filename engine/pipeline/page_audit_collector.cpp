/*
 * Collects, per page index, an HTTP probe started beside the browser's load and the snapshot taken
 * when the page is measured, then turns both into audit inputs for the result. Reset sizes the
 * slots, StartPage and SetSnapshot fill them, Delivered and AllDelivered tell the owner when every
 * started probe is done, and StoreInto runs the checks last. SetProxy must come before StartPage,
 * since each probe takes the proxy it was built with.
 */
#include "engine/pipeline/page_audit_collector.h"

#include "engine/audits/page_audits_run.h"
#include "engine/audits/page_probe.h"

TPageAuditCollector::TPageAuditCollector(QObject *parent)
    : QObject(parent)
{
}

TPageAuditCollector::~TPageAuditCollector() = default;

void TPageAuditCollector::Reset(int pages)
{
    FPages.clear();
    // Negative counts give an empty collector, so every later index is out of range and ignored.
    FPages.resize(size_t(std::max(pages, 0)));
}

void TPageAuditCollector::StartPage(int index, const QString &address)
{
    // An index outside Reset's count is dropped without a probe.
    if (index < 0 || size_t(index) >= FPages.size())
        return;
    TPage &page = FPages[size_t(index)];
    page.Address = address;
    page.Probe = std::make_unique<TPageProbe>(FProxy);
    // Queued, so Delivered reaches listeners through the collector's event loop, never from inside
    // the probe's own call.
    connect(page.Probe.get(), &TPageProbe::Finished, this, &TPageAuditCollector::Delivered, Qt::QueuedConnection);
    page.Probe->Start(address);
}

void TPageAuditCollector::SetSnapshot(int index, const TAuditSnapshot &snapshot)
{
    if (index >= 0 && size_t(index) < FPages.size())
        FPages[size_t(index)].Snapshot = snapshot;
}

bool TPageAuditCollector::AllDelivered() const
{
    // A page that was never started has no probe and counts as delivered.
    for (const TPage &page : FPages)
        if (page.Probe && !page.Probe->IsFinished())
            return false;
    return true;
}

void TPageAuditCollector::StoreInto(clAnalyse_Result &result) const
{
    // Stops at the shorter of the two lists; extra pages on either side get no audits.
    for (size_t i = 0; i < FPages.size() && i < result.Page.size(); ++i) {
        const TPage &page = FPages[i];
        TAuditInput input;
        // Falls back to the result page's own URL when StartPage was never called for this index.
        input.PageAddress = page.Address.isEmpty() ? result.Page[i]->URL() : page.Address;
        input.Snapshot = page.Snapshot;
        if (page.Probe) {
            input.Answer = page.Probe->Answer();
            input.Robots = page.Probe->Robots();
        }
        result.Page[i]->Audits = Run_Page_Audits(input);
        // A page without a received answer is stored with status 0.
        result.Page[i]->setHttp_Status(input.Answer.Received ? input.Answer.Status : 0);
    }
}
