// Starts the game module: its command line from the address, the host's settings.json
// written where the game reads it, every log line to the console, and a loading bar
// while the files arrive.
'use strict';

(function () {
  const bar = document.getElementById('loading');
  const fill = document.getElementById('loading-fill');
  const message = document.getElementById('loading-message');
  const canvas = document.getElementById('canvas');

  function showProgress(share) {
    const percent = Math.max(0, Math.min(100, Math.round(share * 100)));
    fill.style.width = percent + '%';
    bar.setAttribute('aria-valuenow', String(percent));
  }

  function showFailure(text) {
    bar.classList.remove('done');
    message.textContent = text;
  }

  // The address may ask for the bot (?autoplay=N); anything else in it is ignored.
  const gameArguments = ['--data-dir', '/persist'];
  const query = new URLSearchParams(window.location.search);
  if (query.has('autoplay')) {
    const text = query.get('autoplay');
    if (/^[0-9]{1,4}$/.test(text) && Number(text) > 0) {
      gameArguments.push('--autoplay', text);
    } else {
      console.warn('page: ignoring autoplay=' + JSON.stringify(text) + ' (want a whole number from 1 to 9999)');
    }
  }

  // settings.json beside the page lets a host point the game at its own servers.
  const settingsPath = '/settings.json';
  const settingsArrived = fetch('settings.json', { cache: 'no-cache' })
    .then(function (answer) {
      if (!answer.ok) throw new Error('answered HTTP ' + answer.status);
      return answer.arrayBuffer();
    })
    .then(function (bytes) { return new Uint8Array(bytes); })
    .catch(function (error) {
      console.warn('page: settings.json not read (' + error.message + '); the game uses its packed settings');
      return null;
    });

  // Files the module fetches itself arrive as "Downloading data... (done/total)".
  let lastShare = 0;
  function setStatus(text) {
    const counts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (counts && Number(counts[2]) > 0) {
      lastShare = Number(counts[1]) / Number(counts[2]);
      showProgress(0.1 + 0.85 * lastShare);
    }
  }

  window.Module = {
    canvas: canvas,
    arguments: gameArguments,
    print: function (line) { console.log(line); },
    printErr: function (line) { console.warn(line); },
    setStatus: setStatus,
    monitorRunDependencies: function (left) {
      if (left === 0) showProgress(0.97);
    },
    preRun: [function () {
      const module = window.Module;
      const addDependency = module.addRunDependency || window.addRunDependency;
      const removeDependency = module.removeRunDependency || window.removeRunDependency;
      addDependency('settings.json');
      settingsArrived.then(function (bytes) {
        if (bytes !== null) {
          // The module's file system is a global of rubout.js unless the build exports it.
          (module.FS || window.FS).writeFile(settingsPath, bytes);
          // The module holds this very array, so arguments pushed now still count. A host's
          // file that the game cannot use is named in the log and the packed settings serve.
          gameArguments.push('--host-settings', settingsPath);
        }
        removeDependency('settings.json');
      });
    }],
    onRuntimeInitialized: function () {
      showProgress(1);
      bar.classList.add('done');
    },
    onAbort: function (what) {
      showFailure('The game stopped: ' + what + '. Reload the page to try again.');
    },
  };

  canvas.addEventListener('webglcontextlost', function (event) {
    event.preventDefault();
    showFailure('The browser took the game\'s drawing surface away. Reload the page to go on.');
  });

  showProgress(0.05);
  const script = document.createElement('script');
  script.src = 'rubout.js';
  script.async = true;
  script.onerror = function () {
    showFailure('The game could not be loaded. Check the connection and reload the page.');
  };
  document.body.appendChild(script);
})();
