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
  ["pointerup", "touchend", "keydown", "mousedown"].forEach(function(name) {
    window.addEventListener(name, function(event) {
      resumeSound();
      keepAwake();
      if (event.type == "touchend") fillScreen();  // phones only: a desktop window stays as it is
    }, true);
  });
  document.addEventListener("visibilitychange", keepAwake);

  Module["onRuntimeInitialized"] = function() {
    var status = document.getElementById("status");
    if (status) status.remove();
  };
})();
