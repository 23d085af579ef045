// Runs inside the game's module before main(). The progress folder lives in
// the browser's IndexedDB: it is read back before the game starts, and after
// each commit of the store (ridgewaySaveProgress, called by the game) copied
// there again. A copy asked for while one runs follows it, so copies never
// overlap and the last one stored holds the newest commit.

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/progress");
  FS.mount(IDBFS, {}, "/progress");
  addRunDependency("ridgeway-progress");
  FS.syncfs(true, function (error) {
    if (error) {
      Module.ridgewayStorageProblem = String(error);
      console.warn("ridgeway: the saved progress could not be read from the browser's storage: " + error);
    }
    removeRunDependency("ridgeway-progress");
  });
});

(function () {
  var saving = false;
  var again = false;
  var idle = [];
  Module.ridgewaySaves = 0;

  Module.ridgewaySaveProgress = function () {
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) {
        Module.ridgewayStorageProblem = String(error);
        console.warn("ridgeway: progress could not be kept in the browser's storage: " + error);
      } else {
        Module.ridgewaySaves += 1;
      }
      if (again) {
        again = false;
        Module.ridgewaySaveProgress();
        return;
      }
      var waiting = idle;
      idle = [];
      waiting.forEach(function (resolve) { resolve(); });
    });
  };

  // Resolves once every copy asked for so far is stored (before leaving the page).
  Module.ridgewaySaved = function () {
    if (!saving) return Promise.resolve();
    return new Promise(function (resolve) { idle.push(resolve); });
  };
})();
