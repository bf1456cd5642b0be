/* Position history charts of "Monitoring Charts.html".

   The page calls PwMonitoring.chart(id, data) once per chart, right after the
   chart's placeholder: `data` is a function that returns the series list
   ([{label: "address", data: [[Date, position or null], ...]}, ...]) and
   the days on which its searches failed ([Date, ...]): those are gaps in the
   lines, marked by a hatched band across the chart. Each
   chart is drawn with flot: one line per page, position 1 at the top, a time
   axis in the format of the element #pwm-time-format, and a legend of our own
   below the chart that shows the addresses as text. The charts are drawn
   again when the width changes. */
var PwMonitoring = (function ($) {
  "use strict";

  var palette = ["#2f5bea", "#d64545", "#1f9d55", "#e08a00", "#8e44ad", "#0f8b8d", "#c2185b", "#5d6d7e",
                 "#7cb342", "#6d4c41"];
  var day = 24 * 60 * 60 * 1000;
  var printWidth = 640; // CSS pixels that fit A4 and Letter paper within the print margins
  var charts = [];
  var tip = null;

  function timeFormat() {
    var element = document.getElementById("pwm-time-format");
    var format = element ? element.textContent.trim() : "";
    return format || "%Y-%m-%d";
  }

  // The positions and dates that occur in the series (nulls are gaps).
  function extent(series) {
    var e = {minX: Infinity, maxX: -Infinity, maxY: 1};
    series.forEach(function (s) {
      (s.data || []).forEach(function (point) {
        if (!point || point[0] == null) return;
        var x = +point[0];
        if (!isFinite(x)) return;
        e.minX = Math.min(e.minX, x);
        e.maxX = Math.max(e.maxX, x);
        if (point[1] != null && isFinite(+point[1])) e.maxY = Math.max(e.maxY, +point[1]);
      });
    });
    return e;
  }

  // Whole positions only, always with 1, at most about `room` of them: 1, 3,
  // 5, ... for a step of two, else 1 and the multiples of the step.
  function positionTicks(maxPosition, room) {
    var steps = [1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000];
    var step = steps[steps.length - 1];
    for (var i = 0; i < steps.length; i++) {
      if ((maxPosition - 1) / steps[i] <= room) {
        step = steps[i];
        break;
      }
    }
    var ticks = [1];
    for (var v = step === 2 ? 3 : step; v <= maxPosition; v += step) {
      if (v > 1) ticks.push(v);
    }
    return ticks;
  }

  function hasPoints(series) {
    return (series.data || []).some(function (point) { return point && point[1] != null; });
  }

  function drawLegend(chart, plot) {
    var list = chart.legend;
    if (!list) return;
    while (list.firstChild) list.removeChild(list.firstChild);
    plot.getData().forEach(function (s) {
      var item = document.createElement("li");
      if (!hasPoints(s)) item.className = "pwm-none";
      var swatch = document.createElement("span");
      swatch.className = "pwm-swatch";
      swatch.style.borderColor = s.color;
      var label = document.createElement("span");
      label.className = "pwm-address";
      label.textContent = s.label == null ? "" : String(s.label);
      item.appendChild(swatch);
      item.appendChild(label);
      list.appendChild(item);
    });
  }

  function draw(chart) {
    var width = chart.placeholder.clientWidth;
    var height = chart.placeholder.clientHeight;
    if (width <= 0 || height <= 0) return;
    chart.width = width;
    // For print: canvases drawn while the page prints come out blank, so the
    // chart as drawn for the window is scaled to the paper (monitoring.css).
    chart.placeholder.style.setProperty("--pwm-print-zoom", String(Math.min(1, printWidth / width)));
    chart.placeholder.style.setProperty("--pwm-drawn-height", height + "px");
    var e = extent(chart.series);
    var minX = e.minX, maxX = e.maxX;
    (chart.failedDays || []).forEach(function (d) {
      if (isFinite(+d)) {
        minX = Math.min(minX, +d);
        maxX = Math.max(maxX, +d);
      }
    });
    if (!isFinite(minX)) {
      minX = Date.now() - day;
      maxX = Date.now();
    }
    // A little room on both ends so the first and last points are whole; a
    // single day gets a day on either side.
    var pad = Math.max((maxX - minX) * 0.03, minX === maxX ? day : day / 4);
    var maxY = Math.max(e.maxY, 2);
    var padY = Math.max(0.4, (maxY - 1) * 0.06);
    var ticks = positionTicks(maxY, Math.max(2, Math.floor(height / 40)));

    chart.plot = $.plot(chart.placeholder, chart.series, {
      colors: palette,
      series: {
        lines: {show: true, lineWidth: 2},
        points: {show: true, radius: 3, lineWidth: 2, fill: true, fillColor: "#ffffff"},
        shadowSize: 0
      },
      xaxis: {
        mode: "time",
        timeBase: "milliseconds", // Date values
        timezone: "browser",
        timeformat: timeFormat(),
        minTickSize: [1, "day"],
        ticks: Math.max(2, Math.min(8, Math.floor(width / 120))),
        min: minX - pad,
        max: maxX + pad,
        autoScale: "none",
        showMinorTicks: false
      },
      yaxis: {
        // Position 1 is the best place: it goes to the top.
        transform: function (v) { return -v; },
        inverseTransform: function (v) { return -v; },
        min: 1 - padY,
        max: maxY + padY,
        autoScale: "none",
        ticks: ticks,
        tickDecimals: 0,
        showMinorTicks: false
      },
      grid: {
        hoverable: true,
        borderWidth: {top: 0, right: 0, bottom: 1, left: 1},
        borderColor: "#c9d0dc",
        tickColor: "#eef1f6",
        color: "#536079",
        margin: {top: 6, right: 10, bottom: 0, left: 0}
      },
      legend: {show: false}
    });
    markFailedDays(chart);
    drawLegend(chart, chart.plot);
  }

  // A band over each day whose searches failed, so a gap reads as "not
  // checked" rather than "not found".
  function markFailedDays(chart) {
    var plot = chart.plot;
    var days = chart.failedDays || [];
    if (!days.length) return;
    var context = plot.getCanvas().getContext("2d");
    var offset = plot.getPlotOffset();
    var xaxis = plot.getAxes().xaxis;
    var top = offset.top, height = plot.height();
    context.save();
    days.forEach(function (d) {
      var from = xaxis.p2c(+d - day / 2), to = xaxis.p2c(+d + day / 2);
      var left = Math.max(0, from), right = Math.min(plot.width(), to);
      if (right <= left) return;
      context.fillStyle = "rgba(214, 69, 69, 0.12)";
      context.fillRect(offset.left + left, top, right - left, height);
      context.strokeStyle = "rgba(214, 69, 69, 0.55)";
      context.setLineDash([4, 3]);
      context.beginPath();
      var middle = offset.left + xaxis.p2c(+d) + 0.5;
      context.moveTo(middle, top);
      context.lineTo(middle, top + height);
      context.stroke();
    });
    context.restore();
  }

  function hideTip() {
    if (tip) tip.style.display = "none";
  }

  function showTip(item, pageX, pageY) {
    if (!tip) {
      tip = document.createElement("div");
      tip.className = "pwm-tip";
      document.body.appendChild(tip);
    }
    var date = new Date(item.datapoint[0]);
    var when = $.plot.formatDate(date, timeFormat());
    tip.textContent = "";
    var address = document.createElement("div");
    address.className = "pwm-tip-address";
    address.textContent = item.series.label == null ? "" : String(item.series.label);
    var value = document.createElement("div");
    value.textContent = when + ": position " + item.datapoint[1];
    tip.appendChild(address);
    tip.appendChild(value);
    tip.style.display = "block";
    var left = Math.min(pageX + 12, window.scrollX + document.documentElement.clientWidth - tip.offsetWidth - 4);
    tip.style.left = Math.max(window.scrollX + 4, left) + "px";
    tip.style.top = (pageY + 14) + "px";
  }

  function chart(id, data, failedDays) {
    var placeholder = document.getElementById(id);
    if (!placeholder) return;
    var entry = {placeholder: placeholder, legend: null, series: [], plot: null, width: 0,
                 failedDays: failedDays || []};
    var section = placeholder.parentNode;
    entry.legend = section.querySelector(".pwm-legend");
    try {
      entry.series = data() || [];
      draw(entry);
      charts.push(entry);
    } catch (error) {
      placeholder.className += " pwm-failed";
      placeholder.textContent = "This chart could not be drawn.";
      console.error("monitoring chart " + id + ": " + error);
      return;
    }
    $(placeholder).on("plothover", function (event, pos, item) {
      if (item) showTip(item, pos.pageX, pos.pageY);
      else hideTip();
    });
    $(placeholder).on("mouseleave", hideTip);
  }

  function redrawChanged() {
    charts.forEach(function (c) {
      if (c.placeholder.clientWidth !== c.width) draw(c);
    });
  }

  var pending = 0;
  window.addEventListener("resize", function () {
    hideTip();
    clearTimeout(pending);
    pending = setTimeout(redrawChanged, 120);
  });

  return {chart: chart};
})(jQuery);
