// The page around the game (emscripten --pre-js): the data directory on the browser's IndexedDB,
// the start-up arguments from the address, and what browsers allow only after a touch (sound, full
// screen, keeping the screen awake).
(function() {
  var DATA_DIRECTORY = "/korvane-data";  // DataDirectory's default in the browser

  // "?server-host=HOST:PORT" reaches the game as its --server-host flag; without it the page's own
  // host serves the highscores.
  var query = new URLSearchParams(window.location.search);
  var args = Module["arguments"] || [];
  var host = query.get("server-host") || window.location.hostname;
  if (host) args.push("--server-host", host);
  Module["arguments"] = args;

  // Files are read from IndexedDB before main starts; each write is copied back. One copy runs at
  // a time; writes during it are taken by one more copy after it.
  var syncing = false, again = false;
  function flush() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function(error) {
      syncing = false;
      if (error) console.warn("data not saved to IndexedDB: " + error);
      if (again) { again = false; flush(); }
    });
  }
  Module["korvaneFlushData"] = flush;
  Module["preRun"] = (Module["preRun"] || []).concat([function() {
    FS.mkdir(DATA_DIRECTORY);
    FS.mount(IDBFS, {}, DATA_DIRECTORY);
    addRunDependency("korvane-data");
    FS.syncfs(true, function(error) {
      if (error) console.warn("data not read from IndexedDB: " + error);
      removeRunDependency("korvane-data");
    });
  }]);

  // Browsers start sound, full screen and the wake lock only from a user's gesture.
  function resumeSound() {
    if (typeof AL != "undefined" && AL.currentCtx && AL.currentCtx.audioCtx.state == "suspended") {
      AL.currentCtx.audioCtx.resume();
    }
  }
  var wakeLock = null;
  function keepAwake() {
    if (wakeLock || !navigator.wakeLock || document.visibilityState != "visible") return;
    navigator.wakeLock.request("screen").then(function(lock) {
      wakeLock = lock;
      lock.addEventListener("release", function() { wakeLock = null; });
    }, function() {});
  }
  function fillScreen() {
    var root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen({navigationUI: "hide"}).then(function() {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock("portrait").catch(function() {});
    }, function() {});
  }
  // iOS delivers devicemotion (the nudge) only after the player allowed it, asked from a tap.
  var motionAsked = false;
  function askForMotion() {
    if (motionAsked || typeof DeviceMotionEvent == "undefined" ||
        typeof DeviceMotionEvent.requestPermission != "function") return;
    motionAsked = true;
    DeviceMotionEvent.requestPermission().catch(function() {});
  }

  // The browser's back (a phone's back gesture) is the game's back key: the page keeps one history
  // entry of its own above where it was opened, and each back to below it presses the key and puts
  // the entry back. Browsers skip entries a page pushed without a user's gesture, so it is pushed on
  // the first one.
  var ENTRY = "korvane";
  var ended = false;
  // A reload starts on the page's own entry; a back from it would load the page anew, so the entry
  // is made an ordinary one and pushed again.
  if (history.state && history.state[ENTRY]) history.replaceState(null, "");
  function keepEntry() {
    if (!ended && !(history.state && history.state[ENTRY])) {
      var state = {};
      state[ENTRY] = true;
      history.pushState(state, "");
    }
  }
  window.addEventListener("popstate", function(event) {
    if (ended || (event.state && event.state[ENTRY])) return;
    keepEntry();
    if (Module["calledRun"]) Module["_korvane_back_key"]();
  });

  ["pointerup", "touchend", "keydown", "mousedown"].forEach(function(name) {
    window.addEventListener(name, function(event) {
      resumeSound();
      keepAwake();
      keepEntry();
      if (event.type == "touchend" || event.type == "pointerup") askForMotion();
      if (event.type == "touchend") fillScreen();  // phones only: a desktop window stays as it is
    }, true);
  });
  document.addEventListener("visibilitychange", keepAwake);

  // The game's errors (the lines main prints as "korvane: ...") are shown on the page; when the game
  // ends (the player quit, or an error stopped it) the page leaves through the history it came by.
  function show(text, isError) {
    var status = document.getElementById("status");
    if (!status) {
      status = document.createElement("div");
      status.id = "status";
      document.body.appendChild(status);
    }
    status.textContent = text;
    status.className = isError ? "error" : "";
  }
  Module["printErr"] = function(text) {
    if (/^korvane: /.test(text)) {
      console.error(text);
      show(text.replace(/^korvane: /, "The game stopped: "), true);
    } else {
      console.warn(text);
    }
  };
  // An exception that no handler caught leaves the game as the thrown object's address; the game
  // turns it back into its message, reported as main reports one on the desktop.
  window.addEventListener("error", function(event) {
    if (typeof event.error != "number" || !Module["_korvane_exception_message"]) return;
    event.preventDefault();
    ended = true;
    Module["printErr"]("korvane: " + UTF8ToString(Module["_korvane_exception_message"](event.error)));
  });
  Module["onExit"] = function(status) {
    ended = true;
    if (status != 0) return;  // the error stays on the screen
    show("Korvane Pinball has ended. Reload the page to play again.", false);
    if (history.state && history.state[ENTRY]) history.go(-2);
  };

  Module["onRuntimeInitialized"] = function() {
    var status = document.getElementById("status");
    if (status) status.remove();
  };
})();
