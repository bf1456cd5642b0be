#pragma once
// Gathers, page by page, what the technical checks read: the probe of each
// page's HTTP answer and robots.txt runs while the browser loads the page,
// the snapshot's part comes when the page is measured. Once every probe has
// delivered, the checks run over each page and go into the result.
#include "engine/audits/audit_input.h"
#include "engine/model/result_model.h"

#include <QObject>

#include <memory>
#include <vector>

class TPageProbe;

class TPageAuditCollector : public QObject {
    Q_OBJECT
public:
    explicit TPageAuditCollector(QObject *parent = nullptr);
    ~TPageAuditCollector() override;

    // The stored setting "proxy" the probes' requests go by.
    void SetProxy(const QString &setting) { FProxy = setting; }
    // Forgets everything (stopping probes still under way) and makes room for `pages`.
    void Reset(int pages);
    // Starts the probe of page `index` (beside the browser's load of it).
    void StartPage(int index, const QString &address);
    void SetSnapshot(int index, const TAuditSnapshot &snapshot);
    // True when no probe is still under way.
    bool AllDelivered() const;
    // Runs the checks of every page into the result's pages.
    void StoreInto(clAnalyse_Result &result) const;

signals:
    // A probe delivered.
    void Delivered();

private:
    struct TPage {
        QString Address;
        TAuditSnapshot Snapshot;
        std::unique_ptr<TPageProbe> Probe;
    };
    std::vector<TPage> FPages;
    QString FProxy;
};
