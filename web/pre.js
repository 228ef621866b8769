// Runs inside the game's script before main: the IndexedDB-backed save folder, and the hook the
// settings store calls after every write to make it last.

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // Under node (benchmarks, headless runs) there is no IndexedDB: the store stays in memory.
  if (ENVIRONMENT_IS_NODE || typeof indexedDB === "undefined") return;
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("saves");
  FS.syncfs(true, function (e) {
    // Without the saved files the game starts from defaults, and says so.
    if (e) err("store: could not read the saved progress from the browser (" + e + ")");
    removeRunDependency("saves");
  });
});

// The store's file lives in memory until copied to IndexedDB. One copy at a time; writes made
// while one runs are taken by one more copy after it. `saved` counts finished copies, `pending`
// tells one is still to finish (the page's tests wait on it).
Module.storeSync = { busy: false, again: false, saved: 0, failed: 0, pending: false };
Module.flushStore = function () {
  var s = Module.storeSync;
  if (ENVIRONMENT_IS_NODE || typeof indexedDB === "undefined") return;
  s.pending = true;
  if (s.busy) {
    s.again = true;
    return;
  }
  s.busy = true;
  s.again = false;
  FS.syncfs(false, function (e) {
    s.busy = false;
    if (e) {
      s.failed++;
      err("store: could not save progress in the browser (" + e + ")");
    } else {
      s.saved++;
    }
    if (s.again) Module.flushStore();
    else s.pending = false;
  });
};
