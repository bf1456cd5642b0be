// The site audit report's looks: plain, printable, readable at 200 % zoom.
// Bars of the charts are SVG, so the page needs no script and no inline style.
#include "engine/crawl/site_audit_style.h"

// The one style sheet for the whole report, loaded from the assets folder because the page's
// content security policy allows no inline style. The error, warning and notice rules colour both
// the severity badges and the chart rects, so they must match the class names the report writes; a
// rect without a class takes the bar colour. Table headings stick while scrolling and turn static
// in print, where the contents navigation is hidden. Long addresses may wrap anywhere so tables
// and fact lists stay within the page.
const char Site_Audit_Css[] = R"css(:root {
  --ink: #1d2430;
  --muted: #5b6472;
  --line: #d8dde5;
  --band: #f3f5f8;
  --error: #b3261e;
  --warning: #a15c00;
  --notice: #2f5f9e;
  --bar: #3d7cc9;
}
* { box-sizing: border-box; }
body {
  margin: 0;
  padding: 1.5rem clamp(0.75rem, 3vw, 2.5rem);
  font: 0.95rem/1.45 system-ui, "Segoe UI", "DejaVu Sans", sans-serif;
  color: var(--ink);
  background: #fff;
}
h1 { font-size: 1.7rem; margin: 0 0 0.5rem; }
h2 { font-size: 1.25rem; margin: 2rem 0 0.5rem; border-bottom: 2px solid var(--line); padding-bottom: 0.25rem; }
h3 { font-size: 1rem; margin: 1rem 0 0.25rem; }
a { color: #1f5fae; overflow-wrap: anywhere; }
dl.facts { display: grid; grid-template-columns: max-content 1fr; gap: 0.2rem 1rem; margin: 0.5rem 0; }
dl.facts dt { color: var(--muted); }
dl.facts dd { margin: 0; overflow-wrap: anywhere; }
nav.contents ul { display: flex; flex-wrap: wrap; gap: 0.3rem 0.9rem; padding: 0; list-style: none; }
.figures { display: flex; flex-wrap: wrap; gap: 1rem; margin: 0.5rem 0 1rem; }
.figure { border: 1px solid var(--line); border-radius: 6px; padding: 0.5rem 0.9rem; min-width: 9rem; }
.figure b { display: block; font-size: 1.5rem; }
.charts { display: grid; grid-template-columns: repeat(auto-fit, minmax(min(100%, 36rem), 1fr)); gap: 1rem 2rem; }
figure { margin: 0; }
svg.chart { width: 100%; height: auto; max-width: 40rem; }
svg.chart text { font: 14px system-ui, "DejaVu Sans", sans-serif; fill: var(--ink); }
svg.chart rect { fill: var(--bar); }
svg.chart rect.error { fill: var(--error); }
svg.chart rect.warning { fill: var(--warning); }
svg.chart rect.notice { fill: var(--notice); }
.severity { display: inline-block; font-size: 0.75rem; font-weight: 600; text-transform: uppercase;
  letter-spacing: 0.03em; border-radius: 4px; padding: 0.05rem 0.4rem; color: #fff; vertical-align: middle; }
.severity.error { background: var(--error); }
.severity.warning { background: var(--warning); }
.severity.notice { background: var(--notice); }
.issue-id { font-family: ui-monospace, "DejaVu Sans Mono", monospace; }
.count { color: var(--muted); font-weight: normal; }
.table-wrap { overflow-x: auto; }
table { border-collapse: collapse; width: 100%; margin: 0.5rem 0; }
th, td { text-align: left; vertical-align: top; padding: 0.3rem 0.5rem; border-bottom: 1px solid var(--line); }
th { background: var(--band); position: sticky; top: 0; }
td { overflow-wrap: anywhere; }
td.number { text-align: right; white-space: nowrap; }
td ul { margin: 0; padding-left: 1.1rem; }
p.note { color: var(--muted); }
footer { margin-top: 2.5rem; color: var(--muted); font-size: 0.85rem; }
@media print {
  nav.contents { display: none; }
  th { position: static; }
  section { break-inside: auto; }
}
)css";
