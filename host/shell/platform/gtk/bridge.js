// Runs in the shell's own script world, apart from page script: it carries "orvane:call"
// events of its document to the host and hands back the replies. The origin it reports is
// read here, where page script cannot change what this world sees.
(function () {
  'use strict';
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.orvane;
  if (!channel) return;

  function answer(id, reply) {
    window.dispatchEvent(new CustomEvent('orvane:reply', { detail: { id: id, reply: reply } }));
  }

  window.addEventListener('orvane:call', function (event) {
    var detail = event.detail;
    if (!detail || typeof detail.id !== 'number') return;
    var id = detail.id;
    var message;
    try {
      message = { origin: String(self.origin), cmd: String(detail.cmd), args: JSON.parse(String(detail.args)) };
    } catch (e) {
      answer(id, JSON.stringify({ ok: false, error: 'malformed call: the arguments are not JSON' }));
      return;
    }
    channel.postMessage(message).then(function (reply) {
      answer(id, String(reply));
    }, function (error) {
      answer(id, JSON.stringify({ ok: false, error: 'the shell did not answer: ' + String(error) }));
    });
  });
})();
