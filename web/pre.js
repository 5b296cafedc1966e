// Runs inside the app's module before main: the data folder lives in IndexedDB, and is read
// back before the first scene so that the settings and the kept drawing are there from the start.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  if (typeof IDBFS === 'undefined' || typeof indexedDB === 'undefined') {
    console.warn('pennypen: no IndexedDB here; settings and drawings last until the tab closes');
    return;
  }
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('pennypen-data');
  FS.syncfs(true, function (err) {
    // Without it (a private window, storage turned off) the app still runs, keeping its data in
    // memory; the next save tries the database again.
    if (err) console.warn('pennypen: the kept data could not be read back', err);
    removeRunDependency('pennypen-data');
  });
});
