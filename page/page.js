// Stepping through the run: one view at a time, moved with the buttons and
// the keys Left, Right, Home and End; each view has its own address
// (#krok-N, and #koniec for the account at exit), so that a link opens it
// and the browser's back button returns to the view before. The page is
// written as the run goes and does not know how many steps it will hold:
// this script counts them ("Krok N z M") and lists them in the contents.
// Without it every view shows, one after the other, as in print.
"use strict";
// One view at a time from the start, so that a long page is not laid out
// whole while it loads.
document.documentElement.classList.add("krokowo");
document.addEventListener("DOMContentLoaded", function () {
  var views = Array.prototype.slice.call(document.querySelectorAll("main > section"));
  var nav = document.getElementById("sterowanie");
  if (views.length === 0 || nav === null) {
    document.documentElement.classList.remove("krokowo");
    return;
  }
  var steps = views.filter(function (v) { return /^krok-\d+$/.test(v.id); });
  var total = steps.length;
  var which = document.getElementById("ktory");
  var buttons = {
    first: document.getElementById("pierwszy"),
    back: document.getElementById("poprzedni"),
    on: document.getElementById("nastepny"),
    last: document.getElementById("ostatni")
  };
  var current = -1;
  var program = (document.querySelector("h1 code") || {textContent: ""}).textContent;

  // "Krok N" becomes "Krok N z M", in the heading and in the place said.
  steps.forEach(function (view) {
    var number = view.querySelector("h2 .numer");
    var said = view.getAttribute("data-widok") || "";
    if (/^Krok \d+$/.test(said)) {
      view.setAttribute("data-widok", said + " z " + total);
    }
    if (number !== null && /^Krok \d+:$/.test(number.textContent)) {
      number.textContent = number.textContent.replace(":", " z " + total + ":");
    }
  });

  // The contents: an entry for each step, before the account at exit,
  // unless the page has them already.
  var list = document.querySelector(".spis ul");
  if (list !== null && list.querySelector("a[href^='#krok-']") === null) {
    var end = list.querySelector("a[href='#koniec']");
    var before = end !== null ? end.parentNode : null;
    steps.forEach(function (view) {
      var heading = view.querySelector("h2");
      var number = heading.querySelector(".numer");
      var caption = heading.textContent.slice(number !== null ? number.textContent.length : 0).trim();
      var item = document.createElement("li");
      var link = document.createElement("a");
      link.href = "#" + view.id;
      link.textContent = "Krok " + view.id.slice(5) + ": " + caption;
      item.appendChild(link);
      list.insertBefore(item, before);
    });
  }

  // The view that an address names: its id as it is or percent-decoded, or
  // a step whose number it starts with; any other address (malformed
  // escapes included) names none.
  function indexOf(hash) {
    var raw = hash.replace(/^#/, "");
    var id = raw;
    try {
      id = decodeURIComponent(raw);
    } catch (error) {
      id = raw;
    }
    for (var i = 0; i < views.length; i++) {
      if (views[i].id === id) {
        return i;
      }
    }
    var named = /^krok-(\d+)/.exec(id);
    if (named !== null) {
      var view = document.getElementById("krok-" + Number(named[1]));
      return view !== null ? views.indexOf(view) : -1;
    }
    return /^koniec/.test(id) ? views.length - 1 : -1;
  }

  // A step's picture as a file of its own: its own ground and colours, so
  // that it reads on a white and on a dark slide, and its step named.
  var ink = "svg{font:15px ui-monospace,monospace}rect{fill:#fff;stroke:#1a1a1a;stroke-width:2}" +
    "rect.ni{stroke-dasharray:6 4}rect.zw{stroke-dasharray:2 3}rect.nowy{stroke-width:5}" +
    "path{fill:none;stroke:#1a1a1a;stroke-width:2}path.zm{stroke-width:4}path.w{stroke-dasharray:5 3}" +
    "path.krzyz{stroke:#a50e0e;stroke-width:3}circle{fill:#1a1a1a}text{fill:#1a1a1a;stroke:none}" +
    "text.nr,text.zm{font-size:12px}text.n{font-weight:bold}text.pusty,text.h{font-style:italic}";

  function standalone(svgs, titles) {
    var ns = "http://www.w3.org/2000/svg";
    var file = document.createElementNS(ns, "svg");
    var width = 0;
    var height = 0;
    var parts = [];
    svgs.forEach(function (svg, i) {
      var w = Number(svg.getAttribute("width"));
      var h = Number(svg.getAttribute("height"));
      var part = document.createElementNS(ns, "g");
      part.setAttribute("transform", "translate(0 " + (height + 28) + ")");
      var heading = document.createElementNS(ns, "text");
      heading.setAttribute("x", "10");
      heading.setAttribute("y", String(height + 20));
      heading.setAttribute("class", "n");
      heading.textContent = titles[i];
      Array.prototype.forEach.call(svg.childNodes, function (child) {
        if (child.nodeName !== "title") {
          part.appendChild(child.cloneNode(true));
        }
      });
      parts.push(heading, part);
      width = Math.max(width, w);
      height += h + 36;
    });
    file.setAttribute("xmlns", ns);
    file.setAttribute("width", String(width));
    file.setAttribute("height", String(height));
    file.setAttribute("viewBox", "0 0 " + width + " " + height);
    var title = document.createElementNS(ns, "title");
    title.textContent = titles.join("; ");
    var style = document.createElementNS(ns, "style");
    style.textContent = ink;
    var ground = document.createElementNS(ns, "rect");
    ground.setAttribute("width", "100%");
    ground.setAttribute("height", "100%");
    ground.setAttribute("style", "fill:#fff;stroke:none");
    file.appendChild(title);
    file.appendChild(style);
    file.appendChild(ground);
    parts.forEach(function (p) { file.appendChild(p); });
    return "data:image/svg+xml;charset=utf-8," +
      encodeURIComponent(new XMLSerializer().serializeToString(file));
  }

  // Any window: a picture wider than the room for it has its lines of
  // boxes laid out anew, as a terminal wraps them, rather than shrunk. The
  // writer drew each record in a group of its own, at the top left corner
  // of its box; a record with a dot links to the next in its chain. The
  // picture as written is kept, for a wide window and for the files.
  var LINE = 106;
  var GAP = 38;
  var LEFT = 26;
  var HEAD = "m-8-6l8 6-8 6";
  var written = [];

  function original(svg) {
    for (var i = 0; i < written.length; i++) {
      if (written[i].svg === svg) {
        return written[i];
      }
    }
    var kept = {svg: svg, markup: svg.innerHTML, width: svg.getAttribute("width"),
      height: svg.getAttribute("height"), box: svg.getAttribute("viewBox")};
    written.push(kept);
    return kept;
  }

  function pristine(svg) {
    var copy = svg.cloneNode(true);
    var kept = original(svg);
    copy.innerHTML = kept.markup;
    copy.setAttribute("width", kept.width);
    copy.setAttribute("height", kept.height);
    copy.setAttribute("viewBox", kept.box);
    return copy;
  }

  function place(g) {
    var m = g.transform.baseVal.consolidate().matrix;
    return {x: m.e, y: m.f};
  }

  // Lays out anew the records of `group` within `limit`; returns how much
  // taller it became and how wide it is.
  function relay(group, limit, flow) {
    var records = Array.prototype.filter.call(group.children, function (c) { return c.tagName === "g"; });
    if (records.length === 0) {
      return {grown: 0, width: 0};
    }
    var first = place(records[0]).y;
    var items = records.map(function (g) {
      var rect = g.querySelector("rect");
      var width = rect.width.baseVal.value;
      var slot = width;
      Array.prototype.forEach.call(g.querySelectorAll("text:not(.zm)"), function (t) {
        var b = t.getBBox();
        slot = Math.max(slot, b.x + b.width);
      });
      var at = place(g);
      var id = g.querySelector("text.nr");
      return {g: g, width: width, slot: slot + GAP, chained: g.querySelector("circle") !== null,
        oldLine: Math.round((at.y - first) / LINE), id: id === null ? "" : id.textContent.split(" ")[1]};
    });
    var x = LEFT;
    var line = 0;
    var right = 0;
    items.forEach(function (r, i) {
      // A record starts a line where it, or the text under it, would pass
      // the room.
      var starts = i === 0 || (!flow && !items[i - 1].chained) || x + r.slot - GAP > limit;
      if (starts && i > 0) {
        line++;
        x = LEFT;
      }
      r.x = x;
      r.line = line;
      r.starts = starts;
      right = Math.max(right, x + r.slot - GAP);
      x += r.slot;
    });
    var oldLines = items[items.length - 1].oldLine + 1;
    Array.prototype.slice.call(group.children).forEach(function (c) {
      if (c.tagName === "path" && /^M6 /.test(c.getAttribute("d"))) {
        group.removeChild(c);
      }
    });
    var byId = {};
    items.forEach(function (r) { byId[r.id] = r; });
    items.forEach(function (r, i) {
      r.g.setAttribute("transform", "translate(" + r.x + " " + (first + r.line * LINE) + ")");
      var next = items[i + 1];
      Array.prototype.forEach.call(r.g.querySelectorAll("path"), function (p) {
        var d = p.getAttribute("d");
        if (p.classList.contains("w")) {
          var to = byId[r.g.getAttribute("data-wstecz")];
          if (to !== undefined) {
            p.setAttribute("d", "M" + r.width + " 17h12V" + (LINE - 8 - 32) + "H" + (to.x - 14 - r.x) + "V" +
              ((to.line - r.line) * LINE + 17) + "H" + (to.x - r.x) + HEAD);
          }
        } else if (next !== undefined && r.chained) {
          var same = next.line === r.line;
          p.setAttribute("d", d.replace(/M(-?\d+) 17H-?\d+(m-8-6l8 6-8 6)?/, function (all, start) {
            return "M" + start + " 17H" + (same ? next.x - r.x + HEAD : r.width + GAP / 2);
          }));
        }
      });
      if (i > 0 && r.starts && items[i - 1].chained) {
        var stub = document.createElementNS("http://www.w3.org/2000/svg", "path");
        stub.setAttribute("d", "M6 " + (first + r.line * LINE + 17) + "H" + LEFT + HEAD);
        group.insertBefore(stub, r.g);
      }
    });
    return {grown: (line + 1 - oldLines) * LINE, width: right};
  }

  // Puts back the picture as written.
  function restore(kept) {
    if (kept.svg.innerHTML !== kept.markup) {
      kept.svg.innerHTML = kept.markup;
      kept.svg.setAttribute("width", kept.width);
      kept.svg.setAttribute("height", kept.height);
      kept.svg.setAttribute("viewBox", kept.box);
    }
  }

  // Only the step shown is laid out anew: every other picture, which a
  // printed handout shows, stays as written.
  function fit(svg) {
    written.forEach(function (kept) {
      if (kept.svg !== svg) {
        restore(kept);
      }
    });
    if (svg === null) {
      return;
    }
    var kept = original(svg);
    var room = svg.parentNode.clientWidth;
    var wide = Number(kept.width);
    restore(kept);
    if (room <= 0 || room >= wide) {
      return;
    }
    var grown = 0;
    var width = 0;
    Array.prototype.forEach.call(svg.children, function (c) {
      if (grown !== 0) {
        c.setAttribute("transform", "translate(0 " + grown + ")");
      }
      if (c.tagName === "g") {
        var done = relay(c, room - 8, c.classList.contains("zwolnione"));
        grown += done.grown;
        width = Math.max(width, done.width);
      }
      if (c.tagName === "text" || c.tagName === "g") {
        var b = c.getBBox();
        width = Math.max(width, b.x + b.width + 8);
      }
    });
    var height = Number(kept.height) + grown;
    width = Math.ceil(Math.min(Math.max(width, room), wide));
    svg.setAttribute("width", String(width));
    svg.setAttribute("height", String(height));
    svg.setAttribute("viewBox", "0 0 " + width + " " + height);
  }

  function titleOf(view) {
    return program + ", " + view.querySelector("h2").textContent.trim();
  }

  function offer(view) {
    var link = view.querySelector("a.pobierz[hidden], a.pobierz[data-plik]");
    var svg = view.querySelector("svg.obraz");
    if (link === null || svg === null) {
      return;
    }
    link.hidden = false;
    link.setAttribute("data-plik", "");
    link.href = standalone([pristine(svg)], [titleOf(view)]);
  }
  steps.forEach(function (view) {
    var link = view.querySelector("a.pobierz[hidden]");
    if (link !== null) {
      link.hidden = false;
      link.setAttribute("data-plik", "");
      ["focus", "mouseenter", "click"].forEach(function (event) {
        link.addEventListener(event, function () { offer(view); });
      });
    }
  });
  var everything = document.getElementById("wszystkie");
  if (everything === null && steps.some(function (v) { return v.querySelector("svg.obraz") !== null; })) {
    everything = document.createElement("a");
    everything.id = "wszystkie";
    everything.className = "pobierz";
    everything.download = program + "-wszystkie-kroki.svg";
    everything.href = "#";
    everything.textContent = "Pobierz obrazy wszystkich kroków w jednym pliku (SVG)";
    var summary = document.querySelector(".o-przebiegu");
    summary.parentNode.insertBefore(everything, summary.nextSibling);
    var all = function () {
      var with_svg = steps.filter(function (v) { return v.querySelector("svg.obraz") !== null; });
      everything.href = standalone(with_svg.map(function (v) { return pristine(v.querySelector("svg.obraz")); }),
        with_svg.map(titleOf));
    };
    ["focus", "mouseenter", "click"].forEach(function (event) { everything.addEventListener(event, all); });
  }

  function show(index) {
    if (current >= 0) {
      views[current].classList.remove("biezacy");
    }
    current = index;
    views[current].classList.add("biezacy");
    which.textContent = views[current].getAttribute("data-widok");
    buttons.first.disabled = current === 0;
    buttons.back.disabled = current === 0;
    buttons.on.disabled = current === views.length - 1;
    buttons.last.disabled = current === views.length - 1;
    fit(views[current].querySelector("svg.obraz"));
    offer(views[current]);
  }

  // Moving sets the address; the view follows the address, so that the back
  // button and links take the same way.
  function go(index) {
    index = Math.max(0, Math.min(views.length - 1, index));
    if (index !== current) {
      location.hash = "#" + views[index].id;
    }
  }

  // The controls stay at the top of the window: a view opened by its
  // address starts under them.
  function room() {
    document.documentElement.style.scrollPaddingTop = (nav.offsetHeight + 8) + "px";
  }

  function follow() {
    var index = indexOf(location.hash);
    show(index >= 0 ? index : 0);
    room();
    if (views[current].id === location.hash.slice(1)) {
      views[current].scrollIntoView();
    }
  }

  buttons.first.addEventListener("click", function () { go(0); });
  buttons.back.addEventListener("click", function () { go(current - 1); });
  buttons.on.addEventListener("click", function () { go(current + 1); });
  buttons.last.addEventListener("click", function () { go(views.length - 1); });
  window.addEventListener("hashchange", follow);
  window.addEventListener("resize", function () {
    room();
    fit(views[current].querySelector("svg.obraz"));
  });
  // The handout prints every picture as written.
  window.addEventListener("beforeprint", function () { fit(null); });
  window.addEventListener("afterprint", function () { fit(views[current].querySelector("svg.obraz")); });
  // The bare keys alone step: with a modifier, taken by another handler, or
  // pressed in a form control (the paper's list moves with them), a key is
  // the browser's.
  document.addEventListener("keydown", function (event) {
    var target = event.target instanceof Element ? event.target : null;
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey || event.defaultPrevented ||
        (target !== null && target.closest("input, select, textarea, [contenteditable]") !== null)) {
      return;
    }
    var to = {ArrowLeft: current - 1, ArrowRight: current + 1, Home: 0, End: views.length - 1}[event.key];
    if (to === undefined) {
      return;
    }
    event.preventDefault();
    go(to);
  });

  // The handout: the paper, and a step a sheet when asked for.
  var printing = document.getElementById("wydruk");
  if (printing !== null) {
    var paper = document.getElementById("papier");
    var apart = document.getElementById("osobno");
    var sheet = document.createElement("style");
    document.head.appendChild(sheet);
    paper.addEventListener("change", function () {
      sheet.textContent = paper.value === "letter" ? "@page { size: letter; }" : "";
    });
    apart.addEventListener("change", function () {
      document.documentElement.classList.toggle("osobno", apart.checked);
    });
    printing.hidden = false;
  }

  document.documentElement.classList.add("krokowo");
  nav.hidden = false;
  follow();
});
