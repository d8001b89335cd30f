// The page's side of the browser back end, an Emscripten JS library (--js-library): the
// queue of the widget's input and the wait that hands the thread back to the browser.
//
// The page that loads the program gives it three functions in the module's settings:
//   torvaneWrite(bytes)   writes terminal bytes (a Uint8Array of UTF-8) to the widget
//   torvaneRows(rows)     makes the widget `rows` lines high (80 columns), in order with
//                         the writes
//   torvanePrinted(text)  shows the printer's output so far (a string)
// and hands it what the widget sends with module.torvaneInput(data), one call per chunk
// the widget sent (a string, as xterm.js's onData gives it).
//
// A wait is an Asyncify sleep: the program's stack is put aside, the browser runs its
// event loop (drawing, input, timers), and the program goes on when a chunk arrives or
// the timeout passes. No timer runs while it waits for input alone.
mergeInto(LibraryManager.library, {
  $TorvanePage: {
    chunks: [],        // the widget's input, each chunk as UTF-8 bytes, oldest first
    resume: null,      // the way back into a wait in progress
    timer: null,
    encoder: null,
    input: function(data) {
      if (!TorvanePage.encoder) TorvanePage.encoder = new TextEncoder();
      TorvanePage.chunks.push(TorvanePage.encoder.encode(data));
      // The program goes on once the widget's handler that called this has returned, not
      // inside it (before the browser draws, all the same).
      queueMicrotask(TorvanePage.wake);
    },
    wake: function() {
      if (TorvanePage.timer !== null) {
        clearTimeout(TorvanePage.timer);
        TorvanePage.timer = null;
      }
      var resume = TorvanePage.resume;
      TorvanePage.resume = null;
      if (resume) resume();
    },
  },
  $TorvanePage__postset: "Module['torvaneInput'] = function(data) { TorvanePage.input(data); };",

  torvane_page_wait__deps: ['$TorvanePage'],
  torvane_page_wait: function(timeout_ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (TorvanePage.chunks.length > 0) {
        wakeUp();
        return;
      }
      TorvanePage.resume = wakeUp;
      if (timeout_ms >= 0) TorvanePage.timer = setTimeout(TorvanePage.wake, timeout_ms);
    });
  },

  torvane_page_next_length__deps: ['$TorvanePage'],
  torvane_page_next_length: function() {
    return TorvanePage.chunks.length > 0 ? TorvanePage.chunks[0].length : -1;
  },

  torvane_page_take__deps: ['$TorvanePage'],
  torvane_page_take: function(into) {
    HEAPU8.set(TorvanePage.chunks.shift(), into);
  },

  torvane_page_write: function(bytes, length) {
    Module['torvaneWrite'](HEAPU8.slice(bytes, bytes + length));
  },

  torvane_page_rows: function(rows) {
    Module['torvaneRows'](rows);
  },

  torvane_page_printed: function(text, length) {
    Module['torvanePrinted'](new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
  },
});
