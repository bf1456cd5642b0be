/* Report script: the pop-up tips of a.infotip and ShowSFI, the "more" link of
   a suggestion bulb. Works on the page alone; nothing is loaded from outside. */

/* Opens the suggestion list that `href` points at ("...#General",
   "...#Keyword0"): on this page when it carries the list, else in the
   suggestions view. The program's browser pane also reads the status text. */
function ShowSFI(href) {
  var id = String(href).split('#').pop();
  try { window.status = 'Suggestion(' + href + ')'; } catch (e) { }
  PwHideTip();
  var target = document.getElementById(id) || document.getElementsByName(id)[0];
  if (target) {
    target.scrollIntoView({ behavior: 'smooth', block: 'start' });
    var list = target.nextElementSibling || target.parentNode;
    if (list && list.classList) {
      list.classList.remove('pw-flash');
      void list.offsetWidth;
      list.classList.add('pw-flash');
    }
    if (window.event) window.event.preventDefault();
    return false;
  }
  window.location.href = 'Suggestion for improvement.html#' + encodeURIComponent(id);
  if (window.event) window.event.preventDefault();
  return false;
}

var PwTip = null;
var PwTipOwner = null;
var PwTipLeaving = null;

function PwHideTip() {
  PwStayTip();
  if (PwTip && PwTip.parentNode) PwTip.parentNode.removeChild(PwTip);
  PwTip = null;
  PwTipOwner = null;
}

/* The tip goes when the pointer leaves its word and does not reach the tip
   within a moment (the tip's own links stay reachable). */
function PwLeaveTip() {
  PwStayTip();
  PwTipLeaving = window.setTimeout(PwHideTip, 250);
}

function PwStayTip() {
  if (PwTipLeaving !== null) window.clearTimeout(PwTipLeaving);
  PwTipLeaving = null;
}

/* The tip text is markup written by the report builder. It is rebuilt from a
   small allow-list (text, b, i, em, strong, br, and links to anchors of the
   report), so nothing in it can run or load anything. */
function PwCopyAllowed(from, to) {
  for (var node = from.firstChild; node; node = node.nextSibling) {
    if (node.nodeType === 3) {
      to.appendChild(document.createTextNode(node.nodeValue));
    } else if (node.nodeType === 1) {
      var tag = node.nodeName.toLowerCase();
      var copy = null;
      if (tag === 'b' || tag === 'strong' || tag === 'i' || tag === 'em' || tag === 'br') {
        copy = document.createElement(tag);
      } else if (tag === 'a') {
        var href = node.getAttribute('href') || '';
        if (href.charAt(0) === '#') {
          copy = document.createElement('a');
          copy.setAttribute('href', href);
          copy.className = 'pw-more';
          copy.addEventListener('click', function (e) {
            e.preventDefault();
            ShowSFI(this.href);
          });
        }
      }
      if (copy) {
        PwCopyAllowed(node, copy);
        to.appendChild(copy);
      } else {
        PwCopyAllowed(node, to);
      }
    }
  }
}

function PwShowTip(link) {
  if (PwTipOwner === link) { PwStayTip(); return; }
  PwHideTip();
  var text = link.getAttribute('data-tip');
  if (!text) return;
  var tip = document.createElement('div');
  tip.className = 'pw-tip';
  var parsed = new DOMParser().parseFromString('<div>' + text + '</div>', 'text/html');
  PwCopyAllowed(parsed.body.firstChild || parsed.body, tip);
  document.body.appendChild(tip);
  var r = link.getBoundingClientRect();
  var left = Math.max(12, Math.min(r.left + window.pageXOffset,
      window.pageXOffset + document.documentElement.clientWidth - tip.offsetWidth - 12));
  tip.style.left = left + 'px';
  tip.style.top = (r.bottom + window.pageYOffset + 6) + 'px';
  tip.addEventListener('mouseenter', PwStayTip);
  tip.addEventListener('mouseleave', PwLeaveTip);
  PwTip = tip;
  PwTipOwner = link;
}

document.addEventListener('DOMContentLoaded', function () {
  var links = document.querySelectorAll('a.infotip');
  for (var i = 0; i < links.length; i++) {
    var link = links[i];
    // The title would show as a plain tooltip with its markup; keep it aside.
    link.setAttribute('data-tip', link.getAttribute('title') || '');
    link.removeAttribute('title');
    link.addEventListener('click', function (e) { e.preventDefault(); PwShowTip(this); });
    link.addEventListener('mouseenter', function () { PwShowTip(this); });
    link.addEventListener('mouseleave', PwLeaveTip);
  }
  document.addEventListener('click', function (e) {
    if (PwTip && !PwTip.contains(e.target) && !(PwTipOwner && PwTipOwner.contains(e.target))) PwHideTip();
  });
  document.addEventListener('keydown', function (e) { if (e.key === 'Escape') PwHideTip(); });
});
