// The assets the first download leaves out (the models the first screens do not show): files under /assets
// that exist with their size from the start, so every lookup finds them, and whose bytes come over the network
// when first read. The page's build lists them (BRELLO_LAZY_ASSETS: [path under assets/, size] in the order a
// player is likely to need them, made by scripts/web-split-assets) and serves each at assets/<path>.
//
// Once the game runs, they are fetched in the background in that order, two at a time, so by the time a scene
// wants one it is usually in memory. A file read before its turn is fetched there and then with a synchronous
// request (the frame waits; there is no thread to wait on instead) and logged as
// "Fetched 'PATH' on first need (N KB in M ms).". A failed fetch fails the read (EIO; the loader logs it) and
// the next read tries again. Module.brelloLazyAssets() reports the files read so far and how many are in
// memory (the browser test checks that the Home scene read none of them).
// Included with --pre-js (cmake/web/WebApp.cmake), after the generated list.
(function () {
  "use strict";
  var list = typeof BRELLO_LAZY_ASSETS === "undefined" ? [] : BRELLO_LAZY_ASSETS;
  var nodes = [];
  var read = [];
  var fetchedNow = [];

  function url(path) {
    return "assets/" + path.split("/").map(encodeURIComponent).join("/");
  }

  function store(entry, bytes) {
    if (bytes.length !== entry.size) {
      throw new Error("'" + entry.path + "' has " + bytes.length + " bytes, the build listed " + entry.size);
    }
    entry.node.contents = bytes;
    entry.node.usedBytes = bytes.length;
    entry.loaded = true;
  }

  // A synchronous request cannot ask for an ArrayBuffer on the main thread; a user-defined charset keeps every
  // byte as one character instead.
  function fetchNow(entry) {
    var started = Date.now();
    var request = new XMLHttpRequest();
    request.open("GET", url(entry.path), false);
    request.overrideMimeType("text/plain; charset=x-user-defined");
    request.send(null);
    if (request.status < 200 || request.status > 299) {
      throw new Error("HTTP status " + request.status);
    }
    var text = request.responseText;
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    store(entry, bytes);
    fetchedNow.push(entry.path);
    out("Fetched '" + entry.path + "' on first need (" + Math.round(bytes.length / 1024) + " KB in " +
        (Date.now() - started) + " ms).");
  }

  function load(entry) {
    if (!entry.wasRead) {
      entry.wasRead = true;
      read.push(entry.path);
    }
    if (entry.loaded) return;
    try {
      fetchNow(entry);
    } catch (e) {
      err("Failed to fetch asset '" + entry.path + "': " + e.message + ".");
      throw new FS.ErrnoError(29 /* EIO */);
    }
  }

  function install() {
    list.forEach(function (item) {
      var path = "/assets/" + item[0];
      var folder = path.substring(0, path.lastIndexOf("/"));
      FS.mkdirTree(folder);
      var node = FS.createFile(folder, path.substring(folder.length + 1), null, true, false);
      var entry = { path: item[0], size: item[1], node: node, loaded: false, wasRead: false };
      // The listed size until the bytes are in: a lookup or a stat never fetches.
      var used = 0;
      Object.defineProperty(node, "usedBytes", {
        get: function () { return entry.loaded ? used : entry.size; },
        set: function (value) { used = value; },
      });
      var ops = {};
      Object.keys(node.stream_ops).forEach(function (name) {
        var op = node.stream_ops[name];
        ops[name] = function () {
          load(entry);
          return op.apply(null, arguments);
        };
      });
      node.stream_ops = ops;
      nodes.push(entry);
    });
  }

  // Two at a time in the listed order; a file already read (and so fetched) is skipped. Logs
  // "Prefetched N assets (X MB) in the background." when the list is through.
  var prefetchStarted = false;
  function prefetch() {
    if (prefetchStarted) return;
    prefetchStarted = true;
    var next = 0;
    var running = 0;
    var count = 0;
    var bytes = 0;
    function pump() {
      while (running < 2 && next < nodes.length) {
        var entry = nodes[next++];
        if (entry.loaded) continue;
        running++;
        fetch(url(entry.path)).then(function (response) {
          if (!response.ok) throw new Error("HTTP status " + response.status);
          return response.arrayBuffer();
        }).then(function (buffer) {
          if (this.loaded) return;
          store(this, new Uint8Array(buffer));
          count++;
          bytes += buffer.byteLength;
        }.bind(entry)).catch(function (e) {
          // Left for the first read to fetch (and to report, if it fails again).
          console.warn("Could not prefetch asset '" + this.path + "': " + e.message + ".");
        }.bind(entry)).then(function () {
          running--;
          pump();
        });
      }
      if (running === 0 && next >= nodes.length) {
        out("Prefetched " + count + " assets (" + (bytes / 1e6).toFixed(1) + " MB) in the background.");
      }
    }
    pump();
  }

  // A page (or a test) that sets window.brelloPrefetch = false before the game starts gets every file on
  // first need only, until Module.brelloStartPrefetch() is called.
  function prefetchUnlessOff() {
    if (typeof window !== "undefined" && window.brelloPrefetch === false) return;
    prefetch();
  }

  Module["preRun"] = [].concat(Module["preRun"] || [], [install]);
  Module["postRun"] = [].concat(Module["postRun"] || [], [prefetchUnlessOff]);
  Module["brelloStartPrefetch"] = prefetch;
  Module["brelloLazyAssets"] = function () {
    return {
      total: nodes.length,
      inMemory: nodes.filter(function (entry) { return entry.loaded; }).length,
      read: read.slice(),
      fetchedNow: fetchedNow.slice(),
    };
  };
})();
