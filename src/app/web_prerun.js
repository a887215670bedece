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

// The browser's decoding of SVG pictures, one file at a time through decodeOne(path) (a promise),
// at most atOnce beside the frames. A file is 'waiting' (known, not asked for), 'queued',
// 'decoding' or 'settled' (decoded, or found undecodable); a file it does not know is ready.
function ruboutSvgQueue(decodeOne, atOnce, onDrained) {
  var state = {};
  var queue = [];
  var decoding = 0;
  var draining = false;  // since a request, until its queue is empty again
  function start(path) {
    state[path] = 'decoding';
    ++decoding;
    function settle() {
      state[path] = 'settled';
      --decoding;
    }
    return decodeOne(path).then(settle, settle);
  }
  function pump() {
    while (decoding < atOnce && queue.length > 0) start(queue.shift()).then(pump);
    if (draining && decoding === 0 && queue.length === 0) {
      draining = false;
      onDrained();
    }
  }
  return {
    know: function(path) {
      if (state[path] === undefined) state[path] = 'waiting';
    },
    // All at once, whatever the limit: nothing else runs yet.
    decodeAll: function(paths) {
      return Promise.all(paths.map(start));
    },
    // The files not yet on their way go to the front of the queue, in their order; true when
    // there were any.
    prepare: function(paths) {
      var first = [];
      paths.forEach(function(path) {
        if ((state[path] === 'waiting' || state[path] === 'queued') && first.indexOf(path) < 0) first.push(path);
      });
      if (first.length === 0) return false;
      queue = first.concat(queue.filter(function(path) { return first.indexOf(path) < 0; }));
      first.forEach(function(path) { state[path] = 'queued'; });
      draining = true;
      pump();
      return true;
    },
    ready: function(path) {
      return state[path] === undefined || state[path] === 'settled';
    },
    queued: function() {
      return queue.slice();
    },
  };
}

// The shipped SVGs are decoded by the browser, so that the game can draw one to a canvas at
// once at whatever size it needs. The pictures outside the level folders (the loading screen,
// the widgets, the gifts) are decoded before main runs. The level art follows beside the
// frames in the order the game asks for (its stored level first), a few at a time: hundreds
// of decodings at once flood the page's task queue, and main, then every frame, would wait
// behind them.
Module.preRun.push(function() {
  addRunDependency('rubout-pictures');
  var kLevelArt = /^\/data\/art\/l[0-9]+\//;
  var pictures = {};
  var besideFramesSince = null;
  function decodeOne(path) {
    var url = URL.createObjectURL(new Blob([FS.readFile(path)], {type: 'image/svg+xml'}));
    var picture = new Image();
    picture.src = url;
    return picture.decode().then(function() {
      pictures[path] = picture;
    }, function() {
      console.error('picture "' + path + '": the browser could not decode it');
    });
  }
  function drained() {
    if (besideFramesSince === null) return;
    console.log('pictures: the levels\' SVG decoded beside the frames in ' +
                Math.round(performance.now() - besideFramesSince) + ' ms');
    besideFramesSince = null;
  }
  var queue = ruboutSvgQueue(decodeOne, 6, drained);
  Module.ruboutSvg = {
    pictures: pictures,
    prepare: function(paths) {
      var asked = performance.now();
      if (queue.prepare(paths) && besideFramesSince === null) besideFramesSince = asked;
    },
    ready: queue.ready,
  };

  function svgFiles(folder, found) {
    FS.readdir(folder).forEach(function(name) {
      if (name === '.' || name === '..') return;
      var path = folder + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) svgFiles(path, found);
      else if (/\.svg$/i.test(name)) found.push(path);
    });
    return found;
  }
  var started = performance.now();
  function decodeFirstScreens() {
    // The packed files all appear in one step once the package has arrived.
    if (!FS.analyzePath('/config/settings.json').exists) {
      setTimeout(decodeFirstScreens, 5);
      return;
    }
    var all = svgFiles('/data', []);
    var now = all.filter(function(path) { return !kLevelArt.test(path); });
    all.forEach(function(path) { if (kLevelArt.test(path)) queue.know(path); });
    queue.decodeAll(now).then(function() {
      console.log('pictures: ' + Object.keys(pictures).length + ' SVG decoded by the browser in ' +
                  Math.round(performance.now() - started) + ' ms before the game starts; ' +
                  (all.length - now.length) + ' of the levels follow beside the frames');
      removeRunDependency('rubout-pictures');
    });
  }
  decodeFirstScreens();
});
