// Runs in the shell's own script world, apart from page script: it carries "orvane:call"
// events of its document to the host and hands back the replies. The origin it reports is
// read here, where page script cannot change what this world sees. Each call carries a ticket
// that only this world holds; before the host runs a call it asks its own web view whether one
// of that view's documents holds the ticket, since the runtime hands these scripts and the
// message handler to the pages of windows that the shell's pages open as well.
(function () {
  'use strict';
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.orvane;
  if (!channel) return;

  // The tickets of this document's calls still waiting for their replies.
  var waiting = new Set();
  function holds(ticket) {
    if (waiting.has(ticket)) return true;
    for (var i = 0; i < window.frames.length; ++i) {
      try {
        if (window.frames[i].__orvaneHolds(ticket)) return true;
      } catch (e) {
        // A frame of another origin, or one without the bridge: none of its calls run anyway.
      }
    }
    return false;
  }
  Object.defineProperty(window, '__orvaneHolds', { value: holds });

  function newTicket() {
    var bytes = crypto.getRandomValues(new Uint8Array(16));
    return Array.prototype.map.call(bytes, function (b) { return (b + 256).toString(16).slice(1); }).join('');
  }

  function answer(id, reply) {
    window.dispatchEvent(new CustomEvent('orvane:reply', { detail: { id: id, reply: reply } }));
  }

  window.addEventListener('orvane:call', function (event) {
    var detail = event.detail;
    if (!detail || typeof detail.id !== 'number') return;
    var id = detail.id;
    var message;
    var ticket = newTicket();
    try {
      message = { origin: String(self.origin), cmd: String(detail.cmd), args: JSON.parse(String(detail.args)), ticket: ticket };
    } catch (e) {
      answer(id, JSON.stringify({ ok: false, error: 'malformed call: the arguments are not JSON' }));
      return;
    }
    waiting.add(ticket);
    channel.postMessage(message).then(function (reply) {
      waiting.delete(ticket);
      answer(id, String(reply));
    }, function (error) {
      waiting.delete(ticket);
      answer(id, JSON.stringify({ ok: false, error: 'the shell did not answer: ' + String(error) }));
    });
  });
})();
