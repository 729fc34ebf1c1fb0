// Stepping through the run: one view at a time, moved with the buttons and
// the keys Left, Right, Home and End; each view has its own address
// (#krok-N, and #koniec for the account at exit), so that a link opens it
// and the browser's back button returns to the view before. Without this
// script every view shows, one after the other, as in print.
"use strict";
(function () {
  var views = Array.prototype.slice.call(document.querySelectorAll("main > section"));
  var nav = document.getElementById("sterowanie");
  if (views.length === 0 || nav === null) {
    return;
  }
  var which = document.getElementById("ktory");
  var buttons = {
    first: document.getElementById("pierwszy"),
    back: document.getElementById("poprzedni"),
    on: document.getElementById("nastepny"),
    last: document.getElementById("ostatni")
  };
  var current = -1;

  function indexOf(hash) {
    var id = decodeURIComponent(hash.replace(/^#/, ""));
    for (var i = 0; i < views.length; i++) {
      if (views[i].id === id) {
        return i;
      }
    }
    return -1;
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
  }

  // Moving sets the address; the view follows the address, so that the back
  // button and links take the same way.
  function go(index) {
    index = Math.max(0, Math.min(views.length - 1, index));
    if (index !== current) {
      location.hash = "#" + views[index].id;
    }
  }

  function follow() {
    var index = indexOf(location.hash);
    show(index >= 0 ? index : 0);
  }

  buttons.first.addEventListener("click", function () { go(0); });
  buttons.back.addEventListener("click", function () { go(current - 1); });
  buttons.on.addEventListener("click", function () { go(current + 1); });
  buttons.last.addEventListener("click", function () { go(views.length - 1); });
  window.addEventListener("hashchange", follow);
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

  document.documentElement.classList.add("krokowo");
  nav.hidden = false;
  follow();
})();
