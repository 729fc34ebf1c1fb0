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
    link.href = standalone([svg], [titleOf(view)]);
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
      everything.href = standalone(with_svg.map(function (v) { return v.querySelector("svg.obraz"); }),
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
  window.addEventListener("resize", room);
  document.addEventListener("keydown", function (event) {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey || event.defaultPrevented) {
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
