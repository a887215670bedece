// The player's data folder lives in the browser's IndexedDB: mounted and read
// back before main runs, so that the store opens on what the last visit kept.
Module.preRun = Module.preRun || [];
if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
Module.preRun.push(function() {
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('rubout-persist');
  FS.syncfs(true, function(err) {
    if (err) console.error('preference store: the browser\'s storage could not be read (' + err + '); starting afresh');
    removeRunDependency('rubout-persist');
  });
});

// Every shipped SVG is decoded by the browser before main runs, so that the
// game can draw one to a canvas at once at whatever size it needs.
Module.preRun.push(function() {
  addRunDependency('rubout-pictures');
  Module.ruboutSvgPictures = {};
  var started = performance.now();
  function svgFiles(folder, found) {
    FS.readdir(folder).forEach(function(name) {
      if (name === '.' || name === '..') return;
      var path = folder + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) svgFiles(path, found);
      else if (/\.svg$/i.test(name)) found.push(path);
    });
    return found;
  }
  function decodeAll() {
    // The packed files all appear in one step once the package has arrived.
    if (!FS.analyzePath('/config/settings.json').exists) {
      setTimeout(decodeAll, 5);
      return;
    }
    var waits = svgFiles('/data', []).map(function(path) {
      var url = URL.createObjectURL(new Blob([FS.readFile(path)], {type: 'image/svg+xml'}));
      var picture = new Image();
      picture.src = url;
      return picture.decode().then(function() {
        Module.ruboutSvgPictures[path] = picture;
      }, function() {
        console.error('picture "' + path + '": the browser could not decode it');
      });
    });
    Promise.all(waits).then(function() {
      console.log('pictures: ' + Object.keys(Module.ruboutSvgPictures).length + ' SVG decoded by the browser in ' +
                  Math.round(performance.now() - started) + ' ms');
      removeRunDependency('rubout-pictures');
    });
  }
  decodeAll();
});
